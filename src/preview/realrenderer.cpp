/*
 * Draws the realistic preview of a stitch design: each cell becomes a thread-coloured stitch
 * texture over tinted fabric, and knots, back stitches, Rhodes stitches and series effects are
 * added on top. DrawBitmap repeats runOnce until a pass ends without a restart request. runOnce
 * fills m_picture with fabric, builds an atlas with one tinted tile per used colour plus half-size
 * quarter tiles, copies a tile into each cell, then blends the rest over it. Between steps,
 * checkPoint reports progress and reads the closeform and restart flags.
 */
#include "preview/realrenderer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/symbols/characters.h"
#include "preview/seriesfx.h"

// The source points into model and doc, so it stays usable only while both live and keep those
// members.
RealPreviewSource PreviewSourceOf(const TStitch &doc, const DesignModel &model, int cellShape)
{
    RealPreviewSource s;
    s.finalBitmap = &model.FinalBitmap;
    s.qBitmap = &model.QBitmap;
    s.backStitches = &model.DesignBackStitches;
    s.frenchKnots = &model.DesignFrenchKnots;
    s.rhodes = &model.DesignRhodes;
    s.colors = &doc.Colors;
    if (doc.chars)
        s.charsUsed = doc.chars->CharsUsed;
    s.backgroundColor = doc.BackGroundColor;
    s.cellShape = cellShape;
    return s;
}

// Mean Rec. 601 luma, from 0 to 1, over the pixels that are not fully transparent. A null or fully
// transparent picture gives 0.5, and an all-white one gives 1.0.
float MeanLuminance(const QImage &bitmap)
{
    if (bitmap.isNull())
        return 0.5f;
    const QImage img = bitmap.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(p[x]) == 0)
                continue;
            const float term = float((0.299 * qRed(p[x]) + 0.587 * qGreen(p[x]) + 0.114 * qBlue(p[x])) / 255.0);
            sum += term;
            ++count;
        }
    }
    return count ? float(sum / double(count)) : 0.5f;
}

namespace {

// The tuning of the tint: luminance exponent, mean bias, strength, mid-tone bounds.
constexpr float TintExponent = 1.0f;
constexpr float TintBias = 0.0f;
constexpr float TintStrength = 1.0f;
// Keeping the mean between these bounds keeps tintChannel's divisors m and 1 - m at 0.08 or more.
constexpr float MidLow = 0.08f;
constexpr float MidHigh = 0.92f;

int clampByte(qint64 v) { return int(std::clamp<qint64>(v, 0, 255)); }

// A texel as bright as the texture's mean gets the thread channel t; darker texels scale t down
// and brighter ones move it toward 255. E.g. with t = 200 and m = 0.5, l = 0.25 gives 100 and l =
// 0.75 gives 200 + 55 × 0.5, about 228.
int tintChannel(int t, float l, float m)
{
    qint64 c;
    if (m >= l) {
        const float f = l / m;
        c = num::Round(double(t) * double(f));
    } else {
        const float f = (l - m) / (1.0f - m);
        c = clampByte(num::Round(double(255 - t) * double(f)) + t);
    }
    // TintStrength is the share of the way from t to that value; at 1 the result is the value
    // itself.
    return clampByte(t + num::Round(double(c - t) * double(TintStrength)));
}

// Non-premultiplied "over".
inline QRgb blend(QRgb dst, QRgb src)
{
    // The colour is weighted by the source alpha only. E.g. red at alpha 128 over opaque white
    // gives (255, 127, 127) with alpha 128 + 127 = 255.
    const int a = qAlpha(src);
    if (a == 255)
        return src;
    if (a == 0)
        return dst;
    const int ia = 255 - a;
    const int da = qAlpha(dst);
    return qRgba((qRed(src) * a + qRed(dst) * ia + 127) / 255, (qGreen(src) * a + qGreen(dst) * ia + 127) / 255,
                 (qBlue(src) * a + qBlue(dst) * ia + 127) / 255, a + (da * ia + 127) / 255);
}

// A failed allocation of a non-empty size throws; a zero size gives a null picture.
QImage newImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull() && w > 0 && h > 0)
        throw PreviewMemoryError(w, h);
    return img;
}

