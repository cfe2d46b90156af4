// The tool switch on the real window: cursors and option drop-downs per tool,
// re-choosing a tool, the highlight and shape buttons, the colour-replace
// wells, the shadow strengths, "Grid and symbols", the insert dialog, and a
// small painting session (screenshots when VELMORA_SHOTS names a folder).
#include <QtTest>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "document/files/rhodescatalogue.h"
#include "editor/rhodeicon.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/insertform.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/toolcursors.h"
#include "editor/tooloptions.h"
#include "mainfixture.h"

namespace {
bool sameCursor(const QCursor &a, int number)
{
    const QCursor b = ChartCursorShape(number);
    if (number == crDefault)
        return a.shape() == Qt::ArrowCursor;
    return a.shape() == Qt::BitmapCursor && a.pixmap().cacheKey() == b.pixmap().cacheKey();
}
QAction *act(TFMain &w, const char *name) { return w.commands().action(QString::fromLatin1(name)); }
QToolButton *btn(TFMain &w, const char *name) { return w.commands().button(QString::fromLatin1(name)); }
qint64 iconKey(TFMain &w, const char *name) { return act(w, name)->icon().cacheKey(); }
// Each tool's button; tools not listed have none.
const QMap<int, const char *> ToolButtonOf = {
    {modSelection, "ButtonSelection"}, {modCursor, "ButtonCursor"}, {modDraw, "ButtonDraw"},
    {modQDraw, "ButtonDrawQuarter"}, {modErase, "ButtonErase"}, {modPipette, "ButtonPipette"},
    {modFill, "ButtonFill"}, {modHighlight, "ButtonHighlight"}, {modBackStitch, "ButtonBackStitchDraw"},
    {modOutline, "ButtonOutline"}, {modLine, "ButtonDrawLine"}, {modRectangle, "ButtonDrawRectangle"},
    {modCircle, "ButtonDrawCircle"}, {modInlineBorder, "ButtonInlineBorder"},
    {modOutlineBorder, "ButtonOutlineBorder"}, {modInsert, "ButtonInsert"}, {modFillErase, "ButtonEraseFill"},
    {modDrawReplace, "ButtonReplaceSeries"}, {modFrenchKnot, "ButtonKnot"}, {modRhode, "ButtonRhode"}};
}  // namespace

class TestMainTools : public QObject {
    Q_OBJECT
private slots:
    void toolTable_data()
    {
        QTest::addColumn<int>("tool");
        for (int m = 0; m < TModeCount; ++m)
            QTest::newRow(qPrintable(QString::number(m))) << m;
    }
    // Every tool sets cursor, pen, tolerance and fill-factor buttons as the
    // tool table says, and shows its own button pressed.
    void toolTable()
    {
        QFETCH(int, tool);
        MainFixture f;
        TFMain &w = *f.w;
        const TMode m = TMode(tool);
        w.setToolMode(m == modFrenchKnot ? modRhode : modFrenchKnot);
        w.setToolMode(m);
        QCOMPARE(w.mode(), m);
        const ToolOptions o = ToolOptionsFor(m, w.fillMode(), BorderCornersSharp);
        QVERIFY(sameCursor(w.chart().ImageMain->cursor(), o.chartCursor));
        QVERIFY(sameCursor(f.w->findChild<QTableWidget *>("GridColors")->cursor(), o.colorListCursor));
        QCOMPARE(act(w, "DropDownPenSize")->isEnabled(), o.pen != PenButton::Disabled);
        QCOMPARE(btn(w, "DropDownPenSize")->menu() != nullptr, o.pen == PenButton::PenMenu);
        if (o.pen == PenButton::OnePixelFixed)
            QCOMPARE(iconKey(w, "DropDownPenSize"), iconKey(w, "N11"));
        QCOMPARE(act(w, "DropDownColorTolerance")->isEnabled(), o.toleranceEnabled);
        QCOMPARE(act(w, "DropDownFillFactor")->isEnabled(), o.fillMenu != FillFactorMenu::None);
        if (o.fillMenu != FillFactorMenu::None)
            QCOMPARE(act(w, "DropDownFillFactor")->toolTip(), o.fillHint);
        else
            QCOMPARE(iconKey(w, "DropDownFillFactor"), iconKey(w, "MenuRectangle"));
        QCOMPARE(w.chart().Rubber != nullptr, m == modSelection);
        QCOMPARE(w.Timer1.isActive(), m == modSelection);
        QCOMPARE(w.chart().source().highlight, m == modHighlight);
        if (UsesShapeLayer(m))
            QVERIFY(w.chart().TempLayer);
        // Exactly the current tool's button is pressed, whatever was chosen before.
        QStringList pressed;
        for (auto it = ToolButtonOf.cbegin(); it != ToolButtonOf.cend(); ++it)
            if (act(w, it.value())->isChecked())
                pressed << QString::fromLatin1(it.value());
        const char *own = ToolButtonOf.value(m, nullptr);
        QCOMPARE(pressed, own ? QStringList{QString::fromLatin1(own)} : QStringList());
    }

