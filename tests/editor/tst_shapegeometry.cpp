// Cell lists of the shape tools: contents and order.
#include <QtTest>

#include "editor/shapegeometry.h"

using Points = QList<QPoint>;
// These declarations let QList<QPoint> and TFillMode serve as QTest data columns for QFETCH and
// QTEST.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(TFillMode)

namespace {

// A raster from ASCII art: '.' empty, any other character a colour.
struct AsciiRaster {
    // Cells are row-major; ctx.raster.cells points into this vector, so the object must stay where
    // it was built and the vector must not grow afterwards.
    std::vector<quint32> cells;
    ShapeContext ctx;
    explicit AsciiRaster(const QStringList &rows)
    {
        ctx.raster.height = int(rows.size());
        // Width is taken from the first row, so every row must be as long; an empty list gives a 0
        // x 0 raster.
        ctx.raster.width = rows.isEmpty() ? 0 : int(rows[0].size());
        for (const QString &row : rows)
            for (QChar c : row)
                cells.push_back(c == QLatin1Char('.') ? 0xFFFFFFFFu : quint32(c.unicode()));
        ctx.raster.cells = cells.data();
    }
};

// A context with pen, fill and raster size set and no cells attached; the defaults are full fill
// on 100 x 100.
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
    // Pen 1 is the cell alone, pen 2 a 2 x 2 square growing right and down, pen 3 a plus; cells
    // come row by row, left to right.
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
    // Pen 4 is the 4 x 4 square from (4, 4) to (7, 7) without its four corners, 16 - 4 = 12 cells,
    // reaching one cell left and up and two right and down.
    void pen4HasTwelveCells()
    {
        PointList l;
        ExpandPenPoints(l, QPoint(5, 5), 4);
        QCOMPARE(l.size(), 12);
        QVERIFY(!l.contains(QPoint(4, 4)) && !l.contains(QPoint(7, 7)));
        QVERIFY(l.contains(QPoint(7, 6)));
    }

    // Points run from a to b even when b lies left or above; in the shallow row x steps by one and
    // the row changes at x 2, where 2/3 of a row is passed. Points outside the raster are kept.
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

    // Corners may come in either order; the filled result runs from the top-left row by row. The 3
    // x 3 outline has 8 cells, and pen 3 on a single cell gives the full 3 x 3 square of 9 rather
    // than the 5-cell plus.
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

