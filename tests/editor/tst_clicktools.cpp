// The click tools on the real main window: fill, fill eraser, replace by
// click, lines and shapes, both border tools, the outline, back stitches,
// knots, Rhodes stitches and the insert tool, each driven through the
// window's mouse handlers and checked for exact undo and redo; the worked
// examples of the outline and border tools; the hand tool and the Rhodes menu.
#include <QtTest>
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <optional>

#include "editor/clicktools.h"
#include "editor/designcolors.h"
#include "editor/rhodeicon.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"

namespace {

// Everything an edit may change, elements compared by value.
struct Snapshot {
    // Copies of both rasters, so undo and redo are checked on every full cell and every quarter
    // cell, not only on the cells a case looks at.
    StitchRaster fin, q;
    QList<TBackStitch> backs;
    QList<TFrenchKnot> knots;
    // Each Rhodes stitch is reduced to its stitch list and colour value, so a stitch that undo
    // rebuilds as a new object still compares equal when its contents match.
    QList<std::pair<QList<TBackStitch>, quint32>> rhodes;
    // For each colour key: colour count, quarter count and back-stitch count, in the order the
    // colour dictionary yields them. A tool that leaves the cells right but the counts stale fails
    // the comparison.
    std::vector<std::tuple<quint32, double, int, int>> counts;
    int used = 0;
    // The defaulted comparison checks every member in turn, so two snapshots are equal only when
    // all rasters, stitch lists and counts match.
    bool operator==(const Snapshot &) const = default;
};

// Reads the design model and the colour list as they are when called. The undo test takes one
// snapshot before the first click and one after the tool.
Snapshot snap(TFMain &w)
{
    Snapshot s;
    DesignModel &m = w.design();
    s.fin = m.FinalBitmap;
    s.q = m.QBitmap;
    s.backs = m.DesignBackStitches;
    s.knots = m.DesignFrenchKnots;
    for (const TRhodePtr &r : m.DesignRhodes)
        s.rhodes.append({r->stitches, r->color.value});
    for (const auto &[k, v] : w.colors().colors())
        s.counts.emplace_back(k.value, v.colorCount, v.quarterStitchesCount, v.backStitchesCount);
    s.used = w.colors().usedColors();
    return s;
}

// A session on the real window: clicks by cell or half-cell point.
struct Session {
    MainFixture f;
    // Members are built in declaration order, so w binds to the fixture's window only because f is
    // declared, and built, first.
    TFMain &w = *f.w;
    int cw() const { return w.chart().CellWidth; }
    int ch() const { return w.chart().CellHeight; }
    void tool(TMode m) { w.setToolMode(m); }
    // The drawing colour is set on the global StitchDoc, not held in the session.
    void ink(int i) { StitchDoc->setDrawcolor(MainFixture::key(i)); }
    void paint(int x, int y, int i) { w.design().updatePixel(x, y, MainFixture::key(i), false); }
    void paintQ(int x, int y, int i) { w.design().updateQPixel(x, y, MainFixture::key(i), false); }
    // The design just before the first click: the cases paint their set-up first.
    std::optional<Snapshot> before;
    // The design is captured on the first click only, after the case has painted its set-up, so
    // the set-up is not part of what undo must take back. Each click is a move, a press and a
    // release at one point, in the order a pointer gives them.
    void click(int px, int py)
    {
        if (!before)
            before = snap(w);
        w.ImageMouseMove(px, py);
        w.ImageMouseDown(px, py);
        w.ImageMouseUp(px, py);
    }
    // Clicks the centre of cell (x, y): with cells 10 by 10 pixels, cell(3, 1) presses pixel (35,
    // 15).
    void cell(int x, int y) { click(x * cw() + cw() / 2, y * ch() + ch() / 2); }
    // The insert tool: three columns before the clicked cell's column, confirmed.
    void insertThreeColumnsAt(int x, int y)
    {
        tool(modDraw);
        // The confirmation question is replaced by one that always answers yes, so the insert runs
        // without a dialog.
        w.askInsert = [] { return true; };
        w.clickTools().options.insertType = itColumn;
        w.clickTools().options.insertCount = 3;
        // The insert button arms the tool and the click that follows picks the cell. The insert
        // case then expects the window back in draw mode.
        w.ButtonInsertClick();
        cell(x, y);
    }
    // Clicks points on the half-cell grid, where even values fall on cell corners and odd ones on
    // cell centres. With 10-pixel cells, half(3, 2) presses pixel (15, 10). Stitch coordinates use
    // the same units.
    void half(int x, int y) { click(x * cw() / 2, y * ch() / 2); }
    quint32 at(int x, int y) const { return w.design().FinalBitmap.at(x, y); }
    // The value a fully stitched cell of colour i holds in FinalBitmap, for comparing with at().
    static quint32 cellOf(int i) { return KeyToCell(MainFixture::key(i)); }
    quint32 bg() const { return StitchDoc->BackGroundColor.value; }
    // Reads colour i's count from the window's colour list. The cases compare it with the number
    // of cells they expect the tool to paint.
    int countOf(int i) { return int(w.colors().colors().at(MainFixture::key(i)).colorCount); }
    // A design colour near colour 0 (red 240 against 255).
    TColor32 addNearRed()
    {
        // Starts from colour 0's details and changes the key, id, count and symbol, so the new
        // colour is a separate, unused entry of the design.
        TColorInfo info = w.colors().colors().at(MainFixture::key(0));
        const TColor32 k(0x000000F0u);
        info.matchColor = k;
        info.colorID = QStringLiteral("399");
        info.colorCount = 0;
        info.symbolIndex = 40;
        w.colors().colors().add(k, info);
        return k;
    }
};

// One row of the undo test: name becomes the row's name, act paints and clicks through a Session,
// and check asserts the result before undo is tried.
struct ToolCase {
    const char *name;
    std::function<void(Session &)> act;    // set-up and clicks
    std::function<void(Session &)> check;  // what the clicks must have done
};

// A shape two cells wide and two high, made of two crossing diagonals. In half-cell units its
// points run from 0 to 4.
TRhodePtr cross2x2()
{
    auto r = std::make_shared<TRhode>();
    r->width = 2;
    r->height = 2;
    r->name = QStringLiteral("X");
    r->stitches = {{QPoint(0, 0), QPoint(4, 4), TColor(), 0}, {QPoint(4, 0), QPoint(0, 4), TColor(), 1}};
    return r;
}

const std::vector<ToolCase> &toolCases()
{
    // Built once and kept, so the indices that undoRedo_data stores in each row still point at the
    // same cases when undoRedo runs.
    static const std::vector<ToolCase> all = {
        {"fill an empty region",
         [](Session &s) {
             // Column 5, painted over all 50 rows, cuts off columns 0 to 4. The fill from (1, 1)
             // should therefore cover 5 × 50 = 250 cells, the count checked below.
             for (int y = 0; y < 50; ++y)
                 s.paint(5, y, 1);  // a wall
             s.paintQ(2, 2, 2);     // a quarter inside, emptied by the fill
             s.tool(modFill);
             s.ink(0);
             s.cell(1, 1);
         },
         [](Session &s) {
             QCOMPARE(s.at(0, 0), Session::cellOf(0));
             QCOMPARE(s.at(4, 49), Session::cellOf(0));
             // Column 6 lies beyond the wall, so the fill must not reach it.
             QCOMPARE(s.at(6, 0), s.bg());
             QCOMPARE(s.countOf(0), 250);
             QCOMPARE(s.w.design().QBitmap.at(2, 2), s.bg());
         }},
        {"fill with tolerance over several colours",
         [](Session &s) {
             // A red a little darker than colour 0 is within tolerance 5; blue is not.
             const TColor32 near = s.addNearRed();
             // Row 1 holds three cells: colour 0, the near red, then colour 0 again. Colour 2
             // rings them on every side, so only those three can join the fill.
             s.paint(1, 1, 0);
             s.w.design().updatePixel(2, 1, near, false);
             s.paint(3, 1, 0);
             s.paint(4, 1, 2);
             s.paint(1, 2, 2);
             s.paint(2, 2, 2);
             s.paint(3, 2, 2);
             s.paint(1, 0, 2);
             s.paint(2, 0, 2);
             s.paint(3, 0, 2);
             s.paint(0, 1, 2);
             s.tool(modFill);
             s.w.setColorTolerance(5);
             s.ink(4);
             s.cell(1, 1);
         },
         [](Session &s) {
             QCOMPARE(s.at(2, 1), Session::cellOf(4));
             QCOMPARE(s.at(3, 1), Session::cellOf(4));
             QCOMPARE(s.at(4, 1), Session::cellOf(2));
             // Exactly the three cells of row 1 are filled: the near red joined the fill and
             // colour 2 did not.
             QCOMPARE(s.countOf(4), 3);
         }},
        {"fill eraser",
         [](Session &s) {
             // Row 3, from column 0 to column 3, in colour 1: one connected run for the eraser to
             // clear.
             for (int x = 0; x < 4; ++x)
                 s.paint(x, 3, 1);
             s.paint(4, 4, 1);  // touches only at a corner: stays
             s.tool(modFillErase);
             s.cell(0, 3);
         },
         [](Session &s) {
             // (3, 3), the far end of the run, is cleared with the rest of it.
             QCOMPARE(s.at(3, 3), s.bg());
             QCOMPARE(s.at(4, 4), Session::cellOf(1));
         }},
        {"replace by click, back stitches too",
         [](Session &s) {
             // The two colour 1 cells are not connected, yet both are checked to change, so
             // replace acts on the whole design and not on a region. Colour 2 at (2, 2) is left
             // alone.
             s.paint(1, 1, 1);
             s.paint(7, 7, 1);
             s.paint(2, 2, 2);
             s.w.design().backStitchesAdd({QPoint(10, 10), QPoint(14, 10), KeyColor(MainFixture::key(1)), 0}, false);
             s.tool(modReplaceColor);
             s.ink(0);
             s.cell(1, 1);
         },
         [](Session &s) {
             QCOMPARE(s.at(7, 7), Session::cellOf(0));
             QCOMPARE(s.at(2, 2), Session::cellOf(2));
             QCOMPARE(ColorKey(s.w.design().DesignBackStitches[0].Color), MainFixture::key(0));
             // The back-stitch count moves with the stitch: colour 1 is left with none and colour
             // 0 is expected to have 4.
             QCOMPARE(s.w.colors().colors().at(MainFixture::key(1)).backStitchesCount, 0);
             QCOMPARE(s.w.colors().colors().at(MainFixture::key(0)).backStitchesCount, 4);
         }},
        {"replace by click takes the colour of the back stitch at the clicked cell",
         [](Session &s) {
             s.paint(3, 3, 1);
             s.paint(7, 7, 1);
             s.paint(8, 8, 2);
             // In half-cell units the stitch runs from (6, 6) to (8, 8), the diagonal of cell (3,
             // 3), so the click on that cell lands on it.
             s.w.design().backStitchesAdd({QPoint(6, 6), QPoint(8, 8), KeyColor(MainFixture::key(2)), 0}, false);
             s.w.chart().setBackStitchesVisible(true);
             s.tool(modReplaceColor);
             s.ink(0);
             s.cell(3, 3);
         },
         [](Session &s) {
             // Colour 2 of the stitch is replaced; colour 1 of the cell under it is not.
             QCOMPARE(ColorKey(s.w.design().DesignBackStitches[0].Color), MainFixture::key(0));
             QCOMPARE(s.at(8, 8), Session::cellOf(0));
             QCOMPARE(s.at(3, 3), Session::cellOf(1));
             QCOMPARE(s.at(7, 7), Session::cellOf(1));
         }},
        {"polyline of two segments",
         [](Session &s) {
             s.tool(modLine);
             s.ink(2);
             // The line runs along row 1 from column 1 to 6 (6 cells), then down column 6 from row
             // 1 to 4 (4 cells, one shared). Colour 2 should count 6 + 4 − 1 = 9, with one undo
             // step per segment.
             s.cell(1, 1);
             s.cell(6, 1);
             s.cell(6, 4);
         },
         [](Session &s) {
             QCOMPARE(s.countOf(2), 9);
             QCOMPARE(s.w.UndoActions()->Count(), 2);
         }},
        {"empty rectangle, pen 2",
         [](Session &s) {
             s.tool(modRectangle);
             s.w.setFillMode(fillNone);
             s.w.setPenSize(2);
             s.ink(0);
             // Corners (1, 1) and (5, 4). With pen 2 the check finds colour at (6, 5), one beyond
             // the far corner each way, and the inside cell (3, 3) empty.
             s.cell(1, 1);
             s.cell(5, 4);
         },
         [](Session &s) {
             QCOMPARE(s.at(6, 5), Session::cellOf(0));  // the pen widens the far corner
             QCOMPARE(s.at(3, 3), s.bg());
         }},
        {"filled rectangle over the edge",
         [](Session &s) {
             s.tool(modRectangle);
             s.w.setFillMode(fillFull);
             s.ink(1);
             // The design is 50 cells wide and high, so the rectangle from (47, 47) to (60, 60)
             // keeps only columns and rows 47 to 49: 3 × 3 = 9 cells.
             s.cell(47, 47);
             s.cell(60, 60);
         },
         [](Session &s) { QCOMPARE(s.countOf(1), 9); }},
        {"empty circle",
         [](Session &s) {
             s.tool(modCircle);
             s.w.setFillMode(fillNone);
             s.ink(2);
             // Centre (10, 10) and a rim point at (13, 10), three cells away. The empty circle
             // passes through that point and leaves the centre empty.
             s.cell(10, 10);
             s.cell(13, 10);
         },
         [](Session &s) {
             QCOMPARE(s.at(13, 10), Session::cellOf(2));
             QCOMPARE(s.at(10, 10), s.bg());
         }},
        {"filled circle",
         [](Session &s) {
             s.tool(modCircle);
             // The same circle, filled, so the centre cell takes the colour too.
             s.w.setFillMode(fillFull);
             s.ink(2);
             s.cell(10, 10);
             s.cell(13, 10);
         },
         [](Session &s) { QCOMPARE(s.at(10, 10), Session::cellOf(2)); }},
        {"inline border, sharp corners",
         [](Session &s) {
             // A 4 × 4 block of colour 1 over cells 2 to 5 each way.
             for (int y = 2; y < 6; ++y)
                 for (int x = 2; x < 6; ++x)
                     s.paint(x, y, 1);
             s.w.MenuCornerSharpClick();
             s.tool(modInlineBorder);
             s.ink(0);
             s.cell(3, 3);
         },
         [](Session &s) {
             // The inline border turns the block's outer ring of 12 cells to colour 0 and leaves
             // the inner 2 × 2, 4 cells, in colour 1.
             QCOMPARE(s.countOf(0), 12);
             QCOMPARE(s.countOf(1), 4);
         }},
        {"outline border, round corners",
         [](Session &s) {
             for (int y = 2; y < 6; ++y)
                 for (int x = 2; x < 6; ++x)
                     s.paint(x, y, 1);
             s.w.MenuCornerRoundClick();
             s.tool(modOutlineBorder);
             s.ink(0);
             s.cell(3, 3);
         },
         [](Session &s) {
             // Around the block, the full ring of a 6 × 6 square has 20 cells. Round corners drop
             // the four corner cells, giving 16, and (1, 1) is one of the dropped corners.
             QCOMPARE(s.countOf(0), 16);
             QCOMPARE(s.at(1, 1), s.bg());
         }},
        {"outline",
         [](Session &s) {
             // Two cells side by side in colour 1. The outline around this 2 × 1 block is expected
             // as four back stitches, one per side.
             s.paint(3, 3, 1);
             s.paint(4, 3, 1);
             s.tool(modOutline);
             s.ink(2);
             s.cell(3, 3);
         },
         [](Session &s) { QCOMPARE(s.w.design().DesignBackStitches.size(), 4); }},
        {"back-stitch chain",
         [](Session &s) {
             s.tool(modBackStitch);
             s.ink(2);
             // The points (2, 2), (6, 2) and (6, 8), in half-cell units, give two stitches. A
             // second click on the last point ends the chain and adds nothing.
             s.half(2, 2);
             s.half(6, 2);
             s.half(6, 8);
             s.half(6, 8);  // ends the chain
         },
         [](Session &s) {
             const QList<TBackStitch> &b = s.w.design().DesignBackStitches;
             QCOMPARE(b.size(), 2);
             QCOMPARE(b[1].FromPoint, QPoint(6, 2));
             QCOMPARE(b[1].ToPoint, QPoint(6, 8));
             QVERIFY(NewBackStitch);
         }},
        {"two knots on one point",
         [](Session &s) {
             s.tool(modFrenchKnot);
             s.ink(3);
             s.half(5, 5);
             // A second knot on the same point is kept. That makes three knots in all: two at (5,
             // 5) and one at the corner (100, 100), which is 50 cells × 2 half-cell units.
             s.half(5, 5);
             s.half(100, 100);  // the design's bottom-right corner is valid
             s.half(101, 100);  // beyond it is not
         },
         [](Session &s) { QCOMPARE(s.w.design().DesignFrenchKnots.size(), 3); }},
        {"Rhodes stitch at the edge",
         [](Session &s) {
             CurrentRhode = cross2x2();
             s.tool(modRhode);
             s.ink(1);
             // The 4-unit shape is placed about half-cell point (1, 1), so its first stitch starts
             // at (1 − 2, 1 − 2) = (−1, −1), outside the design. The check expects it kept there,
             // neither moved nor clipped.
             s.half(1, 1);
         },
         [](Session &s) {
             QCOMPARE(s.w.design().DesignRhodes.size(), 1);
             QCOMPARE(s.w.design().DesignRhodes[0]->stitches[0].FromPoint, QPoint(-1, -1));
         }},
        {"insert moves each Rhodes stitch as one piece",
         [](Session &s) {
             // Cells 1-2: centre on half-cell column 4, right of the insertion line 2.
             TRhodePtr right = cross2x2();
             for (TBackStitch &b : right->stitches) {
                 // A shift of two half-cell units, one cell right: the stitches now run from (2,
                 // 0) to (6, 4) and from (6, 0) to (2, 4).
                 b.FromPoint += QPoint(2, 0);
                 b.ToPoint += QPoint(2, 0);
             }
             // Cells 0-1, straddling the line too: centre on column 2, which stays.
             TRhodePtr left = cross2x2();
             right->color = left->color = KeyColor(MainFixture::key(1));
             s.w.design().RhodeAdd(right, false);
             s.w.design().RhodeAdd(left, false);
             // Inserting three columns at cell column 1 puts the line at half-cell column 2, and
             // three columns are 6 half-cell units. The right shape moves from 2..6 to 8..12; the
             // left one, centred on the line, stays at 0..4.
             s.insertThreeColumnsAt(1, 5);
         },
         [](Session &s) {
             // The test takes index 0 as the right shape, added first, and index 1 as the left
             // one.
             const QList<TBackStitch> &moved = s.w.design().DesignRhodes[0]->stitches;
             QCOMPARE(moved[0].FromPoint, QPoint(8, 0));
             QCOMPARE(moved[0].ToPoint, QPoint(12, 4));
             QCOMPARE(moved[1].FromPoint, QPoint(12, 0));
             QCOMPARE(moved[1].ToPoint, QPoint(8, 4));
             const QList<TBackStitch> &kept = s.w.design().DesignRhodes[1]->stitches;
             QCOMPARE(kept[0].FromPoint, QPoint(0, 0));
             QCOMPARE(kept[0].ToPoint, QPoint(4, 4));
         }},
        {"insert three columns",
         [](Session &s) {
             // Colour 2 at column 6 lies right of the insertion at column 1 and is expected at
             // column 9. Colour 1 at column 0 stays.
             s.paint(0, 0, 1);
             s.paint(6, 0, 2);
             s.w.design().backStitchesAdd({QPoint(2, 0), QPoint(2, 4), KeyColor(MainFixture::key(0)), 0}, false);
             // The stitch from (0, 6) to (8, 6) crosses the line at half-cell column 2, so only
             // its far end moves by 6, to (14, 6). The knot at (9, 9) moves likewise, to (15, 9).
             s.w.design().backStitchesAdd({QPoint(0, 6), QPoint(8, 6), KeyColor(MainFixture::key(0)), 1}, false);
             s.w.design().frenchKnotAdd({QPoint(9, 9), KeyColor(MainFixture::key(0)), 0}, false);
             s.insertThreeColumnsAt(1, 5);
         },
         [](Session &s) {
             QCOMPARE(s.w.mode(), modDraw);
             // 50 columns plus the three inserted.
             QCOMPARE(s.w.design().width(), 53);
             QCOMPARE(s.at(0, 0), Session::cellOf(1));
             QCOMPARE(s.at(9, 0), Session::cellOf(2));
             QCOMPARE(s.w.design().DesignBackStitches[0].FromPoint, QPoint(2, 0));  // on the line: stays
             QCOMPARE(s.w.design().DesignBackStitches[1].ToPoint, QPoint(14, 6));   // crossing: stretched
             QCOMPARE(s.w.design().DesignFrenchKnots[0].Center, QPoint(15, 9));
         }},
    };
    return all;
}

}  // namespace

