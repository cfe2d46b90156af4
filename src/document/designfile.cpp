/*
 * Converts a stitch design (vmcFile) to the HDSF block format and back, entirely in memory.
 * ByteWriter appends little-endian values and length-prefixed code page 1252 texts to one buffer.
 * When a block ends, it patches that block's two length fields. EncodeVmc drives it through the
 * blocks in a fixed order, always under VmcCurrentVersion. ByteReader walks a byte array, checks
 * every read against what is left and throws VmcError on failure. decode reads the same blocks in
 * the same order, letting the file's version decide which fields exist, and DecodeVmc turns the
 * exception into a translated message.
 */
#include "document/designfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

#include "document/colorspace.h"
#include "document/textcodec.h"

namespace {

// ---------------------------------------------------------------- writing

class ByteWriter {
public:
    // Everything written so far. Offsets returned by beginBlock point into it, so it may only be
    // appended to between beginBlock and the matching endBlock.
    QByteArray buf;

    void raw(const void *p, qsizetype n) { buf.append(static_cast<const char *>(p), n); }
    void u8(quint8 v) { buf.append(char(v)); }
    void u16(quint16 v)
    {
        // Values go out least significant byte first whatever the host's byte order, so 0x1234 is
        // stored as 34 12.
        const quint16 le = qToLittleEndian(v);
        raw(&le, 2);
    }
    void i32(qint32 v)
    {
        const qint32 le = qToLittleEndian(v);
        raw(&le, 4);
    }
    void f64(double v)
    {
        // The double's bits are copied into an integer so the byte swap can work on them;
        // ByteReader::f64 undoes exactly these steps.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        bits = qToLittleEndian(bits);
        raw(&bits, 8);
    }
    // Writes exactly four bytes with no terminator, so callers must pass a four-letter id.
    void tag(const char *t) { raw(t, 4); }
    void text(const QString &s)
    {
        // A text is stored as code page 1252 bytes after a 32-bit length, without a terminator.
        // Cutting to VmcMaxTextBytes - 1 keeps the length below the limit that ByteReader::text
        // refuses, so any text written here reads back; a longer text loses its tail.
        QByteArray bytes = textcodec::toCp1252(s);
        if (bytes.size() >= VmcMaxTextBytes)
            bytes.truncate(VmcMaxTextBytes - 1);
        i32(qint32(bytes.size()));
        buf.append(bytes);
    }
    void ints(const std::vector<qint32> &v)
    {
        // On a little-endian host the vector's memory already has the file's byte order and goes
        // out in one copy; elsewhere each value is swapped by i32. Either way every cell takes
        // four bytes.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            raw(v.data(), qsizetype(v.size() * 4));
        } else {
            for (qint32 x : v)
                i32(x);
        }
    }

    // Starts a block; returns its start for endBlock.
    qsizetype beginBlock(const char *id, quint8 version, quint8 subblocktype = 0)
    {
        // The 16-byte header holds the id, the version, a zero byte, the subblock type, a zero
        // byte and two 32-bit lengths. The lengths stay zero until endBlock fills them in;
        // ByteReader::header reads the same layout.
        const qsizetype start = buf.size();
        tag(id);
        u8(version);
        u8(0);
        u8(subblocktype);
        u8(0);
        i32(0);
        i32(0);
        return start;
    }
    void endBlock(qsizetype start)
    {
        // The length counts from the block's first header byte to the current end, so it includes
        // the 16 header bytes: a block with 20 bytes of content gets 36 in both fields. Blocks
        // nest, so an inner block must be ended before the block around it.
        const qint32 len = qToLittleEndian(qint32(buf.size() - start));
        std::memcpy(buf.data() + start + 8, &len, 4);
        std::memcpy(buf.data() + start + 12, &len, 4);
    }
};

