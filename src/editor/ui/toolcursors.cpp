/*
 * Draws the chart view's tool cursors as 32x32 antialiased pixmaps and hands them out by number.
 * ChartCursorShape builds a cursor the first time a number is asked for and keeps it in a static
 * hash, so each shape is painted once and later calls return the stored cursor. make paints one
 * shape per known number, each with the same white-rimmed black outline, and sets its hot spot; a
 * number it does not know yields the plain arrow, which is cached like the rest.
 */
#include "editor/ui/toolcursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "editor/tooloptions.h"

namespace {

// Every picture gets a white outline under a black stroke so it stays
// visible over dark and light stitches alike.
void outlined(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    // The wide white pen is drawn first with no fill, so the narrower black pen and fill drawn
    // over it leave about a pixel of white showing outside the black line.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QCursor make(int number)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPoint hot(0, 0);
    switch (number) {
    case crDraw: {  // a pencil, tip at the bottom left
        QPainterPath body;
        body.moveTo(2, 29);
        body.lineTo(5, 21);
        body.lineTo(22, 4);
        body.lineTo(27, 9);
        body.lineTo(10, 26);
        body.closeSubpath();
        outlined(p, body, QColor(255, 210, 80));
        // The hot spot is the path's first vertex, the pencil tip.
        hot = QPoint(2, 29);
        break;
    }
    case crPipette: {  // a dropper, tip at the bottom left
        QPainterPath tube;
        tube.moveTo(2, 29);
        tube.lineTo(4, 23);
        tube.lineTo(17, 10);
        tube.lineTo(21, 14);
        tube.lineTo(8, 27);
        tube.closeSubpath();
        // The bulb is a separate closed subpath, outlined and filled along with the tube.
        tube.addEllipse(QRectF(18, 3, 10, 10));
        outlined(p, tube, QColor(200, 230, 255));
        hot = QPoint(2, 29);
        break;
    }
    case crMove: {  // four arrows around the centre
        QPainterPath cross;
        cross.moveTo(16, 2);
        cross.lineTo(21, 8);
        cross.lineTo(18, 8);
        cross.lineTo(18, 14);
        cross.lineTo(24, 14);
        cross.lineTo(24, 11);
        cross.lineTo(30, 16);
        cross.lineTo(24, 21);
        cross.lineTo(24, 18);
        cross.lineTo(18, 18);
        cross.lineTo(18, 24);
        cross.lineTo(21, 24);
        cross.lineTo(16, 30);
        cross.lineTo(11, 24);
        cross.lineTo(14, 24);
        cross.lineTo(14, 18);
        cross.lineTo(8, 18);
        cross.lineTo(8, 21);
        cross.lineTo(2, 16);
        cross.lineTo(8, 11);
        cross.lineTo(8, 14);
        cross.lineTo(14, 14);
        cross.lineTo(14, 8);
        cross.lineTo(11, 8);
        cross.closeSubpath();
        outlined(p, cross, Qt::white);
        hot = QPoint(16, 16);
        break;
    }
    case crFill: {  // a tipped bucket with a drop at the hot spot
        QPainterPath bucket;
        bucket.moveTo(10, 8);
        bucket.lineTo(24, 12);
        bucket.lineTo(20, 27);
        bucket.lineTo(8, 24);
        bucket.closeSubpath();
        outlined(p, bucket, QColor(170, 200, 255));
        QPainterPath drop;
        drop.addEllipse(QRectF(1, 24, 6, 6));
        outlined(p, drop, QColor(40, 90, 220));
        // The centre of the drop ellipse, which spans 1 to 7 on both axes.
        hot = QPoint(4, 27);
        break;
    }
    case crErase: {  // an eraser block, working edge at the bottom left
        QPainterPath block;
        block.moveTo(3, 24);
        block.lineTo(17, 10);
        block.lineTo(26, 19);
        block.lineTo(14, 31);
        block.lineTo(8, 29);
        block.closeSubpath();
        outlined(p, block, QColor(250, 160, 180));
        // Sits just inside the block's lower-left corner at (3, 24), its working edge.
        hot = QPoint(4, 26);
        break;
    }
    default:
        // Returns before p.end; the painter's destructor ends painting on the unused pixmap.
        return QCursor(Qt::ArrowCursor);
    }
    p.end();
    return QCursor(pix, hot.x(), hot.y());
}

}  // namespace

QCursor ChartCursorShape(int number)
{
    static QHash<int, QCursor> made;
    auto it = made.find(number);
    // Unknown numbers are stored too, so each is resolved by make only once.
    if (it == made.end())
        it = made.insert(number, make(number));
    return *it;
}