class TestClickTools : public QObject {
    Q_OBJECT
private slots:
    void undoRedo_data()
    {
        // Each row carries only an index into the static table, with the case's name as the row
        // name.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(toolCases().size()); ++i)
            QTest::newRow(toolCases()[size_t(i)].name) << i;
    }
    // Each tool through the window's mouse handlers; undo of all its steps
    // gives the design before, redo the design after, exactly.
    void undoRedo()
    {
        QFETCH(int, index);
        const ToolCase &c = toolCases()[size_t(index)];
        Session s;
        c.act(s);
        c.check(s);
        QVERIFY2(s.f.errors.isEmpty(), qPrintable(s.f.errors.join('\n')));
        const Snapshot after = snap(s.w);
        // Position() is read as the index of the newest undo action, so one more is the number of
        // actions the tool left. The polyline case, with Count() 2, undoes twice.
        const int steps = s.w.UndoActions()->Position() + 1;
        QVERIFY(steps > 0);
        // A case whose clicks changed nothing would pass the undo comparison trivially, so the
        // design must differ from the one before the first click.
        QVERIFY(s.before && !(*s.before == after));
        for (int i = 0; i < steps; ++i)
            s.w.Undo1Click();
        QVERIFY2(snap(s.w) == *s.before, "undo does not give the design before the tool");
        for (int i = 0; i < steps; ++i)
            s.w.Redo1Click();
        QVERIFY2(snap(s.w) == after, "redo does not give the design after the tool");
        // A second undo after redo checks that redo left the history intact, not just the design.
        for (int i = 0; i < steps; ++i)
            s.w.Undo1Click();
        QVERIFY2(snap(s.w) == *s.before, "undo after redo differs");
    }

