// The design file: exact bytes of a version-12 file, reading back what was
// written, every older version with its defaults, and damaged files.
#include <QDir>
#include <QIODevice>
#include <functional>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "document/files/designfile.h"
#include "vmcfixture.h"

namespace {

// Joins the hex pieces into one string and converts it to bytes. The pieces are split only to keep
// lines short, and the loop stops at the first null pointer, so every table passed here must end
// with nullptr.
QByteArray unhex(const char *const *lines)
{
    QByteArray hex;
    for (; *lines; ++lines)
        hex += *lines;
    return QByteArray::fromHex(hex);
}

// An empty 0 x 0 design of no colours, as a new document saves it.
vmcFile minimalFile()
{
    vmcFile f;
    // The fields set after this call override what it fills in. The golden bytes below therefore
    // depend on both this call and these assignments.
    InitVmcForSave(f);
    f.stitchLen = 0.006;
    f.stitchBaseLen = 0.08;
    f.stitchBackLen = 0.003;
    f.bg = 0x00FFFFFF;
    f.designGrid = 3.0;
    // A fixed text rather than the clock, so the encoded bytes are the same on every run and can
    // be compared byte for byte.
    f.SaveDateTime = QStringLiteral("31.12.2025 18:05:09");
    f.ditherStrength = 7;
    f.ditherThreshold = 10;
    f.ditherBrightDarkSoft = 1;
    return f;
}

TColorInfo colour(const char *id, quint32 key, int symbol)
{
    // Every field gets a value that differs from a default, including names with non-ASCII
    // characters. A field the writer drops or the reader defaults then shows up in sameColor.
    // orderID is left as constructed; richFile sets it for the second colour.
    TColorInfo c;
    c.colorName = QStringLiteral("Colour ") + QLatin1String(id);
    c.colorID = QLatin1String(id);
    c.matchColor = TColor32(key);
    c.symbolIndex = symbol;
    c.colorPalette = QStringLiteral("DMC");
    c.colorSeries = QStringLiteral("STD");
    c.symbolCode = quint16(100 + symbol);
    c.symbolWeight = 10;
    c.symbolColor = TColor32(0x00FFFFFF);
    c.colorSeriesMarker = 7;
    c.colorNameEN = QStringLiteral("Red");
    c.colorNameDE = QStringLiteral("Rot \u00e4");
    c.colorNameFR = QStringLiteral("Rouge \u20ac");
    c.colorEffectGlitter = 1;
    c.colorRealPreviewPicIndex = 1;
    c.symbolVariant = 3;
    c.symbolVariantColor = TColor32(0x00102030);
    c.symbolBackgroundColor = TColor32(0xFF405060);
    c.active = 1;
    return c;
}

// A 3 x 2 design with every kind of stitch.
vmcFile richFile()
{
    // Starts from minimalFile, so every value not changed below is also covered by the golden
    // test.
    vmcFile f = minimalFile();
    f.colorsname = QStringLiteral("DMC Stranded Cotton");
    f.CharsName = QStringLiteral("Standard Art Symbols");
    f.FontSettings.FontName = QStringLiteral("BrandelArtSymbols200");
    f.FontSettings.FontStyle = fsBold;
    f.fontCharset = 2;
    f.usedColors = 2;
    f.width = 3;
    f.height = 2;
    // Two colours with symbols 0 and 4. Pixels below refer to them by index 0 and 1.
    f.Colors = {colour("321", 0x00231CC7, 0), colour("3865", 0x00F5F9FA, 4)};
    f.Colors[1].orderID = 1;
    // Six cells, width times height. -1 is an empty cell, and other values index Colors;
    // blockLengthsCountTheirHeaders reads the first three back from the PIXD block.
    f.Pixels = {0, -1, 1, 1, 0, -1};
    // Four quarter cells per cell, so 4 × 3 × 2 = 24 entries. Only two are set, one at each end,
    // so an offset error in either direction is caught.
    f.QuarterStitchesPixels.assign(24, -1);
    f.QuarterStitchesPixels[1] = 1;
    f.QuarterStitchesPixels[23] = 0;
    // These points count half cells. olderVersions expects files before version 6, which store
    // whole cells, to come back doubled.
    f.BackStitches = {TBackStitch{QPoint(0, 0), QPoint(2, 2), TColor(0x00231CC7), 0},
                      TBackStitch{QPoint(6, 4), QPoint(4, 0), TColor(0x00F5F9FA), 0}};
    // Non-ASCII letters, and an empty middle comment line, check the text encoding and the
    // handling of zero-length texts.
    f.DesignTitle = QStringLiteral("Rose \u00e9t\u00e9");
    f.Comment = {QStringLiteral("first line"), QString(), QStringLiteral("\u20ac third")};
    f.frenchKnots = {TFrenchKnot{QPoint(3, 1), TColor(0x00F5F9FA), 0}};
    // One rhode whose two stitches carry a default TColor. The rhode's own colour is the one the
    // round trip checks.
    auto r = std::make_shared<TRhode>();
    r->width = 2;
    r->height = 2;
    r->color = TColor(0x00231CC7);
    r->stitches = {TBackStitch{QPoint(2, 0), QPoint(4, 4), TColor(), 0},
                   TBackStitch{QPoint(4, 0), QPoint(2, 4), TColor(), 0}};
    f.Rhodes = {r};
    f.colorCompareMethod = 2;
    f.ditherMethod = 3;
    f.ditherStrength = 40;
    f.ditherThreshold = 11;
    f.ditherBrightDarkSoft = 5;
    f.shapeRound = 1;
    f.origPictureAvailable = 1;
    // A 4 × 3 picture with one pixel changed, so a reader that mixes up rows and columns or loses
    // pixels fails the QImage comparison.
    f.OrigPicture = QImage(4, 3, QImage::Format_ARGB32);
    f.OrigPicture.fill(0xFF336699u);
    f.OrigPicture.setPixel(1, 2, 0xFF000000u);
    // The stored picture size is kept equal to the image; olderVersions sets it again from the
    // image for the same reason.
    f.origPictureWidth = 4;
    f.origPictureHeight = 3;
    return f;
}

bool sameColor(const TColorInfo &a, const TColorInfo &b)
{
    // Compares the listed fields one by one. On a mismatch, the caller's message then names only
    // the colour's index.
    return a.colorName == b.colorName && a.colorID == b.colorID && a.matchColor == b.matchColor &&
           a.symbolIndex == b.symbolIndex && a.colorPalette == b.colorPalette && a.colorSeries == b.colorSeries &&
           a.symbolCode == b.symbolCode && a.symbolFont == b.symbolFont &&
           a.symbolFontCharSet == b.symbolFontCharSet && a.symbolWeight == b.symbolWeight &&
           a.symbolColor == b.symbolColor && a.colorSeriesMarker == b.colorSeriesMarker &&
           a.colorNameEN == b.colorNameEN && a.colorNameDE == b.colorNameDE && a.colorNameFR == b.colorNameFR &&
           a.colorEffectGlitter == b.colorEffectGlitter && a.symbolVariant == b.symbolVariant &&
           a.symbolVariantColor == b.symbolVariantColor && a.symbolBackgroundColor == b.symbolBackgroundColor &&
           a.active == b.active && a.orderID == b.orderID;
}

// Reads a little-endian 32-bit value at byte offset `at`. There is no bounds check, so the caller
// must keep at + 4 within the array.
qint32 intAt(const QByteArray &b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// Every text the writer stores, each reached through the file's fields.
struct TextField {
    // Used as part of the test row's name.
    const char *name;
    // Returns a reference into the given vmcFile. The same accessor therefore sets the long text
    // on the input and reads it back from the decoded file.
    std::function<QString &(vmcFile &)> field;
};

QList<TextField> textFields()
{
    // Builds an accessor for one text member of the second colour, Colors[1]. richFile always has
    // two colours, so the index exists.
    const auto colour = [](QString TColorInfo::*member) {
        return [member](vmcFile &f) -> QString & { return f.Colors[1].*member; };
    };
    // The order matters: the _data function stores the position as the row's field index, and the
    // "design title 12000" row uses 16. Counting from 0 at "palette name", index 16 is "design
    // title".
    return {
        {"palette name", [](vmcFile &f) -> QString & { return f.colorsname; }},
        {"symbol set name", [](vmcFile &f) -> QString & { return f.CharsName; }},
        {"symbol font name", [](vmcFile &f) -> QString & { return f.FontSettings.FontName; }},
        {"header title", [](vmcFile &f) -> QString & { return f.Title; }},
        {"header description", [](vmcFile &f) -> QString & { return f.Description; }},
        {"title font", [](vmcFile &f) -> QString & { return f.tfontname; }},
        {"comment font", [](vmcFile &f) -> QString & { return f.cfontname; }},
        {"saving date", [](vmcFile &f) -> QString & { return f.SaveDateTime; }},
        {"colour name", colour(&TColorInfo::colorName)},
        {"colour number", colour(&TColorInfo::colorID)},
        {"colour palette", colour(&TColorInfo::colorPalette)},
        {"colour series", colour(&TColorInfo::colorSeries)},
        {"colour symbol font", colour(&TColorInfo::symbolFont)},
        {"colour name EN", colour(&TColorInfo::colorNameEN)},
        {"colour name DE", colour(&TColorInfo::colorNameDE)},
        {"colour name FR", colour(&TColorInfo::colorNameFR)},
        {"design title", [](vmcFile &f) -> QString & { return f.DesignTitle; }},
        {"comment line", [](vmcFile &f) -> QString & { return f.Comment[1]; }},
    };
}

// `length` characters of Windows-1252 text, one byte each, none repeating
// soon, so a cut shows where it fell.
QString longText(int length)
{
    // 32 characters that repeat with period 32. The é and € are single bytes in Windows-1252, so
    // byte counts equal character counts.
    static const QString pattern = QStringLiteral("Rose \u00e9t\u00e9 \u20ac0123456789 abcdefghij ");
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(i % 997 == 996 ? QChar(u'#') : pattern[i % pattern.size()]);
    return out;
}

// A device of `data` that delivers at most `piece` bytes a read and nothing
// from `stopAt` on, while declaring the whole size. Counts the reads that
// gave nothing, and fails every read after many of them, so a reader that
// keeps asking ends instead of hanging.
class StallingDevice : public QIODevice {
public:
    // `stalled` is what a read returns once nothing is left; the rows use 0 or -1.
    StallingDevice(const QByteArray &data, qint64 stopAt, qint64 piece, qint64 stalled)
        : m_data(data), m_stopAt(stopAt), m_piece(piece), m_stalled(stalled)
    {
        // Unbuffered, so each read by the decoder reaches readData directly and sees exactly the
        // piece sizes given here.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Reports the full data size even when stopAt is smaller. A reader trusting this size
    // therefore expects more bytes than the device will give.
    qint64 size() const override { return m_data.size(); }
    // Public so the test can check that the reader asked only once after the data ran out.
    int emptyReads = 0;

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // Gives the smallest of the requested count, the piece size and what is left before
        // min(stopAt, size). Example: stopAt 100, piece 7 and position 98 give 2 bytes; at 100 the
        // result is 0.
        const qint64 n = qMin(qMin(max, m_piece), qMin(m_stopAt, qint64(m_data.size())) - m_at);
        if (n <= 0) {
            setErrorString(QStringLiteral("the medium went away"));
            // Returns m_stalled for up to 100 empty reads, then -1. A reader that keeps retrying
            // ends instead of looping forever.
            return ++emptyReads > 100 ? -1 : m_stalled;
        }
        std::memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // Writing is refused; the device is opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_stopAt, m_piece, m_stalled;
    // The read position; it only advances by the bytes actually copied.
    qint64 m_at = 0;
};

}  // namespace

// QtTest runs each private slot as one test. A slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class TestDesignFile : public QObject {
    Q_OBJECT
private slots:
    void minimalFileHasGoldenBytes();
    void roundTripKeepsEveryElement();
    void blockLengthsCountTheirHeaders();
    void largeFileSpansManyChunks();
    void olderVersions_data();
    void olderVersions();
    void versionZeroStoresNumbersAsInts();
    void versionAboveTwelveReadsAsTwelve();
    void ghostPictureIsWrittenButNotFlagged();
    void emptySizesOpenAgain_data();
    void emptySizesOpenAgain();
    void textsAreCutToWhatTheReaderAccepts_data();
    void textsAreCutToWhatTheReaderAccepts();
    void symbolNumbersAreWrittenAsTheReaderAccepts_data();
    void symbolNumbersAreWrittenAsTheReaderAccepts();
    void devicesThatStopEarly_data();
    void devicesThatStopEarly();
    void damagedHeaders_data();
    void damagedHeaders();
    void everyTruncationIsRefused();
    void byteFlipsNeverCrash();
    void readsFromDisk();
    void failedSaveIsReported();
};

void TestDesignFile::minimalFileHasGoldenBytes()
{
    static const char *const golden[] = {
        "48445346564d4354000000008101000081010000484541440c000000c9000000",
        "c900000000000000000000000000000001000000000000000000000000000000",
        "0000000000000000000000000000000005000000417269616c10000000000001",
        "0005000000417269616c0c00000000000100fa7e6abc7493783f7b14ae47e17a",
        "b43fffffff00fa7e6abc7493683f00000000000008401300000033312e31322e",
        "323032352031383a30353a30390000000000000000070000000a000000010000",
        "0000000000000000000000000000000000000000000000000000000000434f4c",
        "4f01000000140000001400000000000000504958440000000010000000100000",
        "004241434b000000001400000014000000000000005155415200000000100000",
        "00100000005449544c000000001800000018000000000000000000000046524b",
        "4e0000000014000000140000000000000052484f440000000014000000140000",
        "00000000004f5250580100010010000000100000004748505801000100100000",
        "0010000000",
        nullptr};
    // Encoded in memory. No file or clock is involved, so the output is fully determined by
    // minimalFile.
    const QByteArray bytes = EncodeVmc(minimalFile());
    // Both sides are compared as hex, so a mismatch is printed in readable form next to the golden
    // table.
    QCOMPARE(bytes.toHex(), unhex(golden).toHex());
    // The 32-bit value at offset 12 equals the whole file size minus 4. largeFileSpansManyChunks
    // checks the same on a file written in chunks.
    QCOMPARE(intAt(bytes, 12), bytes.size() - 4);
}

void TestDesignFile::roundTripKeepsEveryElement()
{
    const vmcFile in = richFile();
    const QByteArray bytes = EncodeVmc(in);
    vmcFile out;
    QString error;
    QVERIFY2(DecodeVmc(bytes, out, &error), qPrintable(error));
    // The writer always produces version 12, whatever the input.
    QCOMPARE(out.version(), 12);
    QCOMPARE(out.colorsname, in.colorsname);
    QCOMPARE(out.CharsName, in.CharsName);
    QVERIFY(out.FontSettings == in.FontSettings);
    QCOMPARE(out.fontCharset, in.fontCharset);
    QCOMPARE(out.usedColors, 2);
    QCOMPARE(out.width, 3);
    QCOMPARE(out.height, 2);
    // Neither the title font nor the comment size is set in richFile. These check the values a
    // fresh save carries.
    QCOMPARE(out.tfontname, QStringLiteral("Arial"));
    QCOMPARE(out.cfontSize, 12);
    QCOMPARE(out.stitchLen, in.stitchLen);
    QCOMPARE(out.stitchBaseLen, in.stitchBaseLen);
    QCOMPARE(out.stitchBackLen, in.stitchBackLen);
    QCOMPARE(out.bg, in.bg);
    QCOMPARE(out.designGrid, in.designGrid);
    QCOMPARE(out.SaveDateTime, in.SaveDateTime);
    QCOMPARE(out.colorCompareMethod, 2);
    QCOMPARE(out.ditherMethod, 3);
    QCOMPARE(out.ditherStrength, 40);
    QCOMPARE(out.ditherThreshold, 11);
    QCOMPARE(out.ditherBrightDarkSoft, 5);
    QCOMPARE(out.shapeRound, 1);
    QCOMPARE(out.Colors.size(), in.Colors.size());
    for (size_t i = 0; i < in.Colors.size(); ++i)
        QVERIFY2(sameColor(out.Colors[i], in.Colors[i]), qPrintable(QString::number(i)));
    QCOMPARE(out.Pixels, in.Pixels);
    QCOMPARE(out.QuarterStitchesPixels, in.QuarterStitchesPixels);
    QCOMPARE(out.BackStitches, in.BackStitches);
    QCOMPARE(out.DesignTitle, in.DesignTitle);
    QCOMPARE(out.Comment, in.Comment);
    QCOMPARE(out.frenchKnots, in.frenchKnots);
    QCOMPARE(out.Rhodes.size(), 1);
    QCOMPARE(out.Rhodes[0]->width, 2);
    QCOMPARE(out.Rhodes[0]->color, TColor(0x00231CC7));
    QCOMPARE(out.Rhodes[0]->stitches, in.Rhodes[0]->stitches);
    // The picture comes back because richFile flags it as present. No ghost picture was set, so
    // none is read.
    QVERIFY(out.OrigPictureRead);
    QCOMPARE(out.OrigPicture, in.OrigPicture);
    QVERIFY(!out.GhostPictureRead);
}

void TestDesignFile::blockLengthsCountTheirHeaders()
{
    const QByteArray bytes = EncodeVmc(richFile());
    // The blocks the writer emits, in this exact order, after a 20-byte file header.
    static const char *const order[] = {"HEAD", "COLO", "PIXD", "BACK", "QUAR", "TITL", "FRKN", "RHOD", "ORPX", "GHPX"};
    QCOMPARE(bytes.left(8), QByteArray("HDSFVMCT"));
    // Each block is a 4-byte tag, with its length at +8 and the same length repeated at +12. The
    // length includes the 16-byte block header, so adding it lands on the next tag.
    qsizetype at = 20;
    for (const char *tag : order) {
        QCOMPARE(bytes.mid(at, 4), QByteArray(tag));
        const qint32 l = intAt(bytes, at + 8);
        QCOMPARE(intAt(bytes, at + 12), l);
        at += l;
    }
    // The walk ends exactly at the end of the file, so no bytes follow the last block.
    QCOMPARE(at, bytes.size());
    // Cells: an empty cell is FF FF FF FF, a cell of the second colour 01 00 00 00.
    const qsizetype pixd = bytes.indexOf("PIXD") + 16;
    // Each cell is stored as a little-endian 32-bit value even though Pixels holds 16-bit numbers.
    // The values are 0, -1 and 1 for the first three cells.
    QCOMPARE(bytes.mid(pixd, 12).toHex(), QByteArray("00000000ffffffff01000000"));
}

// Lengths of blocks that were already written out are filled in on the device.
void TestDesignFile::largeFileSpansManyChunks()
{
    vmcFile in = richFile();
    in.width = 400;
    in.height = 300;
    // 400 × 300 = 120,000 cells. This is large enough for the file to be written in several
    // pieces.
    in.Pixels.resize(size_t(in.width * in.height));
    in.QuarterStitchesPixels.resize(size_t(4 * in.width * in.height));
    for (size_t i = 0; i < in.Pixels.size(); ++i)
        in.Pixels[i] = qint16(int(i % 3) - 1);
    for (size_t i = 0; i < in.QuarterStitchesPixels.size(); ++i)
        in.QuarterStitchesPixels[i] = qint16(int(i % 7 == 0) - 1);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Large.vmd"));
    QString error;
    QVERIFY2(WriteVmcFile(name, in, &error), qPrintable(error));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file written to disk must match the in-memory encoding byte for byte. This includes the
    // block lengths filled in after their data was written.
    QCOMPARE(bytes, EncodeVmc(in));
    QCOMPARE(intAt(bytes, 12), bytes.size() - 4);
    // 16 header bytes plus 4 bytes per cell: 16 + 480,000 = 480,016.
    QCOMPARE(intAt(bytes, bytes.indexOf("PIXD") + 8), 16 + 4 * 400 * 300);
    // Four quarter cells of 4 bytes per cell: 16 + 1,920,000 = 1,920,016.
    QCOMPARE(intAt(bytes, bytes.indexOf("QUAR") + 8), 16 + 16 * 400 * 300);
    vmcFile out;
    QVERIFY2(ReadVMC(out, name, &error), qPrintable(error));
    QCOMPARE(out.Pixels, in.Pixels);
    QCOMPARE(out.QuarterStitchesPixels, in.QuarterStitchesPixels);
    QCOMPARE(out.frenchKnots, in.frenchKnots);
}

void TestDesignFile::olderVersions_data()
{
    QTest::addColumn<int>("version");
    // Version 12 is not listed; the writer's own output covers it in roundTripKeepsEveryElement.
    for (int v : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        QTest::addRow("v%d", v) << v;
}

void TestDesignFile::olderVersions()
{
    QFETCH(int, version);
    const int v = version;
    vmcFile in = richFile();
    // A palette name other than richFile's. Files up to version 10 derive the colour series marker
    // from this name, as checked further down.
    in.colorsname = QStringLiteral("Anchor Mouline");
    in.FontSettings.FontName = QStringLiteral("brandelstitchsymbols");
    // Only files before version 9 keep this text; later ones come back empty.
    in.characters = QStringLiteral("ABC");
    // A symbol colour with a nonzero alpha byte. From version 9 it is read back with alpha
    // cleared; older files derive the symbol colour from the colour itself.
    in.Colors[0].symbolColor = TColor32(0xAA00FF00);
    in.origPictureWidth = in.OrigPicture.width();
    in.origPictureHeight = in.OrigPicture.height();
    vmcFile out;
    QString error;
    // fixture::build lays out `in` as a file that the reader reports as version v.
    QVERIFY2(DecodeVmc(fixture::build(v, in), out, &error), qPrintable(error));

    QCOMPARE(out.version(), v);
    QCOMPARE(out.Pixels, in.Pixels);
    // Each field exists in files from a certain version on. Older files leave the field at zero or
    // empty. shapeRound is 0 for every version up to 11, while versionAboveTwelveReadsAsTwelve
    // sees it as 1.
    QCOMPARE(out.stitchLen, v >= 1 ? in.stitchLen : 0.0);
    QCOMPARE(out.bg, v >= 2 ? in.bg : 0);
    QCOMPARE(out.stitchBackLen, v >= 3 ? in.stitchBackLen : 0.0);
    QCOMPARE(out.designGrid, v >= 7 ? in.designGrid : 0.0);
    QCOMPARE(out.SaveDateTime, v >= 10 ? in.SaveDateTime : QString());
    QCOMPARE(out.ditherStrength, v >= 8 ? in.ditherStrength : 0);
    QCOMPARE(out.shapeRound, 0);
    QCOMPARE(out.characters, v < 9 ? QStringLiteral("ABC") : QString());

    // Back stitches appear with version 3, in whole cells until version 6.
    if (v < 3) {
        QVERIFY(out.BackStitches.isEmpty());
    } else {
        QCOMPARE(out.BackStitches.size(), 2);
        // Files before version 6 store whole cells, which the reader doubles. So (6, 4) written at
        // version 5 reads back as (12, 8).
        const int k = v < 6 ? 2 : 1;
        QCOMPARE(out.BackStitches[1].FromPoint, in.BackStitches[1].FromPoint * k);
        QCOMPARE(out.BackStitches[1].ToPoint, in.BackStitches[1].ToPoint * k);
    }
    // Quarter stitches exist from version 4. When present, all 4 × 3 × 2 = 24 entries come back.
    QCOMPARE(out.QuarterStitchesPixels.size(), v >= 4 ? size_t(24) : size_t(0));
    QCOMPARE(out.DesignTitle, v >= 5 ? in.DesignTitle : QString());
    QCOMPARE(out.Comment, v >= 5 ? in.Comment : QStringList());
    QCOMPARE(out.frenchKnots.size(), v >= 6 ? 1 : 0);
    QCOMPARE(out.Rhodes.size(), v >= 6 ? 1 : 0);
    QCOMPARE(out.OrigPictureRead, v >= 8);
    if (v >= 8)
        QCOMPARE(out.OrigPicture, in.OrigPicture);

    const TColorInfo &c = out.Colors[0];
    QCOMPARE(c.colorID, QStringLiteral("321"));
    // Order numbers come back as 0 and 1 in every version, so older files get them from the
    // colours' positions.
    QCOMPARE(c.orderID, 0);
    QCOMPARE(out.Colors[1].orderID, 1);
    // Before version 9 the colour carries none of these symbol fields. The reader fills in fixed
    // defaults and picks the symbol colour by the brightness of the colour.
    if (v < 9) {
        QCOMPARE(c.colorPalette, QStringLiteral("Unknown"));
        QCOMPARE(c.colorSeries, QStringLiteral("STD"));
        QCOMPARE(c.symbolCode, quint16(0));
        QCOMPARE(c.symbolFont, QStringLiteral("BrandelArtSymbols200"));
        QCOMPARE(c.symbolWeight, quint16(1));
        QCOMPARE(c.symbolColor, TColor32(0x00FFFFFF));  // a dark red gets a white symbol
        QCOMPARE(out.Colors[1].symbolColor, TColor32(0));  // an off-white gets a black one
    } else {
        QCOMPARE(c.colorPalette, QStringLiteral("DMC"));
        QCOMPARE(c.symbolCode, quint16(100));
        QCOMPARE(c.symbolWeight, quint16(10));
        QCOMPARE(c.symbolColor, TColor32(0x0000FF00));  // alpha cleared
    }
    if (v <= 10) {
        QCOMPARE(c.colorSeriesMarker, 40);  // from the palette name "Anchor ..."
        QCOMPARE(c.colorNameDE, QString());
        QCOMPARE(c.symbolVariant, 0);
        QCOMPARE(c.symbolVariantColor, AutoVariantColor);
        QCOMPARE(c.colorEffectGlitter, 0);
    } else {
        QCOMPARE(c.colorSeriesMarker, 7);
        QCOMPARE(c.colorNameDE, in.Colors[0].colorNameDE);
        QCOMPARE(c.symbolVariant, 3);
        QCOMPARE(c.symbolVariantColor, TColor32(0x00102030));
    }
    // The same in every version from 0 to 11.
    QCOMPARE(c.colorRealPreviewPicIndex, 1);
    QCOMPARE(c.active, 1);
}

void TestDesignFile::versionZeroStoresNumbersAsInts()
{
    vmcFile in = richFile();
    // Keeps richFile's palette name, unlike olderVersions, so the marker derived from the name
    // differs.
    QByteArray bytes = fixture::build(0, in, 0);
    vmcFile out;
    QString error;
    QVERIFY2(DecodeVmc(bytes, out, &error), qPrintable(error));
    // The colour number is stored as an integer in this layout, yet it comes back as the same
    // text.
    QCOMPARE(out.Colors[1].colorID, QStringLiteral("3865"));
    QCOMPARE(out.Colors[1].colorSeriesMarker, 0);  // "DMC" in the palette name
}

void TestDesignFile::versionAboveTwelveReadsAsTwelve()
{
    QByteArray bytes = EncodeVmc(richFile());
    // Byte 24 is the low byte of the version number: after this write, out.version() reports 13.
    bytes[24] = char(13);
    vmcFile out;
    QString error;
    QVERIFY2(DecodeVmc(bytes, out, &error), qPrintable(error));
    QCOMPARE(out.version(), 13);
    // Fields that appear only in version 12 are still read, so a newer file is read with version
    // 12's layout.
    QCOMPARE(out.shapeRound, 1);
    QCOMPARE(out.Rhodes.size(), 1);
    QVERIFY(out.OrigPictureRead);
}

void TestDesignFile::ghostPictureIsWrittenButNotFlagged()
{
    vmcFile in = richFile();
    // No original picture is flagged, but a ghost picture is set.
    in.origPictureAvailable = 0;
    in.GhostBitmapPicture = QImage(2, 2, QImage::Format_ARGB32);
    in.GhostBitmapPicture.fill(0xFF00FF00u);
    const QByteArray bytes = EncodeVmc(in);
    const qsizetype orpx = bytes.indexOf("ORPX");
    // The ORPX block holds only its 16-byte header.
    QCOMPARE(intAt(bytes, orpx + 8), 16);
    const qsizetype ghpx = bytes.indexOf("GHPX");
    QVERIFY(intAt(bytes, ghpx + 8) > 16);
    // The ghost block's data starts 16 bytes after the tag. Its first byte is the PNG signature's
    // leading byte, and "PNG" follows at +17.
    QCOMPARE(bytes.mid(ghpx + 17, 3), QByteArray("PNG"));
    vmcFile out;
    QVERIFY(DecodeVmc(bytes, out, nullptr));
    // Even though the data is there, the reader reports no ghost picture, because the file does
    // not flag one.
    QCOMPARE(out.ghostPictureAvailable, 0);
    QVERIFY(!out.GhostPictureRead);
}

// A new document saves a design of no cells, and an older file may flag a
// picture of no pixels: both open again, empty, with the rest in step.
void TestDesignFile::emptySizesOpenAgain_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("picture");
    // A zero in either dimension gives zero cells. All three forms must open again.
    QTest::newRow("design 0 x 0") << 12 << QSize(0, 0) << QSize(2, 2);
    QTest::newRow("design 0 x 3") << 12 << QSize(0, 3) << QSize(2, 2);
    QTest::newRow("design 3 x 0") << 12 << QSize(3, 0) << QSize(2, 2);
    // Empty pictures are only built in these older layouts. Version 12 rows keep a 2 × 2 picture.
    for (int v : {8, 11}) {
        QTest::addRow("v%d picture 0 x 0", v) << v << QSize(3, 2) << QSize(0, 0);
        QTest::addRow("v%d picture 0 x 4", v) << v << QSize(3, 2) << QSize(0, 4);
        QTest::addRow("v%d picture 4 x 0", v) << v << QSize(3, 2) << QSize(4, 0);
    }
}

void TestDesignFile::emptySizesOpenAgain()
{
    QFETCH(int, version);
    QFETCH(QSize, design);
    QFETCH(QSize, picture);
    vmcFile in = richFile();
    in.width = design.width();
    in.height = design.height();
    // For 0 × 3 or 3 × 0 this gives an empty vector, which the reader must return as empty too.
    in.Pixels.assign(size_t(in.width * in.height), 0);
    in.QuarterStitchesPixels.assign(size_t(4 * in.width * in.height), -1);
    in.OrigPicture = QImage(picture, QImage::Format_ARGB32);
    in.OrigPicture.fill(0xFF336699u);
    in.origPictureWidth = picture.width();
    in.origPictureHeight = picture.height();
    vmcFile out;
    QString error;
    // Version 12 rows use the writer itself; the older rows use the fixture layout.
    QVERIFY2(DecodeVmc(version == 12 ? EncodeVmc(in) : fixture::build(version, in), out, &error), qPrintable(error));
    QCOMPARE(out.width, in.width);
    QCOMPARE(out.height, in.height);
    QCOMPARE(out.Pixels, in.Pixels);
    QCOMPARE(out.QuarterStitchesPixels, in.QuarterStitchesPixels);
    QVERIFY(out.OrigPictureRead);
    // A picture with a zero side reads back as a null QImage of size 0 × 0, yet it still counts as
    // read.
    QCOMPARE(out.OrigPicture.isNull(), picture.isEmpty());
    QCOMPARE(out.OrigPicture.size(), picture.isEmpty() ? QSize(0, 0) : picture);
    QCOMPARE(out.frenchKnots, in.frenchKnots);
    // The blocks after the empty picture are still read, so the reader stays aligned after a
    // zero-length picture.
    QCOMPARE(out.Rhodes.size(), 1);
}

// What the writer stores the reader accepts: a text of 10,000 bytes or more
// keeps its first 9,999, whichever text it is; the rest of the file reads on.
void TestDesignFile::textsAreCutToWhatTheReaderAccepts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");
    // 18 fields times the three lengths give 54 rows. A further row uses 12,000 for the design
    // title.
    const QList<TextField> fields = textFields();
    for (int i = 0; i < fields.size(); ++i)
        for (int length : {9999, 10000, 10001})
            QTest::addRow("%s %d", fields[i].name, length) << i << length << qMin(length, VmcMaxTextBytes - 1);
    QTest::newRow("design title 12000") << 16 << 12000 << VmcMaxTextBytes - 1;
}

