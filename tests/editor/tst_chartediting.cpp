// Editing on the chart of the real window: symbols that follow symbol changes
// and quarter stitches, the colour panels that follow the drawing colour, the
// draw-replace wells and filter, the colour-replacement undo step and its
// back-stitch counts, and scrolling with the wheel.
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include "document/settings/settingsstore.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"

namespace {
TColor32 K(int i) { return MainFixture::key(i); }

// Pointer positions in the view for a cell, and a click there.
QPoint cellPoint(TFMain &w, int x, int y)
{
    return {(x - w.chart().firstColumn()) * w.chart().CellWidth + 1, (y - w.chart().firstRow()) * w.chart().CellHeight + 1};
}
void click(TFMain &w, int x, int y)
{
    const QPoint p = cellPoint(w, x, y);
    w.ImageMouseDown(p.x(), p.y());
    w.ImageMouseUp(p.x(), p.y());
}

// The symbols layer's pixels over a rectangle of design cells (quarter cells when quarter).
QList<quint32> symbolPixels(TFMain &w, int x, int y, bool quarter = false)
{
    ChartView &c = w.chart();
    QList<quint32> out;
    if (!c.symbols)
        return out;
    const int cw = quarter ? c.CellWidth / 2 : c.CellWidth, ch = quarter ? c.CellHeight / 2 : c.CellHeight;
    const int x0 = quarter ? (x * c.CellWidth) / 2 - c.firstColumn() * c.CellWidth : (x - c.firstColumn()) * cw;
    const int y0 = quarter ? (y * c.CellHeight) / 2 - c.firstRow() * c.CellHeight : (y - c.firstRow()) * ch;
    const QImage &img = c.symbols->bitmap();
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            out << img.pixel(x0 + i, y0 + j);
    return out;
}
bool anyDrawn(const QList<quint32> &pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](quint32 v) { return v != 0; });
}

int rowOf(ColorPanel &p, TColor32 key)
{
    for (int i = 0; i < p.ColorSymbolList.size(); ++i)
        if (p.ColorSymbolList[i].Color == key)
            return i;
    return -1;
}
}  // namespace

class TestChartEditing : public QObject {
    Q_OBJECT
private slots:
    // Under dynamic symbol mapping a colour that goes out of use frees its
    // symbol for the next colour; when the first colour comes back it gets
    // another symbol, and the chart must show that one, not the old one.
    void freedSymbolsAreNotShownTwice()
    {
        MainFixture f;
        SettingsKey(settingsstore::openUserStore(), settingspath::Base).writeInteger(QStringLiteral("CharMapping"), 1);
        f.w->FormCreate(false);
        QCOMPARE(StitchDoc->CharMapping(), cmDynamic);
        TFMain &w = *f.w;
        w.setVisibility(true, true);
        QVERIFY(w.chart().symbols);
        DesignModel &m = w.design();
        m.updatePixel(0, 0, K(0), true);
        const int first = StitchDoc->Colors.at(K(0)).symbolIndex;
        m.updatePixel(0, 0, w.backgroundColor(), true);
        m.updatePixel(1, 0, K(1), true);
        QCOMPARE(StitchDoc->Colors.at(K(1)).symbolIndex, first);
        m.updatePixel(2, 0, K(0), true);
        QVERIFY(StitchDoc->Colors.at(K(0)).symbolIndex != first);
        QVERIFY(anyDrawn(symbolPixels(w, 1, 0)));
        QVERIFY(symbolPixels(w, 1, 0) != symbolPixels(w, 2, 0));
        // A full redraw shows the same as the cell repaints did.
        const QList<quint32> before = symbolPixels(w, 2, 0);
        w.chart().drawSymbolsLayer();
        QCOMPARE(symbolPixels(w, 2, 0), before);
    }

