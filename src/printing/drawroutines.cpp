/*
 * Colour helpers, integer line clipping and picture building for page output. The three colour
 * functions work channel by channel on TColor. ClipLineToRectInPlace moves the endpoints of a
 * line, guided by outcodes, until the line lies inside the rectangle or is rejected.
 * BuildAmbientFrameBitmap enlarges a design with ScaleBitmapNearest at the scale AmbientFrameScale
 * settles on. It then fills a frame around the design from the design's own pixels and softens the
 * result with BoxBlurInPlace. SavePagePicture picks an encoder by file extension, encodes, then
 * writes the file.
 */
#include "printing/drawroutines.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <vector>

#include "document/base/numeric.h"
#include "preview/picturewriter.h"
#include "printing/pagepicturefiles.h"

TColor GrayOf(TColor c)
{
    // The truncated mean of the three channels: (30, 60, 90) gives 60. Multiplying by 1 + 256 +
    // 65536 copies it into all three bytes, giving 0x3C3C3C.
    const quint32 g = quint32((c.red() + c.green() + c.blue()) / 3);
    return TColor(g * (1 + 256 + 65536));
}

TColor BrightenColor(TColor c, int percent)
{
    if (percent < 0)
        percent = 50;
    if (percent > 100)
        throw std::invalid_argument("BrightnessPercent must be between 0 and 100");
    // Each channel moves the given percent of the way to 255: 55 at 50 percent becomes 55 + 100 =
    // 155. 100 percent gives white and 0 leaves the colour as it is.
    auto up = [percent](int v) { return v + num::MulDiv(255 - v, percent, 100); };
    return TColor::fromRgb(up(c.red()), up(c.green()), up(c.blue()));
}

TColor DarkenColor(TColor c, int percent)
{
    if (percent < 0)
        percent = 50;
    if (percent > 100)
        throw std::invalid_argument("DarknessPercent must be between 0 and 100");
    // Each channel keeps (100 - percent) percent of itself, rounded: 200 at 25 percent becomes
    // 150, and 100 percent gives black.
    auto down = [percent](int v) { return num::RoundInt(v * (1 - percent / 100.0)); };
    return TColor::fromRgb(down(c.red()), down(c.green()), down(c.blue()));
}

namespace {

int outcode(int x, int y, int l, int t, int r, int b)
{
    // Outcode bits: 1 below bottom, 2 above top, 8 right of right, 4 left of left. Points on an
    // edge count as inside, and a point can carry one vertical and one horizontal bit.
    int code = 0;
    if (y > b)
        code = 1;
    else if (y < t)
        code = 2;
    if (x > r)
        code += 8;
    else if (x < l)
        code += 4;
    return code;
}

}  // namespace

