/*
 * Converts a stitch design (vmcFile) to the HDSF block format and back, streaming through a
 * QIODevice. ByteWriter collects output in a chunk buffer that it hands to the device when full.
 * It patches each block's lengths either in that buffer or by seeking back on the device. writeVmc
 * drives it through the blocks in a fixed order, taking cells from callbacks when f supplies them.
 * ByteReader pulls the device through a sliding window, checks every read against the bytes left
 * and throws VmcError. decode reads the blocks in the same order, guided by the file's version.
 * The public functions wrap all this in QBuffer, QFile or QSaveFile and turn exceptions into
 * messages.
 */
#include "document/files/designfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

#include "document/base/boundedpicture.h"
#include "document/color/colorspace.h"
#include "document/base/textcodec.h"
#include "document/object/documentobserver.h"

namespace {

// Reader messages reach the user whole in the user's language: each piece
// (the message and the name of the part it is about) is translated before use.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

// ---------------------------------------------------------------- writing

struct VmcWriteError {
    // Thrown by ByteWriter when the device fails or a cell source refuses; WriteVmc catches it and
    // reports the message.
    QString message;
};

// Writes through a device in chunks, so a large design never needs a second
// copy of itself in memory. Block lengths are filled in when a block ends:
// in the chunk while it is still there, else on the device.
class ByteWriter {
public:
    // Reserving beyond one chunk lets the buffer grow past ChunkBytes by the last value before the
    // flush without reallocating.
    explicit ByteWriter(QIODevice *dev) : m_dev(dev) { buf.reserve(ChunkBytes + 64 * 1024); }

    static constexpr qsizetype ChunkBytes = 256 * 1024;
    QByteArray buf;

    // Absolute offset of the next byte, counting what the device already holds. Block starts are
    // kept in this measure so that they stay valid across flushes.
    qint64 pos() const { return m_flushed + buf.size(); }
    void raw(const void *p, qsizetype n)
    {
        buf.append(static_cast<const char *>(p), n);
        // Once the buffer reaches a chunk it goes to the device. A single large append, such as a
        // PNG, is written in one piece.
        if (buf.size() >= ChunkBytes)
            flush();
    }
    void u8(quint8 v) { raw(&v, 1); }
    void u16(quint16 v)
    {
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
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        bits = qToLittleEndian(bits);
        raw(&bits, 8);
    }
    void tag(const char *t) { raw(t, 4); }
    void text(const QString &s)
    {
        QByteArray bytes = textcodec::toCp1252(s);
        if (bytes.size() >= VmcMaxTextBytes)
            bytes.truncate(VmcMaxTextBytes - 1);
        i32(qint32(bytes.size()));
        // Truncated below VmcMaxTextBytes so ByteReader::text accepts it back; the length prefix
        // is the byte count after truncation.
        raw(bytes.constData(), bytes.size());
    }
    // Cell indexes from a source, a chunk at a time.
    void cells(qint64 count, const VmcCellSource &source)
    {
        // The source fills at most 65536 cells per call into a reused scratch vector. Example:
        // 90000 cells give a call for cells 0 to 65535, then one for 24464 cells from 65536. A
        // count of zero makes no call at all.
        constexpr qint64 Step = ChunkBytes / 4;
        m_scratch.resize(size_t(qMin(Step, count)));
        for (qint64 first = 0; first < count; first += Step) {
            const qint64 n = qMin(Step, count - first);
            qint32 *out = m_scratch.data();
            if (!source(out, first, n))
                throw VmcWriteError{documentObserver()->TranslateText(QStringLiteral(
                    "A stitch has a colour that is not one of the design's colours; "
                    "the design was not saved."))};
            // The file is little-endian, so on other hosts each value is swapped in place before
            // it is written.
            if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
                for (qint64 i = 0; i < n; ++i)
                    out[i] = qToLittleEndian(out[i]);
            raw(out, qsizetype(n * 4));
        }
    }

