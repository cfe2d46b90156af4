#include "document/base/boundedpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace boundedpicture {

namespace {

// Enough for the largest accepted picture at 64 bits a pixel (16-bit PNGs
// decode to that) with room for the decoder's own rows.
constexpr int AllocationLimitMb = 448;

const char PngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

quint32 bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

Result fail(Fault fault, const QString &error, QSize declared = QSize())
{
    Result r;
    r.fault = fault;
    r.error = error;
    r.declared = declared;
    return r;
}

bool pixelsAccepted(QSize size, qint64 maxPixels)
{
    return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= maxPixels;
}

QString tooBigText() { return QStringLiteral("The picture is too big."); }

quint32 littleEndian32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
quint32 littleEndian16(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8); }

// The fields of a BMP header the checks need.
struct BmpHeader {
    qint64 pixelsAt = 0;
    qint64 width = 0;
    qint64 height = 0;  // negative: the rows are stored top down
    quint32 bits = 0;
    quint32 compression = 0;
};

std::optional<BmpHeader> ReadBmpHeader(const QByteArray &data)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 26 || u[0] != 'B' || u[1] != 'M')
        return std::nullopt;
    BmpHeader h;
    h.pixelsAt = littleEndian32(u + 10);
    const quint32 headerSize = littleEndian32(u + 14);
    if (headerSize == 12) {
        h.width = littleEndian16(u + 18);
        h.height = littleEndian16(u + 20);
        h.bits = littleEndian16(u + 24);
    } else if (headerSize >= 40 && size >= 34) {
        h.width = qint32(littleEndian32(u + 18));
        h.height = qint32(littleEndian32(u + 22));
        h.bits = littleEndian16(u + 28);
        h.compression = littleEndian32(u + 30);
    } else {
        return std::nullopt;
    }
    return h;
}

// The decoder reports a picture stored top down as of negative height.
QSize BmpSize(const QByteArray &data)
{
    const std::optional<BmpHeader> h = ReadBmpHeader(data);
    if (!h)
        return QSize();
    const qint64 rows = h->height < 0 ? -h->height : h->height;
    if (rows > std::numeric_limits<int>::max())
        return QSize();  // a height of -2^31
    return QSize(int(h->width), int(rows));
}

// Run-length coded rows are walked code by code up to the end code: the
// decoder shows what a cut file lacks in colour 0, as if it were whole.
Fault CheckRunLength(const QByteArray &data, qint64 at, bool fourBits, QString *error)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    while (at <= size - 2) {
        const uchar count = u[at];
        const uchar code = u[at + 1];
        at += 2;
        if (count > 0 || code == 0)
            continue;  // a run of one colour, or the end of a row
        if (code == 1)
            return Fault::None;  // the end of the picture
        if (code == 2)
            at += 2;  // a jump: its two offsets
        else          // `code` pixels as they are, padded to a whole word
            at += fourBits ? (code + 3) / 4 * 2 : (code + 1) / 2 * 2;
    }
    if (error)
        *error = QStringLiteral("its run-length data ends before its end code.");
    return Fault::Damaged;
}

