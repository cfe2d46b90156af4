/*
 * Applies the draw, quarter-draw, draw-replace and eraser strokes to a DesignModel and records,
 * for each place changed, the colour it had before. press clears the records and handles the first
 * place, move adds places while StrokeActive is set, and release hands the records to TActions as
 * one undo step. Full stitches live in FinalBitmap by cell and quarters in QBitmap at twice that
 * resolution; a place is empty when it holds the background value. The eraser's records exist only
 * between its press and release.
 */
#include "editor/paintingtools.h"

#include "document/color/colorspace.h"
#include "editor/shapegeometry.h"

namespace {

// Bit 0 of i picks the right half and bit 1 the lower half: cell (5,7) with i = 2 gives quarter
// (10,15), with i = 3 gives (11,15).
QPoint quarterOf(QPoint cell, int i) { return QPoint(2 * cell.x() + (i & 1), 2 * cell.y() + (i >> 1)); }

// The colour of a place: its key, or the background for an empty place.
TColor32 placeColor(const StitchRaster &r, QPoint p, TColor32 bg)
{
    const quint32 v = r.at(p.x(), p.y());
    // The raw value is compared with the background before any key conversion, so an empty place
    // reports the background colour itself.
    return v == bg.value ? bg : CellToKey(v);
}

bool isEmpty(const StitchRaster &r, QPoint p, TColor32 bg) { return r.at(p.x(), p.y()) == bg.value; }

}  // namespace

TColor32 PaintEnv::background() const
{
    // Without a model or a store a fixed value stands as the background, so emptiness tests still
    // have something to compare.
    return model && model->store() ? model->store()->backgroundColor() : TColor32(0xFFFFFFFFu);
}

QList<QPoint> PaintingTools::penPoints(QPoint centre, int pensize)
{
    PointList l;
    ExpandPenPoints(l, centre, pensize);
    return l.points();
}

void PaintingTools::press(TMode mode, const PaintEnv &env, int x, int y)
{
    const ChartGeometry &g = env.geometry;
    // Each drawing mode clears the previous stroke's records first; release does not clear them.
    switch (mode) {
    case modDraw: {
        StrokeActive = true;
        tempDrawCross.clear();
        tempDrawQuarter.clear();
        const QPoint c = g.cellAt(x, y);
        // StrokeActive is set even when the centre cell is off the design, so a stroke begun off
        // the edge paints once the pointer moves onto it.
        if (env.model->FinalBitmap.contains(c.x(), c.y()))
            drawAt(env, c, false);
        break;
    }
    case modQDraw: {
        StrokeActive = true;
        tempDrawCross.clear();
        tempDrawCrossFromQuarters.clear();
        tempDrawQuarter.clear();
        const QPoint q = g.quarterAt(x, y);
        if (env.model->QBitmap.contains(q.x(), q.y()))
            quarterDrawAt(env, q, false);
        break;
    }
    case modDrawReplace:
        StrokeActive = true;
        tempDrawCross.clear();
        tempDrawQuarter.clear();
        drawReplaceAt(env, g.cellAt(x, y), false);
        break;
    case modErase:
        erasePress(env, x, y);
        break;
    default:
        break;
    }
}

void PaintingTools::move(TMode mode, const PaintEnv &env, int x, int y)
{
    // Moves with no stroke under way change nothing.
    if (!StrokeActive)
        return;
    const ChartGeometry &g = env.geometry;
    switch (mode) {
    case modDraw:
        drawAt(env, g.cellAt(x, y), true);
        break;
    case modQDraw: {
        const QPoint q = g.quarterAt(x, y);
        if (env.model->QBitmap.contains(q.x(), q.y()))
            quarterDrawAt(env, q, true);
        break;
    }
    case modDrawReplace:
        drawReplaceAt(env, g.cellAt(x, y), true);
        break;
    case modErase:
        eraseMove(env, x, y);
        break;
    default:
        break;
    }
}