    // Outline examples: an isolated cell, the top-left cell of an empty
    // design, and cell (1, 1) of an empty 4 x 3 design (the left border split).
    void outlineExamples()
    {
        const quint32 bg = 0xFFFFFFFFu;
        StitchRaster r;
        // A 4 × 3 raster holding only the background, so the clicked region is the whole design.
        r.resize(4, 3, bg);
        const TColor c(0x0000FFu);
        // From the top-left cell, the outline is the design's four sides, one stitch each.
        QList<TBackStitch> corner = ClickTools::OutlineStitches(r, bg, QPoint(0, 0), c);
        QCOMPARE(corner.size(), 4);
        QList<TBackStitch> inner = ClickTools::OutlineStitches(r, bg, QPoint(1, 1), c);
        // From (1, 1) the same border comes back in five stitches, with the left side split in
        // two.
        QCOMPARE(inner.size(), 5);
        int length = 0;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A closed chain: each stitch starts where the one before ends.
            QCOMPARE(inner[i].FromPoint, inner[(i + inner.size() - 1) % inner.size()].ToPoint);
            // The whole border in half-cell units is 2 × (8 + 6) = 28 for a 4 × 3 design.
            length += DesignModel::lineLength(inner[i].FromPoint, inner[i].ToPoint);
        }
        QCOMPARE(length, 28);
        int onLeft = 0;
        for (const TBackStitch &b : inner)
            if (b.FromPoint.x() == 0 && b.ToPoint.x() == 0) {
                ++onLeft;
                // Both left pieces meet at y = 2, the top of the clicked row in half-cell units.
                QVERIFY(b.FromPoint.y() == 2 || b.ToPoint.y() == 2);
            }
        QCOMPARE(onLeft, 2);

