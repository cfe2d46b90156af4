#pragma once
// Picture files put together byte by byte, for the kinds and corners that
// the program's own writers never produce (top-down and run-length BMPs,
// icons and cursors, JPEGs closed early), a small file of every kind the
// open windows offer, and the fixtures other programs wrote (pictures/make.sh).
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>

namespace picturefiles {

inline QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    return QImageWriter(&b, format).write(img) ? data : QByteArray();
}

inline void putLittleEndian(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A BMP put together by hand: 40-byte header, then Extra (masks), the
// palette and the pixel bytes as given.
inline QByteArray bmpFile(qint32 w, qint32 h, int bits, int compression, const QByteArray &extra,
                          const QByteArray &palette, const QByteArray &pixels)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const int pixelsAt = 54 + int(extra.size() + palette.size());
    putLittleEndian(b, 2, quint32(pixelsAt + pixels.size()));
    putLittleEndian(b, 10, quint32(pixelsAt));
    putLittleEndian(b, 14, 40);
    putLittleEndian(b, 18, quint32(w));
    putLittleEndian(b, 22, quint32(h));
    b[26] = 1;
    b[28] = char(bits);
    putLittleEndian(b, 30, quint32(compression));
    putLittleEndian(b, 34, quint32(pixels.size()));
    putLittleEndian(b, 46, quint32(palette.size() / 4));
    return b + extra + palette + pixels;
}

// The picture stored top down (a negative height) at 8, 24 or 32 bits a
// pixel; at 8 bits its colours must fit a palette.
inline QByteArray topDownBmp(const QImage &picture, int bits)
{
    QList<QRgb> colours;
    QByteArray pixels;
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (bits == 8) {
                if (!colours.contains(c))
                    colours << c;
                row += char(colours.indexOf(c));
                continue;
            }
            row += char(qBlue(c));
            row += char(qGreen(c));
            row += char(qRed(c));
            if (bits == 32)
                row += char(0);
        }
        while (row.size() % 4)
            row += char(0);
        pixels += row;
    }
    QByteArray palette;
    for (QRgb c : colours) {
        palette += char(qBlue(c));
        palette += char(qGreen(c));
        palette += char(qRed(c));
        palette += char(0);
    }
    return bmpFile(picture.width(), -picture.height(), bits, 0, {}, palette, pixels);
}

// An icon file of one picture, W x H in its list entry (0 for 256 and up):
// Entry is a PNG or a bitmap with its mask.
inline QByteArray iconFile(const QByteArray &entry, int w, int h)
{
    QByteArray b(22, '\0');
    b[2] = 1;
    b[4] = 1;
    b[6] = char(w);
    b[7] = char(h);
    b[10] = 1;
    b[12] = 32;
    putLittleEndian(b, 14, quint32(entry.size()));
    putLittleEndian(b, 18, 22);
    return b + entry;
}

// The icon Qt's writer makes of the picture, made a cursor: the type and
// the hot spot (where an icon holds its planes and bits) differ.
inline QByteArray cursorFile(const QImage &picture)
{
    QByteArray cur = encoded(picture, "ICO");
    cur[2] = 2;
    cur[10] = 3;
    cur[11] = 0;
    cur[12] = 2;
    cur[13] = 0;
    return cur;
}

// A JPEG cut after Length bytes and closed with an end marker, as a
// broken download that a careless tool "repaired".
inline QByteArray closedAt(const QByteArray &jpeg, qsizetype length)
{
    return jpeg.left(length) + QByteArray("\xff\xd9", 2);
}

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/tests/document/pictures/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 12 x 8: the left half black, the right half white.
inline QImage halves()
{
    QImage img(12, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// A small file of halves() in the kind a file name Suffix names; empty for
// a kind nobody here can write.
inline QByteArray sampleOf(const QByteArray &suffix)
{
    if (suffix == "cur")
        return cursorFile(halves());
    if (suffix == "svgz")
        return fixture(QStringLiteral("halves.svgz"));
    if (suffix == "svg")
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\">"
               "<rect width=\"12\" height=\"8\" fill=\"#ffffff\"/><rect width=\"6\" height=\"8\" fill=\"#000000\"/>"
               "</svg>";
    if (suffix == "gif") {
        // Two colours, one code a pixel: a clear code before every pixel keeps the codes three bits wide.
        QByteArray g("GIF89a\x0c\x00\x08\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                     "\x2c\x00\x00\x00\x00\x0c\x00\x08\x00\x00\x02",
                     30);
        QByteArray codes;
        quint32 acc = 0;
        int bits = 0;
        const auto put = [&](int code) {
            acc |= quint32(code) << bits;
            for (bits += 3; bits >= 8; bits -= 8, acc >>= 8)
                codes += char(acc & 0xFF);
        };
        for (int i = 0; i < 96; ++i) {
            put(4);
            put(i % 12 < 6 ? 0 : 1);
        }
        put(5);
        if (bits > 0)
            codes += char(acc & 0xFF);
        g += char(codes.size());
        g += codes;
        g += QByteArray("\x00\x3b", 2);
        return g;
    }
    return encoded(halves(), suffix.constData());
}

}  // namespace picturefiles
