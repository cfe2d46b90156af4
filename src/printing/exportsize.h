#pragma once
// Sizes of the page-picture export: the texts of the expected sizes and the
// search for the smallest picture that holds the design on the wanted
// number of page columns and rows.
#include <QPoint>
#include <climits>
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
};

// For a picture size: the page columns (pages in row 0) and page rows (pages in
// column 0); NoExportLayout when the size gives no layout at all.
using ExportPageCount = std::function<QPoint(QSize picture)>;
inline constexpr QPoint NoExportLayout(INT_MAX, INT_MAX);

// The fit: widen in coarse steps until one column holds the design, then
// refine with steps of 10 and 1 (never below 350 pixels); the same for the
// height and the wanted rows. Each search stops after maxPasses layouts or
// once the count falls to the wanted value or below, so a layout that skips
// the value cannot keep it running.
QSize FitExportSize(const ExportFitInput &in, const ExportPageCount &count, int maxPasses = 5000);

// "=12 Mpx", "=6.00 Mpx"; ">535 Mpx!" with tooLarge set above 535.
QString MegapixelText(int width, int height, bool *tooLarge);
// A stored size above 10000 in either side becomes 4000 x 4000.
QSize LimitedExportSize(QSize stored);
