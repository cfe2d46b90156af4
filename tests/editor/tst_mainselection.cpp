// Selection, floating selection, whole-design edits, colour replacement and
// the design settings on the real main window: commands and their enable
// states, keys, and the generic undo check over every operation.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>

#include "document/object/stitch.h"
#include "editor/designcolors.h"
#include "editor/ui/chartview.h"
#include "editor/ui/designsettingsform.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"

namespace {

// Looks up a command by its Latin-1 name in the window's command registry; callers below
// dereference the result directly, so every name they pass must be registered.
QAction *act(TFMain &w, const char *name) { return w.commands().action(QString::fromLatin1(name)); }
void run(TFMain &w, const char *name)
{
    QAction *a = act(w, name);
    // The enabled state is checked before triggering because triggering a disabled QAction does
    // nothing, so a step that expects an available command fails here rather than silently
    // skipping the operation.
    QVERIFY2(a && a->isEnabled(), name);
    a->trigger();
}
void key(TFMain &w, int k)
{
    // Only a press with no modifiers is built; no release follows, so handlers that react to the
    // press alone are what the tests exercise.
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    // sendEvent delivers synchronously to the main window, so the key's effect on mode, undo count
    // or floating picture is complete when the next check runs.
    QApplication::sendEvent(&w, &e);
}

// Everything an operation may change.
struct Snapshot {
    // fin copies the model's FinalBitmap, one value per cell, and q copies QBitmap, the quarter
    // raster, which is twice the cell size in each direction (a 50-cell design has 100 quarter
    // columns).
    StitchRaster fin, q;
    // Back stitches and knots are kept in list order, so an operation that restores the right
    // items in a different order still counts as a change.
    QList<TBackStitch> backs;
    QList<TFrenchKnot> knots;
    QList<TRhode> rhodes;
    // The raw value of the document's background colour, compared as a number.
    quint32 background = 0;
    // The active palette's name as reported by colorsname().
    QString palette;
    int used = 0;
    // One pair per colour dictionary entry, in the dictionary's iteration order: the key's raw
    // value and its colorCount, so equal vectors mean the same colours with the same counts in the
    // same order.
    std::vector<std::pair<quint32, double>> counts;

    bool operator==(const Snapshot &o) const
    {
        // Sizes are checked first so the indexed loop below never reads past the shorter list.
        if (rhodes.size() != o.rhodes.size())
            return false;
        // Rhodes stitches are compared element by element with sameShape, in order, since TRhode
        // values are compared through that member rather than with ==.
        for (qsizetype i = 0; i < rhodes.size(); ++i)
            if (!rhodes[i].sameShape(o.rhodes[i]))
                return false;
        // Every remaining field must match exactly, including the colour counts, so an undo that
        // restores cells but not the counts still fails.
        return fin == o.fin && q == o.q && backs == o.backs && knots == o.knots && background == o.background &&
               palette == o.palette && used == o.used && counts == o.counts;
    }
};

Snapshot snap(TFMain &w)
{
    // Takes a full copy of everything an operation may change, from the window's design model and
    // from the global StitchDoc document.
    Snapshot s;
    DesignModel &m = w.design();
    s.fin = m.FinalBitmap;
    s.q = m.QBitmap;
    s.backs = m.DesignBackStitches;
    s.knots = m.DesignFrenchKnots;
    // Each shared Rhodes pointer is dereferenced and its value copied, so later edits through the
    // same pointer cannot change the snapshot.
    for (const TRhodePtr &r : m.DesignRhodes)
        s.rhodes << *r;
    s.background = StitchDoc->BackGroundColor.value;
    s.palette = StitchDoc->colorsname();
    s.used = StitchDoc->usedColors();
    // Structured binding over the dictionary's entries: k is the colour key, v its info with the
    // colorCount.
    for (const auto &[k, v] : StitchDoc->Colors)
        s.counts.emplace_back(k.value, v.colorCount);
    return s;
}

QString describe(const Snapshot &a, const Snapshot &b)
{
    // Builds a failure message of per-field equality results, plus both used-colour counts in
    // full; the rhodes item compares sizes only, so a shape difference shows as a match here while
    // operator== still fails.
    return QStringLiteral("cells %1 quarters %2 backs %3 knots %4 rhodes %5 bg %6 palette %7 used %8/%9 counts %10")
        .arg(a.fin == b.fin)
        .arg(a.q == b.q)
        .arg(a.backs == b.backs)
        .arg(a.knots == b.knots)
        .arg(a.rhodes.size() == b.rhodes.size())
        .arg(a.background == b.background)
        .arg(a.palette == b.palette)
        .arg(a.used)
        .arg(b.used)
        .arg(a.counts == b.counts);
}

// A small design with every kind of stitch near the top-left corner.
void paint(MainFixture &f)
{
    // Paints directly through the undo target and then clears the history, so the design starts
    // with no recorded steps.
    TFMain &w = *f.w;
    // Six full stitches along row 2, columns 2 to 7, cycling keys 0, 1, 2: i = 0 gives cell (2, 2)
    // key 0, i = 1 gives (3, 2) key 1, i = 3 gives (5, 2) key 0.
    for (int i = 0; i < 6; ++i)
        w.undoTarget().updatePixel(2 + i, 2, f.key(i % 3), false);
    // Colour 3 appears only in this cell, inside the rectangles the cut tests remove.
    w.undoTarget().updatePixel(3, 4, f.key(3), false);
    // Colour 4 is also placed near the bottom-right corner, outside every cut rectangle and beyond
    // the shrink rows' new borders.
    w.undoTarget().updatePixel(48, 48, f.key(4), false);
    w.undoTarget().updateQPixel(8, 8, f.key(1), false);  // cell (4, 4)
    // Quarter (9, 9) also lies in cell (4, 4), since each cell holds two quarter columns and two
    // quarter rows.
    w.undoTarget().updateQPixel(9, 9, f.key(4), false);
    w.undoTarget().updateQPixel(99, 5, f.key(4), false);  // the last quarter column and row
    w.undoTarget().updateQPixel(5, 99, f.key(4), false);
    // Back stitch points are in half-cell units: (4, 4) to (8, 6) runs from the corner of cell (2,
    // 2) to that of cell (4, 3).
    w.undoTarget().backStitchesAdd({QPoint(4, 4), QPoint(8, 6), KeyColor(f.key(2)), 0}, false);
    // Far from the corner: half-cell 30 to 34 is cells 15 to 17, outside the selection rectangles
    // used below and beyond the 20 x 15 shrink's border lines.
    w.undoTarget().backStitchesAdd({QPoint(30, 30), QPoint(34, 30), KeyColor(f.key(0)), 1}, false);
    w.undoTarget().backStitchesAdd({QPoint(6, 6), QPoint(10, 4), KeyColor(f.key(1)), 2}, false);
    // In half cells (5, 7) lies inside cell (2, 3); the cut test expects it at (3, 5) in the
    // buffer after a cut starting at cell (1, 1).
    w.undoTarget().frenchKnotAdd({QPoint(5, 7), KeyColor(f.key(0)), 0}, false);
    // This knot, at half cell 41, lies outside the cut rectangles and beyond a 20 x 15 shrink.
    w.undoTarget().frenchKnotAdd({QPoint(41, 41), KeyColor(f.key(5)), 1}, false);
    // A one-cell Rhodes stitch whose two crossing stitches span half cells 4 to 6, covering cell
    // (2, 2).
    auto r = std::make_shared<TRhode>();
    r->width = 1;
    r->height = 1;
    r->color = KeyColor(f.key(5));
    r->stitches = {{QPoint(4, 4), QPoint(6, 6), r->color, 0}, {QPoint(6, 4), QPoint(4, 6), r->color, 1}};
    w.undoTarget().RhodeAdd(r, false);
    // Clearing the history makes the undo counts checked later count only the operation under
    // test.
    w.UndoActions()->Reset();
    // Redraws the chart from the model after the direct edits, so the view matches the design
    // before any command runs.
    w.drawBitmapOnImage();
}

void select(TFMain &w, const QRect &cells)
{
    // The tool switch comes first; the selection rectangle, given in cells, is set once the
    // selection tool is active.
    w.setToolMode(modSelection);
    w.setSelectionRect(cells);
}

void pasteAt(TFMain &w, const QRect &from, QPoint to)
{
    // The copied rectangle sets the buffer's size; the selection is then moved to `to` with that
    // same size, so Paste shows the floating picture there.
    select(w, from);
    run(w, "MenuCopy");
    w.setSelectionRect(QRect(to, from.size()));
    run(w, "MenuPaste");
}

// A second palette: the test colours a little lighter, under another name.
void addOtherPalette()
{
    TColorDictionary other;
    // Copies every entry of the test palette, which the fixture is expected to provide under that
    // name; at() fails if it is absent.
    for (const auto &[k, v] : StitchDoc->ColorPalettes.at(QStringLiteral("Test Cotton v1.0"))) {
        TColorInfo c = v;
        // XOR with 0x00040404 changes the three low bytes of each key, so the new palette's keys
        // differ from the test palette's.
        const TColor32 key(k.value ^ 0x00040404u);
        // The entry's match colour is set to its own new key, and its palette name to "Other".
        c.matchColor = key;
        c.colorPalette = QStringLiteral("Other");
        other.add(key, c);
    }
    // Registered under the name the settings tests pick from the palette combo box by text.
    StitchDoc->ColorPalettes.add(QStringLiteral("Other v1.0"), other);
}

// The design settings command with the dialog's controls changed by `change`.
void settings(TFMain &w, const std::function<void(TFTemplateSettings &)> &change)
{
    // The hook stands in for the modal dialog: it applies `change` to the dialog's controls and
    // reports OK; it stays installed on the window, so a later call replaces it.
    w.askDesignSettings = [change](TFTemplateSettings &d) {
        change(d);
        return true;
    };
    run(w, "MenuPatternSettings");
}

// The insert tool: its dialog answered, then a click on a cell.
void insertAt(TFMain &w, TInsertType type, int count, QPoint cell)
{
    // Answers the insert tool's dialog with OK; type and count are set in the click tool options
    // before the command reads them.
    w.askInsert = [] { return true; };
    w.clickTools().options.insertType = type;
    w.clickTools().options.insertCount = count;
    run(w, "ButtonInsert");
    // Cell width and height may differ, so each axis uses its own size.
    const int cw = w.chart().CellWidth, ch = w.chart().CellHeight;
    // Converts a design cell to the pixel at its centre relative to the first visible column and
    // row; with a cell width of 12 and first column 0, cell column 2 maps to x = 2 * 12 + 6 = 30.
    const int px = (cell.x() - w.chart().firstColumn()) * cw + cw / 2, py = (cell.y() - w.chart().firstRow()) * ch + ch / 2;
    // Move, press and release at the same point, the order a real click arrives in, so the insert
    // tool acts on that cell.
    w.ImageMouseMove(px, py);
    w.ImageMouseDown(px, py);
    w.ImageMouseUp(px, py);
}

using Op = std::function<void(MainFixture &)>;

}  // namespace