    // From zoom 16 on, quarter stitches show their symbols: drawn by the
    // stroke, gone on undo, back on redo, gone when erased.
    void quarterSymbolsFollowEdits()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.setVisibility(true, true);
        w.chart().setZoomIndex(10);
        QCOMPARE(w.chart().CellWidth, 16);
        StitchDoc->setDrawcolor(K(1));
        w.setToolMode(modQDraw);
        click(w, 2, 2);  // the top-left quarter of cell (2, 2)
        QCOMPARE(w.design().QBitmap.at(4, 4), KeyToCell(K(1)));
        QVERIFY(anyDrawn(symbolPixels(w, 4, 4, true)));
        QVERIFY(!anyDrawn(symbolPixels(w, 5, 5, true)));
        w.Undo1Click();
        QVERIFY(!anyDrawn(symbolPixels(w, 4, 4, true)));
        w.Redo1Click();
        QVERIFY(anyDrawn(symbolPixels(w, 4, 4, true)));
        w.setToolMode(modErase);
        click(w, 2, 2);
        QVERIFY(!anyDrawn(symbolPixels(w, 4, 4, true)));
        // Below zoom 16 quarters carry no symbols.
        w.Undo1Click();
        w.chart().setZoomIndex(6);
        QVERIFY(!anyDrawn(symbolPixels(w, 4, 4, true)));
    }

    // The pipette sets the document's drawing colour; the preview and the
    // highlight follow it, as they do for any other setter of the colour.
    void panelsFollowTheDrawingColour()
    {
        MainFixture f;
        TFMain &w = *f.w;
        ColorPanel &p = *w.colorPanel();
        w.design().updatePixel(1, 1, K(0), true);
        w.design().updatePixel(3, 1, K(2), true);
        p.GridColorsMouseDown(rowOf(p, K(0)));
        QCOMPARE(p.CurrentPxIdLabel->text(), QStringLiteral("300"));
        w.setToolMode(modPipette);
        click(w, 3, 1);
        QCOMPARE(StitchDoc->drawcolor(), K(2));
        QCOMPARE(p.CurrentPxIdLabel->text(), QStringLiteral("302"));
        QCOMPARE(p.drawColor(), K(2));
        QCOMPARE(w.chart().source().drawColor, KeyColor(K(2)));

        w.setToolMode(modHighlight);
        const RasterView &hl = w.chart().source().HighlightBitmap;
        QCOMPARE(hl.at(3, 1), w.design().FinalBitmap.at(3, 1));
        QVERIFY(hl.at(1, 1) != w.design().FinalBitmap.at(1, 1));
        StitchDoc->setDrawcolor(K(0));
        const RasterView &hl2 = w.chart().source().HighlightBitmap;
        QCOMPARE(hl2.at(1, 1), w.design().FinalBitmap.at(1, 1));
        QVERIFY(hl2.at(3, 1) != w.design().FinalBitmap.at(3, 1));
        QCOMPARE(w.chart().source().drawColor, KeyColor(K(0)));
    }

    void drawReplace_data()
    {
        QTest::addColumn<bool>("pickOld");
        QTest::addColumn<bool>("allSeries");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("nothing picked") << false << true << false;
        QTest::newRow("all series") << true << true << true;
        QTest::newRow("standard series only") << true << false << false;
    }
    // The wells are filled by choosing colours in the list while armed; the
    // series filter of the list applies; with no colour to replace nothing is
    // replaced. A disarmed well shows its colour's picture.
    void drawReplace()
    {
        QFETCH(bool, pickOld);
        QFETCH(bool, allSeries);
        QFETCH(bool, replaced);
        MainFixture f;
        TFMain &w = *f.w;
        ColorPanel &p = *w.colorPanel();
        StitchDoc->Colors.at(K(1)).colorSeriesMarker = 5;  // not the standard series
        w.design().updatePixel(1, 1, K(1), true);
        // A white thread: the value of an empty cell but for the top byte.
        const TColor32 white(0x00FFFFFFu);
        TColorInfo info = StitchDoc->Colors.at(K(0));
        info.matchColor = white;
        StitchDoc->Colors.add(white, info);
        w.design().updatePixel(2, 1, white, true);
        w.setColorTolerance(15);
        QCOMPARE(p.GetSelectedSeriesMarker(), 0);
        if (allSeries)
            p.cbColorSeries->setCurrentIndex(p.cbColorSeries->findData(-1));
        if (pickOld) {
            w.PanelColRepOldClick();
            p.GridColorsMouseDown(rowOf(p, K(1)));
            w.PanelColRepOldClick();  // disarmed: the well shows the colour's picture
            QVERIFY(!w.colorReplaceArmed(1));
            const QPixmap pic = w.findChild<QLabel *>(QStringLiteral("PanelColRepOld"))->pixmap();
            QVERIFY(!pic.isNull());
            QCOMPARE(QColor(pic.toImage().pixel(0, 0)), QColor(0, 160, 0));
        }
        w.PanelColRepNewClick();
        p.GridColorsMouseDown(rowOf(p, K(4)));
        QVERIFY(w.colorReplaceArmed(0));
        w.commands().action(QStringLiteral("ButtonReplaceSeries"))->trigger();
        click(w, 1, 1);
        click(w, 2, 1);
        QCOMPARE(w.design().FinalBitmap.at(1, 1), KeyToCell(replaced ? K(4) : K(1)));
        QCOMPARE(w.design().FinalBitmap.at(2, 1), KeyToCell(white));
    }

    // Undo and redo of a colour replacement move the back stitches' lengths
    // between the two colours, so erasing the stitch afterwards leaves both at 0.
    void replaceColourMovesBackStitchCounts()
    {
        MainFixture f;
        TFMain &w = *f.w;
        TBackStitch b{QPoint(0, 0), QPoint(4, 0), KeyColor(K(0)), 0};
        w.undoTarget().backStitchesAdd(b, true);
        // The replacement recolours through the primitives, then records.
        b.Color = KeyColor(K(1));
        w.undoTarget().backStitchesDelete(0, false);
        w.undoTarget().backStitchesInsert(0, b, false);
        w.UndoActions()->actionReplaceColor({}, {b}, K(0), K(1));
        auto counts = [&](int i) {
            const TColorInfo &c = StitchDoc->Colors.at(K(i));
            return std::make_pair(c.colorCount, c.backStitchesCount);
        };
        QCOMPARE(counts(1), std::make_pair(2.0, 4));
        w.Undo1Click();
        QCOMPARE(w.design().DesignBackStitches.at(0).Color, KeyColor(K(0)));
        QCOMPARE(counts(0), std::make_pair(2.0, 4));
        QCOMPARE(counts(1), std::make_pair(0.0, 0));
        w.Redo1Click();
        QCOMPARE(counts(0), std::make_pair(0.0, 0));
        QCOMPARE(counts(1), std::make_pair(2.0, 4));
        w.Undo1Click();
        w.undoTarget().backStitchesDelete(0, true);
        QCOMPARE(counts(0), std::make_pair(0.0, 0));
        QCOMPARE(counts(1), std::make_pair(0.0, 0));
        QCOMPARE(StitchDoc->usedColors(), 0);
    }

    void wheelScrolls_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("moved");  // columns, rows
        QTest::newRow("down") << QPoint(0, -120) << false << QPoint(0, 3);
        QTest::newRow("up at the top") << QPoint(0, 120) << false << QPoint(0, 0);
        QTest::newRow("shift sideways") << QPoint(0, -240) << true << QPoint(6, 0);
        QTest::newRow("tilt wheel") << QPoint(-120, 0) << false << QPoint(3, 0);
        QTest::newRow("half a notch") << QPoint(0, -60) << false << QPoint(0, 0);
    }
    void wheelScrolls()
    {
        QFETCH(QPoint, angle);
        QFETCH(bool, shift);
        QFETCH(QPoint, moved);
        MainFixture f;
        ChartView &c = f.w->chart();
        QVERIFY(c.VScroll->maximum() > 10);
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.ImageMain, &e);
        QCOMPARE(QPoint(c.HScroll->value(), c.VScroll->value()), moved);
        QCOMPARE(QPoint(c.firstColumn(), c.firstRow()), moved);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestChartEditing)
#include "tst_chartediting.moc"
