/*
 * Builds small overlay pictures for the effects of special thread series (stars, a glow, glitter
 * dots, rainbow sparkles, fairy dust) and lays them over each cell of the finished preview that
 * carries such a thread. DrawEffects first makes, for each used colour with an effect kind of 1 to
 * 7, one overlay per kind and opaque colour at the cell size W x H. It then walks the stitch
 * raster and blends the first matching overlay onto each non-background cell. Every Make function
 * starts from a fully transparent ARGB32 picture and computes each pixel on its own from smooth
 * falloffs of the distance to a centre or a few fixed points. The glow picture alone is larger
 * than a cell.
 */
#include "preview/seriesfx.h"

#include <QHash>
#include <array>
#include <cmath>

#include "document/base/numeric.h"
#include "preview/realrenderer.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A Gaussian bump: 1 at z = 0, about 0.37 at z = 1, nearly 0 by z = 3. The shapes below divide a
// distance by a width before passing it in, so that width sets how far a bump reaches.
double e(double z) { return std::exp(-z * z); }
// Smoothstep for t in 0..1: 0 at 0, 0.5 at 0.5, 1 at 1, with flat ends.
float ss(float t) { return t * t * (3 - 2 * t); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
int clampByte(qint64 v) { return int(std::clamp<qint64>(v, 0, 255)); }
qint64 rnd(double v) { return num::Round(v); }

// Negative sizes become 0. A null picture for a positive size means the allocation failed and
// throws; a zero-size request returns a null picture instead. A fill of 0 makes every pixel fully
// transparent.
QImage overlay(int w, int h)
{
    QImage img(std::max(0, w), std::max(0, h), QImage::Format_ARGB32);
    if (img.isNull() && w > 0 && h > 0)
        throw PreviewMemoryError(w, h);
    img.fill(0);
    return img;
}

// No bounds check: callers only loop over coordinates inside the picture.
void put(QImage &img, int x, int y, QRgb c) { reinterpret_cast<QRgb *>(img.scanLine(y))[x] = c; }

struct Geometry {
    float dx, dy, r;
};
// Offset and distance of pixel (x, y) from a centre, computed in double and kept as float.
Geometry at(int x, int y, float cx, float cy)
{
    Geometry g;
    g.dx = float(x - double(cx));
    g.dy = float(y - double(cy));
    g.r = float(std::sqrt(double(g.dx) * g.dx + double(g.dy) * g.dy));
    return g;
}

// Fractions of (W - 1, H - 1), so the dots sit at the same relative places at any cell size.
constexpr std::array<std::array<double, 2>, 7> DotPoints = {{{0.18, 0.22}, {0.72, 0.18}, {0.58, 0.42}, {0.28, 0.55},
                                                              {0.80, 0.66}, {0.42, 0.78}, {0.15, 0.82}}};
constexpr std::array<std::array<double, 2>, 9> RainbowPoints = {{{0.20, 0.20}, {0.82, 0.18}, {0.72, 0.42},
                                                                  {0.28, 0.50}, {0.85, 0.65}, {0.48, 0.32},
                                                                  {0.40, 0.80}, {0.20, 0.70}, {0.60, 0.58}}};

}  // namespace

// Yields 0 for a missing dictionary, an absent key or a value outside 1..7. DrawEffects treats 0
// as "no effect" and uses 1..7 as slots in its array of 8.
int GetGlitterEffect(const TColorDictionary *colors, TColor32 key)
{
    if (!colors || !colors->contains(key))
        return 0;
    const int v = colors->at(key).colorEffectGlitter;
    return v >= 1 && v <= 7 ? v : 0;
}

// A 14 x 14 cell gives 14 / 4 = 3; a 40 x 20 cell gives 20 / 4 = 5; cells of 15 pixels or less
// still get 3.
int GlowMargin(int W, int H) { return std::max(3, std::min(W, H) / 4); }

