// The print window's smaller promises, through the real main window: the
// JPEG quality it shows is the one written, a user paper wider than high
// prints landscape, the design-frame refusal comes before the PDF file is
// asked for, the two help buttons, the Pattern Keeper mode leaving the
// design's cell shape alone, and the note when no legend row fits.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "document/object/stitch.h"
#include "platform/helppages.h"
#include "printdialogfixture.h"
#include "printing/ui/printoptionsform.h"

class TestPrintDialog : public QObject, PrintWindowFixture {
    Q_OBJECT
private slots:
    void init() { openExample(); }
    void cleanup() { closeExample(); }

    void jpegQualityShownIsTheStoredOne_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("90") << 90 << 90;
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
            d.speUserPaperSizeX->setValue(widthMm);
            d.speUserPaperSizeY->setValue(heightMm);
            d.BitBtnSetPaperIndividual->click();
            QCOMPARE(d.RadioButtonLandscape->isChecked(), landscape);
            QCOMPARE(d.RadioButtonPortrait->isChecked(), !landscape);
            const QPageLayout page = d.printer().pageLayout();
            QCOMPARE(page.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size();
            QVERIFY(std::abs(paper.width() - widthMm) < 1 && std::abs(paper.height() - heightMm) < 1);
        });
    }

    void designFrameIsRefusedBeforeTheFileIsAskedFor()
    {
        bool asked = false;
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
            d.recalc();
            QVERIFY(d.Preview.mypages.size() > 1);
            d.ButtonPrint->click();
        });
        QVERIFY(!asked);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(
            QStringLiteral("With Design Frame Feature, printing is only possible for Single Page Design.")));
        QVERIFY(!QFileInfo::exists(f->path(QStringLiteral("framed.pdf"))));
    }

    void helpButtonsOfPrinterAndExport()
    {
        RecordedHelpPages help({"index", "3200", "3210"});
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            QVERIFY(d.BHelpPrinter && d.BHelpPrinter->isVisibleTo(&d));
            d.BHelpPrinter->click();
            d.PageControlPrintType->setCurrentWidget(d.TabSheetExport);
            QVERIFY(d.BHelpExport && d.BHelpExport->isVisibleTo(&d));
            d.BHelpExport->click();
        });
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
        StitchDoc->DiamondShapeRound = round;
        withDialog([&](TFPrintOptions &d) {
            d.PageControlPrintType->setCurrentWidget(d.TabSheetPrint);
            d.cbPatternKeeperLegend->click();
            QVERIFY(d.cbPatternKeeperLegend->isChecked());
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