// An uncompressed BMP holds its rows at a known place: a file that ends
// before the last of them is cut (the decoder shows the missing rows black).
Fault CheckBmpPixels(const QByteArray &data, QString *error)
{
    const std::optional<BmpHeader> h = ReadBmpHeader(data);
    if (!h || h->width <= 0 || h->height == 0)
        return Fault::None;
    if ((h->compression == 1 && h->bits == 8) || (h->compression == 2 && h->bits == 4))
        return CheckRunLength(data, h->pixelsAt, h->bits == 4, error);
    const quint32 bits = h->bits;
    const bool plain = h->compression == 0 || h->compression == 3 || h->compression == 6;
    if (!plain || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fault::None;
    const qint64 rows = h->height < 0 ? -h->height : h->height;
    const qint64 rowBytes = (h->width * bits + 31) / 32 * 4;
    if (rows > (std::numeric_limits<qint64>::max() - h->pixelsAt) / rowBytes)
        return Fault::None;  // beyond any file: the pixel limit answers first
    const qint64 needed = h->pixelsAt + rowBytes * rows;
    if (data.size() >= needed)
        return Fault::None;
    if (error)
        *error = QStringLiteral("it holds %1 of the %2 bytes its rows need.").arg(data.size()).arg(needed);
    return Fault::Damaged;
}

// An icon or cursor file lists pictures, of which the reader decodes the
// first: it must lie within the data. A PNG there goes to the PNG decoder as
// it is, so it is checked as any PNG, and its size is the PNG's own (the list
// entry holds at most 256). A bitmap there takes its size from the entry, or
// from its own header where the entry says 0.
Fault CheckIconEntry(const QByteArray &data, QSize *declared, QString *error)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    *declared = QSize();
    auto damaged = [error](const QString &why) {
        if (error)
            *error = why;
        return Fault::Damaged;
    };
    if (size < 22)
        return damaged(QStringLiteral("it ends inside a part."));
    const qint64 bytes = littleEndian32(u + 14);
    const qint64 at = littleEndian32(u + 18);
    if (at > size || bytes > size - at)
        return damaged(QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.")
                           .arg(bytes)
                           .arg(qMax<qint64>(0, size - at)));
    const QByteArray entry = data.mid(at, bytes);
    if (entry.startsWith(QByteArray::fromRawData(PngSignature, sizeof PngSignature)))
        return CheckPngStructure(entry, declared, error);
    if (entry.size() < 40)
        return damaged(QStringLiteral("it ends inside a part."));
    const auto *header = reinterpret_cast<const uchar *>(entry.constData());
    const int w = u[6] ? u[6] : qint32(littleEndian32(header + 4));
    const int h = u[7] ? u[7] : qint32(littleEndian32(header + 8)) / 2;
    *declared = QSize(w, h);
    return Fault::None;
}

// A GIF's blocks are walked to the end of the data: a block cut short means
// a cut file (the decoder keeps what it has). A file that stops between whole
// blocks without its trailer byte still holds whole pictures.
Fault CheckGifBlocks(const QByteArray &data, QString *error)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 13 || (!data.startsWith("GIF87a") && !data.startsWith("GIF89a")))
        return Fault::None;
    auto damaged = [error] {
        if (error)
            *error = QStringLiteral("it ends inside a part.");
        return Fault::Damaged;
    };
    const auto colourTable = [](uchar flags) { return flags & 0x80 ? 3 * (qint64(1) << ((flags & 7) + 1)) : 0; };
    qint64 at = 13 + colourTable(u[10]);
    if (at > size)
        return damaged();
    // Data sub-blocks, each a length byte and that many bytes, up to a zero length.
    const auto subBlocks = [&]() {
        for (;;) {
            if (at >= size)
                return false;
            const qint64 n = u[at++];
            if (n == 0)
                return true;
            if (n > size - at)
                return false;
            at += n;
        }
    };
    while (at < size) {
        const uchar block = u[at];
        if (block == 0x3B)
            return Fault::None;
        if (block == 0x21) {
            at += 2;
        } else if (block == 0x2C) {
            if (size - at < 11)
                return damaged();
            at += 10 + colourTable(u[at + 9]) + 1;
        } else {
            return Fault::None;  // not a block this walk knows: the decoder decides
        }
        if (!subBlocks())
            return damaged();
    }
    return Fault::None;
}

// What a JPEG's frame header declares and its scans have delivered so far:
// a JPEG cut between two scans and closed with an end marker decodes
// without an error, the components or details no scan reached left grey.
class JpegScans {
public:
    // One frame: the decoder refuses a second.
    void frameHeader(uchar marker, const uchar *segment, qint64 length)
    {
        m_progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        const int count = length >= 8 ? segment[7] : 0;
        if (8 + 3 * qint64(count) > length)
            return;  // no components: never complete
        for (int i = 0; i < count; ++i) {
            m_components.push_back(segment[8 + 3 * i]);
            m_delivered.push_back({});
        }
    }
    // A sequential scan delivers its components whole; a progressive one the
    // coefficients from Ss to Se, in full when its last bit (Al) is 0.
    void scanHeader(const uchar *segment, qint64 length)
    {
        const int count = length >= 3 ? segment[2] : 0;
        if (3 + 2 * qint64(count) + 3 > length)
            return;
        const uchar *spectrum = segment + 3 + 2 * count;
        const int first = m_progressive ? spectrum[0] : 0;
        const int last = m_progressive ? qMin<int>(spectrum[1], 63) : 63;
        if (m_progressive && (spectrum[2] & 0x0F) != 0)
            return;
        for (int i = 0; i < count; ++i) {
            const auto c = std::find(m_components.begin(), m_components.end(), segment[3 + 2 * i]);
            if (c == m_components.end())
                continue;
            std::array<bool, 64> &delivered = m_delivered[std::size_t(c - m_components.begin())];
            for (int k = first; k <= last; ++k)
                delivered[std::size_t(k)] = true;
        }
    }
    bool complete() const
    {
        if (m_components.empty())
            return false;
        for (const std::array<bool, 64> &delivered : m_delivered)
            if (std::find(delivered.begin(), delivered.end(), false) != delivered.end())
                return false;
        return true;
    }

private:
    bool m_progressive = false;
    std::vector<uchar> m_components;
    std::vector<std::array<bool, 64>> m_delivered;
};

}  // namespace