bool ClipLineToRectInPlace(QPoint &p0, QPoint &p1, int left, int top, int right, int bottom)
{
    int c0 = outcode(p0.x(), p0.y(), left, top, right, bottom);
    int c1 = outcode(p1.x(), p1.y(), left, top, right, bottom);
    // Cohen–Sutherland loop: each pass moves one outside endpoint onto the edge line its outcode
    // names and recomputes that code, until both codes are 0.
    while (c0 != 0 || c1 != 0) {
        // Both endpoints lie outside the same side, so no part of the line can be inside.
        if (c0 & c1)
            return false;
        const int code = c0 != 0 ? c0 : c1;
        // Products of coordinate differences are taken in 64 bits so they cannot overflow int; the
        // division truncates towards zero.
        const qint64 x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y();
        qint64 x = 0, y = 0;
        // Vertical bits are handled before horizontal ones. Example with left 0 and right 10: p0
        // (-5, 5) and p1 (5, 5) give code 4. x becomes 0 and y stays 5, so p0 moves to (0, 5) and
        // the loop ends.
        if (code & 3) {
            y = (code & 1) ? bottom : top;
            x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
        } else {
            x = (code & 8) ? right : left;
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
        if (code == c0) {
            p0 = QPoint(int(x), int(y));
            c0 = outcode(p0.x(), p0.y(), left, top, right, bottom);
        } else {
            p1 = QPoint(int(x), int(y));
            c1 = outcode(p1.x(), p1.y(), left, top, right, bottom);
        }
    }
    return true;
}

bool SavePagePicture(const QString &fileName, const QImage &picture, int dpi, int quality, QString *error)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // The encoder lookup takes the extension with its dot; a name without an extension asks for an
    // empty one. An empty format returns false here without touching error.
    const QByteArray format = GetEncoderForExtension(suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    if (format.isEmpty())
        return false;
    const QByteArray bytes = EncodePagePicture(picture, format, dpi, quality, error);
    // WritePictureFile is not called when encoding produced no bytes.
    return !bytes.isEmpty() && WritePictureFile(fileName, bytes, error);
}

QImage ScaleBitmapNearest(const QImage &picture, int factor)
{
    if (picture.isNull())
        return QImage();
    // In ARGB32 each pixel is one quint32, which the row loops below copy directly.
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    // copy() gives the result pixel data of its own.
    if (factor <= 1)
        return src.copy();
    QImage out(src.width() * factor, src.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // Integer division maps each output pixel to its source: with factor 3, output rows and
        // columns 0 to 2 all read source 0.
        const auto *in = reinterpret_cast<const quint32 *>(src.constScanLine(y / factor));
        auto *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = in[x / factor];
    }
    return out;
}

namespace {

int frameWidth(double frameMm, double designGrid, int scale)
{
    // The frame width in pixels, rounded up: frameMm 4, designGrid 2.5 and scale 10 give 5 / 2.5 *
    // 10 = 20. A designGrid of 0 or less gives no frame.
    return designGrid > 0 ? int(num::Ceil((frameMm + 1) / designGrid * scale)) : 0;
}

}  // namespace

int AmbientFrameScale(const QSize &cells, int scale, double frameMm, double designGrid, int *frame)
{
    int c = std::max(1, scale);
    // Sizes are computed in 64 bits so cells times scale cannot overflow before the 7000 test.
    auto width = [&](int k) { return qint64(k) * cells.width() + 2 * frameWidth(frameMm, designGrid, k); };
    auto height = [&](int k) { return qint64(k) * cells.height() + 2 * frameWidth(frameMm, designGrid, k); };
    // Example without a frame: 1000 x 500 cells at scale 8 is 8000 wide, which is too large. Scale
    // 7 gives exactly 7000, which passes, so 7 is returned.
    while (c > 1 && (width(c) > 7000 || height(c) > 7000))
        --c;
    if (frame)
        *frame = frameWidth(frameMm, designGrid, c);
    return c;
}

QImage BuildAmbientFrameBitmap(const QImage &picture, int scale, int blurRadius, double frameMm, double designGrid)
{
    if (picture.isNull())
        return QImage();
    const int s = std::max(1, scale);
    const int c = AmbientFrameScale(picture.size(), s, frameMm, designGrid);
    // The blur keeps its share of the requested scale, rounded up: radius 5 requested at scale 8
    // but built at 7 gives ceil(4.375) = 5.
    const int r = blurRadius > 0 ? int(num::Ceil(double(blurRadius) * c / s)) : 0;
    const QImage inner = ScaleBitmapNearest(picture, c);
    const int f = frameWidth(frameMm, designGrid, c);
    const int W = c * picture.width() + 2 * f, H = c * picture.height() + 2 * f;
    QImage out(W, H, QImage::Format_ARGB32);
    // Zero is transparent black; every frame pixel is overwritten below.
    out.fill(0);
    const int iw = inner.width(), ih = inner.height();
    for (int y = 0; y < ih; ++y)
        std::copy_n(reinterpret_cast<const quint32 *>(inner.constScanLine(y)), iw,
                    reinterpret_cast<quint32 *>(out.scanLine(y + f)) + f);
    // The centre of the enlarged design in output coordinates. It lies inside the design, so every
    // walk below ends on a design pixel, at the latest there.
    const int cx = f + (iw - 1) / 2, cy = f + (ih - 1) / 2;
    auto insideInner = [&](int x, int y) { return x >= f && x < f + iw && y >= f && y < f + ih; };
    for (int y = 0; y < H; ++y) {
        auto *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < W; ++x) {
            if (insideInner(x, y))
                continue;
            // Walk the integer line towards the centre until it enters the design.
            int px = x, py = y;
            // Bresenham steps, where e is the running error between the x and y distances.
            const int dx = std::abs(cx - x), dy = std::abs(cy - y);
            const int sx = x < cx ? 1 : -1, sy = y < cy ? 1 : -1;
            int e = dx - dy;
            quint32 value = 0;
            while (px != cx || py != cy) {
                const int e2 = 2 * e;
                if (e2 > -dy) {
                    e -= dy;
                    px += sx;
                }
                if (e2 < dx) {
                    e += dx;
                    py += sy;
                }
                if (insideInner(px, py)) {
                    // Only design pixels are read, and the loop writes only frame pixels, so
                    // earlier writes never feed later ones.
                    value = reinterpret_cast<const quint32 *>(out.constScanLine(py))[px];
                    break;
                }
            }
            row[x] = value;
        }
    }
    if (r > 0)
        BoxBlurInPlace(out, r);
    return out;
}

