/*
 * Computes the ordered cell lists of the shape tools: pen squares, lines stepped along their
 * longer axis, rectangles, midpoint circles with an optional fill, region borders found breadth
 * first, and a test of whether a line touches a rectangle. Every routine adds through PointList,
 * so a cell reached twice keeps its first place, and the order of the adds is the order the
 * callers paint in. GetCirclePoints and FloodFillPoints share one list: the ring is built and
 * clipped to the raster first, and the fill then stops at ring cells because add refuses them.
 * ShapeRaster gives the size, and for the border search also the cell values.
 */
#include "editor/shapegeometry.h"

#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

// Adds an n x n block around p, row by row, each row left to right; o = (n - 1) / 2 puts the extra
// row and column of an even n on the bottom and right side, so n = 4 spans -1..2. With dropCorners
// and n >= 3 the four corner cells are skipped: n = 3 gives a plus of five cells.
void addSquare(PointList &list, QPoint p, int n, bool dropCorners)
{
    // A pen size below 1 still adds p itself.
    if (n < 1)
        n = 1;
    const int o = (n - 1) / 2;
    for (int i = -o; i <= n - 1 - o; ++i)
        for (int j = -o; j <= n - 1 - o; ++j) {
            const bool corner = (i == -o || i == n - 1 - o) && (j == -o || j == n - 1 - o);
            if (dropCorners && n >= 3 && corner)
                continue;
            list.add(QPoint(p.x() + j, p.y() + i));
        }
}

}  // namespace

// Pen strokes get the rounded square; GetRectanglePoints calls addSquare directly for full
// squares.
void ExpandPenPoints(PointList &list, QPoint p, int pensize) { addSquare(list, p, pensize, true); }

PointList GetLinePoints(QPoint p1, QPoint p2, const ShapeContext &ctx)
{
    PointList list;
    // The start point goes first, so p1 == p2 yields just one pen square.
    ExpandPenPoints(list, p1, ctx.pensize);
    if (p1 == p2)
        return list;
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    // Steps one cell at a time along the axis with the larger extent so the line has no gaps;
    // equal extents take the y branch. slope is the change of the other coordinate per step, and m
    // starts half a cell in so that floor rounds. Example (0,0) to (4,1): slope 0.25, m runs 0.75,
    // 1.0, 1.25, 1.5, so y is 0, 1, 1, 1.
    if (std::abs(dx) > std::abs(dy)) {
        const int s = dx < 0 ? -1 : 1;
        const double slope = double(dy) / double(dx) * s;
        double m = p1.y() + 0.5;
        // x moves by s toward p2, so the loop stops exactly on p2.x().
        for (int x = p1.x(); x != p2.x();) {
            x += s;
            m += slope;
            ExpandPenPoints(list, QPoint(x, int(std::floor(m))), ctx.pensize);
        }
    } else {
        const int s = dy < 0 ? -1 : 1;
        const double slope = double(dx) / double(dy) * s;
        double m = p1.x() + 0.5;
        for (int y = p1.y(); y != p2.y();) {
            y += s;
            m += slope;
            ExpandPenPoints(list, QPoint(int(std::floor(m)), y), ctx.pensize);
        }
    }
    return list;
}

// Every cell of the box gets a full pen square under fillFull, otherwise only the cells of its
// outer rows and columns do; overlapping squares add each cell once.
PointList GetRectanglePoints(QPoint p1, QPoint p2, const ShapeContext &ctx)
{
    PointList list;
    const int left = std::min(p1.x(), p2.x()), right = std::max(p1.x(), p2.x());
    const int top = std::min(p1.y(), p2.y()), bottom = std::max(p1.y(), p2.y());
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (ctx.fillMode == fillFull || x == left || x == right || y == top || y == bottom)
                addSquare(list, QPoint(x, y), ctx.pensize, false);
    return list;
}

PointList GetCirclePoints(QPoint p1, QPoint p2, const ShapeContext &ctx)
{
    const int cx = p1.x(), cy = p1.y();
    const double ddx0 = std::abs(p1.x() - p2.x()), ddy0 = std::abs(p1.y() - p2.y());
    // The centre is p1 and the radius is the distance to p2, floored: p2 = p1 + (3, 4) gives r =
    // 5.
    const int r = int(std::floor(std::sqrt(ddx0 * ddx0 + ddy0 * ddy0)));
    PointList list;
    const int pen = ctx.pensize;
    ExpandPenPoints(list, QPoint(cx, cy + r), pen);
    ExpandPenPoints(list, QPoint(cx, cy - r), pen);
    ExpandPenPoints(list, QPoint(cx + r, cy), pen);
    ExpandPenPoints(list, QPoint(cx - r, cy), pen);
    // Midpoint circle: d decides when y steps down, and each step mirrors (x, y) into all eight
    // octants until x reaches y.
    int d = 1 - r, ddx = 1, ddy = -2 * r, x = 0, y = r;
    while (x < y) {
        if (d >= 0) {
            --y;
            ddy += 2;
            d += ddy;
        }
        ++x;
        ddx += 2;
        d += ddx;
        for (QPoint q : {QPoint(cx + x, cy + y), QPoint(cx - x, cy + y), QPoint(cx + x, cy - y),
                         QPoint(cx - x, cy - y), QPoint(cx + y, cy + x), QPoint(cx - y, cy + x),
                         QPoint(cx + y, cy - x), QPoint(cx - y, cy - x)})
            ExpandPenPoints(list, q, pen);
    }
    // Ring cells off the design are removed, walking backwards so a removal never shifts an index
    // still to be visited.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!ctx.raster.inside(list.at(i)))
            list.removeAt(i);
    // The fill starts at the centre only when the ring does not already cover it, for example at r
    // = 0 or with a wide pen.
    if (ctx.fillMode == fillFull && !list.contains(p1))
        FloodFillPoints(list, p1, ctx.raster);
    return list;
}

