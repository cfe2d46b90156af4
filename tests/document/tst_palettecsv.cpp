// Palette CSV: the line tokenizer, the value forms, the conversion back with
// its defaults and errors, the re-indented output and the backups.
#include <QTemporaryDir>
#include <QtTest>

#include "document/palettes/palettecolorrules.h"
#include "document/palettes/palettecsv.h"
#include "palettefixtures.h"

using jsontext::Value;

namespace {

// The 34 export columns in the order ConvertLegendToCsv writes them; each colour is split into R,
// G and B columns.
const QByteArray kFullHeader =
    "colorPalette;colorID;colorSeries;active;colorColorR;colorColorG;colorColorB;colorIsMulti;colorColorMulti1R;"
    "colorColorMulti1G;colorColorMulti1B;colorColorMulti2R;colorColorMulti2G;colorColorMulti2B;colorSeriesMarker;"
    "colorNameEN;colorNameDE;colorNameFR;colorEffectGlitter;colorRealPreviewPicIndex;symbolFont;symbolCode;"
    "symbolWeight;symbolVariant;symbolIndex;symbolColorR;symbolColorG;symbolColorB;symbolBackgroundColorR;"
    "symbolBackgroundColorG;symbolBackgroundColorB;symbolVariantColorR;symbolVariantColorG;symbolVariantColorB";

// Joins an array's numbers with commas, so [300, 2, 3] becomes "300,2,3"; it gives "-" when the
// value is absent or not an array.
QString tripleText(const Value *v)
{
    if (!v || !v->isArray())
        return QStringLiteral("-");
    QStringList parts;
    for (qsizetype i = 0; i < v->size(); ++i)
        parts << jsontext::numberText(v->at(i).toDouble());
    return parts.join(QLatin1Char(','));
}

// Turns any member into text for one expected-string column: "<missing>" when absent, arrays as
// number lists, strings as they are, anything else as compact JSON such as true or 5.
QString memberText(const Value &o, const QString &key)
{
    const Value *v = o.member(key);
    if (!v)
        return QStringLiteral("<missing>");
    if (v->isArray())
        return tripleText(v);
    return v->isString() ? v->toString() : jsontext::compact(*v);
}

}  // namespace