// Gives an empty array for a null or zero-sized image, which leaves the picture block with no
// content; otherwise gives the image encoded as PNG.
QByteArray pngBytes(const QImage &img)
{
    QByteArray out;
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        return out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// ---------------------------------------------------------------- reading

struct VmcError {
    // Carries the reason out of the nested reading calls up to DecodeVmc, the only place that
    // catches it.
    QString message;
};

class ByteReader {
public:
    // Keeps a pointer into the array's data rather than a copy, so the array must outlive the
    // reader and stay unchanged while it is used.
    ByteReader(const QByteArray &b) : p(b.constData()), n(b.size()) {}

    qsizetype left() const { return n - pos; }
    qsizetype offset() const { return pos; }

    // A negative count is refused as well as one past the end, so a length taken from the file can
    // never move the position backwards.
    void need(qint64 count, const char *what) const
    {
        if (count < 0 || count > left())
            fail(QStringLiteral("The file ends inside %1.").arg(QLatin1String(what)));
    }
    [[noreturn]] void fail(const QString &why) const
    {
        // Every failure throws. The offset reached so far is appended to the reason so a damaged
        // spot can be located.
        throw VmcError{why + QStringLiteral(" (at byte %1)").arg(pos)};
    }
    quint8 u8(const char *what)
    {
        need(1, what);
        return quint8(p[pos++]);
    }
    quint16 u16(const char *what)
    {
        need(2, what);
        const quint16 v = qFromLittleEndian<quint16>(p + pos);
        pos += 2;
        return v;
    }
    qint32 i32(const char *what)
    {
        need(4, what);
        const qint32 v = qFromLittleEndian<qint32>(p + pos);
        pos += 4;
        return v;
    }
    double f64(const char *what)
    {
        need(8, what);
        const quint64 bits = qFromLittleEndian<quint64>(p + pos);
        pos += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QString text(const char *what)
    {
        // The length is checked before any byte is used: a negative length, or one of
        // VmcMaxTextBytes or more, fails. need then makes sure the text lies inside the data.
        const qint32 len = i32(what);
        if (len < 0 || len >= VmcMaxTextBytes)
            fail(QStringLiteral("The length of %1 is impossible (%2).").arg(QLatin1String(what)).arg(len));
        need(len, what);
        const QString s = textcodec::fromCp1252(p + pos, len);
        pos += len;
        return s;
    }
    // A count of items of at least `itemBytes` bytes each that must fit in what is left.
    qint32 count(const char *what, qint64 itemBytes)
    {
        // The check is done in 64 bits, so a large count times itemBytes cannot overflow. Example:
        // 1000 colours of at least 16 bytes need 16000 bytes left, so with 8000 left the count is
        // refused before any reserve allocates for it.
        const qint32 c = i32(what);
        if (c < 0 || qint64(c) * itemBytes > left())
            fail(QStringLiteral("The number of %1 is impossible (%2).").arg(QLatin1String(what)).arg(c));
        return c;
    }
    TBlockHeader header(const char *what)
    {
        // Reads the 16-byte layout that ByteWriter::beginBlock writes. The two lengths are
        // returned as stored and are not checked here.
        need(16, what);
        TBlockHeader h;
        std::memcpy(h.ID, p + pos, 4);
        h.version = quint8(p[pos + 4]);
        h.compression = quint8(p[pos + 5]);
        h.subblocktype = quint8(p[pos + 6]);
        h.unused = quint8(p[pos + 7]);
        h.LLength = qFromLittleEndian<qint32>(p + pos + 8);
        h.PLength = qFromLittleEndian<qint32>(p + pos + 12);
        pos += 16;
        return h;
    }
    // Cell indexes: only the low 16 bits count, as a signed number.
    void cells(std::vector<qint32> &out, qint64 count, const char *what)
    {
        // Comparing with left() / 4 avoids multiplying a huge count by four. Each value occupies
        // four bytes but only its low two are kept, read as signed: stored bytes FF FF 00 00 give
        // -1.
        if (count < 0 || count > left() / 4)
            fail(QStringLiteral("The file ends inside %1.").arg(QLatin1String(what)));
        out.resize(size_t(count));
        for (qint64 i = 0; i < count; ++i)
            out[size_t(i)] = qint16(qFromLittleEndian<quint16>(p + pos + i * 4));
        pos += count * 4;
    }
    QByteArray bytes(qint64 count, const char *what)
    {
        need(count, what);
        QByteArray b(p + pos, qsizetype(count));
        pos += count;
        return b;
    }
    // Unchecked: callers must limit what they look at to left() bytes.
    const char *data() const { return p + pos; }
    // Also unchecked; callers first make sure the bytes exist, either through need or, for the
    // magic, through the comparison that precedes it.
    void skip(qint64 count) { pos += count; }

private:
    const char *p;
    qsizetype n;
    qsizetype pos = 0;
};

// The checks run case-insensitively in the order shown and the first match wins, so a name
// matching two of them takes the earlier value; a name matching none gives 400.
int seriesMarkerFromPaletteName(const QString &name)
{
    const auto has = [&](const char *s) { return name.contains(QLatin1String(s), Qt::CaseInsensitive); };
    if (has("DMC"))
        return 0;
    if (has("Anchor"))
        return 40;
    if (has("Madeira"))
        return 30;
    if (has("Brother"))
        return 300;
    if (has("Guetermann") || name.contains(QStringLiteral("G\u00fctermann"), Qt::CaseInsensitive))
        return 50;
    return 400;
}

// Fields must be read in exactly the order they are stored. A versioned field is present only from
// the version on its test; otherwise it keeps whatever value f already had. The stored order does
// not follow version numbers: the saving date (10) comes before the conversion settings (8), and
// shapeRound (12) sits between those settings and the picture flags.
void readHead(ByteReader &r, vmcFile &f)
{
    const int v = f.version();
    f.colorsname = r.text("the palette name");
    f.CharsName = r.text("the symbol set name");
    f.FontSettings.FontName = r.text("the symbol font name");
    f.FontSettings.SetFontStyleForCsv(r.u16("the font style"));
    f.fontCharset = r.u16("the font character set");
    f.usedColors = r.i32("the used colour count");
    f.fWhite = quint32(r.i32("the header"));
    f.fBlack = quint32(r.i32("the header"));
    f.width = r.i32("the design width");
    f.height = r.i32("the design height");
    // Negative sizes are refused here because width times height later decides how many cells are
    // read.
    if (f.width < 0 || f.height < 0)
        r.fail(QStringLiteral("The design size %1 x %2 is impossible.").arg(f.width).arg(f.height));
    f.Title = r.text("the header title");
    f.Description = r.text("the header description");
    f.tfontname = r.text("the title font");
    f.tfontSize = r.i32("the title font");
    f.TFontStyle = r.u16("the title font");
    f.TFontCharset = r.u16("the title font");
    f.cfontname = r.text("the comment font");
    f.cfontSize = r.i32("the comment font");
    f.cfontStyle = r.u16("the comment font");
    f.cfontCharset = r.u16("the comment font");
    if (v >= 1) {
        f.stitchLen = r.f64("the stitch length");
        f.stitchBaseLen = r.f64("the stitch length");
    }
    if (v >= 2)
        f.bg = r.i32("the background colour");
    if (v >= 3)
        f.stitchBackLen = r.f64("the stitch length");
    if (v >= 7)
        f.designGrid = r.f64("the grid size");
    if (v >= 10)
        f.SaveDateTime = r.text("the saving date");
    if (v >= 8) {
        f.colorCompareMethod = r.i32("the conversion settings");
        f.ditherMethod = r.i32("the conversion settings");
        f.ditherStrength = r.i32("the conversion settings");
        f.ditherThreshold = r.i32("the conversion settings");
        f.ditherBrightDarkSoft = r.i32("the conversion settings");
    }
    if (v >= 12)
        f.shapeRound = r.i32("the conversion settings");
    if (v >= 8) {
        f.origPictureAvailable = r.i32("the picture flags");
        f.ghostPictureAvailable = r.i32("the picture flags");
        f.origPictureWidth = r.i32("the picture sizes");
        f.origPictureHeight = r.i32("the picture sizes");
        f.ghostPictureWidth = r.i32("the picture sizes");
        f.ghostPictureHeight = r.i32("the picture sizes");
    }
}

// Reads one colour record at the reader's position and appends it to f.Colors, with orderID set to
// its index i. Whether the colour number is text or an integer depends on the colour block's own
// version, not on the file version, so ColorsBlockHeader must be read before the first call.
void readColor(ByteReader &r, vmcFile &f, int i)
{
    const int v = f.version();
    TColorInfo c;
    c.colorSeries.clear();
    c.symbolFont.clear();
    c.active = 0;
    c.colorName = r.text("a colour name");
    if (f.ColorsBlockHeader.version > 0)
        c.colorID = r.text("a colour number");
    else
        c.colorID = QString::number(r.i32("a colour number"));
    c.matchColor = TColor32(quint32(r.i32("a colour")));
    c.symbolIndex = r.i32("a colour's symbol");
    if (v >= 9) {
        c.colorPalette = r.text("a colour's palette");
        c.colorSeries = r.text("a colour's series");
        // Two bytes with no use here; EncodeVmc always stores zero in them.
        r.u16("a colour record");
        c.symbolCode = r.u16("a colour's symbol");
        c.symbolFont = r.text("a colour's symbol font");
        c.symbolFontCharSet = r.u16("a colour's symbol font");
        c.symbolWeight = r.u16("a colour's symbol font");
        c.symbolColor = SetAlpha(TColor32(quint32(r.i32("a colour's symbol colour"))), 0);
    }
    if (v >= 10) {
        c.colorSeriesMarker = r.i32("a colour's series");
        c.colorNameEN = r.text("a colour name");
        c.colorNameDE = r.text("a colour name");
        c.colorNameFR = r.text("a colour name");
        c.colorEffectGlitter = r.i32("a colour record");
        // The stored preview index is read only to move past it. Every path sets the index from
        // GetStitchKind(1) instead.
        r.i32("a colour record");
        c.colorRealPreviewPicIndex = GetStitchKind(1);
        c.symbolVariant = r.i32("a colour's symbol variant");
    }
    if (v >= 11) {
        c.symbolVariantColor = SetAlpha(TColor32(quint32(r.i32("a colour's variant colour"))), 0);
        c.symbolBackgroundColor = TColor32(quint32(r.i32("a colour's symbol background")));
    }
    // The active flag follows the version 11 fields in the record. It is therefore read after
    // them, even though it exists from version 10.
    if (v >= 10)
        c.active = r.i32("a colour record");
    // Files before version 9 store no palette or symbol details, so defaults are filled in. The
    // symbol colour is the one GetBlackOrWhiteForColor picks for the match colour at
    // f.bwDecisionLevel.
    if (v < 9) {
        c.colorPalette = QStringLiteral("Unknown");
        c.colorSeries = QStringLiteral("STD");
        c.symbolCode = 0;
        c.symbolFont = f.FontSettings.FontName.contains(QLatin1String("Brandel"), Qt::CaseInsensitive)
                           ? QStringLiteral("BrandelArtSymbols200")
                           : f.FontSettings.FontName;
        c.symbolFontCharSet = 0;
        c.symbolWeight = 1;
        c.symbolColor = ColorKey(GetBlackOrWhiteForColor(KeyColor(c.matchColor), f.bwDecisionLevel));
    }
    // Up to version 10 these fields get defaults. For a version 10 file this replaces the values
    // just read, so for that version those reads only advance the position. The series marker
    // comes from the file's palette name.
    if (v <= 10) {
        c.colorSeriesMarker = seriesMarkerFromPaletteName(f.colorsname);
        c.colorNameEN.clear();
        c.colorNameDE.clear();
        c.colorNameFR.clear();
        c.colorEffectGlitter = 0;
        c.colorRealPreviewPicIndex = GetStitchKind(1);
        c.symbolVariant = 0;
        c.symbolVariantColor = AutoVariantColor;
        c.active = 1;
    }
    c.orderID = i;
    f.Colors.push_back(std::move(c));
}

// Versions 8 to 11 keep pictures as raw 32-bit colours.
QImage readPicture(ByteReader &r, int w, int h, const char *what)
{
    // Each pixel takes four bytes, so the size is checked against left() / 4 before the image is
    // allocated: a 100 x 50 picture needs 20000 bytes left. Negative sides fail here too.
    if (w < 0 || h < 0 || qint64(w) * qint64(h) > r.left() / 4)
        r.fail(QStringLiteral("The size of %1 is impossible.").arg(QLatin1String(what)));
    QImage img(w, h, QImage::Format_ARGB32);
    // A picture too large to allocate comes back as a null QImage; a zero-sized one is null as
    // well, but legitimately, and passes.
    if (w > 0 && h > 0 && img.isNull())
        r.fail(QStringLiteral("%1 is too large.").arg(QLatin1String(what)));
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = quint32(r.i32(what));
    }
    return img;
}

QImage readPngBlock(ByteReader &r, const TBlockHeader &h, const char *what)
{
    // The PNG's byte count is the block length minus its 16-byte header. A block of 16 bytes or
    // less holds no picture and yields a null image, which is what EncodeVmc writes for an empty
    // one.
    const qint64 size = qMax<qint64>(0, qint64(h.PLength) - 16);
    if (size == 0)
        return QImage();
    const QByteArray png = r.bytes(size, what);
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    QImage img = reader.read();
    if (img.isNull())
        r.fail(QStringLiteral("%1 cannot be decoded: %2").arg(QLatin1String(what), reader.errorString()));
    // Converted so that raw and PNG pictures both end up in the same pixel format.
    return img.convertToFormat(QImage::Format_ARGB32);
}

void decode(ByteReader &r, vmcFile &f)
{
    // At most four bytes are looked at, so a file shorter than the magic fails the comparison
    // instead of reading past the end.
    const QByteArray magic = QByteArray(r.data(), qMin<qsizetype>(4, r.left()));
    if (magic != "HDSF")
        r.fail(QStringLiteral("This is not a design file."));
    std::memcpy(f.Header, "HDSF", 4);
    r.skip(4);
    // The outer block's length includes its own 16-byte header, which has just been taken, so the
    // rest of the file must hold LLength - 16 bytes. With LLength 1000 and 500 bytes left, 484
    // bytes are reported missing.
    f.FileHeader = r.header("the file header");
    // A file cut short is refused here, before anything is taken from it.
    if (qint64(f.FileHeader.LLength) > r.left() + 16)
        r.fail(QStringLiteral("The file is incomplete: %1 bytes are missing.")
                   .arg(qint64(f.FileHeader.LLength) - 16 - r.left()));
    // The design header comes before readHead and the version check, matching EncodeVmc, which
    // stores VmcCurrentVersion in this header's version byte.
    f.MainBlockHeader = r.header("the design header");
    const int v = f.version();
    readHead(r, f);

    // Only files before version 9 have a separate symbol block.
    if (v < 9) {
        f.CharactersBlockHeader = r.header("the symbol block");
        f.characters = r.text("the symbol characters");
    }

    f.ColorsBlockHeader = r.header("the colour block");
    // Each colour record holds at least four 32-bit values, hence 16 bytes per counted colour.
    const qint32 nColors = r.count("colours", 16);
    f.Colors.reserve(size_t(nColors));
    for (int i = 0; i < nColors; ++i)
        readColor(r, f, i);

    f.PixelsBlockHeader = r.header("the stitch block");
    // One cell per design square, with the count formed in 64 bits from sizes already checked to
    // be non-negative.
    r.cells(f.Pixels, qint64(f.width) * qint64(f.height), "the stitches");

    if (v >= 3) {
        f.BackStitchesBlockHeader = r.header("the back-stitch block");
        // Each back stitch takes five 32-bit values: two points and a colour.
        const qint32 n = r.count("back stitches", 20);
        f.BackStitches.reserve(n);
        // Files before version 6 store back-stitch points at half scale, so these are doubled: (3,
        // 4) becomes (6, 8). The product is formed in 64 bits before it is narrowed.
        const int scale = v < 6 ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            TBackStitch b;
            const int x1 = r.i32("a back stitch"), y1 = r.i32("a back stitch");
            const int x2 = r.i32("a back stitch"), y2 = r.i32("a back stitch");
            b.FromPoint = QPoint(int(qint64(x1) * scale), int(qint64(y1) * scale));
            b.ToPoint = QPoint(int(qint64(x2) * scale), int(qint64(y2) * scale));
            b.Color = TColor(quint32(r.i32("a back stitch")));
            f.BackStitches.append(b);
        }
    }
    if (v >= 4) {
        f.QuarterStitchesBlockHeader = r.header("the quarter-stitch block");
        // Four quarter cells are stored for each design cell.
        r.cells(f.QuarterStitchesPixels, 4 * qint64(f.width) * qint64(f.height), "the quarter stitches");
    }
    if (v >= 5) {
        f.TitleBlockHeader = r.header("the title block");
        f.DesignTitle = r.text("the title");
        // Each comment line takes at least its 4-byte length.
        const qint32 n = r.count("comment lines", 4);
        for (int i = 0; i < n; ++i)
            f.Comment.append(r.text("a comment line"));
    }
    if (v >= 6) {
        f.FrenchKnotsBlockHeader = r.header("the French-knot block");
        // Each knot takes 12 bytes: x, y and a colour.
        const qint32 n = r.count("French knots", 12);
        f.frenchKnots.reserve(n);
        for (int i = 0; i < n; ++i) {
            TFrenchKnot k;
            const int x = r.i32("a French knot");
            const int y = r.i32("a French knot");
            k.Center = QPoint(x, y);
            k.Color = TColor(quint32(r.i32("a French knot")));
            f.frenchKnots.append(k);
        }
        f.RhodesBlockHeader = r.header("the Rhodes block");
        // A Rhodes stitch takes at least 16 bytes (width, height, colour and a line count), and
        // each of its lines takes four coordinates, also 16 bytes.
        const qint32 nr = r.count("Rhodes stitches", 16);
        for (int i = 0; i < nr; ++i) {
            auto rh = std::make_shared<TRhode>();
            rh->width = r.i32("a Rhodes stitch");
            rh->height = r.i32("a Rhodes stitch");
            rh->color = TColor(quint32(r.i32("a Rhodes stitch")));
            const qint32 m = r.count("Rhodes lines", 16);
            rh->stitches.reserve(m);
            for (int j = 0; j < m; ++j) {
                TBackStitch l;
                const int x1 = r.i32("a Rhodes line"), y1 = r.i32("a Rhodes line");
                const int x2 = r.i32("a Rhodes line"), y2 = r.i32("a Rhodes line");
                l.FromPoint = QPoint(x1, y1);
                l.ToPoint = QPoint(x2, y2);
                rh->stitches.append(l);
            }
            f.Rhodes.append(rh);
        }
    }
    // Pictures exist only from version 8, and only when the header flags them. Up to version 11
    // they are raw pixels sized by the header; later they are PNG data sized by the block length.
    if (f.origPictureAvailable > 0 && v >= 8) {
        f.OrigPictureBlockHeader = r.header("the original picture");
        f.OrigPicture = v <= 11 ? readPicture(r, f.origPictureWidth, f.origPictureHeight, "the original picture")
                                : readPngBlock(r, f.OrigPictureBlockHeader, "the original picture");
        f.OrigPictureRead = true;
    }
    if (f.ghostPictureAvailable > 0 && v >= 8) {
        if (!f.OrigPictureRead) {
            // Without the original picture its block is still there, of its own length.
            const TBlockHeader h = r.header("the original picture");
            // A block of 16 bytes or less leaves nothing to skip. need checks that the rest is
            // present, because skip does not check.
            const qint64 skip = qMax<qint64>(0, qint64(h.PLength) - 16);
            r.need(skip, "the original picture");
            r.skip(skip);
        }
        f.GhostBitmapPictureBlockHeader = r.header("the ghost picture");
        f.GhostBitmapPicture = v <= 11
                                   ? readPicture(r, f.ghostPictureWidth, f.ghostPictureHeight, "the ghost picture")
                                   : readPngBlock(r, f.GhostBitmapPictureBlockHeader, "the ghost picture");
        f.GhostPictureRead = true;
    }
}

}  // namespace