    // Starts a block; returns its start for endBlock.
    qint64 beginBlock(const char *id, quint8 version, quint8 subblocktype = 0)
    {
        // Returns an absolute offset, which may already be on the device by the time endBlock
        // runs.
        const qint64 start = pos();
        tag(id);
        u8(version);
        u8(0);
        u8(subblocktype);
        u8(0);
        i32(0);
        i32(0);
        return start;
    }
    void endBlock(qint64 start)
    {
        // The length includes the 16 header bytes and goes into both length fields, so a block
        // with 20 bytes of content gets 36.
        const qint32 le = qToLittleEndian(qint32(pos() - start));
        char lengths[8];
        std::memcpy(lengths, &le, 4);
        std::memcpy(lengths + 4, &le, 4);
        // If the block's header is still in the buffer, it is patched in memory.
        if (start >= m_flushed) {
            std::memcpy(buf.data() + (start - m_flushed) + 8, lengths, 8);
            return;
        }
        // Otherwise the buffer is written first, so the device ends at m_flushed. The lengths are
        // then written at start + 8, and the device is moved back to its end for further output.
        // This needs a seekable device whose offset 0 is where writing began.
        flush();
        if (!m_dev->seek(start + 8) || m_dev->write(lengths, 8) != 8 || !m_dev->seek(m_flushed))
            fail();
    }
    void flush()
    {
        if (buf.isEmpty())
            return;
        // A short write counts as a failure and is reported with the device's error text.
        if (m_dev->write(buf) != buf.size())
            fail();
        m_flushed += buf.size();
        buf.resize(0);
    }

private:
    [[noreturn]] void fail() { throw VmcWriteError{m_dev->errorString()}; }

    QIODevice *m_dev;
    // Bytes already handed to the device; pos() adds the buffered ones to this.
    qint64 m_flushed = 0;
    std::vector<qint32> m_scratch;
};

// Cells from a vector; cells it lacks are written empty.
VmcCellSource vectorSource(const std::vector<qint16> &v)
{
    // The lambda keeps a reference to v, so v must outlive every call. Cells past the vector's end
    // become -1: with 10 cells, a request for 5 from cell 8 copies 2 and fills 3. It never reports
    // failure.
    return [&v](qint32 *out, qint64 first, qint64 count) {
        const qint64 have = qBound<qint64>(0, qint64(v.size()) - first, count);
        std::copy(v.data() + first, v.data() + first + qMax<qint64>(0, have), out);
        std::fill(out + have, out + count, -1);
        return true;
    };
}

// Gives an empty array for a null or zero-sized image, which leaves the picture block with no
// content; otherwise gives the PNG encoding.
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
    // Carries the translated reason out of the nested reading calls up to DecodeVmc.
    QString message;
};

// Reads through a device a window at a time, so a large file is never held
// whole. Every read is checked against what is left of the file.
class ByteReader {
public:
    // The file is taken to run from the device's current position to its end; m_size is that span,
    // and every check compares against it.
    explicit ByteReader(QIODevice *dev) : m_dev(dev), m_size(dev->size() - dev->pos()) {}

    static constexpr qint64 Window = 1024 * 1024;

    qint64 left() const { return m_size - m_pos; }

