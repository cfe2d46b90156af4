/*
 * Finds the colour a click picks by averaging a square of pixels around the point, clipped to the
 * picture, or gives nothing when the square lies fully outside.
 */
#include "palettes/colorpick.h"

#include <algorithm>

std::optional<TColor> AveragePickColor(const QImage &picture, int x, int y, int size)
{
    // A negative size counts as 0, so one pixel is read; size 5 gives h = 2, a 5 × 5 square, and
    // size 4 also gives h = 2.
    const int h = std::max(0, size) / 2;
    const int x0 = std::max(0, x - h), x1 = std::min(picture.width() - 1, x + h);
    const int y0 = std::max(0, y - h), y1 = std::min(picture.height() - 1, y + h);
    if (x0 > x1 || y0 > y1)
        return std::nullopt;
    // Other formats are converted so that every scan line can be read as an array of QRgb.
    const QImage img = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32);
    qint64 sr = 0, sg = 0, sb = 0, n = 0;
    for (int row = y0; row <= y1; ++row) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(row));
        for (int col = x0; col <= x1; ++col) {
            sr += qRed(line[col]);
            sg += qGreen(line[col]);
            sb += qBlue(line[col]);
            ++n;
        }
    }
    // n is at least 1 after the bounds check above; the integer division rounds each channel down.
    return TColor::fromRgb(int(sr / n), int(sg / n), int(sb / n));
}
