// The stroke tools on the real design model: what a stroke paints, and that
// its undo step takes back exactly that and redoes exactly that.
#include <QtTest>
#include <functional>

#include "editor/chartmouse.h"
#include "editor/designundotarget.h"
#include "editor/paintingtools.h"
#include "teststore.h"

namespace {

// backStitchesVisible reports visible, which is true unless a case sets it otherwise.
struct Hooks : DesignViewHooks {
    bool visible = true;
    bool backStitchesVisible() const override { return visible; }
};

// One test bench: design, undo stack and stroke tools at zoom 8 without scrolling.
struct Bench {
    // Members are built in the order they are declared, so d and hooks must come before target,
    // and target before actions, which takes it by reference.
    TestDesign d;
    Hooks hooks;
    DesignUndoTarget target{d.model, &hooks};
    TActions actions{target};
    PaintingTools tools;
    // Filled in the constructor; cases change pensize, tolerance and the replace fields in their
    // setup before the stroke.
    PaintEnv env;
    TColor32 red, blue, pink, nearRed;

    // Each addColor takes a colour value and a series number; pink's series 7 is what the
    // series-filter case keeps apart from red's series 0.
    Bench()
    {
        red = d.store.addColor(0x0000FF, 0);
        blue = d.store.addColor(0xFF0000, 0);
        pink = d.store.addColor(0x0000F8, 7);  // close to red, another series
        nearRed = d.store.addColor(0x000AFF, 0);  // exactly 2 from red: green 10 higher
        env.model = &d.model;
        env.actions = &actions;
        env.view = &hooks;
        // Cells are 8 × 8 pixels and the scroll fields keep their defaults, so pixel (12, 12) lies
        // in cell (1, 1).
        env.geometry.cellWidth = 8;
        env.geometry.cellHeight = 8;
        // Every stroke paints red unless a case changes drawColor.
        env.drawColor = red;
    }
    // Pixel of the centre of a cell or quarter at zoom 8.
    static int cellPx(int c) { return c * 8 + 4; }
    // Quarters are 4 pixels wide; quarter 3 maps to pixel 13, which is in the right half of cell 1
    // (pixels 8 to 15).
    static int quarterPx(int q) { return q * 4 + 1; }
    // pixels must not be empty, since the press uses the first point; every later point becomes a
    // move, and StrokeActive is set false before release.
    void stroke(TMode mode, const QList<QPoint> &pixels)
    {
        tools.press(mode, env, pixels[0].x(), pixels[0].y());
        for (qsizetype i = 1; i < pixels.size(); ++i)
            tools.move(mode, env, pixels[i].x(), pixels[i].y());
        tools.StrokeActive = false;
        tools.release(mode, env);
    }
    // paint and paintQ write through the model rather than the stroke tools, and are used to build
    // each case's starting design.
    void paint(QPoint cell, TColor32 c) { d.model.updatePixel(cell.x(), cell.y(), c, false); }
    void paintQ(QPoint q, TColor32 c) { d.model.updateQPixel(q.x(), q.y(), c, false); }
    // k starts as the background colour, which is the value the checks expect for a cell or
    // quarter a stroke has emptied.
    TColor32 cellKey(QPoint c) const
    {
        TColor32 k(d.store.bg);
        d.model.cellColor(d.model.FinalBitmap.at(c.x(), c.y()), k);
        return k;
    }
    TColor32 quarterKey(QPoint q) const
    {
        TColor32 k(d.store.bg);
        d.model.cellColor(d.model.QBitmap.at(q.x(), q.y()), k);
        return k;
    }
};

// C(1, 1) gives pixel (12, 12) in cell (1, 1); Q(3, 3) gives pixel (13, 13), the bottom-right
// quarter of that same cell.
QPoint C(int x, int y) { return QPoint(Bench::cellPx(x), Bench::cellPx(y)); }
QPoint Q(int x, int y) { return QPoint(Bench::quarterPx(x), Bench::quarterPx(y)); }

// One table entry: setup prepares the bench, stroke paints, and check tests the result; strokes()
// then also checks that the stroke changed the design and that undo and redo work.
struct StrokeCase {
    const char *name;
    std::function<void(Bench &)> setup;
    std::function<void(Bench &)> stroke;
    std::function<void(Bench &)> check;  // what the stroke must have done
};

// The two diagonals run from (8, 8) to (10, 10) and from (10, 8) to (8, 10), so they cross at (9,
// 9), the same point as the knot in the eraser case.
TRhodePtr smallRhode(TColor c)
{
    auto r = std::make_shared<TRhode>();
    r->color = c;
    r->stitches = {{QPoint(8, 8), QPoint(10, 10), c, 0}, {QPoint(10, 8), QPoint(8, 10), c, 1}};
    return r;
}

const std::vector<StrokeCase> &strokeCases()
{
    // Built once on first use; strokes_data and strokes both index into this one vector, so its
    // order is the row order.
    static const std::vector<StrokeCase> all = {
        {"pen 1 line of cells", [](Bench &) {}, [](Bench &b) { b.stroke(modDraw, {C(1, 1), C(2, 1), C(3, 1), C(2, 1)}); },
         [](Bench &b) { QCOMPARE(b.d.store.dict.at(b.red).colorCount, 3.0); }},
        {"pen 2", [](Bench &b) { b.env.pensize = 2; }, [](Bench &b) { b.stroke(modDraw, {C(7, 7)}); },
         [](Bench &b) { QCOMPARE(b.d.store.dict.at(b.red).colorCount, 1.0); }},  // the rest lies outside
        {"pen 3 over another colour",
         [](Bench &b) {
             b.env.pensize = 3;
             b.paint({3, 3}, b.blue);
         },
         [](Bench &b) { b.stroke(modDraw, {C(3, 3), C(4, 3)}); },
         [](Bench &b) {
             // The pen covers the blue cell, so blue is no longer used anywhere.
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 8.0);
             QCOMPARE(b.d.store.dict.at(b.blue).colorCount, 0.0);
         }},
        {"pen 4", [](Bench &b) { b.env.pensize = 4; }, [](Bench &b) { b.stroke(modDraw, {C(3, 3)}); },
         [](Bench &b) { QCOMPARE(b.d.store.dict.at(b.red).colorCount, 12.0); }},
        {"draw over quarters empties them",
         [](Bench &b) {
             b.paintQ({2, 2}, b.blue);
             b.paintQ({3, 3}, b.blue);
         },
         [](Bench &b) { b.stroke(modDraw, {C(1, 1)}); },
         [](Bench &b) { QCOMPARE(b.d.store.dict.at(b.blue).quarterStitchesCount, 0); }},
        {"quarter stroke merges four quarters",
         [](Bench &) {}, [](Bench &b) { b.stroke(modQDraw, {Q(2, 2), Q(3, 2), Q(2, 3), Q(3, 3)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.red);
             QCOMPARE(b.d.store.dict.at(b.red).quarterStitchesCount, 0);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 1.0);
         }},
        {"quarter completes quarters painted earlier",
         [](Bench &b) {
             b.paintQ({2, 2}, b.red);
             b.paintQ({3, 2}, b.red);
             b.paintQ({2, 3}, b.red);
             b.env.pensize = 2;
         },
         [](Bench &b) { b.stroke(modQDraw, {Q(3, 3)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.red);
             QCOMPARE(b.d.store.dict.at(b.red).quarterStitchesCount, 3);  // the pen's other quarters in cells 2
         }},
        // The pen's first quarter completes cell (1, 1); the pen's other quarters
        // in that cell must not be painted on top of the new full stitch.
        {"pen 2 completes a cell at its first quarter",
         [](Bench &b) {
             b.paintQ({3, 2}, b.red);
             b.paintQ({2, 3}, b.red);
             b.paintQ({3, 3}, b.red);
             b.env.pensize = 2;
         },
         [](Bench &b) { b.stroke(modQDraw, {Q(2, 2)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.red);
             for (QPoint q : {QPoint(2, 2), QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)})
                 QCOMPARE(b.quarterKey(q), TColor32(b.d.store.bg));
             QCOMPARE(b.d.store.dict.at(b.red).quarterStitchesCount, 0);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 1.0);
         }},
        {"pen 2 completes a cell over a quarter of another colour",
         [](Bench &b) {
             b.paintQ({2, 2}, b.blue);
             b.paintQ({3, 2}, b.red);
             b.paintQ({2, 3}, b.red);
             b.paintQ({3, 3}, b.red);
             b.env.pensize = 2;
         },
         [](Bench &b) { b.stroke(modQDraw, {Q(2, 2)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.red);
             QCOMPARE(b.d.store.dict.at(b.red).quarterStitchesCount, 0);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 1.0);
             QCOMPARE(b.d.store.dict.at(b.blue).quarterStitchesCount, 0);
         }},
        {"pen 4 completes a cell and paints the quarters around it",
         [](Bench &b) {
             b.paintQ({3, 2}, b.red);
             b.paintQ({2, 3}, b.red);
             b.paintQ({3, 3}, b.red);
             b.env.pensize = 4;
         },
         [](Bench &b) { b.stroke(modQDraw, {Q(2, 2)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.red);
             for (QPoint q : {QPoint(2, 2), QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)})
                 QCOMPARE(b.quarterKey(q), TColor32(b.d.store.bg));
             // The twelve pen quarters less the four of the completed cell.
             for (QPoint q : {QPoint(2, 1), QPoint(3, 1), QPoint(1, 2), QPoint(4, 2), QPoint(1, 3), QPoint(4, 3),
                              QPoint(2, 4), QPoint(3, 4)})
                 QCOMPARE(b.quarterKey(q), b.red);
             QCOMPARE(b.d.store.dict.at(b.red).quarterStitchesCount, 8);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 3.0);
         }},
        {"quarter over a cross empties the cross",
         [](Bench &b) { b.paint({0, 0}, b.blue); }, [](Bench &b) { b.stroke(modQDraw, {Q(0, 0)}); },
         [](Bench &b) {
             // A quarter drawn on a full cross removes the whole cross rather than leaving three
             // blue quarters, and red counts the one quarter as 0.25 of a cell.
             QCOMPARE(b.d.store.dict.at(b.blue).colorCount, 0.0);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 0.25);
         }},
        {"draw-replace with tolerance",
         [](Bench &b) {
             b.paint({1, 1}, b.pink);
             b.paint({2, 1}, b.blue);
             b.paintQ({6, 2}, b.pink);
             b.env.pensize = 4;
             b.env.replaceOld = b.red;
             b.env.replaceNew = b.blue;
             b.env.tolerance = 15;
         },
         [](Bench &b) { b.stroke(modDrawReplace, {C(2, 1)}); },
         [](Bench &b) {
             // Pink lies within tolerance 15 of red, so pink cell (1, 1) under the pen becomes
             // blue; pink quarter (6, 2), in cell (3, 1) under the pen, becomes the single blue
             // quarter.
             QCOMPARE(b.d.store.dict.at(b.pink).colorCount, 0.0);
             QCOMPARE(b.d.store.dict.at(b.blue).quarterStitchesCount, 1);
         }},
        {"draw-replace takes a colour exactly at the tolerance",
         [](Bench &b) {
             // nearRed is exactly at tolerance 2 from red, so it is replaced; the limit is
             // inclusive.
             b.paint({1, 1}, b.nearRed);
             b.env.replaceOld = b.red;
             b.env.replaceNew = b.blue;
             b.env.tolerance = 2;
         },
         [](Bench &b) { b.stroke(modDrawReplace, {C(1, 1)}); },
         [](Bench &b) { QCOMPARE(b.cellKey({1, 1}), b.blue); }},
        {"draw-replace leaves a colour just beyond the tolerance",
         [](Bench &b) {
             b.paint({1, 1}, b.nearRed);
             b.paint({2, 1}, b.red);
             b.env.pensize = 2;
             b.env.replaceOld = b.red;
             b.env.replaceNew = b.blue;
             b.env.tolerance = 1;
         },
         [](Bench &b) { b.stroke(modDrawReplace, {C(1, 1)}); },
         [](Bench &b) {
             // Tolerance 1 is below nearRed's distance of 2, so that cell stays as it was, while
             // the red cell under the same pen-2 stroke is replaced.
             QCOMPARE(b.cellKey({1, 1}), b.nearRed);
             QCOMPARE(b.cellKey({2, 1}), b.blue);
         }},
        {"draw-replace changes the quarters of the pen's cells only",
         [](Bench &b) {
             b.paint({1, 1}, b.red);
             b.paintQ({3, 3}, b.red);  // bottom-right quarter of cell (1, 1)
             b.paintQ({2, 4}, b.red);  // top-left quarter of cell (1, 2)
             b.paintQ({4, 2}, b.red);  // top-left quarter of cell (2, 1)
             b.env.replaceOld = b.red;
             b.env.replaceNew = b.blue;
         },
         [](Bench &b) { b.stroke(modDrawReplace, {C(1, 1)}); },
         [](Bench &b) {
             QCOMPARE(b.cellKey({1, 1}), b.blue);
             QCOMPARE(b.quarterKey({3, 3}), b.blue);
             QCOMPARE(b.quarterKey({2, 4}), b.red);
             QCOMPARE(b.quarterKey({4, 2}), b.red);
         }},
        {"draw-replace with a series filter leaves other series",
         [](Bench &b) {
             b.paint({1, 1}, b.pink);
             b.paint({2, 1}, b.red);
             b.env.pensize = 4;
             b.env.replaceOld = b.red;
             b.env.replaceNew = b.blue;
             b.env.tolerance = 15;
             b.env.seriesFilter = 0;
         },
         [](Bench &b) { b.stroke(modDrawReplace, {C(2, 1)}); },
         [](Bench &b) {
             // Pink is within tolerance of red, but seriesFilter 0 lets through only red's series
             // 0, so pink stays and only red is replaced.
             QCOMPARE(b.d.store.dict.at(b.pink).colorCount, 1.0);
             QCOMPARE(b.d.store.dict.at(b.red).colorCount, 0.0);
         }},
        {"eraser over cells and quarters",
         [](Bench &b) {
             b.paint({1, 1}, b.red);
             b.paint({2, 1}, b.blue);
             b.paintQ({10, 10}, b.blue);
         },
         [](Bench &b) { b.stroke(modErase, {C(1, 1), C(2, 1), Q(10, 10)}); },
         [](Bench &b) { QCOMPARE(b.d.store.used, 0); }},
        {"eraser removes a back stitch, a knot and a Rhodes stitch",
         [](Bench &b) {
             for (int i = 0; i < 3; ++i)
                 b.d.model.backStitchesAdd({QPoint(0, 2 * i), QPoint(4, 2 * i), KeyColor(b.red), i}, false);
             b.d.model.frenchKnotAdd({QPoint(9, 9), KeyColor(b.blue), 0}, false);
             b.d.model.RhodeAdd(smallRhode(KeyColor(b.blue)), false);
         },
         [](Bench &b) {
             // Press on the middle back stitch (y = 2 half cells = 8 px), then on the knot and the Rhodes stitch.
             b.stroke(modErase, {QPoint(8, 8)});
             // Pixel 36 is half-cell point (9, 9), where both the knot and the crossing of the
             // Rhodes stitch lie.
             b.stroke(modErase, {QPoint(36, 36)});
         },
         [](Bench &b) {
             QCOMPARE(b.d.model.DesignBackStitches.size(), 2);
             QVERIFY(b.d.model.DesignFrenchKnots.isEmpty());
             QVERIFY(b.d.model.DesignRhodes.isEmpty());
         }},
    };
    return all;
}

}  // namespace

