// The colour replace tool, the palette pop-up, the Aida palette and the print
// colour dialog's cells through the real main window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "document/object/stitch.h"
#include "editor/mainfixture.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainextensions.h"
#include "palettes/ui/aidapaletteform.h"
#include "palettes/ui/cmykform.h"
#include "palettes/ui/colorreplaceform.h"
#include "palettes/ui/palettepopupform.h"
#include "services/ui/translationmanagervcl.h"

class TestColorReplaceWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    void stitch(int colour, int cells, int row)
    {
        for (int x = 0; x < cells; ++x)
            f->w->design().updatePixel(x, row, MainFixture::key(colour), true);
    }
    double count(int colour) const
    {
        const TColorInfo *i = StitchDoc->Colors.find(MainFixture::key(colour));
        return i ? i->colorCount : 0;
    }
    // Twelve greys of the design's palette, one stitch each, a few steps
    // apart: each has an equally used neighbour to merge into.
    QList<TColor32> addGreys()
    {
        QList<TColor32> greys;
        TColorDictionary *palette = StitchDoc->ColorPalettes.find(StitchDoc->colorsname());
        for (int i = 0; i < 12; ++i) {
            const TColor32 k = ColorKey(TColor::fromRgb(100 + 3 * i, 100, 100));
            TColorInfo info = StitchDoc->Colors.at(MainFixture::key(0));
            info.matchColor = k;
            info.colorID = QString::number(400 + i);
            info.colorCount = 0;
            StitchDoc->Colors.add(k, info);
            if (palette)
                palette->add(k, info);
            f->w->design().updatePixel(0, 5 + i, k, true);
            greys << k;
        }
        return greys;
    }
    void run(const QString &command)
    {
        QAction *a = f->w->commands().action(command);
        QVERIFY2(a, qPrintable(command));
        QVERIFY2(a->isEnabled(), qPrintable(command));
        a->trigger();
        QVERIFY2(f->errors.isEmpty(), qPrintable(f->errors.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        // Red used twice, orange (its nearest) four times, blue three times.
        stitch(0, 2, 0);
        stitch(3, 4, 1);
        stitch(2, 3, 2);
        f->w->colorPanel()->setDrawColor(MainFixture::key(0));
    }
    void cleanup() { f.reset(); }

    void manualReplaceIsOneUndoStep()
    {
        run(QStringLiteral("speedBtnColorReplace"));
        TFColorReplace *tool = FColorReplace();
        QVERIFY(tool->isVisible());
        QCOMPARE(tool->PageControl1->currentIndex(), 0);
        QVERIFY(tool->ColorToReplaceIsGiven);
        QCOMPARE(tool->origColor(), MainFixture::key(0));
        QVERIFY(tool->hasNewColor());
        QCOMPARE(tool->newColor(), MainFixture::key(3));
        QVERIFY(tool->slotFilled(0) && tool->slotFilled(1) && !tool->slotFilled(2));  // only used colours
        QVERIFY(tool->BitBtnReplaceToLeft->isEnabled());

        tool->BitBtnReplaceToLeft->click();
        QCOMPARE(count(0), 0.0);
        QCOMPARE(count(3), 6.0);
        run(QStringLiteral("Undo1"));
        QCOMPARE(count(0), 2.0);
        QCOMPARE(count(3), 4.0);

        // The tool follows the colour list: a press on a row sets the colour to replace.
        f->w->colorPanel()->setDrawColor(MainFixture::key(2));
        QCOMPARE(tool->origColor(), MainFixture::key(2));
        // All palette colours: unused ones are suggested, never proposed.
        tool->rbPaletteFull->click();
        QVERIFY(tool->slotFilled(4));
        QVERIFY(ColorKeyIndex(tool->newColor()) >= 0);
        QVERIFY(count(ColorKeyIndex(tool->newColor())) >= 3);
    }

    // The colour panels speak the session's language; a user colour names its number.
    void panelTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("difference");
        QTest::newRow("English") << "en" << "Amount" << "Difference";
        QTest::newRow("German") << "de" << "Anzahl" << "Abstand";
    }
    void panelTextsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, amount);
        QFETCH(QString, difference);
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
        tm->SetLanguageCode(language);
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        run(QStringLiteral("speedBtnColorReplace"));
        TFColorReplace *tool = FColorReplace();
        QCOMPARE(tool->lbOrigColor->text(), QStringLiteral("ID: 300\r\n%1: 2").arg(amount));
        // The proposal and the first suggestion: orange, four stitches, its distance with one decimal.
        const QRegularExpression orange(
            QStringLiteral("^ID: 303\r\n%1: 4\r\n%2: \\d+\\.\\d$").arg(amount, difference));
        for (const QLabel *panel : {tool->lbNewColor, tool->lbColor[0]})
            QVERIFY2(orange.match(panel->text()).hasMatch(), qPrintable(panel->text()));
        tool->userColorPicked(MainFixture::key(2));
        QCOMPARE(tool->lbColorUser->text(), QStringLiteral("ID: 302"));
        QCOMPARE(tool->lbNewColor->text(), QStringLiteral("ID: 302"));
        tool->close();
    }

    // The colour panels show their texts whole with any font and share one
    // size: 112 x 54 pixels where that holds every text, larger where not.
    void colourPanelsShowTheirTexts_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 16;
    }
    void colourPanelsShowTheirTexts()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        TFColorReplace *tool = FColorReplace();
        run(QStringLiteral("speedBtnColorReplace"));
        tool->rbPaletteFull->click();  // every suggestion filled
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        QList<QLabel *> panels = {tool->lbOrigColor, tool->lbNewColor};
        for (int i = 0; i < 8; ++i)
            panels << tool->lbColor[size_t(i)];
        QSize least(112, 54);
        for (QLabel *l : std::as_const(panels)) {
            const QWidget *tile = l->parentWidget();
            if (!l->text().isEmpty()) {
                // The text's room as the label sets it, with its margins.
                const QSize text = l->sizeHint();
                QTRY_VERIFY2(l->width() >= text.width() && l->height() >= text.height(),
                             qPrintable(QStringLiteral("%1 \"%2\": %3x%4 for %5x%6")
                                            .arg(l->objectName(), l->text())
                                            .arg(l->width()).arg(l->height()).arg(text.width()).arg(text.height())));
                least = least.expandedTo(text + tile->size() - l->size());
            }
            QCOMPARE(tile->size(), panels.first()->parentWidget()->size());
        }
        QCOMPARE(panels.first()->parentWidget()->size(), least);
        if (pointSize > 0)
            QVERIFY(least != QSize(112, 54));
        tool->close();
    }

    void messagesWithoutReplacement()
    {
        QStringList messages;
        run(QStringLiteral("speedBtnColorReplace"));
        TFColorReplace *tool = FColorReplace();
        tool->messageHook = [&](const QString &m) { messages << m; };
        f->w->colorPanel()->setDrawColor(MainFixture::key(3));  // the most used: nothing proposed
        QVERIFY(!tool->hasNewColor());
        tool->BitBtnReplaceToLeft->click();
        QCOMPARE(messages, QStringList({"No replacement color selected."}));
        QCOMPARE(count(3), 4.0);
        // A suggestion slot chosen by hand becomes the new colour.
        tool->slotClick(0);
        QVERIFY(tool->hasNewColor());
        tool->messageHook = nullptr;
    }

    void automaticPageLocksTheListAndEnds()
    {
        run(QStringLiteral("SpeedButton1"));
        TFColorReplace *tool = FColorReplace();
        QCOMPARE(tool->PageControl1->currentIndex(), 1);
        QVERIFY(tool->BitBtnAutoReplace->isEnabled());
        ColorPanel *cp = f->w->colorPanel();
        QCOMPARE(cp->ComboSort->currentIndex(), 3);
        QVERIFY(cp->RUsedColors->isChecked());
        QVERIFY(!cp->ComboSort->isEnabled());
        // The least used colour is the colour to replace.
        QCOMPARE(tool->origColor(), MainFixture::key(0));
        // Three rows: the reduction ends at once and unlocks everything.
        tool->BitBtnAutoReplace->click();
        QTRY_VERIFY_WITH_TIMEOUT(!tool->autoReduceRunning(), 60000);
        QVERIFY(cp->GridColors->isEnabled());
        QVERIFY(!tool->BitBtnStop->isEnabled());
        QCOMPARE(count(0), 2.0);
        tool->close();
        QVERIFY(cp->ComboSort->isEnabled());
    }

    // Stop ends the reduction before its next round: nothing more is merged.
    void stopEndsAutoReduce()
    {
        const QList<TColor32> greys = addGreys();
        run(QStringLiteral("SpeedButton1"));
        TFColorReplace *tool = FColorReplace();
        ColorPanel *cp = f->w->colorPanel();
        QCOMPARE(cp->GridColors->rowCount(), 15);
        tool->BitBtnAutoReplace->click();
        QVERIFY(tool->autoReduceRunning());
        QVERIFY(tool->BitBtnStop->isEnabled());
        tool->BitBtnStop->click();
        QTRY_VERIFY(!tool->autoReduceRunning());
        QVERIFY(!tool->BitBtnStop->isEnabled());
        QCOMPARE(cp->GridColors->rowCount(), 15);
        for (const TColor32 k : greys)
            QCOMPARE(StitchDoc->Colors.find(k)->colorCount, 1.0);
        QVERIFY(cp->GridColors->isEnabled());
    }

    // Without Stop the walk merges equally used colours from the least used
    // upward until ten colours are left; each merge is one undo step.
    void autoReduceMergesDownToTen()
    {
        const QList<TColor32> greys = addGreys();
        run(QStringLiteral("SpeedButton1"));
        TFColorReplace *tool = FColorReplace();
        ColorPanel *cp = f->w->colorPanel();
        tool->BitBtnAutoReplace->click();
        QTRY_VERIFY_WITH_TIMEOUT(!tool->autoReduceRunning(), 60000);
        QCOMPARE(cp->GridColors->rowCount(), 10);
        double greyStitches = 0;
        int greysLeft = 0;
        for (const TColor32 k : greys) {
            greyStitches += StitchDoc->Colors.find(k)->colorCount;
            greysLeft += StitchDoc->Colors.find(k)->colorCount > 0 ? 1 : 0;
        }
        QCOMPARE(greyStitches, 12.0);
        QCOMPARE(greysLeft, 7);
        QCOMPARE(count(0), 2.0);  // the other colours are used more often than any grey
        for (int i = 0; i < 5; ++i)
            run(QStringLiteral("Undo1"));
        for (const TColor32 k : greys)
            QCOMPARE(StitchDoc->Colors.find(k)->colorCount, 1.0);
        tool->close();
    }

    // The tool opens in the middle of the screen (its top edge shown when
    // the screen is lower than the tool).
    void toolOpensCentred()
    {
        run(QStringLiteral("speedBtnColorReplace"));
        TFColorReplace *tool = FColorReplace();
        const QRect area = f->w->screen()->availableGeometry();
        const QRect g = tool->frameGeometry();
        QVERIFY2(std::abs(g.center().x() - area.center().x()) <= 1, qPrintable(QStringLiteral("%1 in %2").arg(g.center().x()).arg(area.center().x())));
        if (g.height() <= area.height())
            QVERIFY(std::abs(g.center().y() - area.center().y()) <= 1);
        else
            QCOMPARE(g.top(), area.top());
        // A place the user gives it is kept when it comes back.
        // (A tool taller than the screen can only sit at its top edge.)
        const QPoint place = area.topLeft() + QPoint(5, g.height() < area.height() ? 7 : 0);
        tool->move(place);
        tool->close();
        run(QStringLiteral("speedBtnColorReplace"));
        QCOMPARE(tool->pos(), place);
    }

    void autoReduceDisabledWithElements()
    {
        TFrenchKnot k;
        k.Color = KeyColor(MainFixture::key(2));
        f->w->design().frenchKnotAdd(k, false);
        run(QStringLiteral("SpeedButton1"));
        QVERIFY(!FColorReplace()->BitBtnAutoReplace->isEnabled());
    }

    void palettePopupPicksDrawColour()
    {
        run(QStringLiteral("ButtonPalette"));
        TFPalette *popup = FPalette();
        QVERIFY(popup->isVisible());
        QVERIFY(f->w->commands().action(QStringLiteral("ButtonPalette"))->isChecked());
        QCOMPARE(popup->colors().size(), StitchDoc->Colors.size());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(popup->geometry()));
        // A hatched cell is ignored, a colour cell picks.
        QTRY_VERIFY(popup->gridSize().columns > 1);
        const PopupGridSize g = popup->gridSize();
        QVERIFY(g.columns * g.rows > popup->colors().size());
        popup->GridPaletteSelectCell(g.columns - 1, g.rows - 1);
        QVERIFY(!popup->PaletteFadeOut);
        const TColor32 picked = popup->colors()[1].color;
        popup->GridPaletteSelectCell(1 / g.rows, 1 % g.rows);
        QCOMPARE(StitchDoc->drawcolor(), picked);
        QTRY_VERIFY(!popup->isVisible());
        QTRY_VERIFY(!f->w->commands().action(QStringLiteral("ButtonPalette"))->isChecked());
    }

    void palettePopupForTheToolShowsUsage()
    {
        StitchDoc->PaletteViewMode = pvSymbol;
        run(QStringLiteral("speedBtnColorReplace"));
        TFColorReplace *tool = FColorReplace();
        TFPalette *popup = FPalette();
        popup->ComboPaletteView->setCurrentIndex(pvSymbol);
        tool->BitBtnShowPalette->click();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->view(), pvUsage);
        int blue = -1;
        for (int i = 0; i < popup->colors().size(); ++i)
            if (popup->colors()[i].color == MainFixture::key(2))
                blue = i;
        QVERIFY(blue >= 0);
        popup->GridPaletteSelectCell(blue / popup->gridSize().rows, blue % popup->gridSize().rows);
        QCOMPARE(tool->newColor(), MainFixture::key(2));
        QVERIFY(tool->lbNewColor->text().startsWith(QStringLiteral("ID: ")));
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(popup->view(), pvSymbol);
        QCOMPARE(popup->ComboPaletteView->currentIndex(), int(pvSymbol));
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(0));  // the main window's colour is left alone
    }

    void aidaPaletteFromTheHiddenButton()
    {
        QAction *button = f->w->commands().action(QStringLiteral("Button1"));
        QVERIFY(button && !button->isVisible());
        int items = -1, rows = -1;
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFAidaPalette *>(QApplication::activeModalWidget());
            if (!d)
                return;
            items = int(d->items().size());
            rows = d->DrawGridAidaSymbols->rowCount();
            // A cell as the screen shows it, in the screen's pixels: its
            // symbol leaves the corner on the background.
            const qreal dpr = d->devicePixelRatio();
            QImage img((QSizeF(23, 23) * dpr).toSize(), QImage::Format_RGB32);
            img.setDevicePixelRatio(dpr);
            QPainter p(&img);
            d->DrawGridAidaSymbolsDrawCell(p, 38, 2, QRect(0, 0, 23, 23), false);  // entry 128: on sky blue
            p.end();
            if (img.pixel(0, 0) != qRgb(77, 217, 255))
                items = -2;
            d->reject();
        });
        // The button is out of sight, so its action cannot fire; the window's
        // handler behind it is what the program has.
        const MainCommandHandler handler = MainCommandHandlerOf(QStringLiteral("Button1"));
        QVERIFY(handler);
        handler(*f->w);
        QCOMPARE(items, 1225);
        QCOMPARE(rows, 28);
    }

    // Print colour correction through the Tools menu: the grid shows its five
    // columns without a horizontal scroll bar; a value that is not a
    // correction ends up empty in its cell, a valid one stays as typed.
    void cmykDialogFromMainWindow()
    {
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFCMYK *>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen = true;
            // A failed check leaves the dialog; closing it ends the test instead of waiting.
            const std::unique_ptr<TFCMYK, void (*)(TFCMYK *)> closer(d, [](TFCMYK *open) {
                if (open->isVisible())
                    open->reject();
            });
            QTableWidget *g = d->GridColors;
            int columns = 0;
            for (int c = 0; c < 5; ++c)
                columns += g->columnWidth(c);
            QVERIFY(columns >= 370);
            QVERIFY2(g->viewport()->width() >= columns, qPrintable(QString::number(g->viewport()->width())));
            QVERIFY(d->rect().contains(g->geometry()));
            QVERIFY(g->verticalScrollBar()->isVisible());
            auto type = [&](int row, const QString &text) {
                g->setCurrentCell(row, 4);
                g->editItem(g->item(row, 4));
                QPointer<QLineEdit> editor = g->viewport()->findChild<QLineEdit *>();
                QVERIFY(editor);
                editor->setText(text);
                QTest::keyClick(editor, Qt::Key_Return);
                QTRY_VERIFY(!editor);  // taken and closed after the key press
            };
            const TColor32 first = d->rows()[0].Color;
            type(0, QStringLiteral("0, 100, 100, 0"));
            QCOMPARE(g->item(0, 4)->text(), QStringLiteral("0, 100, 100, 0"));
            QVERIFY(d->pending().contains(first));
            QCOMPARE(d->pending().find(first)->RGBColor, TColor::fromRgb(255, 0, 0));
            for (const QString &bad : {QStringLiteral("1,2,3"), QStringLiteral("1,2,3,4,5"), QStringLiteral("0,0,101,0"),
                                       QStringLiteral("a,b,c,d")}) {
                type(0, QStringLiteral("0,0,0,0"));
                type(0, bad);
                QCOMPARE(g->item(0, 4)->text(), QString());
                QVERIFY(!d->pending().contains(first));
            }
            type(1, QStringLiteral("0,78,70,22"));
            d->BOK->click();
        });
        run(QStringLiteral("MenuCMYKcolors"));
        QVERIFY(seen);
        QCOMPARE(StitchDoc->CMYK.size(), 1);
    }

    // The column titles and the values show whole with any font: each column
    // keeps its designed width where that holds its title and values and is
    // wider where it does not, its title one pixel wider over it, and the
    // window, fixed in size, holds all columns.
    void cmykColumnsFitTheirTexts_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 16;
    }
    void cmykColumnsFitTheirTexts()
    {
        QFETCH(int, pointSize);
        TFCMYK d(f->w.get());
        if (pointSize > 0) {
            QFont large = d.font();
            large.setPointSize(pointSize);
            d.setFont(large);
        }
        d.prepare();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTableWidget *g = d.GridColors;
        QVERIFY(g->rowCount() > 0);
        const int designed[5] = {50, 60, 80, 80, 100};
        const char *headings[5] = {"LColor", "LName", "LRGB", "LCMYK", "LNewCMYK"};
        const QFontMetrics values(g->item(0, 1)->font());
        int columns = 0;
        for (int c = 0; c < 5; ++c) {
            auto *heading = d.findChild<QLabel *>(QLatin1String(headings[c]));
            QVERIFY(heading);
            // The room a title needs: the same caption, free to take its size.
            QLabel probe(heading->text());
            probe.setFont(heading->font());
            probe.setFrameShape(heading->frameShape());
            const int title = probe.sizeHint().width();
            QVERIFY2(heading->width() >= title, headings[c]);
            const int width = g->columnWidth(c);
            bool designedHolds = title <= designed[c] + 1 || c == 4;
            for (int r = 0; c > 0 && r < g->rowCount(); ++r) {
                // Set 3 pixels in from the cell's left edge.
                const int value = values.horizontalAdvance(g->item(r, c)->text()) + 3;
                QVERIFY2(width >= value, qPrintable(g->item(r, c)->text()));
                designedHolds = designedHolds && value < designed[c];
            }
            if (designedHolds)
                QCOMPARE(width, designed[c]);
            QVERIFY(width >= designed[c]);
            if (c < 4)
                QCOMPARE(heading->width(), width + 1);
            columns += width;
        }
        QVERIFY2(g->viewport()->width() >= columns, qPrintable(QStringLiteral("%1 < %2").arg(g->viewport()->width()).arg(columns)));
        QVERIFY(g->horizontalScrollBar()->maximum() == 0);
        QCOMPARE(d.minimumWidth(), d.maximumWidth());
        if (pointSize > 0)
            QVERIFY(columns > 370);
        d.reject();
    }

    void cmykCells()
    {
        TFCMYK dialog(f->w.get());
        dialog.prepare();
        QVERIFY(!dialog.rows().isEmpty());
        QImage img(100, 24, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        dialog.GridColorsDrawCell(p, 4, 0, QRect(0, 0, 100, 24));
        dialog.GridColorsDrawCell(p, 0, 0, QRect(0, 0, 50, 24));
        p.end();
        QCOMPARE(img.pixel(99, 23), qRgb(0xD6, 0xE9, 0xFE));
        const TColor c = KeyColor(dialog.rows()[0].Color);
        QCOMPARE(img.pixel(49, 23), qRgb(c.red(), c.green(), c.blue()));
    }

private:
    static int ColorKeyIndex(TColor32 k)
    {
        for (int i = 0; i < 6; ++i)
            if (MainFixture::key(i) == k)
                return i;
        return -1;
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestColorReplaceWindows)
#include "tst_colorreplacewindows.moc"