    void need(qint64 count, const char *what) const
    {
        if (count < 0 || count > left())
            fail(tr_("The file ends inside %1.").arg(tr_(what)));
    }
    [[noreturn]] void fail(const QString &why) const
    {
        throw VmcError{why + tr_(" (at byte %1)").arg(m_pos)};
    }
    // Each reader gets its bytes from take, which checks and fills the window. The returned
    // pointer is used at once, because the next take may move the window's data.
    quint8 u8(const char *what) { return quint8(*take(1, what)); }
    quint16 u16(const char *what) { return qFromLittleEndian<quint16>(take(2, what)); }
    qint32 i32(const char *what) { return qFromLittleEndian<qint32>(take(4, what)); }
    double f64(const char *what)
    {
        const quint64 bits = qFromLittleEndian<quint64>(take(8, what));
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QString text(const char *what)
    {
        const qint32 len = i32(what);
        // The length is checked before any byte is taken: a negative length, or one of
        // VmcMaxTextBytes or more, fails.
        if (len < 0 || len >= VmcMaxTextBytes)
            fail(tr_("The length of %1 is impossible (%2).").arg(tr_(what)).arg(len));
        return textcodec::fromCp1252(take(len, what), len);
    }
    // A count of items of at least `itemBytes` bytes each that must fit in what is left.
    qint32 count(const char *what, qint64 itemBytes)
    {
        // The check is done in 64 bits. Example: 1000 colours of at least 16 bytes need 16000
        // bytes left, so the count is refused before any reserve allocates for it.
        const qint32 c = i32(what);
        if (c < 0 || qint64(c) * itemBytes > left())
            fail(tr_("The number of %1 is impossible (%2).").arg(tr_(what)).arg(c));
        return c;
    }
    TBlockHeader header(const char *what)
    {
        // Reads the 16-byte layout that ByteWriter::beginBlock writes. The lengths are returned
        // unchecked.
        const char *p = take(16, what);
        TBlockHeader h;
        std::memcpy(h.ID, p, 4);
        h.version = quint8(p[4]);
        h.compression = quint8(p[5]);
        h.subblocktype = quint8(p[6]);
        h.unused = quint8(p[7]);
        h.LLength = qFromLittleEndian<qint32>(p + 8);
        h.PLength = qFromLittleEndian<qint32>(p + 12);
        return h;
    }
    // Cell indexes: only the low 16 bits count, as a signed number.
    void cells(std::vector<qint16> &out, qint64 count, const char *what)
    {
        // Comparing with left() / 4 avoids multiplying a huge count by four, and the vector is
        // sized only after the count proves plausible.
        if (count < 0 || count > left() / 4)
            fail(tr_("The file ends inside %1.").arg(tr_(what)));
        out.resize(size_t(count));
        // Cells are converted one window at a time: 262144 cells make 1 MiB of file, so take never
        // needs more than one window. Only the low two bytes of each four are kept, read as
        // signed.
        constexpr qint64 Step = Window / 4;
        for (qint64 first = 0; first < count; first += Step) {
            const qint64 n = qMin(Step, count - first);
            const char *p = take(n * 4, what);
            qint16 *o = out.data() + first;
            for (qint64 i = 0; i < n; ++i)
                o[i] = qint16(qFromLittleEndian<quint16>(p + i * 4));
        }
    }
    QByteArray bytes(qint64 count, const char *what)
    {
        // The whole count is checked first, so an oversized picture fails before memory is
        // reserved for it. The bytes are then copied a window at a time.
        need(count, what);
        QByteArray b;
        b.reserve(qsizetype(count));
        while (count > 0) {
            const qint64 n = qMin(Window, count);
            b.append(take(n, what), qsizetype(n));
            count -= n;
        }
        return b;
    }
    // The next bytes without taking them; fewer when the file ends.
    QByteArray peek(qint64 count)
    {
        // Clamping to left() lets decode compare the magic of a file shorter than four bytes
        // without failing. Nothing is taken, so the position stays where it was.
        count = qMin(count, left());
        fill(count);
        return QByteArray(m_win.constData() + m_wpos, qsizetype(count));
    }
    void skip(qint64 count, const char *what)
    {
        // Skipping goes through take, so running past the end fails like any other read; the
        // skipped bytes are still read from the device, a window at a time.
        while (count > 0) {
            const qint64 n = qMin(Window, count);
            take(n, what);
            count -= n;
        }
    }

private:
    // Makes `count` bytes (at most a window) available at the read position.
    void fill(qint64 count)
    {
        // have counts window bytes not yet taken. When they are too few, the taken prefix is
        // dropped and enough is read to hold max(count, Window) bytes, capped by what the file has
        // left. For example, with 100 bytes in hand and 4 wanted, up to 1 MiB minus 100 more bytes
        // are read.
        const qint64 have = m_win.size() - m_wpos;
        if (have >= count)
            return;
        m_win.remove(0, m_wpos);
        m_wpos = 0;
        const qint64 want = qMin(qMax(count, Window) - have, left() - have);
        const qsizetype old = m_win.size();
        m_win.resize(old + qsizetype(want));
        qint64 got = 0;
        while (got < want) {
            const qint64 r = m_dev->read(m_win.data() + old + got, want - got);
            // A read returning zero or less before want is reached means the device ended early or
            // failed.
            if (r <= 0)
                fail(tr_("The file could not be read: %1").arg(m_dev->errorString()));
            got += r;
        }
    }
    // need runs before fill, so fill never tries to read past the file's end. The pointer stays
    // valid only until the next take, peek or skip.
    const char *take(qint64 count, const char *what)
    {
        need(count, what);
        fill(count);
        const char *p = m_win.constData() + m_wpos;
        m_wpos += count;
        m_pos += count;
        return p;
    }

    QIODevice *m_dev;
    qint64 m_size;
    // Bytes taken since the start; failure messages report this as the byte offset.
    qint64 m_pos = 0;
    QByteArray m_win;
    // Index in m_win of the first byte not yet taken.
    qsizetype m_wpos = 0;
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

// Fields must be read in stored order. A versioned field is present only from the version on its
// test; otherwise it keeps f's existing value. The saving date (10) comes before the conversion
// settings (8), and shapeRound (12) sits between those settings and the picture flags.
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
    // Negative sizes are refused because width times height later decides how many cells are read.
    if (f.width < 0 || f.height < 0)
        r.fail(tr_("The design size %1 x %2 is impossible.").arg(f.width).arg(f.height));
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

// Reads one colour record and appends it with orderID i. The text-or-integer colour number follows
// the colour block's own version, so ColorsBlockHeader must be read before the first call.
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
    // Both -1 and 0 to VmcMaxSymbolIndex pass. writeVmc stores any other index as -1, so files it
    // writes pass this check.
    c.symbolIndex = r.i32("a colour's symbol");
    // Symbol sets hold a few hundred symbols; a wild index would only wrap later arithmetic.
    if (c.symbolIndex < -1 || c.symbolIndex > VmcMaxSymbolIndex)
        r.fail(tr_("The symbol number %1 of a colour is impossible.").arg(c.symbolIndex));
    if (v >= 9) {
        c.colorPalette = r.text("a colour's palette");
        c.colorSeries = r.text("a colour's series");
        // Two unused bytes; writeVmc stores zero there.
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
        // The stored preview index is skipped; every path takes it from GetStitchKind(1).
        r.i32("a colour record");
        c.colorRealPreviewPicIndex = GetStitchKind(1);
        c.symbolVariant = r.i32("a colour's symbol variant");
    }
    if (v >= 11) {
        c.symbolVariantColor = SetAlpha(TColor32(quint32(r.i32("a colour's variant colour"))), 0);
        c.symbolBackgroundColor = TColor32(quint32(r.i32("a colour's symbol background")));
    }
    // The active flag sits after the version 11 fields in the record.
    if (v >= 10)
        c.active = r.i32("a colour record");
    // Files before version 9 lack palette and symbol details. The symbol colour is then whatever
    // GetBlackOrWhiteForColor picks for the match colour.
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
    // Up to version 10 these fields get defaults; for a version 10 file this replaces the values
    // just read, so those reads only advance the position.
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
    // Each pixel takes four bytes, so a 100 x 50 picture needs 20000 bytes left; the check comes
    // before the image is allocated.
    if (w < 0 || h < 0 || qint64(w) * qint64(h) > r.left() / 4)
        r.fail(tr_("The size of %1 is impossible.").arg(tr_(what)));
    QImage img(w, h, QImage::Format_ARGB32);
    if (w > 0 && h > 0 && img.isNull())
        r.fail(tr_("%1 is too large.").arg(tr_(what)));
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = quint32(r.i32(what));
    }
    return img;
}

