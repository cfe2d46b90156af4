/*
 * Widget-free list arithmetic for the symbol-set editor: where a selected block moves, where a
 * drop lands, the two warnings, and where a code goes in an ascending list.
 */
#include "document/symbols/symbolsetedit.h"

#include <QSet>
#include <algorithm>

#include "document/symbols/charactersfile.h"

// r = count - s is the highest start a block of s items can have. Example: count 10, selected
// {2,3,7}: s 3, r 7; Relative +1 gives 3, Relative -20 gives -18 clamped to 0, Relative +20 gives
// 22 clamped to 7, Bottom gives 7.
std::optional<int> BlockMoveTarget(int count, const QList<int> &selected, TMoveMode mode, int amount)
{
    if (count <= 0 || selected.isEmpty())
        return std::nullopt;
    // The smallest selected position, since selected is ascending.
    const int min = selected.first();
    const int s = int(selected.size());
    const int r = count - s;
    int t = 0;
    switch (mode) {
    case TMoveMode::Relative:
        t = min + amount;
        break;
    case TMoveMode::Top:
        t = 0;
        break;
    case TMoveMode::Bottom:
        t = r;
        break;
    // p is a drop position among all items; q counts selected items before it, so d = p - q is the
    // same place in the list with the block taken out. A d from min to min + s gives no value.
    case TMoveMode::ToIndex: {
        const int p = std::clamp(amount, 0, count);
        const int q = int(std::count_if(selected.begin(), selected.end(), [p](int i) { return i < p; }));
        const int d = p - q;
        if (d >= min && d <= min + s)
            return std::nullopt;
        t = d;
        break;
    }
    }
    return std::clamp(t, 0, r);
}

// Example: hit 4 with top 80 and bottom 100; y 85 is above the middle 90, so the mark is before
// item 4 and the target is 4; y 95 puts it after item 4 with target 5.
int InsertMarkTarget(int count, int hit, int hitTop, int hitBottom, int y, int *markIndex, bool *markAfter)
{
    // No item under the point: an empty list gives no mark and target 0; a point above the list
    // marks before the first item; any other point marks after the last item with target count.
    if (hit < 0) {
        if (count == 0) {
            *markIndex = -1;
            *markAfter = false;
            return 0;
        }
        if (y < 0) {
            *markIndex = 0;
            *markAfter = false;
            return 0;
        }
        *markIndex = count - 1;
        *markAfter = true;
        return count;
    }
    *markIndex = hit;
    if (y < hitTop + (hitBottom - hitTop) / 2) {
        *markAfter = false;
        return hit;
    }
    *markAfter = true;
    return hit + 1;
}

bool TooFewSymbols(int count) { return count < RequiredCharacterCount; }

// Stops at the first code seen twice; an empty list gives false.
bool HasDoubleSymbols(const QList<int> &codes)
{
    QSet<int> seen;
    for (int c : codes) {
        if (seen.contains(c))
            return true;
        seen.insert(c);
    }
    return false;
}

// upper_bound puts a code after any equal ones. Example: {34, 40, 50} with code 40 gives 2.
int SortedInsertPosition(const QList<int> &ascending, int code)
{
    return int(std::upper_bound(ascending.begin(), ascending.end(), code) - ascending.begin());
}
