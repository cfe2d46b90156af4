#pragma once
// A small PNG with a text part, and the same picture with one byte changed
// so that the text part claims about 1.9 GB: what a damaged download or disk
// sector makes of a picture.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace damagedpicture {

inline QByteArray pngWithText(const QSize &size = QSize(24, 16))
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 10, y * 15, 90));
    img.setText(QStringLiteral("Comment"), QStringLiteral("a small test picture"));
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return data;
}

// The first text part's length gets 0x71 as its top byte (0x71000000 + n).
inline QByteArray withHugeTextLength(QByteArray png)
{
    const qsizetype at = png.indexOf("tEXt");
    Q_ASSERT(at >= 4);
    png[at - 4] = char(0x71);
    return png;
}

inline QByteArray damagedPng() { return withHugeTextLength(pngWithText()); }

}  // namespace damagedpicture
