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
#include <QSpinBox>

#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/designsettingsform.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"

namespace {

QAction *act(TFMain &w, const char *name) { return w.commands().action(QString::fromLatin1(name)); }
void run(TFMain &w, const char *name)
{
    QAction *a = act(w, name);
    QVERIFY2(a && a->isEnabled(), name);
    a->trigger();
}
void key(TFMain &w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Everything an operation may change.
struct Snapshot {
    StitchRaster fin, q;
    QList<TBackStitch> backs;
    QList<TFrenchKnot> knots;
    QList<TRhode> rhodes;
    quint32 background = 0;
    QString palette;
    int used = 0;
    std::vector<std::pair<quint32, double>> counts;

    bool operator==(const Snapshot &o) const
    {
        if (rhodes.size() != o.rhodes.size())
            return false;
        for (qsizetype i = 0; i < rhodes.size(); ++i)
            if (!rhodes[i].sameShape(o.rhodes[i]))
                return false;
        return fin == o.fin && q == o.q && backs == o.backs && knots == o.knots && background == o.background &&
               palette == o.palette && used == o.used && counts == o.counts;
    }
};

Snapshot snap(TFMain &w)
{
    Snapshot s;
    DesignModel &m = w.design();
    s.fin = m.FinalBitmap;
    s.q = m.QBitmap;
    s.backs = m.DesignBackStitches;
    s.knots = m.DesignFrenchKnots;
    for (const TRhodePtr &r : m.DesignRhodes)
        s.rhodes << *r;
    s.background = StitchDoc->BackGroundColor.value;
    s.palette = StitchDoc->colorsname();
    s.used = StitchDoc->usedColors();
    for (const auto &[k, v] : StitchDoc->Colors)
        s.counts.emplace_back(k.value, v.colorCount);
    return s;
}

QString describe(const Snapshot &a, const Snapshot &b)
{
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
    TFMain &w = *f.w;
    for (int i = 0; i < 6; ++i)
        w.updatePixel(2 + i, 2, f.key(i % 3), false);
    w.updatePixel(3, 4, f.key(3), false);
    w.updatePixel(48, 48, f.key(4), false);
    w.updateQPixel(8, 8, f.key(1), false);  // cell (4, 4)
    w.updateQPixel(9, 9, f.key(4), false);
    w.backStitchesAdd({QPoint(4, 4), QPoint(8, 6), KeyColor(f.key(2)), 0}, false);
    w.backStitchesAdd({QPoint(30, 30), QPoint(34, 30), KeyColor(f.key(0)), 1}, false);
    w.backStitchesAdd({QPoint(6, 6), QPoint(10, 4), KeyColor(f.key(1)), 2}, false);
    w.frenchKnotAdd({QPoint(5, 7), KeyColor(f.key(0)), 0}, false);
    w.frenchKnotAdd({QPoint(41, 41), KeyColor(f.key(5)), 1}, false);
    auto r = std::make_shared<TRhode>();
    r->width = 1;
    r->height = 1;
    r->color = KeyColor(f.key(5));
    r->stitches = {{QPoint(4, 4), QPoint(6, 6), r->color, 0}, {QPoint(6, 4), QPoint(4, 6), r->color, 1}};
    w.RhodeAdd(r, false);
    w.UndoActions()->Reset();
    w.drawBitmapOnImage();
}

void select(TFMain &w, const QRect &cells)
{
    w.setToolMode(modSelection);
    w.setSelectionRect(cells);
}

void pasteAt(TFMain &w, const QRect &from, QPoint to)
{
    select(w, from);
    run(w, "MenuCopy");
    w.setSelectionRect(QRect(to, from.size()));
    run(w, "MenuPaste");
}

// A second palette: the test colours a little lighter, under another name.
void addOtherPalette()
{
    TColorDictionary other;
    for (const auto &[k, v] : StitchDoc->ColorPalettes.at(QStringLiteral("Test Cotton v1.0"))) {
        TColorInfo c = v;
        const TColor32 key(k.value ^ 0x00040404u);
        c.matchColor = key;
        c.colorPalette = QStringLiteral("Other");
        other.add(key, c);
    }
    StitchDoc->ColorPalettes.add(QStringLiteral("Other v1.0"), other);
}

using Op = std::function<void(MainFixture &)>;

}  // namespace

Q_DECLARE_METATYPE(Op)

class TestMainSelection : public QObject {
    Q_OBJECT
private slots:
    void undoCheck_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("cut") << Op([](MainFixture &f) {
            select(*f.w, QRect(1, 1, 5, 4));
            run(*f.w, "MenuCut");
        });
        QTest::newRow("paste and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("merge over the edge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(47, 48));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("merge on itself") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(1, 1));
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("mirror and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            run(*f.w, "ButtonMirrorHorz");
            run(*f.w, "ButtonMirrorVert");
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("rotate and merge") << Op([](MainFixture &f) {
            pasteAt(*f.w, QRect(1, 1, 5, 4), QPoint(20, 20));
            run(*f.w, "ButtonRotateRight");
            run(*f.w, "MenuMerge");
        });
        QTest::newRow("insert columns") << Op([](MainFixture &f) { f.w->UndoActions()->actionInsert(2, itColumn, 3); });
        QTest::newRow("insert rows") << Op([](MainFixture &f) { f.w->UndoActions()->actionInsert(3, itRow, 2); });
        QTest::newRow("shrink") << Op([](MainFixture &f) { f.w->UndoActions()->actionChangeDimensions(20, 15); });
        QTest::newRow("grow") << Op([](MainFixture &f) { f.w->UndoActions()->actionChangeDimensions(60, 55); });
        QTest::newRow("background") << Op([](MainFixture &) { StitchDoc->changeBackgroundColor(TColor32(0xFFE0F0FFu)); });
        QTest::newRow("palette") << Op([](MainFixture &) {
            addOtherPalette();
            StitchDoc->changePalette(QStringLiteral("Other v1.0"), -1);
        });
        QTest::newRow("reduction") << Op([](MainFixture &) { StitchDoc->reduceColors(2); });
        QTest::newRow("replace everywhere") << Op([](MainFixture &f) { f.w->ReplaceColor(f.key(1), f.key(5)); });
        QTest::newRow("replace inside") << Op([](MainFixture &f) {
            select(*f.w, QRect(3, 1, 2, 5));
            SelectedAreaExcluded = false;
            f.w->ReplaceColor(f.key(1), f.key(5));
        });
        QTest::newRow("replace outside") << Op([](MainFixture &f) {
            select(*f.w, QRect(3, 1, 2, 5));
            SelectedAreaExcluded = true;
            f.w->ReplaceColor(f.key(1), f.key(5));
            SelectedAreaExcluded = false;
        });
    }
    // Snapshot, operation, one undo gives the snapshot back, redo the result.
    void undoCheck()
    {
        QFETCH(Op, op);
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        const Snapshot before = snap(w);
        op(f);
        QCOMPARE(w.UndoActions()->Count(), 1);
        const Snapshot after = snap(w);
        QVERIFY(!(after == before));
        run(w, "Undo1");
        const Snapshot undone = snap(w);
        QVERIFY2(undone == before, qPrintable(describe(undone, before)));
        run(w, "Redo1");
        const Snapshot redone = snap(w);
        QVERIFY2(redone == after, qPrintable(describe(redone, after)));
        QVERIFY(f.errors.isEmpty());
    }