    // Clicking one tool button after another leaves only the last one pressed.
    void toolButtonsPressed_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("knot, then draw") << "ButtonKnot" << "ButtonDraw";
        QTest::newRow("Rhodes, then fill") << "ButtonRhode" << "ButtonFill";
        QTest::newRow("draw, then knot") << "ButtonDraw" << "ButtonKnot";
        QTest::newRow("draw, then selection") << "ButtonDraw" << "ButtonSelection";
        QTest::newRow("selection, then Rhodes") << "ButtonSelection" << "ButtonRhode";
        QTest::newRow("knot, then knot again") << "ButtonKnot" << "ButtonKnot";
    }
    void toolButtonsPressed()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        MainFixture f;
        TFMain &w = *f.w;
        for (const QString &name : {first, second}) {
            QAction *a = w.commands().action(name);
            QVERIFY(a && a->isEnabled());
            a->trigger();
        }
        QStringList pressed;
        for (const char *b : ToolButtonOf)
            if (act(w, b)->isChecked())
                pressed << QString::fromLatin1(b);
        QCOMPARE(pressed, QStringList{second});
    }

    // After New the Rhodes button shows the shape a click places, the first
    // of the catalogue; its menu shows the pictures at 36 x 36.
    void rhodesButtonAfterNew()
    {
        MainFixture f;
        TFMain &w = *f.w;
        QList<TRhodePtr> shapes;
        for (int i = 0; i < 2; ++i) {
            auto r = std::make_shared<TRhode>();
            r->name = i == 0 ? QStringLiteral("SQUARE 2 X 2") : QStringLiteral("DIAMOND");
            r->width = 2;
            r->height = 2;
            r->stitches = {{QPoint(0, 0), QPoint(4, i == 0 ? 4 : 2), TColor(), 0}};
            shapes << r;
        }
        QString error;
        QVERIFY2(SaveRhodesCatalogue(StitchDoc->RhodesPath, shapes, &error), qPrintable(error));
        auto shownIcon = [&] { return act(w, "ButtonRhode")->icon().pixmap(36, 36).toImage(); };
        act(w, "MenuNew")->trigger();
        QMenu *menu = w.findChild<QMenu *>(QStringLiteral("PopupRhodes"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), RhodeIconSize);
        const QImage first = menu->actions()[0]->icon().pixmap(36, 36).toImage();
        const QImage second = menu->actions()[1]->icon().pixmap(36, 36).toImage();
        QVERIFY(first != second);
        QCOMPARE(shownIcon(), first);
        menu->actions()[1]->trigger();
        QCOMPARE(CurrentRhode->name, QStringLiteral("DIAMOND"));
        QCOMPARE(shownIcon(), second);
        StitchDoc->setFileSaved(true);
        act(w, "MenuNew")->trigger();
        QCOMPARE(CurrentRhode->name, QStringLiteral("SQUARE 2 X 2"));
        QCOMPARE(shownIcon(), first);
        RhodesCatalogue.clear();
        CurrentRhode.reset();
    }

    // Choosing the current tool again touches nothing: not the pen picture,
    // not a pending shape preview.
    void sameToolAgainChangesNothing()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.setToolMode(modLine);
        const qint64 pen = iconKey(w, "DropDownPenSize");
        StitchDoc->setPensize(3);  // stored without the picture
        w.chart().TempLayer->clear(0xFF123456u);
        w.setToolMode(modLine);
        QCOMPARE(iconKey(w, "DropDownPenSize"), pen);
        QCOMPARE(w.chart().TempLayer->bitmap().pixel(1, 1), 0xFF123456u);
        w.setToolMode(modDraw);  // leaving the line tool clears the preview
        QVERIFY(w.chart().TempLayer->bitmap().pixel(1, 1) != 0xFF123456u);
        QCOMPARE(iconKey(w, "DropDownPenSize"), iconKey(w, "N32"));
    }

    // The pen and tolerance menus set the document values the tools receive.
    void optionMenusReachTheTools()
    {
        MainFixture f;
        TFMain &w = *f.w;
        act(w, "N32")->trigger();
        QCOMPARE(StitchDoc->pensize(), 3);
        QCOMPARE(w.paintEnv().pensize, 3);
        QCOMPARE(iconKey(w, "DropDownPenSize"), iconKey(w, "N32"));
        act(w, "MenuItem3")->trigger();
        QCOMPARE(StitchDoc->colortolerance(), 10);
        QCOMPARE(w.paintEnv().tolerance, 10);
        // Border tools fix the pen at one cell without a menu; draw offers the stored size again.
        act(w, "ButtonInlineBorder")->trigger();
        QCOMPARE(iconKey(w, "DropDownPenSize"), iconKey(w, "N11"));
        QVERIFY(!btn(w, "DropDownPenSize")->menu());
        act(w, "ButtonDraw")->trigger();
        QCOMPARE(iconKey(w, "DropDownPenSize"), iconKey(w, "N32"));
        QVERIFY(btn(w, "DropDownPenSize")->menu());
        // Corner menu of the border tools.
        act(w, "ButtonOutlineBorder")->trigger();
        act(w, "MenuCornerRound")->trigger();
        QVERIFY(!BorderCornersSharp);
        QCOMPARE(act(w, "DropDownFillFactor")->toolTip(), QStringLiteral("Corner round"));
        act(w, "MenuCornerSharp")->trigger();
        QVERIFY(BorderCornersSharp);
    }

    // The shape buttons repeat the fill mode chosen last from either menu.
    void shapeButtonsRepeatFillMode()
    {
        MainFixture f;
        TFMain &w = *f.w;
        act(w, "ButtonDrawRectangle")->trigger();
        QCOMPARE(w.mode(), modRectangle);
        QCOMPARE(w.fillMode(), fillNone);
        QCOMPARE(act(w, "DropDownFillFactor")->toolTip(), QStringLiteral("Empty rectangle"));
        QCOMPARE(iconKey(w, "DropDownFillFactor"), iconKey(w, "MenuRectangle"));
        act(w, "MenuFilledCircle")->trigger();
        QCOMPARE(w.mode(), modCircle);
        QCOMPARE(w.fillMode(), fillFull);
        QCOMPARE(iconKey(w, "DropDownFillFactor"), iconKey(w, "MenuFilledCircle"));
        act(w, "ButtonDrawRectangle")->trigger();
        QCOMPARE(w.mode(), modRectangle);
        QCOMPARE(w.fillMode(), fillFull);
        QCOMPARE(act(w, "DropDownFillFactor")->toolTip(), QStringLiteral("Filled rectangle"));
        QVERIFY(act(w, "ButtonDrawRectangle")->isChecked());
    }

    // The highlight button greys every other colour and returns to the tool before it.
    void highlightReturnsToPreviousTool()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.design().updatePixel(1, 1, MainFixture::key(0), false);
        w.design().updatePixel(2, 1, MainFixture::key(2), false);
        w.setToolMode(modFill);
        act(w, "ButtonHighlight")->trigger();
        QCOMPARE(w.mode(), modHighlight);
        const RasterView hb = w.chart().source().HighlightBitmap;
        QCOMPARE(hb.at(1, 1), w.design().FinalBitmap.at(1, 1));  // the draw colour stays
        const TColor32 grey = HighlightGrey(TColor32(w.design().FinalBitmap.at(2, 1)));
        QCOMPARE(hb.at(2, 1) & 0xFFFFFFu, grey.value & 0xFFFFFFu);
        QCOMPARE(hb.at(3, 3), w.design().FinalBitmap.at(3, 3));  // empty stays empty
        act(w, "ButtonHighlight")->trigger();
        QCOMPARE(w.mode(), modFill);
        QVERIFY(!w.chart().source().highlight);
        QVERIFY(w.chart().source().HighlightBitmap.isNull());
        QVERIFY(act(w, "ButtonFill")->isChecked());
    }

    // One click arms a side (and picks the pipette), a second disarms it,
    // the other side takes the arming over; leaving the pipette disarms.
    void colorReplaceWells()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.PanelColRepNewClick();
        QVERIFY(w.colorReplaceArmed(0));
        QCOMPARE(w.mode(), modPipette);
        w.PanelColRepNewClick();
        QVERIFY(!w.colorReplaceArmed(0));
        w.PanelColRepNewClick();
        w.PanelColRepOldClick();
        QVERIFY(!w.colorReplaceArmed(0));
        QVERIFY(w.colorReplaceArmed(1));
        w.setToolMode(modDraw);
        QVERIFY(!w.colorReplaceArmed(1));
    }

    // The pipette picks the drawing colour and fills an armed well; draw-replace
    // then replaces the picked old colour by the picked new one.
    void pipetteFeedsDrawReplace()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.design().updatePixel(1, 1, MainFixture::key(0), false);
        w.design().updatePixel(3, 1, MainFixture::key(2), false);
        const int cw = w.chart().CellWidth, ch = w.chart().CellHeight;
        auto click = [&](int cx, int cy) {
            w.ImageMouseDown(cx * cw + 1, cy * ch + 1);
            w.ImageMouseUp(cx * cw + 1, cy * ch + 1);
        };
        w.PanelColRepOldClick();
        QCOMPARE(w.mode(), modPipette);
        click(1, 1);
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(0));
        w.PanelColRepNewClick();
        click(3, 1);
        click(6, 6);  // an empty cell keeps the colour
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(2));
        QCOMPARE(w.paintEnv().replaceOld, MainFixture::key(0));
        QCOMPARE(w.paintEnv().replaceNew, MainFixture::key(2));
        w.setToolMode(modDrawReplace);
        click(1, 1);
        QCOMPARE(w.design().FinalBitmap.at(1, 1), KeyToCell(MainFixture::key(2)));
    }

    // Back stitches cannot be hidden while they are drawn.
    void backStitchButtonHeldWhileDrawing()
    {
        MainFixture f;
        TFMain &w = *f.w;
        act(w, "ButtonBackStitch")->trigger();
        QVERIFY(!w.chart().backStitchesVisible());
        act(w, "ButtonBackStitchDraw")->trigger();
        QVERIFY(w.chart().backStitchesVisible());
        QVERIFY(act(w, "ButtonBackStitch")->isChecked());
        act(w, "ButtonBackStitch")->trigger();
        QVERIFY(act(w, "ButtonBackStitch")->isChecked());
        QVERIFY(w.chart().backStitchesVisible());
    }

    void shadowStrengths_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("alpha");
        QTest::newRow("10%") << 10 << 25;
        QTest::newRow("50%") << 50 << 127;
        QTest::newRow("90%") << 90 << 229;
        QTest::newRow("100%") << 100 << 255;
    }
    // A strength switches the overlay on; "0%" switches it off and keeps the strength.
    void shadowStrengths()
    {
        QFETCH(int, tag);
        QFETCH(int, alpha);
        MainFixture f;
        TFMain &w = *f.w;
        QVERIFY(!act(w, "ButtonShadow")->isEnabled());
        QImage ghost(50, 50, QImage::Format_ARGB32);
        ghost.fill(Qt::red);
        w.chart().GhostBitmap = ghost;
        w.setGhostLoaded(true);
        QVERIFY(act(w, "ButtonShadow")->isEnabled());
        QMenu *menu = w.commands().menu("PopupShadow");
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("0%"));
        w.N101Click(tag);
        QVERIFY(w.chart().showGhostLayer());
        QCOMPARE(w.chart().GhostLayer->masterAlpha(), alpha);
        QVERIFY(act(w, "ButtonShadow")->isChecked());
        menu->actions().first()->trigger();
        QVERIFY(!w.chart().showGhostLayer());
        QVERIFY(!act(w, "ButtonShadow")->isChecked());
        QCOMPARE(w.chart().ShadowAlpha, alpha);
        // The main part switches on again at the kept strength and is pressed shortly after.
        w.ButtonShadowClick();
        QVERIFY(w.chart().showGhostLayer());
        QCOMPARE(w.chart().GhostLayer->masterAlpha(), alpha);
        QTRY_VERIFY(act(w, "ButtonShadow")->isChecked());
        // After the shadow window was used the main part does nothing.
        GhostViewerShown = true;
        w.ButtonShadowClick();
        QVERIFY(w.chart().showGhostLayer());
        GhostViewerShown = false;
    }

    // With only the grid shown, "Grid and symbols" hides it; again shows both.
    void gridAndSymbolsToggle()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.setVisibility(true, false);
        act(w, "ButtonView")->trigger();
        QVERIFY(!w.chart().gridVisible());
        QVERIFY(!w.chart().symbolsVisible());
        QVERIFY(!w.chart().GridLayer);
        act(w, "ButtonView")->trigger();
        QVERIFY(w.chart().gridVisible());
        QVERIFY(w.chart().symbolsVisible());
    }

    // The insert dialog: its defaults, and OK enters the insert tool once.
    void insertDialog()
    {
        TFInsert d;
        QVERIFY(d.rows());
        QCOMPARE(d.amount(), 1);
        QCOMPARE(d.EditAmount->minimum(), 1);
        QCOMPARE(d.EditAmount->maximum(), 32767);
        QCOMPARE(d.windowTitle(), QStringLiteral("Insert row/column"));

        MainFixture f;
        TFMain &w = *f.w;
        bool answer = false;
        w.askInsert = [&] { return answer; };
        w.setToolMode(modErase);
        act(w, "ButtonInsert")->trigger();
        QCOMPARE(w.mode(), modErase);
        QVERIFY(!act(w, "ButtonInsert")->isChecked());
        answer = true;
        act(w, "ButtonInsert")->trigger();
        QCOMPARE(w.mode(), modInsert);
        QCOMPARE(PreviousMode, modErase);
        act(w, "ButtonInsert")->trigger();
        QCOMPARE(PreviousMode, modErase);
    }

    // Paint a two-colour motif with the mouse, erase part of it, undo and redo.
    void paintEraseUndoRedo()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString shots = qEnvironmentVariable("VELMORA_SHOTS");
        auto shot = [&](const char *name) {
            if (!shots.isEmpty())
                w.grab().save(QDir(shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        };
        if (!shots.isEmpty()) {  // the tool cursors side by side, enlarged
            QImage strip(6 * 40, 40, QImage::Format_ARGB32);
            strip.fill(QColor(90, 140, 90));
            QPainter p(&strip);
            int i = 0;
            for (int n : {crDraw, crPipette, crMove, crFill, crErase})
                p.drawPixmap(i++ * 40 + 4, 4, ChartCursorShape(n).pixmap());
            p.end();
            strip.scaled(strip.size() * 3).save(QDir(shots).filePath(QStringLiteral("0-cursors.png")));
        }
        w.chart().setZoomIndex(10);  // 16 pixels per cell
        QWidget *view = w.chart().ImageMain;
        const int z = w.chart().CellWidth;
        auto at = [&](int cx, int cy) { return QPoint(cx * z + z / 2, cy * z + z / 2); };
        // A horizontal stroke, one move event per cell as a hand would give.
        auto stroke = [&](QPoint a, QPoint b) {
            QTest::mousePress(view, Qt::LeftButton, {}, a);
            for (int x = a.x() + z; x <= b.x(); x += z)
                QTest::mouseMove(view, QPoint(x, a.y()));
            QTest::mouseRelease(view, Qt::LeftButton, {}, b);
        };
        auto *grid = w.findChild<QTableWidget *>("GridColors");
        auto chooseRow = [&](int row) {
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
        };
        // The list of all colours, so that two rows are there to choose from.
        for (QRadioButton *r : w.findChildren<QRadioButton *>())
            if (r->text().contains(QStringLiteral("All"), Qt::CaseInsensitive))
                r->click();
        QVERIFY(grid->rowCount() >= 3);
        chooseRow(0);
        const TColor32 first = StitchDoc->drawcolor();
        act(w, "ButtonDraw")->trigger();
        for (int y = 2; y <= 8; ++y)
            stroke(at(2, y), at(8, y));
        chooseRow(2);
        const TColor32 second = StitchDoc->drawcolor();
        QVERIFY(first != second);
        act(w, "N22")->trigger();
        stroke(at(4, 4), at(5, 4));
        QCOMPARE(w.design().FinalBitmap.at(2, 2), KeyToCell(first));
        QCOMPARE(w.design().FinalBitmap.at(4, 4), KeyToCell(second));
        shot("1-painted");
        act(w, "ButtonErase")->trigger();
        act(w, "N11")->trigger();
        stroke(at(2, 8), at(8, 8));
        const quint32 bg = StitchDoc->BackGroundColor.value;
        QCOMPARE(w.design().FinalBitmap.at(5, 8), bg);
        shot("2-erased");
        act(w, "Undo1")->trigger();
        QCOMPARE(w.design().FinalBitmap.at(5, 8), KeyToCell(first));
        shot("3-undone");
        act(w, "Redo1")->trigger();
        QCOMPARE(w.design().FinalBitmap.at(5, 8), bg);
        QCOMPARE(w.design().FinalBitmap.at(4, 4), KeyToCell(second));
        shot("4-redone");
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainTools)
#include "tst_maintools.moc"
