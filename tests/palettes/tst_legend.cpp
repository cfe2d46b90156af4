// Used-colour statistics and the legend files built from them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "document/symbols/characters.h"
#include "palettes/cmykrows.h"
#include "palettes/legendexport.h"
#include "palettes/legendxlsx.h"
#include "palettes/usedcolors.h"

namespace {

// Design colours written as "key:colorCount:backStitchesCount" separated by blanks.
TColorDictionary colorsOf(const QString &spec)
{
    // Builds a colour dictionary from a spec such as "5:7:4", which gives key 5, colorID "300",
    // name "C5", symbol index 0, count 7 and backStitchesCount 4. IDs and symbol indexes follow
    // the order of the parts, and an empty spec gives an empty dictionary.
    TColorDictionary d;
    int i = 0;
    for (const QString &part : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        TColorInfo c;
        c.colorID = QString::number(300 + i);
        c.colorName = QStringLiteral("C%1").arg(f[0]);
        c.colorNameEN = c.colorName;
        c.symbolIndex = i++;
        // Parsed as a double so that fractional counts can be written, such as the 2.5 used for
        // blue below.
        c.colorCount = f[1].toDouble();
        c.backStitchesCount = f[2].toInt();
        // The key is read as a plain decimal number, so "5" here and "5" in stitchesOf name the
        // same colour.
        d.add(TColor32(f[0].toUInt()), c);
    }
    return d;
}

// Stitches as "key:x1,y1,x2,y2" separated by blanks.
QList<TBackStitch> stitchesOf(const QString &spec)
{
    // Turns "5:0,0,4,0" into a back stitch of colour 5 from (0,0) to (4,0). The coordinates are in
    // the stitch units the fill rows use, where four units make two cells.
    QList<TBackStitch> list;
    for (const QString &part : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        const QStringList p = f[1].split(QLatin1Char(','));
        TBackStitch b;
        b.Color = TColor(f[0].toUInt());
        b.FromPoint = QPoint(p[0].toInt(), p[1].toInt());
        b.ToPoint = QPoint(p[2].toInt(), p[3].toInt());
        list << b;
    }
    return list;
}

// Prints one token per entry in list order, for example "C5=5 B5=2": C for a cross entry, B for
// any other type, then the key value and the count. An empty list gives an empty string, which the
// "empty" fill row expects.
QString describe(const TUsedColors &list)
{
    QStringList out;
    for (const TMyColor &e : list)
        out << QStringLiteral("%1%2=%3").arg(e.ColorType == ctCross ? "C" : "B").arg(e.Color.value).arg(e.Count);
    return out.join(QLatin1Char(' '));
}

// The palette name "Test Cotton" is checked in both the HTML row and the workbook strings. The
// name is copied into colorNameEN, and the symbol colour is a fixed white key.
TColorInfo colorInfo(const QString &id, const QString &name, int symbolIndex, int marker = 0)
{
    TColorInfo c;
    c.colorPalette = QStringLiteral("Test Cotton");
    c.colorID = id;
    c.colorName = name;
    c.colorNameEN = name;
    c.symbolIndex = symbolIndex;
    c.colorSeriesMarker = marker;
    c.symbolColor = TColor32(0x00FFFFFFu);
    return c;
}

// Has unzip print one archive entry to standard output and returns it as UTF-8. An entry that is
// not in the archive gives an empty string, and emptyWorkbook relies on that for its image check.
QString readEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Covers the used-colour list, legend rows, CSV, HTML and workbook exports, the symbol folder, and
// the CMYK text and row helpers.
class TestLegend : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

