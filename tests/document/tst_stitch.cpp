// The document object: defaults, setters and what they tell the main window,
// the save question, and the operations that change the whole design.
#include <QTest>

#include "document/symbols/characters.h"
#include "settingsfixture.h"

namespace {

class RecordingUndo : public DocumentUndoActions {
public:
    // One text entry per call, in call order, so a test can check both which undo actions ran and
    // their arguments; for example, a palette change to "P" with 40 is logged as "palette:P:40".
    QStringList log;
    // Whole cells and quarter-raster cells from the most recent background change; each call
    // replaces both lists.
    QList<QPoint> cells, quarterCells;
    void actionChangePalette(const QString &p, int m) override { log << QStringLiteral("palette:%1:%2").arg(p).arg(m); }
    void actionReduceColors(int n) override { log << QStringLiteral("reduce:%1").arg(n); }
    void actionChangebackgroundColor(const QList<QPoint> &c, const QList<QPoint> &q, TColor32 o, TColor32 n) override
    {
        cells = c;
        quarterCells = q;
        // Colours are written in lower-case hex with no padding, so 0xFFFFFFFF becomes "ffffffff".
        // The expected strings in changeBackgroundColor rely on this.
        log << QStringLiteral("background:%1:%2").arg(o.value, 0, 16).arg(n.value, 0, 16);
    }
};

// Sets only the series marker and stitch count; every other field keeps its TColorInfo default.
TColorInfo colorWith(int series, double count = 0)
{
    TColorInfo info;
    info.colorSeriesMarker = series;
    info.colorCount = count;
    return info;
}

}  // namespace

class TestStitch : public QObject {
    Q_OBJECT
private slots:
    void constructorDefaults();
    void setterNotifications_data();
    void setterNotifications();
    void colorsnameShowsPalette();
    void drawcolorFollowsTheDesign();
    void charMappingAsksOnChange();
    void check_data();
    void check();
    void checkWriteErrorLeavesUnsaved();
    void changeBackgroundColor();
    void delegatesToUndo();
    void specialColorSeries_data();
    void specialColorSeries();
    void changeCharactersUnknownSet();
    void changeCharactersSwitchesTheSet();
    void documentState();
};