// h is taken in 0..1, and any h of 1 or more gives the colour of h = 0. The sector i picks which
// channel gets v, P, Q or T. Example: h = 0.5, s = 1, v = 1 gives h6 = 3, f = 0, P = 0, so case 3
// yields (0, 255, 255).
quint32 HsvToColor32(float h, float s, float v, int alpha)
{
    float r, g, b;
    if (s <= 0) {
        r = g = b = v;
    } else {
        float h6 = 6 * h;
        if (h6 >= 6)
            h6 = 0;
        const int i = int(std::trunc(h6));
        const float f = h6 - float(i);
        const float P = v * (1 - s), Q = v * (1 - s * f), T = v * (1 - s * (1 - f));
        switch (i) {
        case 0: r = v, g = T, b = P; break;
        case 1: r = Q, g = v, b = P; break;
        case 2: r = P, g = v, b = T; break;
        case 3: r = P, g = Q, b = v; break;
        case 4: r = T, g = P, b = v; break;
        default: r = v, g = P, b = Q; break;
        }
    }
    return qRgba(clampByte(rnd(255.0 * r)), clampByte(rnd(255.0 * g)), clampByte(rnd(255.0 * b)), alpha);
}

// Unlike HsvToColor32, this keeps only the fractional part of an h of 1 or more, so 1.25 acts as
// 0.25. Example from the rainbow sparkles: h = 4/9 gives h6 ≈ 2.67, i = 2, T ≈ 0.67, so about (0,
// 255, 170).
void HsvToRgb(float h, float s, float v, int &r, int &g, int &b)
{
    if (h >= 1)
        h = h - std::floor(h);
    float fr, fg, fb;
    if (s <= 0) {
        fr = fg = fb = v;
    } else {
        const float h6 = 6 * h;
        const int i = int(std::trunc(h6));
        const float f = h6 - float(i);
        const float P = v * (1 - s), Q = v * (1 - s * f), T = v * (1 - s * (1 - f));
        switch (i) {
        case 0: fr = v, fg = T, fb = P; break;
        case 1: fr = Q, fg = v, fb = P; break;
        case 2: fr = P, fg = v, fb = T; break;
        case 3: fr = P, fg = Q, fb = v; break;
        case 4: fr = T, fg = P, fb = v; break;
        default: fr = v, fg = P, fb = Q; break;
        }
    }
    r = clampByte(rnd(255.0 * fr));
    g = clampByte(rnd(255.0 * fg));
    b = clampByte(rnd(255.0 * fb));
}

// Five terms sum to the star: a horizontal arm, a vertical arm and two diagonals, each damped with
// distance, plus a round core. At the centre each term is 255, so S = 1275, and S / 4 = 318 is
// capped at alpha 190.
QImage MakeMetallicStar(int W, int H)
{
    QImage img = overlay(W, H);
    const float cx = float(0.35 * W), cy = float(0.30 * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Geometry g = at(x, y, cx, cy);
            const qint64 S = rnd(255 * e(g.dx / (0.05 * W)) * e(g.r / (0.25 * W))) +
                             rnd(255 * e(g.dy / (0.05 * H)) * e(g.r / (0.25 * W))) +
                             rnd(255 * e((g.dx - g.dy) / (0.07 * W)) * e(g.r / (0.22 * W))) +
                             rnd(255 * e((g.dx + g.dy) / (0.07 * W)) * e(g.r / (0.22 * W))) +
                             rnd(255 * e(g.r / (0.08 * W)));
            const int alpha = int(std::min<qint64>(S / 4, 190));
            if (alpha > 0)
                put(img, x, y, qRgba(255, 255, 255, alpha));
        }
    return img;
}

// s is kept in 0.2..4 and scales both every term and the alpha cap A. With 1.6, A = 304 clamps to
// 255. At the centre S = 4 × 408 + 367 = 1999, and 1999 / 4 is capped to 255.
QImage MakeMetallicStarStrong(int W, int H, float s)
{
    QImage img = overlay(W, H);
    s = std::clamp(s, 0.2f, 4.0f);
    const int A = clampByte(rnd(190.0 * s));
    const float cx = float(0.35 * W), cy = float(0.30 * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Geometry g = at(x, y, cx, cy);
            const qint64 S = rnd(255.0 * s * e(g.dx / (0.05 * W)) * e(g.r / (0.28 * W))) +
                             rnd(255.0 * s * e(g.dy / (0.05 * H)) * e(g.r / (0.28 * W))) +
                             rnd(255.0 * s * e((g.dx - g.dy) / (0.07 * W)) * e(g.r / (0.25 * W))) +
                             rnd(255.0 * s * e((g.dx + g.dy) / (0.07 * W)) * e(g.r / (0.25 * W))) +
                             rnd(229.5 * s * e(g.r / (0.06 * W)));
            const int alpha = int(std::min<qint64>(S / 4, A));
            if (alpha > 0)
                put(img, x, y, qRgba(255, 255, 255, alpha));
        }
    return img;
}