// Sets only the title and comment font fields to fixed defaults and leaves the rest of f as it
// was.
void InitVmcForSave(vmcFile &f)
{
    f.tfontname = QStringLiteral("Arial");
    f.tfontSize = 16;
    f.TFontStyle = 0;
    f.TFontCharset = 1;
    f.cfontname = QStringLiteral("Arial");
    f.cfontSize = 12;
    f.cfontStyle = 0;
    f.cfontCharset = 1;
}

// Builds the whole file in one buffer. The reserve is an estimate: each cell costs 4 bytes in PIXD
// plus 16 in QUAR, hence 20, plus rough allowances. For example, a 100 x 100 design with 30
// colours reserves 1024 + 200000 + 6000 bytes before its back stitches.
QByteArray EncodeVmc(const vmcFile &f)
{
    ByteWriter w;
    const qint64 cells = qint64(f.width) * qint64(f.height);
    w.buf.reserve(qsizetype(1024 + cells * 20 + f.Colors.size() * 200 + f.BackStitches.size() * 20));
    w.tag("HDSF");
    // Every other block nests inside VMCT, which is ended last so that its length covers all of
    // them.
    const qsizetype outer = w.beginBlock("VMCT", 0);

    // Fields follow the order in which readHead reads them, and each is written whatever its
    // value.
    const qsizetype head = w.beginBlock("HEAD", quint8(VmcCurrentVersion));
    w.text(f.colorsname);
    w.text(f.CharsName);
    w.text(f.FontSettings.FontName);
    w.u16(f.FontSettings.GetFontStyleForCsv());
    w.u16(f.fontCharset);
    w.i32(f.usedColors);
    w.i32(qint32(f.fWhite));
    w.i32(qint32(f.fBlack));
    w.i32(f.width);
    w.i32(f.height);
    w.text(f.Title);
    w.text(f.Description);
    w.text(f.tfontname);
    w.i32(f.tfontSize);
    w.u16(f.TFontStyle);
    w.u16(f.TFontCharset);
    w.text(f.cfontname);
    w.i32(f.cfontSize);
    w.u16(f.cfontStyle);
    w.u16(f.cfontCharset);
    w.f64(f.stitchLen);
    w.f64(f.stitchBaseLen);
    w.i32(f.bg);
    w.f64(f.stitchBackLen);
    w.f64(f.designGrid);
    w.text(f.SaveDateTime);
    w.i32(f.colorCompareMethod);
    w.i32(f.ditherMethod);
    w.i32(f.ditherStrength);
    w.i32(f.ditherThreshold);
    w.i32(f.ditherBrightDarkSoft);
    w.i32(f.shapeRound);
    w.i32(f.origPictureAvailable);
    w.i32(f.ghostPictureAvailable);
    w.i32(f.origPictureWidth);
    w.i32(f.origPictureHeight);
    w.i32(f.ghostPictureWidth);
    w.i32(f.ghostPictureHeight);
    w.endBlock(head);

    // Colour block version 1 makes readColor take each colour number as text.
    const qsizetype colo = w.beginBlock("COLO", 1);
    w.i32(qint32(f.Colors.size()));
    for (const TColorInfo &c : f.Colors) {
        w.text(c.colorName);
        w.text(c.colorID);
        w.i32(qint32(c.matchColor.value));
        w.i32(c.symbolIndex);
        w.text(c.colorPalette);
        w.text(c.colorSeries);
        // This is the two-byte field that readColor reads and discards.
        w.u16(0);
        w.u16(c.symbolCode);
        w.text(c.symbolFont);
        w.u16(c.symbolFontCharSet);
        w.u16(c.symbolWeight);
        w.i32(qint32(c.symbolColor.value));
        w.i32(c.colorSeriesMarker);
        w.text(c.colorNameEN);
        w.text(c.colorNameDE);
        w.text(c.colorNameFR);
        w.i32(c.colorEffectGlitter);
        w.i32(c.colorRealPreviewPicIndex);
        w.i32(c.symbolVariant);
        w.i32(qint32(c.symbolVariantColor.value));
        w.i32(qint32(c.symbolBackgroundColor.value));
        w.i32(c.active);
    }
    w.endBlock(colo);

    const qsizetype pixd = w.beginBlock("PIXD", 0);
    // Written as stored. The reader expects exactly width times height cells here.
    w.ints(f.Pixels);
    w.endBlock(pixd);

    // Points are written at the current scale; the doubling the reader applies to old files does
    // not apply to them.
    const qsizetype back = w.beginBlock("BACK", 0);
    w.i32(qint32(f.BackStitches.size()));
    for (const TBackStitch &b : f.BackStitches) {
        w.i32(b.FromPoint.x());
        w.i32(b.FromPoint.y());
        w.i32(b.ToPoint.x());
        w.i32(b.ToPoint.y());
        w.i32(qint32(b.Color.value));
    }
    w.endBlock(back);

    const qsizetype quar = w.beginBlock("QUAR", 0);
    // The reader expects four quarter cells per design cell here.
    w.ints(f.QuarterStitchesPixels);
    w.endBlock(quar);

    const qsizetype titl = w.beginBlock("TITL", 0);
    w.text(f.DesignTitle);
    w.i32(qint32(f.Comment.size()));
    for (const QString &line : f.Comment)
        w.text(line);
    w.endBlock(titl);

    const qsizetype frkn = w.beginBlock("FRKN", 0);
    w.i32(qint32(f.frenchKnots.size()));
    for (const TFrenchKnot &k : f.frenchKnots) {
        w.i32(k.Center.x());
        w.i32(k.Center.y());
        w.i32(qint32(k.Color.value));
    }
    w.endBlock(frkn);

    const qsizetype rhod = w.beginBlock("RHOD", 0);
    w.i32(qint32(f.Rhodes.size()));
    for (const TRhodePtr &r : f.Rhodes) {
        w.i32(r->width);
        w.i32(r->height);
        w.i32(qint32(r->color.value));
        w.i32(qint32(r->stitches.size()));
        for (const TBackStitch &l : r->stitches) {
            w.i32(l.FromPoint.x());
            w.i32(l.FromPoint.y());
            w.i32(l.ToPoint.x());
            w.i32(l.ToPoint.y());
        }
    }
    w.endBlock(rhod);

    // This block is always present and is empty unless the flag is set. A reader that skips it to
    // reach the ghost picture can therefore always find its header.
    const qsizetype orpx = w.beginBlock("ORPX", 1, 1);
    if (f.origPictureAvailable > 0)
        w.buf.append(pngBytes(f.OrigPicture));
    w.endBlock(orpx);

    const qsizetype ghpx = w.beginBlock("GHPX", 1, 1);
    // The ghost picture is stored whenever its image is non-empty, whatever the ghost flag says;
    // decode only reads it when the flag is set.
    w.buf.append(pngBytes(f.GhostBitmapPicture));
    w.endBlock(ghpx);

    w.endBlock(outer);
    return w.buf;
}

