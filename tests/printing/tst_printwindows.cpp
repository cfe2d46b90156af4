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
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "conversion/ui/newimageform.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "printdialogfixture.h"
#include "printing/designpage.h"
#include "printing/printrun.h"
#include "printing/ui/printinprogressform.h"
#include "printing/ui/printoptionsform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Entries of the layout that get a page of their own while only design and legend are printed.
int designAndLegendPages(const TPreview &p)
{
    // Counts only the entries whose PrintStitches is cross stitch only, back stitch only or both;
    // entries with any other value are skipped. An empty layout gives 0, which the caller refuses
    // with QVERIFY(expected > 0) before printing.
    int n = 0;
    for (const TMyPage &e : p.mypages)
        if (e.PrintStitches == psCrossStitchOnly || e.PrintStitches == psBackStitchOnly || e.PrintStitches == psBoth)
            ++n;
    return n;
}

}  // namespace

// Each test starts from the example that init opens and cleanup closes, so every dialog test sees
// the same design, and messages must be empty after a successful print or export.
class TestPrintWindows : public QObject, PrintWindowFixture {
    Q_OBJECT

    // New makes the design: w x h cells of 2.5 mm in the fixture's first
    // three colours, by diagonals, a knitting chart when asked.
    void newDesign(int w, int h, bool knitting)
    {
        // The New command calls this hook instead of showing its dialog. It captures w, h and
        // knitting by reference, so it must run before newDesign returns; the checks right after
        // trigger() depend on that.
        RunNewImageDialog = [&](TFNewImage &d) {
            d.UpDown1->setValue(w);
            d.UpDown2->setValue(h);
            // The grid spin box counts hundredths of a millimetre here: 250 gives the 2.5 mm that
            // designGrid is compared with below.
            d.cbUnitMmCt->setCurrentIndex(0);
            d.UpDownNewGrid->setValue(250);
            (knitting ? d.RKnitting : d.RStitches)->setChecked(true);
            return true;
        };
        // Answers No to every question New asks, so no modal prompt waits for a user during the
        // test.
        f->w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        f->w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QCOMPARE(StitchDoc->designGrid, 2.5);
        // CellShape is global and stays at 1 after a knitting chart, which is why the test that
        // uses knitting resets it with a scope guard.
        QCOMPARE(CellShape, knitting ? 1 : 0);
        // Colour key (x + y) % 3 runs along the diagonals. For example, cell (0,1) gets key 1,
        // cell (1,1) gets key 2, and cell (1,2) gets key 0, so all three colours appear once a
        // design has at least three cells.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                f->w->design().updatePixel(x, y, MainFixture::key((x + y) % 3), false);
    }

    // Leaves only the design and legend boxes checked, then recalculates so that Preview.mypages
    // matches the new choice before anyone counts its pages.
    static void onlyDesignAndLegend(TFPrintOptions &d)
    {
        for (QCheckBox *b : d.PageCheckBoxes)
            b->setChecked(b == d.CheckBoxDesign || b == d.CheckBoxLegend);
        d.recalc();
    }

private slots:
    void init() { openExample(); }
    void cleanup() { closeExample(); }

    // UnbuiltCommands lists the menu commands that are not available; Print must not be among
    // them.
    void printCommandIsAvailable() { QVERIFY(!TFMain::UnbuiltCommands().contains(QStringLiteral("MenuPrint"))); }