void TestDesignFile::textsAreCutToWhatTheReaderAccepts()
{
    QFETCH(int, field);
    QFETCH(int, length);
    QFETCH(int, kept);
    // The index from the row picks the accessor, which is used both to set the input text and to
    // read the output.
    const TextField text = textFields()[field];
    vmcFile in = richFile();
    text.field(in) = longText(length);
    vmcFile out;
    QString error;
    QVERIFY2(DecodeVmc(EncodeVmc(in), out, &error), qPrintable(error));
    QCOMPARE(text.field(out).size(), kept);
    // longText(kept) is a prefix of longText(length), since each character depends only on its
    // position. This shows the cut keeps the start of the text.
    QCOMPARE(text.field(out), longText(kept));
    // The texts after it, and the last block, are read in step.
    QCOMPARE(out.Comment.size(), in.Comment.size());
    QCOMPARE(out.Comment[2], in.Comment[2]);
    QCOMPARE(out.Colors.size(), in.Colors.size());
    QCOMPARE(out.Colors[1].symbolVariant, in.Colors[1].symbolVariant);
    QCOMPARE(out.frenchKnots, in.frenchKnots);
    QCOMPARE(out.OrigPicture, in.OrigPicture);
}

// A palette may give a colour a symbol number beyond any symbol set; the
// reader refuses such a number, so the writer stores it as no symbol rather
// than write a file that cannot be opened again.
void TestDesignFile::symbolNumbersAreWrittenAsTheReaderAccepts_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<int>("kept");
    QTest::newRow("no symbol") << -1 << -1;
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("largest") << 0xFFFF << 0xFFFF;
    // 0x10000 is one past the largest value 0xFFFF that is kept; it is written as -1.
    QTest::newRow("one beyond") << 0x10000 << -1;
    QTest::newRow("far beyond") << 70000 << -1;
    // Negative numbers other than -1 are also stored as no symbol.
    QTest::newRow("below no symbol") << -2 << -1;
}