QImage resampled(const QImage &src, int w, int h)
{
    QImage out = newImage(w, h);
    if (!out.isNull() && !src.isNull())
        ResampleInto(src, out, src.rect(), out.rect(), true, false, TColor32());
    return out;
}

// Copies rect `from` of `src` to (dx, dy) of `dst`, replacing; clipped to dst.
void copyRect(const QImage &src, const QRect &from, QImage &dst, int dx, int dy)
{
    // Clipped horizontally once and vertically row by row; `from` itself must lie inside src.
    const int x0 = std::max(0, -dx), x1 = std::min(from.width(), dst.width() - dx);
    if (x1 <= x0)
        return;
    for (int y = 0; y < from.height(); ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst.height())
            continue;
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(from.top() + y)) + from.left();
        std::memcpy(reinterpret_cast<QRgb *>(dst.scanLine(ty)) + dx + x0, in + x0, size_t(x1 - x0) * sizeof(QRgb));
    }
}

void blendRect(const QImage &src, const QRect &from, QImage &dst, int dx, int dy)
{
    const int x0 = std::max(0, -dx), x1 = std::min(from.width(), dst.width() - dx);
    const int y0 = std::max(0, -dy), y1 = std::min(from.height(), dst.height() - dy);
    for (int y = y0; y < y1; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(from.top() + y)) + from.left();
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(dy + y)) + dx;
        for (int x = x0; x < x1; ++x)
            out[x] = blend(out[x], in[x]);
    }
}

bool isFuchsia(QRgb p) { return (p & 0x00FFFFFFu) == (FuchsiaKey & 0x00FFFFFFu); }

// The texture as 32-bit pixels with alpha, by the rule for its kind.
QImage sourceTexture(const QImage &picture, bool isPng)
{
    if (picture.isNull())
        return {};
    // PNG textures keep their own alpha; other pictures get their alpha from the fuchsia key.
    if (isPng) {
        QImage out;
        PngToBitmap32(picture, out);
        return out;
    }
    return FuchsiaKeyToAlpha(picture);
}

}  // namespace

void BlendOver(const QImage &src, QImage &dst, int dx, int dy) { blendRect(src, src.rect(), dst, dx, dy); }

// maximum keeps C × R × size² within 4e8 pixels and is capped at 50. Each side is then limited to
// 10000 pixels, with 5 as the floor. E.g. for C = R = 1000, maximum is sqrt(400) = 20; a requested
// 30 gives 30000 > 10000, so 10, and size is 10. An empty grid gives maximum 50.
PreviewPixelSize PixelSizeRule(int C, int R, int requested)
{
    PreviewPixelSize r;
    const double cells = double(C) * double(R);
    r.maximum = cells > 0 ? int(std::min<qint64>(50, num::Trunc(std::sqrt(400000000.0 / cells)))) : 50;
    int pxW = requested, pxH = requested;
    if (qint64(C) * requested > 10000)
        pxW = int(num::Trunc(10000.0 / C));
    if (qint64(R) * requested > 10000)
        pxH = int(num::Trunc(10000.0 / R));
    pxW = std::max(5, std::min(pxW, r.maximum));
    pxH = std::max(5, std::min(pxH, r.maximum));
    r.size = std::min(pxW, pxH);
    return r;
}

void TintTexture(QImage &texture, quint32 argb, float M)
{
    if (texture.format() != QImage::Format_ARGB32)
        texture = texture.convertToFormat(QImage::Format_ARGB32);
    const int tr = qRed(argb), tg = qGreen(argb), tb = qBlue(argb);
    // E.g. M = 0.03 gives m = 0.08.
    const float m = std::min(MidHigh, std::max(MidLow, std::clamp(M + TintBias, 0.0f, 1.0f)));
    for (int y = 0; y < texture.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            if (qAlpha(p[x]) == 0)
                continue;
            float l = float((0.299 * qRed(p[x]) + 0.587 * qGreen(p[x]) + 0.114 * qBlue(p[x])) / 255.0);
            l = std::pow(std::clamp(l, 0.0f, 1.0f), TintExponent);
            p[x] = qRgba(tintChannel(tr, l, m), tintChannel(tg, l, m), tintChannel(tb, l, m), qAlpha(p[x]));
        }
    }
}