void TestStitch::constructorDefaults()
{
    // The fixture is made before the document, so messages sent while the document is being built
    // already reach fx.observer.log.
    SettingsFixture fx;
    TStitch doc;
    QCOMPARE(doc.ProfileTitle(), QStringLiteral("Standard"));
    QCOMPARE(doc.ProfileNumber(), 0);
    QCOMPARE(doc.BackGroundColor, TColor32(0xFFFFFFFF));
    QCOMPARE(doc.backGroundMode, bgmNormal);
    QCOMPARE(doc.pensize(), 1);
    QCOMPARE(doc.drawcolor(), TColor32(0));
    QCOMPARE(doc.designGrid, 3.0);
    QCOMPARE(doc.len, 0.006);
    QCOMPARE(doc.backlen, 0.003);
    QCOMPARE(doc.baseLen, 0.08);
    // The default symbol string has 180 characters: digits, then capitals, then digits again.
    QCOMPARE(doc.defaultCharacters.size(), 180);
    QVERIFY(doc.defaultCharacters.startsWith("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    QVERIFY(!doc.FileNameAssigned);
    QVERIFY(!doc.fileSaved());
    QVERIFY(doc.CMYK.isEmpty() && doc.Colors.isEmpty() && doc.comment.isEmpty());
    QCOMPARE(doc.fileMode, fmNew);
    QCOMPARE(fx.observer.log, QStringList({"pen:57"}));  // the pen-size button shows size 1
}

// Each row sets one property and gives the single observer message it should cause, or none.
void TestStitch::setterNotifications_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("notified");  // empty: nothing
    QTest::newRow("pen 1") << "pen" << 1 << "pen:57";
    QTest::newRow("pen 4") << "pen" << 4 << "pen:60";
    // Pen sizes 5 and 0 are still stored, since the getter returns them, but no message is sent
    // for them.
    QTest::newRow("pen 5") << "pen" << 5 << "";
    QTest::newRow("pen 0") << "pen" << 0 << "";
    QTest::newRow("tolerance 0") << "tolerance" << 0 << "tolerance:132";
    QTest::newRow("tolerance 15") << "tolerance" << 15 << "tolerance:135";
    // Likewise a tolerance of 7 is kept without a message, while 0 and 15 are reported.
    QTest::newRow("tolerance 7") << "tolerance" << 7 << "";
    QTest::newRow("saved") << "saved" << 1 << "save:0";
    QTest::newRow("unsaved") << "saved" << 0 << "save:1";
    // Both the grid line colour and the tenth-line colour send the same "grid" message; the
    // printed thin line colour sends nothing.
    QTest::newRow("grid colour") << "grid" << 0x112233 << "grid";
    QTest::newRow("tenth line colour") << "grid10" << 0x112233 << "grid";
    QTest::newRow("printed thin line colour") << "printthin" << 0x112233 << "";
    QTest::newRow("used colours") << "used" << 12 << "";
}

void TestStitch::setterNotifications()
{
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(QString, notified);
    SettingsFixture fx;
    TStitch doc;
    // Clears the "pen:57" sent during construction, so only the message from the setter is
    // compared.
    fx.observer.log.clear();
    if (property == "pen") {
        doc.setPensize(value);
        QCOMPARE(doc.pensize(), value);
    } else if (property == "tolerance") {
        doc.setColortolerance(value);
        QCOMPARE(doc.colortolerance(), value);
    } else if (property == "saved") {
        // The message carries the opposite of the flag: saved gives "save:0" and unsaved gives
        // "save:1".
        doc.setFileSaved(value != 0);
    } else if (property == "grid") {
        doc.setGridLinesColor(TColor(quint32(value)));
        QCOMPARE(doc.GridLinesColor(), TColor(quint32(value)));
    } else if (property == "grid10") {
        doc.setGrid10LineColor(TColor(quint32(value)));
    } else if (property == "printthin") {
        doc.setGridPrintThinLineColor(TColor(quint32(value)));
        QCOMPARE(doc.GridPrintThinLineColor(), TColor(quint32(value)));
    } else if (property == "used") {
        doc.setUsedColors(value);
        QCOMPARE(doc.usedColors(), value);
    }
    // The whole log is compared, so any extra message fails the row as well.
    QCOMPARE(fx.observer.log, notified.isEmpty() ? QStringList() : QStringList({notified}));
}

void TestStitch::colorsnameShowsPalette()
{
    SettingsFixture fx;
    TStitch doc;
    TColorDictionary palette;
    // Two colours are in the palette, so choosing it by name reports "Available Colors: 2".
    palette.add(TColor32(1), TColorInfo());
    palette.add(TColor32(2), TColorInfo());
    doc.ColorPalettes.add("DMC Stranded Cotton v1.0", palette);
    fx.observer.log.clear();
    doc.setColorsname("DMC Stranded Cotton v1.0");
    QCOMPARE(fx.observer.log,
             QStringList({"panel2:Palette: DMC Stranded Cotton v1.0", "panel4:Available Colors: 2"}));
    // A palette that is not loaded: the count panel keeps what it showed.
    fx.observer.log.clear();
    doc.setColorsname("Gone v1.0");
    QCOMPARE(doc.colorsname(), QStringLiteral("Gone v1.0"));
    QCOMPARE(fx.observer.log, QStringList({"panel2:Palette: Gone v1.0"}));
}

void TestStitch::drawcolorFollowsTheDesign()
{
    SettingsFixture fx;
    TStitch doc;
    // The first colour has 3 stitches and the second has none; the "changechar" value differs
    // between them, 1 and then 0.
    doc.Colors.add(TColor32(0x0000FF), colorWith(0, 3));
    doc.Colors.add(TColor32(0x00FF00), colorWith(0, 0));
    fx.observer.log.clear();
    doc.setDrawcolor(TColor32(0x0000FF));
    // The row message carries the drawing colour in hex, so 0x0000FF appears as "ff".
    QCOMPARE(fx.observer.log, QStringList({"changechar:1", "row:ff"}));
    fx.observer.log.clear();
    // With highlight mode on, a "highlight" message comes between the character change and the row
    // message.
    fx.observer.highlightMode = true;
    doc.setDrawcolor(TColor32(0x00FF00));
    QCOMPARE(fx.observer.log, QStringList({"changechar:0", "highlight", "row:ff00"}));
    fx.observer.log.clear();
    doc.setDrawcolor(TColor32(0x123456));  // not in the design: only stored
    QCOMPARE(doc.drawcolor(), TColor32(0x123456));
    QVERIFY(fx.observer.log.isEmpty());
}

void TestStitch::charMappingAsksOnChange()
{
    SettingsFixture fx;
    TStitch doc;
    fx.observer.log.clear();
    // Setting the mapping the document already has sends nothing. A different mapping sends the
    // exit question.
    doc.setCharMapping(cmByPalette);
    QVERIFY(fx.observer.log.isEmpty());
    doc.setCharMapping(cmDynamic);
    // The new mapping is kept even though the observer answered no.
    QCOMPARE(doc.CharMapping(), cmDynamic);
    QCOMPARE(fx.observer.log, QStringList({"askexit"}));
    // When the answer is yes, a "close" request follows the question.
    fx.observer.exitAnswer = true;
    fx.observer.log.clear();
    doc.setCharMapping(cmByPalette);
    QCOMPARE(fx.observer.log, QStringList({"askexit", "close"}));
}

void TestStitch::check_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("answer");  // YesNoCancel
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("dialogResult");  // empty: cancelled
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QString>("dialogFolder");  // empty: no dialog
    // The table stores the answers as ints; check turns them back into YesNoCancel.
    const int yes = int(YesNoCancel::Yes), no = int(YesNoCancel::No), cancel = int(YesNoCancel::Cancel);
    const QStringList none;
    // For an unnamed design the dialog opens in the folder of the first recent file, here
    // "/work/recent". With no recent files it falls back to SavePath, "/save/".
    const QStringList recent = {"/work/recent/a.vmd", "/other/b.vmd"};
    QTest::newRow("saved") << true << yes << true << "" << none << true << "" << "";
    QTest::newRow("cancel") << false << cancel << true << "" << none << false << "" << "";
    QTest::newRow("no") << false << no << true << "" << none << true << "" << "";
    QTest::newRow("yes, named") << false << yes << true << "" << none << true << "/d/design.vmd" << "";
    QTest::newRow("yes, unnamed, recent") << false << yes << false << "/new/x.vmd" << recent << true << "/new/x.vmd"
                                          << "/work/recent";
    QTest::newRow("yes, unnamed, save folder") << false << yes << false << "/new/y.vmd" << none << true
                                               << "/new/y.vmd" << "/save/";
    // Cancelling the dialog makes Check return false and nothing is written.
    QTest::newRow("yes, dialog cancelled") << false << yes << false << "" << none << false << "" << "/save/";
}