void TestDesignFile::symbolNumbersAreWrittenAsTheReaderAccepts()
{
    QFETCH(int, symbol);
    QFETCH(int, kept);
    vmcFile in = richFile();
    in.Colors[1].symbolIndex = symbol;
    vmcFile out;
    QString error;
    QVERIFY2(DecodeVmc(EncodeVmc(in), out, &error), qPrintable(error));
    QCOMPARE(out.Colors[1].symbolIndex, kept);
    // Only the changed colour is affected; the first colour keeps its symbol.
    QCOMPARE(out.Colors[0].symbolIndex, in.Colors[0].symbolIndex);
}

// A device that gives fewer bytes than it declared: small pieces are read on
// until the file is whole; a read that gives nothing or fails ends the
// reading with the device's message, asked once, never in a loop.
void TestDesignFile::devicesThatStopEarly_data()
{
    QTest::addColumn<qint64>("stopAt");   // -1: never stops
    QTest::addColumn<qint64>("piece");    // bytes a read gives at most
    QTest::addColumn<qint64>("stalled");  // what a read past stopAt returns
    QTest::addColumn<QString>("expected");  // empty: read whole
    // The same message is expected whether the device gives 0 or fails with -1. It includes the
    // device's error string set in readData.
    const QString failed =
        QStringLiteral("The design file is damaged. The file could not be read: the medium went away (at byte 0)");
    // The device never runs dry. Reading in 13-byte pieces must still assemble the whole file,
    // with no empty read.
    QTest::newRow("13-byte pieces") << qint64(-1) << qint64(13) << qint64(0) << QString();
    QTest::newRow("gives nothing at 100") << qint64(100) << qint64(1 << 20) << qint64(0) << failed;
    QTest::newRow("gives nothing at 100 in pieces") << qint64(100) << qint64(7) << qint64(0) << failed;
    // stopAt 0 means the very first read gives nothing.
    QTest::newRow("gives nothing at once") << qint64(0) << qint64(1 << 20) << qint64(0) << failed;
    QTest::newRow("fails at 100") << qint64(100) << qint64(1 << 20) << qint64(-1) << failed;
}