void PaintingTools::release(TMode mode, const PaintEnv &env)
{
    const TColor32 bg = env.background();
    if (mode == modDraw || mode == modQDraw || mode == modDrawReplace) {
        // The drawing modes share one action; for draw-replace the stroke colour is the replacing
        // colour.
        const TColor32 strokeColor = mode == modDrawReplace ? env.replaceNew : env.drawColor;
        env.actions->actionDraw(mode, tempDrawCross, strokeColor, tempDrawQuarter, bg, tempDrawCrossFromQuarters);
    } else if (mode == modErase && erase) {
        if (erase->any())
            env.actions->actionErase(erase->cross, erase->quarter, erase->back, erase->rhodes, erase->knots, bg);
        erase.reset();
    }
}

void PaintingTools::finishPaint(const PaintEnv &env)
{
    if (env.view) {
        env.view->gridColorsRefresh();
        env.view->UpdateColorPanels();
    }
}

void PaintingTools::drawAt(const PaintEnv &env, QPoint c, bool skipRecorded)
{
    DesignModel &m = *env.model;
    const TColor32 bg = env.background();
    for (QPoint p : penPoints(c, env.pensize)) {
        // On moves, a cell already recorded in this stroke is skipped, so the record keeps its
        // colour from before the stroke rather than the drawing colour it now holds.
        if (!m.FinalBitmap.contains(p.x(), p.y()) || (skipRecorded && tempDrawCross.contains(p)))
            continue;
        tempDrawCross.add(p, placeColor(m.FinalBitmap, p, bg));
        m.updatePixel(p.x(), p.y(), env.drawColor, true);
        // Otherwise the full stitch wipes the four quarters under it, recording each non-empty one
        // so undo brings it back.
        if (env.allowQuarterOverCross)
            continue;
        for (int i = 0; i < 4; ++i) {
            const QPoint q = quarterOf(p, i);
            if (isEmpty(m.QBitmap, q, bg))
                continue;
            tempDrawQuarter.add(q, placeColor(m.QBitmap, q, bg));
            m.updateQPixel(q.x(), q.y(), bg, true);
        }
    }
    finishPaint(env);
}

void PaintingTools::quarterDrawAt(const PaintEnv &env, QPoint q0, bool isMove)
{
    DesignModel &m = *env.model;
    const TColor32 bg = env.background();
    const TColor32 ink = env.drawColor;
    // The pen footprint is taken in quarter coordinates, so pen size counts quarters here.
    for (QPoint p : penPoints(q0, env.pensize)) {
        if (!m.QBitmap.contains(p.x(), p.y()))
            continue;
        const QPoint cell(p.x() / 2, p.y() / 2);
        // A cell already merged into a full stitch in this stroke is not split again, and on moves
        // a recorded quarter keeps its first colour.
        if (tempDrawCrossFromQuarters.contains(cell) || (isMove && tempDrawQuarter.contains(p)))
            continue;
        tempDrawQuarter.add(p, placeColor(m.QBitmap, p, bg));
        // A cross under the quarter goes into tempDrawCross and is cleared, unless quarters may
        // lie over crosses.
        if (!env.allowQuarterOverCross && !isEmpty(m.FinalBitmap, cell, bg)) {
            tempDrawCross.add(cell, placeColor(m.FinalBitmap, cell, bg));
            m.updatePixel(cell.x(), cell.y(), bg, true);
        }
        m.updateQPixel(p.x(), p.y(), ink, true);

        // The cell merges only when all four quarters now hold the drawing colour; three inked
        // quarters and one empty stay as quarters.
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i)
            complete = placeColor(m.QBitmap, quarterOf(cell, i), bg) == ink;
        if (!complete)
            continue;
        // Four equal quarters become one full stitch. Each quarter keeps the
        // colour it had before the stroke in the record (a quarter the stroke
        // did not touch had the drawing colour), so undo and redo are exact.
        for (int i = 0; i < 4; ++i) {
            const QPoint qq = quarterOf(cell, i);
            tempDrawQuarter.add(qq, ink);
            m.updateQPixel(qq.x(), qq.y(), bg, true);
        }
        // This reads the cell after any clearing above, so it holds the background when the old
        // cross is already in tempDrawCross.
        tempDrawCrossFromQuarters.add(cell, placeColor(m.FinalBitmap, cell, bg));
        m.updatePixel(cell.x(), cell.y(), ink, true);
    }
    finishPaint(env);
}

