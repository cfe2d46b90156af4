// Every page kind through the real windows: an example design with title,
// legend, labels, stitch steps, contents, info and series map printed into a
// PDF file and exported as page pictures. The run must give exactly the
// layout's pages, in the layout's order, and none of them may come out blank.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "document/object/stitch.h"
#include "printdialogfixture.h"
#include "printing/printrun.h"
#include "printing/ui/printoptionsform.h"

namespace {

// The page kinds in the order the run produces them: the title first, the
// loop's pages in table order, then stitch steps, labels, contents and info.
QList<TPrintStitches> pageOrder(const TPreview &p)
{
    // Collects one item per table entry of the given kind, so a kind with three pages adds three
    // items and a missing kind adds none.
    auto entriesOf = [&](TPrintStitches kind) {
        QList<TPrintStitches> l;
        for (const TMyPage &e : p.mypages)
            if (e.PrintStitches == kind)
                l << kind;
        return l;
    };
    // Title entries lead wherever they sit in the table.
    QList<TPrintStitches> order = entriesOf(psBookHeader);
    // Every remaining kind keeps the table's own order, and the pages of the loop land between the
    // title and the closing groups.
    for (const TMyPage &e : p.mypages)
        if (e.PrintStitches != psBookHeader && e.PrintStitches != psBookFooter && e.PrintStitches != psStitchList &&
            e.PrintStitches != psContents && e.PrintStitches != psLabels)
            order << e.PrintStitches;
    // The four closing groups follow in this fixed sequence, e.g. a table of title, design,
    // legend, contents and footer gives title, design, legend, contents, footer.
    for (TPrintStitches k : {psStitchList, psLabels, psContents, psBookFooter})
        order += entriesOf(k);
    return order;
}

// Share of sampled pixels that are not near white.
double inkShare(const QImage &page)
{
    // Every third pixel in each direction is sampled, so a 200 x 300 picture gives 67 x 100 = 6700
    // samples.
    int ink = 0, samples = 0;
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3) {
            ++samples;
            const QRgb c = page.pixel(x, y);
            // Any channel below 230 counts, so pale tints count as ink as well as dark lines.
            if (qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230)
                ++ink;
        }
    // An image without pixels gives 0, so it counts as blank instead of dividing by zero.
    return samples ? double(ink) / samples : 0.0;
}

}  // namespace

// Each test works on the example design opened by the fixture and reaches the print dialog through
// withDialog; messages collects what the run reports.
class TestPrintPageKinds : public QObject, PrintWindowFixture {
    Q_OBJECT

    static void everyPageKind(TFPrintOptions &d)
    {
        // With the legend at the bottom and every page box ticked, the layout holds each page kind
        // the tests look for.
        d.RadioButtonLegendBotom->click();
        for (QCheckBox *b : d.PageCheckBoxes)
            b->setChecked(true);
        // Recalculates so that Preview holds the new pages before the tests read it.
        d.recalc();
    }

private slots:
    // Each test starts from a freshly opened example, so settings changed by one test do not reach
    // the next.
    void init() { openExample(); }
    void cleanup() { closeExample(); }