void TestDesignFile::devicesThatStopEarly()
{
    QFETCH(qint64, stopAt);
    QFETCH(qint64, piece);
    QFETCH(qint64, stalled);
    QFETCH(QString, expected);
    const vmcFile in = richFile();
    const QByteArray bytes = EncodeVmc(in);
    // stopAt -1 stands for the whole data, so only the piece size limits reads.
    StallingDevice device(bytes, stopAt < 0 ? bytes.size() : stopAt, piece, stalled);
    vmcFile out;
    QString error;
    QCOMPARE(DecodeVmc(device, out, &error), expected.isEmpty());
    QCOMPARE(error, expected);
    // On failure exactly one empty read happened: the reader stops at the first read that gives
    // nothing or fails, rather than retrying.
    QCOMPARE(device.emptyReads, expected.isEmpty() ? 0 : 1);
    if (expected.isEmpty()) {
        QCOMPARE(out.Pixels, in.Pixels);
        QCOMPARE(out.OrigPicture, in.OrigPicture);
    }
}

void TestDesignFile::damagedHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray good = EncodeVmc(richFile());
    const qsizetype colo = good.indexOf("COLO");
    // Returns a copy of the good file with a little-endian 32-bit value written at the given
    // offset.
    const auto patched = [&](qsizetype at, qint32 v) {
        QByteArray b = good;
        const qint32 le = qToLittleEndian(v);
        std::memcpy(b.data() + at, &le, 4);
        return b;
    };
    QTest::newRow("empty") << QByteArray() << "not a design file";
    // Short input that lacks the file's 8-byte magic.
    QTest::newRow("other kind") << QByteArray("PK\x03\x04 a zip file") << "not a design file";
    // The first value after the COLO block's 16-byte header is the number of colours.
    QTest::newRow("huge colour count") << patched(colo + 16, 0x7FFFFFFF) << "number of colours";
    QTest::newRow("negative colour count") << patched(colo + 16, -5) << "number of colours";
    // Offset 36 holds the length of the first text. Both -1 and 10,000 lie outside what the reader
    // accepts.
    QTest::newRow("negative text length") << patched(36, -1) << "length";
    QTest::newRow("text of 10000 bytes") << patched(36, 10000) << "length";
    // The first colour's symbol number follows its name, "Colour 321", and number, "321".
    const qsizetype symbol = colo + 16 + 4 + (4 + 10) + (4 + 3) + 4;
    QTest::newRow("symbol number 65536") << patched(symbol, 0x10000)
                                         << "The symbol number 65536 of a colour is impossible.";
    QTest::newRow("symbol number -2") << patched(symbol, -2) << "The symbol number -2 of a colour is impossible.";
    // An older file keeps its picture as raw pixels: a size larger than what
    // is left is refused before anything is allocated for it.
    vmcFile declared = richFile();
    // 5,000 × 5,000 raw pixels need far more bytes than the file holds. The error must come from
    // the size check, not from an allocation.
    declared.origPictureWidth = declared.origPictureHeight = 5000;
    QTest::newRow("v11 picture larger than the file") << fixture::build(11, declared)
                                                      << "The size of the original picture is impossible.";
    // Width and height of a 1 x 1 design follow three empty texts and five small fields.
    vmcFile small = minimalFile();
    small.width = small.height = 1;
    small.Pixels = {-1};
    small.QuarterStitchesPixels.assign(4, -1);
    // A 1 × 1 design keeps the offsets of width and height small and fixed, at 64 and 68.
    const QByteArray one = EncodeVmc(small);
    const auto patchedOne = [&](qsizetype at, qint32 v) {
        QByteArray b = one;
        const qint32 le = qToLittleEndian(v);
        std::memcpy(b.data() + at, &le, 4);
        return b;
    };
    // A width of 2^30 makes the cell block run past the end of the data.
    QTest::newRow("huge width") << patchedOne(64, 0x40000000) << "ends inside";
    QTest::newRow("negative height") << patchedOne(68, -2) << "impossible";
}

