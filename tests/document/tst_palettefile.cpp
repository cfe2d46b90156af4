// Palette files: the writer's exact bytes, the two readers' defaults and
// differences, and files the start-up reader must skip.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "document/palettes/palettecolorrules.h"
#include "document/palettes/palettefile.h"
#include "palettefixtures.h"

namespace {

// Builds a fully filled DMC entry whose derived fields follow from the order, e.g. order 1 gives
// symbolIndex 4 and symbolCode 101. roundTrip later expects that symbolIndex 4 back. colorMulti1
// is always (1,2,3), while colorMulti2 and the symbol background repeat the match colour, so a
// reader that swaps these members shows up in the comparison.
TColorInfo sampleEntry(int order, int r, int g, int b, const QString &id)
{
    TColorInfo e;
    e.colorPalette = QStringLiteral("DMC");
    e.colorID = id;
    e.matchColor = ColorKey(TColor::fromRgb(r, g, b));
    e.colorMulti1 = ColorKey(TColor::fromRgb(1, 2, 3));
    e.colorMulti2 = e.matchColor;
    e.symbolColor = ColorKey(TColor(0xFFFFFF));
    e.symbolBackgroundColor = e.matchColor;
    e.symbolVariantColor = AutoVariantColor;
    e.orderID = order;
    e.symbolIndex = order + 3;
    e.symbolCode = quint16(100 + order);
    return e;
}

}  // namespace

// All fixtures land in the one temporary folder, and names are reused across data rows, so each
// row overwrites the file the previous row wrote, e.g. every readerDefaults row rewrites
// defaults.json.
class TestPaletteFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes the given bytes under the name in the temporary folder and returns the full path,
    // which the error tests also need to build the expected message.
    QString fixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

