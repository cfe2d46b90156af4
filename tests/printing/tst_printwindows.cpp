// Printing through the real windows: the main window's Print command opens
// the print dialog, which prints an example design into a PDF file and
// exports its page pictures; the dialog's flag blocks and page choices; the
// progress window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include "document/object/stitch.h"
#include "printdialogfixture.h"
#include "printing/printrun.h"
#include "printing/ui/printinprogressform.h"
#include "printing/ui/printoptionsform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Entries of the layout that get a page of their own while only design and legend are printed.
int designAndLegendPages(const TPreview &p)
{
    int n = 0;
    for (const TMyPage &e : p.mypages)
        if (e.PrintStitches == psCrossStitchOnly || e.PrintStitches == psBackStitchOnly || e.PrintStitches == psBoth)
            ++n;
    return n;
}

}  // namespace

class TestPrintWindows : public QObject, PrintWindowFixture {
    Q_OBJECT

    static void onlyDesignAndLegend(TFPrintOptions &d)
    {
        for (QCheckBox *b : d.PageCheckBoxes)
            b->setChecked(b == d.CheckBoxDesign || b == d.CheckBoxLegend);
        d.recalc();
    }

private slots:
    void init() { openExample(); }
    void cleanup() { closeExample(); }

    void printCommandIsAvailable() { QVERIFY(!TFMain::UnbuiltCommands().contains(QStringLiteral("MenuPrint"))); }

    void printsTheDesignIntoAPdfFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pdfItem");
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("PDF file");
        QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("PDF-Datei");
    }
    void printsTheDesignIntoAPdfFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, pdfItem);
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
        tm->SetLanguageCode(language);
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        const QString pdf = f->path(QStringLiteral("heart.pdf"));
        printPrompts().pdfFile = [&](QWidget *, const QString &) { return pdf; };
        int expected = 0;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            QCOMPARE(d.ComboPrinter->itemText(d.ComboPrinter->count() - 1), pdfItem);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            onlyDesignAndLegend(d);
            expected = designAndLegendPages(d.Preview);
            QVERIFY(expected > 0);
            d.ButtonPrint->click();
            QVERIFY(d.isEnabled());
            QVERIFY(FPrintInProgress && !FPrintInProgress->isVisible());
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(PdfPageCount(pdf), expected);
        // The settings keep the item's own name, whatever language showed it.
        QCOMPARE(StitchDoc->PrintSettings.PrinterName, TFPrintOptions::pdfPrinterName());
    }

    void exportsTheDesignAsPagePictures()
    {
        const QString folder = f->path(QStringLiteral("pages/out"));
        QSize pictureSize;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            QVERIFY(d.saveToJpegs());
            QVERIFY(!d.CheckBoxTitle->isEnabled());
            QVERIFY(d.CheckBoxDesign->isChecked());
            d.ComboImageTypeDesign->setCurrentIndex(2);
            QCOMPARE(d.EFileName->text(), QStringLiteral("Heart_#.png"));
            d.EPath->setText(folder);
            d.ButtonPrint->click();
            // The fitted page, scaled evenly so that its design takes the
            // design's physical size.
            const TPrintSettings &ps = StitchDoc->PrintSettings;
            const int w = f->w->design().width(), h = f->w->design().height();
            QCOMPARE(QSize(d.Preview.pagewidthReal, d.Preview.pageheightReal),
                     QSize(ps.DesignPageJpgSettings.JPEGWidth, ps.DesignPageJpgSettings.JPEGHeight));
            pictureSize = ScaledPictureSize(
                QSize(d.Preview.pagewidthReal, d.Preview.pageheightReal),
                DesignOnlyScale(QSizeF(w * d.Preview.gridWidthPx, h * d.Preview.gridHeightPx),
                                DesignOnlyPictureSize(w, h, StitchDoc->designGrid, ps.BitmapDpi)));
            // The window announces the size that is written, not the page's.
            QCOMPARE(d.LabelDesignSizePx->text(), QStringLiteral("Expected Bitmap Size: %1 * %2 px")
                                                      .arg(pictureSize.width())
                                                      .arg(pictureSize.height()));
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files, QStringList({QStringLiteral("Heart__design_1.png")}));
        QCOMPARE(QImage(QDir(folder).filePath(files[0])).size(), pictureSize);
        // Closing wrote the export choices into the profile's settings.
        QVERIFY(StitchDoc->PrintSettings.PrintToJpg);
        QCOMPARE(StitchDoc->PrintSettings.PrintToFilePath, folder);
        QCOMPARE(StitchDoc->PrintSettings.DesignPageJpgSettings.ImageType, 2);
    }

    void invalidExportNameIsReported()
    {
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            d.EPath->setText(f->path(QStringLiteral("x")));
            d.EFileName->setText(QStringLiteral("a:b#.png"));
            d.ButtonPrint->click();
        });
        QCOMPARE(messages, QStringList({QStringLiteral("The file name is not valid.")}));
        QVERIFY(!QDir(f->path(QStringLiteral("x"))).exists());
    }

    void exportTabKeepsThePrinterPageChoice()
    {
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            for (QCheckBox *b : d.PageCheckBoxes)
                b->setChecked(b == d.CheckBoxTitle || b == d.CheckBoxInfo);
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            for (QCheckBox *b : d.PageCheckBoxes) {
                QVERIFY(!b->isEnabled());
                QCOMPARE(b->isChecked(), b == d.CheckBoxDesign || (b == d.CheckBoxLegend &&
                                                                   !d.RadioButtonLegendSeparate->isChecked()));
            }
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            for (QCheckBox *b : d.PageCheckBoxes) {
                QVERIFY(b->isEnabled());
                QCOMPARE(b->isChecked(), b == d.CheckBoxTitle || b == d.CheckBoxInfo);
            }
        });
    }

    void designAndLegendGoTogetherUnlessSeparate_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::newRow("legend under the design") << false;
        QTest::newRow("legend on its own pages") << true;
    }
    void designAndLegendGoTogetherUnlessSeparate()
    {
        QFETCH(bool, separate);
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            (separate ? d.RadioButtonLegendSeparate : d.RadioButtonLegendBotom)->click();
            d.CheckBoxDesign->setChecked(false);
            d.CheckBoxLegend->setChecked(false);
            d.CheckBoxLegend->click();
            QVERIFY(d.CheckBoxLegend->isChecked());
            QCOMPARE(d.CheckBoxDesign->isChecked(), !separate);
        });
    }

    void flagBlockRoundTrip_data()
    {
        QTest::addColumn<int>("seed");
        QTest::newRow("odd fields on") << 1;
        QTest::newRow("even fields on") << 0;
    }
    void flagBlockRoundTrip()
    {
        QFETCH(int, seed);
        withDialog([&](TFPrintOptions &d) {
            TCommonPrintSettings in;
            bool *fields[] = {&in.TitleEnabled, &in.DesignEnabled, &in.LegendEnabled, &in.LabelsEnabled,
                              &in.ColorSeriesMapEnabled, &in.InfoEnabled, &in.ContentsEnabled, &in.StepsListEnabled,
                              &in.GridEnabled, &in.SymbolsEnabled, &in.SymbolVariantsEnabled, &in.PageNumbers,
                              &in.SimpleLegend, &in.SeparateSymbolsLegend, &in.KeysWithNames, &in.LabelWithNames,
                              &in.UseRealGrid, &in.ColorsEnabled, &in.CMYKColors, &in.BackLight,
                              &in.BackStitchesEnabled, &in.BackStitchesSymbolEnabled, &in.RnodesEnabled,
                              &in.DesignPageWithTitleCom};
            int i = 0;
            for (bool *b : fields)
                *b = (i++ % 2) == seed;
            in.FrameMode = seed ? 2 : 3;
            in.RulerEnabled = in.FrameMode == 1 || in.FrameMode == 2;
            d.LoadFlagsToControls(in);
            TCommonPrintSettings out;
            d.StoreControlsToFlags(out);
            QCOMPARE(out, in);
        });
    }

    // The progress window keeps its size where the font leaves room for its
    // lines, and grows where it does not, so no line is cut.
    void progressWindowHoldsItsLines_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 20;
    }
    void progressWindowHoldsItsLines()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        TFPrintInProgress w;
        w.ProgressPage->setRange(0, 12);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Step();
        w.LabelBack->setText(QStringLiteral("Back stitches"));
        QCoreApplication::processEvents();
        const QSize least = w.layout()->totalMinimumSize();
        const bool designedHolds = least.width() <= 297 && least.height() <= 124;
        for (QLabel *l : {w.LabelPage, w.LabelBack}) {
            const QSize text = l->fontMetrics().size(0, l->text());
            QVERIFY2(l->width() >= text.width() && l->height() >= text.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 for %4x%5").arg(l->text()).arg(l->width()).arg(l->height()).arg(text.width()).arg(text.height())));
        }
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.width() >= 297 && w.height() >= 124);
        if (designedHolds)
            QCOMPARE(w.size(), QSize(297, 124));
        if (pointSize > 0)
            QVERIFY(w.height() > 124);
        w.finish();
    }

    void progressWindowCountsPages()
    {
        TFPrintInProgress w;
        w.ProgressPage->setRange(0, 5);
        w.ProgressPage->setValue(0);
        for (int i = 0; i < 3; ++i)
            w.Step();
        QCOMPARE(w.LabelPage->text(), QStringLiteral("Page 3/5"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