QImage readPngBlock(ByteReader &r, const TBlockHeader &h, const char *what)
{
    // The PNG's byte count is the block length minus its 16-byte header. Decoding goes through
    // boundedpicture::Read, and its error text is translated into the message.
    const qint64 size = qMax<qint64>(0, qint64(h.PLength) - 16);
    if (size == 0)
        return QImage();
    const QByteArray png = r.bytes(size, what);
    boundedpicture::Options options;
    options.format = "PNG";
    const boundedpicture::Result picture = boundedpicture::Read(png, options);
    if (!picture.ok())
        r.fail(tr_("%1 cannot be decoded: %2").arg(tr_(what), documentObserver()->TranslateText(picture.error)));
    // Converted so that raw and PNG pictures end up in the same pixel format.
    return picture.image.convertToFormat(QImage::Format_ARGB32);
}

void decode(ByteReader &r, vmcFile &f)
{
    if (r.peek(4) != "HDSF")
        r.fail(tr_("This is not a design file."));
    std::memcpy(f.Header, "HDSF", 4);
    r.skip(4, "the file magic");
    // The outer length includes the 16 header bytes just taken, so with LLength 1000 and 500 bytes
    // left, 484 bytes are reported missing.
    f.FileHeader = r.header("the file header");
    // A file cut short is refused here, before anything is taken from it.
    if (qint64(f.FileHeader.LLength) > r.left() + 16)
        r.fail(tr_("The file is incomplete: %1 bytes are missing.")
                   .arg(qint64(f.FileHeader.LLength) - 16 - r.left()));
    // Read before readHead and the version check, in the order writeVmc writes them; writeVmc puts
    // VmcCurrentVersion in this header's version byte.
    f.MainBlockHeader = r.header("the design header");
    const int v = f.version();
    readHead(r, f);

    if (v < 9) {
        f.CharactersBlockHeader = r.header("the symbol block");
        f.characters = r.text("the symbol characters");
    }

    f.ColorsBlockHeader = r.header("the colour block");
    // Each colour record is at least four 32-bit values, hence 16 bytes per counted colour.
    const qint32 nColors = r.count("colours", 16);
    f.Colors.reserve(size_t(nColors));
    for (int i = 0; i < nColors; ++i)
        readColor(r, f, i);

    f.PixelsBlockHeader = r.header("the stitch block");
    r.cells(f.Pixels, qint64(f.width) * qint64(f.height), "the stitches");

    if (v >= 3) {
        f.BackStitchesBlockHeader = r.header("the back-stitch block");
        // Each back stitch is five 32-bit values: two points and a colour.
        const qint32 n = r.count("back stitches", 20);
        f.BackStitches.reserve(n);
        // Files before version 6 store points at half scale, so (3, 4) is read as (6, 8).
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
        // A Rhodes stitch takes at least 16 bytes, and each of its lines takes four coordinates,
        // also 16 bytes.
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
    // Up to version 11 pictures are raw pixels sized by the header; later they are PNG data sized
    // by the block length.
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
            // A block of 16 bytes or less has nothing to skip. skip itself fails if the file ends
            // first.
            const qint64 skip = qMax<qint64>(0, qint64(h.PLength) - 16);
            r.skip(skip, "the original picture");
        }
        f.GhostBitmapPictureBlockHeader = r.header("the ghost picture");
        f.GhostBitmapPicture = v <= 11
                                   ? readPicture(r, f.ghostPictureWidth, f.ghostPictureHeight, "the ghost picture")
                                   : readPngBlock(r, f.GhostBitmapPictureBlockHeader, "the ghost picture");
        f.GhostPictureRead = true;
    }
}

}  // namespace