void PaintingTools::drawReplaceAt(const PaintEnv &env, QPoint c, bool isMove)
{
    DesignModel &m = *env.model;
    const TColor32 bg = env.background();
    // A place matches when a colour to replace was chosen, it is not empty, its key lies within
    // the tolerance of replaceOld, and, with a series filter, its colour info carries that marker;
    // a colour missing from the store never passes a filter.
    auto matches = [&](const StitchRaster &r, QPoint p) {
        if (!env.replaceChosen || isEmpty(r, p, bg))
            return false;
        const TColor32 col = CellToKey(r.at(p.x(), p.y()));
        if (ColorDistanceFast(KeyColor(col), KeyColor(env.replaceOld)) > env.tolerance)
            return false;
        if (env.seriesFilter >= 0) {
            const TColorInfo *info = m.store() ? m.store()->colors().find(col) : nullptr;
            if (!info || info->colorSeriesMarker != env.seriesFilter)
                return false;
        }
        return true;
    };
    const QList<QPoint> pen = penPoints(c, env.pensize);
    // Full stitches are replaced first, then the quarters inside each pen cell on the design.
    for (QPoint p : pen) {
        if (!m.FinalBitmap.contains(p.x(), p.y()) || (isMove && tempDrawCross.contains(p)) ||
            !matches(m.FinalBitmap, p))
            continue;
        tempDrawCross.add(p, placeColor(m.FinalBitmap, p, bg));
        m.updatePixel(p.x(), p.y(), env.replaceNew, true);
    }
    for (QPoint p : pen) {
        if (!m.FinalBitmap.contains(p.x(), p.y()))
            continue;
        for (int i = 0; i < 4; ++i) {
            const QPoint q = quarterOf(p, i);
            if (!m.QBitmap.contains(q.x(), q.y()) || tempDrawQuarter.contains(q) || !matches(m.QBitmap, q))
                continue;
            tempDrawQuarter.add(q, placeColor(m.QBitmap, q, bg));
            m.updateQPixel(q.x(), q.y(), env.replaceNew, true);
        }
    }
    finishPaint(env);
}

bool PaintingTools::removeBackStitchNear(const PaintEnv &env, QPoint px, bool refresh)
{
    DesignModel &m = *env.model;
    // The square spans two design pixels each way, 5 by 5, as QRect's two-point form includes both
    // corners.
    const QRect square(QPoint(px.x() - 2, px.y() - 2), QPoint(px.x() + 2, px.y() + 2));
    // Searching from the end takes the last back stitch; at most one goes per call, and erase must
    // already hold records.
    for (int i = int(m.DesignBackStitches.size()) - 1; i >= 0; --i) {
        const TBackStitch &b = m.DesignBackStitches[i];
        if (!ClipLineToRect(env.geometry.designPixelOf(b.FromPoint), env.geometry.designPixelOf(b.ToPoint), square))
            continue;
        // The copy keeps its list position so undo can reinsert it there.
        TBackStitch copy = b;
        copy.Index = i;
        erase->back.append(copy);
        m.backStitchesDelete(i, refresh);
        return true;
    }
    return false;
}

