#pragma once
#include <QImage>
#include <QString>

// Four blocks in four of the palette's colours, so that the mapping is exact.
inline QString writeBlockPicture(const QString &path, int width, int height)
{
    QImage p(width, height, QImage::Format_ARGB32);
    const QRgb quarter[4] = {qRgb(0xFF, 0, 0), qRgb(0, 0xA0, 0), qRgb(0, 0, 0xC0), qRgb(0xFF, 0xC0, 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, quarter[(x * 2 / width) + 2 * (y * 2 / height)]);
    p.save(path);
    return path;
}