    void printsEveryPageKindIntoAPdfFile()
    {
        const QString pdf = f->path(QStringLiteral("heart-all.pdf"));
        // Answers the file prompt with the fixed path, so the run writes where the page count is
        // read.
        printPrompts().pdfFile = [&](QWidget *, const QString &) { return pdf; };
        // Filled inside the dialog, where the layout is known, and compared after the dialog has
        // closed.
        int expected = 0;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            // Takes the last printer entry; the page count at the end depends on this entry
            // writing the file that the prompt names.
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            everyPageKind(d);
            QVERIFY(!d.layoutPreviewPicture().isNull());
            // One layout entry is expected to give one PDF page.
            expected = int(d.Preview.mypages.size());
            const QList<TPrintStitches> order = pageOrder(d.Preview);
            // On failure the message names the missing kind by its number.
            for (TPrintStitches k : {psBookHeader, psStitchList, psLabels, psContents, psBookFooter, psColorSeriesMap})
                QVERIFY2(order.contains(k), qPrintable(QString::number(int(k))));
            d.ButtonPrint->click();
            // The dialog must be usable again once printing returns.
            QVERIFY(d.isEnabled());
        });
        // Any message from the run fails the test, and its text is shown.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(PdfPageCount(pdf), expected);
    }

    void exportsEveryPageKindAsPictures()
    {
        const QString folder = f->path(QStringLiteral("pages"));
        QList<TPrintStitches> order;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            // Type 2 gives PNG names, as the name check below shows.
            StitchDoc->PrintSettings.OtherPagesJpgSettings.ImageType = 2;
            // Exports the other pages as well, so the run is not limited to the design picture
            // alone.
            d.ExportOtherPagesToo();
            everyPageKind(d);
            QVERIFY(!StitchDoc->PrintSettings.ToBitmapDesignOnly);
            QVERIFY(d.EFileName->text().endsWith(QLatin1String(".png")));
            // Read before printing, while the dialog and its layout still exist.
            order = pageOrder(d.Preview);
            d.EPath->setText(folder);
            d.ButtonPrint->click();
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        // Sorted by name, so name order must match page order; from ten pages on, the numbers are
        // zero-padded (01 to 10) and sort correctly.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        // Exactly one picture for each layout entry, none missing and none extra.
        QCOMPARE(files.size(), order.size());
        for (int i = 0; i < files.size(); ++i) {
            const QImage page(QDir(folder).filePath(files[i]));
            QVERIFY2(!page.isNull(), qPrintable(files[i]));
            const double share = inkShare(page);
            // On the 6700 samples of a 200 x 300 picture, at least 14 must be ink.
            QVERIFY2(share > 0.002, qPrintable(QStringLiteral("%1 (kind %2) is blank: %3")
                                                  .arg(files[i])
                                                  .arg(int(order[i]))
                                                  .arg(share)));
        }
    }

    void dialogShowsTheLayoutItsPagesAndPaper()
    {
        // Planted before the dialog opens so that the check at the end can see that the dialog has
        // replaced it.
        StitchDoc->PrintSettings.DesignPageJpgSettings.JPEGWidth = 12000;
        StitchDoc->PrintSettings.DesignPageJpgSettings.JPEGHeight = 2000;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            // The overview follows every change: one more page kind, one more page in it.
            d.CheckBoxInfo->setChecked(false);
            d.recalc();
            const QImage before = d.ImagePreview->pixmap().toImage();
            // A click, not setChecked, so the change goes through the box's click handling and
            // updates the overview.
            d.CheckBoxInfo->click();
            QVERIFY(!before.isNull());
            QVERIFY(d.ImagePreview->pixmap().toImage() != before);
            // The series filter starts at "all series".
            QVERIFY(d.cbColorSeries->count() >= 1);
            // -1 is the filter value for all series.
            QCOMPARE(d.GetColorSeriesFilter(), -1);
            // A user paper size reaches the printer and the paper label; Default takes it back.
            d.speUserPaperSizeX->setValue(400);
            d.speUserPaperSizeY->setValue(600);
            d.BitBtnSetPaperIndividual->click();
            // Compared in whole millimetres, so small rounding in the page size does not matter.
            QCOMPARE(d.printer().pageLayout().pageSize().size(QPageSize::Millimeter).toSize(), QSize(400, 600));
            QVERIFY(d.LPaperSize->text().contains(QLatin1String("400")));
            d.BitBtnSetPaperReset->click();
            QVERIFY(d.printer().pageLayout().pageSize().size(QPageSize::Millimeter).toSize() != QSize(400, 600));
        });
        QCOMPARE(StitchDoc->PrintSettings.DesignPageJpgSettings.JPEGWidth != 12000, true);
    }

    void patternKeeperModeLocksAndGivesBack()
    {
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            // Sets a known state with only title, design, legend and info pages, so the restore
            // after the second click can be compared.
            d.RadioButtonLegendBotom->click();
            for (QCheckBox *b : d.PageCheckBoxes)
                b->setChecked(b == d.CheckBoxTitle || b == d.CheckBoxDesign || b == d.CheckBoxLegend ||
                              b == d.CheckBoxInfo);
            d.cbSimpleLegend->setChecked(true);
            d.CheckBoxPageNumbers->setChecked(true);
            TPrintSettings &ps = StitchDoc->PrintSettings;
            // Values that the mode must override and then give back.
            ps.LogoEnabled = true;
            ps.PrinterGridLines.ThickLines = 35;
            // findChildren returns the boxes in the same order each time, so comparing the lists
            // compares each box with itself.
            QList<bool> before;
            for (QCheckBox *b : d.findChildren<QCheckBox *>())
                before << b->isChecked();
            const TColor thick = StitchDoc->GridPrintThickLineColor();

            // First click turns the mode on.
            d.cbPatternKeeperLegend->click();
            QVERIFY(d.RadioButtonLegendSeparate->isChecked());
            QVERIFY(!d.CheckBoxTitle->isChecked() && !d.CheckBoxTitle->isEnabled());
            QVERIFY(d.CheckBoxDesign->isChecked() && d.CheckBoxLegend->isChecked());
            QVERIFY(!d.cbSimpleLegend->isChecked() && d.cbKeyWithNames->isChecked());
            QVERIFY(!ps.LogoEnabled);
            QCOMPARE(ps.PrinterGridLines.ThickLines, 10);
            QCOMPARE(StitchDoc->GridPrintThickLineColor(), TColor(0));
            QVERIFY(!d.PageControlPrintType->isTabEnabled(d.PageControlPrintType->indexOf(d.TabSheetExport)));
            QVERIFY(d.layoutOptions().patternKeeper);

            // Second click turns it off; every box, the mode's own box included, must be back as
            // it was before.
            d.cbPatternKeeperLegend->click();
            QList<bool> after;
            for (QCheckBox *b : d.findChildren<QCheckBox *>())
                after << b->isChecked();
            QCOMPARE(after, before);
            QVERIFY(d.RadioButtonLegendBotom->isChecked());
            QVERIFY(d.CheckBoxTitle->isEnabled());
            QVERIFY(ps.LogoEnabled);
            QCOMPARE(ps.PrinterGridLines.ThickLines, 35);
            QCOMPARE(StitchDoc->GridPrintThickLineColor(), thick);
            QVERIFY(!d.layoutOptions().patternKeeper);
        });
    }

    // The three expected numbers are compared as indexes exactly as given for each combination of
    // options.
    void symbolPreviewFollowsTheOptions_data()
    {
        QTest::addColumn<bool>("colours");
        QTest::addColumn<bool>("colouredOnWhite");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<bool>("variants");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<int>("variant");
        QTest::newRow("colours, symbols, variants") << true << false << true << true << 1 << 5 << 7;
        QTest::newRow("coloured symbols on white") << true << true << true << true << 0 << 6 << 7;
        QTest::newRow("black and white") << false << false << true << true << 0 << 5 << 8;
        QTest::newRow("no symbols, no variants") << true << false << false << false << 1 << 10 << 10;
    }
    void symbolPreviewFollowsTheOptions()
    {
        QFETCH(bool, colours);
        QFETCH(bool, colouredOnWhite);
        QFETCH(bool, symbols);
        QFETCH(bool, variants);
        QFETCH(int, background);
        QFETCH(int, symbol);
        QFETCH(int, variant);
        // Fixed before the dialog opens so that every row starts from the same shape setting.
        StitchDoc->DiamondShapeRound = false;
        withDialog([&](TFPrintOptions &d) {
            (colours ? d.RadioColors : d.RadioNoColors)->setChecked(true);
            d.CheckBoxColoredSymbolsOnWhite->setChecked(colouredOnWhite);
            d.CheckBoxPrintSymbols->setChecked(symbols);
            d.CheckBoxPrintSymbolVariants->setChecked(variants);
            // Updates the preview explicitly before its indexes are read.
            d.UpdateSymbolPreview();
            QCOMPARE(d.symbolPreviewIndexes(), (std::array<int, 3>{background, symbol, variant}));
            QVERIFY(!d.ImageSymbolPreview->pixmap().isNull());
        });
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintPageKinds)
#include "tst_printpagekinds.moc"