// Fills file as it reads, so on failure file may be partly filled. It then returns false, and
// error, when given, receives a translated reason. Running out of memory on a large design is
// reported the same way instead of propagating.
bool DecodeVmc(const QByteArray &bytes, vmcFile &file, QString *error)
{
    ByteReader r(bytes);
    try {
        decode(r, file);
        return true;
    } catch (const VmcError &e) {
        if (error)
            *error = QCoreApplication::translate("DesignFile", "The design file is damaged. %1").arg(e.message);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QCoreApplication::translate("DesignFile", "The design file is too large to be read.");
    }
    return false;
}

bool ReadVMC(vmcFile &file, const QString &filename, QString *error)
{
    QFile in(filename);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, in.errorString());
        return false;
    }
    // The whole file is read into memory before decoding starts.
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, in.errorString());
        return false;
    }
    // The file's modification time serves as the saving date unless the file is version 10 or
    // later, in which case decode overwrites it with the stored date.
    file.SaveDateTime = textcodec::formatFileDate(QFileInfo(filename).lastModified());
    QString why;
    if (!DecodeVmc(bytes, file, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, why);
        return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces filename only on commit, so a failed save
// leaves any existing file as it was. The three steps run in order and stop at the first failure.
bool WriteFileSafely(const QString &filename, const QByteArray &bytes, QString *error)
{
    QSaveFile out(filename);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(filename, out.errorString());
    out.cancelWriting();
    return false;
}
