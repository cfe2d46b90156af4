/*
 * Shared helpers: colour display names, file dates, units, fabric-count grid sizes, picture
 * scaling, aspect-keeping enlargement, making pixels opaque and rich text. Scaling runs
 * ResampleInto or ResampleIntoGaussian, which pick a kernel, into Resample, which converts to
 * ARGB32 and clips both rectangles. Resample then copies nearest pixels or filters in two passes,
 * with weights that Taps computes for each destination row and column. Fabric counts pass between
 * GetGridOfFabricCount and GetFabricCountOfGrid as table values tagged in their sixth decimal.
 */
#include "document/base/utils.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "document/base/textcodec.h"
#include "document/base/types.h"

namespace {

struct FabricRow {
    int count;
    double mm;  // 25.4 / count cut to five decimals
};

// Sorted by count; with AsIndex the callers use the 1-based position in this table instead of the
// count.
constexpr FabricRow FabricTable[FabricCountRows] = {
    {9, 2.82222},  {10, 2.54},    {11, 2.30909}, {12, 2.11666}, {13, 1.95384}, {14, 1.81428},
    {15, 1.69333}, {16, 1.5875},  {18, 1.41111}, {20, 1.27},    {22, 1.15454}, {25, 1.016},
};

// Added to a table value so that its sixth decimal is 1, for example count 14 gives 1.81428 +
// 0.000001 = 1.814281, which GetFabricCountOfGrid recognises as picked from the table.
constexpr double FabricTag = 0.000001;

// Converts in place; a null image is left as it is.
QImage &EnsureArgb32(QImage &image)
{
    if (!image.isNull() && image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    return image;
}

// ---- resampling -------------------------------------------------------------

constexpr double Pi = 3.14159265358979323846;

// Normalised sinc; the value at 0 is its limit, which avoids dividing by zero.
double Sinc(double x)
{
    if (x == 0)
        return 1;
    const double px = Pi * x;
    return std::sin(px) / px;
}

struct Kernel {
    double radius;
    std::function<double(double)> weight;
};

// Sinc windowed by a Hamming window of radius 3; the weight is zero from |x| = 3 on.
Kernel HammingSinc()
{
    constexpr double R = 3;
    return {R, [](double x) {
                if (std::abs(x) >= R)
                    return 0.0;
                return Sinc(x) * (0.54 + 0.46 * std::cos(Pi * x / R));
            }};
}

// Gaussian with sigma 0.5, cut off at distance 2.
Kernel Gaussian()
{
    constexpr double Sigma = 0.5, R = 2;
    return {R, [](double x) { return std::abs(x) >= R ? 0.0 : std::exp(-(x * x) / (2 * Sigma * Sigma)); }};
}

struct Tap {
    int first;                   // source index of weights[0], relative to the source rectangle
    std::vector<double> weights; // normalised
};

// For each of dn destination samples the source samples of a rectangle of
// sn samples that contribute to it; the kernel widens when shrinking.
std::vector<Tap> Taps(int sn, int dn, const Kernel &k)
{
    std::vector<Tap> taps(static_cast<size_t>(dn));
    // Source samples per destination sample; when shrinking the kernel is stretched by this factor
    // so that it also averages. For sn = 10, dn = 5: scale = stretch = 2 and the Hamming support
    // becomes 6.
    const double scale = double(sn) / dn;
    const double stretch = std::max(1.0, scale);
    const double support = k.radius * stretch;
    for (int d = 0; d < dn; ++d) {
        // The centre of destination sample d in source coordinates; for d = 0 in the example above
        // it is 0.5, so taps run from -5 to 6.
        const double centre = (d + 0.5) * scale - 0.5;
        // Both ends lie strictly inside the support, where the kernel can be non-zero; indices may
        // fall outside the rectangle and are clamped when read.
        const int first = int(std::floor(centre - support)) + 1;
        const int last = int(std::ceil(centre + support)) - 1;
        Tap &t = taps[size_t(d)];
        t.first = first;
        double sum = 0;
        for (int s = first; s <= last; ++s) {
            const double w = k.weight((s - centre) / stretch);
            t.weights.push_back(w);
            sum += w;
        }
        // With no weights or weights that cancel to zero, the sample takes the nearest source
        // sample, clamped into the rectangle, so the division below never divides by zero.
        if (sum == 0 || t.weights.empty()) {
            t.first = std::clamp(int(std::floor(centre + 0.5)), 0, sn - 1);
            t.weights.assign(1, 1.0);
            sum = 1;
        }
        // Normalising keeps a flat area at its own colour.
        for (double &w : t.weights)
            w /= sum;
    }
    return taps;
}

int ClampByte(double v)
{
    // Rounds half up and clamps, since the negative lobes of the sinc can overshoot below 0 or
    // above 255.
    return std::clamp(int(std::floor(v + 0.5)), 0, 255);
}

// Clips both rectangles; false when nothing is left to draw.
bool ClipRects(const QImage &src, const QImage &dst, QRect &sr, QRect &dr)
{
    if (src.isNull() || dst.isNull())
        return false;
    // Clipping comes before the scale is measured, so a rectangle that overhangs its image is
    // scaled from its clipped part only.
    sr = sr.intersected(src.rect());
    dr = dr.intersected(dst.rect());
    return !sr.isEmpty() && !dr.isEmpty();
}

void ResampleNearest(const QImage &src, QImage &dst, const QRect &sr, const QRect &dr)
{
    for (int y = 0; y < dr.height(); ++y) {
        // Samples at pixel centres: with 4 source rows into 8, destination row 3 reads int(3.5 * 4
        // / 8) = 1. The min keeps the last row in range.
        const int sy = sr.top() + std::min(sr.height() - 1, int((y + 0.5) * sr.height() / dr.height()));
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(dr.top() + y));
        for (int x = 0; x < dr.width(); ++x) {
            const int sx = sr.left() + std::min(sr.width() - 1, int((x + 0.5) * sr.width() / dr.width()));
            out[dr.left() + x] = in[sx];
        }
    }
}

void ResampleKernel(const QImage &src, QImage &dst, const QRect &sr, const QRect &dr, const Kernel &k)
{
    const std::vector<Tap> tx = Taps(sr.width(), dr.width(), k);
    const std::vector<Tap> ty = Taps(sr.height(), dr.height(), k);
    // Horizontal pass over every source row of the rectangle, four channels as doubles.
    const int sh = sr.height(), dw = dr.width();
    // The horizontal pass result: every source row of the rectangle at destination width, channels
    // in the order alpha, red, green, blue, which the vertical pass reads.
    std::vector<double> rows(size_t(sh) * size_t(dw) * 4);
    for (int y = 0; y < sh; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sr.top() + y));
        double *out = &rows[size_t(y) * size_t(dw) * 4];
        for (int x = 0; x < dw; ++x) {
            const Tap &t = tx[size_t(x)];
            double a = 0, r = 0, g = 0, b = 0;
            for (size_t i = 0; i < t.weights.size(); ++i) {
                // Taps beyond the source rectangle repeat its edge pixel, not the pixels of the
                // image around it.
                const int sx = std::clamp(t.first + int(i), 0, sr.width() - 1);
                const QRgb p = in[sr.left() + sx];
                const double w = t.weights[i];
                a += w * qAlpha(p);
                r += w * qRed(p);
                g += w * qGreen(p);
                b += w * qBlue(p);
            }
            out[4 * x] = a;
            out[4 * x + 1] = r;
            out[4 * x + 2] = g;
            out[4 * x + 3] = b;
        }
    }
    for (int y = 0; y < dr.height(); ++y) {
        const Tap &t = ty[size_t(y)];
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(dr.top() + y));
        for (int x = 0; x < dw; ++x) {
            double c[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < t.weights.size(); ++i) {
                const int sy = std::clamp(t.first + int(i), 0, sh - 1);
                const double *p = &rows[(size_t(sy) * size_t(dw) + size_t(x)) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    c[ch] += t.weights[i] * p[ch];
            }
            // Channels are filtered without premultiplying; c[0] is alpha as stored by the first
            // pass.
            out[dr.left() + x] = qRgba(ClampByte(c[1]), ClampByte(c[2]), ClampByte(c[3]), ClampByte(c[0]));
        }
    }
}