    // Each row pairs a language code with the text that language gives to the PDF item in the
    // printer list.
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
        // The languages folder is taken from the source tree, so the German row reads the real
        // translation files.
        tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
        tm->SetLanguageCode(language);
        // The guard switches back to English even when a QCOMPARE fails and returns early, so
        // later tests do not run in German.
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        const QString pdf = f->path(QStringLiteral("heart.pdf"));
        // The PDF prompt returns a fixed path instead of asking, which makes printing run without
        // user input.
        printPrompts().pdfFile = [&](QWidget *, const QString &) { return pdf; };
        int expected = 0;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            // The PDF item is the last entry of the printer list, and its visible text follows the
            // current language.
            QCOMPARE(d.ComboPrinter->itemText(d.ComboPrinter->count() - 1), pdfItem);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            onlyDesignAndLegend(d);
            // The expected page count is taken after onlyDesignAndLegend has recalculated the
            // layout, so it counts the pages the Print button will produce.
            expected = designAndLegendPages(d.Preview);
            QVERIFY(expected > 0);
            d.ButtonPrint->click();
            // After the click the dialog is enabled again and the progress window exists but is
            // hidden, so printing has finished by the time click() returns.
            QVERIFY(d.isEnabled());
            QVERIFY(FPrintInProgress && !FPrintInProgress->isVisible());
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        // The PDF must have exactly one page per design-and-legend entry counted from the layout.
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
            // Choosing the Export tab turns on saving to picture files, and the title page cannot
            // be chosen there.
            QVERIFY(d.saveToJpegs());
            QVERIFY(!d.CheckBoxTitle->isEnabled());
            QVERIFY(d.CheckBoxDesign->isChecked());
            // Index 2 is the type that yields .png names. The # in the name is replaced when
            // writing, so "Heart_#.png" becomes "Heart__design_1.png".
            d.ComboImageTypeDesign->setCurrentIndex(2);
            QCOMPARE(d.EFileName->text(), QStringLiteral("Heart_#.png"));
            d.EPath->setText(folder);
            d.ButtonPrint->click();
            // The fitted page, scaled evenly so that its design takes the
            // design's physical size.
            const TPrintSettings &ps = StitchDoc->PrintSettings;
            const int w = f->w->design().width(), h = f->w->design().height();
            // The preview page size in pixels must equal the picture width and height stored in
            // the design page's picture settings.
            QCOMPARE(QSize(d.Preview.pagewidthReal, d.Preview.pageheightReal),
                     QSize(ps.DesignPageJpgSettings.JPEGWidth, ps.DesignPageJpgSettings.JPEGHeight));
            // Same computation the dialog uses: the page is scaled by the factor that maps the
            // design's pixel size in the preview onto its physical size at BitmapDpi, with a cell
            // stretch of 1 by 1.
            pictureSize = ScaledPictureSize(
                QSize(d.Preview.pagewidthReal, d.Preview.pageheightReal),
                DesignOnlyScale(QSizeF(w * d.Preview.gridWidthPx, h * d.Preview.gridHeightPx),
                                DesignOnlyPictureSize(w, h, StitchDoc->designGrid, QSizeF(1, 1), ps.BitmapDpi)));
            // The window announces the size that is written, not the page's.
            QCOMPARE(d.LabelDesignSizePx->text(), QStringLiteral("Expected Bitmap Size: %1 * %2 px")
                                                      .arg(pictureSize.width())
                                                      .arg(pictureSize.height()));
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // Only the design page is written, so the folder holds exactly one file.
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
            // The colon makes the name invalid; the export must stop with one message.
            d.EFileName->setText(QStringLiteral("a:b#.png"));
            d.ButtonPrint->click();
        });
        QCOMPARE(messages, QStringList({QStringLiteral("The file name is not valid.")}));
        // The target folder is not created, so the refusal comes before anything is written to
        // disk.
        QVERIFY(!QDir(f->path(QStringLiteral("x"))).exists());
    }

    // The page boxes show two choices: while the Export tab is shown they are disabled and display
    // design plus legend; going back to Print brings back the boxes the user had checked there.
    void exportTabKeepsThePrinterPageChoice()
    {
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            for (QCheckBox *b : d.PageCheckBoxes)
                b->setChecked(b == d.CheckBoxTitle || b == d.CheckBoxInfo);
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            for (QCheckBox *b : d.PageCheckBoxes) {
                QVERIFY(!b->isEnabled());
                // On the Export tab the legend counts as checked only when it is printed with the
                // design, not on separate pages.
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
    // With both boxes off, clicking Legend turns Design on as well, unless the legend goes on its
    // own pages.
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
            // The list has 24 boolean fields. Each one is set in turn through one pointer loop, so
            // a field mixed up between two controls shows up in at least one of the two rows.
            bool *fields[] = {&in.TitleEnabled, &in.DesignEnabled, &in.LegendEnabled, &in.LabelsEnabled,
                              &in.ColorSeriesMapEnabled, &in.InfoEnabled, &in.ContentsEnabled, &in.StepsListEnabled,
                              &in.GridEnabled, &in.SymbolsEnabled, &in.SymbolVariantsEnabled, &in.PageNumbers,
                              &in.SimpleLegend, &in.SeparateSymbolsLegend, &in.KeysWithNames, &in.LabelWithNames,
                              &in.UseRealGrid, &in.ColorsEnabled, &in.CMYKColors, &in.BackLight,
                              &in.BackStitchesEnabled, &in.BackStitchesSymbolEnabled, &in.RnodesEnabled,
                              &in.DesignPageWithTitleCom};
            int i = 0;
            // With seed 1 the odd positions are on (DesignEnabled, LabelsEnabled, ...) and the
            // even ones off; seed 0 is the reverse. This way each field is tested on in one row
            // and off in the other, and neighbouring fields always differ.
            for (bool *b : fields)
                *b = (i++ % 2) == seed;
            in.FrameMode = seed ? 2 : 3;
            // RulerEnabled follows FrameMode (on for 1 or 2), so it is true for seed 1 (mode 2)
            // and false for seed 0 (mode 3). The input must already be consistent, or the
            // comparison after the round trip could not hold.
            in.RulerEnabled = in.FrameMode == 1 || in.FrameMode == 2;
            d.LoadFlagsToControls(in);
            TCommonPrintSettings out;
            d.StoreControlsToFlags(out);
            // The whole struct is compared at once, which needs an operator== for
            // TCommonPrintSettings; any field that LoadFlagsToControls or StoreControlsToFlags
            // skips shows up here.
            QCOMPARE(out, in);
        });
    }

    // The progress window keeps its size where the font leaves room for its
    // lines, and grows where it does not, so no line is cut.
    void progressWindowHoldsItsLines_data()
    {
        QTest::addColumn<int>("pointSize");
        // 0 keeps the desktop font unchanged; only the large row replaces it.
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 20;
    }
    void progressWindowHoldsItsLines()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        // The application font is global, so it is put back even when a check fails partway.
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
        // One Step and a longer back stitch label put realistic text in both labels before their
        // sizes are measured.
        w.Step();
        w.LabelBack->setText(QStringLiteral("Back stitches"));
        QCoreApplication::processEvents();
        // The smallest size the layout needs for its current text decides whether the designed 297
        // x 124 window is enough.
        const QSize least = w.layout()->totalMinimumSize();
        const bool designedHolds = least.width() <= 297 && least.height() <= 124;
        // Each label must be at least as wide and as high as its text in its own font, or part of
        // the line would be cut off.
        for (QLabel *l : {w.LabelPage, w.LabelBack}) {
            const QSize text = l->fontMetrics().size(0, l->text());
            QVERIFY2(l->width() >= text.width() && l->height() >= text.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 for %4x%5").arg(l->text()).arg(l->width()).arg(l->height()).arg(text.width()).arg(text.height())));
        }
        // Equal minimum and maximum sizes mean the window has a fixed size, whichever size it ends
        // up with.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.width() >= 297 && w.height() >= 124);
        if (designedHolds)
            QCOMPARE(w.size(), QSize(297, 124));
        // At 20 points the lines no longer fit, so the window must be taller than designed.
        if (pointSize > 0)
            QVERIFY(w.height() > 124);
        w.finish();
    }

    // Design-only pictures of small designs made with New (cells 2.5 mm
    // wide, three colours; knitting cells 0.7 as high): one picture holds
    // the design with its whole legend, beside or below it, and the window
    // states the sizes written.
    void designOnlyPictureHoldsTheWholeLegend_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("knitting");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("designSize");
        // Sizes are whole pixels at 300 dpi converted back to mm: 2 cells of 2.5 mm are 59.06 px,
        // rounded to 59 px, which is 4.995 mm.
        QTest::newRow("2 x 2, legend right") << 2 << 2 << false << true << "Expected Design Size: 4.995 * 4.995 mm";
        // 100 mm is 1181.1 px, so 1181 px, which is 99.991 mm; 10 mm is 118.1 px, so 118 px, which
        // is 9.991 mm.
        QTest::newRow("40 x 4, legend below") << 40 << 4 << false << false << "Expected Design Size: 99.991 * 9.991 mm";
        QTest::newRow("40 x 4, legend right") << 40 << 4 << false << true << "Expected Design Size: 99.991 * 9.991 mm";
        // 1181 x 83 pixels at 300 dpi: 100 x 7 mm.
        QTest::newRow("40 x 4 knitting chart, legend below")
            << 40 << 4 << true << false << "Expected Design Size: 99.991 * 7.027 mm";
        QTest::newRow("40 x 4 knitting chart, legend right")
            << 40 << 4 << true << true << "Expected Design Size: 99.991 * 7.027 mm";
    }
    void designOnlyPictureHoldsTheWholeLegend()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, knitting);
        QFETCH(bool, right);
        QFETCH(QString, designSize);
        // Knitting rows set the global CellShape to 1; the guard puts back square cells for the
        // tests after this one.
        const auto square = qScopeGuard([] { CellShape = 0; });
        newDesign(w, h, knitting);
        const QString folder = f->path(QStringLiteral("small"));
        QString bitmapSize;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            (right ? d.RadioButtonLegendRight : d.RadioButtonLegendBotom)->click();
            QVERIFY(d.CheckBoxLegend->isChecked());
            d.ComboImageTypeDesign->setCurrentIndex(2);
            d.EPath->setText(folder);
            d.recalc();
            // The small design and its legend must fit on a single page, whatever side the legend
            // is on.
            QCOMPARE(d.LabelLayout->text(), QStringLiteral("Pages: 1"));
            QCOMPARE(d.LabelBitmapPixelDesignSizeCalc->text(), designSize);
            // The announced size is kept so it can be compared with the file that is actually
            // written.
            bitmapSize = d.LabelDesignSizePx->text();
            // The legend's three rows are all on the design's page.
            const TMyPage &page = d.Preview.mypages.first();
            QVERIFY(page.hasKeys);
            // The legend area on the page must have room for at least as many keys as the three
            // colours of the design.
            QVERIFY(page.keycols * page.keycount >= 3);
            d.ButtonPrint->click();
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // A design made with New is named "New file", which gives this file name.
        QCOMPARE(files, QStringList({QStringLiteral("New file__design_1.png")}));
        const QImage written(QDir(folder).filePath(files[0]));
        QCOMPARE(QStringLiteral("Expected Bitmap Size: %1 * %2 px").arg(written.width()).arg(written.height()),
                 bitmapSize);
    }

    // The head lines of a design-only picture of a 2 x 2 design keep their
    // size: the picture is made wide enough for them beside the logo. Their
    // ink is where the title font at 14 points puts it on the page, scaled
    // with the page (within a pixel: the scaling blurs the edges).
    void designOnlyHeadLinesKeepTheirSize()
    {
        newDesign(2, 2, false);
        const QString folder = f->path(QStringLiteral("tiny"));
        QList<QRect> expected;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            d.RadioButtonLegendSeparate->click();
            // Design-only pictures show the head lines by default; the test depends on this being
            // checked.
            QVERIFY(d.cbDesignWithTitleCom->isChecked());
            d.ComboImageTypeDesign->setCurrentIndex(2);
            d.EPath->setText(folder);
            d.recalc();
            const TPreview &l = d.Preview;
            const QFont font = DesignHeadFont(l, true);
            // Traced: 4 mm times 14 / 12 is 4.667 mm; at 300 dpi that is 4.667 × 300 / 25.4 =
            // 55.1, truncated to 55 px.
            QCOMPARE(font.pixelSize(), 55);  // 14 points, 4 mm for 12, at 300 dpi
            const double scale = DesignOnlyPageScale(QSizeF(l.gridWidthPx, l.gridHeightPx), 2, 2, 2.5, QSizeF(1, 1), 300);
            QImage page(1, 1, QImage::Format_RGB32);
            // 11811 dots per metre is 300 dpi (300 / 0.0254). Measuring against this image gives
            // the font's pixel metrics at the page's resolution.
            page.setDotsPerMeterX(11811);
            page.setDotsPerMeterY(11811);
            const QFontMetrics fm(font, &page);
            const QStringList lines = DesignHeadLines(*StitchDoc, f->w->design(), 1.0);
            QCOMPARE(lines[1], QStringLiteral("Test Cotton 2.5mm (0.5x0.5cm/0.2x0.2inch) 2x2px"));
            // When the border is printed, the text starts at the border offsets instead of the
            // page corner.
            const QPoint origin(d.CheckBoxBorder->isChecked() ? l.borderLeft : 0,
                                d.CheckBoxBorder->isChecked() ? l.borderTop : 0);
            for (int i = 0; i < 2; ++i) {
                // The baseline of line i lies one ascent below the top of its title row, which is
                // i × titleHeightPx from the origin.
                const QRect ink =
                    fm.tightBoundingRect(lines[i]).translated(origin + QPoint(0, i * l.titleHeightPx + fm.ascent()));
                // The two corners are scaled separately and truncated, in the same way as pixel
                // positions on the scaled page.
                expected << QRect(QPoint(int(ink.left() * scale), int(ink.top() * scale)),
                                  QPoint(int(ink.right() * scale), int(ink.bottom() * scale)));
            }
            d.ButtonPrint->click();
        });
        const QImage written(QDir(folder).filePath(QStringLiteral("New file__design_1.png")));
        QVERIFY(!written.isNull());
        // Dark grey ink above the grid: the head lines (the logo is coloured).
        const int grid = expected.last().bottom() + 20;
        QList<QRect> found;
        for (int y = 0; y < grid; ++y) {
            QRect row;
            for (int x = 0; x < written.width(); ++x) {
                const QColor c = written.pixelColor(x, y);
                // A pixel counts as ink only if all three channels are below 128, which leaves out
                // the coloured logo.
                if (std::max({c.red(), c.green(), c.blue()}) < 128)
                    row |= QRect(x, y, 1, 1);
            }
            if (row.isEmpty())
                continue;
            // A row with no ink ends a band; touching ink rows are merged into one band, one per
            // head line.
            if (found.isEmpty() || y > found.last().bottom() + 1)
                found << row;
            else
                found.last() |= row;
        }
        // There must be exactly two bands, one for each head line; the logo does not add a band.
        QCOMPARE(found.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString where = QStringLiteral("line %1: found %2,%3 %4 x %5, expected %6,%7 %8 x %9")
                                      .arg(i).arg(found[i].x()).arg(found[i].y()).arg(found[i].width()).arg(found[i].height())
                                      .arg(expected[i].x()).arg(expected[i].y()).arg(expected[i].width()).arg(expected[i].height());
            // Every edge may differ by one pixel at most, which allows for the blur that scaling
            // causes.
            for (const int diff : {found[i].left() - expected[i].left(), found[i].top() - expected[i].top(),
                                   found[i].right() - expected[i].right(), found[i].bottom() - expected[i].bottom()})
                QVERIFY2(std::abs(diff) <= 1, qPrintable(where));
        }
    }

    void progressWindowCountsPages()
    {
        TFPrintInProgress w;
        w.ProgressPage->setRange(0, 5);
        w.ProgressPage->setValue(0);
        // Three Steps from value 0 in a range of 5 must show page 3 of 5.
        for (int i = 0; i < 3; ++i)
            w.Step();
        QCOMPARE(w.LabelPage->text(), QStringLiteral("Page 3/5"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