// Registers the std::function type so QTest data columns can carry operations.
Q_DECLARE_METATYPE(Op)

class TestMainSelection : public QObject {
    Q_OBJECT
private slots:
    // Each row is an operation that undoCheck runs on the painted design; it must leave exactly
    // one undo step and change some snapshot field.
    void undoCheck_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("cut") << Op([](MainFixture &f) {
            // Cells 1 to 5 by 1 to 4: the stitches of row 2, cell (3, 4), the quarters of cell (4,
            // 4), the corner knot and the Rhodes stitch.
            select(*f.w, QRect(1, 1, 5, 4));
            run(*f.w, "MenuCut");
        });
        // Stitches right of and below the rectangle: Redo cuts exactly the rectangle again.
        QTest::newRow("cut beside stitches") << Op([](MainFixture &f) {
            // Cells 3 to 4 by 2 to 3, in the middle of row 2's stitches.
            select(*f.w, QRect(3, 2, 2, 2));
            run(*f.w, "MenuCut");
        });
        QTest::newRow("paste and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("merge over the edge") << Op([](MainFixture &f) {
            // A 5 x 4 picture at (47, 48) reaches columns 47 to 51 and rows 48 to 51, past the 50
            // x 50 design's right and bottom edges.
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(47, 48));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("merge on itself") << Op([](MainFixture &f) {
            // Pasted back onto the cells it came from; the check still requires some snapshot
            // field to differ after the merge.
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(1, 1));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("mirror and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            // Both mirrors before the merge, so the floating picture is transformed twice before
            // it is written.
            run(*f.w, "ButtonMirrorHorz");
            run(*f.w, "ButtonMirrorVert");
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("rotate and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            run(*f.w, "ButtonRotateRight");
            run(*f.w, "MenuMerge");
        });
        // The whole-design edits through the commands the user runs.
        QTest::newRow("insert columns") << Op([](MainFixture &f) { insertAt(*f.w, itColumn, 3, QPoint(2, 5)); });
        // Two rows inserted at cell row 3, left of and above parts of the painted design.
        QTest::newRow("insert rows") << Op([](MainFixture &f) { insertAt(*f.w, itRow, 2, QPoint(5, 3)); });
        QTest::newRow("shrink") << Op([](MainFixture &f) {
            settings(*f.w, [](TFTemplateSettings &d) {
                // 20 x 15 drops the cell at (48, 48), the back stitch at half cells 30 to 34 and
                // the knot at 41.
                d.EWidth->setValue(20);
                d.EHeight->setValue(15);
            });
        });
        QTest::newRow("shrink the height only") << Op([](MainFixture &f) {
            // Height 4 keeps rows 0 to 3 only, so cell (3, 4) is removed.
            settings(*f.w, [](TFTemplateSettings &d) { d.EHeight->setValue(4); });
        });
        QTest::newRow("shrink by the last column and row") << Op([](MainFixture &f) {
            settings(*f.w, [](TFTemplateSettings &d) {
                // 49 x 49 drops cell column and row 49, including quarter column and row 99 where
                // paint puts two quarters.
                d.EWidth->setValue(49);
                d.EHeight->setValue(49);
            });
        });
        QTest::newRow("grow") << Op([](MainFixture &f) {
            settings(*f.w, [](TFTemplateSettings &d) {
                // A larger size adds empty cells and must still be one undo step.
                d.EWidth->setValue(60);
                d.EHeight->setValue(55);
            });
        });
        QTest::newRow("background") << Op([](MainFixture &f) {
            settings(*f.w, [](TFTemplateSettings &d) { d.setBackgroundColor(TColor(0x00FFF0E0u)); });
        });
        QTest::newRow("palette") << Op([](MainFixture &f) {
            addOtherPalette();
            settings(*f.w, [](TFTemplateSettings &d) {
                // The palette is chosen by its text in the combo box; addOtherPalette must run
                // first so the entry exists.
                d.ComboPalette->setCurrentIndex(d.ComboPalette->findText(QStringLiteral("Other v1.0")));
            });
        });
        QTest::newRow("reduction") << Op([](MainFixture &f) {
            // Asks for two colours, so the others are mapped onto kept ones.
            settings(*f.w, [](TFTemplateSettings &d) { d.EColorsCount->setValue(2); });
        });
        // Colour 1 occurs in full stitches (column 3 and 6 of row 2), a quarter and a back stitch,
        // all changed in one step.
        QTest::newRow("replace everywhere") << Op([](MainFixture &f) { f.w->ReplaceColor(f.key(1), f.key(5)); });
        QTest::newRow("replace inside") << Op([](MainFixture &f) {
            select(*f.w, QRect(3, 1, 2, 5));
            // SelectedAreaExcluded is a global flag: false limits the replacement to the selection
            // rectangle.
            SelectedAreaExcluded = false;
            f.w->ReplaceColor(f.key(1), f.key(5));
        });
        QTest::newRow("replace outside") << Op([](MainFixture &f) {
            select(*f.w, QRect(3, 1, 2, 5));
            // True limits the replacement to cells outside the rectangle; the flag is reset
            // afterwards because it is global and would carry into later rows and tests.
            SelectedAreaExcluded = true;
            f.w->ReplaceColor(f.key(1), f.key(5));
            SelectedAreaExcluded = false;
        });
    }
    // Snapshot, operation, one undo gives the snapshot back, redo the result.
    void undoCheck()
    {
        // A fresh fixture and painted design per row, so rows cannot affect each other.
        QFETCH(Op, op);
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        const Snapshot before = snap(w);
        op(f);
        // Exactly one step per operation, so a single Undo must restore everything.
        QCOMPARE(w.UndoActions()->Count(), 1);
        const Snapshot after = snap(w);
        // Guards against an operation that changes nothing, which would make the undo and redo
        // comparisons pass trivially.
        QVERIFY(!(after == before));
        run(w, "Undo1");
        const Snapshot undone = snap(w);
        // describe names the fields that differ when the undone state is not the snapshot taken
        // before.
        QVERIFY2(undone == before, qPrintable(describe(undone, before)));
        run(w, "Redo1");
        const Snapshot redone = snap(w);
        // Redo must bring back exactly the state the operation produced, counts included.
        QVERIFY2(redone == after, qPrintable(describe(redone, after)));
        // The fixture collects reported errors; none may occur across operation, undo and redo.
        QVERIFY(f.errors.isEmpty());
    }

