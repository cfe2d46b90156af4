#pragma once
// The texts that state a design's size: the status-bar panel and the lines
// of the finished size in centimetres and inches at the design's grid and at
// the usual fabric counts (also used on printed pages). The grid is a cell's
// width; cellFactorY is its height in widths (0.7 for knitting charts, else
// 1), so that every height stated is the one printed.
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace designsizes {

// Millimetres rounded up, as the size texts state them. A product of a flat
// cell's height can come out a hair above a whole number (4 x 2.5 x 0.7
// gives 7.000000000000001), which is that number, not the next.
qint64 CeilMm(double mm);

// "Size: 100x80px/150x120mm, Grid: 1.5mm", with " (14ct)" for a fabric-count grid.
// translate turns the two captions into the user's language.
QString StatusText(int width, int height, double gridMm, double cellFactorY,
                   const std::function<QString(const QString &)> &translate);

// "2.54mm (2.54x2.54cm/1x1inch)", or "14ct (...)" for a fabric-count grid;
// withPixels appends " 10x10px".
QString SizeLine(int width, int height, double gridMm, double cellFactorY, bool withPixels);
// The line at a fabric count (a count the fabric table lacks gives grid 0).
QString SizeLineAtCount(int width, int height, int count, double cellFactorY);

// The design's own line (with pixels) and up to three lines at 12, 14 and 16
// count, leaving out the design's own count; unused lines are empty.
std::array<QString, 4> SizesInfo(int width, int height, double gridMm, double cellFactorY);

}  // namespace designsizes
