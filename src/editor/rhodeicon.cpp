/*
 * Draws a Rhodes shape into a fixed-size transparent image, scaling its half-cell coordinates so
 * the largest fits within 35 pixels.
 */
#include "editor/rhodeicon.h"

#include <QPainter>

QPoint RhodeIconScale(const TRhode &shape)
{
    // Starting at 1 keeps the divisions from dividing by zero; a largest x of 4 gives 35 / 4 = 8
    // pixels per half cell.
    int mx = 1, my = 1;
    for (const TBackStitch &b : shape.stitches) {
        for (QPoint p : {b.FromPoint, b.ToPoint}) {
            if (p.x() > 0 && p.x() > mx)
                mx = p.x();
            if (p.y() > 0 && p.y() > my)
                my = p.y();
        }
    }
    return QPoint(35 / mx, 35 / my);
}

QImage RhodeIcon(const TRhode &shape)
{
    QImage icon(RhodeIconSize, RhodeIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const QPoint s = RhodeIconScale(shape);
    const int sx = s.x(), sy = s.y();
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    // Lines fall on cell boundaries, two half cells apart.
    for (int i = 0; i <= sx / 2 + 1; ++i)
        p.drawLine(2 * i * sx, 0, 2 * i * sx, RhodeIconSize - 1);
    for (int j = 0; j <= sy / 2 + 1; ++j)
        p.drawLine(0, 2 * j * sy, RhodeIconSize - 1, 2 * j * sy);
    // Stitches use the same scale as the grid, in a 3-pixel pen.
    p.setPen(QPen(QColor(246, 137, 33), 3));
    for (const TBackStitch &b : shape.stitches)
        p.drawLine(b.FromPoint.x() * sx, b.FromPoint.y() * sy, b.ToPoint.x() * sx, b.ToPoint.y() * sy);
    p.end();
    return icon;
}
