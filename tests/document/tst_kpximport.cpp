// Chart files of the older program: keywords, byte orders, damaged files.
#include <QRandomGenerator>
#include <QtTest>

#include "document/files/kpximport.h"

namespace {

// Builds chart bytes field by field in b; each method appends to b and returns *this, so one
// chained expression lays out the fields in file order.
class Chart {
public:
    QByteArray b;
    // Writes the text followed by one zero byte, the form in which the parser reads keywords and
    // string values; z("") writes a lone zero byte, which is an empty string field.
    Chart &z(const char *s)
    {
        b.append(s);
        b.append('\0');
        return *this;
    }
    // Writes the low 16 bits of v high byte first, so 20 becomes 0x00 0x14 and 0x00FF becomes 0x00
    // 0xFF; any bits above 16 are dropped.
    Chart &bword(int v)
    {
        b.append(char((v >> 8) & 0xFF));
        b.append(char(v & 0xFF));
        return *this;
    }
    // Appends each value cut to one byte, for record layouts that are not zero-terminated text or
    // big-endian words, such as the colour records and the palette.
    Chart &bytes(std::initializer_list<int> v)
    {
        for (int x : v)
            b.append(char(x));
        return *this;
    }
};

// 20 x 2 cells, two colour entries of the same colour plus one other.
QByteArray sampleChart()
{
    Chart c;
    // File type, a string, version 2 as a big-endian word, then one more string; readsEveryField
    // expects filetype "KPX" and version 2 from this.
    c.z("KPX").z("Tessaro").bword(2).z("x");
    // WIDTH 20 and HEIGHT 2 fix the 40 cells read after DATA, and COLORS 3 fixes how many palette
    // entries and colour records follow.
    c.z("WIDTH").bword(20).z("HEIGHT").bword(2).z("COLORS").bword(3).z("BACKCOLOR").bword(0x00FF);
    // UNKNOWN is a keyword with no value; readsEveryField still expects the FONT name, the font
    // style word 1 read as fsBold, and COLORTABEL "DMC" after it.
    c.z("UNKNOWN").z("FONT").z("Tessaro Symbols").bword(1).z("COLORTABEL").z("DMC");
    c.z("ENDHEADER").z("BEGINDATA");
    // Four bytes per palette entry, one entry per colour; readsEveryField expects 1,2,3 to read as
    // 0x010203, so the fourth byte of each entry (9) does not enter the value.
    c.z("PALETTE").bytes({1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9});
    // Three 10-byte colour records follow, one per colour, in the layout given by the comment
    // below.
    c.z("STICKCOL");
    // isWhite, character, grey, padding, colour (4 bytes), number (little-endian)
    c.bytes({1, 'A', 7, 0, 0x10, 0x20, 0x30, 0x99, 0x14, 0x00});  // number 0x14 0x00 = 20
    // The same colour bytes as the first record: both records are kept, and readsEveryField still
    // expects three entries in Colors.
    c.bytes({0, 'B', 8, 0, 0x10, 0x20, 0x30, 0x00, 0x15, 0x00});  // same colour again
    // Its number bytes 0x00 0x01 read little-endian as 256, which readsEveryField checks on
    // Colors.value(2).
    c.bytes({0, 'Z', 9, 0, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01});
    c.z("CHARACTERS").z("AB");
    // 40 cell bytes follow, 20 x 2; cell i holds i % 4, so the last cell (19, 1) holds 39 % 4 = 3.
    c.z("DATA");
    for (int i = 0; i < 40; ++i)
        c.b.append(char(i % 4));
    // endsWithoutEndMarker chops this closing keyword off to show that the cells alone are enough.
    c.z("ENDDATA");
    return c.b;
}

}  // namespace

class TestKpxImport : public QObject {
    Q_OBJECT
private slots:
    void readsEveryField();
    void endsWithoutEndMarker();
    void damagedCharts_data();
    void damagedCharts();
    void refusesWhatIsNoChart_data();
    void refusesWhatIsNoChart();
    void everyTruncationIsSafe();
    void byteFlipsNeverCrash();
};

void TestKpxImport::readsEveryField()
{
    TKPXFile f;
    QString error;
    QStringList trace;
    // The trace collects one "KEYWORD: value" line per field read; only the WIDTH line is checked
    // here.
    QVERIFY2(ParseKPX(sampleChart(), f, &error, &trace), qPrintable(error));
    QCOMPARE(f.filetype, QStringLiteral("KPX"));
    QCOMPARE(f.version, quint16(2));
    QCOMPARE(f.imagewidth, quint16(20));  // big-endian 0x00 0x14
    QCOMPARE(f.imageheight, quint16(2));
    QCOMPARE(f.colorscount, quint16(3));
    QCOMPARE(f.backcolor, quint16(0x00FF));
    QCOMPARE(f.FontSettings.FontName, QStringLiteral("Tessaro Symbols"));
    QCOMPARE(f.FontSettings.FontStyle, unsigned(fsBold));
    QCOMPARE(f.colortablename, QStringLiteral("DMC"));
    QCOMPARE(f.characters, QStringLiteral("AB"));
    QCOMPARE(f.Palette.value(0), TColor(0x010203));
    QCOMPARE(f.Palette.value(2), TColor(0x070809));
    QCOMPARE(f.Colors.size(), 3);
    const TPixelInfo first = f.Colors.value(0);
    QVERIFY(first.isWhite);
    QCOMPARE(first.aChar, quint8('A'));
    QCOMPARE(first.aGrayCol, quint8(7));
    // The fourth colour byte 0x99 plays no part in the value, so the colour is 0x302010.
    QCOMPARE(first.aRgbColor, TColor(0x302010));  // byte0 + byte1 * 256 + byte2 * 65536
    QCOMPARE(first.aColNumber, quint16(20));      // little-endian 0x14 0x00
    QCOMPARE(f.Colors.value(2).aColNumber, quint16(256));
    QCOMPARE(f.Pixels.size(), 40);
    QCOMPARE(f.Pixels.value(QPoint(19, 1)), quint8(39 % 4));
    QVERIFY(trace.contains(QStringLiteral("WIDTH: 20")));
}