void Resample(const QImage &source, QImage &dest, QRect sr, QRect dr, bool nearest, const Kernel &k)
{
    EnsureArgb32(dest);
    // A converted local copy, so Source itself keeps its format.
    const QImage src = source.isNull() || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    if (!ClipRects(src, dest, sr, dr))
        return;
    if (nearest)
        ResampleNearest(src, dest, sr, dr);
    else
        ResampleKernel(src, dest, sr, dr, k);
}

}  // namespace

QString GetColorDisplayName(const TColorInfo &Info, int ColorNameLanguage)
{
    // The first non-empty name of the list, or the colour number when all are empty.
    const auto first = [&](std::initializer_list<const QString *> names) {
        for (const QString *n : names)
            if (!n->isEmpty())
                return *n;
        return Info.colorID;
    };
    switch (ColorNameLanguage) {
    case 0: return first({&Info.colorNameEN, &Info.colorNameDE});
    case 1: return first({&Info.colorNameDE, &Info.colorNameEN});
    case 2: return first({&Info.colorNameFR, &Info.colorNameEN, &Info.colorNameDE});
    default: return Info.colorID;
    }
}

QString GetFileDateText(const QString &FileName)
{
    const QFileInfo fi(FileName);
    if (FileName.isEmpty() || !fi.exists())
        return textcodec::formatFileDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    return textcodec::formatFileDate(fi.lastModified().toLocalTime());
}