// L is the thread's luminance with Rec. 709 weights, and k = 0.65L + 0.35 runs from 0.35 to 1.
// Alpha is later scaled by 0.45k + 0.55, so black thread keeps about 71 % and white thread all of
// it.
QImage MakeAuroraStar(int W, int H, quint32 argb)
{
    QImage img = overlay(W, H);
    const float cx = float(0.35 * W), cy = float(0.30 * H);
    const float L = float(0.2126 * qRed(argb) / 255 + 0.7152 * qGreen(argb) / 255 + 0.0722 * qBlue(argb) / 255);
    const float k = float(0.65 * L + 0.35);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Geometry g = at(x, y, cx, cy);
            float arms = float(e(g.dx / (0.055 * W)) + e(g.dy / (0.055 * H)));
            float diag = float(e((g.dx - g.dy) / (0.075 * W)) + e((g.dx + g.dy) / (0.075 * W)));
            arms = float(arms * e(g.r / (0.48 * W)));
            diag = float(diag * e(g.r / (0.44 * W)));
            // Exponents below 1 lift the faint parts of the arms, which makes them look wider.
            arms = float(std::pow(double(arms), 0.55));
            diag = float(std::pow(double(diag), 0.6));
            const float core = float(e(g.r / (0.065 * W)));
            const qint64 S = rnd(561.0 * arms) + rnd(484.5 * diag) + rnd(280.5 * core);
            int alpha = clampByte(S / 3);
            alpha = clampByte(rnd(alpha * (0.45 * k + 0.55)));
            if (alpha == 0)
                continue;
            // The hue follows the angle around the centre, so the colours run round the star. The
            // value falls from 1 at the centre to 0.75 from 0.55 W outward.
            const float hue = float(std::atan2(double(g.dy), double(g.dx)) / (2 * Pi) + 0.5);
            const float v = std::max(0.0f, float(1 - g.r / (0.55 * W)));
            put(img, x, y, HsvToColor32(hue, 1.0f, float(0.25 * v + 0.75), alpha));
        }
    return img;
}

// The picture grows by the margin p on each side so the halo can spill into neighbouring cells.
// For a 14-pixel cell, p = 3, the picture is 20 pixels, ri = 6.3 and ro = 14.1.
QImage MakeGlow(int W, int H, quint32 argb)
{
    const int p = GlowMargin(W, H);
    const int ow = W + 2 * p, oh = H + 2 * p;
    QImage img = overlay(ow, oh);
    const float cx = float(0.5 * ow), cy = float(0.5 * oh);
    const float ri = float(0.45 * std::min(W, H)), ro = float(ri + 2.6 * p);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            const Geometry g = at(x, y, cx, cy);
            if (g.r > ro)
                continue;
            // t1 is 1 inside ri and falls to 0 at ro, giving the outer fade s1. u2 is a bright rim
            // just outside ri, fading over 0.9p. s3 dims the middle (0.35 at the centre, 1 beyond
            // 1.35ri), so the stitch still shows through.
            const float t1 = clamp01(float((ro - g.r) / double(ro - ri)));
            const float s1 = ss(t1) * ss(t1);
            const float t2 = clamp01(float((g.r - ri) / (0.9 * p)));
            const float u2 = 1 - ss(t2);
            const float t3 = clamp01(float(g.r / (1.35 * ri)));
            const float s3 = ss(t3);
            const float sum = float(155.0 * s1 + 55.0 * u2);
            const float product = float(sum * (0.65 * s3 + 0.35));
            const int alpha = clampByte(rnd(product));
            if (alpha == 0)
                continue;
            // k goes from 0.1 at ri or nearer to 0.85 at ro, mixing the thread colour toward (40,
            // 255, 210). Each channel is then lifted by 20 % of its headroom to white, times s1.
            const double k = std::clamp(0.75 * (1 - t1) + 0.1, 0.0, 1.0);
            int c[3] = {int(rnd(qRed(argb) * (1 - k) + 40 * k)), int(rnd(qGreen(argb) * (1 - k) + 255 * k)),
                        int(rnd(qBlue(argb) * (1 - k) + 210 * k))};
            for (int &ch : c)
                ch = clampByte(ch + rnd((255 - ch) * double(0.2f) * s1));
            put(img, x, y, qRgba(c[0], c[1], c[2], alpha));
        }
    return img;
}

