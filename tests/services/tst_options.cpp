// General settings dialog: load then OK, reset then Cancel, grid units, style, the AI key.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "document/settingsfixture.h"
#include "document/object/stitch.h"
#include "document/base/utils.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/visualstyle.h"

namespace {

// Every setting the dialog edits, as text, so that a change shows by name.
QMap<QString, QString> snapshot(const TStitch &d)
{
    // Doubles are written with 17 significant digits, so a grid size that only shows as 2.53 but
    // differs in its last bits still differs here. Colours are compared as hex text of their
    // value. AllowQuarterOverCross is read as a global, not from d.
    return {
        {"defaultPalette", d.defaultPalette},
        {"defaultCharacters", d.defaultCharacters},
        {"DefaultTitle", d.DefaultTitle},
        {"Title", d.Title},
        {"SubTitle", d.SubTitle},
        {"OpenAiKey", d.OpenAiKey},
        {"libraryPath", d.libraryPath},
        {"BwDecisionLevel", QString::number(d.BwDecisionLevel)},
        {"BagSize", QString::number(d.BagSize)},
        {"ColorNameLanguage", QString::number(d.ColorNameLanguage)},
        {"LegendSortScheme", QString::number(d.LegendSortScheme)},
        {"GridSizeDefault", QString::number(d.GridSizeDefault, 'g', 17)},
        {"GridSizeVmdPrintDefault", QString::number(d.GridSizeVmdPrintDefault, 'g', 17)},
        {"CharMapping", QString::number(d.CharMapping())},
        {"Style", d.Style},
        {"checkForUpdates", QString::number(d.checkForUpdates)},
        {"DiamondShapeRoundDefault", QString::number(d.DiamondShapeRoundDefault)},
        {"GridLinesColor", QString::number(d.GridLinesColor().value, 16)},
        {"Grid10LineColor", QString::number(d.Grid10LineColor().value, 16)},
        {"GridPrintThinLineColor", QString::number(d.GridPrintThinLineColor().value, 16)},
        {"GridPrintMediumLineColor", QString::number(d.GridPrintMediumLineColor().value, 16)},
        {"GridPrintThickLineColor", QString::number(d.GridPrintThickLineColor().value, 16)},
        {"AllowQuarterOverCross", QString::number(AllowQuarterOverCross)},
    };
}

// On a failed open, QVERIFY records the failure and returns from this helper, so nothing is
// written and the calling case carries on.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Only the keys of expected are checked. A key missing from actual reads as an empty string, so it
// fails unless the expected text is empty too. The message gives the key, then the actual value,
// then the expected one.
void compareSnapshots(const QMap<QString, QString> &actual, const QMap<QString, QString> &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(actual.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(it.key(), actual.value(it.key()), it.value())));
}

}  // namespace

// Each case gets a fresh fixture and document from init, and cleanup tears them down, so values
// set by one case do not reach the next.
class TestOptions : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsFixture> fx;