void TestStitch::check()
{
    QFETCH(bool, saved);
    QFETCH(int, answer);
    QFETCH(bool, named);
    QFETCH(QString, dialogResult);
    QFETCH(QStringList, recent);
    QFETCH(bool, result);
    QFETCH(QString, written);
    QFETCH(QString, dialogFolder);
    SettingsFixture fx;
    TStitch doc;
    doc.SavePath = "/save/";
    // RecentFiles is shared state and is set again for each row.
    RecentFiles = recent;
    // OpenFile gives the document a name and sets FileNameAssigned. setFilename only stores a
    // name, so Check treats the design as unnamed and passes "/tmp/untitled.vmd" to the dialog.
    if (named)
        doc.OpenFile("/d/design.vmd");
    else
        doc.setFilename("/tmp/untitled.vmd");
    // Set after the name is given, because OpenFile marks the document saved.
    doc.setFileSaved(saved);
    fx.observer.answer = YesNoCancel(answer);
    // An empty result leaves the observer's default in place, which these rows use as a cancelled
    // dialog.
    if (!dialogResult.isEmpty())
        fx.observer.dialogResult = dialogResult;
    fx.observer.log.clear();

    QCOMPARE(doc.Check(), result);
    const QStringList &log = fx.observer.log;
    // The save question is asked exactly when the document is unsaved.
    QCOMPARE(log.contains("ask:Data is not saved, save now?"), !saved);
    QCOMPARE(log.contains("dialog"), !dialogFolder.isEmpty());
    if (!dialogFolder.isEmpty()) {
        QCOMPARE(fx.observer.dialogFolder, dialogFolder);
        QCOMPARE(fx.observer.dialogFileName, QStringLiteral("/tmp/untitled.vmd"));
    }
    QCOMPARE(log.filter("write:"), written.isEmpty() ? QStringList() : QStringList({"write:" + written}));
    // Afterwards the document counts as saved only if it already was or a file was written.
    QCOMPARE(doc.fileSaved(), saved || !written.isEmpty());
    if (!written.isEmpty()) {
        // A path chosen in the dialog becomes the document's file name and marks it as assigned.
        QCOMPARE(doc.filename(), written);
        QVERIFY(doc.FileNameAssigned);
    }
}