Fault CheckPngStructure(const QByteArray &data, QSize *declared, QString *error)
{
    if (declared)
        *declared = QSize();
    if (data.size() < 8 || std::memcmp(data.constData(), PngSignature, 8) != 0)
        return Fault::None;
    auto damaged = [error](const QString &why) {
        if (error)
            *error = why;
        return Fault::Damaged;
    };
    qint64 at = 8;
    const qint64 size = data.size();
    bool first = true;
    while (at < size) {
        if (size - at < 12)
            return damaged(QStringLiteral("it ends inside a part."));
        const quint32 length = bigEndian32(data.constData() + at);
        const QByteArray type = data.mid(at + 4, 4);
        // PNG lengths stop at 2^31 - 1; every part must fit in what is left.
        if (length > 0x7fffffffu || qint64(length) > size - at - 12)
            return damaged(QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.")
                               .arg(length)
                               .arg(qMax<qint64>(0, size - at - 12)));
        if (first) {
            if (type != "IHDR" || length != 13)
                return damaged(QStringLiteral("it does not begin with its header."));
            const quint32 w = bigEndian32(data.constData() + at + 8);
            const quint32 h = bigEndian32(data.constData() + at + 12);
            if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
                return damaged(QStringLiteral("its header declares %1 x %2 pixels.").arg(w).arg(h));
            if (declared)
                *declared = QSize(int(w), int(h));
            first = false;
        }
        at += 12 + qint64(length);
        // What follows the end part is not the picture's: it is left alone.
        if (type == "IEND")
            return Fault::None;
    }
    if (first)
        return damaged(QStringLiteral("it holds no header."));
    // The decoder would show what it has of a cut file as a whole picture.
    return damaged(QStringLiteral("it ends before its end part."));
}

