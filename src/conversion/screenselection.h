#pragma once
// Geometry of the screen-area picker, kept apart from the window so that it
// can be checked without a desktop.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

namespace screenpick {

// The rectangle spanned by two corners of a drag, with right and bottom
// exclusive: a click without movement spans nothing (width and height 0).
QRect SelectionRect(QPoint start, QPoint current);

// Whether a selection is big enough to be taken.
inline bool SelectionUsable(const QRect &r) { return r.width() > 0 && r.height() > 0; }

// The bounds of all monitors together; the origin may be negative.
QRect VirtualScreenRect(const QList<QRect> &monitors);

// The part of the frozen desktop under a selection in picker coordinates
// (the picker covers the virtual screen with the picture at its origin).
QImage CropSelection(const QImage &desktop, const QRect &selection);

}  // namespace screenpick