// Sets only the title and comment font fields to fixed defaults.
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

namespace {

// Writes the blocks in the order decode reads them, then flushes whatever is still buffered. The
// device holds the complete file only once this returns without throwing.
void writeVmc(ByteWriter &w, const vmcFile &f)
{
    // Cell counts come from the design size, not from the vectors or sources, because that is what
    // decode expects.
    const qint64 cells = qint64(f.width) * qint64(f.height);
    w.tag("HDSF");
    // VMCT encloses every other block and is ended last. Its start is 4, right after the magic, so
    // a file larger than a chunk has its outer length patched by seeking back.
    const qint64 outer = w.beginBlock("VMCT", 0);

    // Fields follow the order in which readHead reads them.
    const qint64 head = w.beginBlock("HEAD", quint8(VmcCurrentVersion));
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

    const qint64 colo = w.beginBlock("COLO", 1);
    w.i32(qint32(f.Colors.size()));
    for (const TColorInfo &c : f.Colors) {
        w.text(c.colorName);
        w.text(c.colorID);
        w.i32(qint32(c.matchColor.value));
        // A palette may number a symbol beyond any set; the reader would refuse
        // the whole file for it, so such a colour is stored without a symbol.
        w.i32(c.symbolIndex >= -1 && c.symbolIndex <= VmcMaxSymbolIndex ? c.symbolIndex : -1);
        w.text(c.colorPalette);
        w.text(c.colorSeries);
        // The two-byte field that readColor discards.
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

    const qint64 pixd = w.beginBlock("PIXD", 0);
    // A PixelSource, when set, supplies the cells; otherwise they come from f.Pixels, padded with
    // -1 if the vector is short. A source that refuses aborts the whole save.
    if (f.PixelSource)
        w.cells(cells, f.PixelSource);
    else
        w.cells(cells, vectorSource(f.Pixels));
    w.endBlock(pixd);

    const qint64 back = w.beginBlock("BACK", 0);
    w.i32(qint32(f.BackStitches.size()));
    for (const TBackStitch &b : f.BackStitches) {
        w.i32(b.FromPoint.x());
        w.i32(b.FromPoint.y());
        w.i32(b.ToPoint.x());
        w.i32(b.ToPoint.y());
        w.i32(qint32(b.Color.value));
    }
    w.endBlock(back);

    const qint64 quar = w.beginBlock("QUAR", 0);
    // The reader expects four quarter cells per design cell.
    if (f.QuarterSource)
        w.cells(4 * cells, f.QuarterSource);
    else
        w.cells(4 * cells, vectorSource(f.QuarterStitchesPixels));
    w.endBlock(quar);

    const qint64 titl = w.beginBlock("TITL", 0);
    w.text(f.DesignTitle);
    w.i32(qint32(f.Comment.size()));
    for (const QString &line : f.Comment)
        w.text(line);
    w.endBlock(titl);

    const qint64 frkn = w.beginBlock("FRKN", 0);
    w.i32(qint32(f.frenchKnots.size()));
    for (const TFrenchKnot &k : f.frenchKnots) {
        w.i32(k.Center.x());
        w.i32(k.Center.y());
        w.i32(qint32(k.Color.value));
    }
    w.endBlock(frkn);

    const qint64 rhod = w.beginBlock("RHOD", 0);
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

    const qint64 orpx = w.beginBlock("ORPX", 1, 1);
    // The block is always written but stays empty unless the flag is set, so the reader can skip
    // it to reach the ghost picture.
    if (f.origPictureAvailable > 0) {
        const QByteArray png = pngBytes(f.OrigPicture);
        w.raw(png.constData(), png.size());
    }
    w.endBlock(orpx);

    const qint64 ghpx = w.beginBlock("GHPX", 1, 1);
    // The ghost picture is stored whenever its image is non-empty, whatever the ghost flag says.
    const QByteArray ghost = pngBytes(f.GhostBitmapPicture);
    w.raw(ghost.constData(), ghost.size());
    w.endBlock(ghpx);

    w.endBlock(outer);
    w.flush();
}

}  // namespace

// Writes into memory through WriteVmc. The error text is dropped, and an empty result means
// failure, since a completed write is never empty.
QByteArray EncodeVmc(const vmcFile &f)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!WriteVmc(buffer, f, &error))
        return QByteArray();
    return bytes;
}