void TestDesignFile::damagedHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    vmcFile out;
    QString error;
    // A damaged file must both fail and explain itself. The expected text is only a part of the
    // message.
    QVERIFY(!DecodeVmc(bytes, out, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
}

// Every cut of a file is refused, whichever field it falls in.
void TestDesignFile::everyTruncationIsRefused()
{
    // The writer's version 12 output, two older layouts, and every example design shipped in the
    // source tree.
    QList<QByteArray> files{EncodeVmc(richFile()), fixture::build(5, richFile()), fixture::build(9, richFile())};
    const QDir examples(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC"));
    for (const QString &name : examples.entryList({QStringLiteral("*.vmd")}, QDir::Files, QDir::Name)) {
        QFile f(examples.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        files << f.readAll();
    }
    for (const QByteArray &file : files) {
        vmcFile whole;
        QVERIFY(DecodeVmc(file, whole, nullptr));
        // Beyond the first 600 bytes, about 2,000 more cuts are tried per file. A 100,000-byte
        // file steps by 50; a file under 2,000 bytes steps by 1.
        const qsizetype step = qMax<qsizetype>(1, file.size() / 2000);
        // Cut 0 is included, so empty input is tested too. The loop stops before the full size, so
        // every cut is shorter than the file.
        for (qsizetype cut = 0; cut < file.size(); cut += (cut < 600 ? 1 : step)) {
            vmcFile out;
            QString error;
            // The cut position is the failure message, so the field that was not checked can be
            // found.
            QVERIFY2(!DecodeVmc(file.left(cut), out, &error), qPrintable(QString::number(cut)));
            QVERIFY(!error.isEmpty());
        }
    }
}

void TestDesignFile::byteFlipsNeverCrash()
{
    QList<QByteArray> files{EncodeVmc(richFile())};
    const QDir examples(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC"));
    for (const QString &name : examples.entryList({QStringLiteral("*.vmd")}, QDir::Files, QDir::Name)) {
        QFile f(examples.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        files << f.readAll();
    }
    // A fixed seed makes every run flip the same bytes, so a crash can be reproduced.
    QRandomGenerator rng(20251231);
    int refused = 0;
    for (int round = 0; round < 1200; ++round) {
        // The rounds take the files in turn, so each is damaged about 1,200 / file-count times.
        QByteArray b = files[round % files.size()];
        const int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i)
            b[qsizetype(rng.bounded(int(b.size())))] = char(rng.bounded(256));
        vmcFile out;
        QString error;
        if (!DecodeVmc(b, out, &error)) {
            // Damaged input may still decode, but a refusal must always come with a message.
            QVERIFY(!error.isEmpty());
            ++refused;
        }
    }
    // Ensures the random damage actually reaches the refusal paths at least once.
    QVERIFY(refused > 0);
}

void TestDesignFile::readsFromDisk()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Rose.vmd"));
    QString error;
    QVERIFY(WriteFileSafely(name, fixture::build(7, richFile()), &error));
    vmcFile out;
    QVERIFY2(ReadVMC(out, name, &error), qPrintable(error));
    // Files before version 10 carry no saving date: the file's date stands in.
    QVERIFY(textcodec::parseFileDate(out.SaveDateTime).isValid());
    vmcFile missing;
    QVERIFY(!ReadVMC(missing, dir.filePath(QStringLiteral("none.vmd")), &error));
    // A missing file is reported with its name.
    QVERIFY(error.contains(QStringLiteral("none.vmd")));
    // A damaged file is refused with its name before the reader's message.
    const QString cut = dir.filePath(QStringLiteral("Cut.vmd"));
    // Three bytes are too short even for the magic, so the reader fails at byte 0.
    QVERIFY(WriteFileSafely(cut, EncodeVmc(richFile()).left(3), &error));
    vmcFile damaged;
    QVERIFY(!ReadVMC(damaged, cut, &error));
    // The exact message: the path, then ": ", then the reader's text with the byte position.
    QCOMPARE(error, cut + QStringLiteral(": The design file is damaged. This is not a design file. (at byte 0)"));
}

// A save whose file cannot be put in place at the end says so and leaves
// nothing behind: here the folder moves away while the stitches are written.
void TestDesignFile::failedSaveIsReported()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Designs"));
    const QString moved = dir.filePath(QStringLiteral("Moved"));
    QVERIFY(QDir().mkpath(folder));
    vmcFile in = richFile();
    // Called while the cells are written; the second argument is not used here. Moving the folder
    // at this point makes the final step of the save fail after the data has been produced.
    in.PixelSource = [&](qint32 *out, qint64, qint64 count) {
        QDir().rename(folder, moved);
        // Supplies empty cells, so the write itself succeeds up to the point where the file is put
        // in place.
        std::fill(out, out + count, -1);
        return true;
    };
    const QString name = folder + QStringLiteral("/Rose.vmd");
    QString error;
    QVERIFY(!WriteVmcFile(name, in, &error));
    // The error starts with the target's path and ": ", and the reader's own reason follows it.
    QVERIFY2(error.startsWith(name + QStringLiteral(": ")) && error.size() > name.size() + 2, qPrintable(error));
    QVERIFY(QFileInfo(moved).isDir());
    // The moved folder holds no files, so no partly written file is left behind.
    QCOMPARE(QDir(moved).entryList(QDir::Files), QStringList());
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestDesignFile)
#include "tst_designfile.moc"