        StitchRaster one;
        one.resize(5, 5, bg);
        // One coloured cell at (2, 2) in a 5 × 5 raster of background; any value other than bg
        // serves.
        one.at(2, 2) = 0x00FF0000u;
        const QList<TBackStitch> square = ClickTools::OutlineStitches(one, bg, QPoint(2, 2), c);
        QCOMPARE(square.size(), 4);
        // Cell (2, 2) spans half-cell points 4 to 6. The first stitch runs down its left edge from
        // (4, 4) to (4, 6), and the last one ends back at (4, 4).
        QCOMPARE(square[0].FromPoint, QPoint(4, 4));
        QCOMPARE(square[0].ToPoint, QPoint(4, 6));
        QCOMPARE(square[3].ToPoint, square[0].FromPoint);
        // Outside the design nothing is read and nothing comes back.
        QVERIFY(ClickTools::OutlineStitches(one, bg, QPoint(5, 2), c).isEmpty());
    }

    void outlineBorderOfOneCell_data()
    {
        QTest::addColumn<bool>("sharp");
        QTest::addColumn<int>("cells");
        // Round corners list the four edge neighbours of one cell. Sharp corners add the four
        // diagonals, giving 8.
        QTest::newRow("round") << false << 4;
        QTest::newRow("sharp") << true << 8;
    }
    void outlineBorderOfOneCell()
    {
        QFETCH(bool, sharp);
        const quint32 bg = 0xFFFFFFFFu;
        StitchRaster r;
        r.resize(5, 5, bg);
        r.at(2, 2) = 0x000000FFu;
        QList<QPoint> ring = ClickTools::OutlineBorderPoints(r, bg, QPoint(2, 2), sharp);
        QTEST(int(ring.size()), "cells");
        QVERIFY(!ring.contains(QPoint(2, 2)));
        // At the design's corner the neighbours outside are never listed.
        r.at(2, 2) = bg;
        r.at(0, 0) = 0x000000FFu;
        ring = ClickTools::OutlineBorderPoints(r, bg, QPoint(0, 0), sharp);
        // At (0, 0) only the cells to the right and below lie inside the design: 2, or 3 with the
        // diagonal.
        QCOMPARE(int(ring.size()), sharp ? 3 : 2);
    }

    // The border compares the colours cells show: an empty cell and a thread
    // of the background's colour look alike and do not border each other.
    void outlineBorderComparesShownColours_data()
    {
        QTest::addColumn<quint32>("centre");
        QTest::addColumn<int>("cells");
        QTest::newRow("white thread on white") << 0x00FFFFFFu << 0;
        QTest::newRow("red thread on white") << 0x000000FFu << 4;
    }
    void outlineBorderComparesShownColours()
    {
        QFETCH(quint32, centre);
        const quint32 bg = 0xFFFFFFFFu;
        StitchRaster r;
        r.resize(3, 3, bg);
        r.at(1, 1) = centre;
        // The click is on the background cell (0, 0), so the ring borders the background region
        // and can only hold the centre.
        const QList<QPoint> ring = ClickTools::OutlineBorderPoints(r, bg, QPoint(0, 0), false);
        QTEST(int(ring.size()), "cells");
        // Every listed point is (1, 1). The red case lists it four times, so repeats stay in the
        // list.
        for (QPoint p : ring)
            QCOMPARE(p, QPoint(1, 1));
    }

    // Line: A, B, B gives two steps and ends the polyline; Escape-free
    // restart with the next press.
    void polylineEndsOnRepeatedPoint()
    {
        Session s;
        s.tool(modLine);
        s.ink(0);
        s.cell(2, 2);
        // After the first press the line is in progress, so NewShape is cleared.
        QVERIFY(!NewShape);
        s.cell(6, 2);
        s.cell(6, 2);
        QCOMPARE(s.w.UndoActions()->Count(), 2);
        QVERIFY(NewShape);
        // Cells 2 to 6 of row 2: 5 cells.
        QCOMPARE(s.countOf(0), 5);
        s.cell(1, 1);  // starts a new polyline, paints nothing
        QCOMPARE(s.w.UndoActions()->Count(), 2);
        // The preview follows the pointer on the temporary layer.
        s.w.ImageMouseMove(4 * s.cw() + 1, 1 * s.ch() + 1);
        const QImage &tmp = s.w.chart().TempLayer->bitmap();
        // The point is checked to lie in the layer image before it is read, since pixel() outside
        // an image gives no usable value.
        QVERIFY(tmp.rect().contains(2 * s.cw() + 2, s.ch() + 2));
        QCOMPARE(tmp.pixel(2 * s.cw() + 2, s.ch() + 2) & 0xFFFFFFu, 0xFF0000u);  // colour 0 is red
        QCOMPARE(tmp.pixel(2 * s.cw() + 2, 3 * s.ch() + 2), s.w.chart().TempLayer->background());
    }

    // Fill on the drawing colour, presses outside, and a replace that finds
    // its colour on a back stitch.
    void clicksThatChangeNothing()
    {
        Session s;
        s.paint(1, 1, 0);
        // None of the presses below changes anything, so no undo action is recorded. They are: a
        // fill on a cell already in the drawing colour, an eraser fill on an empty cell, and an
        // outline and an inline border at column 50, just past the 50-wide design.
        s.ink(0);
        s.tool(modFill);
        s.cell(1, 1);
        s.tool(modFillErase);
        s.cell(5, 5);
        s.tool(modOutline);
        s.cell(50, 3);
        s.tool(modInlineBorder);
        s.cell(50, 3);
        QCOMPARE(s.w.UndoActions()->Count(), 0);
    }

    // The hand keeps the grabbed cell under the pointer; the scroll range stops it.
    void handDragsTheView()
    {
        Session s;
        // A 300 × 300 design, so the view can scroll well past column 10.
        s.w.CreateNewTemplate(300, 300);
        s.tool(modCursor);
        const int cw = s.cw();
        s.w.chart().setFirstColumn(10);
        // The press is in cell 5 with the view starting at column 10. Moving left to cell 2 drags
        // the content three cells, so the first column becomes 13. The y value does not change, so
        // the first row stays 0.
        s.w.ImageMouseDown(5 * cw + 1, 5 * cw + 1);
        s.w.ImageMouseMove(2 * cw + 1, 5 * cw + 1);
        QCOMPARE(s.w.chart().firstColumn(), 13);
        QCOMPARE(s.w.chart().firstRow(), 0);
        // A drag far to the left stops at column 299, the last of the 300.
        s.w.ImageMouseMove(-100000, 5 * cw + 1);
        QCOMPARE(s.w.chart().firstColumn(), 299);
        s.w.ImageMouseUp(0, 0);
        QCOMPARE(s.w.UndoActions()->Count(), 0);
    }

    // The Rhodes menu lists the catalogue with icons; an item selects the tool and the shape.
    void rhodesMenu()
    {
        Session s;
        // The global catalogue is replaced by this test, so it is saved here and put back at the
        // end.
        const QList<TRhodePtr> saved = RhodesCatalogue;
        RhodesCatalogue = {cross2x2(), cross2x2()};
        RhodesCatalogue[1]->name = QStringLiteral("Second");
        // Rebuilds the popup from the catalogue. The menu is then found by its object name.
        s.w.refreshRhodePopup();
        QMenu *menu = s.w.findChild<QMenu *>(QStringLiteral("PopupRhodes"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Second"));
        s.tool(modDraw);
        menu->actions()[1]->trigger();
        QCOMPARE(s.w.mode(), modRhode);
        QCOMPARE(CurrentRhode.get(), RhodesCatalogue[1].get());
        // The tool button takes the icon of the chosen item: the two icons share one cache key.
        QCOMPARE(s.w.commands().action(QStringLiteral("ButtonRhode"))->icon().cacheKey(),
                 menu->actions()[1]->icon().cacheKey());
        RhodesCatalogue.clear();
        // With an empty catalogue, the same menu object is left with no items.
        s.w.refreshRhodePopup();
        QVERIFY(menu->actions().isEmpty());
        RhodesCatalogue = saved;
    }

    void rhodeIcons()
    {
        TRhode shape = *cross2x2();
        // For the 2 × 2 shape, 4 half-cell units each way, the scale is 8 in both axes and the
        // icon is 36 × 36 pixels.
        QCOMPARE(RhodeIconScale(shape), QPoint(8, 8));
        QImage icon = RhodeIcon(shape);
        QCOMPARE(icon.size(), QSize(36, 36));
        QCOMPARE(QColor(icon.pixel(16, 1)), QColor(128, 128, 128));  // a grid line
        QCOMPARE(QColor(icon.pixel(16, 16)), QColor(246, 137, 33));  // the crossing of the stitches
        TRhode flat;
        flat.stitches = {{QPoint(0, 0), QPoint(0, 0), TColor(), 0}};
        // A shape of a single point has no extent, yet it gets a finite scale: 35 in both axes.
        QCOMPARE(RhodeIconScale(flat), QPoint(35, 35));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestClickTools)
#include "tst_clicktools.moc"