private slots:
    void init()
    {
        // The fixture comes first, because the palette file and the library path below are
        // resolved through its path().
        fx = std::make_unique<SettingsFixture>();
        // The palette's full name and version are written so that the defaultPalette set below
        // names a palette the dialog can find. The colour list can stay empty.
        writeText(fx->path("data/palettes/test.json"),
                  "{\"General\":{\"fullName\":\"Test Cotton\",\"versionMajor\":1,\"versionMinor\":0},\"Colors\":[]}");
        // Settings are read first, so every field assigned after this overrides what was read.
        StitchDoc = std::make_unique<TStitch>();
        StitchDoc->ReadGeneralSettings();
        TStitch &d = *StitchDoc;
        d.defaultPalette = "Test Cotton v1.0";
        // Two character sets are registered: the default one and one other choice.
        d.characters().set("Standard Art Symbols", TCharacterInfo());
        d.characters().set("Bold", TCharacterInfo());
        d.defaultCharacters = "Standard Art Symbols";
        d.DefaultTitle = "My chart";
        d.Title = "Roses";
        d.SubTitle = "Created with BRANDEL Velmora";
        d.OpenAiKey = "sk-test-123";
        d.libraryPath = fx->path("library");
        d.GridSizeDefault = 2.53;  // not a multiple of 1/100 in binary
        d.GridSizeVmdPrintDefault = 3.5;
        d.ColorNameLanguage = 1;
        d.LegendSortScheme = 2;
        // These values differ from the defaults, some of them negative, so any field the dialog
        // rewrites on OK shows up in the snapshot.
        d.BwDecisionLevel = -7;
        d.PrintSettings.BookInfo = "<p>Stitched on <b>Aida</b></p>";
        d.PrintSettings.Url = "https://example.org";
        d.PrintSettings.PrintPosTop = -3;
        // The UI runs in German, so texts such as the subtitle are shown translated in the dialog.
        TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        TTranslationManagerVcl::Instance()->SetLanguageCode("de");
        // An empty reporter stops style errors from being collected. The style case installs its
        // own reporter.
        visualstyle::SetErrorReporter({});
    }
    void cleanup()
    {
        // Switching back to English first keeps German from carrying over to the next case.
        TTranslationManagerVcl::Instance()->SetLanguageCode("en");
        StitchDoc.reset();
        fx.reset();
    }

    // The rows are a free grid size, one that gridUnits shows as 14 ct (1.814281), and one with
    // more decimals than the editor shows, each with a char mapping.
    void loadThenOkChangesOnlyTheSubtitle_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<int>("charMapping");
        QTest::newRow("free grid size") << 2.53 << 0;
        QTest::newRow("fabric count grid") << 1.814281 << 1;
        QTest::newRow("grid with more decimals") << 3.14159 << 0;
    }
    // Opening the dialog and pressing OK without edits must write every value back unchanged,
    // except the subtitle, which is stored as the German UI shows it. Grid sizes with more digits
    // than the editor shows must also survive.
    void loadThenOkChangesOnlyTheSubtitle()
    {
        QFETCH(double, grid);
        QFETCH(int, charMapping);
        TStitch &d = *StitchDoc;
        d.GridSizeDefault = grid;
        d.setCharMapping(TCharMapping(charMapping));
        fx->observer.log.clear();
        const auto before = snapshot(d);
        const TPrintSettings printBefore = d.PrintSettings;
        TFOptions dlg;
        dlg.setStyleName(d.Style);  // as the main window does when it first shows
        dlg.show();
        dlg.ButtonOk->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // This puts the application style back to Windows for the cases that follow. The compare
        // below shows that it leaves d.Style as OK wrote it.
        dlg.setStyleName("Windows");
        auto expected = before;
        expected["SubTitle"] = "Erstellt mit BRANDEL Velmora";  // stored as shown
        compareSnapshots(snapshot(d), expected);
        QVERIFY(d.PrintSettings == printBefore);
        // The observer log was cleared before the dialog opened, so this checks that OK itself did
        // not ask to exit.
        QVERIFY(!fx->observer.log.contains("askexit"));
    }

    // Defaults followed by Cancel: the grid line colours are the only settings already written to
    // the document, as c0c0c0, 808080 and black for the three print lines. Everything else, print
    // settings included, keeps its value.
    void resetThenCancelKeepsAllButGridColours()
    {
        TStitch &d = *StitchDoc;
        d.setGridLinesColor(TColor(0x123456));
        d.setGrid10LineColor(TColor(0x654321));
        d.setGridPrintThinLineColor(TColor(0x0000FF));
        const auto before = snapshot(d);
        const TPrintSettings printBefore = d.PrintSettings;
        TFOptions dlg;
        dlg.show();
        dlg.ButtonDefault->click();
        // The fields now show the defaults, including the subtitle in its translated form.
        QCOMPARE(dlg.EThickLines->text(), QString("25"));
        QCOMPARE(dlg.EditDpi->value(), 300);
        QCOMPARE(dlg.EditLabelBorderLeft->text(), QString("260"));
        QCOMPARE(dlg.EditSubTitle->text(), QString("Erstellt mit BRANDEL Velmora"));
        QVERIFY(dlg.CheckCheckForUpdates->isChecked());
        dlg.ButtonCancel->click();
        auto expected = before;
        expected["GridLinesColor"] = "c0c0c0";
        expected["Grid10LineColor"] = "808080";
        expected["GridPrintThinLineColor"] = "0";
        expected["GridPrintMediumLineColor"] = "0";
        expected["GridPrintThickLineColor"] = "0";
        compareSnapshots(snapshot(d), expected);
        QVERIFY(d.PrintSettings == printBefore);
    }

    // Defaults followed by OK writes the default print settings and grid sizes into the document.
    // GridSizeDefault becomes 3.0 instead of the 2.53 set in init.
    void resetThenOk()
    {
        TFOptions dlg;
        dlg.show();
        dlg.ButtonDefault->click();
        dlg.ButtonOk->click();
        const TPrintSettings &p = StitchDoc->PrintSettings;
        QCOMPARE(p.inlineBorderDesign.Top, 16);
        QCOMPARE(p.inlineBorderDesign.Left, 10);
        QCOMPARE(p.PrinterGridLines.ThickLines, 25);
        QCOMPARE(p.BitmapGridLines.ThinLines, 1);
        QCOMPARE(p.PrintJpgPosTop, 2);
        QCOMPARE(p.FrameMm, 35);
        QCOMPARE(StitchDoc->GridSizeDefault, 3.0);
        QCOMPARE(StitchDoc->GridSizeVmdPrintDefault, 3.5);
        QCOMPARE(StitchDoc->BagSize, 200);
        QCOMPARE(StitchDoc->LegendSortScheme, 0);
        QCOMPARE(StitchDoc->ColorNameLanguage, 1);  // not part of the defaults
    }

    // 1.814281 is shown as 14 ct with the size field locked. Index 0 unlocks it at 3.00. Choosing
    // 10 ct shows 2.54, which is stored as 2.540001 and still maps back to 10 ct.
    void gridUnits()
    {
        StitchDoc->GridSizeDefault = 1.814281;
        TFOptions dlg;
        dlg.show();
        QCOMPARE(dlg.cbUnitMmCt->currentText(), QString("14 ct"));
        QVERIFY(!dlg.EditGridSizeDefault->isEnabled());
        dlg.cbUnitMmCt->setCurrentIndex(0);
        // The handler is called directly after each index change, so the field is refreshed before
        // it is read.
        dlg.cbUnitMmCtChange();
        QVERIFY(dlg.EditGridSizeDefault->isEnabled());
        QCOMPARE(dlg.EditGridSizeDefault->text(), QString("3.00"));
        dlg.cbUnitMmCt->setCurrentIndex(dlg.cbUnitMmCt->findText("10 ct"));
        dlg.cbUnitMmCtChange();
        QCOMPARE(dlg.EditGridSizeDefault->text(), QString("2.54"));
        dlg.ButtonOk->click();
        QCOMPARE(StitchDoc->GridSizeDefault, 2.540001);
        QCOMPARE(GetFabricCountOfGrid(StitchDoc->GridSizeDefault, false), 10);
    }

    // A default palette with no file leaves the combo with no selection (index -1). OK then stores
    // an empty name instead of keeping the old one.
    void missingPaletteIsStoredEmpty()
    {
        StitchDoc->defaultPalette = "Gone v1.0";
        TFOptions dlg;
        dlg.show();
        QCOMPARE(dlg.ComboPalette->currentIndex(), -1);
        dlg.ButtonOk->click();
        QCOMPARE(StitchDoc->defaultPalette, QString());
    }

    // A known style is stored and sets the application style sheet. An unknown name reports one
    // error and keeps the previous style. An empty name selects Windows and clears the sheet.
    void style()
    {
        QStringList errors;
        visualstyle::SetErrorReporter([&](const QString &e) { errors << e; });
        TFOptions dlg;
        dlg.show();
        dlg.ComboBoxStyles->setCurrentText("Windows10 Blue");
        dlg.ButtonOk->click();
        QCOMPARE(StitchDoc->Style, QString("Windows10 Blue"));
        QCOMPARE(visualstyle::ActiveStyleName(), QString("Windows10 Blue"));
        QVERIFY(qApp->styleSheet().contains("QPushButton"));
        QVERIFY(errors.isEmpty());

        dlg.setStyleName("No Such Style");
        QCOMPARE(errors.size(), 1);
        QCOMPARE(dlg.StyleName(), QString("Windows10 Blue"));
        QCOMPARE(dlg.ComboBoxStyles->currentText(), QString("Windows10 Blue"));

        dlg.setStyleName("");
        QCOMPARE(dlg.StyleName(), QString("Windows"));
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // The key is shown masked but holds the stored text. After OK, writing the settings puts the
    // new key in the fixture's secret store and keeps it out of user.ini.
    void aiKeyIsMaskedAndKeptOutOfSettingsFiles()
    {
        TFOptions dlg;
        dlg.show();
        QCOMPARE(dlg.EditOpenAiKey->echoMode(), QLineEdit::Password);
        QCOMPARE(dlg.EditOpenAiKey->text(), QString("sk-test-123"));
        dlg.EditOpenAiKey->setText("sk-new-secret-456");
        dlg.ButtonOk->click();
        QCOMPARE(StitchDoc->OpenAiKey, QString("sk-new-secret-456"));
        StitchDoc->WriteGeneralSettings();
        QCOMPARE(fx->secrets->readSecret("OpenAiKey"), QString("sk-new-secret-456"));
        QVERIFY(!fx->readFile("user.ini").contains("sk-new-secret-456"));
    }

    // An emptied numeric field keeps its old value, while a valid edit in another field is still
    // taken on the same OK.
    void numericFieldsKeepValuesOnBadText()
    {
        const int oldThick = StitchDoc->PrintSettings.PrinterGridLines.ThickLines;
        TFOptions dlg;
        dlg.show();
        dlg.EThickLines->setText("");
        dlg.EditLabelWidth->setText("150");
        dlg.ButtonOk->click();
        QCOMPARE(StitchDoc->PrintSettings.PrinterGridLines.ThickLines, oldThick);
        QCOMPARE(StitchDoc->PrintSettings.LabelWidth, 150);
    }

    // Pages 0 to 6 each give their own help context. Page 9, past them, gives 3700.
    void helpContexts()
    {
        TFOptions dlg;
        const int expected[] = {3710, 3720, 3730, 3750, 3760, 3740, 3745};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(dlg.HelpContextOfPage(i), expected[i]);
        QCOMPARE(dlg.HelpContextOfPage(9), 3700);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestOptions)
#include "tst_options.moc"
