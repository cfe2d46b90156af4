// Lines, rectangles and circles with their previews, the two border tools and
// the outline.
#include <QHash>
#include <QPainter>
#include <deque>
#include <vector>

#include "editor/clicktools.h"

namespace {

// The key's low byte is red, the next green and the third blue; the top byte is ignored, so
// 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor threadColor(TColor32 key)
{
    const quint32 v = key.value;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// x goes into the high 32 bits and y into the low ones; the casts to quint32 keep a negative
// coordinate from spilling into the other half, so distinct points always give distinct keys.
quint64 pointKey(QPoint p) { return (quint64(quint32(p.x())) << 32) | quint32(p.y()); }

}  // namespace

// Accepts up to width and height inclusive, one past the last cell; such points still start or end
// a shape, and recordLine drops the cells that fall outside.
bool ClickTools::inShapeRange(const PaintEnv &env, QPoint p)
{
    return p.x() >= 0 && p.y() >= 0 && p.x() <= env.model->width() && p.y() <= env.model->height();
}

// The context is built from the final bitmap, with null cells when it has no pixels; any mode
// other than rectangle or circle yields a line.
PointList ClickTools::shapePoints(TMode mode, const PaintEnv &env, QPoint a, QPoint b) const
{
    const StitchRaster &r = env.model->FinalBitmap;
    ShapeContext ctx;
    ctx.pensize = env.pensize;
    ctx.fillMode = options.fillMode;
    ctx.raster = {r.width, r.height, r.pixels.empty() ? nullptr : r.pixels.data()};
    ctx.background = env.background().value;
    if (mode == modRectangle)
        return GetRectanglePoints(a, b, ctx);
    if (mode == modCircle)
        return GetCirclePoints(a, b, ctx);
    return GetLinePoints(a, b, ctx);
}

// Cells outside the design are never painted or recorded.
void ClickTools::recordLine(const PaintEnv &env, const QList<QPoint> &points)
{
    const StitchRaster &r = env.model->FinalBitmap;
    QList<QPoint> inside;
    inside.reserve(points.size());
    for (QPoint p : points)
        if (r.contains(p.x(), p.y()))
            inside.append(p);
    if (inside.isEmpty())
        return;
    env.actions->actionLine(inside, env.drawColor);
    if (env.view)
        env.view->UpdateColorPanels();
}

// The first press only stores the start. Each later press draws a segment from the stored start,
// so a polyline is built one press at a time.
void ClickTools::linePress(const PaintEnv &env, QPoint p)
{
    if (!inShapeRange(env, p))
        return;
    if (NewShape) {
        ShapeStart = p;
        NewShape = false;
        return;
    }
    ShapeEnd = p;
    const PointList points = shapePoints(modLine, env, ShapeStart, ShapeEnd);
    // The polyline goes on from here, or ends when its last point is pressed again.
    if (ShapeEnd != ShapeStart) {
        ShapeStart = ShapeEnd;
    } else {
        NewShape = true;
        clearTempLayer();
    }
    recordLine(env, points.points());
}

// Two-press shapes: a press with no shape pending stores the start if it is in range, and the next
// press commits wherever it lands, since recordLine drops outside cells. NewShape is set before
// recording so the tool is ready for a new shape even though the commit has already happened.
void ClickTools::shapePress(TMode mode, const PaintEnv &env, QPoint p)
{
    if (!NewShape) {
        ShapeEnd = p;
        NewShape = true;
        recordLine(env, shapePoints(mode, env, ShapeStart, p).points());
        if (env.view && env.view->backStitchesVisible())
            env.view->drawBackStitches(true);
        clearTempLayer();
        return;
    }
    if (inShapeRange(env, p)) {
        ShapeStart = p;
        NewShape = false;
    }
}

// Round corners (BorderCornersSharp false) test only side neighbours; sharp corners also test
// diagonals and so take more cells into the border. The pen size keeps its default of 1.
void ClickTools::inlineBorder(const PaintEnv &env, QPoint p)
{
    if (!inShapeRange(env, p))
        return;
    ShapeContext ctx;
    const StitchRaster &r = env.model->FinalBitmap;
    ctx.raster = {r.width, r.height, r.pixels.empty() ? nullptr : r.pixels.data()};
    ctx.background = env.background().value;
    recordLine(env, FindRegionBorderPoints(p, !BorderCornersSharp, ctx).points());
}

// Takes the region border of the clicked cell with diagonals, then for each border cell collects
// the neighbours that differ from the clicked cell in colour, side neighbours always and diagonals
// only when sharp. out is a plain list in border order, so a neighbour of two border cells is
// listed once for each.
QList<QPoint> ClickTools::OutlineBorderPoints(const StitchRaster &r, quint32 background, QPoint p, bool sharp)
{
    QList<QPoint> out;
    if (!r.contains(p.x(), p.y()))
        return out;
    const quint32 c = r.at(p.x(), p.y());
    ShapeContext ctx;
    // The contains check above means the bitmap has pixels, so data() points at cells.
    ctx.raster = {r.width, r.height, r.pixels.data()};
    ctx.background = background;
    const PointList border = FindRegionBorderPoints(p, false, ctx);
    const int w = r.width, h = r.height;
    // Neighbours are compared by the colour they show: an empty cell and a
    // thread of the background's colour look alike, so neither borders the other.
    auto test = [&](int x, int y) {
        // Only the low 24 bits are compared.
        if ((r.at(x, y) & 0x00FFFFFFu) != (c & 0x00FFFFFFu))
            out.append(QPoint(x, y));
    };
    for (QPoint q : border.points()) {
        const int x = q.x(), y = q.y();
        if (x >= 1)
            test(x - 1, y);
        if (x < w - 1)
            test(x + 1, y);
        if (y >= 1)
            test(x, y - 1);
        if (y < h - 1)
            test(x, y + 1);
        if (!sharp)
            continue;
        if (x >= 1 && y >= 1)
            test(x - 1, y - 1);
        if (x < w - 1 && y >= 1)
            test(x + 1, y - 1);
        if (x >= 1 && y < h - 1)
            test(x - 1, y + 1);
        if (x < w - 1 && y < h - 1)
            test(x + 1, y + 1);
    }
    return out;
}

void ClickTools::outlineBorder(const PaintEnv &env, QPoint p)
{
    if (!inShapeRange(env, p))
        return;
    recordLine(env, OutlineBorderPoints(env.model->FinalBitmap, env.background().value, p, BorderCornersSharp));
}

// Region growth and edge finding are linear; the chaining looks the next edge
// up by its start point instead of searching the list, and the joining works
// from the end with a stack, so large regions stay fast. The result is the
// same chain a search from each edge for the first later edge starting at its
// end would give.
QList<TBackStitch> ClickTools::OutlineStitches(const StitchRaster &r, quint32 background, QPoint p, TColor color)
{
    QList<TBackStitch> result;
    if (!r.contains(p.x(), p.y()))
        return result;
    (void)background;  // an empty region is the cells of the background value, like any other
    const int w = r.width, h = r.height;
    const quint32 c = r.at(p.x(), p.y());
    std::vector<char> queued(size_t(w) * size_t(h), 0);
    std::vector<QPoint> region;
    region.push_back(p);
    // The seed is marked before growth so it is never appended twice.
    queued[size_t(p.y()) * size_t(w) + size_t(p.x())] = 1;
    for (size_t i = 0; i < region.size(); ++i) {
        const QPoint q = region[i];
        for (QPoint n : {QPoint(q.x() - 1, q.y()), QPoint(q.x() + 1, q.y()), QPoint(q.x(), q.y() - 1),
                         QPoint(q.x(), q.y() + 1)}) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                continue;
            char &mark = queued[size_t(n.y()) * size_t(w) + size_t(n.x())];
            if (mark)
                continue;
            mark = 1;
            if (r.at(n.x(), n.y()) == c)
                region.push_back(n);
        }
    }

