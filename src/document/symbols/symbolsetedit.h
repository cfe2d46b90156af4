#pragma once
// The list rules of the symbol-set editor, free of widgets: moving the selected
// symbols as one block, the drop target under the mouse, and the warnings.
#include <QList>
#include <optional>

enum class TMoveMode { Relative, Top, Bottom, ToIndex };

// Where the selected block of `count` items goes: its first item's new position,
// always 0 .. count - selected. No value when nothing moves (no items, no selection,
// or a drop onto the block itself). `selected` holds ascending positions.
std::optional<int> BlockMoveTarget(int count, const QList<int> &selected, TMoveMode mode, int amount);

// The items with the selected ones taken out and put back, in their order, at target.
template <typename T>
QList<T> MoveBlock(const QList<T> &items, const QList<int> &selected, int target)
{
    QList<T> block, rest;
    qsizetype next = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (next < selected.size() && selected[next] == i) {
            block.append(items[i]);
            ++next;
        } else {
            rest.append(items[i]);
        }
    }
    for (qsizetype i = 0; i < block.size(); ++i)
        rest.insert(target + i, block[i]);
    return rest;
}

// The drop mark for a point: `hit` is the item under it (-1 for none) with its top
// and bottom (a point without item lies above the list when y < 0). Gives the
// target position; *markIndex is the item the mark is at (-1: no mark), *markAfter whether
// the mark is after it.
int InsertMarkTarget(int count, int hit, int hitTop, int hitBottom, int y, int *markIndex, bool *markAfter);

// The two warnings of the editor.
bool TooFewSymbols(int count);
bool HasDoubleSymbols(const QList<int> &codes);

// Where a code goes in a list kept ascending: after every code not greater than it.
int SortedInsertPosition(const QList<int> &ascending, int code);