private slots:
    // Test mode keeps QStandardPaths away from the user's real folders. The German default locale,
    // whose decimal separator is a comma, stays in force for every test, so all byte and name
    // expectations below must hold under it.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(dir.isValid());
    }

    // Written, read back by the editor's reader and written again: the same bytes.
    void roundTripIsByteExact()
    {
        // The full name carries outer spaces, quotes and a backslash, which the writer must trim
        // and escape (see the fullName check below). The notes carry a newline, a tab, trailing
        // space and a lone surrogate, and the reader must return them equal to the trimmed
        // original.
        TPaletteGeneral g;
        g.fullName = QStringLiteral("  Mouliné \"Spécial\" \\ 1 ");
        g.ultraShortName = QStringLiteral("MS");
        g.manufacturer = QStringLiteral("Maker");
        g.versionMajor = 2;
        g.versionMinor = 5;
        g.notes = QStringLiteral("line 1\nline 2\ttab ") + QChar(0xD800) + QStringLiteral(" end");
        TColorInfo a = sampleEntry(1, 255, 128, 0, QStringLiteral("310"));
        a.colorNameDE = QStringLiteral("Grün");
        TColorInfo b = sampleEntry(0, 10, 20, 30, QStringLiteral("B5200"));
        b.colorNameEN = QStringLiteral("Snow \"White\"");
        b.symbolVariant = 3;
        b.active = 0;

        // The requested name goes through the file-name rule: the folders are dropped, ".5" counts
        // as the extension and becomes ".json", and the file lands directly in dir.path().
        const QString path = SavePaletteFile(dir.path(), QStringLiteral("../elsewhere/Round Trip.5"), g, {a, b});
        QCOMPARE(path, dir.filePath(QStringLiteral("Round Trip.json")));
        const QByteArray first = readBytes(path);
        // Exact opening: UTF-8 BOM, CRLF line ends, two-space indent, with schemaVersion first and
        // the computed fileName right after it.
        QVERIFY(first.startsWith("\xEF\xBB\xBF{\r\n  \"General\": {\r\n    \"schemaVersion\": 1,\r\n"
                                 "    \"fileName\": \"Round Trip.json\",\r\n"));
        QVERIFY(first.contains("\"fullName\": \"Mouliné \\\"Spécial\\\" \\\\ 1\","));
        // A colour is written as an inline array on one line, at the six-space indent of an entry
        // member.
        QVERIFY(first.contains("      \"colorColor\": [255, 128, 0],\r\n"));
        // There is no line break after the closing brace.
        QVERIFY(first.endsWith("\r\n  ]\r\n}"));
        // Entries in orderID order, members in the documented order.
        QVERIFY(first.indexOf("\"B5200\"") < first.indexOf("\"310\""));
        const QString text = QString::fromUtf8(first);
        QStringList keys;
        // Collects every quoted key from "Colors" up to the first "},", which ends the first entry
        // because entries hold only arrays and no nested objects. That is why "Colors" itself
        // heads the expected list.
        const QRegularExpression key(QStringLiteral("\"(\\w+)\": "));
        const qsizetype colorsAt = text.indexOf(QLatin1String("\"Colors\""));
        const qsizetype secondEntry = text.indexOf(QLatin1String("},"), colorsAt);
        for (auto it = key.globalMatch(text.mid(colorsAt, secondEntry - colorsAt)); it.hasNext();)
            keys << it.next().captured(1);
        // This is the exact member order of an entry; any member added to the writer must be added
        // here in its place.
        QCOMPARE(keys.join(QLatin1Char(',')),
                 QStringLiteral("Colors,colorPalette,colorID,colorSeries,active,colorColor,colorIsMulti,"
                                "colorColorMulti1,colorColorMulti2,colorSeriesMarker,colorNameEN,colorNameDE,"
                                "colorNameFR,colorEffectGlitter,colorRealPreviewPicIndex,symbolFont,symbolCode,"
                                "symbolWeight,symbolVariant,symbolIndex,symbolColor,symbolBackgroundColor,"
                                "symbolVariantColor"));

        // The editor reader returns entries in file order, so entries[0] is b. symbolIndex 4 is
        // order 1 plus 3, kept because it is non-negative and the default options use no dynamic
        // mapping. active 0 survives as stored.
        const TPaletteDocument read = ReadPaletteForEditor(path, {});
        QCOMPARE(read.general.fullName, g.fullName.trimmed());
        QCOMPARE(read.general.versionMajor, 2);
        QCOMPARE(read.general.notes, g.notes.trimmed());
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries[0].colorID, QStringLiteral("B5200"));
        QCOMPARE(read.entries[1].colorNameDE, QStringLiteral("Grün"));
        QCOMPARE(read.entries[1].symbolIndex, 4);
        QCOMPARE(read.entries[0].active, 0);
        // Formatting the read-back document must reproduce the file byte for byte, so any member
        // the reader drops or normalises differently breaks this line.
        QCOMPARE(FormatPaletteJson(read.general, read.entries), first);
    }

    // The file-name rule: drop folders of either slash kind, trim, and replace only the part after
    // the last point with ".json" unless it already is ".json" in any case. Names that leave
    // nothing usable map to an empty string.
    void fileNameRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("last point starts the extension") << "Silk 2.5" << "Silk 2.json";
        QTest::newRow("no extension") << "Silk" << "Silk.json";
        QTest::newRow("extension kept, any case") << "Silk.JSON" << "Silk.JSON";
        QTest::newRow("folders dropped") << "../../etc/passwd" << "passwd.json";
        QTest::newRow("backslash folders dropped") << "..\\x\\Mine.json" << "Mine.json";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("trailing separator") << "a/" << "";
        QTest::newRow("only the extension") << ".json" << "";
        QTest::newRow("empty") << "  " << "";
    }
    // QTEST compares the result with the "name" column of the current row.
    void fileNameRule()
    {
        QFETCH(QString, text);
        QTEST(PaletteFileNameFor(text), "name");
    }

    // Each shared row runs once per reader. position is the number of filler entries placed before
    // the entry under test, and mapping is cast to TCharMapping. Colours are compared as "r,g,b"
    // text.
    void readerDefaults_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("mapping");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        for (const char *reader : {"startup", "editor"}) {
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", reader, name) << QString::fromLatin1(reader); };
            // Only the low 8 bits are kept: 300 - 256 = 44.
            row("only low 8 bits") << 0 << 0 << QByteArray("\"colorColor\": [300, 0, 0]") << "matchColor" << "44,0,0";
            // An array with too few elements is not a colour and reads as black.
            row("two elements give black") << 0 << 0 << QByteArray("\"colorColor\": [255, 0]") << "matchColor" << "0,0,0";
            row("multi 1 from colour") << 0 << 0 << QByteArray("\"colorColor\": [1, 2, 3]") << "colorMulti1" << "1,2,3";
            row("multi 2 from colour") << 0 << 0 << QByteArray("\"colorColor\": [1, 2, 3]") << "colorMulti2" << "1,2,3";
            row("background from colour") << 0 << 0 << QByteArray("\"colorColor\": [1, 2, 3]") << "symbolBackgroundColor" << "1,2,3";
            row("symbol colour black") << 0 << 0 << QByteArray("\"colorColor\": [1, 2, 3]") << "symbolColor" << "0,0,0";
            // Variant 0 and the unknown variant 99 must give the same automatic colour.
            row("no variant: automatic") << 0 << 0 << QByteArray("\"symbolVariant\": 0") << "symbolVariantColor" << "191,192,192";
            row("unknown variant: automatic") << 0 << 0 << QByteArray("\"symbolVariant\": 99") << "symbolVariantColor" << "191,192,192";
            // "variant3" is a marker that readerDefaults replaces with PaletteAutoVariantColor
            // computed from the same colour (20,40,200).
            row("variant 3: contrast colour") << 0 << 0 << QByteArray("\"colorColor\": [20, 40, 200], \"symbolVariant\": 3")
                                               << "symbolVariantColor" << "variant3";
            row("stored variant colour kept") << 0 << 0 << QByteArray("\"symbolVariant\": 3, \"symbolVariantColor\": [1, 1, 1]")
                                              << "symbolVariantColor" << "1,1,1";
            // A missing or negative symbolIndex falls back to the entry's position, here 7.
            row("index missing: position") << 7 << 0 << QByteArray("\"colorColor\": [9, 9, 9]") << "symbolIndex" << "7";
            row("index negative: position") << 7 << 0 << QByteArray("\"symbolIndex\": -3") << "symbolIndex" << "7";
            row("index kept") << 7 << 0 << QByteArray("\"symbolIndex\": 5") << "symbolIndex" << "5";
            // Mapping 1 yields -1 even when the file stores index 5.
            row("dynamic mapping") << 7 << 1 << QByteArray("\"symbolIndex\": 5") << "symbolIndex" << "-1";
            row("order is position") << 3 << 0 << QByteArray("\"colorColor\": [9, 9, 9]") << "orderID" << "3";
            row("active 2 stays 2") << 0 << 0 << QByteArray("\"active\": 2") << "active" << "2";
            // The text "0" is read as the integer 0, while a boolean is of the wrong kind and
            // leaves the default 1.
            row("active from integer text") << 0 << 0 << QByteArray("\"active\": \"0\"") << "active" << "0";
            row("active of wrong kind") << 0 << 0 << QByteArray("\"active\": true") << "active" << "1";
            row("series null") << 0 << 0 << QByteArray("\"colorSeries\": null") << "colorSeries" << "STD";
            row("font default") << 0 << 0 << QByteArray("\"symbolCode\": 65") << "symbolFont" << "BrandelArtSymbols200";
            row("weight default") << 0 << 0 << QByteArray("\"symbolCode\": 65") << "symbolWeight" << "1";
            row("number as colour number") << 0 << 0 << QByteArray("\"colorID\": 310") << "colorID" << "310";
        }
        // From here on the two readers differ. The start-up reader trims the colour number and the
        // editor keeps it as stored.
        QTest::newRow("startup: number trimmed") << "startup" << 0 << 0 << QByteArray("\"colorID\": \" 310 \"") << "colorID" << "310";
        QTest::newRow("editor: number as stored") << "editor" << 0 << 0 << QByteArray("\"colorID\": \" 310 \"") << "colorID" << " 310 ";
        // With default options the start-up reader picks the English name even under the German
        // locale. The editor prefers the German name and falls back to the colour number when no
        // name is given.
        QTest::newRow("startup: name by language") << "startup" << 0 << 0
                                                   << QByteArray("\"colorNameEN\": \"Red\", \"colorNameDE\": \"Rot\"") << "colorName" << "Red";
        QTest::newRow("editor: German name first") << "editor" << 0 << 0
                                                   << QByteArray("\"colorNameEN\": \"Red\", \"colorNameDE\": \"Rot\"") << "colorName" << "Rot";
        QTest::newRow("editor: number when nameless") << "editor" << 0 << 0 << QByteArray("\"colorID\": \"310\"") << "colorName" << "310";
        // Only the start-up reader is shown accepting a colour of the wrong kind, as black. For
        // the editor, a null colour raises an error (see editorErrors).
        QTest::newRow("startup: colour of wrong kind") << "startup" << 0 << 0 << QByteArray("\"colorColor\": \"red\"") << "matchColor" << "0,0,0";
    }
    void readerDefaults()
    {
        QFETCH(QString, reader);
        QFETCH(int, position);
        QFETCH(int, mapping);
        QFETCH(QByteArray, entry);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The expected text is computed here because the contrast colour comes from
        // PaletteAutoVariantColor rather than a fixed number.
        if (expected == QLatin1String("variant3"))
            expected = rgbText(ColorKey(PaletteAutoVariantColor(TColor::fromRgb(20, 40, 200), 3, 0)));
        // Fillers get distinct red values 100, 101 and so on, so the start-up reader, which skips
        // repeated colours, keeps every one of them and the count stays position + 1.
        QByteArray colors;
        for (int i = 0; i < position; ++i)
            colors += "{\"colorColor\": [" + QByteArray::number(100 + i) + ", 7, 7]}, ";
        const QString path = fixture(QStringLiteral("defaults.json"),
                                     "{\"General\": {\"fullName\": \"T\"}, \"Colors\": [" + colors + "{" + entry + "}]}");
        PaletteReadOptions options;
        options.charMapping = TCharMapping(mapping);
        TColorInfo e;
        if (reader == QLatin1String("editor")) {
            const TPaletteDocument doc = ReadPaletteForEditor(path, options);
            QCOMPARE(doc.entries.size(), position + 1);
            e = doc.entries.last();
        } else {
            TColorPalettes palettes;
            QVERIFY(LoadPaletteJson(palettes, path, options));
            const TPaletteColors &p = palettes.at(QStringLiteral("T v1.0"));
            QCOMPARE(p.size(), position + 1);
            // The entry under test is the last one, at index position.
            e = p.itemAt(position).second;
        }
        QCOMPARE(entryField(e, field), expected);
    }

    // Without fullName or versions, the start-up reader names the palette after the file's base
    // name and adds "v1.0". The editor instead reports an empty name and versions 0.0. A missing
    // "Colors" is an empty palette for the start-up reader.
    void generalDefaults()
    {
        const QString path = fixture(QStringLiteral("No Version.json"), "{\"General\": {}}");
        TColorPalettes palettes;
        QVERIFY(LoadPaletteJson(palettes, path, {}));
        QVERIFY(palettes.contains(QStringLiteral("No Version v1.0")));
        QCOMPARE(palettes.at(QStringLiteral("No Version v1.0")).size(), 0);  // no "Colors": an empty palette

        const QString editorPath =
            fixture(QStringLiteral("ed.json"), "{\"General\": {\"JsonApp\": \" \"}, \"Colors\": []}");
        const TPaletteDocument doc = ReadPaletteForEditor(editorPath, {});
        QCOMPARE(doc.general.fullName, QString());
        QCOMPARE(doc.general.versionMajor, 0);
        QCOMPARE(doc.general.versionMinor, 0);
        // A blank JsonApp is replaced by "VMD", and a missing JsonType becomes "Palette".
        QCOMPARE(doc.general.JsonApp, QStringLiteral("VMD"));
        QCOMPARE(doc.general.JsonType, QStringLiteral("Palette"));
    }

    // The editor reports faults by throwing PaletteError, whose message is the template with the
    // file path in place of %1.
    void editorErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The content "{}" would also lack "General", so this row shows that the extension is
        // checked before the content is parsed.
        QTest::newRow("extension") << "p.txt" << QByteArray("{}") << "Only JSON is supported: %1";
        QTest::newRow("not JSON") << "p.json" << QByteArray("{\"General\": ") << "Invalid JSON: %1";
        QTest::newRow("no General") << "p.json" << QByteArray("{\"Colors\": []}") << "JSON does not contain \"General\" block: %1";
        QTest::newRow("no Colors") << "p.json" << QByteArray("{\"General\": {}}") << "JSON does not contain \"Colors\" Array: %1";
        QTest::newRow("top level array") << "p.json" << QByteArray("[]") << "Invalid JSON type (document): %1";
        QTest::newRow("General not object") << "p.json" << QByteArray("{\"General\": 1, \"Colors\": []}") << "Invalid JSON type (General): %1";
        // paletteWithEntry wraps the given members in one entry of an otherwise valid palette.
        QTest::newRow("colour null") << "p.json" << paletteWithEntry("\"colorColor\": null") << "Invalid JSON type (colour): %1";
        QTest::newRow("entry not object") << "p.json" << QByteArray("{\"General\": {}, \"Colors\": [1]}") << "Invalid JSON type (Colors entry): %1";
    }
    void editorErrors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = fixture(name, content);
        try {
            ReadPaletteForEditor(path, {});
            QFAIL("no error");
        } catch (const PaletteError &e) {
            QCOMPARE(e.message(), message.arg(path));
        }
    }

    // Each content must make the start-up reader return false, fill the error text, and leave the
    // palette map untouched.
    void startupSkips_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Cutting a valid palette to 40 bytes leaves unfinished JSON.
        QTest::newRow("truncated") << paletteWithEntry("\"colorColor\": [1, 2, 3]").left(40);
        QTest::newRow("garbage") << QByteArray("\x00\xFF\xFE garbage \x01", 14);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("top level array") << QByteArray("[{\"General\": {}}]");
        QTest::newRow("no General") << QByteArray("{\"Colors\": []}");
        QTest::newRow("General not object") << QByteArray("{\"General\": \"x\"}");
        QTest::newRow("Colors not array") << QByteArray("{\"General\": {}, \"Colors\": {}}");
        QTest::newRow("entry not object") << QByteArray("{\"General\": {}, \"Colors\": [{}, 3]}");
        // Deep nesting of 100000 open brackets must end in a reported failure, not a crash.
        QTest::newRow("nesting bomb") << QByteArray(100000, '[');
        // Text after the top-level object makes the file unreadable.
        QTest::newRow("trailing text") << QByteArray("{\"General\": {}} {}");
        // 1e999 overflows a double, so the file is rejected.
        QTest::newRow("number out of range") << QByteArray("{\"General\": {\"versionMajor\": 1e999}}");
    }
    void startupSkips()
    {
        QFETCH(QByteArray, content);
        const QString path = fixture(QStringLiteral("bad.json"), content);
        TColorPalettes palettes;
        QString error;
        QVERIFY(!LoadPaletteJson(palettes, path, {}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(palettes.size(), 0);
    }

    // A leading BOM is accepted. Only the first three components form the colour, so "second"
    // repeats "first": the start-up reader keeps the first and has 2 entries, while the editor
    // keeps all 3. versionMajor 2 with no minor gives "D v2.0".
    void duplicateColours()
    {
        const QString path = fixture(QStringLiteral("dup.json"),
                                     "\xEF\xBB\xBF{\"General\": {\"fullName\": \"D\", \"versionMajor\": 2}, \"Colors\": ["
                                     "{\"colorID\": \"first\", \"colorColor\": [1, 2, 3]},"
                                     "{\"colorID\": \"other\", \"colorColor\": [3, 2, 1]},"
                                     "{\"colorID\": \"second\", \"colorColor\": [1, 2, 3, 99]}]}");
        TColorPalettes palettes;
        QVERIFY(LoadPaletteJson(palettes, path, {}));
        const TPaletteColors &p = palettes.at(QStringLiteral("D v2.0"));
        QCOMPARE(p.size(), 2);
        QCOMPARE(p.at(ColorKey(TColor::fromRgb(1, 2, 3))).colorID, QStringLiteral("first"));
        QCOMPARE(ReadPaletteForEditor(path, {}).entries.size(), 3);
    }

    // Palette a has no version and defaults to 1.0, so b's explicit 1.0 gives the same display
    // name "Same v1.0". The load still succeeds and reports the clash through the flag, and the
    // first palette stays, as the colorID A check shows. duplicate starts as true to prove the
    // reader resets it.
    void duplicateDisplayNames()
    {
        const QString a = fixture(QStringLiteral("a.json"), paletteWithEntry("\"colorID\": \"A\"", "\"fullName\": \"Same\""));
        const QString b = fixture(QStringLiteral("b.json"),
                                  paletteWithEntry("\"colorID\": \"B\"", "\"fullName\": \"Same\", \"versionMajor\": 1, \"versionMinor\": 0"));
        const QString c = fixture(QStringLiteral("c.json"), paletteWithEntry("\"colorID\": \"C\"", "\"fullName\": \"same\""));
        TColorPalettes palettes;
        bool duplicate = true;
        QVERIFY(LoadPaletteJson(palettes, a, {}, nullptr, &duplicate));
        QVERIFY(!duplicate);
        QVERIFY(LoadPaletteJson(palettes, b, {}, nullptr, &duplicate));
        QVERIFY(duplicate);
        QVERIFY(LoadPaletteJson(palettes, c, {}, nullptr, &duplicate));  // names compare with case
        QVERIFY(!duplicate);
        QCOMPARE(palettes.size(), 2);
        QCOMPARE(palettes.at(QStringLiteral("Same v1.0")).itemAt(0).second.colorID, QStringLiteral("A"));
    }

    void unwritableDestinationKeepsOldFile()
    {
        const QString folder = dir.filePath(QStringLiteral("ro"));
        // A folder occupying the target path makes the write fail at its last step.
        QDir().mkpath(folder + QStringLiteral("/Locked.json"));  // a folder where the file should go
        try {
            SavePaletteFile(folder, QStringLiteral("Locked"), {}, {});
            QFAIL("no error");
        } catch (const PaletteError &e) {
            // The error names the target file, and afterwards the folder is still in place.
            QVERIFY(e.message().contains(QLatin1String("Locked.json")));
        }
        QVERIFY(QFileInfo(folder + QStringLiteral("/Locked.json")).isDir());
    }
};

#include "testmain.h"
// Runs the test class without a GUI application object.
VELMORA_TEST_GUILESS_MAIN(TestPaletteFile)
#include "tst_palettefile.moc"
