// The palette editor's model and the palette tools without windows.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "document/base/jsontext.h"
#include "document/palettes/palettefile.h"
#include "palettes/colorpick.h"
#include "palettes/paletteeditormodel.h"
#include "palettes/paletteentryedit.h"
#include "palettes/palettelisting.h"
#include "palettes/palettetoolsmodel.h"
#include "palettes/symbolchoice.h"

// Lets EntryCheck values sit in QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(EntryCheck)

namespace {

// Builds a palette entry with an English name "Name <id>"; every field not set here keeps its
// default.
TColorInfo entry(const QString &id, quint32 color, int symbol, int series = 0, int order = 0)
{
    TColorInfo e;
    e.colorID = id;
    e.colorNameEN = QStringLiteral("Name ") + id;
    e.matchColor = TColor32(color);
    e.symbolIndex = symbol;
    e.colorSeriesMarker = series;
    e.orderID = order;
    return e;
}

// Three entries: 310 black symbol 0, 321 red symbol 1, 3865 white symbol 2 (series 1, inactive).
PaletteEditorModel threeEntries()
{
    // startNew first, then the entries are replaced and the third made inactive; ApplyFilter
    // rebuilds the shown rows from Palette.
    PaletteEditorModel m;
    m.startNew(QStringLiteral("New Palette"));
    m.Palette = {entry("310", 0x000000, 0, 0, 0), entry("321", 0x0000C0, 1, 0, 1), entry("3865", 0xFFFFFF, 2, 1, 2)};
    m.Palette[2].active = 0;
    m.ApplyFilter();
    return m;
}

// Order numbers in current Palette order, so tests can see whether a command moved entries,
// renumbered them, or both.
QList<int> orderIds(const PaletteEditorModel &m)
{
    QList<int> ids;
    for (const TColorInfo &e : m.Palette)
        ids << e.orderID;
    return ids;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A path that cannot be opened yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestPaletteModel : public QObject {
    Q_OBJECT
private slots:
    // OK refuses an empty number, a number+series clash, any colour clash;
    // a symbol clash asks and a No refuses.
    void okValidation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("series");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<EntryCheck>("expected");
        QTest::addColumn<int>("questions");
        // Row 0 (310) is edited against 321/0, B5200/0, 888/3 and the inactive 3865 in series 1; a
        // clash is refused even for an inactive entry of another series, "b5200" passes beside
        // "B5200", and symbol 1 is held by both 321 and 888.
        QTest::newRow("empty number") << "" << 0 << 0x123456u << 7 << true << EntryCheck::EmptyNumber << 0;
        QTest::newRow("number and series taken") << "321" << 0 << 0x123456u << 7 << true << EntryCheck::SameNumberAndSeries << 0;
        QTest::newRow("same number other series") << "321" << 2 << 0x123456u << 7 << true << EntryCheck::Accepted << 0;
        QTest::newRow("number differs in case") << "b5200" << 0 << 0x123456u << 7 << true << EntryCheck::Accepted << 0;
        QTest::newRow("colour of other series") << "999" << 5 << 0xFFFFFFu << 7 << true << EntryCheck::SameColor << 0;
        QTest::newRow("symbol taken, yes") << "999" << 0 << 0x123456u << 1 << true << EntryCheck::Accepted << 1;
        QTest::newRow("symbol taken, no") << "999" << 0 << 0x123456u << 1 << false << EntryCheck::SymbolRefused << 1;
    }
    void okValidation()
    {
        QFETCH(QString, number);
        QFETCH(int, series);
        QFETCH(quint32, color);
        QFETCH(int, symbol);
        QFETCH(bool, answerYes);
        QFETCH(EntryCheck, expected);
        QFETCH(int, questions);
        PaletteEditorModel m = threeEntries();
        m.Palette.append(entry("B5200", 0x00FF00, 3, 0, 3));
        m.Palette.append(entry("888", 0x00AA00, 1, 3, 4));  // a second entry with symbol 1
        // rebuildRows is needed so the two appended entries get rows before row 0 is selected.
        m.rebuildRows();
        m.selectedRow = 0;
        QVERIFY(m.edit());
        TColorInfo v = *m.editedEntry();
        v.colorID = number;
        v.colorSeriesMarker = series;
        v.matchColor = TColor32(color);
        v.symbolIndex = symbol;
        int asked = 0;
        // The callback is asked about each other entry that already has the chosen symbol; its
        // answer decides whether the edit goes on.
        const EntryCheck got = m.accept(v, [&](const TColorInfo &) {
            ++asked;
            return answerYes;
        });
        QCOMPARE(got, expected);
        // On Yes both 321 and 888 are asked about; on No the first refusal ends the check after
        // one question.
        if (expected == EntryCheck::Accepted && symbol == 1)
            questions = 2;  // asked once per entry with the pair
        QCOMPARE(asked, questions);
        // A refused edit stays open; only an accepted one closes the edit and marks the palette
        // changed.
        QCOMPARE(m.editing(), expected != EntryCheck::Accepted);
        QCOMPARE(m.isPaletteChanged, expected == EntryCheck::Accepted);
        if (expected == EntryCheck::Accepted)
            QCOMPARE(m.Palette[0].colorID, number);
    }

    void orderIdsAfterCommands()
    {
        // New in an empty palette.
        PaletteEditorModel empty;
        empty.startNew(QStringLiteral("New Palette"));
        // In an empty palette a new entry gets order number 1, symbol 0, the default font and mid
        // grey, and the palette is not marked changed.
        QVERIFY(empty.newEntry());
        QCOMPARE(empty.Palette.size(), 1);
        QCOMPARE(empty.Palette[0].orderID, 1);
        QCOMPARE(empty.Palette[0].symbolIndex, 0);
        QCOMPARE(empty.Palette[0].symbolFont, QStringLiteral("BrandelArtSymbols200"));
        QCOMPARE(empty.Palette[0].matchColor, TColor32(0x808080));
        QVERIFY(!empty.isPaletteChanged);

        // New after the first row: later order numbers move up by one.
        PaletteEditorModel m = threeEntries();
        m.selectedRow = 0;
        QVERIFY(m.newEntry());
        QCOMPARE(orderIds(m), (QList<int>{0, 1, 2, 3}));
        // The last entry has symbol 2, so the new one gets 3.
        QCOMPARE(m.Palette[1].symbolIndex, 3);  // after the last entry's symbol
        QCOMPARE(m.selectedRow, 1);
        // Cancel after New removes the inserted entry and selects the row it was inserted after.
        m.cancel();  // the inserted entry goes again
        QCOMPARE(m.Palette.size(), 3);
        QCOMPARE(m.selectedRow, 0);

        // Duplicate: copy after the original with a unique colour.
        m.selectedRow = 2;
        QVERIFY(m.duplicate());
        QCOMPARE(m.Palette[3].orderID, m.Palette[2].orderID + 1);  // Cancel leaves a gap, which orders the same
        // White 0xFFFFFF is taken by 3865, so the copy gets 0xFFFFFE.
        QCOMPARE(m.Palette[3].matchColor, TColor32(0xFFFFFE));
        QVERIFY(m.isPaletteChanged);
        m.cancel();

        // Move to bottom after a sort by name makes the name order the saved order.
        PaletteEditorModel s = threeEntries();
        s.Palette[0].colorNameEN = QStringLiteral("c");
        s.Palette[1].colorNameEN = QStringLiteral("a");
        s.Palette[2].colorNameEN = QStringLiteral("b");
        s.sort(psByName);
        QCOMPARE(s.Palette[0].colorID, QStringLiteral("321"));
        // By name the order is a (321, order 1), b (3865, order 2), c (310, order 0); the order
        // numbers travel with their entries.
        QCOMPARE(orderIds(s), (QList<int>{1, 2, 0}));  // sorting keeps the order numbers
        s.selectedRow = 0;
        QVERIFY(s.moveToBottom());
        // Moving 321 to the bottom renumbers 0, 1, 2 in the shown order.
        QCOMPARE(orderIds(s), (QList<int>{0, 1, 2}));
        QCOMPARE(s.Palette[2].colorID, QStringLiteral("321"));

        // Up exchanges the order numbers with the entries.
        PaletteEditorModel u = threeEntries();
        u.selectedRow = 1;
        // Up exchanges 321 and 310 and their order numbers as well, so the numbers stay 0, 1, 2 by
        // position.
        QVERIFY(u.up());
        QCOMPARE(u.Palette[0].colorID, QStringLiteral("321"));
        QCOMPARE(orderIds(u), (QList<int>{0, 1, 2}));
        QVERIFY(!u.canUp());
        u.selectedRow = 2;
        QVERIFY(!u.canDown());
        QVERIFY(!u.canMoveToBottom());
        // Refused at the last row: nothing moves, nothing is marked changed.
        u.isPaletteChanged = false;
        QVERIFY(!u.down());
        QVERIFY(!u.moveToBottom());
        QCOMPARE(u.Palette[2].colorID, QStringLiteral("3865"));
        QVERIFY(!u.isPaletteChanged);
    }

    void makeUniqueColor_data()
    {
        QTest::addColumn<QList<quint32>>("taken");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<quint32>("expected");
        // A free colour is kept; a taken one is tried one higher first, so 0x0000FF carries into
        // 0x000100; white cannot go higher and goes down, skipping 0xFFFFFE when that is taken
        // too; black with 1 taken gives 2.
        QTest::newRow("free") << QList<quint32>{0x10} << 0x20u << 0x20u;
        QTest::newRow("white") << QList<quint32>{0xFFFFFF} << 0xFFFFFFu << 0xFFFFFEu;
        QTest::newRow("white twice") << QList<quint32>{0xFFFFFF, 0xFFFFFE} << 0xFFFFFFu << 0xFFFFFDu;
        QTest::newRow("up first, carries") << QList<quint32>{0x0000FF} << 0x0000FFu << 0x000100u;
        QTest::newRow("black") << QList<quint32>{0, 1} << 0u << 2u;
    }
    void makeUniqueColor()
    {
        QFETCH(QList<quint32>, taken);
        QFETCH(quint32, color);
        QFETCH(quint32, expected);
        QList<TColorInfo> p;
        for (quint32 c : taken)
            p << entry("x", c, 0);
        QCOMPARE(MakeUniqueColor(p, TColor32(color)), TColor32(expected));
    }

    void filterMapping()
    {
        PaletteEditorModel m = threeEntries();
        QCOMPARE(m.rowCount(), 3);
        // Series 1 shows only 3865, palette index 2; a row past the end and an entry not shown
        // both map to -1.
        m.filterSeriesID = 1;
        m.ApplyFilter();
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.RowToPaletteIndex(0), 2);
        QCOMPARE(m.RowToPaletteIndex(1), -1);
        QCOMPARE(m.PaletteIndexToRow(0), -1);
        // -1 clears the series filter; active only then hides 3865, leaving 2 rows, and adding
        // series 1 back leaves none.
        m.filterSeriesID = -1;
        m.filterActiveOnly = true;
        m.ApplyFilter();
        QCOMPARE(m.rowCount(), 2);
        m.filterSeriesID = 1;
        m.ApplyFilter();
        QCOMPARE(m.rowCount(), 0);  // nothing passes both

        // Delete under a series filter removes the shown entry and keeps the filter.
        PaletteEditorModel d = threeEntries();
        // Under the series 1 filter the rows are 3865 (row 0) and 5200 (row 1); deleting row 1
        // removes 5200 from Palette and leaves 3865 shown and selected.
        d.Palette.append(entry("5200", 0x00EEEE, 5, 1, 3));
        d.filterSeriesID = 1;
        d.ApplyFilter();
        d.selectedRow = 1;
        QVERIFY(d.deleteSelected());
        QCOMPARE(d.Palette.size(), 3);
        QCOMPARE(d.rowCount(), 1);
        QCOMPARE(d.selectedEntry()->colorID, QStringLiteral("3865"));

        // New under a filter keeps the inserted entry in view until its edit ends.
        d.selectedRow = 0;
        QVERIFY(d.newEntry());
        QCOMPARE(d.selectedEntry(), d.editedEntry());
    }

