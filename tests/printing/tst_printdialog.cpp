// The print window's smaller promises, through the real main window: the
// JPEG quality it shows is the one written, a user paper wider than high
// prints landscape, the design-frame refusal comes before the PDF file is
// asked for, a PDF that cannot be written whole is reported and leaves
// nothing behind, the two help buttons, the Pattern Keeper mode leaving the
// design's cell shape alone, and the note when no legend row fits.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "document/object/stitch.h"
#include "filesizelimit.h"
#include "platform/helppages.h"
#include "printdialogfixture.h"
#include "printing/ui/printoptionsform.h"
#include "services/ui/translationmanagervcl.h"

// Drives the real print window through PrintWindowFixture. Each test opens an example design,
// shows the dialog with withDialog, works its widgets, and then checks the document's settings,
// the printer's page layout, the collected messages and the files left on disk. The PDF file name
// comes from printPrompts().pdfFile, so a test can tell whether it was asked for and where the PDF
// goes. The language and the file size limit that one test changes are put back before it ends.
class TestPrintDialog : public QObject, PrintWindowFixture {
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around every test function and every data row, so each row gets
    // its own opened example.
    void init() { openExample(); }
    void cleanup() { closeExample(); }

    void jpegQualityShownIsTheStoredOne_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("90") << 90 << 90;
        // The box shows at least 10, so a stored 5 is shown, and written back, as 10.
        QTest::newRow("below the box's range") << 5 << 10;
    }
    void jpegQualityShownIsTheStoredOne()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        StitchDoc->PrintSettings.DesignPageJpgSettings.JPEGQuality = stored;
        int seen = 0, written = 0;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            seen = d.UpDownJPEGQualityDesign->value();
            // Read while the dialog is open: the setting already holds the value the box shows.
            written = StitchDoc->PrintSettings.GetJPEGQuality();
        });
        QCOMPARE(seen, shown);
        QCOMPARE(written, shown);
    }

    void userPaperWiderThanHighIsLandscape_data()
    {
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("3200 x 200") << 3200 << 200 << true;
        QTest::newRow("900 x 900") << 900 << 900 << false;
        QTest::newRow("200 x 3200") << 200 << 3200 << false;
    }
    void userPaperWiderThanHighIsLandscape()
    {
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        QFETCH(bool, landscape);
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            (landscape ? d.RadioButtonPortrait : d.RadioButtonLandscape)->click();
            // The opposite orientation was clicked just before, so the checks below show that the
            // paper's sides set the orientation.
            d.speUserPaperSizeX->setValue(widthMm);
            d.speUserPaperSizeY->setValue(heightMm);
            d.BitBtnSetPaperIndividual->click();
            QCOMPARE(d.RadioButtonLandscape->isChecked(), landscape);
            QCOMPARE(d.RadioButtonPortrait->isChecked(), !landscape);
            const QPageLayout page = d.printer().pageLayout();
            QCOMPARE(page.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size();
            // Within 1 mm, allowing for rounding of the paper size.
            QVERIFY(std::abs(paper.width() - widthMm) < 1 && std::abs(paper.height() - heightMm) < 1);
        });
    }

    void designFrameIsRefusedBeforeTheFileIsAskedFor()
    {
        bool asked = false;
        // Records whether the file is asked for; had it been, the PDF would go to framed.pdf in
        // the fixture's folder.
        printPrompts().pdfFile = [&](QWidget *, const QString &) {
            asked = true;
            return f->path(QStringLiteral("framed.pdf"));
        };
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            // Cells of 2 cm spread the design over several pages.
            StitchDoc->designGrid = 20.0;
            d.rbUseRealGrid->click();
            d.FrameRadios[3]->click();
            // recalc spreads the design over the pages before the check that there is more than
            // one.
            d.recalc();
            QVERIFY(d.Preview.mypages.size() > 1);
            d.ButtonPrint->click();
        });
        // The refusal comes with a single message and before the prompt, so framed.pdf never
        // exists.
        QVERIFY(!asked);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(
            QStringLiteral("With Design Frame Feature, printing is only possible for Single Page Design.")));
        QVERIFY(!QFileInfo::exists(f->path(QStringLiteral("framed.pdf"))));
    }

    // A PDF that cannot be written whole is reported, in the user's language,
    // and leaves nothing under the chosen name: an older file of that name
    // stays as it was, a device stays a device.
    void pdfNotWrittenWholeIsReported_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("target");  // relative: in the test's folder
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("fillsUp");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral("Project was not printed");
        QTest::newRow("full device") << "en" << "/dev/full" << false << false << english;
        QTest::newRow("full device, German") << "de" << "/dev/full" << false << false
                                             << QStringLiteral("Das Projekt wurde nicht gedruckt");
        QTest::newRow("disk fills up, older file kept") << "en" << "out/heart.pdf" << true << true << english;
        QTest::newRow("disk fills up") << "en" << "out/heart.pdf" << false << true << english;
        QTest::newRow("folder missing") << "en" << "missing/heart.pdf" << false << false << english;
    }
    void pdfNotWrittenWholeIsReported()
    {
        QFETCH(QString, language);
        QFETCH(QString, target);
        QFETCH(bool, older);
        QFETCH(bool, fillsUp);
        QFETCH(QString, message);
        // Rows with an absolute target name a device; relative ones are placed in the fixture's
        // folder.
        const bool device = QFileInfo(target).isAbsolute();
        if (device && !QFileInfo::exists(target))
            QSKIP("no such device here");
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
        tm->SetLanguageCode(language);
        // The guard sets the language back to English however the test ends, so later tests see
        // English messages.
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        const QString pdf = device ? target : f->path(target);
        const QString folder = QFileInfo(pdf).absolutePath();
        // Made for every row, so missing/heart.pdf is the only target whose folder does not exist.
        QDir().mkpath(f->path(QStringLiteral("out")));
        if (older) {
            QFile file(pdf);
            // The file is closed at the brace, before printing starts.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("older");
        }
        // Beside a device only the names that start like it are looked at.
        const QStringList names{device ? QFileInfo(pdf).fileName() + QLatin1Char('*') : QStringLiteral("*")};
        const auto listing = [&] {
            return QDir(folder).entryList(names, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
        };
        // Listed before printing, so an entry added or removed by the failed run shows in the
        // comparison.
        const QStringList before = listing();
        printPrompts().pdfFile = [&](QWidget *, const QString &) { return pdf; };
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.ComboPrinter->setCurrentIndex(d.ComboPrinter->count() - 1);
            std::unique_ptr<FileSizeLimit> full;
            if (fillsUp)
                full = std::make_unique<FileSizeLimit>(8192);
            d.ButtonPrint->click();
            // The limit is lifted right after the click, so it only covers the print itself.
            full.reset();
            // The dialog is usable again after the failure.
            QVERIFY(d.isEnabled());
        });
        // Exactly one message, in the chosen language.
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(listing(), before);
        if (device) {
            QVERIFY(!QFileInfo(pdf).isFile());
        } else {
            QFile file(pdf);
            // An older file still opens and holds its five bytes; without one, the name stays
            // absent, and readAll on the file that could not be opened is empty.
            QCOMPARE(file.open(QIODevice::ReadOnly), older);
            QCOMPARE(file.readAll(), older ? QByteArray("older") : QByteArray());
        }
    }

    void helpButtonsOfPrinterAndExport()
    {
        RecordedHelpPages help({"index", "3200", "3210"});
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            // Each button has to be visible on its own tab before it is clicked.
            QVERIFY(d.BHelpPrinter && d.BHelpPrinter->isVisibleTo(&d));
            d.BHelpPrinter->click();
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            QVERIFY(d.BHelpExport && d.BHelpExport->isVisibleTo(&d));
            d.BHelpExport->click();
        });
        // Each button showed one page, the printer's first and the export's second.
        QCOMPARE(help.shown, QStringList({QStringLiteral("3200"), QStringLiteral("3210")}));
    }

    void patternKeeperLeavesTheCellShape_data()
    {
        QTest::addColumn<bool>("round");
        QTest::newRow("round cells") << true;
        QTest::newRow("square cells") << false;
    }
    void patternKeeperLeavesTheCellShape()
    {
        QFETCH(bool, round);
        // Both cell shapes are tried, so a mode that forced either one would be caught.
        StitchDoc->DiamondShapeRound = round;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.cbPatternKeeperLegend->click();
            QVERIFY(d.cbPatternKeeperLegend->isChecked());
            // Switching the mode on leaves the shape alone, and so do switching it off and closing
            // the dialog.
            QCOMPARE(StitchDoc->DiamondShapeRound, round);
            d.cbPatternKeeperLegend->click();
            QCOMPARE(StitchDoc->DiamondShapeRound, round);
        });
        QCOMPARE(StitchDoc->DiamondShapeRound, round);
    }

    void legendWithoutRoomIsNamed()
    {
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.RadioButtonLegendBotom->click();
            d.CheckBoxLegend->setChecked(true);
            StitchDoc->PrintSettings.LegendSymbolSize = 40;  // legend cells wider than any page
            StitchDoc->PrintSettings.CorrespondLegendSize = false;
            // recalc lays out with the oversized legend; printing stays possible, and the layout
            // label names why the legend is missing.
            d.recalc();
            QVERIFY(d.ButtonPrint->isEnabled());
            QVERIFY2(d.LabelLayout->text().contains(
                         QStringLiteral("The legend is not printed: not one legend row fits on the page.")),
                     qPrintable(d.LabelLayout->text()));
        });
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