// Four-connected fill that reads no cell values: it is bounded only by the raster edges and by
// cells already in the list.
void FloodFillPoints(PointList &list, QPoint p, const ShapeRaster &raster)
{
    if (!raster.inside(p))
        return;
    // An explicit stack keeps very large areas off the call stack.
    std::vector<QPoint> stack{p};
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        // A false add means the cell is already listed, which both stops the fill at the ring and
        // keeps a cell from being expanded twice.
        if (!raster.inside(q) || !list.add(q))
            continue;
        // Pushed in this order so that the lower neighbour is taken next.
        stack.push_back(QPoint(q.x() - 1, q.y()));
        stack.push_back(QPoint(q.x() + 1, q.y()));
        stack.push_back(QPoint(q.x(), q.y() - 1));
        stack.push_back(QPoint(q.x(), q.y() + 1));
    }
}

// Gathers the eight-connected region of cells equal to the value at p, in breadth-first order,
// then keeps the cells that touch a non-matching side neighbour, or with sidesOnly false also a
// non-matching diagonal one. Cells outside the raster never match, so region cells on the design
// edge are border cells. p outside or a raster without cells gives an empty list.
PointList FindRegionBorderPoints(QPoint p, bool sidesOnly, const ShapeContext &ctx)
{
    PointList result;
    const ShapeRaster &r = ctx.raster;
    if (!r.inside(p) || !r.cells)
        return result;
    const quint32 kind = r.at(p);
    const bool emptyKind = kind == ctx.background;
    auto matches = [&](QPoint q) {
        if (!r.inside(q))
            return false;
        const quint32 v = r.at(q);
        return emptyKind ? v == ctx.background : v == kind;
    };
    const size_t w = size_t(r.width);
    std::vector<char> queued(w * size_t(r.height), 0);
    auto mark = [&](QPoint q) {
        if (!r.inside(q))
            return true;  // outside cells are queued (and fail the match) only once in effect
        char &c = queued[size_t(q.y()) * w + size_t(q.x())];
        const bool was = c;
        c = 1;
        return was;
    };
    // p is marked before the loop so no neighbour queues it again.
    std::deque<QPoint> queue{p};
    mark(p);
    QList<QPoint> region;
    while (!queue.empty()) {
        const QPoint q = queue.front();
        queue.pop_front();
        if (!matches(q))
            continue;
        region.append(q);
        const int x = q.x(), y = q.y();
        for (QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1),
                         QPoint(x - 1, y - 1), QPoint(x + 1, y - 1), QPoint(x - 1, y + 1), QPoint(x + 1, y + 1)})
            if (!mark(n))
                queue.push_back(n);
    }
    for (QPoint q : region) {
        const int x = q.x(), y = q.y();
        bool border = !matches(QPoint(x - 1, y)) || !matches(QPoint(x + 1, y)) || !matches(QPoint(x, y - 1)) ||
                      !matches(QPoint(x, y + 1));
        if (!border && !sidesOnly)
            border = !matches(QPoint(x - 1, y - 1)) || !matches(QPoint(x + 1, y - 1)) ||
                     !matches(QPoint(x - 1, y + 1)) || !matches(QPoint(x + 1, y + 1));
        if (border)
            result.add(q);
    }
    return result;
}

// Cohen-Sutherland test of whether any part of the segment lies in r; p1 and p2 are copies, so the
// clipped points are not returned. Outcode bits are 1 below, 2 above, 4 left and 8 right, against
// Qt's inclusive right() and bottom().
bool ClipLineToRect(QPoint p1, QPoint p2, const QRect &r)
{
    auto outcode = [&](QPoint p) {
        int c = 0;
        if (p.y() > r.bottom())
            c = 1;
        else if (p.y() < r.top())
            c = 2;
        if (p.x() > r.right())
            c += 8;
        else if (p.x() < r.left())
            c += 4;
        return c;
    };
    int c1 = outcode(p1), c2 = outcode(p2);
    while (c1 != 0 || c2 != 0) {
        // Both ends beyond the same side: the segment cannot reach the rectangle.
        if (c1 & c2)
            return false;
        const int c = c1 != 0 ? c1 : c2;
        // 64-bit values keep the products of the intersection formulas from overflowing int.
        const qint64 x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
        qint64 x = 0, y = 0;
        // The chosen end lies beyond this side and the other end does not, so the divisor below is
        // never zero; each pass moves one end onto a boundary line.
        if (c & 1) {
            y = r.bottom();
            x = x1 + (x2 - x1) * (r.bottom() - y1) / (y2 - y1);
        } else if (c & 2) {
            y = r.top();
            x = x1 + (x2 - x1) * (r.top() - y1) / (y2 - y1);
        } else {
            x = (c & 8) ? r.right() : r.left();
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        }
        if (c == c1) {
            p1 = QPoint(int(x), int(y));
            c1 = outcode(p1);
        } else {
            p2 = QPoint(int(x), int(y));
            c2 = outcode(p2);
        }
    }
    return true;
}