// The dot colour is 90 % white and 10 % thread colour. Each of the seven dots is solid within rho
// and falls linearly to 0 at 2.2 rho. The falloffs are squared and summed into alpha, which is
// clamped at 255.
QImage MakeGlitterDots(int W, int H, quint32 argb)
{
    QImage img = overlay(W, H);
    auto dot = [](int t) { return clampByte(rnd((1 - double(0.1f)) * 255 + double(0.1f) * t)); };
    const QRgb colour = qRgb(dot(qRed(argb)), dot(qGreen(argb)), dot(qBlue(argb)));
    const float rho = std::max(0.55f, float(0.03 * std::min(W, H)));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            qint64 S = 0;
            for (const auto &pt : DotPoints) {
                const Geometry g = at(x, y, float(pt[0] * (W - 1)), float(pt[1] * (H - 1)));
                float f = g.r <= rho ? 1.0f : float(1 - (g.r - rho) / (1.2 * rho));
                f = std::max(0.0f, f);
                S += rnd(255.0 * float(f * f));
            }
            const int alpha = clampByte(S);
            if (alpha > 0)
                put(img, x, y, (colour & 0x00FFFFFFu) | (quint32(alpha) << 24));
        }
    return img;
}

// Nine small star-shaped sparkles; sparkle i is tinted with hue i / 9. Each weight is squared, and
// m keeps the strongest weight at the pixel.
QImage MakeGlitterRainbowDots(int W, int H)
{
    QImage img = overlay(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            qint64 S = 0;
            float m = 0, aR = 0, aG = 0, aB = 0;
            for (int i = 0; i < 9; ++i) {
                const auto &pt = RainbowPoints[size_t(i)];
                const Geometry g = at(x, y, float(pt[0] * (W - 1)), float(pt[1] * (H - 1)));
                const float gx = float(e(g.dx / (0.02 * W))), gy = float(e(g.dy / (0.02 * H)));
                const float g1 = float(e((g.dx - g.dy) / (0.028 * W))), g2 = float(e((g.dx + g.dy) / (0.028 * W)));
                const float fall = std::max(0.0f, float(1 - g.r / (0.155 * W)));
                float w = float(0.62 * (gx + gy) + 0.38 * (g1 + g2));
                w = w * fall;
                w = w * w;
                if (w > 0) {
                    m = std::max(m, w);
                    S += rnd(255.0 * w);
                    int hr, hg, hb;
                    HsvToRgb(float(i) / 9.0f, 1.0f, 1.0f, hr, hg, hb);
                    aR += float(hr) * w;
                    aG += float(hg) * w;
                    aB += float(hb) * w;
                }
            }
            const int alpha = clampByte(S);
            if (alpha == 0)
                continue;
            const float mix = 0.55f * clamp01(m);
            QRgb c = qRgb(255, 255, 255);
            if (aR + aG + aB > 0) {
                // The channel sums are divided by the strongest weight, not by the total, and then
                // mixed toward white by up to 55 %. clampByte keeps any excess at 255.
                auto ch = [&](float a) { return clampByte(rnd(double(a) / m * (1 - mix) + 255.0 * mix)); };
                c = qRgb(ch(aR), ch(aG), ch(aB));
            }
            put(img, x, y, (c & 0x00FFFFFFu) | (quint32(alpha) << 24));
        }
    return img;
}

