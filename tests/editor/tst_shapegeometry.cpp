// Cell lists of the shape tools: contents and order.
#include <QtTest>

#include "editor/shapegeometry.h"

using Points = QList<QPoint>;
Q_DECLARE_METATYPE(Points)

namespace {

// A raster from ASCII art: '.' empty, any other character a colour.
struct AsciiRaster {
    std::vector<quint32> cells;
    ShapeContext ctx;
    explicit AsciiRaster(const QStringList &rows)
    {
        ctx.raster.height = int(rows.size());
        ctx.raster.width = rows.isEmpty() ? 0 : int(rows[0].size());
        for (const QString &row : rows)
            for (QChar c : row)
                cells.push_back(c == QLatin1Char('.') ? 0xFFFFFFFFu : quint32(c.unicode()));
        ctx.raster.cells = cells.data();
    }
};

ShapeContext plain(int pen, TFillMode fill = fillFull, int w = 100, int h = 100)
{
    ShapeContext c;
    c.pensize = pen;
    c.fillMode = fill;
    c.raster.width = w;
    c.raster.height = h;
    return c;
}

}  // namespace

class TestShapeGeometry : public QObject {
    Q_OBJECT
private slots:
    void pen_data()
    {
        QTest::addColumn<int>("pen");
        QTest::addColumn<Points>("expected");
        QTest::newRow("1") << 1 << Points{{5, 5}};
        QTest::newRow("2") << 2 << Points{{5, 5}, {6, 5}, {5, 6}, {6, 6}};
        QTest::newRow("3 plus") << 3 << Points{{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}};
    }
    void pen()
    {
        QFETCH(int, pen);
        PointList l;
        ExpandPenPoints(l, QPoint(5, 5), pen);
        QTEST(l.points(), "expected");
    }
    void pen4HasTwelveCells()
    {
        PointList l;
        ExpandPenPoints(l, QPoint(5, 5), 4);
        QCOMPARE(l.size(), 12);
        QVERIFY(!l.contains(QPoint(4, 4)) && !l.contains(QPoint(7, 7)));
        QVERIFY(l.contains(QPoint(7, 6)));
    }

    void line_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<Points>("expected");
        QTest::newRow("shallow") << QPoint(0, 0) << QPoint(3, 1) << Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
        QTest::newRow("single") << QPoint(4, 4) << QPoint(4, 4) << Points{{4, 4}};
        QTest::newRow("diagonal drives y") << QPoint(2, 2) << QPoint(0, 0) << Points{{2, 2}, {1, 1}, {0, 0}};
        QTest::newRow("leaves design") << QPoint(0, 0) << QPoint(-2, 0) << Points{{0, 0}, {-1, 0}, {-2, 0}};
    }
    void line()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QTEST(GetLinePoints(a, b, plain(1)).points(), "expected");
    }

    void rectangle()
    {
        const Points filled = GetRectanglePoints(QPoint(2, 3), QPoint(0, 1), plain(1)).points();
        QCOMPARE(filled, (Points{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}));
        const Points outline = GetRectanglePoints(QPoint(0, 0), QPoint(2, 2), plain(1, fillNone)).points();
        QCOMPARE(outline.size(), 8);
        QVERIFY(!outline.contains(QPoint(1, 1)));
        // The rectangle pen keeps its corners.
        QCOMPARE(GetRectanglePoints(QPoint(5, 5), QPoint(5, 5), plain(3)).size(), 9);
    }

    void circle()
    {
        QCOMPARE(GetCirclePoints(QPoint(3, 3), QPoint(3, 3), plain(1)).points(), Points{QPoint(3, 3)});
        const PointList ring = GetCirclePoints(QPoint(5, 5), QPoint(8, 5), plain(1, fillNone));
        QVERIFY(ring.contains(QPoint(5, 8)) && ring.contains(QPoint(2, 5)) && !ring.contains(QPoint(5, 5)));
        QCOMPARE(ring.at(0), QPoint(5, 8));
        // Near the edge: clipped, and the fill stays inside.
        const PointList edge = GetCirclePoints(QPoint(1, 1), QPoint(4, 1), plain(1, fillFull, 10, 10));
        for (QPoint p : edge.points())
            QVERIFY(p.x() >= 0 && p.y() >= 0 && p.x() < 10 && p.y() < 10);
        QVERIFY(edge.contains(QPoint(0, 0)) && edge.contains(QPoint(1, 1)));
    }

    void floodFillLargeArea()
    {
        // Deep enough to overflow a recursive fill.
        ShapeRaster r;
        r.width = 2000;
        r.height = 2000;
        PointList l;
        FloodFillPoints(l, QPoint(0, 0), r);
        QCOMPARE(l.size(), 2000 * 2000);
        QCOMPARE(l.at(1), QPoint(0, 1));  // lower neighbour first
        PointList none;
        FloodFillPoints(none, QPoint(-1, 0), r);
        QVERIFY(none.isEmpty());
    }

    void regionBorder_data()
    {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<bool>("sidesOnly");
        QTest::addColumn<Points>("expected");
        QTest::newRow("isolated cell") << QStringList{"...", ".a.", "..."} << QPoint(1, 1) << true << Points{{1, 1}};
        QTest::newRow("block at edge") << QStringList{"aaa", "aaa", "aaa"} << QPoint(1, 1) << true
                                       << Points{{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
        QTest::newRow("empty inside ring sides") << QStringList{"aaaaa", "a...a", "a...a", "a...a", "aaaaa"}
                                                 << QPoint(2, 2) << true
                                                 << Points{{1, 2}, {3, 2}, {2, 1}, {2, 3}, {1, 1}, {3, 1}, {1, 3}, {3, 3}};
        QTest::newRow("diagonal counts") << QStringList{"b....", ".aaa.", ".aaa.", ".aaa.", "....."} << QPoint(2, 2)
                                         << false << Points{{1, 2}, {3, 2}, {2, 1}, {2, 3}, {1, 1}, {3, 1}, {1, 3}, {3, 3}};
    }
    void regionBorder()
    {
        QFETCH(QStringList, art);
        QFETCH(QPoint, start);
        QFETCH(bool, sidesOnly);
        AsciiRaster r(art);
        QTEST(FindRegionBorderPoints(start, sidesOnly, r.ctx).points(), "expected");
    }

    void clip_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<bool>("hit");
        QTest::newRow("left of rect") << QPoint(0, 0) << QPoint(0, 10) << false;
        QTest::newRow("one end inside") << QPoint(5, 5) << QPoint(50, 50) << true;
        QTest::newRow("crossing") << QPoint(0, 6) << QPoint(20, 6) << true;
        QTest::newRow("on edge") << QPoint(4, 0) << QPoint(4, 20) << true;
        QTest::newRow("passes corner outside") << QPoint(0, 3) << QPoint(3, 0) << false;
    }
    void clip()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QTEST(ClipLineToRect(a, b, QRect(QPoint(4, 4), QPoint(8, 8))), "hit");
    }
};

QTEST_GUILESS_MAIN(TestShapeGeometry)
#include "tst_shapegeometry.moc"
