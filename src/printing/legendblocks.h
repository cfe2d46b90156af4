#pragma once
// Legend blocks on pages: beside or under the design, legend pages and the
// Pattern Keeper legend page.
#include "printing/printcontext.h"

// Orders the run's used colours for the legend by the document's sort scheme.
void SortColors(PrintContext &ctx, int legendSortScheme);
// The legend blocks the current page entry and the legend position ask for.
void PrintLegendBlocks(PrintContext &ctx, const TMyPage &page);

// The legend order of two used colours under a scheme (0 colour number,
// 1 display name, 2 symbol index): a total order, so sorting is well defined.
// Whole colour numbers come before all others and compare by value; other
// numbers and names compare with ASCII letters upper-cased, unit by unit.
bool LegendLess(const TStitch &doc, int scheme, const TMyColor &a, const TMyColor &b);

// What the blocks draw cells with; the page renderers use the legend cells,
// tests record the calls.
class LegendCellDrawer {
public:
    virtual ~LegendCellDrawer() = default;
    virtual void header(PrintContext &ctx, QPainter &canvas, int x, int y, int column);
    virtual void row(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color, bool separate);
    virtual void patternKeeperHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column);
    virtual void patternKeeperRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color);
};
void PrintLegendBlocks(PrintContext &ctx, const TMyPage &page, LegendCellDrawer &cells);

// The sum line under the last legend page's rows.
QString LegendSumText(double sumLength, double sumPixel, bool simpleLegend);
// The rectangle a picture of size takes in box: scaled to fit, proportions
// kept, at least one pixel each way, centred.
QRect FitPictureRect(const QSize &size, const QRect &box);