// A soft disc of radius 0.4 times the smaller side, centred in the cell. Six coloured blobs sit on
// a ring at 0.62 rho, with hues i/6 + 0.08 and saturation 0.75. Each pixel's colour is their
// weighted mean plus a white share cw that is stronger near the centre.
QImage MakeFairyDust(int W, int H)
{
    QImage img = overlay(W, H);
    const float cx = float(0.5 * (W - 1)), cy = float(0.5 * (H - 1));
    const float rho = float(0.4 * std::min(W, H)), rho0 = float(0.6 * rho);
    std::array<QRgb, 6> blobColour;
    std::array<float, 6> bx, by;
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * Pi * i / 6;
        bx[size_t(i)] = float(cx + 0.62 * rho * std::cos(a));
        by[size_t(i)] = float(cy + 0.62 * rho * std::sin(a));
        const float h = float(double(i) / 6 + 0.08);
        blobColour[size_t(i)] = HsvToColor32(h - std::floor(h), 0.75f, 1.0f, 255);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Geometry g = at(x, y, cx, cy);
            if (g.r >= rho)
                continue;
            const float fade =
                g.r <= rho0 ? 1.0f : float(1 - ss(float((g.r - rho0) / std::max(0.0001, double(rho - rho0)))));
            const float gamma = float(e(g.r / std::max(0.0001, 0.3 * rho)));
            float aR = 0, aG = 0, aB = 0, sigma = 0;
            for (size_t i = 0; i < 6; ++i) {
                const double ddx = x - double(bx[i]), ddy = y - double(by[i]);
                const double spread = 0.32 * rho;
                const float w = float(std::exp(-(ddx * ddx + ddy * ddy) / (spread * spread)));
                aR += float(qRed(blobColour[i])) * w;
                aG += float(qGreen(blobColour[i])) * w;
                aB += float(qBlue(blobColour[i])) * w;
                sigma += w;
            }
            const float cw = float(0.18 * gamma + 0.22);
            aR += 255 * cw;
            aG += 255 * cw;
            aB += 255 * cw;
            sigma += cw;
            const float t = float(0.16 * gamma + 0.06);
            auto ch = [&](float a) {
                const int c = sigma > 0 ? clampByte(rnd(double(a) / sigma)) : 255;
                return clampByte(rnd(c * (1 - double(t)) + 255.0 * t));
            };
            const float amount = clamp01(0.35f * sigma);
            // Alpha gathers a centre peak, a base of 90 and the blob weight, is faded toward the
            // rim, and is capped at 170.
            const int alpha = int(std::clamp<qint64>(rnd((65.0 * gamma + 90 + 30.0 * amount) * fade), 0, 170));
            if (alpha > 0)
                put(img, x, y, qRgba(ch(aR), ch(aG), ch(aB), alpha));
        }
    return img;
}

// Cell (x, y) of the raster is drawn at pixel (x W, y H) of the picture.
void DrawEffects(QImage &picture, const StitchRaster &raster, const TColorDictionary &colors,
                 const QList<qint32> &charsUsed, TColor32 background, int W, int H, float strength)
{
    if (picture.isNull() || raster.pixels.empty() || W <= 0 || H <= 0)
        return;
    // Cells in the background colour get no effect.
    const quint32 bg = OpaqueKey(ColorToARGB(background.value));
    std::array<QHash<quint32, QImage>, 8> overlays;
    for (const auto &[key, info] : colors) {
        // Only colours whose symbol entry in charsUsed is exactly 1 get an overlay.
        if (info.symbolIndex < 0 || info.symbolIndex >= charsUsed.size() || charsUsed[info.symbolIndex] != 1)
            continue;
        const int kind = GetGlitterEffect(&colors, key);
        if (kind == 0)
            continue;
        const quint32 argb = ColorToARGB(key.value), k = OpaqueKey(argb);
        // One overlay per kind and opaque colour. Kinds that ignore the colour are still built
        // once for each colour.
        if (overlays[size_t(kind)].contains(k))
            continue;
        QImage o;
        switch (kind) {
        case fxAuroraStar: o = MakeAuroraStar(W, H, argb); break;
        case fxMetallicStar: o = MakeMetallicStar(W, H); break;
        case fxMetallicStarStrong: o = MakeMetallicStarStrong(W, H, strength); break;
        case fxGlow: o = MakeGlow(W, H, argb); break;
        case fxGlitterDots: o = MakeGlitterDots(W, H, argb); break;
        case fxGlitterRainbowDots: o = MakeGlitterRainbowDots(W, H); break;
        // Any other kind in 1..7 not named above gets fairy dust.
        default: o = MakeFairyDust(W, H); break;
        }
        overlays[size_t(kind)].insert(k, o);
    }
    bool any = false;
    for (const auto &o : overlays)
        any = any || !o.isEmpty();
    // Skips the raster walk when no used colour has an effect.
    if (!any)
        return;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const quint32 q = raster.at(x, y);
            if (q == bg)
                continue;
            const quint32 key = OpaqueKey(q);
            // Kinds are tried from 1 to 7, and the first overlay found for the colour is the only
            // one drawn.
            for (int kind = 1; kind <= 7; ++kind) {
                const auto it = overlays[size_t(kind)].constFind(key);
                if (it == overlays[size_t(kind)].cend())
                    continue;
                // Half the extra width: 0 for cell-sized overlays, and the glow margin p for the
                // glow, which centres the glow on the cell. For 14-pixel cells, (20 - 14) / 2 = 3.
                const int margin = (it->width() - W) / 2;
                BlendOver(*it, picture, x * W - margin, y * H - margin);
                break;
            }
        }
}
