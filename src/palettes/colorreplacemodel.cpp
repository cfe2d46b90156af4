/*
 * Holds the widget-free rules of colour replacement. LoadPaletteColorsForReplace gathers distinct
 * palette colours, filtered by series and by use in the design. SuggestReplacements ranks them by
 * distance to a colour and proposes the nearest one used at least as often. RowAfterReplacement
 * and AutoReduceRound steer the selection in the usage-sorted list, the latter through the
 * AutoReduceHost interface one step per call.
 */
#include "palettes/colorreplacemodel.h"

#include <cmath>

int ReplaceColorCount(const TColorDictionary &colors, TColor32 key)
{
    const TColorInfo *info = colors.find(key);
    // ceil makes a fractional count such as 0.25 count as 1, so a colour with any use passes the
    // "has stitches" test.
    return info ? int(std::ceil(info->colorCount)) : 0;
}

TColorList LoadPaletteColorsForReplace(const TColorDictionary &palette, const TColorDictionary &colors, int series,
                                       bool allColors)
{
    TColorList out;
    for (const auto &[key, info] : palette) {
        if (!allColors && ReplaceColorCount(colors, key) < 1)
            continue;
        if (series != -1 && series != info.colorSeriesMarker)
            continue;
        const TColor c = KeyColor(key);
        // Distinct keys can map to the same colour; only the first is kept, so the search list has
        // no duplicates.
        if (!out.contains(c))
            out << c;
    }
    return out;
}

ReplaceSuggestions SuggestReplacements(TColor32 color, const TColorList &paletteForReplace,
                                       const TColorDictionary &colors, bool dE2000, bool automatic,
                                       double maxDifference)
{
    ReplaceSuggestions s;
    const TColor c = KeyColor(color);
    QList<TColorCandidate> nearest;
    if (dE2000)
        FindNearestColorsSortedDE20(c, paletteForReplace, nearest);
    else
        FindNearestColorsSortedFast(c, paletteForReplace, nearest);
    const int amount = ReplaceColorCount(colors, color);
    for (const TColorCandidate &p : nearest) {
        // The list is nearest first, so once one candidate is beyond the limit all later ones are
        // too.
        if (automatic && p.second > maxDifference)
            break;
        if (p.first == c)
            continue;
        // A candidate is proposed only when it is used at least as often as the colour being
        // replaced.
        if (ReplaceColorCount(colors, ColorKey(p.first)) >= amount) {
            s.hasCandidate = true;
            s.candidate = p;
            break;
        }
    }
    // The eight slots are filled independently of the proposal; they may include colours used less
    // often.
    for (const TColorCandidate &p : nearest) {
        if (s.nearestSlots.size() == 8)
            break;
        if (p.first != c)
            s.nearestSlots << p;
    }
    return s;
}

int RowAfterReplacement(int rowCount, int distanceFromBottom, const QList<TColor32> &rowColors, TColor32 replaced)
{
    if (rowCount <= 0)
        return -1;
    // With 20 rows and the previous row 3 from the bottom, index 16 is chosen; it is clamped at 0
    // when the list shrank further.
    int index = std::max(0, rowCount - distanceFromBottom - 1);
    // If the replaced colour still sits at that row, the row above is taken instead, unless it is
    // the first row.
    if (index < rowColors.size() && rowColors[index] == replaced && index > 0)
        --index;
    return index;
}

bool AutoReduceRound(AutoReduceHost &host, int amountLimit, bool stopRequested)
{
    // The reduction ends on a stop request, when 10 or fewer colours remain, or when the current
    // colour is used more than the limit.
    if (stopRequested || host.rowCount() <= 10 || host.colorCount(host.drawColor()) > amountLimit)
        return false;
    if (host.hasCandidate()) {
        host.replaceByCandidate();
        return true;
    }
    const int row = host.currentRow();
    // At the top row, or with no current row, no colour is left to walk to.
    if (row <= 0)
        return false;
    host.selectRow(row - 1);
    return true;
}