Fault CheckJpegStructure(const QByteArray &data, QString *error)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 3 || u[0] != 0xFF || u[1] != 0xD8 || u[2] != 0xFF)
        return Fault::None;
    auto damaged = [error](const QString &why) {
        if (error)
            *error = why;
        return Fault::Damaged;
    };
    // The segments are walked by their lengths, so that a thumbnail inside
    // one (with markers of its own) is passed over; the coded data after a
    // scan header runs to the next marker, since a 0xFF in it is always
    // followed by 0x00 or a restart marker.
    JpegScans scans;
    qint64 at = 2;
    while (at < size) {
        if (u[at] != 0xFF) {
            // Stray bytes between segments: the decoder passes over them as well.
            const void *next = std::memchr(u + at, 0xFF, size_t(size - at));
            if (!next)
                break;
            at = static_cast<const uchar *>(next) - u;
            continue;
        }
        while (at < size && u[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const uchar marker = u[at++];
        if (marker == 0xD9) {
            // What follows the end marker is not the picture's.
            if (!scans.complete())
                return damaged(QStringLiteral("its scans end before the picture is complete."));
            return Fault::None;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (size - at < 2)
            return damaged(QStringLiteral("it ends inside a part."));
        const qint64 length = (qint64(u[at]) << 8) | u[at + 1];
        if (length < 2 || length > size - at)
            return damaged(QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.")
                               .arg(length)
                               .arg(size - at));
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader)
            scans.frameHeader(marker, u + at, length);
        else if (marker == 0xDA)
            scans.scanHeader(u + at, length);
        at += length;
        if (marker != 0xDA)
            continue;
        // Coded data up to the next marker that is neither a stuffed 0xFF nor a restart.
        for (;;) {
            const void *ff = at < size ? std::memchr(u + at, 0xFF, size_t(size - at)) : nullptr;
            if (!ff) {
                at = size;
                break;
            }
            at = static_cast<const uchar *>(ff) - u;
            qint64 next = at + 1;
            while (next < size && u[next] == 0xFF)
                ++next;
            if (next >= size) {
                at = size;
                break;
            }
            if (u[next] == 0x00 || (u[next] >= 0xD0 && u[next] <= 0xD7)) {
                at = next + 1;
                continue;
            }
            break;  // at: the 0xFF of the next marker
        }
    }
    return damaged(QStringLiteral("it ends before its end marker."));
}

Result ReadHeader(const QByteArray &data, const Options &options)
{
    QString error;
    QSize pngSize;
    auto damaged = [&error](QSize declared) {
        Result r = fail(Fault::Damaged, QStringLiteral("The picture is damaged."), declared);
        r.detail = error;
        return r;
    };
    if (CheckPngStructure(data, &pngSize, &error) != Fault::None || CheckJpegStructure(data, &error) != Fault::None)
        return damaged(QSize());
    if (pngSize.isValid() && !pixelsAccepted(pngSize, options.maxPixels))
        return fail(Fault::TooBig, tooBigText(), pngSize);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, options.format);
    reader.setAutoTransform(options.autoTransform);
    // Asked first: the icon reader answers no once it has been asked the size.
    if (!reader.canRead())
        return fail(Fault::Unreadable, QStringLiteral("The picture cannot be read."));
    QSize declared = pngSize.isValid() ? pngSize : BmpSize(data);
    const QByteArray format = reader.format().toLower();
    if ((format == "ico" || format == "cur") && CheckIconEntry(data, &declared, &error) != Fault::None)
        return damaged(declared);
    if (!declared.isValid())
        declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return fail(Fault::Unreadable, QStringLiteral("The picture cannot be read."));
    if (!pixelsAccepted(declared, options.maxPixels))
        return fail(Fault::TooBig, tooBigText(), declared);
    if (CheckBmpPixels(data, &error) != Fault::None || CheckGifBlocks(data, &error) != Fault::None)
        return damaged(declared);
    Result r;
    r.declared = declared;
    return r;
}

Result Read(const QByteArray &data, const Options &options)
{
    Result r = ReadHeader(data, options);
    if (!r.ok())
        return r;
    QString error;
    if (CheckJpegCodedData(data, &error) != Fault::None) {
        Result damaged = fail(Fault::Damaged, QStringLiteral("The picture is damaged."), r.declared);
        damaged.detail = error;
        return damaged;
    }
    QImageReader::setAllocationLimit(AllocationLimitMb);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, options.format);
    reader.setAutoTransform(options.autoTransform);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        Result failed = fail(Fault::Unreadable, QStringLiteral("The picture cannot be read."), r.declared);
        failed.detail = reader.errorString();
        return failed;
    }
    // A decoder may have reported one size and delivered another.
    if (!pixelsAccepted(image.size(), options.maxPixels))
        return fail(Fault::TooBig, tooBigText(), image.size());
    r.image = std::move(image);
    return r;
}

Result ReadFile(const QString &path, const Options &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result r = fail(Fault::Missing, QStringLiteral("The picture cannot be opened."));
        r.detail = file.errorString();
        return r;
    }
    if (file.size() > MaxFileBytes)
        return fail(Fault::TooBig, tooBigText());
    return Read(file.readAll(), options);
}

QStringList PictureFilePatterns()
{
    // Left out: MNG and ICNS declare no size before decoding; TGA has no
    // signature, and the icon reader takes its bytes for an icon.
    static const char *const Opened[] = {"bmp", "cur", "gif", "ico", "jfif", "jpeg", "jpg", "pbm", "pgm", "png",
                                         "ppm", "svg", "svgz", "tif", "tiff", "wbmp", "webp", "xbm", "xpm"};
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const char *suffix : Opened)
        if (supported.contains(QByteArray(suffix)))
            patterns << QStringLiteral("*.") + QLatin1String(suffix);
    return patterns;
}

}  // namespace boundedpicture
