// The palette catalogue: legacy palettes converted and moved aside, palette
// files that cannot be read reported by name, the palette list and the
// palette the program ships.
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "document/palettes/palettecatalogue.h"
#include "document/palettes/palettecolorrules.h"
#include "document/base/textcodec.h"
#include "palettefixtures.h"

// All slots share one temporary directory, and each slot works in its own subfolder, so palette
// files written for one slot never appear in another slot's palette folder.
class TestPaletteCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the character folder that initTestCase fills; every settingsFor call passes it on.
    QString characters;

    // Every catalogue load in this class uses the given palette folder together with the shared
    // character folder.
    PaletteCatalogueSettings settingsFor(const QString &palettes) const
    {
        PaletteCatalogueSettings s;
        s.palettesPath = palettes;
        s.charactersPath = characters;
        return s;
    }

    // Clears the "convert" folder and writes a single file under the given name, because the
    // name's suffix (_DE, _en) decides which name language is filled. The file is converted in
    // place and the returned JSON path is read back as the editor's document.
    TPaletteDocument convertNamed(const QString &fileName, const QByteArray &content)
    {
        const QString folder = dir.filePath(QStringLiteral("convert"));
        QDir(folder).removeRecursively();
        writeBytes(folder + QLatin1Char('/') + fileName, content);
        const QString out = ConvertCtbPaletteToJson(folder + QLatin1Char('/') + fileName, folder, {}, 0);
        return ReadPaletteForEditor(out, {});
    }

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths return test locations, so the tests never touch the
        // user's real settings or data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        characters = dir.filePath(QStringLiteral("characters"));
        // Id lines pair a symbol index with a code: an entry with symbol 12 gets code 400, and one
        // with symbol 3 gets code 401, as legacyPaletteConverted expects.
        writeBytes(characters + QStringLiteral("/Default.chr"),
                   "Standard\r\nDescription\r\nBrandelArtSymbols200,,53\r\n12,400,a,b\r\n3,401,a,b\r\n");
    }

    void legacyPaletteConverted()
    {
        const QString palettes = dir.filePath(QStringLiteral("legacy/palettes"));
        // Written as Windows-1252, so é is one byte. Red has no id field and takes its name as id;
        // " 321 " is trimmed; Bad has a part of 300 and is dropped; the quoted name keeps its
        // comma; the blank line and the three-field line are skipped. That leaves 3 entries.
        writeBytes(palettes + QStringLiteral("/Anchor Mouline_en.ctb"),
                   textcodec::toCp1252(QStringLiteral(";$NAnchor Mouliné \r\n;$v 2.1\r\nRed,255,0,0,12\r\n"
                                                      "Blue 6, 321 ,0,0,255,3\r\nBad,300,0,0,1\r\n"
                                                      "\"Green, dark\",0,128,0,7\r\n\r\ntoo,few,fields\r\n")));
        TColorPalettes catalogue;
        // Loading first converts legacy palettes in the folder; an empty message list means every
        // file converted and loaded.
        const QStringList messages = LoadPalettes(catalogue, settingsFor(palettes));
        QCOMPARE(messages, QStringList());
        QVERIFY(QFileInfo::exists(palettes + QStringLiteral("/Anchor Mouline_en.json")));
        QVERIFY(!QFileInfo::exists(palettes + QStringLiteral("/Anchor Mouline_en.ctb")));
        // The original legacy file is moved into a PalettesBackup folder next to the palettes
        // folder, not inside it.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("legacy/PalettesBackup/Anchor Mouline_en.ctb"))));

        // The key is the full name from ";$N" with its trailing blank trimmed, plus " v" and the
        // version; the lowercase ";$v 2.1" is still read as the version.
        const TPaletteColors *p = catalogue.find(QStringLiteral("Anchor Mouliné v2.1"));
        QVERIFY(p);
        QCOMPARE(p->size(), 3);
        const TColorInfo red = p->at(ColorKey(TColor::fromRgb(255, 0, 0)));
        QCOMPARE(red.colorID, QStringLiteral("Red"));
        QCOMPARE(red.colorNameEN, QStringLiteral("Red"));
        // The manufacturer found in the name gives the palette code "ANC" and the series marker 40
        // that these checks expect.
        QCOMPARE(red.colorPalette, QStringLiteral("ANC"));
        QCOMPARE(red.colorSeriesMarker, 40);
        QCOMPARE(red.symbolIndex, 12);
        QCOMPARE(red.symbolCode, quint16(400));
        QCOMPARE(red.symbolVariantColor, AutoVariantColor);
        const TColorInfo blue = p->at(ColorKey(TColor::fromRgb(0, 0, 255)));
        QCOMPARE(blue.colorID, QStringLiteral("321"));
        QCOMPARE(blue.colorNameEN, QStringLiteral("Blue 6"));
        QCOMPARE(blue.symbolCode, quint16(401));
        // The symbol colour comes from the entry's own colour through PaletteSymbolColor with 0 as
        // its second argument.
        QCOMPARE(blue.symbolColor, ColorKey(PaletteSymbolColor(TColor::fromRgb(0, 0, 255), 0)));
        QCOMPARE(p->at(ColorKey(TColor::fromRgb(0, 128, 0))).colorNameEN, QStringLiteral("Green, dark"));

        const TPaletteDocument doc = ReadPaletteForEditor(palettes + QStringLiteral("/Anchor Mouline_en.json"), {});
        QCOMPARE(doc.general.manufacturer, QStringLiteral("Anchor"));
        // The converted document's notes name the source file, and fileName names the new JSON
        // file.
        QCOMPARE(doc.general.notes, QStringLiteral("Converted from Anchor Mouline_en.ctb"));
        QCOMPARE(doc.general.fileName, QStringLiteral("Anchor Mouline_en.json"));
    }

    void legacyDerivations_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("expected");  // manufacturer|code|marker|major.minor|EN|DE
        // A name holding two manufacturer words gives manufacturer Brother, code VAU and marker
        // 400.
        QTest::newRow("Vaupel before Brother") << "x.ctb" << ";$NVaupel Brother\n;$V1.0" << "Brother|VAU|400|1.0||";
        // The _DE suffix fills only the German name; _en, two rows on, fills only the English one,
        // and a file with no suffix fills neither.
        QTest::newRow("DMC") << "x_DE.CTB" << ";$Ndmc Mouline\n;$V3" << "DMC|DMC|0|3.0||Name";
        // "2,5" with a comma gives version 2.5, the umlaut is spelled out as "ue", and "3" alone
        // in the row above gives 3.0.
        QTest::newRow("Guetermann umlaut") << "x_en.ctb" << ";$NGütermann\n;$V2,5" << "Guetermann|GUT|50|2.5|Name|";
        // Without the ";$N" and ";$V" markers there is no manufacturer or code, and the version
        // falls back to 1.0.
        QTest::newRow("own palette") << "x.ctb" << "Own Colours\n1.x" << "||400|1.0||";
        // An empty ";$V" gives version 0.0.
        QTest::newRow("Madeira") << "x.ctb" << ";$NMadeira\n;$V" << "Madeira|MAD|30|0.0||";
    }
    void legacyDerivations()
    {
        QFETCH(QString, file);
        QFETCH(QString, header);
        // One entry line is appended to each header, so every case converts to exactly one entry.
        const TPaletteDocument doc = convertNamed(file, textcodec::toCp1252(header + QStringLiteral("\nName,1,2,3,0\n")));
        QCOMPARE(doc.entries.size(), 1);
        const TColorInfo &e = doc.entries[0];
        // Packs seven fields into one string so that one data column can check them all; an arg
        // call with two strings fills %1 and %2 together.
        QTEST(QStringLiteral("%1|%2|%3|%4.%5|%6|%7")
                  .arg(doc.general.manufacturer, doc.general.ultraShortName)
                  .arg(e.colorSeriesMarker)
                  .arg(doc.general.versionMajor)
                  .arg(doc.general.versionMinor)
                  .arg(e.colorNameEN, e.colorNameDE),
              "expected");
    }

    // A legacy palette that cannot be converted stays; bad palette files are
    // named in the messages; the rest loads.
    void badFilesReportedByName()
    {
        const QString palettes = dir.filePath(QStringLiteral("bad/palettes"));
        writeBytes(palettes + QStringLiteral("/Broken.ctb"), ";$NBroken\n;$V1.0\nRed,255,0,0,1\n");
        // A directory occupies the output name, so converting Broken.ctb fails; the legacy file
        // must then stay in place and not be moved to the backup folder.
        QDir().mkpath(palettes + QStringLiteral("/Broken.json"));  // the conversion cannot write here
        // Truncated JSON in the middle of a member name.
        writeBytes(palettes + QStringLiteral("/Garbage.json"), "{\"General\": {\"fullName\": \"G\"}, \"Colors\": [{\"colorCo");
        writeBytes(palettes + QStringLiteral("/Good.json"), paletteWithEntry("\"colorColor\": [1, 2, 3]", "\"fullName\": \"Good\""));
        TColorPalettes catalogue;
        const QStringList messages = LoadPalettes(catalogue, settingsFor(palettes));
        // Exactly two messages: the failed conversion comes first, then the unreadable JSON. The
        // Broken.json directory itself produces no message.
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages[0].contains(QLatin1String("\"Broken.ctb\"")), qPrintable(messages[0]));
        QVERIFY2(messages[1].contains(QLatin1String("\"Garbage.json\"")), qPrintable(messages[1]));
        QVERIFY(QFileInfo::exists(palettes + QStringLiteral("/Broken.ctb")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad/PalettesBackup/Broken.ctb"))));
        QCOMPARE(catalogue.keys(), std::vector<QString>{QStringLiteral("Good v1.0")});
    }

    void existingPaletteBackedUpBeforeConversion()
    {
        const QString palettes = dir.filePath(QStringLiteral("again/palettes"));
        // The existing Mine.json is not even JSON; converting Mine.ctb must first copy it to the
        // backup folder and still load the new palette without reporting anything.
        writeBytes(palettes + QStringLiteral("/Mine.json"), "user's own");
        writeBytes(palettes + QStringLiteral("/Mine.ctb"), ";$NMine\n;$V1.0\nRed,255,0,0,1\n");
        TColorPalettes catalogue;
        QCOMPARE(LoadPalettes(catalogue, settingsFor(palettes)), QStringList());
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("again/PalettesBackup/Mine.json"))), QByteArray("user's own"));
        QVERIFY(catalogue.contains(QStringLiteral("Mine v1.0")));
    }

    // b.json is written first, yet a.json's entry wins, so files are taken in name order and later
    // files with the same display name are dropped.
    void firstFileOfADisplayNameWins()
    {
        const QString palettes = dir.filePath(QStringLiteral("dups/palettes"));
        writeBytes(palettes + QStringLiteral("/b.json"), paletteWithEntry("\"colorID\": \"B\"", "\"fullName\": \"Same\""));
        writeBytes(palettes + QStringLiteral("/a.json"), paletteWithEntry("\"colorID\": \"A\"", "\"fullName\": \"Same\""));
        TColorPalettes catalogue;
        QCOMPARE(LoadPalettes(catalogue, settingsFor(palettes)), QStringList());
        QCOMPARE(catalogue.size(), 1);
        QCOMPARE(catalogue.at(QStringLiteral("Same v1.0")).itemAt(0).second.colorID, QStringLiteral("A"));
    }

    void availablePaletteList()
    {
        const QString palettes = dir.filePath(QStringLiteral("list"));
        // zeta has no General part and is listed by its file name with version 1.0. one and two
        // give the same "beta v1.2" (major 1, minor 2), which appears once. broken and array are
        // left out without error.
        writeBytes(palettes + QStringLiteral("/zeta.json"), "{\"Colors\": []}");
        writeBytes(palettes + QStringLiteral("/one.json"), "{\"General\": {\"fullName\": \"beta\", \"versionMinor\": 2}}");
        writeBytes(palettes + QStringLiteral("/two.json"), "{\"General\": {\"fullName\": \"beta\", \"versionMinor\": 2}}");
        writeBytes(palettes + QStringLiteral("/three.json"), "{\"General\": {\"fullName\": \"Alpha\"}}");
        writeBytes(palettes + QStringLiteral("/broken.json"), "{");
        writeBytes(palettes + QStringLiteral("/array.json"), "[]");
        QCOMPARE(GetListOfAvailablePalettes(palettes),
                 QStringList({"Alpha v1.0", "beta v1.2", "zeta v1.0"}));
    }

    void nameWithoutVersion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("palette key") << "DMC Stranded Cotton v1.0" << "DMC Stranded Cotton";
        QTest::newRow("last word vivid") << "Colours vivid" << "Colours";
        QTest::newRow("capital V stays") << "Colours Vivid" << "Colours Vivid";
        QTest::newRow("trailing blank") << "Colours " << "Colours ";
        QTest::newRow("one word") << "v1.0" << "v1.0";
    }
    void nameWithoutVersion()
    {
        QFETCH(QString, key);
        QTEST(GetFullPaletteNameWithoutVersion(key), "name");
    }

    void charIdMap_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("map");
        QTest::newRow("id lines") << QByteArray("Title\r\n2, 65 ,x\r\n0,66\r\n 2,67\r\n") << QList<int>{66, 0, 67};
        // Lines without a comma, and lines whose id is not a number, add nothing.
        QTest::newRow("plain codes are no id lines") << QByteArray("T\r\nD\r\nF,,53\r\n65\r\n66\r\n") << QList<int>{};
        QTest::newRow("not integers") << QByteArray("1,x\r\nx,1\r\n-1,5\r\n") << QList<int>{};
        // An id as large as 2147483647 is skipped instead of growing the list, so only id 1 is
        // mapped.
        QTest::newRow("huge id ignored") << QByteArray("2147483647,1\r\n1,9\r\n") << QList<int>{0, 9};
    }
    void charIdMap()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, map);
        const QString path = dir.filePath(QStringLiteral("map.chr"));
        writeBytes(path, content);
        const std::vector<int> read = ReadCharIdMap(path);
        QCOMPARE(QList<int>(read.begin(), read.end()), map);
        // An id below 0 or past the end of the list maps to symbol 0.
        QCOMPARE(MapCharIdToSymbol(read, -1), 0);
        QCOMPARE(MapCharIdToSymbol(read, int(read.size())), 0);
    }

    void shippedPaletteLoads()
    {
        // The shipped palette folder in the source tree, which the build defines as a string
        // literal.
        const QString palettes = QStringLiteral(VELMORA_SOURCE_DIR "/data/palettes");
        TColorPalettes catalogue;
        // Loading must not change the shipped folder: it holds no legacy palettes.
        QVERIFY(QDir(palettes).entryList({QStringLiteral("*.ctb")}, QDir::Files).isEmpty());
        QCOMPARE(LoadPalettes(catalogue, settingsFor(palettes)), QStringList());
        const TPaletteColors *p = catalogue.find(QStringLiteral("DMC Stranded Cotton v1.0"));
        QVERIFY(p);
        // 454 entries, each with its own symbol index between 0 and 514; the set of 454 distinct
        // indexes below proves there are no repeats.
        QCOMPARE(p->size(), 454);
        QSet<int> indexes;
        for (const auto &[key, e] : *p) {
            QVERIFY(e.symbolIndex >= 0 && e.symbolIndex <= 514);
            indexes.insert(e.symbolIndex);
            QCOMPARE(e.colorSeries, QStringLiteral("STD"));
            QCOMPARE(e.colorSeriesMarker, 0);
            // Each shipped symbol colour must equal the one derived from its match colour, the
            // same rule the legacy conversion uses.
            QCOMPARE(KeyColor(e.symbolColor), PaletteSymbolColor(KeyColor(e.matchColor), 0));
            QVERIFY(!e.colorNameEN.isEmpty());
        }
        QCOMPARE(indexes.size(), 454);
        QCOMPARE(p->at(ColorKey(TColor::fromRgb(0, 0, 0))).colorID, QStringLiteral("310"));

        // The file is the writer's own output: read and written again, the same bytes.
        const QString file = palettes + QStringLiteral("/DMC Stranded Cotton.json");
        const TPaletteDocument doc = ReadPaletteForEditor(file, {});
        // FormatPaletteJson must reproduce the shipped file byte for byte, so any change to the
        // writer's layout or escaping fails here.
        QCOMPARE(FormatPaletteJson(doc.general, doc.entries), readBytes(file));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestPaletteCatalogue)
#include "tst_palettecatalogue.moc"
