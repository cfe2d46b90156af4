// The colour list in the main window: rows follow colours into and out of
// use, a press sets the draw colour, counts show rounded up.
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "editor/colorlist.h"
#include "editor/ui/colorpanel.h"
#include "mainfixture.h"

class TestColorPanel : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowUse()
    {
        MainFixture f;
        ColorPanel &p = *f.w->colorPanel();
        QCOMPARE(p.GridColors->rowCount(), 6);  // "All colors" at start
        QCOMPARE(f.w->statusPanel(3), QStringLiteral("Used Colors: 0"));

        // A press on a row makes its colour the draw colour; past the last row nothing changes.
        p.GridColorsMouseDown(2);
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(2));
        p.GridColorsMouseDown(6);
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(2));

        p.RUsedColors->click();
        QCOMPARE(p.GridColors->rowCount(), 0);
        DesignModel &m = f.w->design();
        m.updatePixel(0, 0, MainFixture::key(4), true);
        m.updatePixel(1, 0, MainFixture::key(1), true);
        m.updateQPixel(0, 2, MainFixture::key(1), true);
        f.w->gridColorsRefresh();
        QCOMPARE(p.ColorSymbolList.size(), 2);
        QCOMPARE(p.ColorSymbolList[0].Color, MainFixture::key(1));  // sorted in by palette order
        QVERIFY(p.ColorSymbolList[0].SymbolBitmap);
        QCOMPARE(f.w->statusPanel(3), QStringLiteral("Used Colors: 2"));

        // By usage: 1.25 stitches of colour 1 before 1 of colour 4.
        p.ComboSort->setCurrentIndex(csUsage);
        QCOMPARE(p.ColorSymbolList[0].Color, MainFixture::key(1));
        QCOMPARE(p.ColorSymbolList[1].Color, MainFixture::key(4));

        // The last stitch of a colour goes: its row goes at once.
        m.updatePixel(0, 0, StitchDoc->BackGroundColor, true);
        QCOMPARE(p.GridColors->rowCount(), 1);
        QCOMPARE(p.ColorSymbolList[0].Color, MainFixture::key(1));

        // All colours again: every row, the used one with its bitmap.
        p.RAllColors->click();
        QCOMPARE(p.GridColors->rowCount(), 6);
        int withBitmap = 0;
        for (const TColorSymbols &e : p.ColorSymbolList)
            withBitmap += e.SymbolBitmap ? 1 : 0;
        QCOMPARE(withBitmap, 1);
        m.updatePixel(1, 0, StitchDoc->BackGroundColor, true);
        m.updateQPixel(0, 2, StitchDoc->BackGroundColor, true);
        QCOMPARE(p.GridColors->rowCount(), 6);
        for (const TColorSymbols &e : p.ColorSymbolList)
            QVERIFY(!e.SymbolBitmap);
    }

    // The draw colour's name shows whole under its number: set in the
    // largest font up to the label's height whose whole line (with what the
    // font sets above and below its characters) fits the label, smaller where
    // the name is wide.
    void drawColourNameShowsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QStringLiteral("Dusty Grey");
        QTest::newRow("wide") << QStringLiteral("Very Dark Mahogany Brown with Gold Yellow Glitter");
    }
    void drawColourNameShowsWhole()
    {
        QFETCH(QString, name);
        MainFixture f;
        TColorInfo *info = StitchDoc->Colors.find(MainFixture::key(2));
        QVERIFY(info);
        info->colorName = info->colorNameEN = name;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        f.w->colorPanel()->setDrawColor(MainFixture::key(1));
        f.w->colorPanel()->setDrawColor(MainFixture::key(2));
        QLabel *l = f.w->colorPanel()->CurrentPxNameLabel;
        QVERIFY(l->isVisible());
        QCOMPARE(l->text(), name);
        // The room the label's line of text takes, as the label sets it.
        const QSize text = QFontMetrics(l->font()).size(0, name);
        QVERIFY2(text.height() <= l->contentsRect().height(), qPrintable(QStringLiteral("%1 > %2").arg(text.height()).arg(l->height())));
        QVERIFY2(text.width() <= l->contentsRect().width(), qPrintable(QStringLiteral("%1 > %2").arg(text.width()).arg(l->width())));
        QVERIFY(l->minimumSizeHint().height() <= l->height());
        // Not smaller than it must be: a pixel more would not fit.
        QFont larger = l->font();
        larger.setPixelSize(l->font().pixelSize() + 1);
        const QSize next = QFontMetrics(larger).size(0, name);
        QVERIFY(next.height() > l->contentsRect().height() || next.width() > l->contentsRect().width());
    }

    // One stitch of every listed colour in list order from the top-left; a No changes nothing.
    void drawAllPaletteColors()
    {
        MainFixture f;
        ColorPanel &p = *f.w->colorPanel();
        DesignModel &m = f.w->design();
        int asked = 0;
        int answer = 7;
        p.askYesNoCancel = [&](const QString &) { return ++asked, answer; };
        p.AddAllPaletteColorsClick(m);
        QCOMPARE(asked, 1);
        QCOMPARE(m.FinalBitmap.at(0, 0), StitchDoc->BackGroundColor.value);
        answer = 6;
        p.AddAllPaletteColorsClick(m);
        QVERIFY(m.width() >= 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m.FinalBitmap.at(i, 0), KeyToCell(p.ColorSymbolList[i].Color));
        QCOMPARE(m.FinalBitmap.at(6, 0), StitchDoc->BackGroundColor.value);
        QCOMPARE(StitchDoc->usedColors(), 6);
        QVERIFY(!QApplication::overrideCursor());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestColorPanel)
#include "tst_colorpanel.moc"