    void enableStatesAndKeys()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        for (const char *n : {"MenuCut", "MenuCopy", "MenuPaste", "MenuMerge", "ButtonRotateLeft", "ButtonMirrorHorz"})
            QVERIFY2(!act(w, n)->isEnabled(), n);
        run(w, "ButtonSelection");
        QCOMPARE(w.mode(), modSelection);
        QCOMPARE(w.SelectionRect(), QRect(0, 0, 10, 10));
        QVERIFY(act(w, "MenuCut")->isEnabled() && act(w, "MenuCopy")->isEnabled());
        QVERIFY(!act(w, "MenuPaste")->isEnabled() && !act(w, "MenuMerge")->isEnabled());
        key(w, Qt::Key_Return);  // no floating picture: nothing is merged
        QCOMPARE(w.UndoActions()->Count(), 0);
        run(w, "MenuCopy");
        QVERIFY(act(w, "MenuPaste")->isEnabled());
        QVERIFY(!act(w, "MenuMerge")->isEnabled());
        run(w, "MenuPaste");
        QVERIFY(w.floatingSelectionShown());
        for (const char *n : {"MenuMerge", "ButtonRotateLeft", "ButtonRotateRight", "ButtonMirrorHorz", "ButtonMirrorVert"})
            QVERIFY2(act(w, n)->isEnabled(), n);
        // A floating picture's frame only moves.
        RubberbandLayer *rb = w.chart().Rubber;
        const LayerRect loc = rb->location();
        rb->beginDrag(QPoint(loc.right - 1, (loc.top + loc.bottom) / 2));
        rb->dragTo(QPoint(loc.right + 40, (loc.top + loc.bottom) / 2));
        rb->endDrag();
        QCOMPARE(w.SelectionRect(), QRect(0, 0, 10, 10));
        rb->beginDrag(QPoint(loc.left + 20, loc.top + 20));
        rb->dragTo(QPoint(loc.left + 20 + 3 * w.chart().CellWidth, loc.top + 20 + 2 * w.chart().CellHeight));
        rb->endDrag();
        QCOMPARE(w.SelectionRect(), QRect(3, 2, 10, 10));
        QCOMPARE(w.chart().Rubber->childLayer()->location(), w.chart().Rubber->location());
        key(w, Qt::Key_Return);
        QCOMPARE(w.UndoActions()->Count(), 1);
        QVERIFY(w.floatingSelectionShown());  // the picture stays after a merge
        key(w, Qt::Key_Escape);
        QCOMPARE(w.mode(), modDraw);
        QVERIFY(!w.chart().Rubber);
        QVERIFY(act(w, "MenuPaste")->isEnabled());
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
        QCOMPARE(w.SelectionRect(), QRect(7, 4, 10, 10));
        QVERIFY(act(w, "ButtonSelection")->isChecked() || w.mode() == modSelection);
        // Copy drops the floating picture and its cells.
        run(w, "MenuCopy");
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
        w.chart().Rubber->setVisible(false);  // the frame's handles are not the point
        const QImage before = w.chart().ImageMain->composited();
        run(w, "MenuPaste");
        QCOMPARE(w.SelectionRect(), QRect(1, 1, 5, 4));
        w.chart().Rubber->setVisible(false);
        const QImage after = w.chart().ImageMain->composited();
        const int cw = w.chart().CellWidth;
        // Cells away from the elements, which both pictures draw in their own way.
        for (QPoint cell : {QPoint(1, 1), QPoint(5, 2), QPoint(1, 4), QPoint(4, 1)}) {
            const QPoint px(cell.x() * cw + cw / 2, cell.y() * cw + cw / 2);
            QVERIFY2((after.pixel(px) & 0xFFFFFFu) == (before.pixel(px) & 0xFFFFFFu), qPrintable(QStringLiteral("cell %1,%2 cw %3").arg(cell.x()).arg(cell.y()).arg(cw)));
        }
        const quint32 v = w.design().FinalBitmap.at(5, 2);
        QCOMPARE(after.pixel(QPoint(5 * cw + cw - 2, 2 * cw + cw - 2)) & 0xFFFFFFu, v & 0xFFFFFFu);
    }

    void cutFillsTheBufferAndEmptiesTheDesign()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        const int used = StitchDoc->usedColors();
        select(w, QRect(1, 1, 8, 6));
        run(w, "MenuCut");
        const SelectionBuffer &b = w.selection();
        QVERIFY(b.present);
        QCOMPARE(b.width(), 8);
        QCOMPARE(b.bitmap.at(1, 1), KeyToCell(f.key(0)));
        QCOMPARE(b.knots.size(), 1);
        QCOMPARE(b.knots[0].Center, QPoint(3, 5));
        QCOMPARE(b.backStitches.size(), 2);
        QCOMPARE(b.rhodes.size(), 1);
        QCOMPARE(w.design().DesignBackStitches.size(), 1);
        QCOMPARE(w.design().DesignFrenchKnots.size(), 1);
        QVERIFY(w.design().DesignRhodes.isEmpty());
        QCOMPARE(w.design().FinalBitmap.at(2, 2), StitchDoc->BackGroundColor.value);
        // Colours 1, 2 and 3 lived only in the cut rectangle.
        QCOMPARE(StitchDoc->usedColors(), used - 3);
    }

    void replaceColorKeepsQuartersForUndo()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        select(w, QRect(0, 0, 3, 3));  // holds cell (2, 2) only
        SelectedAreaExcluded = false;
        w.ReplaceColor(f.key(0), f.key(5));
        QCOMPARE(w.design().FinalBitmap.at(2, 2), KeyToCell(f.key(5)));
        QCOMPARE(w.design().FinalBitmap.at(5, 2), KeyToCell(f.key(0)));  // outside: unchanged
        w.setToolMode(modDraw);  // the rectangle no longer counts
        w.ReplaceColor(f.key(1), f.key(2));
        QCOMPARE(w.design().QBitmap.at(8, 8), KeyToCell(f.key(2)));
        QCOMPARE(w.design().FinalBitmap.at(3, 2), KeyToCell(f.key(2)));
        run(w, "Undo1");
        QCOMPARE(w.design().QBitmap.at(8, 8), KeyToCell(f.key(1)));
        // A colour that occurs nowhere still records a step.
        const int n = w.UndoActions()->Count();
        w.ReplaceColor(f.key(3) == f.key(4) ? f.key(0) : TColor32(0x00123456u), f.key(1));
        QCOMPARE(w.UndoActions()->Count(), n);  // redo tail dropped, one step added
    }

    void insertColumnsMovesElements()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.CreateNewTemplate(10, 10);
        w.updatePixel(5, 1, f.key(0), false);
        w.backStitchesAdd({QPoint(10, 2), QPoint(12, 2), KeyColor(f.key(0)), 0}, false);
        w.frenchKnotAdd({QPoint(14, 3), KeyColor(f.key(0)), 0}, false);
        w.UndoActions()->actionInsert(5, itColumn, 3);
        QCOMPARE(w.design().width(), 13);
        QCOMPARE(w.design().FinalBitmap.at(8, 1), KeyToCell(f.key(0)));
        QCOMPARE(w.design().FinalBitmap.at(5, 1), StitchDoc->BackGroundColor.value);
        QCOMPARE(w.design().DesignBackStitches[0].FromPoint.x(), 10);
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint.x(), 18);
        QCOMPARE(w.design().DesignFrenchKnots[0].Center.x(), 20);
        QVERIFY(w.statusPanel(6).contains(QStringLiteral("13x10")));
        run(w, "Undo1");
        QCOMPARE(w.design().width(), 10);
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint.x(), 12);
        QCOMPARE(w.chart().HScroll->maximum(), 9);
    }

    void designSettings()
    {
        MainFixture f;
        TFMain &w = *f.w;
        paint(f);
        StitchDoc->setFileSaved(true);
        addOtherPalette();
        // OK with nothing changed: still saved, no undo step.
        w.askDesignSettings = [](TFTemplateSettings &) { return true; };
        run(w, "MenuPatternSettings");
        QVERIFY(StitchDoc->fileSaved());
        QCOMPARE(w.UndoActions()->Count(), 0);
        const bool round = StitchDoc->DiamondShapeRound;
        w.askDesignSettings = [](TFTemplateSettings &d) {
            d.setBackgroundColor(TColor(0x00E0F0FFu));
            d.ComboPalette->setCurrentIndex(d.ComboPalette->findText(QStringLiteral("Other v1.0")));
            d.EColorsCount->setValue(3);
            d.EWidth->setValue(30);
            d.ELen->setValue(12.5);
            d.ETitle->setText(QStringLiteral("Roses"));
            return true;
        };
        run(w, "MenuPatternSettings");
        QVERIFY(!StitchDoc->fileSaved());
        QCOMPARE(w.UndoActions()->Count(), 4);
        QCOMPARE(StitchDoc->BackGroundColor.value, 0xFFFFF0E0u);
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Other v1.0"));
        // The cells hold three colours; knots and Rhodes stitches keep theirs.
        QSet<quint32> cellColors;
        for (quint32 v : w.design().FinalBitmap.pixels)
            if (v != StitchDoc->BackGroundColor.value)
                cellColors.insert(v);
        QVERIFY(cellColors.size() <= 3);
        QVERIFY(StitchDoc->usedColors() < 6);
        QCOMPARE(w.design().width(), 30);
        QCOMPARE(w.design().height(), 50);
        QCOMPARE(StitchDoc->len, 0.0125);
        QCOMPARE(StitchDoc->Title, QStringLiteral("Roses"));
        QCOMPARE(StitchDoc->DiamondShapeRound, round);
        for (int i = 0; i < 4; ++i)
            run(w, "Undo1");
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Test Cotton v1.0"));
        QCOMPARE(StitchDoc->BackGroundColor.value, 0xFFFFFFFFu);
        QCOMPARE(w.design().width(), 50);
        QVERIFY(f.errors.isEmpty());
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
        w.chart().setFirstColumn(5);
        w.LoadFloatingSelection(motif);
        QCOMPARE(w.mode(), modSelection);
        QVERIFY(w.floatingSelectionShown());
        QCOMPARE(w.SelectionRect(), QRect(5, 0, 3, 2));
        run(w, "MenuMerge");
        QCOMPARE(w.design().FinalBitmap.at(6, 1), KeyToCell(f.key(2)));
        QCOMPARE(w.design().DesignBackStitches.size(), 1);
        QCOMPARE(w.design().DesignBackStitches[0].ToPoint, QPoint(16, 4));
    }
};

QTEST_MAIN(TestMainSelection)
#include "tst_mainselection.moc"
