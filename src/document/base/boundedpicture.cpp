#include "document/base/boundedpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>
#include <limits>

namespace boundedpicture {

namespace {

// Enough for the largest accepted picture at 64 bits a pixel (16-bit PNGs
// decode to that) with room for the decoder's own rows.
constexpr int AllocationLimitMb = 448;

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

// An uncompressed BMP holds its rows at a known place: a file that ends
// before the last of them is cut (the decoder shows the missing rows black).
// Run-length coded ones are left to the decoder.
Fault CheckBmpPixels(const QByteArray &data, QString *error)
{
    const auto *u = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 26 || u[0] != 'B' || u[1] != 'M')
        return Fault::None;
    const qint64 pixelsAt = littleEndian32(u + 10);
    const quint32 headerSize = littleEndian32(u + 14);
    qint64 w, h;
    quint32 bits, compression = 0;
    if (headerSize == 12) {
        w = littleEndian16(u + 18);
        h = littleEndian16(u + 20);
        bits = littleEndian16(u + 24);
    } else if (headerSize >= 40 && size >= 34) {
        w = qint32(littleEndian32(u + 18));
        h = qint32(littleEndian32(u + 22));
        bits = littleEndian16(u + 28);
        compression = littleEndian32(u + 30);
    } else {
        return Fault::None;
    }
    const bool plain = compression == 0 || compression == 3 || compression == 6;
    if (!plain || w <= 0 || h == 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fault::None;
    const qint64 rows = h < 0 ? -h : h;
    const qint64 rowBytes = (w * bits + 31) / 32 * 4;
    if (rows > (std::numeric_limits<qint64>::max() - pixelsAt) / rowBytes)
        return Fault::None;  // beyond any file: the pixel limit answers first
    const qint64 needed = pixelsAt + rowBytes * rows;
    if (size >= needed)
        return Fault::None;
    if (error)
        *error = QStringLiteral("it holds %1 of the %2 bytes its rows need.").arg(size).arg(needed);
    return Fault::Damaged;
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

}  // namespace

Fault CheckPngStructure(const QByteArray &data, QSize *declared, QString *error)
{
    static const char Signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (declared)
        *declared = QSize();
    if (data.size() < 8 || std::memcmp(data.constData(), Signature, 8) != 0)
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
        if (marker == 0xD9)
            return Fault::None;  // what follows the end marker is not the picture's
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (size - at < 2)
            return damaged(QStringLiteral("it ends inside a part."));
        const qint64 length = (qint64(u[at]) << 8) | u[at + 1];
        if (length < 2 || length > size - at)
            return damaged(QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.")
                               .arg(length)
                               .arg(size - at));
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
    if (CheckPngStructure(data, &pngSize, &error) != Fault::None ||
        CheckJpegStructure(data, &error) != Fault::None) {
        Result r = fail(Fault::Damaged, QStringLiteral("The picture is damaged."));
        r.detail = error;
        return r;
    }
    if (pngSize.isValid() && !pixelsAccepted(pngSize, options.maxPixels))
        return fail(Fault::TooBig, tooBigText(), pngSize);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, options.format);
    reader.setAutoTransform(options.autoTransform);
    const QSize declared = pngSize.isValid() ? pngSize : reader.size();
    if (!declared.isValid() || !reader.canRead())
        return fail(Fault::Unreadable, QStringLiteral("The picture cannot be read."));
    if (!pixelsAccepted(declared, options.maxPixels))
        return fail(Fault::TooBig, tooBigText(), declared);
    if (CheckBmpPixels(data, &error) != Fault::None || CheckGifBlocks(data, &error) != Fault::None) {
        Result r = fail(Fault::Damaged, QStringLiteral("The picture is damaged."), declared);
        r.detail = error;
        return r;
    }
    Result r;
    r.declared = declared;
    return r;
}

Result Read(const QByteArray &data, const Options &options)
{
    Result r = ReadHeader(data, options);
    if (!r.ok())
        return r;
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

}  // namespace boundedpicture