void PaintingTools::erasePress(const PaintEnv &env, int x, int y)
{
    DesignModel &m = *env.model;
    const ChartGeometry &g = env.geometry;
    const TColor32 bg = env.background();
    erase.emplace();
    StrokeActive = true;
    const QPoint c = g.cellAt(x, y);
    lastEraseCell = c;
    const QPoint px = g.designPixelAt(x, y);
    const bool visible = env.view && env.view->backStitchesVisible();

    // Back stitches and Rhodes shapes are erased only while their layer is shown, at most one of
    // each per press; a Rhodes shape goes whole when any of its stitches touches the square.
    if (visible) {
        removeBackStitchNear(env, px, true);
        const QRect square(QPoint(px.x() - 2, px.y() - 2), QPoint(px.x() + 2, px.y() + 2));
        bool done = false;
        for (int i = int(m.DesignRhodes.size()) - 1; i >= 0 && !done; --i) {
            const TRhodePtr r = m.DesignRhodes[i];
            for (int s = int(r->stitches.size()) - 1; s >= 0; --s) {
                const TBackStitch &b = r->stitches[s];
                if (ClipLineToRect(g.designPixelOf(b.FromPoint), g.designPixelOf(b.ToPoint), square)) {
                    // Undo puts this very object back at the position it had.
                    r->index = i;
                    erase->rhodes.append(r);
                    m.RhodeDelete(i, true);
                    done = true;
                    break;
                }
            }
        }
    }
    // Knots are erased whether or not that layer is shown: the last one whose centre lies from two
    // pixels before to just under two pixels past the pointer on both axes.
    for (int i = int(m.DesignFrenchKnots.size()) - 1; i >= 0; --i) {
        const QPoint k = g.designPixelOf(m.DesignFrenchKnots[i].Center);
        if (k.x() >= px.x() - 2 && k.x() < px.x() + 2 && k.y() >= px.y() - 2 && k.y() < px.y() + 2) {
            TFrenchKnot copy = m.DesignFrenchKnots[i];
            copy.Index = i;
            erase->knots.append(copy);
            m.frenchKnotDelete(i, true);
            break;
        }
    }
    const QPoint q = g.quarterAt(x, y);
    // Quarters are erased only when the one under the pointer holds a stitch; then the whole
    // quarter footprint is cleared and recorded, empty places included, and the cell footprint
    // after it.
    if (m.QBitmap.contains(q.x(), q.y()) && !isEmpty(m.QBitmap, q, bg)) {
        for (QPoint p : penPoints(q, env.pensize)) {
            if (!m.QBitmap.contains(p.x(), p.y()))
                continue;
            erase->quarter.add(p, placeColor(m.QBitmap, p, bg));
            m.updateQPixel(p.x(), p.y(), bg, false);
        }
    }
    if (m.FinalBitmap.contains(c.x(), c.y())) {
        for (QPoint p : penPoints(c, env.pensize)) {
            if (!m.FinalBitmap.contains(p.x(), p.y()))
                continue;
            erase->cross.add(p, placeColor(m.FinalBitmap, p, bg));
            m.updatePixel(p.x(), p.y(), bg, false);
        }
    }
    if (env.view) {
        if (visible)
            env.view->drawBackStitchLayer(true);
        env.view->drawBitmapOnImage();
        env.view->gridColorsRefresh();
    }
}

void PaintingTools::eraseMove(const PaintEnv &env, int x, int y)
{
    if (!erase)
        return;
    DesignModel &m = *env.model;
    const ChartGeometry &g = env.geometry;
    const TColor32 bg = env.background();
    bool changed = false;
    const QPoint q = g.quarterAt(x, y);
    // Quarters are checked on every move, even within one cell; only non-empty ones are recorded,
    // so each keeps its pre-stroke colour.
    if (m.QBitmap.contains(q.x(), q.y()) && !isEmpty(m.QBitmap, q, bg)) {
        for (QPoint p : penPoints(q, env.pensize)) {
            if (!m.QBitmap.contains(p.x(), p.y()) || isEmpty(m.QBitmap, p, bg))
                continue;
            erase->quarter.add(p, placeColor(m.QBitmap, p, bg));
            m.updateQPixel(p.x(), p.y(), bg, false);
            changed = true;
        }
    }
    const QPoint c = g.cellAt(x, y);
    // Crosses and back stitches are handled only on entering a new cell or after a quarter was
    // erased; knots and Rhodes shapes are never erased by moves.
    if (c == lastEraseCell && !changed)
        return;
    lastEraseCell = c;
    const bool visible = env.view && env.view->backStitchesVisible();
    if (visible)
        changed = removeBackStitchNear(env, g.designPixelAt(x, y), false) || changed;
    for (QPoint p : penPoints(c, env.pensize)) {
        if (!m.FinalBitmap.contains(p.x(), p.y()) || erase->cross.contains(p) || isEmpty(m.FinalBitmap, p, bg))
            continue;
        erase->cross.add(p, placeColor(m.FinalBitmap, p, bg));
        m.updatePixel(p.x(), p.y(), bg, false);
        changed = true;
    }
    // The back-stitch layer is redrawn on each handled move while shown, the rest only after a
    // change.
    if (env.view) {
        if (visible)
            env.view->drawBackStitchLayer(true);
        if (changed) {
            env.view->gridColorsRefresh();
            env.view->UpdateColorPanels();
            env.view->drawBitmapOnImage();
        }
    }
}
