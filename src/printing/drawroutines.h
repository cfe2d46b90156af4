#pragma once
// Small drawing helpers of the page renderers: colour adjustments for black
// and white and for round cells, and integer line clipping to a page area.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <stdexcept>

#include "document/base/types.h"

class QImage;
class QString;

// Window colours ($00BBGGRR) in and out.
TColor GrayOf(TColor c);
// A negative percent means 50; above 100 throws std::invalid_argument.
TColor BrightenColor(TColor c, int percent);
TColor DarkenColor(TColor c, int percent);

// Cuts the line p0-p1 to the rectangle (edges belong to it; r holds left,
// top, right, bottom as given). Returns false when nothing lies inside.
bool ClipLineToRectInPlace(QPoint &p0, QPoint &p1, int left, int top, int right, int bottom);

// Writes a page picture as JPEG, BMP, PNG or TIFF (by extension) with its
// resolution set; quality 1..100 is used for JPEG, anything else keeps the
// encoder's default. Returns false with a message on failure.
bool SavePagePicture(const QString &fileName, const QImage &picture, int dpi, int quality, QString *error);

// Nearest-neighbour enlargement by a whole factor; a factor of 1 or less gives
// a copy, a null picture stays null.
QImage ScaleBitmapNearest(const QImage &picture, int factor);

// The design raster (one pixel per cell) enlarged by scale and surrounded by a
// frame of FrameMm + 1 mm whose pixels continue the design's edge towards its
// centre, then blurred by blurRadius (0: none). The scale drops while the
// result would pass 7000 pixels either way (scale 1 is kept whatever its
// size); the blur shrinks with it. A null picture gives a null result.
QImage BuildAmbientFrameBitmap(const QImage &picture, int scale, int blurRadius, double frameMm, double designGrid);

// The scale BuildAmbientFrameBitmap takes for a design of cells cells, and its
// frame width in pixels at that scale.
int AmbientFrameScale(const QSize &cells, int scale, double frameMm, double designGrid, int *frame = nullptr);

// Every pixel becomes the mean of the (2r + 1) x (2r + 1) window around it,
// cut to the picture, per channel with integer division; sums come from running
// sums along rows and down columns, so the cost does not grow with the radius.
void BoxBlurInPlace(QImage &picture, int radius);