    auto differs = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h || r.at(x, y) != c; };
    std::vector<TBackStitch> edges;
    for (QPoint q : region) {
        const int x = q.x(), y = q.y();
        // Cell (x, y) spans 2x..2x+2 and 2y..2y+2 in half cells: the left side runs down, the
        // bottom right, the right up and the top left.
        if (differs(x - 1, y))
            edges.push_back({QPoint(2 * x, 2 * y), QPoint(2 * x, 2 * y + 2), color, 0});
        if (differs(x + 1, y))
            edges.push_back({QPoint(2 * x + 2, 2 * y + 2), QPoint(2 * x + 2, 2 * y), color, 0});
        if (differs(x, y - 1))
            edges.push_back({QPoint(2 * x + 2, 2 * y), QPoint(2 * x, 2 * y), color, 0});
        if (differs(x, y + 1))
            edges.push_back({QPoint(2 * x, 2 * y + 2), QPoint(2 * x + 2, 2 * y + 2), color, 0});
    }
    if (edges.empty())
        return result;

    // Chaining: after each placed edge comes the earliest remaining edge that
    // starts at its end, else the earliest remaining edge.
    QHash<quint64, std::vector<int>> byStart;
    for (int i = 0; i < int(edges.size()); ++i)
        byStart[pointKey(edges[size_t(i)].FromPoint)].push_back(i);
    std::vector<char> used(edges.size(), 0);
    std::vector<int> order;
    order.reserve(edges.size());
    int nextUnused = 0;
    int current = 0;
    // The chain always starts with the first edge found, which belongs to the clicked cell.
    used[0] = 1;
    order.push_back(0);
    while (order.size() < edges.size()) {
        int next = -1;
        auto it = byStart.find(pointKey(edges[size_t(current)].ToPoint));
        if (it != byStart.end())
            for (int j : *it)
                if (!used[size_t(j)]) {
                    next = j;
                    break;
                }
        if (next < 0) {
            // nextUnused only ever moves forward because used marks are never cleared, so the
            // fallback search is linear over the whole chaining.
            while (used[size_t(nextUnused)])
                ++nextUnused;
            next = nextUnused;
        }
        used[size_t(next)] = 1;
        order.push_back(next);
        current = next;
    }

    // Joining collinear neighbours, from the end of the chain.
    std::vector<TBackStitch> joined;
    // s is the earlier edge and n the already joined later one; when s ends where n starts and s's
    // start lines up with n's end, they lie on one line and fold into one stitch. Bottoms of two
    // side-by-side cells, (0,2)-(2,2) and (2,2)-(4,2), become (0,2)-(4,2); the merged stitch is
    // compared again, so a run of any length folds into one.
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        TBackStitch s = edges[size_t(order[size_t(i)])];
        if (!joined.empty()) {
            const TBackStitch &n = joined.back();
            if (s.ToPoint == n.FromPoint && (s.FromPoint.x() == n.ToPoint.x() || s.FromPoint.y() == n.ToPoint.y())) {
                s.ToPoint = n.ToPoint;
                joined.pop_back();
            }
        }
        joined.push_back(s);
    }
    result.reserve(qsizetype(joined.size()));
    // joined was built from the end, so reading it backwards restores chain order.
    for (auto it = joined.rbegin(); it != joined.rend(); ++it)
        result.append(*it);
    return result;
}