    // Whole cell lists in their order: the order is the order of painting and
    // of the undo record. Rows where the decision value lands exactly on 0
    // tell "step inwards at 0" from "step only above 0".
    void circle_data()
    {
        // Each list starts with the points below, above, right and left of the centre at radius r;
        // then each step (x, y) from (1, r) adds (cx + x, cy + y), (cx - x, cy + y), (cx + x, cy -
        // y), (cx - x, cy - y), then the same with x and y swapped in the offsets. When x equals y
        // only the first four are added, and radius 1 takes no step.
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("pen");
        QTest::addColumn<TFillMode>("fill");
        QTest::addColumn<QSize>("raster");
        QTest::addColumn<Points>("expected");
        QTest::newRow("radius 1, d is 0 at the first step") << QPoint(20, 20) << QPoint(21, 20) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 21}, {20, 19}, {21, 20}, {19, 20}};
        QTest::newRow("radius 2") << QPoint(20, 20) << QPoint(20, 22) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 22}, {20, 18}, {22, 20}, {18, 20}, {21, 22}, {19, 22}, {21, 18}, {19, 18}, {22, 21}, {18, 21},
                   {22, 19}, {18, 19}};
        QTest::newRow("radius 3") << QPoint(20, 20) << QPoint(17, 20) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 23}, {20, 17}, {23, 20}, {17, 20}, {21, 23}, {19, 23}, {21, 17}, {19, 17}, {23, 21}, {17, 21},
                   {23, 19}, {17, 19}, {22, 22}, {18, 22}, {22, 18}, {18, 18}};
        QTest::newRow("radius 4, d reaches 0") << QPoint(20, 20) << QPoint(20, 16) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 24}, {20, 16}, {24, 20}, {16, 20}, {21, 24}, {19, 24}, {21, 16}, {19, 16}, {24, 21}, {16, 21},
                   {24, 19}, {16, 19}, {22, 23}, {18, 23}, {22, 17}, {18, 17}, {23, 22}, {17, 22}, {23, 18}, {17, 18},
                   {23, 23}, {17, 23}, {23, 17}, {17, 17}};
        // End (23, 24) is 3 across and 4 down, distance 5, so the radius is 5 from a diagonal end
        // too.
        QTest::newRow("radius 5 from a diagonal end") << QPoint(20, 20) << QPoint(23, 24) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 25}, {20, 15}, {25, 20}, {15, 20}, {21, 25}, {19, 25}, {21, 15}, {19, 15}, {25, 21}, {15, 21},
                   {25, 19}, {15, 19}, {22, 25}, {18, 25}, {22, 15}, {18, 15}, {25, 22}, {15, 22}, {25, 18}, {15, 18},
                   {23, 24}, {17, 24}, {23, 16}, {17, 16}, {24, 23}, {16, 23}, {24, 17}, {16, 17}};
        // End (22, 23) lies √13, about 3.6, away; the radius is rounded down to 3, so the list
        // equals the radius 3 row.
        QTest::newRow("radius floored") << QPoint(20, 20) << QPoint(22, 23) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 23}, {20, 17}, {23, 20}, {17, 20}, {21, 23}, {19, 23}, {21, 17}, {19, 17}, {23, 21}, {17, 21},
                   {23, 19}, {17, 19}, {22, 22}, {18, 22}, {22, 18}, {18, 18}};
        QTest::newRow("radius 6, d reaches 0") << QPoint(20, 20) << QPoint(26, 20) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 26}, {20, 14}, {26, 20}, {14, 20}, {21, 26}, {19, 26}, {21, 14}, {19, 14}, {26, 21}, {14, 21},
                   {26, 19}, {14, 19}, {22, 26}, {18, 26}, {22, 14}, {18, 14}, {26, 22}, {14, 22}, {26, 18}, {14, 18},
                   {23, 25}, {17, 25}, {23, 15}, {17, 15}, {25, 23}, {15, 23}, {25, 17}, {15, 17}, {24, 24}, {16, 24},
                   {24, 16}, {16, 16}};
        QTest::newRow("radius 9, d reaches 0 twice") << QPoint(20, 20) << QPoint(29, 20) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 29}, {20, 11}, {29, 20}, {11, 20}, {21, 29}, {19, 29}, {21, 11}, {19, 11}, {29, 21}, {11, 21},
                   {29, 19}, {11, 19}, {22, 29}, {18, 29}, {22, 11}, {18, 11}, {29, 22}, {11, 22}, {29, 18}, {11, 18},
                   {23, 28}, {17, 28}, {23, 12}, {17, 12}, {28, 23}, {12, 23}, {28, 17}, {12, 17}, {24, 28}, {16, 28},
                   {24, 12}, {16, 12}, {28, 24}, {12, 24}, {28, 16}, {12, 16}, {25, 27}, {15, 27}, {25, 13}, {15, 13},
                   {27, 25}, {13, 25}, {27, 15}, {13, 15}, {26, 27}, {14, 27}, {26, 13}, {14, 13}, {27, 26}, {13, 26},
                   {27, 14}, {13, 14}};
        QTest::newRow("radius 16") << QPoint(20, 20) << QPoint(36, 20) << 1 << fillNone << QSize(100, 100)
            << Points{{20, 36}, {20, 4}, {36, 20}, {4, 20}, {21, 36}, {19, 36}, {21, 4}, {19, 4}, {36, 21}, {4, 21},
                   {36, 19}, {4, 19}, {22, 36}, {18, 36}, {22, 4}, {18, 4}, {36, 22}, {4, 22}, {36, 18}, {4, 18},
                   {23, 36}, {17, 36}, {23, 4}, {17, 4}, {36, 23}, {4, 23}, {36, 17}, {4, 17}, {24, 35}, {16, 35},
                   {24, 5}, {16, 5}, {35, 24}, {5, 24}, {35, 16}, {5, 16}, {25, 35}, {15, 35}, {25, 5}, {15, 5},
                   {35, 25}, {5, 25}, {35, 15}, {5, 15}, {26, 35}, {14, 35}, {26, 5}, {14, 5}, {35, 26}, {5, 26},
                   {35, 14}, {5, 14}, {27, 34}, {13, 34}, {27, 6}, {13, 6}, {34, 27}, {6, 27}, {34, 13}, {6, 13},
                   {28, 34}, {12, 34}, {28, 6}, {12, 6}, {34, 28}, {6, 28}, {34, 12}, {6, 12}, {29, 33}, {11, 33},
                   {29, 7}, {11, 7}, {33, 29}, {7, 29}, {33, 11}, {7, 11}, {30, 32}, {10, 32}, {30, 8}, {10, 8},
                   {32, 30}, {8, 30}, {32, 10}, {8, 10}, {31, 32}, {9, 32}, {31, 8}, {9, 8}, {32, 31}, {8, 31},
                   {32, 9}, {8, 9}};
        // A filled circle lists the outline first, then the inside cells starting at the centre
        // (5, 5).
        QTest::newRow("filled radius 2") << QPoint(5, 5) << QPoint(7, 5) << 1 << fillFull << QSize(100, 100)
            << Points{{5, 7}, {5, 3}, {7, 5}, {3, 5}, {6, 7}, {4, 7}, {6, 3}, {4, 3}, {7, 6}, {3, 6},
                   {7, 4}, {3, 4}, {5, 5}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}, {4, 4}, {4, 5},
                   {4, 6}};
        // On a 10 x 10 raster, points with a negative coordinate are dropped from the outline and
        // the fill, and the fill still starts at the centre (1, 1).
        QTest::newRow("filled, clipped at the corner") << QPoint(1, 1) << QPoint(4, 1) << 1 << fillFull << QSize(10, 10)
            << Points{{1, 4}, {4, 1}, {2, 4}, {0, 4}, {4, 2}, {4, 0}, {3, 3}, {1, 1}, {1, 2}, {1, 3},
                   {2, 3}, {2, 2}, {2, 1}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1, 0}, {0, 0}, {0, 1},
                   {0, 2}, {0, 3}};
        // Each outline point is widened by the 2 x 2 pen and a cell already listed is not added
        // again: (6, 5) adds only (7, 5) and (7, 6), (4, 5) only (4, 5) and (4, 6).
        QTest::newRow("pen 2 radius 1") << QPoint(5, 5) << QPoint(6, 5) << 2 << fillNone << QSize(100, 100)
            << Points{{5, 6}, {6, 6}, {5, 7}, {6, 7}, {5, 4}, {6, 4}, {5, 5}, {6, 5}, {7, 5}, {7, 6},
                   {4, 5}, {4, 6}};
        // An end on the centre gives radius 0, which with full fill yields the centre alone.
        QTest::newRow("end on centre") << QPoint(3, 3) << QPoint(3, 3) << 1 << fillFull << QSize(100, 100)
            << Points{{3, 3}};
    }
    void circle()
    {
        QFETCH(QPoint, centre);
        QFETCH(QPoint, end);
        QFETCH(int, pen);
        QFETCH(TFillMode, fill);
        QFETCH(QSize, raster);
        QTEST(GetCirclePoints(centre, end, plain(pen, fill, raster.width(), raster.height())).points(), "expected");
    }

    // With the raster's cells left as constructed, the fill takes every position of the 2000 x
    // 2000 grid; a start outside the raster gives an empty list.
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

    // Cells join the region through sides and corners when they hold the start's value; a region
    // cell is listed when a neighbour lies outside the raster or holds another value, counting
    // only the four sides when sidesOnly is true and the corners too when false. Cells come in
    // search order: the start if it is a border cell, its left, right, upper and lower neighbours,
    // then the diagonals.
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
        // With corners counted, a cell whose four sides match is a border cell
        // through one missing corner; each row misses another one.
        QTest::newRow("corner up-left") << QStringList{".aa", "aaa", "aaa"} << QPoint(1, 1) << false
                                        << Points{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {2, 0}, {0, 2}, {2, 2}};
        QTest::newRow("corner up-right") << QStringList{"aa.", "aaa", "aaa"} << QPoint(1, 1) << false
                                         << Points{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 2}, {2, 2}};
        QTest::newRow("corner down-left") << QStringList{"aaa", "aaa", ".aa"} << QPoint(1, 1) << false
                                          << Points{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {2, 2}};
        QTest::newRow("corner down-right") << QStringList{"aaa", "aaa", "aa."} << QPoint(1, 1) << false
                                           << Points{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}};
        QTest::newRow("corner not counted") << QStringList{"aaa", "aaa", "aa."} << QPoint(1, 1) << true
                                            << Points{{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}};
        // Joined through corners only: each diagonal direction is needed to reach its arm.
        QTest::newRow("diagonal chains") << QStringList{"a...a", ".a.a.", "..a..", ".a.a.", "a...a"} << QPoint(2, 2)
                                         << true
                                         << Points{{2, 2}, {1, 1}, {3, 1}, {1, 3}, {3, 3}, {0, 0}, {4, 0}, {0, 4}, {4, 4}};
        // 'b' touches the block only through a corner and holds another value, so it joins neither
        // the region nor the list, and the centre (2, 2), with all eight neighbours 'a', is not
        // listed.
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

    // The rectangle from (4, 4) to (8, 8) includes its edges, so a line along x 4 is a hit; (0, 3)
    // to (3, 0) passes the corner without touching it.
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

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestShapeGeometry)
#include "tst_shapegeometry.moc"