// Each channel is multiplied by the colour's channel over 255, so white texels become the colour
// and black stays black. Alpha is kept, and transparent pixels are skipped.
void MultiplyTint(QImage &texture, quint32 argb)
{
    if (texture.format() != QImage::Format_ARGB32)
        texture = texture.convertToFormat(QImage::Format_ARGB32);
    const int kr = qRed(argb), kg = qGreen(argb), kb = qBlue(argb);
    for (int y = 0; y < texture.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x)
            if (qAlpha(p[x]) != 0)
                p[x] = qRgba(qRed(p[x]) * kr / 255, qGreen(p[x]) * kg / 255, qBlue(p[x]) * kb / 255, qAlpha(p[x]));
    }
}

RealPreviewRenderer::Step RealPreviewRenderer::checkPoint(double done)
{
    const qint64 now = m_clock.elapsed();
    // Progress is reported at most once per progressInterval milliseconds of this pass.
    if (now - m_lastProgress >= progressInterval) {
        m_lastProgress = now;
        if (progress)
            progress(done);
    }
    // A close outranks a restart. The restart flag is consumed here, so it restarts only one pass.
    if (closeform)
        return Stop;
    if (restart) {
        restart = false;
        return Again;
    }
    return Go;
}

RealPreviewRenderer::Outcome RealPreviewRenderer::DrawBitmap(const RealPreviewSource &source)
{
    // Clears working on every way out, including a PreviewMemoryError thrown by an allocation.
    struct Idle {
        bool &flag;
        ~Idle() { flag = false; }
    } idle{working};
    for (;;) {
        bool again = false;
        const Outcome outcome = runOnce(source, again);
        if (!again)
            return outcome;
    }
}

