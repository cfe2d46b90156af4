#pragma once
// The arithmetic of the Rhodes shape editor: pointer pixels to half-cell
// points at a zoom, the stitch an eraser click hits, and the bounds of zoom,
// columns and rows. Widget-free.
#include <QPoint>

#include "document/base/types.h"

namespace rhodesedit {

constexpr int MinZoom = 1;
constexpr int MaxZoom = 100;
constexpr int MinCells = 1;
constexpr int MaxCells = 100;

// The half-cell point nearest to an image pixel, halves to even.
QPoint pointAt(int x, int y, int zoom);
// Where a half-cell point lies in the image.
QPoint screenOf(QPoint halfCell, int zoom);
// The last stitch of the shape that touches the 5 x 5 pixel square around
// the pixel, or -1.
int stitchAt(const TRhode &shape, int x, int y, int zoom);

}  // namespace rhodesedit