void TestStitch::checkWriteErrorLeavesUnsaved()
{
    SettingsFixture fx;
    TStitch doc;
    doc.OpenFile("/d/design.vmd");
    // Change marks the just-opened document unsaved, so Check asks the question.
    doc.Change();
    fx.observer.answer = YesNoCancel::Yes;
    fx.observer.failSave = true;
    // The write failure comes out of Check as std::runtime_error, and the saved flag stays false.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, doc.Check());
    QVERIFY(!doc.fileSaved());
}

void TestStitch::changeBackgroundColor()
{
    SettingsFixture fx;
    RecordingUndo undo;
    // Registered before the document is built; the document sends its whole-design changes through
    // this recorder.
    setDocumentUndoActions(&undo);
    TStitch doc;
    const quint32 bg = 0xFFFFFFFF, red = 0x000000FF;
    // A 3 x 3 design:  . R .   and a 6 x 6 quarter raster with one quarter stitch.
    //                  R . R
    //                  . . R
    std::vector<quint32> full = {bg, red, bg, red, bg, red, bg, bg, red};
    std::vector<quint32> quarter(36, bg);
    // Index 7 in the 6-wide quarter raster is cell (1, 1): 7 % 6 = 1 and 7 / 6 = 1.
    quarter[7] = red;
    fx.observer.full = {full.data(), 3, 3};
    fx.observer.quarter = {quarter.data(), 6, 6};

    // Changing to the colour the document already has records nothing.
    doc.changeBackgroundColor(TColor32(bg));
    QVERIFY(undo.log.isEmpty());

    const quint32 linen = 0xFFFAF0E6;
    fx.observer.log.clear();
    doc.changeBackgroundColor(TColor32(linen));
    QCOMPARE(undo.log, QStringList({"background:ffffffff:fffaf0e6"}));
    // The cells that held the old background, in row-major order: indexes 0, 2, 4, 6 and 7 give
    // (0,0), (2,0), (1,1), (0,2) and (1,2).
    QCOMPARE(undo.cells, QList<QPoint>({{0, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}}));
    // All 36 quarter cells except the one red cell give 35, and (1, 1) is the one left out.
    QCOMPARE(undo.quarterCells.size(), 35);
    QVERIFY(!undo.quarterCells.contains(QPoint(1, 1)));
    // The full raster is rewritten in place through the pointer given to the observer, and red
    // cells keep their colour.
    QCOMPARE(full, std::vector<quint32>({linen, red, linen, red, linen, red, linen, linen, red}));
    QCOMPARE(quarter[7], red);
    QCOMPARE(doc.BackGroundColor, TColor32(linen));
    // After the change the grid colours, the panels and the drawing are refreshed, in that order.
    QCOMPARE(fx.observer.log, QStringList({"gridcolors", "panels", "draw"}));
}

void TestStitch::delegatesToUndo()
{
    SettingsFixture fx;
    TStitch doc;
    doc.changePalette("Anchor v1.0", 40);  // no recorder yet: nothing happens
    RecordingUndo undo;
    setDocumentUndoActions(&undo);
    doc.changePalette("Anchor v1.0", 40);
    doc.reduceColors(12);
    // Only the two calls made after registration reach the log.
    QCOMPARE(undo.log, QStringList({"palette:Anchor v1.0:40", "reduce:12"}));
}