RealPreviewRenderer::Outcome RealPreviewRenderer::runOnce(const RealPreviewSource &src, bool &again)
{
    // 1. Pixel size and cell size.
    const int position = std::max(zoomMinimum, std::min(RealPreviewPixelSize, zoomMaximum));
    pixelSize = position;
    // Shape 0 is square and shape 1 is 70% as high, so position 20 gives 20 × 14. Any other shape
    // keeps the cell size of the previous pass, falling back to square only when that size is not
    // positive.
    if (src.cellShape == 0) {
        FCellWidth = FCellHeight = position;
    } else if (src.cellShape == 1) {
        FCellWidth = position;
        FCellHeight = int(num::Round(position * 0.7));
    }
    if (FCellWidth <= 0 || FCellHeight <= 0)
        FCellWidth = FCellHeight = position;
    const int W = FCellWidth, H = FCellHeight;
    const StitchRaster empty;
    // A missing final bitmap draws as an empty 0 × 0 grid.
    const StitchRaster &raster = src.finalBitmap ? *src.finalBitmap : empty;
    const int C = raster.width, R = raster.height;

    // 2. Start.
    const quint32 bgKey = OpaqueKey(ColorToARGB(src.backgroundColor.value));
    working = true;
    // A restart asked for before this point is dropped, because this pass starts from scratch
    // anyway.
    restart = false;
    closeform = false;
    m_clock.start();
    m_lastProgress = 0;
    // Turns Again into the out flag that makes DrawBitmap run another pass.
    auto step = [&](double done) {
        const Step s = checkPoint(done);
        if (s == Again)
            again = true;
        return s;
    };

    // 3. Sizes.
    const int n = std::max<int>(1, src.colors ? int(src.colors->size()) : 0);
    const int atlasRows = (n + 99) / 100;
    // Quarter cells round down: a 15-pixel cell has 7-pixel quarters.
    const int Wh = W / 2, Hh = H / 2;

    // 4. Fabric cell: tinted by the background.
    const TFImages &images = FImages();
    QImage fabric = resampled(images.ImageBackGround.convertToFormat(QImage::Format_ARGB32), W, H);
    {
        const int br = qRed(bgKey), bgc = qGreen(bgKey), bb = qBlue(bgKey);
        for (int y = 0; y < H; ++y) {
            auto *p = reinterpret_cast<QRgb *>(fabric.scanLine(y));
            for (int x = 0; x < W; ++x) {
                if (qAlpha(p[x]) != 0)
                    p[x] = qRgb(qRed(p[x]) * br / 255, qGreen(p[x]) * bgc / 255, qBlue(p[x]) * bb / 255);
                // Every fabric pixel is made opaque whatever the texture's alpha, so each tile
                // built on fabric is opaque and can be copied instead of blended.
                p[x] |= 0xFF000000u;
            }
        }
    }

    // 5. Fabric pass.
    const qint64 pw = qint64(W) * C, ph = qint64(H) * R;
    // Past a thousand million pixels (4 GB) the picture is refused before any allocation.
    if (pw > std::numeric_limits<int>::max() / 4 || ph > std::numeric_limits<int>::max() / 4 || pw * ph > (qint64(1) << 30))
        throw PreviewMemoryError(int(std::min<qint64>(pw, std::numeric_limits<int>::max())),
                                 int(std::min<qint64>(ph, std::numeric_limits<int>::max())));
    // A picture of the same size is drawn over (every pixel gets fabric first):
    // a new one would cost its allocation and first touch of every page.
    if (m_picture.size() != QSize(int(pw), int(ph)) || m_picture.format() != QImage::Format_ARGB32 ||
        m_picture.isDetached() == false) {
        // A picture shared with another QImage is replaced too, since writing to it would copy it
        // anyway. Dropping the old picture before allocating keeps two full pictures from existing
        // at once.
        m_picture = QImage();
        m_picture = newImage(int(pw), int(ph));
    }
    // One row of fabric cells, copied to every row of cells.
    QImage fabricRow = newImage(int(pw), H);
    // C fabric tiles are laid side by side into one row, then its H lines are copied into each row
    // of cells; progress runs up to 0.25.
    for (int x = 0; x < C; ++x)
        copyRect(fabric, fabric.rect(), fabricRow, x * W, 0);
    for (int y = 0; y < R; ++y) {
        for (int line = 0; line < H; ++line)
            std::memcpy(m_picture.scanLine(y * H + line), fabricRow.constScanLine(line), size_t(pw) * sizeof(QRgb));
        if (const Step s = step(0.25 * (y + 1) / R); s != Go)
            return Stopped;
    }

    // 6. Atlases and source textures.
    QHash<quint32, int> atlasIndex;
    QHash<quint32, QImage> knotTextures;
    QImage atlas = newImage(100 * W, atlasRows * H);
    atlas.fill(0);
    QImage quarterAtlas;
    if (src.cellShape == 0 && Wh > 0 && Hh > 0) {
        quarterAtlas = newImage(100 * Wh, atlasRows * Hh);
        quarterAtlas.fill(0);
    }
    const QImage cross = sourceTexture(images.ImageCross, images.crossIsPng);
    const QImage quarter = src.cellShape == 0 ? sourceTexture(images.ImageQuarter, images.quarterIsPng) : QImage();
    const QImage knot = images.ImageFrenchKnot.isNull() ? QImage() : FuchsiaKeyToAlpha(images.ImageFrenchKnot);
    // The texture's own mean brightness is what TintTexture maps onto the thread colour.
    const float Mc = MeanLuminance(cross);
    const float Mq = quarter.isNull() ? 0.5f : MeanLuminance(quarter);

    // 7. One tile per thread colour whose symbol is in use.
    if (src.colors) {
        int tiles = 0;
        for (const auto &[k, info] : *src.colors) {
            // Only colours whose symbol is marked 1 in charsUsed get a tile; an index outside
            // charsUsed counts as unused.
            if (info.symbolIndex < 0 || info.symbolIndex >= src.charsUsed.size() ||
                src.charsUsed[info.symbolIndex] != 1)
                continue;
            if (step(0.3) != Go)
                return Stopped;
            if (k.value == bgKey)
                continue;
            const quint32 t = ColorToARGB(k.value), key = OpaqueKey(t);
            // Colours with the same opaque key share one tile.
            if (atlasIndex.contains(key))
                continue;
            const int i = tiles;
            // There are 100 tiles per atlas row, so tile 235 sits at (35 W, 2 H).
            const QPoint at((i % 100) * W, (i / 100) * H);
            if (!cross.isNull()) {
                QImage tinted = cross;
                TintTexture(tinted, t, Mc);
                const QImage sized = resampled(tinted, W, H);
                // Blending the tinted cross over a copy of the fabric gives an opaque tile, which
                // is later copied into cells without blending.
                QImage tile = fabric.copy();
                blendRect(sized, sized.rect(), tile, 0, 0);
                copyRect(tile, tile.rect(), atlas, at.x(), at.y());
            } else {
                copyRect(fabric, fabric.rect(), atlas, at.x(), at.y());
            }
            if (!quarterAtlas.isNull() && !quarter.isNull()) {
                QImage tinted = quarter;
                TintTexture(tinted, t, Mq);
                const QImage sized = resampled(tinted, Wh, Hh);
                // Quarter tiles keep their alpha and are blended over the cell in step 9.
                copyRect(sized, sized.rect(), quarterAtlas, (i % 100) * Wh, (i / 100) * Hh);
            }
            atlasIndex.insert(key, i);
            ++tiles;
        }
    }

    // 8. Knot textures, one per colour.
    const QList<TFrenchKnot> noKnots;
    const QList<TFrenchKnot> &knots = src.frenchKnots ? *src.frenchKnots : noKnots;
    for (const TFrenchKnot &k : knots) {
        const quint32 t = ColorToARGB(k.Color.value), key = OpaqueKey(t);
        if (knotTextures.contains(key))
            continue;
        if (step(0.35) != Go)
            return Stopped;
        if (knot.isNull())
            continue;
        QImage tinted = knot;
        MultiplyTint(tinted, t);
        knotTextures.insert(key, resampled(tinted, W, H));
    }

    // 9. Cells: full stitches from the atlas, quarters blended on top.
    const StitchRaster &qr = src.qBitmap ? *src.qBitmap : empty;
    // The quarter raster needs two sub-cells per cell in each direction; a smaller one draws no
    // quarters.
    const bool quarters = src.cellShape == 0 && !quarterAtlas.isNull() && qr.width >= 2 * C && qr.height >= 2 * R;
    for (int y = 0; y < R; ++y) {
        for (int x = 0; x < C; ++x) {
            const quint32 p = raster.at(x, y);
            // Cells of the background colour get no stitch and stay fabric.
            if (p != bgKey) {
                const auto it = atlasIndex.constFind(OpaqueKey(p));
                // A colour without a tile, because its symbol is unused, leaves the cell as
                // fabric.
                if (it != atlasIndex.cend())
                    copyRect(atlas, QRect((*it % 100) * W, (*it / 100) * H, W, H), m_picture, x * W, y * H);
            }
            if (!quarters)
                continue;
            const int qx[4] = {0, 1, 0, 1}, qy[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) {
                const quint32 q = qr.at(2 * x + qx[i], 2 * y + qy[i]);
                if (q == bgKey)
                    continue;
                const auto it = atlasIndex.constFind(OpaqueKey(q));
                if (it == atlasIndex.cend())
                    continue;
                blendRect(quarterAtlas, QRect((*it % 100) * Wh, (*it / 100) * Hh, Wh, Hh), m_picture,
                          x * W + qx[i] * Wh, y * H + qy[i] * Hh);
            }
        }
        if (step(0.35 + 0.45 * (y + 1) / R) != Go)
            return Stopped;
    }

    // 10. Knots, centred on their half-cell points.
    for (const TFrenchKnot &k : knots) {
        if (step(0.85) != Go)
            return Stopped;
        const auto it = knotTextures.constFind(OpaqueKey(ColorToARGB(k.Color.value)));
        // Knot centres are in half cells: centre (3, 5) with 20-pixel cells puts the 20 × 20
        // texture's corner at (20, 40) and its middle at (30, 50).
        if (it != knotTextures.cend())
            blendRect(*it, it->rect(), m_picture, (k.Center.x() * W) / 2 - W / 2, (k.Center.y() * H) / 2 - H / 2);
    }

    // 11. Back stitches and Rhodes stitches (square cells only).
    if (src.cellShape == 0) {
        // Emptied before each set of stitches. Its keys carry the stitch's own colour while a
        // Rhodes stitch draws in its tint, so an image cached in one tint must not serve another
        // set.
        m_backdic.clear();
        Step s = Go;
        if (src.backStitches)
            s = drawBackStitches(*src.backStitches, nullptr);
        if (src.rhodes)
            for (const TRhodePtr &r : *src.rhodes) {
                if (s != Go)
                    break;
                if (!r)
                    continue;
                m_backdic.clear();
                const quint32 tint = ColorToARGB(r->color.value);
                s = drawBackStitches(r->stitches, &tint);
            }
        if (s != Go) {
            // A restart sets again, so DrawBitmap runs the whole pass anew.
            again = s == Again;
            if (again)
                m_backdic.clear();
            return Stopped;
        }
    }

    // 12-13. The complete picture gets the series effects.
    working = false;
    if (src.colors && src.finalBitmap)
        DrawEffects(m_picture, raster, *src.colors, src.charsUsed, src.backgroundColor, W, H, SeriesEffectStrength);
    if (progress)
        progress(1.0);
    return Completed;
}