void BoxBlurInPlace(QImage &picture, int radius)
{
    if (picture.isNull() || radius <= 0)
        return;
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Sums are read from this unchanged copy while the results are written into picture row by
    // row.
    const QImage source = picture.copy();
    const int W = picture.width(), H = picture.height();
    // Window sums are taken from running sums: along a row from its prefix
    // sums, down the picture from column sums that gain the row entering the
    // window and lose the row leaving it. Memory stays a few rows.
    std::vector<qint64> prefix(size_t(W + 1) * 4);
    // For each pixel and channel, columns holds the sum of the horizontal windows of every row
    // currently inside the vertical window.
    std::vector<qint64> columns(size_t(W) * 4, 0);
    auto addRow = [&](int y, int sign) {
        const auto *row = reinterpret_cast<const quint32 *>(source.constScanLine(y));
        for (int ch = 0; ch < 4; ++ch)
            prefix[ch] = 0;
        // Per-channel prefix sums of one row; channel ch is byte ch of the 32-bit pixel, which in
        // ARGB32 runs blue, green, red, alpha.
        for (int x = 0; x < W; ++x)
            for (int ch = 0; ch < 4; ++ch)
                prefix[size_t(x + 1) * 4 + ch] = prefix[size_t(x) * 4 + ch] + ((row[x] >> (8 * ch)) & 0xFF);
        for (int x = 0; x < W; ++x) {
            const int x0 = std::max(0, x - radius), x1 = std::min(W, x + radius + 1);
            for (int ch = 0; ch < 4; ++ch)
                columns[size_t(x) * 4 + ch] += sign * (prefix[size_t(x1) * 4 + ch] - prefix[size_t(x0) * 4 + ch]);
        }
    };
    // Preloads rows 0 to radius - 1; the first pass of the loop adds row radius, which completes
    // row 0's window.
    for (int y = 0; y < std::min(H, radius); ++y)
        addRow(y, 1);
    for (int y = 0; y < H; ++y) {
        if (y + radius < H)
            addRow(y + radius, 1);
        if (y - radius - 1 >= 0)
            addRow(y - radius - 1, -1);
        // Rows and columns in the window after cutting to the picture: at corner (0, 0) with
        // radius 1 that is 2 x 2, so count is 4.
        const int rows = std::min(H, y + radius + 1) - std::max(0, y - radius);
        auto *out = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const qint64 count = qint64(std::min(W, x + radius + 1) - std::max(0, x - radius)) * rows;
            quint32 v = 0;
            // Integer division truncates each channel's mean.
            for (int ch = 0; ch < 4; ++ch)
                v |= quint32(columns[size_t(x) * 4 + ch] / count) << (8 * ch);
            out[x] = v;
        }
    }
}