class TestPaletteCsv : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Decodes the CSV bytes, dropping a leading byte-order mark, and converts them with the given
    // character mapping; mapping by palette is the default.
    Value convert(const QByteArray &csv, TCharMapping mapping = cmByPalette)
    {
        PaletteReadOptions options;
        options.charMapping = mapping;
        return PaletteFromCsvText(jsontext::fromUtf8SkipBom(csv), options);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }

    void tokenizer_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // Fields are not trimmed. A quote anywhere toggles quoted mode and is itself dropped, so
        // ab"c;d"e gives "abc;de". A doubled quote inside quotes is one literal quote, and an
        // unterminated quote runs to the end of the line.
        QTest::newRow("plain") << "a;b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("semicolon in quotes") << "\"a;b\";c" << QStringList{"a;b", "c"};
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\";x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("trailing separator") << "a;" << QStringList{"a", ""};
        QTest::newRow("empty line") << "" << QStringList{""};
        QTest::newRow("quote inside unquoted field") << "ab\"c;d\"e;f" << QStringList{"abc;de", "f"};
        QTest::newRow("unterminated quote") << "\"a;b" << QStringList{"a;b"};
        QTest::newRow("blanks kept") << " a ; b " << QStringList{" a ", " b "};
    }
    void tokenizer()
    {
        QFETCH(QString, line);
        QTEST(SplitPaletteCsvLine(line), "fields");
    }

    void secondUnquoting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("result");
        // One surrounding pair of marks is removed only when there are at least two characters; a
        // single mark stays, and a doubled mark inside becomes one.
        QTest::newRow("surrounding marks") << "\"x\"" << "x";
        QTest::newRow("only two marks") << "\"\"" << "";
        QTest::newRow("one mark") << "\"" << "\"";
        QTest::newRow("pair inside") << "a\"\"b" << "a\"b";
    }
    void secondUnquoting()
    {
        QFETCH(QString, field);
        QTEST(UnquotePaletteCsvField(field), "result");
    }

    void generalValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("json");
        // Values are trimmed, and integers that fit 32 bits become numbers. true and null are
        // accepted in any case. Decimals and larger integers stay text, a valid array is parsed, a
        // broken object stays text, and an empty value becomes an empty string.
        QTest::newRow("integer") << " 1 " << "1";
        QTest::newRow("negative") << "-3" << "-3";
        QTest::newRow("true any case") << "TRUE" << "true";
        QTest::newRow("null") << "Null" << "null";
        QTest::newRow("decimal stays text") << "2.5" << "\"2.5\"";
        QTest::newRow("beyond 32 bits") << "99999999999" << "\"99999999999\"";
        QTest::newRow("broken object") << "{bad" << "\"{bad\"";
        QTest::newRow("array") << "[1,2]" << "[1,2]";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("year as notes") << "2024" << "2024";
    }
    void generalValues()
    {
        QFETCH(QString, text);
        QTEST(jsontext::compact(PaletteCsvValueToJson(text)), "json");
    }

    // The converted file: compact text with ASCII escapes, re-indented.
    void reindentedOutput()
    {
        Value root = Value::object();
        Value general = Value::object();
        general.insert(QStringLiteral("fullName"), Value::string(QStringLiteral("Grün,{x}\\")));
        general.insert(QStringLiteral("notes"), Value::string(QStringLiteral("a\"b/é\n\x01")));
        root.insert(QStringLiteral("General"), general);
        Value colors = Value::array();
        colors.append(Value::triple(1, 2, 3));
        root.insert(QStringLiteral("Colors"), colors);
        root.insert(QStringLiteral("Empty"), Value::object());
        const QByteArray expected =
            "\xEF\xBB\xBF{\r\n"
            "  \"General\": {\r\n"
            "    \"fullName\": \"Gr\\u00FCn,{x}\\\\\",\r\n"
            "    \"notes\": \"a\\\"b/\\u00E9\\n\\u0001\"\r\n"
            "  },\r\n"
            "  \"Colors\": [\r\n"
            "    [\r\n"
            "      1,\r\n"
            "      2,\r\n"
            "      3\r\n"
            "    ]\r\n"
            "  ],\r\n"
            "  \"Empty\": {\r\n"
            "    \r\n"
            "  }\r\n"
            "}";
        QCOMPARE(FormatConvertedPaletteJson(root), expected);
        // Parsing the formatted text must give back the same value.
        QCOMPARE(jsontext::parseUtf8(expected).value, root);
    }

    void exportAndBack()
    {
        const QString json = dir.filePath(QStringLiteral("Export.json"));
        // The input covers a nested list in General, a top-level member outside General and
        // Colors, a Colors element that is not an object, and an entry with a numeric id and a
        // two-part colour.
        writeBytes(json, "\xEF\xBB\xBF{\"General\": {\"fullName\": \"Ex\", \"versionMajor\": 1, \"flag\": true, \"list\": [1, 2]},"
                         "\"Extra\": 5, \"Colors\": [{\"colorID\": \"310\", \"colorNameEN\": \"a;b \\\"q\\\"\","
                         "\"colorColor\": [300, 2, 3], \"symbolVariant\": 2, \"symbolIndex\": 4}, 7,"
                         "{\"colorID\": 311, \"colorColor\": [9, 9]}]}");
        const QString csvPath = ConvertLegendToCsv(json);
        QCOMPARE(csvPath, dir.filePath(QStringLiteral("Export.csv")));
        const QByteArray csv = readBytes(csvPath);
        // Non-string General values are written as compact text, and the top-level Extra joins the
        // General lines. The element 7 is skipped. The second entry's numeric id exports as "" and
        // its two-part colour as 0;0;0. Missing members take defaults: series STD, active 1,
        // weight 1, symbol index -1, multi and background colours equal to the main colour, and
        // variant colour 191,192,192. Quotes in names are doubled, and 300 is written unclamped.
        const QByteArray expected =
            "\xEF\xBB\xBFGeneral\r\n"
            "\"fullName\";\"Ex\"\r\n\"versionMajor\";\"1\"\r\n\"flag\";\"true\"\r\n\"list\";\"[1,2]\"\r\n"
            "\"Extra\";\"5\"\r\n"
            "Colors\r\n" + kFullHeader + "\r\n"
            "\"\";\"310\";\"STD\";1;300;2;3;0;300;2;3;300;2;3;0;\"a;b \"\"q\"\"\";\"\";\"\";0;0;\"BrandelArtSymbols200\";0;1;2;4;0;0;0;300;2;3;191;192;192\r\n"
            "\"\";\"\";\"STD\";1;0;0;0;0;0;0;0;0;0;0;0;\"\";\"\";\"\";0;0;\"BrandelArtSymbols200\";0;1;0;-1;0;0;0;0;0;0;191;192;192\r\n";
        QCOMPARE(csv, expected);

        // On the way back, Extra lands inside General, and the quoted name with its semicolon and
        // doubled quotes comes back whole.
        const Value back = convert(csv);
        const Value &first = back.member(QStringLiteral("Colors"))->at(0);
        QCOMPARE(memberText(first, QStringLiteral("colorID")), QStringLiteral("310"));
        QCOMPARE(memberText(first, QStringLiteral("colorNameEN")), QStringLiteral("a;b \"q\""));
        QCOMPARE(memberText(first, QStringLiteral("colorColor")), QStringLiteral("300,2,3"));
        const Value &general = *back.member(QStringLiteral("General"));
        QCOMPARE(memberText(general, QStringLiteral("flag")), QStringLiteral("true"));
        QCOMPARE(memberText(general, QStringLiteral("Extra")), QStringLiteral("5"));
    }

    void exportErrors()
    {
        const QString missing = dir.filePath(QStringLiteral("none.json"));
        // A missing file throws. A JSON array at the root throws "Invalid JSON." before any CSV
        // file is written.
        QVERIFY_THROWS_EXCEPTION(PaletteError, ConvertLegendToCsv(missing));
        const QString bad = dir.filePath(QStringLiteral("bad.json"));
        writeBytes(bad, "[1]");
        try {
            ConvertLegendToCsv(bad);
            QFAIL("no error");
        } catch (const PaletteError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid JSON."));
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.csv"))));
    }

    void sectionErrors_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        const QString noGeneral = QStringLiteral("CSV: Erwartete \"General\"-Sektion nicht gefunden.");
        const QString badHeader =
            QStringLiteral("CSV: Colors-Header unvollständig (mind. colorPalette, colorID, colorColorR/G/B).");
        // Lines holding only blanks do not count as the General section.
        QTest::newRow("empty") << QByteArray("\r\n  \r\n") << noGeneral;
        // A Colors section before any General line counts as no General section at all.
        QTest::newRow("Colors first") << QByteArray("\r\nColors\r\ncolorID\r\n") << noGeneral;
        QTest::newRow("no Colors") << QByteArray("General\r\n\"a\";\"1\"\r\n") << "CSV: Erwartete \"Colors\"-Sektion nicht gefunden.";
        QTest::newRow("ends at Colors") << QByteArray("General\r\nColors\r\n") << "CSV: Fehlende Colors-Header-Zeile.";
        // Lone LF line ends work, and a header without colorColorB is incomplete.
        QTest::newRow("no colorColorB") << QByteArray("General\nColors\ncolorPalette;colorID;colorColorR;colorColorG\n") << badHeader;
        // With lone CR line ends, the blank line right after Colors is taken as the header line,
        // so the full header that follows does not help.
        QTest::newRow("blank header") << QByteArray("General\rColors\r\r" + kFullHeader + "\r") << badHeader;
    }
    void sectionErrors()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        try {
            convert(csv);
            QFAIL("no error");
        } catch (const PaletteError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void headerOnlyFile()
    {
        const QString csv = dir.filePath(QStringLiteral("Only.csv"));
        // Section names match in any case and with quotes, and extra fields on a section line are
        // ignored. The JsonApp value is replaced, and a line with an empty key is dropped. With no
        // destination the JSON goes next to the CSV, and its fileName and fullName come from the
        // CSV's file name.
        writeBytes(csv, "\xEF\xBB\xBF\"general\";\"ignored\"\r\n\"JsonApp\";\"Other\"\r\n;\"no key\"\r\n\"Colors\"\r\n" + kFullHeader + "\r\n");
        const QString out = ConvertCsvToLegend(csv, QString(), {});
        QCOMPARE(out, dir.filePath(QStringLiteral("Only.json")));
        QCOMPARE(readBytes(out), QByteArray("\xEF\xBB\xBF{\r\n  \"General\": {\r\n    \"JsonType\": \"Palette\",\r\n"
                                            "    \"JsonApp\": \"VMD\",\r\n    \"fileName\": \"Only.json\",\r\n"
                                            "    \"fullName\": \"Only\"\r\n  },\r\n  \"Colors\": [\r\n    \r\n  ]\r\n}"));
    }

    void entryValues_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("expected");
        // Columns are found by name, not position, so "1;P;3;2;1" gives colour 1,2,3. The rows
        // below show the defaults for every column this header lacks.
        const QByteArray five = "colorID;colorPalette;colorColorB;colorColorG;colorColorR";
        QTest::newRow("five columns: series") << five << QByteArray("1;P;3;2;1") << "colorSeries" << "STD";
        QTest::newRow("five columns: colour") << five << QByteArray("1;P;3;2;1") << "colorColor" << "1,2,3";
        QTest::newRow("five columns: active") << five << QByteArray("1;P;3;2;1") << "active" << "1";
        QTest::newRow("five columns: weight") << five << QByteArray("1;P;3;2;1") << "symbolWeight" << "1";
        QTest::newRow("five columns: font") << five << QByteArray("1;P;3;2;1") << "symbolFont" << "BrandelArtSymbols200";
        QTest::newRow("five columns: multi 1") << five << QByteArray("1;P;3;2;1") << "colorColorMulti1" << "1,2,3";
        QTest::newRow("five columns: background") << five << QByteArray("1;P;3;2;1") << "symbolBackgroundColor" << "1,2,3";
        QTest::newRow("five columns: symbol colour") << five << QByteArray("1;P;3;2;1") << "symbolColor" << "0,0,0";
        QTest::newRow("five columns: variant colour") << five << QByteArray("1;P;3;2;1") << "symbolVariantColor" << "191,192,192";
        // Header names are matched after trimming and in any case.
        QTest::newRow("padded header name") << QByteArray(" COLORID ;colorPalette;colorColorR;colorColorG;colorColorB")
                                            << QByteArray("\"x\";P;1;2;3") << "colorID" << "x";
        QTest::newRow("text blanks kept") << five << QByteArray("\" 7 \";P;0;0;0") << "colorID" << " 7 ";
        // The tokenizer leaves "7" with its marks, and the second unquoting removes them.
        QTest::newRow("marks of a quoted text") << five << QByteArray("\"\"\"7\"\"\";P;0;0;0") << "colorID" << "7";
        // A main colour part that is not an integer becomes 0.
        QTest::newRow("not an integer") << five << QByteArray("1;P;x;2;1") << "colorColor" << "1,2,0";
        // An active value that is not an integer falls back to 1.
        QTest::newRow("active not an integer") << kFullHeader << QByteArray("P;1;;x;1;2;3") << "active" << "1";
        // A series of only blanks falls back to STD.
        QTest::newRow("blank series") << kFullHeader << QByteArray("P;1; ;1;1;2;3") << "colorSeries" << "STD";
        // Only symbolBackgroundColorR is given as 10; the blank G and B parts come from the main
        // colour, 2 and 3.
        QTest::newRow("background part") << kFullHeader
                                         << QByteArray("P;1;;;1;2;3;;;;;;;;;;;;;;;;;;;;;;10;;;;;")
                                         << "symbolBackgroundColor" << "10,2,3";
        // Only symbolVariantColorR is given as 10; here the blank G and B become 0, not the main
        // colour's parts.
        QTest::newRow("variant colour part") << kFullHeader
                                             << QByteArray("P;1;;;1;2;3;;;;;;;;;;;;;;;;;;;;;;;;;10;;")
                                             << "symbolVariantColor" << "10,0,0";
        // symbolVariant 3 with no variant colour columns uses PaletteAutoVariantColor for variant
        // 3, while 99 gives the automatic 191,192,192.
        QTest::newRow("variant 3 contrast") << kFullHeader << QByteArray("P;1;;;20;40;200;;;;;;;;;;;;;;;;;3")
                                            << "symbolVariantColor" << "variant3";
        QTest::newRow("variant 99 automatic") << kFullHeader << QByteArray("P;1;;;20;40;200;;;;;;;;;;;;;;;;;99")
                                              << "symbolVariantColor" << "191,192,192";
        // Multi1 R is "x" and falls back to the main colour's 1, G keeps 9, and the blank B takes
        // the main colour's 3.
        QTest::newRow("multi part of non-integer") << kFullHeader << QByteArray("P;1;;;1;2;3;;x;9;")
                                                   << "colorColorMulti1" << "1,9,3";
    }
    void entryValues()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, line);
        QFETCH(QString, member);
        QFETCH(QString, expected);
        // The placeholder is replaced at run time by the computed colour, and checked against
        // 191,192,192 so that the row really shows variant 3 changing the result.
        if (expected == QLatin1String("variant3")) {
            const TColor c = PaletteAutoVariantColor(TColor::fromRgb(20, 40, 200), 3, 0);
            expected = QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
            QVERIFY(expected != QLatin1String("191,192,192"));
        }
        const Value root = convert("General\r\nColors\r\n" + header + "\r\n" + line + "\r\n");
        const Value *colors = root.member(QStringLiteral("Colors"));
        QCOMPARE(colors->size(), 1);
        QCOMPARE(memberText(colors->at(0), member), expected);
    }

    void duplicatesAndSymbolIndexes_data()
    {
        QTest::addColumn<int>("mapping");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QString>("indexes");
        // dup repeats a's colour and is dropped, and "low bits" (257,1,1) is dropped as a repeat
        // of 1,1,1. A blank, non-integer or negative symbolIndex becomes the entry's position here
        // (0, 1 and 3), while 5 is kept. Dynamic mapping gives -1 throughout.
        QTest::newRow("by palette") << 0 << "255,0,0|0,255,0|0,0,255|1,1,1" << "0|1|5|3";
        QTest::newRow("dynamic") << 1 << "255,0,0|0,255,0|0,0,255|1,1,1" << "-1|-1|-1|-1";
    }
    void duplicatesAndSymbolIndexes()
    {
        QFETCH(int, mapping);
        const QByteArray csv = "General\r\nColors\r\ncolorPalette;colorID;colorColorR;colorColorG;colorColorB;symbolIndex\r\n"
                               "P;a;255;0;0;\r\nP;dup;255;0;0;\r\nP;b;0;255;0;x\r\n\r\nP;c;0;0;255;5\r\n"
                               "P;d;1;1;1;-2\r\nP;low bits;257;1;1;\r\n";
        const Value root = convert(csv, TCharMapping(mapping));
        const Value *colors = root.member(QStringLiteral("Colors"));
        QStringList colours, indexes;
        for (qsizetype i = 0; i < colors->size(); ++i) {
            colours << memberText(colors->at(i), QStringLiteral("colorColor"));
            indexes << memberText(colors->at(i), QStringLiteral("symbolIndex"));
        }
        QTEST(colours.join(QLatin1Char('|')), "colours");
        QTEST(indexes.join(QLatin1Char('|')), "indexes");
    }

    void highPartsCountForDuplicates()
    {
        // 256,0,0 and 0,0,0 count as the same colour, so only the first entry stays, and it keeps
        // 256 unchanged.
        const Value root = convert("General\r\nColors\r\ncolorPalette;colorID;colorColorR;colorColorG;colorColorB\r\n"
                                   "P;a;256;0;0\r\nP;b;0;0;0\r\n");
        const Value *colors = root.member(QStringLiteral("Colors"));
        QCOMPARE(colors->size(), 1);
        QCOMPARE(memberText(colors->at(0), QStringLiteral("colorColor")), QStringLiteral("256,0,0"));
    }

    void fileNameMembers_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fullName");
        // When the destination's name matches General.fileName, ignoring case, both names stay,
        // and fileName keeps the CSV's case. Any other destination replaces fileName with its own
        // name and fullName with its base name.
        QTest::newRow("same name keeps both") << "Mouline.json" << "Mouline.json" << "Kept Name";
        QTest::newRow("same name, other case") << "MOULINE.JSON" << "Mouline.json" << "Kept Name";
        QTest::newRow("other name replaces both") << "Mine.json" << "Mine.json" << "Mine";
    }
    void fileNameMembers()
    {
        QFETCH(QString, destination);
        const QString csv = dir.filePath(QStringLiteral("names.csv"));
        writeBytes(csv, "General\r\n\"fileName\";\"Mouline.json\"\r\n\"fullName\";\"Kept Name\"\r\nColors\r\n"
                        "colorPalette;colorID;colorColorR;colorColorG;colorColorB\r\n");
        const QString out = ConvertCsvToLegend(csv, dir.filePath(destination), {});
        const Value root = jsontext::parseUtf8(readBytes(out)).value;
        const Value &general = *root.member(QStringLiteral("General"));
        QTEST(memberText(general, QStringLiteral("fileName")), "fileName");
        QTEST(memberText(general, QStringLiteral("fullName")), "fullName");
    }

    void failedConversionLeavesDestination()
    {
        const QString csv = dir.filePath(QStringLiteral("broken.csv"));
        const QString dest = dir.filePath(QStringLiteral("Keep.json"));
        writeBytes(csv, "General\r\n");
        writeBytes(dest, "old");
        // A failed conversion leaves the existing destination's bytes unchanged.
        QVERIFY_THROWS_EXCEPTION(PaletteError, ConvertCsvToLegend(csv, dest, {}));
        QCOMPARE(readBytes(dest), QByteArray("old"));
        try {
            ConvertCsvToLegend(dir.filePath(QStringLiteral("missing.csv")), dest, {});
        } catch (const PaletteError &e) {
            // The message for a missing CSV names its full path.
            QCOMPARE(e.message(), QStringLiteral("Datei nicht gefunden: %1").arg(dir.filePath(QStringLiteral("missing.csv"))));
        }
    }

    // The shipped palette through the CSV and back loads as the same palette.
    void shippedPaletteThroughCsv()
    {
        const QString name = QStringLiteral("DMC Stranded Cotton");
        const QString json = dir.filePath(name + QStringLiteral(".json"));
        // QFile::copy does not overwrite, so any copy left from an earlier run is removed first.
        QFile::remove(json);
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/palettes/") + name + QStringLiteral(".json"), json));
        const QString csv = ConvertLegendToCsv(json);
        QDir().mkpath(dir.filePath(QStringLiteral("back")));
        const QString back = ConvertCsvToLegend(csv, dir.filePath(QStringLiteral("back/") + name + QStringLiteral(".json")), {});
        TColorPalettes original, converted;
        QVERIFY(LoadPaletteJson(original, json, {}));
        QVERIFY(LoadPaletteJson(converted, back, {}));
        QCOMPARE(converted.keys(), original.keys());
        QCOMPARE(converted.itemAt(0).second.size(), 454);
        // The whole catalogue must compare equal after the round trip, not just the keys and the
        // entry count.
        QVERIFY(converted == original);
    }

    void backupNames()
    {
        // Backups go into a PalettesBackup folder beside the given palettes folder.
        const QString palettes = dir.filePath(QStringLiteral("data/palettes/"));
        const QString dest = palettes + QStringLiteral("Mouline.json");
        writeBytes(dest, "v1");
        const QString backup = dir.filePath(QStringLiteral("data/PalettesBackup/"));
        QCOMPARE(BackupPaletteFile(dest, palettes), backup + QStringLiteral("Mouline.json"));
        writeBytes(dest, "v2");
        // An existing backup is never overwritten: later backups get _1, _2 and so on, even when
        // the source did not change between the last two calls.
        QCOMPARE(BackupPaletteFile(dest, palettes), backup + QStringLiteral("Mouline_1.json"));
        QCOMPARE(BackupPaletteFile(dest, palettes), backup + QStringLiteral("Mouline_2.json"));
        QCOMPARE(readBytes(backup + QStringLiteral("Mouline.json")), QByteArray("v1"));
        QCOMPARE(readBytes(backup + QStringLiteral("Mouline_1.json")), QByteArray("v2"));
        // A source file that does not exist gives an empty path and no backup.
        QCOMPARE(BackupPaletteFile(palettes + QStringLiteral("absent.json"), palettes), QString());
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestPaletteCsv)
#include "tst_palettecsv.moc"