    void sortByNumber()
    {
        PaletteEditorModel m = threeEntries();
        // The sort compares numbers by value, so 9 comes before 10, and the letter-led B5200 comes
        // last; sorting alone does not mark the palette changed.
        m.Palette[0].colorID = QStringLiteral("10");
        m.Palette[1].colorID = QStringLiteral("9");
        m.Palette[2].colorID = QStringLiteral("B5200");
        m.sort(psByNumber);
        QCOMPARE(m.Palette[0].colorID, QStringLiteral("9"));
        QCOMPARE(m.Palette[1].colorID, QStringLiteral("10"));
        QCOMPARE(m.Palette[2].colorID, QStringLiteral("B5200"));
        QVERIFY(!m.isPaletteChanged);
    }

    void rgbText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("integer");
        // The first character is skipped whatever it is, and exactly six hex digits follow in
        // either case; "$GG0000" fails, and "X00FF00" parses but does not count as integer text.
        QTest::newRow("orange") << "$FF8000" << true << 255 << 128 << 0 << true;
        QTest::newRow("short") << "$FF80" << false << 0 << 0 << 0 << true;
        QTest::newRow("not hex") << "$GG0000" << false << 0 << 0 << 0 << false;
        QTest::newRow("first char ignored") << "X00FF00" << true << 0 << 255 << 0 << false;
        QTest::newRow("lower case") << "$0a0b0c" << true << 10 << 11 << 12 << true;
    }
    void rgbText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(bool, integer);
        int r = 0, g = 0, b = 0;
        QCOMPARE(ParseRGBText(text, r, g, b), ok);
        if (ok) {
            QFETCH(int, r);
            QFETCH(int, g);
            QFETCH(int, b);
            int rr = 0, gg = 0, bb = 0;
            ParseRGBText(text, rr, gg, bb);
            QCOMPARE(rr, r);
            QCOMPARE(gg, g);
            QCOMPARE(bb, b);
        }
        QCOMPARE(IsIntegerText(text), integer);
        // Formatting gives "$" and six upper-case hex digits.
        QCOMPARE(RGBText(TColor::fromRgb(255, 128, 0)), QStringLiteral("$FF8000"));
    }

    void steppers()
    {
        // Results stay within 0 to 255: 255 stepped up stays 255, 2 stepped down gives 0.
        QCOMPARE(StepComponent(254, true), 255);
        QCOMPARE(StepComponent(255, true), 255);
        QCOMPARE(StepComponent(2, false), 0);
        int r = 100, g = 0, b = 1;
        // Brightening 100, 0, 1 gives 102, 0, 2 (zero stays zero), darkening returns 100, 0, 1,
        // and full white stays at 255.
        StepBrightness(r, g, b, true);
        QCOMPARE(QList<int>({r, g, b}), QList<int>({102, 0, 2}));
        StepBrightness(r, g, b, false);
        QCOMPARE(QList<int>({r, g, b}), QList<int>({100, 0, 1}));
        r = g = b = 255;
        StepBrightness(r, g, b, true);
        QCOMPARE(r, 255);
        // Blanks are dropped and at most three characters kept: "A B C D" gives "ABC", " x y"
        // gives "xy".
        QCOMPARE(ReduceAbbreviation(QStringLiteral("A B C D")), QStringLiteral("ABC"));
        QCOMPARE(ReduceAbbreviation(QStringLiteral(" x y")), QStringLiteral("xy"));
    }

    void importMatchKeys_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("key");
        // The key is the trimmed number with ASCII letters lowered, "|" and the series; "Ä" is
        // kept as it is.
        QTest::newRow("blanks") << " 310 " << 0 << "310|0";
        QTest::newRow("letters") << "B5200" << 2 << "b5200|2";
        QTest::newRow("non-ascii kept") << "ÄB" << 1 << "Äb|1";
    }
    void importMatchKeys()
    {
        QFETCH(QString, id);
        QFETCH(int, series);
        QFETCH(QString, key);
        QCOMPARE(PaletteMatchKey(id, series), key);
    }

    void importMerges()
    {
        // Two entries have number 310, in series 0 and 1; ECRU has a German name that a blank
        // import name must not replace.
        QList<TColorInfo> open = {entry("310", 0x000000, 0, 0), entry("ECRU", 0xE0F0F0, 1, 0),
                                  entry("310", 0x101010, 2, 1), entry("999", 0x202020, 3, 0)};
        open[1].colorNameDE = QStringLiteral("Ecru alt");
        const QByteArray json = R"({"Colors":[
            {"colorID":" ecru ","colorSeriesMarker":0,"colorNameDE":"  ","colorNameEN":"Ecru new","colorColor":[1,2,3]},
            {"colorID":"310","colorSeriesMarker":0,"colorNameEN":"first"},
            {"colorID":"310","colorSeriesMarker":0,"colorNameEN":"Black","symbolVariant":4,"symbolColor":[255,255,255]},
            {"colorID":"","colorNameEN":"no key"}]})";
        const jsontext::Value doc = jsontext::parseUtf8(json).value;

        QList<TColorInfo> p = open;
        // The default choice takes no fields, but keys still match: " ecru " to ECRU/0 and 310/0,
        // so 2 of the 4 elements match, and the palette is unchanged.
        PaletteImportResult r = ImportPaletteData(p, doc, PaletteImportChoice{}, cmByPalette);
        QCOMPARE(r.matched, 2);
        QCOMPARE(r.changed, 0);
        QCOMPARE(r.total, 4);
        QVERIFY(p == open);

        // All five fields chosen: 310/0 and ECRU/0 change, so changed is 2.
        PaletteImportChoice all{true, true, true, true, true};
        r = ImportPaletteData(p, doc, all, cmByPalette);
        QCOMPARE(r.changed, 2);
        QCOMPARE(p[0].colorNameEN, QStringLiteral("Black"));  // the later element wins
        QCOMPARE(p[0].symbolVariant, 4);
        QCOMPARE(p[0].symbolIndex, 0);  // no "symbolIndex": the list position
        QCOMPARE(p[0].symbolColor, TColor32(0xFFFFFF));
        QCOMPARE(p[1].colorNameDE, QStringLiteral("Ecru alt"));  // blank name keeps the old one
        // colorColor [1,2,3] is stored with its first value in the lowest byte, giving 0x030201.
        QCOMPARE(p[1].matchColor, TColor32(0x030201));
        QCOMPARE(p[1].symbolIndex, 1);
        QCOMPARE(p[2], open[2]);  // other series: untouched

        QList<TColorInfo> dyn = open;
        ImportPaletteData(dyn, doc, all, cmDynamic);
        // With cmDynamic the imported entry's symbol index becomes -1 instead of the list
        // position.
        QCOMPARE(dyn[0].symbolIndex, -1);

        // A present colour member that is no array stops the import before anything changes.
        QList<TColorInfo> q = open;
        // The first element is valid, but the null colorColor of the second throws, and q is
        // checked to be as before.
        const jsontext::Value bad = jsontext::parseUtf8(R"({"Colors":[{"colorID":"999","colorNameEN":"x"},
            {"colorID":"310","colorColor":null}]})").value;
        QVERIFY_THROWS_EXCEPTION(PaletteError, ImportPaletteData(q, bad, all, cmByPalette));
        QVERIFY(q == open);
        // An object with no Colors member throws as well.
        QVERIFY_THROWS_EXCEPTION(PaletteError, ImportPaletteData(q, jsontext::parseUtf8("{}").value, all, cmByPalette));
    }

    void seriesChanges()
    {
        QList<TColorInfo> p = {entry("1", 1, 0, 30), entry("2", 2, 1, 30), entry("3", 3, 2, 0)};
        p[1].symbolVariant = 5;
        // Only series 30 is touched and only entries not already at variant 5 count: 1 change,
        // then 0, and 0 for an unknown series.
        QCOMPARE(ChangeSeriesSymbolVariant(p, 30, 5), 1);
        QCOMPARE(p[0].symbolVariant, 5);
        QCOMPARE(p[2].symbolVariant, 0);
        QCOMPARE(ChangeSeriesSymbolVariant(p, 30, 5), 0);
        QCOMPARE(ChangeSeriesSymbolVariant(p, 99, 1), 0);

        p[0].colorRealPreviewPicIndex = 1;
        // A pic index of -1 leaves pic indexes alone and sets glitter 4 on both series 30 entries;
        // setting 0 changes both again; pic 1 with glitter -1 changes only p[1], since p[0]
        // already has 1.
        QCOMPARE(ChangeSeriesRealPreview(p, 30, -1, 4), 2);
        QCOMPARE(p[0].colorEffectGlitter, 4);
        QCOMPARE(p[0].colorRealPreviewPicIndex, 1);
        QCOMPARE(p[2].colorEffectGlitter, 0);
        QCOMPARE(ChangeSeriesRealPreview(p, 30, -1, 0), 2);  // "No Effect" is a change
        QCOMPARE(ChangeSeriesRealPreview(p, 30, 1, -1), 1);

        QList<TColorInfo> o = {entry("w", 0xFFFFFF, 0), entry("k", 0x000000, 1)};
        o[0].symbolVariant = 3;
        o[1].symbolVariant = 99;
        // White gets a black symbol colour, black a white one; variant 99 ends with
        // AutoVariantColor and variant 3 does not; a second run changes nothing.
        QCOMPARE(OptimizeSymbolColors(o, 0), 2);
        QCOMPARE(o[0].symbolColor, TColor32(0));
        QCOMPARE(o[1].symbolColor, TColor32(0xFFFFFF));
        QVERIFY(o[0].symbolVariantColor != AutoVariantColor);
        QCOMPARE(o[1].symbolVariantColor, AutoVariantColor);
        QCOMPARE(OptimizeSymbolColors(o, 0), 0);
    }

    void symbolChooserEnabling_data()
    {
        QTest::addColumn<bool>("allowUsed");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("own symbol, used not allowed") << false << 7 << false;
        QTest::newRow("taken, not allowed") << false << 3 << false;
        QTest::newRow("free") << false << 4 << true;
        QTest::newRow("taken, allowed") << true << 3 << true;
        QTest::newRow("empty cell") << true << 515 << false;
    }
    void symbolChooserEnabling()
    {
        QFETCH(bool, allowUsed);
        QFETCH(int, index);
        QFETCH(bool, enabled);
        SymbolChoice c;
        // The design marks symbols 3 and 7 as used, and 7 is the entry's own symbol; 515 lies past
        // the last of the 515 symbols, so it is never enabled.
        c.symbolCount = 515;
        QList<qint32> flags(515, 0);
        flags[3] = flags[7] = 1;
        c.prepareFromDesign(flags);
        c.allowUsedSymbols = allowUsed;
        c.initialSymbolIndex = 7;
        QCOMPARE(c.okEnabled(index), enabled);
    }
    void symbolChooserCounts()
    {
        SymbolChoice c;
        c.symbolCount = 10;
        // Symbol 7 is counted twice; -1 and 12, outside the 10 symbols, never count as used.
        QList<TColorInfo> p = {entry("a", 1, 7), entry("b", 2, 7), entry("c", 3, -1), entry("d", 4, 12)};
        c.prepareFromPalette(&p);
        QCOMPARE(c.usedCounts[7], 2);
        QVERIFY(!c.isSymbolUsed(-1));
        QVERIFY(!c.isSymbolUsed(12));
        c.initialSymbolIndex = -1;
        // A start index of -1 or one past the symbol count falls back to 0.
        QCOMPARE(c.startIndex(), 0);
        c.initialSymbolIndex = 10;
        QCOMPARE(c.startIndex(), 0);
        SymbolChoice fallback;  // not prepared: the set's own flags decide
        // Without preparation only charsUsed decides whether a symbol is used.
        fallback.charsUsed = {0, 1};
        QVERIFY(fallback.isSymbolUsed(1));
        QVERIFY(!fallback.isSymbolUsed(2));
    }

    void paletteListing()
    {
        QTemporaryDir dir;
        auto write = [&](const QString &name, const QByteArray &text) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        // a and b differ only in case, which sets doubleNames; c has no name and lists as "c" with
        // version "1.0"; the rows are a, b and c, and only e.json, a JSON array, is reported as
        // skipped.
        write("a.json", R"({"General":{"fullName":"Silk","versionMajor":1,"versionMinor":0}})");
        write("b.json", R"({"General":{"fullName":"SILK","versionMajor":1,"versionMinor":0}})");
        write("c.json", R"({"General":{}})");
        write("d.json", "not json");
        write("e.json", R"([1,2])");
        const PaletteListing l = ReadPaletteListing(dir.path());
        QCOMPARE(l.rows.size(), 3);
        QVERIFY(l.doubleNames);
        QCOMPARE(l.rows[2].fullName, QStringLiteral("c"));
        QCOMPARE(l.rows[2].versionText, QStringLiteral("1.0"));
        QCOMPARE(l.skipped.size(), 1);
        QVERIFY(l.skipped[0].contains(QStringLiteral("e.json")));

        // "silk v1.0" matches the first row whatever its case; an unknown name gives -1.
        QCOMPARE(PreselectPaletteRow(l.rows, QStringLiteral("silk v1.0")), 0);
        QCOMPARE(PreselectPaletteRow(l.rows, QStringLiteral("Wool v1.0")), -1);
        // The major number is trimmed and a minor that is no number becomes 0, giving "1.0".
        const QString v = PaletteVersionText(QStringLiteral(" 1 "), QStringLiteral("x"));
        QCOMPARE(v, QStringLiteral("1.0"));
        // Names are compared trimmed and without case; a blank name never clashes, and version 1.1
        // does not clash with 1.0.
        QVERIFY(PaletteNameVersionTaken(l.rows, QStringLiteral("new.json"), QStringLiteral(" silk "), v));
        QVERIFY(!PaletteNameVersionTaken(l.rows, QStringLiteral("new.json"), QStringLiteral("  "), v));
        QVERIFY(!PaletteNameVersionTaken(l.rows, QStringLiteral("new.json"), QStringLiteral("Silk"), "1.1"));
        // Its own file (with or without the extension typed) is passed over.
        const QList<PaletteListRow> one = {l.rows[0]};
        // "A" names a.json itself, so its own row is no clash.
        QVERIFY(!PaletteNameVersionTaken(one, QStringLiteral("A"), QStringLiteral("Silk"), v));
    }

    void pickAverage()
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(qRgb(0, 0, 0));
        img.setPixel(0, 0, qRgb(200, 100, 30));
        // Sizes 0 and 1 both take the single pixel.
        QCOMPARE(*AveragePickColor(img, 0, 0, 0), TColor::fromRgb(200, 100, 30));
        QCOMPARE(*AveragePickColor(img, 0, 0, 1), TColor::fromRgb(200, 100, 30));
        // Size 2 at the corner: only the four pixels inside count.
        QCOMPARE(*AveragePickColor(img, 0, 0, 2), TColor::fromRgb(50, 25, 7));
        // A point outside the image gives no colour.
        QVERIFY(!AveragePickColor(img, 10, 10, 2));
    }

    // What the editor saves reads back equal, field by field, in order-number order.
    void saveReadsBack()
    {
        QTemporaryDir dir;
        PaletteEditorModel m = threeEntries();
        // The name is saved trimmed; file name text "Silk 2.5" becomes "Silk 2.json"; minor "x"
        // reads back as "0".
        m.fullName = QStringLiteral("  Silk  ");
        m.fileNameText = QStringLiteral("Silk 2.5");
        m.versionMajorText = QStringLiteral("2");
        m.versionMinorText = QStringLiteral("x");
        m.manufacturer = QStringLiteral("Maker");
        m.ultraShortName = QStringLiteral("SLK");
        m.notes = QStringLiteral("Ünïcode notes");
        m.Palette[1].colorIsMulti = 1;
        m.Palette[1].colorMulti1 = TColor32(0x010203);
        m.Palette[1].colorEffectGlitter = 6;
        m.Palette[1].symbolVariant = 2;
        m.Palette[1].symbolVariantColor = TColor32(0x0A0B0C);
        m.Palette[1].colorNameFR = QStringLiteral("Rouge");
        m.selectedRow = 0;
        // Down exchanges the first two entries and their order numbers, so reading back in
        // order-number order gives the same Palette order.
        QVERIFY(m.down());
        const QString path = m.savePalette(dir.path());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Silk 2.json"));
        // The saved file starts with the UTF-8 byte order mark.
        QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF"));

        PaletteEditorModel back;
        back.openFile(dir.path(), QStringLiteral("Silk 2.json"));
        QCOMPARE(back.fullName, QStringLiteral("Silk"));
        QCOMPARE(back.versionMajorText, QStringLiteral("2"));
        QCOMPARE(back.versionMinorText, QStringLiteral("0"));
        QCOMPARE(back.manufacturer, QStringLiteral("Maker"));
        QCOMPARE(back.ultraShortName, QStringLiteral("SLK"));
        QCOMPARE(back.notes, QStringLiteral("Ünïcode notes"));
        QCOMPARE(back.Palette.size(), 3);
        for (int i = 0; i < 3; ++i) {
            TColorInfo want = m.Palette[i];
            TColorInfo got = back.Palette[i];
            // colorName is derived on reading, so it is cleared on both sides before the entries
            // are compared.
            want.colorName = got.colorName = QString();  // derived on reading
            QCOMPARE(got, want);
        }
    }

    // The shipped stranded-cotton palette opened and saved unchanged keeps its bytes.
    void strandedCottonUnchanged()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("DMC Stranded Cotton.json");
        const QString source = QStringLiteral(VELMORA_SOURCE_DIR "/data/palettes/") + name;
        QVERIFY(QFile::copy(source, dir.filePath(name)));
        PaletteEditorModel m;
        m.openFile(dir.path(), name);
        // The shipped palette has 454 entries; the copy is removed before saving so the comparison
        // sees only the newly written file.
        QCOMPARE(m.Palette.size(), 454);
        QFile::remove(dir.filePath(name));
        m.savePalette(dir.path());
        // The saved file must match the shipped one byte for byte.
        QVERIFY(readAll(dir.filePath(name)) == readAll(source));
    }
};

#include "testmain.h"
// The model tests run without windows.
VELMORA_TEST_GUILESS_MAIN(TestPaletteModel)
#include "tst_palettemodel.moc"
