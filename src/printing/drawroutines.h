#pragma once
// Small drawing helpers of the page renderers: colour adjustments for black
// and white and for round cells, and integer line clipping to a page area.
#include <QPoint>
#include <QRect>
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