void TestKpxImport::endsWithoutEndMarker()
{
    QByteArray bytes = sampleChart();
    // Removes "ENDDATA" and its zero byte, eight bytes in all, so the file ends right after the
    // 40th cell byte and must still parse.
    bytes.chop(int(strlen("ENDDATA")) + 1);
    TKPXFile f;
    QString error;
    QVERIFY2(ParseKPX(bytes, f, &error), qPrintable(error));
    QCOMPARE(f.Pixels.size(), 40);
}

void TestKpxImport::damagedCharts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = sampleChart();
    // Three bytes before ENDDATA is three cells short of the 40 that WIDTH x HEIGHT requires.
    QTest::newRow("cut inside the cells") << good.left(good.indexOf("ENDDATA") - 3);
    // "STICKCOL" and its zero take 9 bytes, so +15 stops 6 bytes into the first 10-byte colour
    // record.
    QTest::newRow("cut inside the colour table") << good.left(good.indexOf("STICKCOL") + 15);
    // "WIDTH" and its zero take 6 bytes, so +7 keeps only the high byte of the width word.
    QTest::newRow("cut inside a word") << good.left(good.indexOf("WIDTH") + 7);
    // +3 stops in the middle of the keyword text, before its terminating zero.
    QTest::newRow("cut inside a keyword") << good.left(good.indexOf("HEIGHT") + 3);
    Chart huge;
    // Claims 65535 x 65535 cells but only 3 cell bytes follow DATA; the parse must report that the
    // file ends early.
    huge.z("KPX").z("").bword(1).z("").z("WIDTH").bword(0xFFFF).z("HEIGHT").bword(0xFFFF).z("ENDHEADER").z("");
    huge.z("DATA").bytes({1, 2, 3});
    QTest::newRow("cells that cannot fit") << huge.b;
}

void TestKpxImport::damagedCharts()
{
    QFETCH(QByteArray, bytes);
    TKPXFile f;
    QString error;
    // Every damaged chart must be refused with a message containing "ends inside".
    QVERIFY(!ParseKPX(bytes, f, &error));
    QVERIFY2(error.contains(QStringLiteral("ends inside")), qPrintable(error));
}

// Keywords and values can be read out of almost any bytes; only a chart has a
// size and cells, so nothing else "opens" as an empty chart.
void TestKpxImport::refusesWhatIsNoChart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Bytes of another file format with four-letter chunk tags and zero padding, but none of the
    // chart keywords.
    QByteArray design("HDSF");
    design.append(QByteArray::fromHex("2c010000") + "VMCT" + QByteArray(8, '\0') + "HEAD" + QByteArray(12, '\0'));
    QTest::newRow("design file") << design;
    QTest::newRow("text") << QByteArray("a few words\nof text\n");
    QTest::newRow("empty") << QByteArray();
    const QByteArray good = sampleChart();
    // Searching from past "CHARACTERS" and its zero skips the "DATA" inside "BEGINDATA", so the
    // cut falls just before the DATA keyword: header and colour table stay, but there are no
    // cells.
    QByteArray noCells = good.left(good.indexOf("DATA\0", good.indexOf("CHARACTERS") + 11));
    QTest::newRow("size but no cells") << noCells;
    Chart flat;
    // A height of 0 gives a size with no rows, so the empty DATA section holds no cells.
    flat.z("KPX").z("").bword(1).z("").z("WIDTH").bword(5).z("HEIGHT").bword(0).z("ENDHEADER").z("");
    flat.z("DATA").z("ENDDATA");
    QTest::newRow("no rows") << flat.b;
}

void TestKpxImport::refusesWhatIsNoChart()
{
    QFETCH(QByteArray, bytes);
    TKPXFile f;
    QString error;
    // Each input here must be refused with "not a chart file" rather than with a truncation
    // message.
    QVERIFY(!ParseKPX(bytes, f, &error));
    QVERIFY2(error.contains(QStringLiteral("not a chart file")), qPrintable(error));
}

void TestKpxImport::everyTruncationIsSafe()
{
    const QByteArray good = sampleChart();
    // Tries every prefix from 0 bytes up to one byte short of the full chart; a prefix may still
    // parse (one missing only part of ENDDATA does), so only failures are checked, and each
    // failure must carry a message.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        TKPXFile f;
        QString error;
        if (!ParseKPX(good.left(cut), f, &error))
            QVERIFY(!error.isEmpty());
    }
}

void TestKpxImport::byteFlipsNeverCrash()
{
    const QByteArray good = sampleChart();
    // The fixed seed makes the 2000 rounds of changed bytes the same on every run, so a failure
    // can be repeated.
    QRandomGenerator rng(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray b = good;
        for (int i = 0; i < 3; ++i)
            b[qsizetype(rng.bounded(int(b.size())))] = char(rng.bounded(256));
        TKPXFile f;
        QString error;
        if (!ParseKPX(b, f, &error))
            QVERIFY(!error.isEmpty());
    }
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestKpxImport)
#include "tst_kpximport.moc"