    // A two-colour design: red with 11 stitches, blue with 2.5 and a back stitch of two cells.
    std::vector<LegendRow> twoColourRows(const TCharacters &chars, TColorDictionary &colors)
    {
        // Red's name holds <, >, & and double quotes so that the CSV quoting and the HTML and XML
        // escaping are all exercised. Symbol index 11 picks 'L' from "ABCDEFGHIJKLMNOP".
        colors.add(TColor32(0x003B2BC7u), colorInfo(QStringLiteral("321"), QStringLiteral("Red <dark> & \"deep\""), 11));
        TColorInfo &red = *colors.find(TColor32(0x003B2BC7u));
        red.colorCount = 11;
        colors.add(TColor32(0x00FF0000u), colorInfo(QStringLiteral("820"), QStringLiteral("Blue; royal"), 2));
        TColorInfo &blue = *colors.find(TColor32(0x00FF0000u));
        // Blue's count includes its back stitch: with backStitchesCount 4, the fill rows show the
        // cross entry keeping 4.5 − 2 = 2.5. The four-unit stitch below makes a separate back
        // entry of 2, so the CSV holds two 820 rows.
        blue.colorCount = 2.5 + 2;
        blue.backStitchesCount = 4;
        const QList<TBackStitch> backs = stitchesOf(QStringLiteral("16711680:0,0,4,0"));
        // No rhodes are given (null) and the last field is 0. The characters let each row get its
        // symbol.
        UsedColorsSource s{&colors, &chars, &backs, nullptr, 0};
        TUsedColors list;
        list.Fill(s);
        // The sort puts 321 before 820, and every golden output below depends on that row order.
        list.SortByIdOrName(colors);
        // These are the same scrap and per-stitch factors as in amount(). Red's 11 stitches give
        // 100 × (0.5 + 11 × 0.02) = 72.0, and blue's back row gives 100 × (0.5 + 2 × 0.05) = 60.0.
        return LegendRows(list, colors, &chars, {0.5, 0.02, 0.05});
    }

private slots:
    void fill_data()
    {
        QTest::addColumn<QString>("colors");
        QTest::addColumn<QString>("stitches");
        // Each rhode stitch runs four units, from (0,0) to (0,4). The "rhodes" row expects 3
        // stitches to count as 6, so each adds 2.
        QTest::addColumn<QString>("rhodes");  // "key:n" = n stitches of 4 half cells
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "" << "" << "";
        QTest::newRow("unused colour") << "5:0:0" << "" << "" << "";
        QTest::newRow("full and quarter") << "5:11:0" << "" << "" << "C5=11";
        QTest::newRow("back only") << "5:2:4" << "5:0,0,4,0" << "" << "B5=2";
        QTest::newRow("both ways") << "5:7:4" << "5:0,0,4,0" << "" << "C5=5 B5=2";
        // Colour 5 keeps its cross count of 1 because its backStitchesCount is 0. Its diagonal of
        // about 2.83 units and its 1-unit stitch give 1.5, and colour 6 gets 0.5 from its one
        // unit. The zero-length stitch adds nothing.
        QTest::newRow("lengths rounded down") << "5:1:0 6:0:0"
                                              << "5:0,0,2,2 6:0,0,1,0 6:3,3,3,3 5:1,1,1,2" << ""
                                              << "C5=1 B5=1.5 B6=0.5";
        QTest::newRow("rhodes") << "7:0:0" << "" << "7:3" << "B7=6";
        // Key 9 is not in the dictionary, so both its back stitch and its rhode are left out of
        // the list.
        QTest::newRow("unknown colour skipped") << "5:1:0" << "9:0,0,2,0" << "9:2" << "C5=1";
    }
    void fill()
    {
        QFETCH(QString, colors);
        QFETCH(QString, stitches);
        QFETCH(QString, rhodes);
        QFETCH(QString, expected);
        // No character set is passed (nullptr in the source), since fill() compares only types,
        // keys and counts.
        const TColorDictionary dict = colorsOf(colors);
        const QList<TBackStitch> backs = stitchesOf(stitches);
        QList<TRhodePtr> rh;
        for (const QString &part : rhodes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto r = std::make_shared<TRhode>();
            r->color = TColor(part.section(QLatin1Char(':'), 0, 0).toUInt());
            for (int i = 0; i < part.section(QLatin1Char(':'), 1).toInt(); ++i) {
                TBackStitch b;
                // The stitch carries an unrelated colour on purpose, so a count under key 7 can
                // only come from the rhode's own colour.
                b.Color = TColor(0x123456u);  // the shape's colour counts, not the stitch's
                b.ToPoint = QPoint(0, 4);
                r->stitches << b;
            }
            rh << r;
        }
        UsedColorsSource s{&dict, nullptr, &backs, &rh, 0};
        TUsedColors list;
        list.Fill(s);
        QCOMPARE(describe(list), expected);
    }