    void enableStatesAndKeys()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        // With the draw tool and an empty buffer, every selection command starts disabled.
        for (const char *n : {"MenuCut", "MenuCopy", "MenuPaste", "MenuMerge", "ButtonRotateLeft", "ButtonMirrorHorz"})
            QVERIFY2(!act(w, n)->isEnabled(), n);
        run(w, "ButtonSelection");
        QCOMPARE(w.mode(), modSelection);
        // The selection tool starts with a 10 x 10 rectangle at the design's top-left cell.
        QCOMPARE(w.SelectionRect(), QRect(0, 0, 10, 10));
        QVERIFY(act(w, "MenuCut")->isEnabled() && act(w, "MenuCopy")->isEnabled());
        // Paste needs a filled buffer and Merge a floating picture; neither exists yet.
        QVERIFY(!act(w, "MenuPaste")->isEnabled() && !act(w, "MenuMerge")->isEnabled());
        key(w, Qt::Key_Return);  // no floating picture: nothing is merged
        QCOMPARE(w.UndoActions()->Count(), 0);
        // Copy fills the buffer, enabling Paste but not Merge.
        run(w, "MenuCopy");
        QVERIFY(act(w, "MenuPaste")->isEnabled());
        QVERIFY(!act(w, "MenuMerge")->isEnabled());
        run(w, "MenuPaste");
        QVERIFY(w.floatingSelectionShown());
        // With a floating picture shown, merge, both rotations and both mirrors become available.
        for (const char *n : {"MenuMerge", "ButtonRotateLeft", "ButtonRotateRight", "ButtonMirrorHorz", "ButtonMirrorVert"})
            QVERIFY2(act(w, n)->isEnabled(), n);
        // A floating picture's frame only moves.
        RubberbandLayer *rb = w.chart().Rubber;
        const LayerRect loc = rb->location();
        // A drag starting just inside the frame's right edge, where a resize would start, must
        // leave the rectangle unchanged while a picture floats.
        rb->beginDrag(QPoint(loc.right - 1, (loc.top + loc.bottom) / 2));
        rb->dragTo(QPoint(loc.right + 40, (loc.top + loc.bottom) / 2));
        rb->endDrag();
        QCOMPARE(w.SelectionRect(), QRect(0, 0, 10, 10));
        rb->beginDrag(QPoint(loc.left + 20, loc.top + 20));
        // A drag from inside the frame by three cell widths and two cell heights moves the
        // rectangle by three columns and two rows, from (0, 0) to (3, 2).
        rb->dragTo(QPoint(loc.left + 20 + 3 * w.chart().CellWidth, loc.top + 20 + 2 * w.chart().CellHeight));
        rb->endDrag();
        QCOMPARE(w.SelectionRect(), QRect(3, 2, 10, 10));
        // The floating picture's layer must follow the frame exactly after the move.
        QCOMPARE(w.chart().Rubber->childLayer()->location(), w.chart().Rubber->location());
        key(w, Qt::Key_Return);
        // Return now merges, recording one undo step.
        QCOMPARE(w.UndoActions()->Count(), 1);
        QVERIFY(w.floatingSelectionShown());  // the picture stays after a merge
        key(w, Qt::Key_Escape);
        QCOMPARE(w.mode(), modDraw);
        // Escape returns to the draw tool and removes the rubber band, leaving the pointer null.
        QVERIFY(!w.chart().Rubber);
        QVERIFY(act(w, "MenuPaste")->isEnabled());
        // Counts the layers that take no mouse events; equality with the total means every
        // remaining layer is passive, so no interactive floating layer survived.
        QCOMPARE(w.chart().ImageMain->layers().count(), [&] {
            int n = 0;  // no floating layer is left behind
            for (int i = 0; i < w.chart().ImageMain->layers().count(); ++i)
                n += w.chart().ImageMain->layers().at(i)->mouseEvents() ? 0 : 1;
            return n;
        }());
        // Paste from another tool: the selection tool with the frame at the top-left visible cell.
        w.chart().setFirstColumn(7);
        w.chart().setFirstRow(4);
        run(w, "MenuPaste");
        QCOMPARE(w.mode(), modSelection);
        // Paste switches to the selection tool and places the 10 x 10 frame at the first visible
        // cell.
        QCOMPARE(w.SelectionRect(), QRect(7, 4, 10, 10));
        QVERIFY(act(w, "ButtonSelection")->isChecked() || w.mode() == modSelection);
        // Copy drops the floating picture and its cells.
        run(w, "MenuCopy");
        // Copy drops the floating picture while the buffer stays filled.
        QVERIFY(!w.floatingSelectionShown());
        QVERIFY(w.selection().present);
    }

    // Copy then Paste in the selection tool shows the picture exactly over
    // the copied cells; the buffer's empty cells let the design through.
    void pasteShowsTheBufferInPlace()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        select(w, QRect(1, 1, 5, 4));
        run(w, "MenuCopy");
        // Hidden before each capture, so only cell content is compared.
        w.chart().Rubber->setVisible(false);  // the frame's handles are not the point
        // The composited view before Paste, to compare the picture against.
        const QImage before = w.chart().ImageMain->composited();
        run(w, "MenuPaste");
        // Paste in the selection tool keeps the frame on the copied cells, (1, 1) with size 5 x 4.
        QCOMPARE(w.SelectionRect(), QRect(1, 1, 5, 4));
        w.chart().Rubber->setVisible(false);
        const QImage after = w.chart().ImageMain->composited();
        const int cw = w.chart().CellWidth;
        // Cells away from the elements, which both pictures draw in their own way.
        for (QPoint cell : {QPoint(1, 1), QPoint(5, 2), QPoint(1, 4), QPoint(4, 1)}) {
            // The centre pixel of a cell, using CellWidth for both axes.
            const QPoint px(cell.x() * cw + cw / 2, cell.y() * cw + cw / 2);
            // Only the low 24 bits are compared, so alpha differences between the layers do not
            // count.
            QVERIFY2((after.pixel(px) & 0xFFFFFFu) == (before.pixel(px) & 0xFFFFFFu), qPrintable(QStringLiteral("cell %1,%2 cw %3").arg(cell.x()).arg(cell.y()).arg(cw)));
        }
        // The raw value of design cell (5, 2), painted with colour 0.
        const quint32 v = w.design().FinalBitmap.at(5, 2);
        // A pixel two pixels in from the bottom-right corner of cell (5, 2) must show that cell's
        // colour after the paste.
        QCOMPARE(after.pixel(QPoint(5 * cw + cw - 2, 2 * cw + cw - 2)) & 0xFFFFFFu, v & 0xFFFFFFu);
    }

    void cutFillsTheBufferAndEmptiesTheDesign()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        // Used colour count before the cut, to check afterwards how many colours disappeared.
        const int used = StitchDoc->usedColors();
        // Cells 1 to 8 by 1 to 6, half cells 2 to 18 by 2 to 14.
        select(w, QRect(1, 1, 8, 6));
        run(w, "MenuCut");
        const SelectionBuffer &b = w.selection();
        QVERIFY(b.present);
        QCOMPARE(b.width(), 8);
        // Buffer cell (1, 1) is design cell (2, 2), painted with colour 0.
        QCOMPARE(b.bitmap.at(1, 1), KeyToCell(f.key(0)));
        QCOMPARE(b.knots.size(), 1);
        // The knot at half cell (5, 7) is shifted by twice the rectangle's origin (1, 1): (5 - 2,
        // 7 - 2) = (3, 5).
        QCOMPARE(b.knots[0].Center, QPoint(3, 5));
        // The back stitches from (4, 4) and (6, 6) fit the rectangle; the one at half cells 30 to
        // 34 does not and stays in the design.
        QCOMPARE(b.backStitches.size(), 2);
        QCOMPARE(b.rhodes.size(), 1);
        QCOMPARE(w.design().DesignBackStitches.size(), 1);
        QCOMPARE(w.design().DesignFrenchKnots.size(), 1);
        // The one Rhodes stitch, at half cells 4 to 6, moved into the buffer.
        QVERIFY(w.design().DesignRhodes.isEmpty());
        // Cut cells take the background value rather than being removed.
        QCOMPARE(w.design().FinalBitmap.at(2, 2), StitchDoc->BackGroundColor.value);
        // Colours 1, 2 and 3 lived only in the cut rectangle.
        QCOMPARE(StitchDoc->usedColors(), used - 3);
    }

    void replaceColorKeepsQuartersForUndo()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        // Only cell (2, 2) of the painted stitches lies in cells 0 to 2.
        select(w, QRect(0, 0, 3, 3));  // holds cell (2, 2) only
        SelectedAreaExcluded = false;
        // Replaces colour 0 inside the rectangle only.
        w.ReplaceColor(f.key(0), f.key(5));
        QCOMPARE(w.design().FinalBitmap.at(2, 2), KeyToCell(f.key(5)));
        QCOMPARE(w.design().FinalBitmap.at(5, 2), KeyToCell(f.key(0)));  // outside: unchanged
        // Leaving the selection tool makes the next replacement apply to the whole design.
        w.setToolMode(modDraw);  // the rectangle no longer counts
        w.ReplaceColor(f.key(1), f.key(2));
        // Quarter (8, 8), colour 1, is replaced as well as full stitches.
        QCOMPARE(w.design().QBitmap.at(8, 8), KeyToCell(f.key(2)));
        // Cell (3, 2) held colour 1.
        QCOMPARE(w.design().FinalBitmap.at(3, 2), KeyToCell(f.key(2)));
        run(w, "Undo1");
        // The quarter's old colour comes back with the Undo, not only the full stitches.
        QCOMPARE(w.design().QBitmap.at(8, 8), KeyToCell(f.key(1)));
        // A colour that occurs nowhere still records a step.
        const int n = w.UndoActions()->Count();
        // The source colour is meant to occur in no cell, so the step changes nothing visible.
        w.ReplaceColor(f.key(3) == f.key(4) ? f.key(0) : TColor32(0x00123456u), f.key(1));
        QCOMPARE(w.UndoActions()->Count(), n);  // redo tail dropped, one step added
    }

    void insertColumnsMovesElements()
    {
        MainFixture f;
        TFMain &w = *f.w;
        // A fresh 10 x 10 design instead of the painted one, so positions are easy to trace.
        w.CreateNewTemplate(10, 10);
        w.undoTarget().updatePixel(5, 1, f.key(0), false);
        w.undoTarget().backStitchesAdd({QPoint(10, 2), QPoint(12, 2), KeyColor(f.key(0)), 0}, false);
        w.undoTarget().frenchKnotAdd({QPoint(14, 3), KeyColor(f.key(0)), 0}, false);
        // Inserts three columns at cell column 5 directly through the undo actions, without the
        // tool.
        w.UndoActions()->actionInsert(5, itColumn, 3);
        QCOMPARE(w.design().width(), 13);
        // Cell (5, 1) moves right by three, to (8, 1).
        QCOMPARE(w.design().FinalBitmap.at(8, 1), KeyToCell(f.key(0)));
        // The inserted columns hold the background value.
        QCOMPARE(w.design().FinalBitmap.at(5, 1), StitchDoc->BackGroundColor.value);
        // A point exactly on the insert line, half cell 10 = 2 * 5, stays in place.
        QCOMPARE(w.design().DesignBackStitches[0].FromPoint.x(), 10);
        // A point beyond the line moves by two half cells per column: 12 + 2 * 3 = 18.
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint.x(), 18);
        // The knot moves the same way: 14 + 6 = 20.
        QCOMPARE(w.design().DesignFrenchKnots[0].Center.x(), 20);
        // The status panel at index 6 shows the new size.
        QVERIFY(w.statusPanel(6).contains(QStringLiteral("13x10")));
        run(w, "Undo1");
        QCOMPARE(w.design().width(), 10);
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint.x(), 12);
        // After Undo the horizontal scroll range follows the restored width of 10 columns.
        QCOMPARE(w.chart().HScroll->maximum(), 9);
    }

    void designSettings()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        // Marks the document saved so the settings command's effect on that flag can be checked.
        StitchDoc->setFileSaved(true);
        addOtherPalette();
        // OK with nothing changed: still saved, no undo step.
        w.askDesignSettings = [](TFTemplateSettings &) { return true; };
        // OK without changes must neither mark the document unsaved nor record a step.
        run(w, "MenuPatternSettings");
        QVERIFY(StitchDoc->fileSaved());
        QCOMPARE(w.UndoActions()->Count(), 0);
        // Remembered so the check below can confirm the dialog left this flag alone.
        const bool round = StitchDoc->DiamondShapeRound;
        w.askDesignSettings = [](TFTemplateSettings &d) {
            d.setBackgroundColor(TColor(0x00E0F0FFu));
            d.ComboPalette->setCurrentIndex(d.ComboPalette->findText(QStringLiteral("Other v1.0")));
            d.EColorsCount->setValue(3);
            d.EWidth->setValue(30);
            // The length edit holds 1000 times the stored value, so 12.5 is stored as 0.0125.
            d.ELen->setValue(12.5);
            d.ETitle->setText(QStringLiteral("Roses"));
            return true;
        };
        run(w, "MenuPatternSettings");
        QVERIFY(!StitchDoc->fileSaved());
        // One dialog with these changes records four undo steps; the loop below undoes all four to
        // return to the start.
        QCOMPARE(w.UndoActions()->Count(), 4);
        // The expected stored value differs from the literal given to the dialog; the test pins it
        // exactly.
        QCOMPARE(StitchDoc->BackGroundColor.value, 0xFFFFF0E0u);
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Other v1.0"));
        // The cells hold three colours; knots and Rhodes stitches keep theirs.
        QSet<quint32> cellColors;
        // Collects every non-background cell value to count the colours full stitches now use.
        for (quint32 v : w.design().FinalBitmap.pixels)
            if (v != StitchDoc->BackGroundColor.value)
                cellColors.insert(v);
        QVERIFY(cellColors.size() <= 3);
        QVERIFY(StitchDoc->usedColors() < 6);
        QCOMPARE(w.design().width(), 30);
        // Only the width was changed, so the height stays 50.
        QCOMPARE(w.design().height(), 50);
        QCOMPARE(StitchDoc->len, 0.0125);
        QCOMPARE(StitchDoc->Title, QStringLiteral("Roses"));
        // The dialog must not alter DiamondShapeRound.
        QCOMPARE(StitchDoc->DiamondShapeRound, round);
        for (int i = 0; i < 4; ++i)
            run(w, "Undo1");
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Test Cotton v1.0"));
        // Four Undos bring back the palette, the original background value and the width.
        QCOMPARE(StitchDoc->BackGroundColor.value, 0xFFFFFFFFu);
        QCOMPARE(w.design().width(), 50);
        QVERIFY(f.errors.isEmpty());
    }

    // A reduction through the design settings: the removed colours' cells and
    // back stitches take kept colours, and Undo brings back every count, the
    // back stitch's too, so that a save after Undo writes what was there.
    void reductionThroughSettings()
    {
        MainFixture f;
        TFMain &w = *f.w;
        // A fresh 10 x 10 design with colour counts of 5, 4 and 3 cells and one back stitch in a
        // fourth colour.
        w.CreateNewTemplate(10, 10);
        for (int x = 0; x < 5; ++x)
            w.undoTarget().updatePixel(x, 0, f.key(0), false);
        for (int x = 0; x < 4; ++x)
            w.undoTarget().updatePixel(x, 1, f.key(1), false);
        for (int x = 0; x < 3; ++x)
            w.undoTarget().updatePixel(x, 2, f.key(2), false);
        w.undoTarget().backStitchesAdd({QPoint(10, 10), QPoint(12, 10), KeyColor(f.key(3)), 0}, false);
        // The painting steps are cleared so only the reduction is recorded.
        w.UndoActions()->Reset();
        QCOMPARE(StitchDoc->usedColors(), 4);
        const Snapshot before = snap(w);
        // Reduces to two colours; the check below expects colours 0 and 1, the two with most
        // cells, to remain.
        settings(w, [](TFTemplateSettings &d) { d.EColorsCount->setValue(2); });
        QCOMPARE(w.UndoActions()->Count(), 1);
        QCOMPARE(StitchDoc->usedColors(), 2);
        const QSet<quint32> kept{KeyToCell(f.key(0)), KeyToCell(f.key(1))};
        for (int x = 0; x < 3; ++x)
            QVERIFY(kept.contains(w.design().FinalBitmap.at(x, 2)));
        // The back stitch of colour 3 is recoloured as well, not dropped.
        QVERIFY(kept.contains(KeyToCell(ColorKey(w.design().DesignBackStitches[0].Color))));
        // Colour 3's back stitch count drops to zero while its dictionary entry is still read with
        // at().
        QCOMPARE(w.colors().colors().at(f.key(3)).backStitchesCount, 0);
        const Snapshot reduced = snap(w);
        run(w, "Undo1");
        QCOMPARE(StitchDoc->usedColors(), 4);
        QCOMPARE(ColorKey(w.design().DesignBackStitches[0].Color), f.key(3));
        // Undo must restore the back stitch count too, not only the stitch's colour.
        QVERIFY(w.colors().colors().at(f.key(3)).backStitchesCount > 0);
        const Snapshot undone = snap(w);
        // The whole snapshot, every count included, must equal the state before the reduction.
        QVERIFY2(undone == before, qPrintable(describe(undone, before)));
        run(w, "Redo1");
        const Snapshot redone = snap(w);
        QVERIFY2(redone == reduced, qPrintable(describe(redone, reduced)));
    }

    // Undo and Redo of a background change repaint every layer over it: the
    // view equals a fresh redraw, and an empty cell shows the colour in force.
    void backgroundUndoRepaints_data()
    {
        // The tool is stored as an int and cast back to TMode in the test.
        QTest::addColumn<int>("tool");
        QTest::newRow("draw tool") << int(modDraw);
        QTest::newRow("back-stitch tool (preview layer)") << int(modBackStitch);
        QTest::newRow("line tool (preview layer)") << int(modLine);
    }
    void backgroundUndoRepaints()
    {
        QFETCH(int, tool);
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        // The back-stitch and line tools bring a preview layer, which must be repainted too.
        w.setToolMode(TMode(tool));
        const int cw = w.chart().CellWidth;
        const QPoint empty(cw + cw / 2, cw / 2);  // cell (1, 0), empty
        // The low 24 bits of the view pixel at the empty cell's centre.
        auto shown = [&] { return w.chart().ImageMain->composited().pixel(empty) & 0xFFFFFFu; };
        // Compares the current view with the result of ZoomChange, which redraws it; equality
        // means nothing was left stale.
        auto fresh = [&] {
            const QImage now = w.chart().ImageMain->composited();
            w.chart().ZoomChange();
            return now == w.chart().ImageMain->composited();
        };
        // The design starts with a white background at the empty cell.
        QCOMPARE(shown(), 0xFFFFFFu);
        settings(w, [](TFTemplateSettings &d) { d.setBackgroundColor(TColor(0x00FFF0E0u)); });
        // The empty cell shows the new background right after the settings change.
        QCOMPARE(shown(), 0xE0F0FFu);
        QVERIFY(fresh());
        run(w, "Undo1");
        // Undo restores the document's background value as well as the view.
        QCOMPARE(StitchDoc->BackGroundColor.value, 0xFFFFFFFFu);
        QCOMPARE(shown(), 0xFFFFFFu);
        QVERIFY(fresh());
        run(w, "Redo1");
        QCOMPARE(shown(), 0xE0F0FFu);
        QVERIFY(fresh());
    }

    // OK without touching a thread length keeps the stored value exactly (the
    // edit shows three decimals of 1000 times it) and the design saved; a
    // changed edit is stored, above 0.1 too.
    void threadLengths_data()
    {
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("backlen");
        QTest::addColumn<double>("baseLen");
        QTest::addColumn<double>("typed");  // into ELen; negative: untouched
        // baseLen 0.0123456 is finer than the edit's three decimals, so only an untouched edit
        // keeps it exact.
        QTest::newRow("untouched, finer than the edit") << 0.0125 << 0.15 << 0.0123456 << -1.0;
        QTest::newRow("untouched, above 0.1") << 0.5 << 2.0 << 0.25 << -1.0;
        QTest::newRow("typed 150") << 0.0125 << 0.15 << 0.0123456 << 150.0;
        QTest::newRow("typed 12.5") << 0.5 << 2.0 << 0.25 << 12.5;
    }
    void threadLengths()
    {
        QFETCH(double, len);
        QFETCH(double, backlen);
        QFETCH(double, baseLen);
        QFETCH(double, typed);
        MainFixture f;
        TFMain &w = *f.w;
        // The lengths are set directly on the document before the dialog opens, then the document
        // is marked saved.
        StitchDoc->len = len;
        StitchDoc->backlen = backlen;
        StitchDoc->baseLen = baseLen;
        StitchDoc->setFileSaved(true);
        settings(w, [typed](TFTemplateSettings &d) {
            // Negative typed values mean the edit is left as the dialog filled it.
            if (typed >= 0)
                d.ELen->setValue(typed);
        });
        // A typed value is stored divided by 1000: 150 gives 0.15, 12.5 gives 0.0125; otherwise
        // the original value must survive exactly.
        QCOMPARE(StitchDoc->len, typed >= 0 ? typed / 1000 : len);
        // backlen and baseLen are not edited in any row and must keep their values.
        QCOMPARE(StitchDoc->backlen, backlen);
        QCOMPARE(StitchDoc->baseLen, baseLen);
        // Only a typed change marks the document unsaved.
        QCOMPARE(StitchDoc->fileSaved(), typed < 0);
        // Thread length changes record no undo step.
        QCOMPARE(w.UndoActions()->Count(), 0);
    }

    // A title with characters the design file's code page lacks is accepted
    // with a warning that they will be saved as "?".
    void titleOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("warnings");
        QTest::newRow("Windows-1252 only") << QStringLiteral("Caf\u00e9 \u20ac 5") << 0;
        QTest::newRow("a check mark") << QStringLiteral("Done \u2713") << 1;
        QTest::newRow("Cyrillic") << QStringLiteral("\u0420\u043e\u0437\u0430") << 1;
        QTest::newRow("an emoji") << QStringLiteral("Rose \U0001F339") << 1;
    }
    void titleOutsideTheCodePage()
    {
        QFETCH(QString, title);
        MainFixture f;
        TFMain &w = *f.w;
        QStringList messages;
        // Captures messages the window would show, so warnings can be counted.
        w.messageHook = [&](const QString &m) { messages << m; };
        settings(w, [title](TFTemplateSettings &d) { d.ETitle->setText(title); });
        // The title is stored exactly as typed even when it causes a warning.
        QCOMPARE(StitchDoc->Title, title);
        // QTEST compares against the row's warnings column.
        QTEST(int(messages.size()), "warnings");
        if (!messages.isEmpty())
            QVERIFY(messages[0].contains(QStringLiteral("\"?\"")));
        // The same title again is not entered again: no second warning.
        settings(w, [](TFTemplateSettings &) {});
        QTEST(int(messages.size()), "warnings");
    }

    // A size change through the settings cuts the last quarter column and
    // row; Undo gives back the quarter stitches there and their counts.
    void sizeChangeKeepsTheLastQuarterColumn()
    {
        MainFixture f;
        TFMain &w = *f.w;
        // Quarters in the last quarter column (99), the one before it (98) and the last quarter
        // row (99), all colour 2.
        w.undoTarget().updateQPixel(99, 5, f.key(2), false);
        w.undoTarget().updateQPixel(98, 7, f.key(2), false);
        w.undoTarget().updateQPixel(6, 99, f.key(2), false);
        // The history is cleared so the size change is the only step to undo.
        w.UndoActions()->Reset();
        const int count = w.colors().colors().at(f.key(2)).quarterStitchesCount;
        QCOMPARE(count, 3);
        settings(w, [](TFTemplateSettings &d) {
            d.EWidth->setValue(49);
            d.EHeight->setValue(49);
        });
        // A 49 x 49 design has a 98 x 98 quarter raster, so quarter columns and rows 98 and 99 are
        // cut.
        QCOMPARE(w.design().QBitmap.width, 98);
        QCOMPARE(w.design().QBitmap.height, 98);
        // All three quarters were cut, so colour 2's quarter count falls to zero.
        QCOMPARE(w.colors().colors().at(f.key(2)).quarterStitchesCount, 0);
        run(w, "Undo1");
        QCOMPARE(w.design().QBitmap.width, 100);
        for (QPoint q : {QPoint(99, 5), QPoint(98, 7), QPoint(6, 99)})
            QCOMPARE(w.design().QBitmap.at(q.x(), q.y()), KeyToCell(f.key(2)));
        // Undo restores the quarter count to its value before the change.
        QCOMPARE(w.colors().colors().at(f.key(2)).quarterStitchesCount, count);
    }

    // A smaller size removes a back stitch as soon as one of its ends lies
    // beyond the new right or bottom border line; both ends on the line keep
    // it. Undo puts a removed one back at its old place in the list.
    void sizeChangeRemovesBackStitchesBeyond_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("kept");
        // The new size is 20 x 15 cells: border lines at half cells x 40 and y 30.
        QTest::newRow("both ends on the new corner") << QPoint(40, 30) << QPoint(38, 28) << true;
        QTest::newRow("start on the right border, end on the bottom") << QPoint(40, 2) << QPoint(2, 30) << true;
        QTest::newRow("start one beyond the width") << QPoint(41, 2) << QPoint(38, 2) << false;
        QTest::newRow("end one beyond the width") << QPoint(38, 2) << QPoint(41, 2) << false;
        QTest::newRow("start one beyond the height") << QPoint(2, 31) << QPoint(2, 28) << false;
        QTest::newRow("end one beyond the height") << QPoint(2, 28) << QPoint(2, 31) << false;
    }
    void sizeChangeRemovesBackStitchesBeyond()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, kept);
        MainFixture f;
        TFMain &w = *f.w;
        // Three stitches with the one under test in the middle, so Undo must put it back between
        // the other two.
        w.undoTarget().backStitchesAdd({QPoint(0, 0), QPoint(2, 2), KeyColor(f.key(0)), 0}, false);
        w.undoTarget().backStitchesAdd({from, to, KeyColor(f.key(3)), 1}, false);
        w.undoTarget().backStitchesAdd({QPoint(4, 4), QPoint(6, 4), KeyColor(f.key(0)), 2}, false);
        w.UndoActions()->Reset();
        const QList<TBackStitch> before = w.design().DesignBackStitches;
        // The expected list after the change: all three, or the first and last when the middle one
        // is removed.
        const QList<TBackStitch> after = kept ? before : QList<TBackStitch>{before[0], before[2]};
        settings(w, [](TFTemplateSettings &d) {
            d.EWidth->setValue(20);
            d.EHeight->setValue(15);
        });
        QCOMPARE(w.design().width(), 20);
        QCOMPARE(w.design().DesignBackStitches, after);
        // Colour 3 is used only by the middle stitch, so its back stitch count shows whether it
        // survived.
        QCOMPARE(w.colors().colors().at(f.key(3)).backStitchesCount > 0, kept);
        run(w, "Undo1");
        QCOMPARE(w.design().width(), 50);
        // Undo restores the list in its original order.
        QCOMPARE(w.design().DesignBackStitches, before);
        QVERIFY(w.colors().colors().at(f.key(3)).backStitchesCount > 0);
        run(w, "Redo1");
        QCOMPARE(w.design().DesignBackStitches, after);
    }

    // Merging changes the quarters of the merged cells only: the quarters of
    // the cells around the rectangle, right of and below it above all, stay
    // as they were, and so does Undo.
    void mergeKeepsTheQuartersAround_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("inside the design") << QPoint(20, 20);
        QTest::newRow("at the top-left corner") << QPoint(0, 0);
    }
    void mergeKeepsTheQuartersAround()
    {
        QFETCH(QPoint, at);
        MainFixture f;
        TFMain &w = *f.w;
        const quint32 bg = StitchDoc->BackGroundColor.value;
        // A 3 x 2 motif: full stitches but for an empty cell (1, 0), and a
        // quarter in its last quarter column and row.
        SelectionBuffer motif;
        // Three cells by two, with a six by four quarter raster, both filled with background.
        motif.bitmap.resize(3, 2, bg);
        motif.qbitmap.resize(6, 4, bg);
        // Full stitches in cells (0, 0), (2, 0), (0, 1) and (1, 1); cells (1, 0) and (2, 1) are
        // empty.
        for (QPoint c : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 1), QPoint(1, 1)})
            motif.bitmap.at(c.x(), c.y()) = KeyToCell(f.key(0));
        // Quarter (5, 3) lies in the empty cell (2, 1).
        motif.qbitmap.at(5, 3) = KeyToCell(f.key(5));
        // Every quarter of the rectangle and of a ring of one cell around it,
        // in three colours so that a shift shows.
        const QRect ring(2 * at - QPoint(2, 2), QSize(2 * 3 + 4, 2 * 2 + 4));
        for (int qy = ring.top(); qy <= ring.bottom(); ++qy)
            for (int qx = ring.left(); qx <= ring.right(); ++qx)
                if (qx >= 0 && qy >= 0)
                    w.undoTarget().updateQPixel(qx, qy, f.key(1 + (qx + 2 * qy) % 3), false);
        w.UndoActions()->Reset();
        const StitchRaster cellsBefore = w.design().FinalBitmap;
        const StitchRaster quartersBefore = w.design().QBitmap;
        // The floating motif is placed at the first visible cell, so the view is scrolled to `at`.
        w.chart().setFirstColumn(at.x());
        w.chart().setFirstRow(at.y());
        w.LoadFloatingSelection(motif);
        QCOMPARE(w.SelectionRect(), QRect(at, QSize(3, 2)));
        run(w, "MenuMerge");
        const StitchRaster &q = w.design().QBitmap;
        // The merged area in quarter coordinates: twice the cell origin, six by four.
        const QRect merged(2 * at, QSize(6, 4));
        for (int qy = 0; qy < q.height; ++qy)
            for (int qx = 0; qx < q.width; ++qx) {
                const QPoint p(qx, qy), inMotif = p - 2 * at;
                quint32 expected = quartersBefore.at(qx, qy);
                // Inside the merged area the motif's own quarter replaces the design's, quarters
                // under the motif's full cells are cleared to background, and those under its
                // empty cells keep their colour.
                if (merged.contains(p)) {
                    if (inMotif == QPoint(5, 3))
                        expected = KeyToCell(f.key(5));
                    else if (motif.bitmap.at(inMotif.x() / 2, inMotif.y() / 2) != bg)
                        expected = bg;
                }
                // Every quarter of the design is checked, not only those near the motif.
                QVERIFY2(q.at(qx, qy) == expected, qPrintable(QStringLiteral("quarter %1,%2").arg(qx).arg(qy)));
            }
        QCOMPARE(w.design().FinalBitmap.at(at.x(), at.y()), KeyToCell(f.key(0)));
        // Cell (1, 0) of the motif is empty, so the design cell keeps its background.
        QCOMPARE(w.design().FinalBitmap.at(at.x() + 1, at.y()), bg);
        // The motif's cell (2, 1) is empty apart from its quarter, so the full cell stays
        // background.
        QCOMPARE(w.design().FinalBitmap.at(at.x() + 2, at.y() + 1), bg);  // under the motif's quarter
        const StitchRaster quartersAfter = q;
        run(w, "Undo1");
        // Undo restores both rasters exactly.
        QVERIFY(w.design().QBitmap == quartersBefore);
        QVERIFY(w.design().FinalBitmap == cellsBefore);
        run(w, "Redo1");
        QVERIFY(w.design().QBitmap == quartersAfter);
    }

    // "Selected Area Only": cells on the rectangle's right and bottom edge
    // lines are outside; quarters count on the doubled rectangle.
    void replaceInsideTheRectangle_data()
    {
        QTest::addColumn<bool>("quarter");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("replaced");
        // The rectangle: left 2, top 2, right 5, bottom 5 (right and bottom exclusive).
        QTest::newRow("top-left cell") << false << QPoint(2, 2) << false << true;
        // Cell (4, 4) is the last cell inside a rectangle of cells 2 to 4.
        QTest::newRow("last cell inside") << false << QPoint(4, 4) << false << true;
        QTest::newRow("right edge line") << false << QPoint(5, 3) << false << false;
        QTest::newRow("bottom edge line") << false << QPoint(3, 5) << false << false;
        QTest::newRow("left of the rectangle") << false << QPoint(1, 3) << false << false;
        // With the area excluded, cells outside the rectangle are replaced, the right edge line
        // included.
        QTest::newRow("right edge line, excluded") << false << QPoint(5, 3) << true << true;
        QTest::newRow("inside, excluded") << false << QPoint(4, 4) << true << false;
        // The quarter rectangle is doubled: quarters 4 to 9, so (9, 9) is inside.
        QTest::newRow("last quarter column inside") << true << QPoint(9, 9) << false << true;
        // Quarter column 10 lies on the doubled rectangle's right edge and is outside.
        QTest::newRow("quarter on the right edge") << true << QPoint(10, 4) << false << false;
        QTest::newRow("quarter on the bottom edge") << true << QPoint(4, 10) << false << false;
        QTest::newRow("first quarter inside") << true << QPoint(4, 4) << false << true;
        QTest::newRow("quarter left of it") << true << QPoint(3, 4) << false << false;
    }
    void replaceInsideTheRectangle()
    {
        QFETCH(bool, quarter);
        QFETCH(QPoint, at);
        QFETCH(bool, excluded);
        QFETCH(bool, replaced);
        MainFixture f;
        TFMain &w = *f.w;
        // A fresh 10 x 10 design holding only the one stitch under test.
        w.CreateNewTemplate(10, 10);
        if (quarter)
            w.undoTarget().updateQPixel(at.x(), at.y(), f.key(1), false);
        else
            w.undoTarget().updatePixel(at.x(), at.y(), f.key(1), false);
        // Cells 2 to 4 in each direction.
        select(w, QRect(2, 2, 3, 3));
        SelectedAreaExcluded = excluded;
        w.ReplaceColor(f.key(1), f.key(5));
        // Reset because the flag is global and would carry into the next row.
        SelectedAreaExcluded = false;
        const StitchRaster &r = quarter ? w.design().QBitmap : w.design().FinalBitmap;
        QCOMPARE(r.at(at.x(), at.y()), KeyToCell(f.key(replaced ? 5 : 1)));
        // Each row records exactly one step, whether the stitch was replaced or not.
        QCOMPARE(w.UndoActions()->Count(), 1);
    }

    // Merging places back stitches, knots and Rhodes stitches whose points
    // lie on the design's right or bottom border line; one half cell beyond
    // drops them.
    void mergeAtTheBorder_data()
    {
        QTest::addColumn<QPoint>("firstCell");
        QTest::addColumn<int>("placed");
        // From cell 47 the motif ends at column 50, the right border: 2 * 47 + 6 = 100, on the
        // border line.
        QTest::newRow("ends on the right border") << QPoint(47, 0) << 1;
        QTest::newRow("ends on the bottom-right corner") << QPoint(47, 48) << 1;
        // From cell 48 the end point is 2 * 48 + 6 = 102, one cell beyond the border at 100.
        QTest::newRow("one cell past the right border") << QPoint(48, 0) << 0;
        // From row 49 the end point is 2 * 49 + 4 = 102, beyond the bottom border at 100.
        QTest::newRow("one cell past the bottom border") << QPoint(0, 49) << 0;
    }
    void mergeAtTheBorder()
    {
        QFETCH(QPoint, firstCell);
        QFETCH(int, placed);
        MainFixture f;
        TFMain &w = *f.w;
        SelectionBuffer motif;
        // A 3 x 2 motif with one full stitch; its elements end at half cell (6, 4), the motif's
        // bottom-right corner.
        motif.bitmap.resize(3, 2, StitchDoc->BackGroundColor.value);
        motif.qbitmap.resize(6, 4, StitchDoc->BackGroundColor.value);
        motif.bitmap.at(0, 0) = KeyToCell(f.key(2));
        motif.backStitches = {{QPoint(0, 0), QPoint(6, 4), KeyColor(f.key(1)), 0}};
        // The knot sits on that same corner point.
        motif.knots = {{QPoint(6, 4), KeyColor(f.key(1)), 0}};
        auto r = std::make_shared<TRhode>();
        r->width = 1;
        r->height = 1;
        r->color = KeyColor(f.key(3));
        // The Rhodes stitch's stitch ends at the same corner, (6, 4).
        r->stitches = {{QPoint(4, 2), QPoint(6, 4), r->color, 0}};
        motif.rhodes = {r};
        w.chart().setFirstColumn(firstCell.x());
        w.chart().setFirstRow(firstCell.y());
        w.LoadFloatingSelection(motif);
        // The motif's top-left follows the first visible cell even when the motif then reaches
        // past the design's edge.
        QCOMPARE(w.SelectionRect().topLeft(), firstCell);
        run(w, "MenuMerge");
        QCOMPARE(int(w.design().DesignBackStitches.size()), placed);
        QCOMPARE(int(w.design().DesignFrenchKnots.size()), placed);
        QCOMPARE(int(w.design().DesignRhodes.size()), placed);
        if (placed)
            QCOMPARE(w.design().DesignBackStitches[0].ToPoint, 2 * firstCell + QPoint(6, 4));
    }

    // The motif library's entry point: a motif floats at the first visible cell.
    void motifAsFloatingSelection()
    {
        MainFixture f;
        TFMain &w = *f.w;
        SelectionBuffer motif;
        motif.bitmap.resize(3, 2, StitchDoc->BackGroundColor.value);
        motif.qbitmap.resize(6, 4, StitchDoc->BackGroundColor.value);
        motif.bitmap.at(1, 1) = KeyToCell(f.key(2));
        motif.backStitches = {{QPoint(0, 0), QPoint(6, 4), KeyColor(f.key(1)), 0}};
        // Only the first column is changed; the first row stays 0.
        w.chart().setFirstColumn(5);
        w.LoadFloatingSelection(motif);
        // Loading a motif switches to the selection tool with the motif floating.
        QCOMPARE(w.mode(), modSelection);
        QVERIFY(w.floatingSelectionShown());
        QCOMPARE(w.SelectionRect(), QRect(5, 0, 3, 2));
        run(w, "MenuMerge");
        // Motif cell (1, 1) lands at design cell (5 + 1, 0 + 1) = (6, 1).
        QCOMPARE(w.design().FinalBitmap.at(6, 1), KeyToCell(f.key(2)));
        QCOMPARE(w.design().DesignBackStitches.size(), 1);
        // The back stitch's end (6, 4) shifts by twice the origin (5, 0): (16, 4).
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint, QPoint(16, 4));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainSelection)
#include "tst_mainselection.moc"
