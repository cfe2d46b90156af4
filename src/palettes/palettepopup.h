#pragma once
// The rules of the palette pop-up, free of widgets: which colours it shows in
// which order, the column-major grid, the fade and its placement.
#include <QList>
#include <QRect>

#include "document/object/stitch.h"


inline constexpr int PopupColumnWidth = 64;
inline constexpr int PopupRowHeight = 24;

struct PopupGridSize {
    int columns = 1;
    int rows = 1;
};

// Columns from the grid's width (room for the scroll bar and a line per
// column), rows to hold every entry; never fewer than one of either.
PopupGridSize PopupGridFor(int gridWidth, int entries);
// Colours run down a column, then down the next: the entry of a cell, or -1
// when the cell lies beyond the entries.
int PopupEntryAt(int column, int row, int rowCount, int entries);

// The design's colours of a series (-1: every series) in the colour list's sort order.
QList<TSimpleColorInfo> PopupColors(const TColorDictionary &colors, int series, int sortMode, int nameLanguage);

// One tick of the fade: the next alpha value; `finished` when the fade ends
// (after a fade-out the window closes and the value is back at 255).
int PopupFadeTick(int alpha, bool fadeOut, bool &finished);

// The wished placement moved and shrunk so that the whole window lies on the screen.
QRect PopupPlacementOnScreen(const QRect &wished, const QRect &screen);
// The placement the callers ask for: 1400 wide, the screen's height less 130,
// 50 from the right and the top.
QRect PopupWishedPlacement(const QRect &screen);