// Block offsets count from 0 and endBlock seeks to them, so the device should start empty at
// position 0. A device failure or a refusing cell source comes back as false with error set.
bool WriteVmc(QIODevice &device, const vmcFile &f, QString *error)
{
    try {
        ByteWriter w(&device);
        writeVmc(w, f);
        return true;
    } catch (const VmcWriteError &e) {
        if (error)
            *error = e.message;
    }
    return false;
}

// QSaveFile keeps any existing file until commit. A failed write is dropped with cancelWriting,
// and filename stays as it was.
bool WriteVmcFile(const QString &filename, const vmcFile &f, QString *error)
{
    QSaveFile out(filename);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, out.errorString());
        return false;
    }
    QString why;
    if (!WriteVmc(out, f, &why)) {
        out.cancelWriting();
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, why);
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, out.errorString());
        return false;
    }
    return true;
}

// Wraps the bytes in a read-only QBuffer so the streaming reader can work on them.
bool DecodeVmc(const QByteArray &bytes, vmcFile &file, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodeVmc(buffer, file, error);
}

// Fills file as it reads, so a failure can leave it partly filled. The translated reason goes to
// error, and running out of memory is reported the same way instead of propagating.
bool DecodeVmc(QIODevice &device, vmcFile &file, QString *error)
{
    ByteReader r(&device);
    try {
        decode(r, file);
        return true;
    } catch (const VmcError &e) {
        if (error)
            *error = documentObserver()->TranslateText(QStringLiteral("The design file is damaged. %1")).arg(e.message);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = documentObserver()->TranslateText(QStringLiteral("The design file is too large to be read."));
    }
    return false;
}

// Decodes straight from the open file through the reader's window, so the file is never held in
// memory whole.
bool ReadVMC(vmcFile &file, const QString &filename, QString *error)
{
    QFile in(filename);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, in.errorString());
        return false;
    }
    // The modification time is the saving date unless a version 10 or later file stores its own,
    // which decode then reads over it.
    file.SaveDateTime = textcodec::formatFileDate(QFileInfo(filename).lastModified());
    QString why;
    if (!DecodeVmc(in, file, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, why);
        return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces filename only on commit. The steps stop at the
// first failure, and cancelWriting discards the partial output.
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