void ClickTools::outline(const PaintEnv &env, QPoint p)
{
    DesignModel &m = *env.model;
    if (!m.FinalBitmap.contains(p.x(), p.y()))
        return;
    QList<TBackStitch> stitches =
        OutlineStitches(m.FinalBitmap, env.background().value, p, KeyColor(env.drawColor));
    if (stitches.isEmpty())
        return;
    QList<TBackStitch> placed;
    placed.reserve(stitches.size());
    try {
        for (TBackStitch &b : stitches) {
            // Each stitch is given the position it takes at the end of the list before it is
            // added.
            b.Index = int(m.DesignBackStitches.size());
            m.backStitchesAdd(b, false);
            placed.append(b);
        }
    } catch (...) {
        // Nothing half-placed stays behind without an undo step.
        for (qsizetype i = placed.size() - 1; i >= 0; --i)
            m.backStitchesDelete(placed[i].Index, false);
        throw;
    }
    const bool visible = env.view && env.view->backStitchesVisible();
    if (visible)
        env.view->drawBackStitches(true);
    // Only the stitches actually placed, with their final indexes, go into the action.
    env.actions->actionOutline(placed, env.drawColor);
    if (env.view) {
        env.view->drawBitmapOnImage();
        env.view->gridColorsRefresh();
        env.view->UpdateColorPanels();
    }
}

// --- previews -----------------------------------------------------------------

QImage *ClickTools::clearedTempLayer(const PaintEnv &)
{
    // Without a host hook there is no layer and previews are skipped.
    return host.tempLayer ? host.tempLayer(true) : nullptr;
}

void ClickTools::clearTempLayer()
{
    if (host.tempLayer && host.tempLayer(true) && host.tempLayerChanged)
        host.tempLayerChanged();
}

// Previews only between the first and second press, using the same shapePoints as the commit; each
// cell is painted at cell size, offset by the scroll position, and cells off the layer are
// skipped. Cells outside the design but on the layer are still drawn here, unlike in recordLine.
void ClickTools::drawTempShape(TMode mode, const PaintEnv &env, QPoint p)
{
    if (NewShape)
        return;
    QImage *layer = clearedTempLayer(env);
    if (!layer)
        return;
    const PointList points = shapePoints(mode, env, ShapeStart, p);
    const ChartGeometry &g = env.geometry;
    QPainter painter(layer);
    const QColor colour = threadColor(env.drawColor);
    const QRect bounds = layer->rect();
    for (QPoint q : points.points()) {
        const QRect cell(g.cellWidth * (q.x() - g.hScroll), g.cellHeight * (q.y() - g.vScroll), g.cellWidth,
                         g.cellHeight);
        if (cell.intersects(bounds))
            painter.fillRect(cell, colour);
    }
    painter.end();
    if (host.tempLayerChanged)
        host.tempLayerChanged();
}
