#pragma once
// The rules of the colour replace and reduction tool, free of widgets: which
// palette colours may replace a colour, which are suggested and proposed, and
// the automatic reduction walking the usage-sorted colour list upward.
#include <QList>

#include "document/color/colorsearch.h"
#include "document/object/stitch.h"

// A design colour's count rounded up to a whole number; 0 when the design lacks it.
int ReplaceColorCount(const TColorDictionary &colors, TColor32 key);

// The palette colours among which replacements are sought: every colour of
// the series (-1: all) that has stitches, or every one with `allColors`.
TColorList LoadPaletteColorsForReplace(const TColorDictionary &palette, const TColorDictionary &colors, int series,
                                       bool allColors);

struct ReplaceSuggestions {
    // Up to eight nearest colours other than the colour to replace, nearest first.
    QList<TColorCandidate> nearestSlots;
    // The proposed replacement: the nearest colour used at least as often
    // (and, in automatic mode, within the maximum difference).
    bool hasCandidate = false;
    TColorCandidate candidate;
};

// Suggestions for `color`; `automatic` applies the maximum difference.
ReplaceSuggestions SuggestReplacements(TColor32 color, const TColorList &paletteForReplace,
                                       const TColorDictionary &colors, bool dE2000, bool automatic,
                                       double maxDifference);

// After a replacement: the row of the colour list to select next, given the
// list after the change, how far the previous row lay from the bottom and
// the colour that was replaced. -1 for an empty list.
int RowAfterReplacement(int rowCount, int distanceFromBottom, const QList<TColor32> &rowColors, TColor32 replaced);

// What the automatic reduction needs of the main window and the tool.
class AutoReduceHost {
public:
    virtual ~AutoReduceHost() = default;
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;  // -1 when none
    virtual TColor32 drawColor() const = 0;
    virtual int colorCount(TColor32 key) const = 0;
    // Whether the last suggestion run for the draw colour found a replacement.
    virtual bool hasCandidate() const = 0;
    // Replaces the draw colour by the proposal (one undo step) and selects the next row.
    virtual void replaceByCandidate() = 0;
    // Makes a row current as a click would (draw colour and suggestions follow).
    virtual void selectRow(int row) = 0;
};

// One round of the reduction; false when the reduction is over. The list is
// usage-sorted: the walk starts at the least used colour and goes upward.
bool AutoReduceRound(AutoReduceHost &host, int amountLimit, bool stopRequested);
