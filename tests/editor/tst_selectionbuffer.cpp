// The selection buffer on a small design model: copy and cut geometry,
// mirror and rotate of cells and elements, and the frame's snapping and limits.
#include <QtTest>

#include "editor/designundotarget.h"
#include "editor/motifselection.h"
#include "editor/selectionbuffer.h"
#include "teststore.h"

using DS = RubberbandLayer::DragState;

namespace {
// BG fills each new buffer and is the value the tests expect wherever a copied cell lies outside
// the design or a cut has cleared one.
constexpr quint32 BG = 0xFFFFFFFFu;

// A w x h buffer whose cells are numbered, so that every move is visible.
SelectionBuffer numbered(int w, int h)
{
    // Cell (x, y) holds y * 16 + x + 1, so (0, 0) is 1 and (4, 2) is 37; while w is at most 16 the
    // values stay distinct and apart from BG, so a compare names the exact source cell.
    SelectionBuffer b;
    b.present = true;
    b.bitmap.resize(w, h, BG);
    // qbitmap has two entries per cell in each direction, so a 5 x 3 buffer carries a 10 x 6 one,
    // numbered from 0x100 with 32 per row.
    b.qbitmap.resize(2 * w, 2 * h, BG);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.bitmap.at(x, y) = quint32(y * 16 + x + 1);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            b.qbitmap.at(x, y) = quint32(0x100 + y * 32 + x);
    return b;
}
}  // namespace

class TestSelectionBuffer : public QObject {
    Q_OBJECT
private slots:
    // Element points use the doubled grid, 10 wide for 5 cells, so a horizontal mirror maps x to
    // 10 - x: 0 to 10, 2 to 8, the knot's 1 to 9, and the stitch keeps its Index. Cells map x to 4
    // - x and qbitmap entries x to 9 - x.
    void mirrorOfFiveWideBuffer()
    {
        SelectionBuffer b = numbered(5, 3);
        b.backStitches = {{QPoint(0, 0), QPoint(2, 0), TColor(1), 7}};
        b.knots = {{QPoint(1, 3), TColor(2), 0}};
        const SelectionBuffer before = b;
        MirrorBufferHorizontal(b);
        QCOMPARE(b.backStitches[0].FromPoint, QPoint(10, 0));
        QCOMPARE(b.backStitches[0].ToPoint, QPoint(8, 0));
        QCOMPARE(b.backStitches[0].Index, 7);
        QCOMPARE(b.knots[0].Center, QPoint(9, 3));
        QCOMPARE(b.bitmap.at(0, 0), before.bitmap.at(4, 0));
        QCOMPARE(b.qbitmap.at(0, 1), before.qbitmap.at(9, 1));
        MirrorBufferHorizontal(b);
        QVERIFY(b == before);
        MirrorBufferVertical(b);
        QCOMPARE(b.knots[0].Center, QPoint(1, 3));  // 2h - 3 with h = 3
        // Vertically, cells map y to h - 1 - y, so row 0 takes row 2 in a buffer 3 high.
        QCOMPARE(b.bitmap.at(2, 0), before.bitmap.at(2, 2));
        MirrorBufferVertical(b);
        QVERIFY(b == before);
    }

    // On the 4 x 2 buffer a clockwise turn gives 2 x 4; the knot at (1, 1) goes to (2h - y, x) =
    // (4 - 1, 1) = (3, 1) on the doubled grid, and cell (x, y) goes to (h - 1 - y, x).
    void rotations()
    {
        SelectionBuffer b = numbered(4, 2);
        b.knots = {{QPoint(1, 1), TColor(2), 0}};
        auto r = std::make_shared<TRhode>();
        r->stitches = {{QPoint(0, 0), QPoint(2, 4), TColor(3), 0}};
        b.rhodes = {r};
        const SelectionBuffer before = b;
        RotateBufferRight(b);
        QCOMPARE(b.width(), 2);
        QCOMPARE(b.height(), 4);
        QCOMPARE(b.knots[0].Center, QPoint(3, 1));
        // The cell at the bottom-left comes to the top-left after a clockwise turn.
        QCOMPARE(b.bitmap.at(0, 0), before.bitmap.at(0, 1));
        QCOMPARE(b.qbitmap.width, 4);
        // Four clockwise turns make a full turn and must give back a buffer equal to the copy; one
        // left turn after that must then be undone by one right turn.
        for (int i = 0; i < 3; ++i)
            RotateBufferRight(b);
        QVERIFY(b == before);
        RotateBufferLeft(b);
        QCOMPARE(b.knots[0].Center, QPoint(1, 7));  // (y, 2w - x)
        // A left turn moves cell (x, y) to (y, w - 1 - x), so new (0, 0) comes from old (3, 0) in
        // a buffer 4 wide.
        QCOMPARE(b.bitmap.at(0, 0), before.bitmap.at(3, 0));
        RotateBufferRight(b);
        QVERIFY(b == before);
    }

