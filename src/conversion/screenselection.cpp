/*
 * Geometry for a screen-area picker. It turns a drag into a rectangle, joins monitor rectangles
 * into the virtual screen, and copies the selected part of a captured desktop into an opaque
 * picture exactly the selection's size.
 */
#include "conversion/screenselection.h"

#include <algorithm>

namespace screenpick {

QRect SelectionRect(QPoint start, QPoint current)
{
    const int left = std::min(start.x(), current.x()), right = std::max(start.x(), current.x());
    const int top = std::min(start.y(), current.y()), bottom = std::max(start.y(), current.y());
    // Built from a size, so right and bottom are exclusive. A drag from (10, 5) to (4, 8) gives x
    // 4, y 5, width 6 and height 3.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect VirtualScreenRect(const QList<QRect> &monitors)
{
    // united ignores a null QRect, so the first monitor sets the start; no monitors give a null
    // rectangle.
    QRect all;
    for (const QRect &m : monitors)
        all = all.united(m);
    return all;
}

QImage CropSelection(const QImage &desktop, const QRect &selection)
{
    if (!SelectionUsable(selection) || desktop.isNull())
        return QImage();
    // The picture keeps the selection's size; parts beyond the desktop stay black.
    QImage part(selection.size(), QImage::Format_RGB32);
    part.fill(Qt::black);
    // Converted to RGB32 so rows can be read as QRgb.
    const QImage d = desktop.convertToFormat(QImage::Format_RGB32);
    const QRect inside = selection.intersected(d.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(d.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(part.scanLine(y - selection.top()));
        for (int x = inside.left(); x <= inside.right(); ++x)
            to[x - selection.left()] = from[x] | 0xFF000000u;
    }
    return part;
}

}  // namespace screenpick
