#pragma once
// The conversion probe's own PNG reading and writing through libpng. Qt's
// image reader looks through every image-format plugin before it decodes,
// which costs a small picture more than its whole conversion; the probe is
// timed as a process, so the common PNG kinds are read and written here.
// Anything else (transparency, 16 bits, interlacing) is left to the caller's
// Qt reader, so every picture still reads as the wizard sees it.
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <memory>
#include <png.h>

#include "document/color/picturemapping.h"

namespace convertpng {

enum class ReadResult { Done, NotHandled, Failed };

namespace detail {

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

inline void OnError(png_structp png, png_const_charp message)
{
    auto *error = static_cast<QString *>(png_get_error_ptr(png));
    if (error && error->isEmpty())
        *error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

inline void OnWarning(png_structp, png_const_charp) {}

// The steps libpng may leave by a long jump, each in a frame of its own
// holding plain values only, so the jump skips no destructor and changes no
// local of the caller after its jump point.
struct Header {
    png_uint_32 width = 0, height = 0;
    bool handled = false;
};

inline void ReadHeader(png_structp png, png_infop info, Header &header)
{
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    const bool opaqueKind = type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_PALETTE;
    header.handled = depth == 8 && opaqueKind && !png_get_valid(png, info, PNG_INFO_tRNS)
                     && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!header.handled)
        return;
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY)
        png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
}

inline void ReadRows(png_structp png, uchar *bits, qsizetype stride, png_uint_32 height)
{
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, bits + qsizetype(y) * stride, nullptr);
    png_read_end(png, nullptr);
}

}  // namespace detail

// Reads an 8-bit opaque PNG (RGB, grey or palette colours, not interlaced)
// as Format_RGB888. NotHandled for other files, PNG or not; Failed with a
// message for a broken PNG or one above MaxPixels.
inline ReadResult ReadOpaquePng(const QString &path, qint64 MaxPixels, QImage &picture, QString &error)
{
    detail::File f(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!f)
        return ReadResult::NotHandled;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, f.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return ReadResult::NotHandled;
    QString message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, detail::OnError, detail::OnWarning);
    if (!png)
        return ReadResult::NotHandled;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ReadResult::NotHandled;
    }
    detail::Header header;
    QImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = QStringLiteral("cannot read the picture %1: %2").arg(path, message);
        return ReadResult::Failed;
    }
    png_init_io(png, f.get());
    png_set_sig_bytes(png, 8);
    detail::ReadHeader(png, info, header);
    ReadResult result = ReadResult::NotHandled;
    if (header.handled && qint64(header.width) * qint64(header.height) > MaxPixels) {
        error = QStringLiteral("%1 has more than %2 pixels").arg(path).arg(MaxPixels);
        result = ReadResult::Failed;
    } else if (header.handled) {
        image = colorwork::LargePicture(int(header.width), int(header.height));
        if (image.isNull()) {
            error = QStringLiteral("%1: not enough memory for the picture").arg(path);
            result = ReadResult::Failed;
        } else {
            detail::ReadRows(png, image.bits(), image.bytesPerLine(), header.height);
            picture = image;
            result = ReadResult::Done;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// Writes a 24-bit picture as an 8-bit RGB PNG with the fastest compression.
inline bool WriteRgbPng(const QImage &picture, const QString &path, QString &error)
{
    const QImage img = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    detail::File f(std::fopen(QFile::encodeName(path).constData(), "wb"));
    if (!f) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    QString message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, detail::OnError, detail::OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = QStringLiteral("cannot write %1: %2").arg(path, message);
        return false;
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < img.height(); ++y)
        png_write_row(png, img.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(f.get()) != 0 || std::ferror(f.get())) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace convertpng