    // Copy of a rectangle partly left of and above the design: the buffer
    // has the rectangle's size, the outside is empty, elements are relative
    // to the rectangle's corner and only those inside the design are taken.
    void copyBeyondTheEdge()
    {
        TestDesign d(6, 6);
        const TColor32 red = d.store.addColor(0x0000FF);
        d.model.updatePixel(0, 0, red, false);
        d.model.updatePixel(1, 1, red, false);
        d.model.frenchKnotAdd({QPoint(2, 2), KeyColor(red), 0}, false);
        d.model.backStitchesAdd({QPoint(0, 0), QPoint(2, 2), KeyColor(red), 0}, false);
        d.model.backStitchesAdd({QPoint(2, 2), QPoint(8, 2), KeyColor(red), 0}, false);  // one end outside
        SelectionBuffer b;
        // The rectangle's right and bottom are exclusive: width 2 - (-2) = 4, height 3 - (-1) = 4.
        // Design cell (0, 0) lands at buffer (2, 1) and (1, 1) at (3, 2); on the doubled grid the
        // shift is (4, 2), so the knot at (2, 2) becomes (6, 4).
        CopySelection(d.model, {-2, -1, 2, 3}, BG, true, b);
        QCOMPARE(b.width(), 4);
        QCOMPARE(b.height(), 4);
        QCOMPARE(b.bitmap.at(0, 0), BG);
        QCOMPARE(b.bitmap.at(2, 1), KeyToCell(red));
        QCOMPARE(b.bitmap.at(3, 2), KeyToCell(red));
        QCOMPARE(b.knots.size(), 1);
        QCOMPARE(b.knots[0].Center, QPoint(6, 4));
        // Only the first stitch is taken: the second ends at x 8 on the doubled grid, past the
        // rectangle's right edge at 2 * 2 = 4.
        QCOMPARE(b.backStitches.size(), 1);
        QCOMPARE(b.backStitches[0].FromPoint, QPoint(4, 2));
        SelectionBuffer hidden;
        // With the flag false the copy takes no back stitches but still takes the knot.
        CopySelection(d.model, {-2, -1, 2, 3}, BG, false, hidden);
        QVERIFY(hidden.backStitches.isEmpty());
        QCOMPARE(hidden.knots.size(), 1);
    }

    // Cut removes elements that are not last in their lists, by position from the end.
    void cutRemovesFromTheMiddle()
    {
        TestDesign d(8, 8);
        const TColor32 red = d.store.addColor(0x0000FF);
        for (int i = 0; i < 3; ++i)
            d.model.frenchKnotAdd({QPoint(1 + 6 * i, 1), KeyColor(red), 0}, false);  // x 1, 7, 13
        d.model.updatePixel(0, 0, red, false);
        d.model.updateQPixel(1, 1, red, false);
        // Cut changes go through the DesignUndoTarget, and CutSelection returns a CutRecord of
        // what it took.
        DesignUndoTarget t(d.model);
        SelectionBuffer b;
        // The rectangle {0, 0, 2, 2} reaches x 4 on the doubled grid, so of the knots at x 1, 7
        // and 13 only the first is cut; the record keeps its Index 0 and the knot at 7 becomes the
        // list's first.
        const CutRecord rec = CutSelection(t, d.model, {0, 0, 2, 2}, true, b);
        QCOMPARE(d.model.DesignFrenchKnots.size(), 2);
        QCOMPARE(d.model.DesignFrenchKnots[0].Center, QPoint(7, 1));
        QCOMPARE(rec.knots.size(), 1);
        QCOMPARE(rec.knots[0].Index, 0);
        // The design's cell and qbitmap entry are cleared to BG while the buffer keeps their
        // colour.
        QCOMPARE(d.model.FinalBitmap.at(0, 0), BG);
        QCOMPARE(d.model.QBitmap.at(1, 1), BG);
        QCOMPARE(b.bitmap.at(0, 0), KeyToCell(red));
        QCOMPARE(b.qbitmap.at(1, 1), KeyToCell(red));
        QCOMPARE(d.store.used, 1);  // the two knots left keep the colour in use
    }

