/*
 * Loads the thread and fabric textures once into a process-wide store, turns pictures into 32-bit
 * pixels with alpha (from a PNG's own alpha channel or from the fuchsia key), and builds
 * back-stitch pictures. A back stitch goes from two half-cell points to a length and an angle,
 * then to a horizontal strip tiled from the middle texture with the end texture cut onto both
 * ends, and then to that strip padded into a square and turned, with the turned positions of its
 * two ends reported. BuildBackStitchImage reads the textures through FImages, so its first call
 * loads the resources.
 */
#include "preview/stitchtextures.h"

#include <QImageReader>
#include <cmath>

#include "document/base/numeric.h"
#include "document/base/utils.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so the textures resource is registered from
// this file-level function; load calls it before any read so the ":/textures/" paths resolve.
static void initTextureQrc() { Q_INIT_RESOURCE(textures); }

void TFImages::load()
{
    initTextureQrc();
    // The PNG flag comes from the format the reader detects, not from the file name.
    auto read = [](const char *name, bool *isPng = nullptr) {
        QImageReader reader(QStringLiteral(":/textures/") + QLatin1String(name));
        if (isPng)
            *isPng = reader.format() == "png";
        return reader.read();
    };
    ImageCross = read("cross.png", &crossIsPng);
    ImageQuarter = read("quarter.png", &quarterIsPng);
    ImageBack = read("back.bmp");
    ImageBackM = read("backm.bmp");
    ImageFrenchKnot = read("frenchknot.bmp");
    // Only the fabric is converted to ARGB32 here; every other picture keeps the format it was
    // read in.
    ImageBackGround = read("fabric.png").convertToFormat(QImage::Format_ARGB32);
    ImageMysteryBackground = read("mystery.png");
}

TFImages &FImages()
{
    // A function-local static is initialised on the first call only, so the resources are read
    // once per process.
    static TFImages store = [] {
        TFImages s;
        s.load();
        return s;
    }();
    return store;
}

void PngToBitmap32(const QImage &png, QImage &bitmap)
{
    // A null `png` gives a zero-size bitmap, which is itself null, so the function returns with
    // `bitmap` null.
    bitmap = QImage(png.size(), QImage::Format_ARGB32);
    if (bitmap.isNull())
        return;
    bitmap.fill(0);
    // A single transparent colour is no alpha channel: such pictures come out opaque.
    const bool alpha = png.hasAlphaChannel() && png.format() != QImage::Format_Indexed8 &&
                       png.format() != QImage::Format_Mono && png.format() != QImage::Format_MonoLSB;
    const QImage src = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        // For an indexed PNG, a pixel (10, 20, 30, alpha 0) becomes (10, 20, 30, alpha 255); an
        // ARGB PNG keeps the alpha of 0.
        for (int x = 0; x < src.width(); ++x)
            out[x] = qRgba(qRed(in[x]), qGreen(in[x]), qBlue(in[x]), alpha ? qAlpha(in[x]) : 255);
    }
}

QImage FuchsiaKeyToAlpha(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Alpha is first forced to 255, which drops any earlier transparency; an exact RGB
            // match with the key then gets alpha 0 and keeps its colour bits.
            p[x] |= 0xFF000000u;
            if ((p[x] & 0x00FFFFFFu) == (FuchsiaKey & 0x00FFFFFFu))
                p[x] &= 0x00FFFFFFu;
        }
    }
    return out;
}

TBackRec BackRecFromPoints(QPoint P, QPoint Q)
{
    // Ordering the points left to right keeps dx non-negative, so asin keeps the angle within
    // -90..90.
    if (P.x() > Q.x())
        std::swap(P, Q);
    const qint32 dx = Q.x() - P.x(), dy = Q.y() - P.y();
    const double d = std::sqrt(double(dx * dx + dy * dy));
    TBackRec r;
    // The points count half cells, so half the distance is the length in cells. For example, (0,0)
    // to (2,2) gives a distance of 2.83, a length of 1.41, and asin(1 / 1.41) = 45 degrees, with
    // the constant converting radians to degrees. Coinciding points give length 0 and angle 0.
    r.length = d / 2;
    r.angle = r.length > 0 ? std::asin((dy / 2.0) / r.length) * 57.29577951308232 : 0.0;
    return r;
}

namespace {

// Every pixel opaque, fuchsia kept as a colour.
QImage opaqueCopy(const QImage &picture, int W, int H)
{
    // Alpha is forced to 255 before scaling, so the scaling sees no transparency; if either
    // picture is null, the new picture is returned unfilled.
    QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            p[x] |= 0xFF000000u;
    }
    QImage out(W, H, QImage::Format_ARGB32);
    if (out.isNull() || src.isNull())
        return out;
    ResampleInto(src, out, src.rect(), out.rect(), true, false, TColor32());
    return out;
}