QString GetMyDocumentsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

float InchToMm(float Value)
{
    return float(double(Value) * 25.4);
}

int GetFabricCountOfGrid(double Grid, bool AsIndex)
{
    const double a = std::abs(Grid);
    // The fraction in millionths; a fraction that rounds to a whole one counts as 0. For 1.814281
    // this gives 814281, whose last digit 1 marks a tagged value.
    qint64 micro = num::Round((a - std::trunc(a)) * 1000000);
    if (micro == 1000000)
        micro = 0;
    if (micro % 10 != 1)
        return 0;
    const double rounded = num::RoundToDecimals(Grid, 5);
    // The tag is rounded away and the value compared with a tolerance of one in the fifth decimal
    // to absorb rounding.
    for (int i = 0; i < FabricCountRows; ++i)
        if (std::abs(rounded - FabricTable[i].mm) <= 0.00001)
            return AsIndex ? i + 1 : FabricTable[i].count;
    return 0;
}

double GetGridOfFabricCount(int Value, bool AsIndex)
{
    // Out-of-range indices and unknown counts give 0.
    if (AsIndex)
        return Value >= 1 && Value <= FabricCountRows ? FabricTable[Value - 1].mm + FabricTag : 0;
    for (const FabricRow &row : FabricTable)
        if (row.count == Value)
            return row.mm + FabricTag;
    return 0;
}

void ResampleInto(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect, bool Nearest,
                  bool ClearFirst, TColor32 BackgroundColor)
{
    // Fills all of Dest, not only DestRect, and only when Dest already exists.
    if (ClearFirst && !Dest.isNull()) {
        EnsureArgb32(Dest);
        Dest.fill(BackgroundColor.value);
    }
    Resample(Source, Dest, SourceRect, DestRect, Nearest, HammingSinc());
}

void ResampleIntoGaussian(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect,
                          bool Nearest)
{
    Resample(Source, Dest, SourceRect, DestRect, Nearest, Gaussian());
}

