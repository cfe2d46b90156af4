#pragma once
// Cell lists of the shape tools. The order of the points is part of the result:
// it is the order in which the callers paint and record the cells.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <vector>

enum TFillMode { fillNone, fillFull };

// An insertion-ordered list of cells that never holds a cell twice.
class PointList {
public:
    bool add(QPoint p)
    {
        if (m_seen.contains(p))
            return false;
        m_seen.insert(p);
        m_points.append(p);
        return true;
    }
    bool contains(QPoint p) const { return m_seen.contains(p); }
    qsizetype size() const { return m_points.size(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    const QList<QPoint> &points() const { return m_points; }
    QPoint at(qsizetype i) const { return m_points.at(i); }
    void removeAt(qsizetype i)
    {
        m_seen.remove(m_points.at(i));
        m_points.removeAt(i);
    }

private:
    QList<QPoint> m_points;
    QSet<QPoint> m_seen;
};

// What the routines read of the design: its size and, for region search, its cells.
struct ShapeRaster {
    int width = 0;
    int height = 0;
    const quint32 *cells = nullptr;  // width * height values, row by row; may be null where unused
    bool inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height; }
    quint32 at(QPoint p) const { return cells[size_t(p.y()) * size_t(width) + size_t(p.x())]; }
};

struct ShapeContext {
    int pensize = 1;
    TFillMode fillMode = fillFull;
    ShapeRaster raster;
    quint32 background = 0xFFFFFFFFu;  // the value of an empty cell
};

void ExpandPenPoints(PointList &list, QPoint p, int pensize);
PointList GetLinePoints(QPoint p1, QPoint p2, const ShapeContext &ctx);
PointList GetRectanglePoints(QPoint p1, QPoint p2, const ShapeContext &ctx);
PointList GetCirclePoints(QPoint p1, QPoint p2, const ShapeContext &ctx);
void FloodFillPoints(PointList &list, QPoint p, const ShapeRaster &raster);
PointList FindRegionBorderPoints(QPoint p, bool sidesOnly, const ShapeContext &ctx);
bool ClipLineToRect(QPoint p1, QPoint p2, const QRect &r);