// Copies columns [sx, sx + w) of `src` to column dx of `dst`, clipped to dst.
void copyColumns(const QImage &src, int sx, int w, QImage &dst, int dx)
{
    // `from` drops columns that would land left of column 0, and `to` drops those past the right
    // edge. For example, dx -3, w 10 and a destination width of 5 copy source columns sx+3..sx+7
    // to columns 0..4.
    const int from = std::max(0, -dx), to = std::min(w, dst.width() - dx);
    for (int y = 0; y < std::min(src.height(), dst.height()); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int i = from; i < to; ++i)
            out[dx + i] = in[sx + i];
    }
}

}  // namespace

TRotateRec BuildBackStitchImage(QPoint P, QPoint Q, int W, int H)
{
    if (P.x() > Q.x())
        std::swap(P, Q);
    const TBackRec rec = BackRecFromPoints(P, Q);
    if (rec.length <= 0 || W <= 0 || H <= 0)
        return {};
    const TFImages &images = FImages();
    const QImage ends = opaqueCopy(images.ImageBack, W, H);
    const QImage middle = opaqueCopy(images.ImageBackM, W, H);
    // With W 20 and length 1.41, the strip is 28 wide and q is 5. Two middle tiles go at columns 5
    // and 25 (the second clipped to 3 columns), the left end's columns 0..4 are copied as they
    // are, and the end's columns 5..19 are squeezed into columns 23..27.
    const int width = int(num::Floor(W * rec.length));
    QImage strip(width, H, QImage::Format_ARGB32);
    if (strip.isNull() || ends.isNull() || middle.isNull())
        return {};
    // Columns that no tile reaches stay fuchsia, the colour that stands for transparency.
    strip.fill(FuchsiaKey);
    const int q = W / 4;
    const int copies = int(num::Round(rec.length)) + 1;
    for (int i = 0; i < copies; ++i)
        copyColumns(middle, 0, W, strip, q + i * W);
    // The ends are laid after the middle tiles, so they overwrite the tile columns at both ends of
    // the strip.
    copyColumns(ends, 0, q, strip, 0);
    if (q > 0 && width >= q)
        ResampleInto(ends, strip, QRect(q, 0, W - q, H), QRect(width - q, 0, q, H), true, false, TColor32());
    return RotateBackStitchImage(strip, rec.angle);
}

TRotateRec RotateBackStitchImage(QImage &bitmap, double angle)
{
    TRotateRec result;
    const int w = bitmap.width(), h = bitmap.height();
    const int side = std::max(w, h);
    if (side <= 0)
        return result;
    QImage square(side, side, QImage::Format_ARGB32);
    if (square.isNull())
        return result;
    square.fill(FuchsiaKey);
    const QImage input = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The strip is centred in the square; A and B are the middles of its left and right edges
    // there, the points whose turned positions are reported.
    const int ox = (side - w) / 2, oy = (side - h) / 2;
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(input.constScanLine(y)), w,
                    reinterpret_cast<QRgb *>(square.scanLine(oy + y)) + ox);
    const QPoint A = side == w ? QPoint(0, side / 2) : QPoint((side - w) / 2, side / 2);
    const QPoint B = side == w ? QPoint(side, side / 2) : QPoint(side - (side - w) / 2, side / 2);
    // The caller's picture is replaced by the padded square before the turn.
    bitmap = square;

    QImage out(side, side, QImage::Format_ARGB32);
    if (out.isNull())
        return result;
    const int c = side / 2;
    const double theta = -angle * 3.14159265358979323846 / 180.0;
    const double s = std::sin(theta), k = std::cos(theta);
    // Each output pixel is mapped back into the square by the inverse turn, in doubled coordinates
    // around the centre so that pixel centres stay integers. At angle 0, su equals u and sx equals
    // x. Pixels that map outside the square get fuchsia.
    for (int y = side - 1; y >= 0; --y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = side - 1; x >= 0; --x) {
            const int u = 2 * (x - c) + 1, v = 2 * (y - c) + 1;
            const int su = int(num::Round(u * k - v * s)), sv = int(num::Round(u * s + v * k));
            const int sx = (su - 1) / 2 + c, sy = (sv - 1) / 2 + c;
            // The scan runs from the bottom-right corner, so when several output pixels map to A
            // or B, the one kept has the smallest y, then the smallest x.
            if (sx == A.x() && sy == A.y())
                result.p1 = QPoint(x, y);
            if (sx == B.x() && sy == B.y())
                result.p2 = QPoint(x, y);
            line[x] = sx >= 0 && sx < side && sy >= 0 && sy < side
                          ? reinterpret_cast<const QRgb *>(square.constScanLine(sy))[sx]
                          : FuchsiaKey;
        }
    }
    result.imagerotated = out;
    return result;
}