class TestPaintingTools : public QObject {
    Q_OBJECT
private slots:
    // Each row is named after its case and carries only that case's index into strokeCases().
    void strokes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(strokeCases().size()); ++i)
            QTest::newRow(strokeCases()[size_t(i)].name) << i;
    }
    void strokes()
    {
        QFETCH(int, index);
        const StrokeCase &c = strokeCases()[size_t(index)];
        Bench b;
        c.setup(b);
        const auto before = b.d.snapshot();
        c.stroke(b);
        c.check(b);
        const auto after = b.d.snapshot();
        // Every case must change the design; a case that painted nothing would pass the undo
        // checks without testing anything.
        QVERIFY(!(before == after));
        // Undo is called Position() + 1 times, so a case with several strokes, such as the eraser
        // case's two presses, is taken back in full.
        const int steps = b.actions.Position() + 1;
        for (int i = 0; i < steps; ++i)
            b.actions.Undo();
        QVERIFY2(b.d.snapshot() == before, "undo does not give the design before the stroke");
        // Redo after undo, then undo again, shows that both directions can be repeated and still
        // give the same two designs.
        for (int i = 0; i < steps; ++i)
            b.actions.Redo();
        QVERIFY2(b.d.snapshot() == after, "redo does not give the design after the stroke");
        for (int i = 0; i < steps; ++i)
            b.actions.Undo();
        QVERIFY(b.d.snapshot() == before);
    }

    void positions_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("origin") << 0 << 0 << QPoint(10, 5);
        QTest::newRow("inside second cell") << 15 << 7 << QPoint(11, 5);
        QTest::newRow("just outside, captured") << -3 << -3 << QPoint(10, 5);
    }
    void positions()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        // Cells are 8 × 8 and the view is scrolled by 10 cells across and 5 down, so pixel (15, 7)
        // is in visible cell (1, 0), which is design cell (11, 5).
        ChartGeometry g{8, 8, 10, 5};
        QTEST(g.cellAt(x, y), "cell");
    }
    void halfCellPoints()
    {
        ChartGeometry g{8, 8, 0, 0};
        // Half-cell points are 4 pixels apart and the nearest one is taken: pixel 1 (0.25 of a
        // step) goes to 0, pixel 2 (0.5) to 1, and pixel 8 to 2.
        QCOMPARE(g.halfCellPointAt(1, 1), QPoint(0, 0));
        QCOMPARE(g.halfCellPointAt(2, 2), QPoint(1, 1));
        QCOMPARE(g.halfCellPointAt(8, 8), QPoint(2, 2));  // bottom-right corner of cell (0, 0)
        // Each scrolled cell adds two half-cell points, so hScroll 10 moves x up by 20.
        g.hScroll = 10;
        QCOMPARE(g.halfCellPointAt(1, 0).x(), 20);
        QCOMPARE(g.halfCellPointAt(2, 0).x(), 21);
        ChartGeometry knit{2, 1, 0, 0};  // smallest knitting zoom: no division by zero
        QCOMPARE(knit.quarterAt(3, 3), QPoint(3, 3));
    }

    void eraserOnEmptyCellRecordsAStep()
    {
        Bench b;
        b.stroke(modErase, {C(3, 3)});
        // Pressing the eraser on an empty cell inside the chart still records one step; the
        // presses outside the chart below record none.
        QCOMPARE(b.actions.Count(), 1);
        b.stroke(modErase, {QPoint(-50, -50)});  // outside, nothing near
        QCOMPARE(b.actions.Count(), 1);
        // Pressed outside and moved over empty cells: nothing was erased, no step.
        b.stroke(modErase, {QPoint(-50, -50), C(5, 5), C(6, 5)});
        QCOMPARE(b.actions.Count(), 1);
    }

    void mouseFrame()
    {
        Bench b;
        ChartMouse mouse(b.tools);
        // A single symbol entry, so only one colour can be given a symbol.
        b.d.store.flags = QList<int>(1, 0);
        QVERIFY(mouse.ImageMouseDown(modDraw, b.env, Bench::cellPx(0), Bench::cellPx(0)).isEmpty());
        // The status text counts from 1: cell (1, 2) is shown as X: 2, Y: 3.
        QCOMPARE(mouse.ImageMouseMove(modDraw, b.env, Bench::cellPx(1), Bench::cellPx(2)), QStringLiteral("X: 2  Y: 3"));
        mouse.ImageMouseUp(modDraw, b.env, 0, 0);
        // A new colour with no symbol left: one message, the stroke ends, the
        // release still records what the stroke painted before.
        b.env.drawColor = b.blue;
        // ImageMouseDown returns an empty string on success and an error message when it fails.
        const QString msg = mouse.ImageMouseDown(modDraw, b.env, Bench::cellPx(5), Bench::cellPx(5));
        QVERIFY(msg.startsWith(QStringLiteral("More colors can not be added to the design!")));
        QVERIFY(!b.tools.StrokeActive);
        mouse.ImageMouseMove(modDraw, b.env, Bench::cellPx(6), Bench::cellPx(5));  // no stroke: paints nothing
        QCOMPARE(b.d.store.dict.at(b.blue).colorCount, 0.0);
        // Back-stitch tool shows the half-cell point.
        QCOMPARE(mouse.ImageMouseMove(modBackStitch, b.env, 8, 8), QStringLiteral("X: 3  Y: 3"));
        // A move with no button held never paints.
        b.env.drawColor = b.red;
        mouse.ImageMouseMove(modDraw, b.env, Bench::cellPx(7), Bench::cellPx(7));
        // Red covers only cells (0, 0) and (1, 2) from the first stroke; the move with no button
        // held added nothing.
        QCOMPARE(b.d.store.dict.at(b.red).colorCount, 2.0);  // the press and the move of the first stroke
    }

    void symbolsRunOut()
    {
        Bench b;
        b.d.store.flags = QList<int>(1, 0);
        b.stroke(modDraw, {C(0, 0)});  // red takes the only symbol
        const auto before = b.d.snapshot();
        b.env.drawColor = b.blue;
        // Blue would need a second symbol and there is only one, so the press throws
        // ESymbolsNotEnought.
        QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought, b.tools.press(modDraw, b.env, Bench::cellPx(3), Bench::cellPx(3)));
        // The failing cell is left as it was; a colour already in use still paints.
        QVERIFY(b.d.snapshot() == before);
        b.env.drawColor = b.red;
        b.tools.press(modDraw, b.env, Bench::cellPx(4), Bench::cellPx(4));
        // Red already has the symbol, so it paints cell (4, 4) as well as (0, 0), which makes a
        // count of 2.
        QCOMPARE(b.d.store.dict.at(b.red).colorCount, 2.0);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestPaintingTools)
#include "tst_paintingtools.moc"