bool FitBitmapCompare(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect,
                      TColor32 BackColor)
{
    if (Source.isNull() || Dest.isNull())
        return false;
    QRect sr = SourceRect, dr = DestRect;
    if (!ClipRects(Source, Dest, sr, dr))
        return false;
    const int sw = sr.width(), sh = sr.height(), dw = dr.width(), dh = dr.height();
    int scaledW, scaledH;
    // Compares the aspects by cross-multiplying in 64 bits. For a 4 x 2 source into 10 x 10 the
    // height limits nothing, so the picture becomes 10 x 5.
    if (qint64(dw) * sh > qint64(dh) * sw) {
        scaledW = num::MulDiv(dh, sw, sh);
        scaledH = dh;
    } else {
        scaledW = dw;
        scaledH = num::MulDiv(dw, sh, sw);
    }
    if (scaledW < sw || scaledH < sh)
        return false;

    const QImage src = Source.format() == QImage::Format_ARGB32 ? Source : Source.convertToFormat(QImage::Format_ARGB32);
    EnsureArgb32(Dest);
    // Only DestRect is cleared; pixels outside it keep their values.
    for (int y = dr.top(); y <= dr.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(Dest.scanLine(y)) + dr.left(), dw, BackColor.value);

    // Centres the scaled picture: in the example y0 = top + 2 and y1 = top + 7.
    const int x0 = std::max(dr.left(), dr.left() + (dw - scaledW) / 2);
    const int y0 = std::max(dr.top(), dr.top() + (dh - scaledH) / 2);
    const int x1 = std::min(dr.left() + dw, x0 + scaledW);
    const int y1 = std::min(dr.top() + dh, y0 + scaledH);
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return true;
    std::vector<int> xs(size_t(sw) + 1), ys(size_t(sh) + 1);
    // Column i covers xs[i] up to xs[i + 1], so neighbouring columns share a boundary and the
    // cells tile the area without gaps or overlap.
    for (int i = 0; i <= sw; ++i)
        xs[size_t(i)] = x0 + num::MulDiv(i, x1 - x0, sw);
    for (int j = 0; j <= sh; ++j)
        ys[size_t(j)] = y0 + num::MulDiv(j, y1 - y0, sh);

    const auto row = [&](int j) { return reinterpret_cast<const QRgb *>(src.constScanLine(sr.top() + j)) + sr.left(); };
    // Equal rows form one band and equal neighbouring pixels one run, each filled once; the pixels
    // drawn are the same as for one fill per source pixel.
    for (int j = 0; j < sh;) {
        // A band: this row and the equal rows directly below it.
        const QRgb *first = row(j);
        int j2 = j + 1;
        while (j2 < sh && std::equal(first, first + sw, row(j2)))
            ++j2;
        // A band that maps to no destination rows is skipped.
        if (ys[size_t(j)] < ys[size_t(j2)]) {
            for (int i = 0; i < sw;) {
                int i2 = i + 1;
                while (i2 < sw && first[i2] == first[i])
                    ++i2;
                const int from = xs[size_t(i)], count = xs[size_t(i2)] - from;
                if (count > 0)
                    for (int y = ys[size_t(j)]; y < ys[size_t(j2)]; ++y)
                        std::fill_n(reinterpret_cast<QRgb *>(Dest.scanLine(y)) + from, count, first[i]);
                i = i2;
            }
        }
        j = j2;
    }
    return true;
}

void MakeOpaque(QImage &Bitmap, TColor32 Color)
{
    if (Bitmap.isNull())
        return;
    EnsureArgb32(Bitmap);
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) {
            const QRgb v = p[x];
            const int a = qAlpha(v);
            if (a == 255)
                continue;
            // The test is on the whole 32-bit value, so any non-zero value, opaque black included,
            // paints its colour.
            if (Color.value != 0)
                p[x] = 0xFF000000u | (Color.value & 0x00FFFFFFu);
            else if (a == 0)
                p[x] = 0xFF000000u | (v & 0x00FFFFFFu);
            else {
                // Undoes premultiplying with rounding: alpha 128 and a channel of 64 give (64 *
                // 255 + 64) / 128 = 128.
                const auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
                p[x] = qRgba(un(qRed(v)), un(qGreen(v)), un(qBlue(v)), 255);
            }
        }
    }
}

QString GetRichEditText(const QTextDocument &Edit)
{
    return Edit.toHtml();
}

QVariant TRichTextDocument::loadResource(int type, const QUrl &name)
{
    // Only data: addresses, with the scheme compared in any case, reach the base loader; any other
    // resource gives an empty value and is not loaded.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    return QVariant();
}

void SetRichEditText(TRichTextDocument &Edit, const QString &Text)
{
    // Qt's guess decides whether the text is read as rich text or as plain lines.
    if (Qt::mightBeRichText(Text))
        Edit.setHtml(Text);
    else
        Edit.setPlainText(Text);
}
