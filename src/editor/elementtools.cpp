// Back stitches, French knots and Rhodes stitches with their previews.
#include <QPainter>

#include "editor/clicktools.h"

namespace {

// The low byte is red, the next is green and the third is blue; the top byte is ignored. For
// example, 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
QColor threadColor(TColor32 key)
{
    const quint32 v = key.value;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Where a half-cell point lies on the view.
QPoint viewPoint(const ChartGeometry &g, QPoint p)
{
    // The multiplication is done before the integer halving. For example, cellWidth 10, x 3 and
    // hScroll 1 give 30 / 2 - 10 = 5 pixels.
    return QPoint(g.cellWidth * p.x() / 2 - g.cellWidth * g.hScroll, g.cellHeight * p.y() / 2 - g.cellHeight * g.vScroll);
}

}  // namespace

// The points on the design's right and bottom border are valid.
bool ClickTools::inHalfCellRange(const PaintEnv &env, QPoint p)
{
    // The bounds are inclusive: a design 10 cells wide accepts x from 0 to 20, which is 21 points.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= 2 * env.model->width() && p.y() <= 2 * env.model->height();
}

void ClickTools::backStitchPress(const PaintEnv &env, QPoint p)
{
    // A press outside the design is ignored, and any pending start point stays.
    if (!inHalfCellRange(env, p))
        return;
    // The first press only stores the start point; nothing is recorded until a second, different
    // point is pressed.
    if (NewBackStitch) {
        TempBackStitch.FromPoint = p;
        NewBackStitch = false;
        return;
    }
    TempBackStitch.ToPoint = p;
    if (TempBackStitch.ToPoint == TempBackStitch.FromPoint) {
        // The start point pressed again drops the pending stitch and ends a chain.
        NewBackStitch = true;
        if (env.view)
            env.view->drawBackStitches(false);
        clearTempLayer();
        return;
    }
    DesignModel &m = *env.model;
    TempBackStitch.Color = KeyColor(env.drawColor);
    // The index is the list size before the add, so it names the position the stitch takes at the
    // end of the list.
    TempBackStitch.Index = int(m.DesignBackStitches.size());
    // The model is changed first, and then the action records a copy that carries the index.
    m.backStitchesAdd(TempBackStitch, true);
    env.actions->actionDrawBackStitch(TempBackStitch);
    // In continue mode the end point becomes the next start, so the presses that follow chain
    // stitches end to end.
    if (options.backStitchesContinue)
        TempBackStitch.FromPoint = TempBackStitch.ToPoint;
    else
        NewBackStitch = true;
    if (env.view) {
        env.view->drawBackStitches(false);
        env.view->gridColorsRefresh();
        env.view->UpdateColorPanels();
    }
}

void ClickTools::drawTempBackStitch(const PaintEnv &env, QPoint p)
{
    if (NewBackStitch)
        return;
    QImage *layer = clearedTempLayer(env);
    if (!layer)
        return;
    QPainter painter(layer);
    painter.setPen(QPen(threadColor(env.drawColor), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(viewPoint(env.geometry, TempBackStitch.FromPoint), viewPoint(env.geometry, p));
    painter.end();
    if (host.tempLayerChanged)
        host.tempLayerChanged();
}

void ClickTools::frenchKnotPress(const PaintEnv &env, QPoint p)
{
    if (!inHalfCellRange(env, p))
        return;
    DesignModel &m = *env.model;
    // As with back stitches, the index is the knot count before the add.
    const TFrenchKnot knot{p, KeyColor(env.drawColor), int(m.DesignFrenchKnots.size())};
    m.frenchKnotAdd(knot, true);
    env.actions->actionDrawFrenchKnot(knot);
    if (host.drawFrenchKnot)
        host.drawFrenchKnot(knot);
    if (env.view) {
        env.view->gridColorsRefresh();
        env.view->UpdateColorPanels();
    }
}

// The shape is centred on the pressed point; stitches outside the design stay.
void ClickTools::rhodePress(const PaintEnv &env, QPoint p)
{
    const TRhodePtr shape = options.rhode;
    if (!shape || !inHalfCellRange(env, p))
        return;
    DesignModel &m = *env.model;
    auto r = std::make_shared<TRhode>();
    // The shape's point (width, height) lands on p. For example, width and height 2 with p = (10,
    // 6) give d = (8, 4), so a stitch from (0, 0) to (4, 4) becomes (8, 4) to (12, 8).
    const QPoint d(p.x() - shape->width, p.y() - shape->height);
    // The loop takes each stitch by value, so the shape in options is not moved.
    for (TBackStitch b : shape->stitches) {
        b.FromPoint += d;
        b.ToPoint += d;
        r->stitches.append(b);
    }
    r->color = KeyColor(env.drawColor);
    // The index is the count of Rhodes stitches before the add.
    r->index = int(m.DesignRhodes.size());
    m.RhodeAdd(r, true);
    env.actions->actionDrawRhode(*r);
    if (env.view) {
        env.view->drawBackStitches(false);
        env.view->gridColorsRefresh();
        env.view->UpdateColorPanels();
    }
}

void ClickTools::drawTempRhode(const PaintEnv &env, QPoint p)
{
    const TRhodePtr shape = options.rhode;
    if (!shape)
        return;
    QImage *layer = clearedTempLayer(env);
    if (!layer)
        return;
    // This is the same offset as rhodePress, so the preview lies where the press will place the
    // stitches.
    const QPoint d(p.x() - shape->width, p.y() - shape->height);
    QPainter painter(layer);
    painter.setPen(QPen(threadColor(env.drawColor), 3, Qt::SolidLine, Qt::RoundCap));
    for (const TBackStitch &b : shape->stitches)
        painter.drawLine(viewPoint(env.geometry, b.FromPoint + d), viewPoint(env.geometry, b.ToPoint + d));
    painter.end();
    if (host.tempLayerChanged)
        host.tempLayerChanged();
}
