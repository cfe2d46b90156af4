#pragma once
// Sizes of the page-picture export: the texts of the expected sizes and the
// search for the smallest picture that holds the design on the wanted
// number of page columns and rows.
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

#include "document/settings/printsettings.h"

struct ExportFitInput {
    int jpegGrid100 = 3000;  // cell size in hundredths of a pixel
    int cellsWide = 0, cellsHigh = 0;
    bool border = false;
    TBorderRect borderMm;  // left, top, right, bottom as the four sides
    double pixelsPerMm = 300 / 25.4;
    bool legendRight = false, legendBottom = false;
    int wantedRows = 1;
    int thickLines = 0;  // the closing thick grid line
    // No side grows beyond this: a larger design spreads over several pages
    // rather than asking for a picture that cannot be held in memory. The
    // print window replaces any stored side above this when it opens.
    int maxSide = 10000;
};

// For a picture size: the page columns (pages in row 0) and page rows (pages
// in column 0); ExportNoLayout when no layout can be made at that size.
using ExportPageCount = std::function<QPoint(QSize picture)>;
inline const QPoint ExportNoLayout(1 << 30, 1 << 30);
// For a picture size that holds the design: whether what goes with the
// design (the legend beside or below it) fits on the same pictures too.
using ExportPagesComplete = std::function<bool(QSize picture)>;

// The fit: widen in coarse steps until one column holds the design, then
// refine with steps of 10 and 1 (never below 350 pixels); the same for the
// height and the wanted rows. The width is searched at a height where a page
// can be laid out at all (a short design's own height leaves no room for the
// page number strip, the head and the ruler; count's rows at ExportNoLayout
// say so). Each search stops after
// maxPasses layouts, at maxSide, or once the count falls to the wanted value
// or below, so a layout that skips the value cannot keep it running.
// When complete is given and a picture that holds the design leaves part of
// the legend for further pictures, the picture grows 50 pixels at a time on
// its shorter side (the other once that is at maxSide) until complete
// holds, and then gives back what it does not need: first in height, then in
// width, in steps of 50, 10 and 1, never below the size that held the design.
QSize FitExportSize(const ExportFitInput &in, const ExportPageCount &count, int maxPasses = 5000,
                    const ExportPagesComplete &complete = {});

struct LayoutOptions;
// The fit for the page pictures of a layout's options (design size, cell
// size, border, legend, back stitches): each step is a full layout pass,
// counting the pages that show design cells (columns: those with the
// design's first row; rows: those with its first column, back-stitch copies
// included). A picture too narrow for one whole legend cell, the logo or the
// head lines at their size beside the logo, or too low for one row of legend
// cells, does not fit. The legend beside or below the design then goes onto
// the same pictures: no picture holds legend rows alone, so the pictures are
// as many as the design's pages (legend pages of their own aside).
QSize FitExportSizeToLayout(const LayoutOptions &o, int thickLines);

// "=12 Mpx", "=6.00 Mpx"; ">535 Mpx!" with tooLarge set above 535.
QString MegapixelText(int width, int height, bool *tooLarge);
// A stored size above 10000 in either side becomes 4000 x 4000.
QSize LimitedExportSize(QSize stored);