    // Moves go down to a whole cell: 13 pixels is 1.625 cells and gives +1 column, -5 pixels is
    // -0.625 and gives -1 row. A moved frame keeps at least one cell in the 20 x 15 design, so x
    // stops at -3 with width 4 and at 19, y at -2 with height 3 and at 14.
    void snapping_data()
    {
        QTest::addColumn<int>("drag");
        QTest::addColumn<QRect>("start");     // cells, x, y, width, height
        QTest::addColumn<QPoint>("delta");    // pixels the frame or handle moved
        QTest::addColumn<bool>("floating");
        QTest::addColumn<QRect>("expected");
        // Design 20 x 15 cells at 8 pixels, scrolled to column 2, row 1.
        QTest::newRow("move snaps to cells") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(13, -5) << false << QRect(6, 4, 4, 3);
        QTest::newRow("move left stops at column 0") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(-400, 0) << false << QRect(-3, 5, 4, 3);
        QTest::newRow("move up stops at row 0") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(0, -400) << false << QRect(5, -2, 4, 3);
        QTest::newRow("move right stops at the last column") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(400, 0) << false << QRect(19, 5, 4, 3);
        QTest::newRow("move down stops at the last row") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(0, 400) << false << QRect(5, 14, 4, 3);
        QTest::newRow("floating moves") << int(DS::dsMove) << QRect(5, 5, 4, 3) << QPoint(16, 8) << true << QRect(7, 6, 4, 3);
        QTest::newRow("floating never resizes") << int(DS::dsSizeR) << QRect(5, 5, 4, 3) << QPoint(16, 0) << true << QRect(5, 5, 4, 3);
        // Handles also move in whole cells, 16 pixels being 2; width or height never drops below
        // 1, so -30 pixels on the right handle leaves width 1.
        QTest::newRow("right handle grows") << int(DS::dsSizeR) << QRect(5, 5, 4, 3) << QPoint(16, 0) << false << QRect(5, 5, 6, 3);
        QTest::newRow("right handle keeps one cell") << int(DS::dsSizeR) << QRect(5, 5, 4, 3) << QPoint(-30, 0) << false << QRect(5, 5, 1, 3);
        // The left handle keeps the right edge at 18 + 5 = 23 and stops at the last column, 19, so
        // the width becomes 4; likewise 30 pixels moves a left edge from 5 only to 8, keeping the
        // right edge at 9.
        QTest::newRow("left handle limited to the last column") << int(DS::dsSizeL) << QRect(18, 5, 5, 3) << QPoint(40, 0) << false << QRect(19, 5, 4, 3);
        QTest::newRow("left handle keeps one cell") << int(DS::dsSizeL) << QRect(5, 5, 4, 3) << QPoint(30, 0) << false << QRect(8, 5, 1, 3);
        QTest::newRow("top handle keeps one cell") << int(DS::dsSizeT) << QRect(5, 5, 4, 3) << QPoint(0, 40) << false << QRect(5, 7, 4, 1);
        // The bottom edge is already at -3 + 4 = 1, its least allowed value, so row 0 stays inside
        // and an 80-pixel drag up changes nothing.
        QTest::newRow("bottom handle at least row 1") << int(DS::dsSizeB) << QRect(-3, -3, 4, 4) << QPoint(0, -80) << false << QRect(-3, -3, 4, 4);
        QTest::newRow("corner handle both ways") << int(DS::dsSizeBR) << QRect(5, 5, 4, 3) << QPoint(8, 16) << false << QRect(5, 5, 5, 5);
        QTest::newRow("top-left handle") << int(DS::dsSizeTL) << QRect(5, 5, 4, 3) << QPoint(-8, -16) << false << QRect(4, 3, 5, 5);
    }
    void snapping()
    {
        QFETCH(int, drag);
        QFETCH(QRect, start);
        QFETCH(QPoint, delta);
        QFETCH(bool, floating);
        QFETCH(QRect, expected);
        FrameGeometry g{2, 1, 8, 8, 20, 15};
        CellRect sel = CellRect::fromQRect(start);
        const LayerRect old = g.frameOf(sel);
        RubberbandLayer rb;
        rb.setLocation(old);
        LayerRect got;
        // SnapSelectionFrame replaces the proposed frame n and also updates sel, which the checks
        // below read; got keeps the last frame the callback produced.
        rb.onResizing = [&](RubberbandLayer *, const LayerRect &o, LayerRect &n, DS d) {
            n = SnapSelectionFrame(g, o, n, d, floating, sel);
            got = n;
        };
        // Drag the handle that belongs to the state from where it is drawn.
        const QPoint from = [&] {
            // right and bottom lie one past the frame, so those handles are taken at right - 1 and
            // bottom - 1; a move grabs 10 pixels inside the top-left corner.
            const int l = old.left, t = old.top, r = old.right - 1, b = old.bottom - 1;
            switch (DS(drag)) {
            case DS::dsSizeL: return QPoint(l, (t + b) / 2);
            case DS::dsSizeT: return QPoint((l + r) / 2, t);
            case DS::dsSizeR: return QPoint(r, (t + b) / 2);
            case DS::dsSizeB: return QPoint((l + r) / 2, b);
            case DS::dsSizeTL: return QPoint(l, t);
            case DS::dsSizeBR: return QPoint(r, b);
            default: return QPoint(l + 10, t + 10);
            }
        }();
        // The press point must map to the intended drag state, or the row would exercise another
        // handle.
        QCOMPARE(int(rb.dragStateAt(from)), drag);
        rb.beginDrag(from);
        rb.dragTo(from + delta);
        QCOMPARE(sel.toQRect(), expected);
        // The frame on screen and the callback's result must both equal the frame of the snapped
        // cells.
        QCOMPARE(rb.location(), g.frameOf(sel));
        QCOMPARE(got, g.frameOf(sel));
    }