void TestStitch::specialColorSeries_data()
{
    QTest::addColumn<QList<int>>("series");
    QTest::addColumn<bool>("special");
    QTest::newRow("empty") << QList<int>() << false;
    // None of these series values makes the design special.
    QTest::newRow("standard series") << QList<int>({0, 30, 40, 50, 300, 400, 500}) << false;
    // Adding a single other value, such as 1, 501 or 41, is enough to make the design special.
    QTest::newRow("variegated") << QList<int>({0, 1}) << true;
    QTest::newRow("diamond AB") << QList<int>({500, 501}) << true;
    QTest::newRow("Anchor other") << QList<int>({41}) << true;
}

void TestStitch::specialColorSeries()
{
    QFETCH(QList<int>, series);
    QFETCH(bool, special);
    SettingsFixture fx;
    TStitch doc;
    for (int i = 0; i < series.size(); ++i)
        doc.Colors.add(TColor32(quint32(i + 1)), colorWith(series[i]));
    QCOMPARE(doc.DesignHasSpecialColorSeries(), special);
}

void TestStitch::changeCharactersUnknownSet()
{
    SettingsFixture fx;
    TStitch doc;
    TCharacterInfo ci;
    ci.Name = "No such set";
    fx.observer.log.clear();
    // An unknown set name throws std::out_of_range before anything is reported, and chars stays
    // empty.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, doc.changeCharacters(ci));
    QVERIFY(fx.observer.log.isEmpty());
    QVERIFY(!doc.chars);
}

void TestStitch::changeCharactersSwitchesTheSet()
{
    SettingsFixture fx;
    TStitch doc;
    TCharacterInfo set;
    set.Name = "Set A";
    set.characters = "ABCD";
    set.FontSettings = {"BrandelArtSymbols200bold", fsBold};
    OrderedDict<QString, TCharacterInfo> sets;
    sets.add(set.Name, set);
    doc.setCharacters(sets);
    // The current set has two symbols, and only the first is marked as in use.
    doc.chars = std::make_shared<TCharacters>(QStringLiteral("XY"));
    doc.chars->CharsUsed = {1, 0};
    fx.observer.log.clear();
    TCharacterInfo ci;
    ci.Name = "Set A";
    ci.FontSettings = set.FontSettings;
    doc.changeCharacters(ci);
    QCOMPARE(doc.chars->fcharacterslist, QStringLiteral("ABCD"));
    // The usage list is padded with zeros to the new set's four symbols; the old entries keep
    // their values.
    QCOMPARE(doc.chars->CharsUsed, QList<qint32>({1, 0, 0, 0}));  // flags in use stay
    QCOMPARE(doc.chars->CharsName(), QStringLiteral("Set A"));
    QCOMPARE(doc.chars->FontSettings(), set.FontSettings);
    // The set's name reaches the status bar before the symbols layer is redrawn.
    QCOMPARE(fx.observer.log, QStringList({"panel1:Symbols: Set A", "panel5:Symbols: 56 (4 per Variant)",
                                           "freesymbols", "drawsymbols"}));
}

void TestStitch::documentState()
{
    SettingsFixture fx;
    TStitch doc;
    // Opening a file marks the document as both saved and named.
    doc.OpenFile("/d/a.vmd");
    QVERIFY(doc.fileSaved() && doc.FileNameAssigned);
    QCOMPARE(doc.filename(), QStringLiteral("/d/a.vmd"));
    doc.Change();
    QVERIFY(!doc.fileSaved());
    // NewFile clears both flags again.
    doc.NewFile();
    QVERIFY(!doc.fileSaved() && !doc.FileNameAssigned);
    // The logo counts as set once PrintSettings.LogoEnabled is true.
    QVERIFY(!doc.IsLogoSet());
    doc.PrintSettings.LogoEnabled = true;
    QVERIFY(doc.IsLogoSet());
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestStitch)
#include "tst_stitch.moc"