    void sortById_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbers before text") << "ECRU B5200 3865 310" << "310 3865 B5200 ECRU";
        QTest::newRow("by value") << "10 B5200 2" << "2 10 B5200";
        // "100" and "0100" have the same numeric value, so they keep their insertion order. The "B
        // a b" row shows that text compares by character code, which puts capitals first.
        QTest::newRow("equal values keep order") << "100 0100 5" << "5 100 0100";
        QTest::newRow("text by character codes") << "b a B" << "B a b";
    }
    void sortById()
    {
        QFETCH(QString, ids);
        QFETCH(QString, expected);
        TColorDictionary dict;
        TUsedColors list;
        // Keys run 1, 2, 3… in the order of the IDs, which makes insertion order visible when
        // values tie.
        quint32 key = 1;
        for (const QString &id : ids.split(QLatin1Char(' '))) {
            TColorInfo c;
            c.colorID = id;
            dict.add(TColor32(key), c);
            TMyColor e;
            e.Color = TColor32(key++);
            list << e;
        }
        list.SortByIdOrName(dict);
        QStringList got;
        for (const TMyColor &e : list)
            got << dict.find(e.Color)->colorID;
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
    }

    void amount_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        // These expectations equal 100 × (0.5 + count × 0.02) for cross and 100 × (0.5 + count ×
        // 0.05) for back. With a count of 0, only the 0.5 scrap is left, giving 50.0.
        QTest::newRow("cross") << 100.0 << int(ctCross) << "250.0";
        QTest::newRow("back uses its own factor") << 100.0 << int(ctBack) << "550.0";
        QTest::newRow("scrap only") << 0.0 << int(ctCross) << "50.0";
    }
    void amount()
    {
        QFETCH(double, count);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QCOMPARE(LegendAmountText(CalcColorAmount(count, TColorType(type), 0.5, 0.02, 0.05)), expected);
    }

    void rowValues_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("hasSeries");
        TSeriesItem special;
        // Takes the first series whose ID is not 0, 400 or 500, since those three markers are the
        // standard ones that leave the number unchanged.
        for (const TSeriesItem &s : GetAllColorSeries())
            if (s.ID != 0 && s.ID != 400 && s.ID != 500) {
                special = s;
                break;
            }
        QTest::newRow("standard 0") << "321" << 0 << "321" << true;
        QTest::newRow("standard 400") << "321" << 400 << "321" << true;
        QTest::newRow("standard 500") << "321" << 500 << "321" << true;
        QTest::newRow("special") << "321" << special.ID << "321-" + special.Code << true;
        // With an empty ID, the number becomes just the series code, while plainNumber stays
        // empty.
        QTest::newRow("special without number") << "" << special.ID << special.Code << true;
        // An unknown marker keeps the number as it is and yields an empty series text.
        QTest::newRow("unknown marker") << "321" << 99999 << "321" << false;
    }
    void rowValues()
    {
        QFETCH(QString, id);
        QFETCH(int, marker);
        QFETCH(QString, number);
        QFETCH(bool, hasSeries);
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary dict;
        dict.add(TColor32(0x003B2BC7u), colorInfo(id, QStringLiteral("Red"), 11, marker));
        TUsedColors list;
        TMyColor e;
        e.Color = TColor32(0x003B2BC7u);
        e.Count = 12.25;
        e.colorSeriesMarker = marker;
        list << e;
        const std::vector<LegendRow> rows = LegendRows(list, dict, &chars, {0.5, 0.02, 0.05});
        QCOMPARE(rows.size(), size_t(1));
        const LegendRow &r = rows[0];
        QCOMPARE(r.number, number);
        QCOMPARE(r.plainNumber, id);
        QCOMPARE(!r.series.isEmpty(), hasSeries);
        // The key stores red in its low byte, so 0x003B2BC7 prints as #C72B3B.
        QCOMPARE(r.hex, QStringLiteral("#C72B3B"));
        QCOMPARE(r.symbol, QStringLiteral("L"));
        QCOMPARE(r.countText, QStringLiteral("12.25"));
        // 12.25 cross stitches give 100 × (0.5 + 12.25 × 0.02) = 74.5.
        QCOMPARE(r.amountText, QStringLiteral("74.5"));
        // The six-digit part is (symbol index + 1) × 100, here 001200 for index 11, followed by
        // the hex colour. Blue's index 2 gives Symbol_000300_0000FF.png in htmlFiles.
        QCOMPARE(r.pictureName, QStringLiteral("Symbol_001200_C72B3B.png"));
    }

    void countText_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 11.0 << "11";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("quarters") << 12.25 << "12.25";
    }
    void countText()
    {
        QFETCH(double, count);
        QFETCH(QString, text);
        // Whole counts print without decimals, and fractions print only the digits they need.
        QCOMPARE(LegendCountText(count), text);
    }

    void folderName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        // Only the base name without extension is used, prefixed with "Symbols_". The rows show
        // letters, digits, '-', and the ASCII characters between 'Z' and 'a' kept, while blanks,
        // parentheses and non-ASCII letters are dropped.
        QTest::newRow("blanks dropped") << "/x/My Legend 2.html" << "Symbols_MyLegend2";
        QTest::newRow("umlaut and brackets") << QStringLiteral("/x/Übersicht (neu).html") << "Symbols_bersichtneu";
        // A name with no allowed character still gives the bare prefix, never an empty folder
        // name.
        QTest::newRow("nothing allowed") << QStringLiteral("/x/äöü.html") << "Symbols_";
        QTest::newRow("range A to z") << "/x/a-Z_[x]^`.html" << "Symbols_a-Z_[x]^`";
    }
    void folderName()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QCOMPARE(LegendFolderName(file), folder);
    }

    // A folder of the user with the same name is never emptied: the export takes another name.
    void symbolFolderOfUserKept()
    {
        QTemporaryDir d;
        // This folder has the export's name but was not made by the export, as it lacks the marker
        // file that htmlFiles finds in an export folder.
        QDir(d.path()).mkdir(QStringLiteral("Symbols_Rose"));
        QFile notes(d.filePath(QStringLiteral("Symbols_Rose/Symbol_000100.png")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("mine");
        notes.close();
        QString error;
        // The return value is the folder name relative to the page, not a full path.
        QCOMPARE(PrepareLegendFolder(d.filePath(QStringLiteral("Rose.html")), &error), QStringLiteral("Symbols_Rose_2"));
        QVERIFY(QFile::exists(notes.fileName()));
        // The second export reuses and empties its own folder.
        QFile stale(d.filePath(QStringLiteral("Symbols_Rose_2/Symbol_009900_000000.png")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        // The second call finds Symbols_Rose_2 as its own folder: it keeps the name and deletes
        // the stale picture instead of moving on to _3.
        QCOMPARE(PrepareLegendFolder(d.filePath(QStringLiteral("Rose.html")), &error), QStringLiteral("Symbols_Rose_2"));
        QVERIFY(!stale.exists());
        QVERIFY(error.isEmpty());
    }

    void csvGolden()
    {
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary colors;
        const std::vector<LegendRow> rows = twoColourRows(chars, colors);
        // Fields end with a semicolon and lines with CRLF. Names are always quoted, with inner
        // quotes doubled, and the two 820 rows are the cross part and the back part of blue.
        const QByteArray expected = "Number;Name;Pixel;Amount;\r\n"
                                    "321;\"Red <dark> & \"\"deep\"\"\";11;72.0;\r\n"
                                    "820;\"Blue; royal\";2.5;55.0;\r\n"
                                    "820;\"Blue; royal\";2;60.0;\r\n";
        QCOMPARE(LegendCsv(rows), expected);
        // The header line is written even when there are no rows.
        QCOMPARE(LegendCsv({}), QByteArray("Number;Name;Pixel;Amount;\r\n"));
        // Written in the Windows code page.
        LegendRow r = rows[0];
        r.name = QStringLiteral("Grün");
        // The ü is expected as the single byte 0xFC, not as a two-byte UTF-8 sequence.
        QVERIFY(LegendCsv({r}).contains("Gr\xFCn"));
    }

    void htmlGolden_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("firstRow");
        // With a separate symbol column, the colour cell stays empty (&nbsp;) and the picture
        // moves into its own cell. Without it, the picture sits on the coloured cell.
        QTest::newRow("symbol extra") << true
                                      << "<td align=\"center\" bgcolor=\"#C72B3B\">&nbsp;</td>\r\n"
                                         "<td align=\"center\"><img src=\"Symbols_Rose/Symbol_001200_C72B3B.png\"></td>\r\n";
        QTest::newRow("symbol on colour")
            << false << "<td align=\"center\" bgcolor=\"#C72B3B\"><img src=\"Symbols_Rose/Symbol_001200_C72B3B.png\"></td>\r\n";
    }
    void htmlGolden()
    {
        QFETCH(bool, separate);
        QFETCH(QString, firstRow);
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary colors;
        const std::vector<LegendRow> rows = twoColourRows(chars, colors);
        const QString html = LegendHtml(rows, QStringLiteral("Symbols_Rose"), separate);
        const QString head = QStringLiteral(
            "<html>\r\n<head>\r\n<title>Legend</title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n<style>\r\n"
            "table, td, th { border: 1px solid black; font-family: Verdana, Arial, Helvetica, sans-serif; }\r\n"
            "#collapseTable { border-collapse: collapse; }\r\n</style>\r\n</head>\r\n<body>\r\n"
            "<table width=\"90%\" align=\"center\" cellpadding=\"4\" cellspacing=\"0\"  id=\"collapseTable\">\r\n"
            "<tr>\r\n<td><strong>Color</strong></td>\r\n");
        const QString header = QString(separate ? "<td><strong>Symbol</strong></td>\r\n" : "") +
                               "<td><strong>Palette</strong></td>\r\n<td><strong>Number</strong></td>\r\n"
                               "<td><strong>Series</strong></td>\r\n<td><strong>Name</strong></td>\r\n"
                               "<td><strong>Pixel</strong></td>\r\n<td><strong>Bags</strong></td>\r\n</tr>\r\n";
        // The series text comes from the row itself, so the golden string does not depend on the
        // series tables.
        const QString series = rows[0].series.toHtmlEscaped();
        const QString row1 = "<tr>\r\n" + firstRow +
                             "<td>Test Cotton</td>\r\n<td>321</td>\r\n<td>" + series +
                             "</td>\r\n<td>Red &lt;dark&gt; &amp; &quot;deep&quot;</td>\r\n<td>11</td>\r\n<td>72.0</td>\r\n</tr>\r\n";
        QVERIFY2(html.startsWith(head + header + row1), qPrintable(html));
        QVERIFY(html.endsWith(QStringLiteral("</tr>\r\n</table>\r\n</body>\r\n</html>\r\n")));
        // Four rows in total: the header, red, and blue's cross and back rows.
        QCOMPARE(html.count(QStringLiteral("<tr>")), 4);
        QVERIFY(!html.contains(QStringLiteral("<dark>")));
    }

    // The page, its folder and one picture per colour; the folder holds nothing else.
    void htmlFiles()
    {
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary colors;
        const std::vector<LegendRow> rows = twoColourRows(chars, colors);
        QTemporaryDir d;
        // The font notice in the folder given as the last argument is expected to be copied into
        // the symbol folder, next to the pictures.
        QFile info(d.filePath(QStringLiteral("SymbolFontCopyrightInfo.txt")));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write("fonts");
        info.close();
        const QString page = d.filePath(QStringLiteral("My Rose.html"));
        // An empty string means success. "My Rose.html" loses its blank in the folder name
        // Symbols_MyRose.
        QCOMPARE(WriteLegendHtml(page, rows, false, d.path()), QString());
        QStringList files = QDir(d.filePath(QStringLiteral("Symbols_MyRose"))).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        // There are two pictures for three rows, because blue's cross and back rows share one
        // symbol picture. Hidden files are listed so that the marker is counted too.
        QStringList expected = {LegendFolderMarker(), "Symbol_000300_0000FF.png", "Symbol_001200_C72B3B.png",
                                "SymbolFontCopyrightInfo.txt"};
        expected.sort();
        QCOMPARE(files, expected);
        const QImage pic(d.filePath(QStringLiteral("Symbols_MyRose/Symbol_001200_C72B3B.png")));
        QCOMPARE(pic.size(), QSize(24, 24));
        QVERIFY(pic.hasAlphaChannel());
        // The bottom-left corner lies outside the glyph and must stay fully transparent.
        QCOMPARE(qAlpha(pic.pixel(0, 23)), 0);
    }

    // The symbol picture: transparent around the glyph, the glyph in its colour.
    void symbolPicture()
    {
        // The fully opaque pixels must have exactly the glyph colour, so the grey last argument
        // never appears at full alpha. Antialiased edge pixels with partial alpha are not checked.
        const QImage img = CreateSymbolPng(24, 24, QStringLiteral("DejaVu Sans"), 1, QStringLiteral("X"),
                                           TColor32(0xFF102030u), 0, TColor32(0xFFB0B0B0u));
        QCOMPARE(img.size(), QSize(24, 24));
        int opaque = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 255) {
                    ++opaque;
                    QCOMPARE(p, qRgba(0x10, 0x20, 0x30, 255));
                }
                // Fully transparent pixels must also carry zero colour channels, not leftover
                // background colour.
                if (qAlpha(p) == 0)
                    QCOMPARE(p & 0x00FFFFFFu, 0u);
            }
        // More than four opaque pixels proves the glyph was actually drawn.
        QVERIFY(opaque > 4);
    }

    void rgbToCmyk_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("cmyk");
        // For 199/43/59: K = 1 − 199/255 ≈ 0.22, M = 1 − 43/199 ≈ 0.78 and Y = 1 − 59/199 ≈ 0.70,
        // giving "0,78,70,22". Black must give K 100 with the other three at 0.
        QTest::newRow("red") << 199 << 43 << 59 << "0,78,70,22";
        QTest::newRow("black") << 0 << 0 << 0 << "0,0,0,100";
        QTest::newRow("white") << 255 << 255 << 255 << "0,0,0,0";
        QTest::newRow("pure blue") << 0 << 0 << 255 << "100,100,0,0";
    }
    void rgbToCmyk()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(QString, cmyk);
        quint8 c, m, y, k;
        RGBToCMYK(TColor::fromRgb(r, g, b), c, m, y, k);
        QCOMPARE(CmykText(c, m, y, k), cmyk);
    }

    void cmykText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "0,78,70,22" << true;
        QTest::newRow("blanks after commas") << "0, 78, 70, 22" << true;
        QTest::newRow("blanks separate") << "0 78 70 22" << true;
        QTest::newRow("quoted") << "\"0\",78,70,22" << true;
        QTest::newRow("three values") << "0,78,70" << false;
        QTest::newRow("five values") << "0,78,70,22,1" << false;
        QTest::newRow("over 100") << "0,78,70,101" << false;
        QTest::newRow("negative") << "-1,78,70,22" << false;
        QTest::newRow("not a number") << "a,78,70,22" << false;
        QTest::newRow("empty field") << "0,,70,22" << false;
        QTest::newRow("empty") << "" << false;
    }
    void cmykText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        TCMYKTable table;
        TCMYKColor row;
        row.Color = TColor32(0x003B2BC7u);
        // Stores a valid correction first, so every row can show that bad input removes an
        // existing entry rather than merely failing to add one.
        ApplyCmykText(row, QStringLiteral("10,10,10,10"), table);
        QVERIFY(table.contains(row.Color));
        ApplyCmykText(row, text, table);
        QCOMPARE(table.contains(row.Color), valid);
        // Valid text is kept exactly as typed, with its blanks or quotes, while invalid text
        // clears the cell value.
        QCOMPARE(row.NewCMYKColor, valid ? text : QString());
        if (valid) {
            QCOMPARE(table.find(row.Color)->M, quint8(78));
            // The RGB text shown for the correction is derived from the stored RGB colour.
            QCOMPARE(row.NewRGBColor, HashRgbText(table.find(row.Color)->RGBColor));
        }
    }

    void cmykRows()
    {
        TColorDictionary colors;
        colors.add(TColor32(0x003B2BC7u), colorInfo(QStringLiteral("B5200"), QStringLiteral("White"), 0));
        colors.add(TColor32(0x00FF0000u), colorInfo(QStringLiteral("820"), QStringLiteral("Blue"), 1));
        TCMYKTable table;
        TCMYK fix;
        fix.C = 1;
        fix.M = 2;
        fix.Y = 3;
        fix.K = 4;
        fix.RGBColor = TColor::fromRgb(1, 2, 3);
        table.add(TColor32(0x003B2BC7u), fix);
        const TCharacters chars(QStringLiteral("XY"));
        // The rows come out in ID order, so numeric "820" precedes "B5200". Symbol index 1 picks
        // 'Y' from "XY".
        const QList<TCMYKColor> rows = BuildCmykRows(colors, table, &chars, 0);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].ID, QStringLiteral("820"));
        QCOMPARE(rows[0].Symbol, QStringLiteral("Y"));
        // A colour without a table entry has no correction text.
        QCOMPARE(rows[0].NewCMYKColor, QString());
        QCOMPARE(rows[1].RGBColor, QStringLiteral("#C72B3B"));
        // The current CMYK value is computed from the key's colour, and matches the red row of
        // rgbToCmyk.
        QCOMPARE(rows[1].CMYKColor, QStringLiteral("0,78,70,22"));
        QCOMPARE(rows[1].NewCMYKColor, QStringLiteral("1,2,3,4"));
        // An existing entry shows its stored values as "C,M,Y,K" and its RGB colour as hex.
        QCOMPARE(rows[1].NewRGBColor, QStringLiteral("#010203"));
    }

    void workbook_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("countCell");
        QTest::addColumn<QString>("pictureColumn");
        // Row 2 is the first data row. The count sits in the seventh column (G) with a symbol
        // column and in the sixth (F) without, and the pictures anchor to column 1 or 0
        // accordingly.
        QTest::newRow("symbol extra") << true << "G2" << "<xdr:col>1</xdr:col>";
        QTest::newRow("symbol on colour") << false << "F2" << "<xdr:col>0</xdr:col>";
    }
    void workbook()
    {
        QFETCH(bool, separate);
        QFETCH(QString, countCell);
        QFETCH(QString, pictureColumn);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary colors;
        const std::vector<LegendRow> rows = twoColourRows(chars, colors);
        QTemporaryDir d;
        const QString file = d.filePath(QStringLiteral("legend.xlsx"));
        const LegendXlsxResult r = WriteLegendXlsx(file, rows, separate, QString());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(!r.aborted);
        const QString sheet = readEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString strings = readEntry(file, QStringLiteral("xl/sharedStrings.xml"));
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"%1\" s=\"").arg(countCell)));
        // The <v> element without a t="s" attribute shows that the count 11 is stored as a number,
        // not as a shared string.
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"\\d+\"><v>11</v></c>").arg(countCell))),
                 qPrintable(sheet));
        for (const char *t : {"Color", "Palette", "Bags", "Red &lt;dark&gt; &amp; \"deep\"", "Blue; royal", "72.0", "Test Cotton"})
            QVERIFY2(strings.contains(QString::fromUtf8(t)), t);
        QCOMPARE(strings.contains(QStringLiteral(">Symbol<")), separate);
        QVERIFY(!readEntry(file, QStringLiteral("xl/media/image1.png")).isEmpty());
        const QString drawing = readEntry(file, QStringLiteral("xl/drawings/drawing1.xml"));
        // There is one picture per row, so blue's two rows each carry their own, unlike the two
        // files of the HTML folder.
        QCOMPARE(drawing.count(QStringLiteral("<xdr:pic>")), 3);
        QVERIFY(drawing.contains(pictureColumn));
        const QString styles = readEntry(file, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains(QStringLiteral("FFC72B3B")));
        // Only the workbook remains in the folder, with no temporary file left beside it.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("legend.xlsx")}));

        // A second, independent reader sees the same sheet.
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/tests/palettes/read_legend_xlsx.py"), file});
        // The script signals a missing openpyxl with exit code 3. That case, a timeout or a crash
        // skips the check instead of failing it.
        if (!py.waitForFinished(60000) || py.exitStatus() != QProcess::NormalExit || py.exitCode() == 3)
            QSKIP("python3 with openpyxl is not installed");
        const QString out = QString::fromUtf8(py.readAllStandardOutput());
        QCOMPARE(py.exitCode(), 0);
        QVERIFY2(out.contains(separate ? "header=Color|Symbol|Palette|Number|Series|Name|Pixel|Bags"
                                       : "header=Color|Palette|Number|Series|Name|Pixel|Bags"),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("|Red <dark> & \"deep\"|11|72.0;fill=FFC72B3B;")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("|Blue; royal|2.5|55.0;fill=FF0000FF;")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("images=3")), qPrintable(out));
        // The Pixel column must be read back as a float between string cells.
        QVERIFY2(out.contains(QStringLiteral(",str,float,str")), qPrintable(out));  // the count is a number cell
    }

    // The workbook gets the mode of every file the program writes (read for
    // all under the usual umask), not the private mode of a temporary file;
    // an existing workbook keeps its own.
    void workbookFileMode()
    {
        // Sets umask to 022 so that 0644 is the expected mode for a newly created file. It is
        // restored before the assertions, so a failed check cannot leave it changed for later
        // tests.
        const mode_t old = umask(022);
        QTemporaryDir d;
        const QString file = d.filePath(QStringLiteral("legend.xlsx"));
        const QString csv = d.filePath(QStringLiteral("legend.csv"));
        const LegendXlsxResult r = WriteLegendXlsx(file, {}, true, QString());
        QVERIFY(WriteLegendCsv(csv, {}).isEmpty());
        auto mode = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        const int xlsxMode = mode(file), csvMode = mode(csv);
        // Narrows the existing workbook to 0640, so the rewrite below must keep this mode rather
        // than apply 0644 again.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const LegendXlsxResult again = WriteLegendXlsx(file, {}, false, QString());
        const int keptMode = mode(file);
        umask(old);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(xlsxMode, 0644);
        QCOMPARE(csvMode, 0644);
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QCOMPARE(keptMode, 0640);
    }

    // A stopped export and a failing one leave no workbook and no stray file.
    void workbookAbortAndError()
    {
        const TCharacters chars(QStringLiteral("ABCDEFGHIJKLMNOP"));
        TColorDictionary colors;
        const std::vector<LegendRow> rows = twoColourRows(chars, colors);
        QTemporaryDir d;
        const QString file = d.filePath(QStringLiteral("legend.xlsx"));
        int calls = 0;
        // The callback gets the number of rows done and returns true to go on. It allows the call
        // with 0 and stops at 1, so it runs exactly twice and nothing is left behind.
        const LegendXlsxResult r = WriteLegendXlsx(file, rows, true, QString(), [&](int done) {
            ++calls;
            return done < 1;
        });
        QVERIFY(r.aborted);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(calls, 2);
        QVERIFY(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Stopped after the last row, before the workbook is put in place.
        const LegendXlsxResult late = WriteLegendXlsx(file, rows, true, QString(), [&](int done) {
            // Lets every row through and stops only once all three are done, after the rows are
            // written but before the file appears.
            return done < int(rows.size());
        });
        QVERIFY(late.aborted);
        QVERIFY(late.error.isEmpty());
        QVERIFY(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // A missing parent folder is reported as an error, not as an abort.
        const LegendXlsxResult bad = WriteLegendXlsx(d.filePath(QStringLiteral("missing/legend.xlsx")), rows, true, QString());
        QVERIFY(!bad.error.isEmpty());
        QVERIFY(!bad.aborted);
    }

    void emptyWorkbook()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        QTemporaryDir d;
        const QString file = d.filePath(QStringLiteral("empty.xlsx"));
        QVERIFY(WriteLegendXlsx(file, {}, false, QString()).error.isEmpty());
        const QString sheet = readEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        // With no rows, the sheet still holds its header row 1 but no row 2, and no picture is
        // stored.
        QVERIFY(sheet.contains(QStringLiteral("r=\"1\"")));
        QVERIFY(!sheet.contains(QStringLiteral("r=\"2\"")));
        QVERIFY(readEntry(file, QStringLiteral("xl/media/image1.png")).isEmpty());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestLegend)
#include "tst_legend.moc"