    void marchingAnts()
    {
        QCOMPARE(MarchingAntsPattern(0).size(), size_t(8));
        QCOMPARE(MarchingAntsPattern(1).size(), size_t(9));
        QCOMPARE(MarchingAntsPattern(2)[0], 0xFF000000u);
        QCOMPARE(MarchingAntsPattern(3)[2], 0xFF000000u);
    }

    // A motif of another palette floats in the design's nearest colours; its
    // empty cells become the design's empty value, whatever the motif used.
    void motifColoursMapToPalette()
    {
        motiflib::Motif m;
        m.background = 0xFF000000u;
        m.cells.resize(2, 1, m.background);
        m.cells.at(1, 0) = KeyToCell(TColor32(0x000000F0u));  // almost pure red
        // quarters is 4 x 2 for 2 x 1 cells, two entries per cell each way as in qbitmap.
        m.quarters.resize(4, 2, m.background);
        m.backStitches.append({QPoint(0, 0), QPoint(2, 2), TColor(0x00F00000u), 0});
        TColorDictionary palette;
        for (quint32 key : {0x000000FFu, 0x00FF0000u, 0x0000FF00u}) {
            TColorInfo c;
            c.matchColor = TColor32(key);
            palette.set(TColor32(key), c);
        }
        const quint32 white = 0xFFFFFFFFu;
        // With a palette, the motif's background becomes the given empty value in both bitmaps and
        // each colour becomes the nearest palette key: cell 0x000000F0 goes to 0x000000FF and the
        // stitch's 0x00F00000 to 0x00FF0000.
        const SelectionBuffer mapped = MotifToSelection(m, white, &palette);
        QVERIFY(mapped.present);
        QCOMPARE(mapped.bitmap.at(0, 0), white);
        QCOMPARE(mapped.bitmap.at(1, 0), KeyToCell(TColor32(0x000000FFu)));
        QCOMPARE(mapped.qbitmap.at(3, 1), white);
        QCOMPARE(mapped.backStitches.at(0).Color.value, 0x00FF0000u);
        // Same palette: colours stay as they are.
        QCOMPARE(MotifToSelection(m, white, nullptr).bitmap.at(1, 0), KeyToCell(TColor32(0x000000F0u)));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestSelectionBuffer)
#include "tst_selectionbuffer.moc"