// Pass A builds each distinct turned and tinted image once into m_backdic, and pass B stamps them.
// The first checkPoint result other than Go is returned before any stitch is stamped.
RealPreviewRenderer::Step RealPreviewRenderer::drawBackStitches(const QList<TBackStitch> &stitches, const quint32 *tint)
{
    const int W = FCellWidth, H = FCellHeight;
    // Pass A: one turned, tinted picture per length, direction and colour.
    for (const TBackStitch &b : stitches) {
        if (const Step s = checkPoint(0.9); s != Go)
            return s;
        // A stitch whose ends coincide has no direction: nothing to draw.
        if (b.FromPoint == b.ToPoint)
            continue;
        // The key is the stitch's length and direction plus its own colour, even when a Rhodes
        // tint colours the image.
        TBackRec key = BackRecFromPoints(b.FromPoint, b.ToPoint);
        key.color = TColor32(ColorToARGB(b.Color.value));
        if (m_backdic.contains(key))
            continue;
        TRotateRec rec = BuildBackStitchImage(b.FromPoint, b.ToPoint, W, H);
        if (rec.imagerotated.isNull())
            continue;
        const quint32 k = tint ? *tint : key.color.value;
        QImage &img = rec.imagerotated;
        for (int y = 0; y < img.height(); ++y) {
            auto *p = reinterpret_cast<QRgb *>(img.scanLine(y));
            // Fuchsia pixels stay as the transparent key for pass B; the rest become the opaque,
            // colour-multiplied stroke.
            for (int x = 0; x < img.width(); ++x)
                if (!isFuchsia(p[x]))
                    p[x] = qRgb(qRed(p[x]) * qRed(k) / 255, qGreen(p[x]) * qGreen(k) / 255,
                                qBlue(p[x]) * qBlue(k) / 255);
        }
        m_backdic.insert(key, rec);
    }
    // Pass B: the turned start point lands on the stitch's left end.
    const int pictureW = m_picture.width(), pictureH = m_picture.height();
    for (const TBackStitch &b : stitches) {
        if (b.FromPoint == b.ToPoint)
            continue;
        // The left end is used, or FromPoint when both ends share the same x.
        const QPoint P = b.FromPoint.x() <= b.ToPoint.x() ? b.FromPoint : b.ToPoint;
        TBackRec key = BackRecFromPoints(b.FromPoint, b.ToPoint);
        key.color = TColor32(ColorToARGB(b.Color.value));
        const auto it = m_backdic.constFind(key);
        if (it == m_backdic.cend())
            continue;
        const QImage &img = it->imagerotated;
        // Points are in half cells, and p1 is where the start point lies inside the turned image.
        // E.g. P = (4, 2) with 20-pixel cells and p1 = (3, 5) puts the image's corner at (37, 15).
        const int ox = (P.x() * W) / 2 - it->p1.x(), oy = (P.y() * H) / 2 - it->p1.y();
        const int x0 = std::max(0, -ox), x1 = std::min(img.width(), pictureW - ox);
        const int y0 = std::max(0, -oy), y1 = std::min(img.height(), pictureH - oy);
        for (int y = y0; y < y1; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(m_picture.scanLine(oy + y)) + ox;
            // Pixels are copied opaque, not blended, so a later stitch covers an earlier one where
            // they cross.
            for (int x = x0; x < x1; ++x)
                if (!isFuchsia(in[x]))
                    out[x] = in[x] | 0xFF000000u;
        }
    }
    return Go;
}
