/*
 * Holds the picture wizard's window-free arithmetic: stitch counts from millimetres, aspect
 * fitting, crop rectangles, the zoom scale and the per-pixel picture steps. The functions keep no
 * state between calls. StitchSize builds on FitRectToAspect and InitialStitches on
 * CalcPixelForSize. The crop functions work in picture pixels inside Bounds at the origin and
 * return whole-pixel rectangles, using the local helpers to normalise, clamp and keep one pixel.
 * The picture functions hand back RGB32 images.
 */
#include "conversion/wizardmath.h"

#include "document/base/numeric.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace wizardmath {

int CalcPixelForSize(double PixelSizeMm, double PictureSizeMm)
{
    // A zero or negative grid gives 0 stitches instead of a division by zero. Example: 1.8 mm into
    // 250 mm is floor(138.89) = 138.
    if (PixelSizeMm <= 0)
        return 0;
    // A tiny epsilon keeps 250 / 1.8 style quotients that are exact in
    // decimal from dropping a stitch through binary rounding.
    return int(std::floor(PictureSizeMm / PixelSizeMm + 1e-9));
}

QRect FitRectToAspect(const QRect &Source, const QRect &Target)
{
    // An empty source has no aspect, so the whole target size is returned.
    if (Source.width() <= 0 || Source.height() <= 0)
        return QRect(0, 0, Target.width(), Target.height());
    const double sourceRatio = double(Source.width()) / Source.height();
    const double targetRatio = Target.height() > 0 ? double(Target.width()) / Target.height() : 0;
    // Example: source 400 x 300 (1.333) into 100 x 100 (1.0): the target is not wider, so 100 x
    // floor(100 / 1.333) = 100 x 75. A target of zero height gives ratio 0 and takes this
    // width-filling branch.
    if (targetRatio > sourceRatio)
        return QRect(0, 0, int(std::floor(Target.height() * sourceRatio)), Target.height());
    return QRect(0, 0, Target.width(), int(std::floor(Target.width() / sourceRatio)));
}

QSize StitchSize(const QSize &Picture, int N)
{
    const QRect r = FitRectToAspect(QRect(QPoint(0, 0), Picture), QRect(0, 0, N, N));
    // Picture 1000 x 5 at N = 100 fits to 100 x 0, raised here to 100 x 1.
    return QSize(std::max(1, r.width()), std::max(1, r.height()));
}

int MaxStitches(const QSize &Picture)
{
    return std::clamp(std::max(Picture.width(), Picture.height()), 2, 32767);
}

QSize SizeInMm(int GridHundredths, const QSize &Stitches)
{
    // Integer arithmetic: 180 x 138 / 100 is exactly 248.4, never 248.40000001.
    auto up = [](qint64 a) { return int((a + 99) / 100); };
    // Ceiling division in 64 bits: grid 180, 138 stitches gives 24840, and (24840 + 99) / 100 =
    // 249 mm.
    return QSize(up(qint64(GridHundredths) * Stitches.width()), up(qint64(GridHundredths) * Stitches.height()));
}

quint32 SizeLabelColor(bool FixedFormat, const QSizeF &PlannedMm, double GridMm, const QSize &DesignMm)
{
    if (!FixedFormat)
        return 0xFFFFFF;
    // The checks run in order and the last match wins, so two spare grid steps on one side
    // override the too-large colour. Example: planned 250 x 200, grid 1.8, design 249 x 150: no
    // side too small; 200 - 3.6 >= 150, so the result is 8576511.
    quint32 color = 9568157;
    if (PlannedMm.width() < DesignMm.width() || PlannedMm.height() < DesignMm.height())
        color = 12107775;
    if (PlannedMm.width() - 2 * GridMm >= DesignMm.width() || PlannedMm.height() - 2 * GridMm >= DesignMm.height())
        color = 8576511;
    return color;
}

int InitialStitches(bool FixedFormat, double GridMm, double PlannedWidthMm, double PlannedHeightMm)
{
    if (!FixedFormat)
        return 100;
    // Example: fixed, grid 1.8, planned 250 x 200: the larger side 250 gives 138 stitches; never
    // fewer than 2.
    return std::max(2, CalcPixelForSize(GridMm, std::max(PlannedWidthMm, PlannedHeightMm)));
}

bool PictureSizeAccepted(const QSize &Size)
{
    // The 64-bit product keeps 50000 x 50000 from overflowing int.
    return Size.isValid() && qint64(Size.width()) * Size.height() <= MaxPicturePixels;
}

QSize GhostSize(const QSize &Adjusted)
{
    const int w = Adjusted.width(), h = Adjusted.height();
    const int l = std::max(w, h);
    if (l <= 1920)
        return Adjusted;
    // Example: 4000 x 3000 has larger side 4000, giving 1920 x 1440; the integer division
    // truncates.
    return QSize(int(qint64(w) * 1920 / l), int(qint64(h) * 1920 / l));
}

int ZoomIndexForRows(int Rows)
{
    if (Rows >= 250)
        return 1;
    if (Rows >= 150)
        return 2;
    return 6;
}

QRectF InitialCrop(const QSize &Picture, bool FixedFormat, double AspectWidth, double AspectHeight)
{
    const int W = Picture.width(), H = Picture.height();
    const QRectF whole(0, 0, W, H);
    if (!FixedFormat || Picture.isEmpty())
        return whole;
    // A non-positive aspect side counts as 1. Example: picture 400 x 300 at 1:1 gives a = 300 <=
    // 400, a 300 x 300 square at (50, 0).
    const double r = (AspectWidth <= 0 ? 1.0 : AspectWidth) / (AspectHeight <= 0 ? 1.0 : AspectHeight);
    int a = int(num::Round(H * r)), b = H;
    // Too wide for the picture: the width is filled instead. Example: 300 x 400 at 2:1 gives a =
    // 800, so 300 x 150 placed at (0, 125).
    if (a > W) {
        b = std::min(int(num::Round(W / r)), H);
        a = W;
    }
    a = std::max(1, a);
    b = std::max(1, b);
    const int c = std::max(0, (W - a) / 2), e = std::max(0, (H - b) / 2);
    // The min keeps right and bottom inside the picture.
    return QRectF(QPointF(c, e), QPointF(c + std::min(a, W - c), e + std::min(b, H - e)));
}

namespace {

// Whole-pixel rectangle (left, top, right, bottom) inside 0..W x 0..H.
struct Edges {
    int left, top, right, bottom;
    QRectF rect() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }
};

QRectF Normalised(double l, double t, double r, double b)
{
    return QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b)));
}

QRectF ClampedInto(const QRectF &R, const QRectF &B)
{
    const auto cx = [&](double v) { return std::clamp(v, B.left(), B.right()); };
    const auto cy = [&](double v) { return std::clamp(v, B.top(), B.bottom()); };
    return Normalised(cx(R.left()), cy(R.top()), cx(R.right()), cy(R.bottom()));
}

// No width or height left: one pixel, inside the picture.
void AtLeastOnePixel(Edges &e, int W, int H)
{
    // The extra pixel is capped at the picture's edge.
    if (e.left >= e.right)
        e.right = std::min(e.left + 1, W);
    if (e.top >= e.bottom)
        e.bottom = std::min(e.top + 1, H);
}

// Euclid's algorithm; ResizeCrop calls it only with both values at least 1.
int Gcd(int a, int b) { return b == 0 ? a : Gcd(b, a % b); }

}  // namespace

QRectF ResizeCrop(const QRectF &Rect, int Handle, const QPointF &Point, const QRectF &Bounds, const QSizeF &Planned)
{
    const int W = int(Bounds.width()), H = int(Bounds.height());
    // The rectangle the drag proposes: the dragged edges at the point.
    double nl = Rect.left(), nt = Rect.top(), nr = Rect.right(), nb = Rect.bottom();
    if (Handle & HandleLeft)
        nl = Point.x();
    if (Handle & HandleRight)
        nr = Point.x();
    if (Handle & HandleTop)
        nt = Point.y();
    if (Handle & HandleBottom)
        nb = Point.y();
    // Old supplies the corner that stays and New the corner that moves; both are first clamped
    // into Bounds.
    const QRectF Old = ClampedInto(Rect.normalized(), Bounds);
    const QRectF New = ClampedInto(Normalised(nl, nt, nr, nb), Bounds);
    if (Planned.isEmpty()) {
        // Free: the rectangle grows outwards to whole pixels.
        Edges e{int(std::clamp<qint64>(num::Floor(New.left()), 0, W)), int(std::clamp<qint64>(num::Floor(New.top()), 0, H)),
                int(std::clamp<qint64>(num::Ceil(New.right()), 0, W)), int(std::clamp<qint64>(num::Ceil(New.bottom()), 0, H))};
        AtLeastOnePixel(e, W, H);
        return e.rect();
    }
    // Fixed: the aspect as whole millimetres in lowest terms.
    int rx = int(num::Round(Planned.width())), ry = int(num::Round(Planned.height()));
    if (rx < 1 || ry < 1) {
        rx = ry = 1;
    } else {
        const int g = Gcd(rx, ry);
        rx /= g;
        ry /= g;
    }
    // The corner that stays (from the old rectangle), the corner that moves
    // (from the new one) and the directions the rectangle grows in.
    double ax, ay, mx, my;
    int xdir, ydir;
    const bool left = Handle & HandleLeft, top = Handle & HandleTop, right = Handle & HandleRight,
               bottom = Handle & HandleBottom;
    // Left-top anchors the bottom-right corner, left alone or with bottom anchors top-right, top
    // alone or with right anchors bottom-left, and the rest anchors top-left.
    if (left && top) {
        ax = Old.right(), ay = Old.bottom(), mx = New.left(), my = New.top(), xdir = -1, ydir = -1;
    } else if (left) {
        ax = Old.right(), ay = Old.top(), mx = New.left(), my = New.bottom(), xdir = -1, ydir = 1;
    } else if (top && !bottom) {
        ax = Old.left(), ay = Old.bottom(), mx = New.right(), my = New.top(), xdir = 1, ydir = -1;
    } else {
        ax = Old.left(), ay = Old.top(), mx = New.right(), my = New.bottom(), xdir = 1, ydir = 1;
    }
    Q_UNUSED(right);
    const auto roundX = [W](double v) { return int(std::clamp<qint64>(num::Round(v), 0, W)); };
    const auto roundY = [H](double v) { return int(std::clamp<qint64>(num::Round(v), 0, H)); };
    const int iax = roundX(ax), iay = roundY(ay), imx = roundX(mx), imy = roundY(my);
    int w = std::max(1, std::abs(imx - iax)), h = std::max(1, std::abs(imy - iay));
    // The room from the anchor to the picture edge in the direction of growth.
    const int maxW = std::max(1, xdir < 0 ? iax : W - iax), maxH = std::max(1, ydir < 0 ? iay : H - iay);
    // t is the height that matches w, u the width that matches h. Example at 3:2 with w = 90, h =
    // 50: t = 60 and u = 75; |60 - 50| = 10 beats |75 - 90| = 15, giving 90 x 60.
    const int t = std::max(1, w * ry / rx), u = std::max(1, h * rx / ry);
    int width, height;
    if (std::abs(t - h) <= std::abs(u - w)) {
        width = w;
        height = t;
    } else {
        width = u;
        height = h;
    }
    if (width > maxW) {
        width = maxW;
        height = std::max(1, width * ry / rx);
    }
    // Fitting the height can raise the width again, so the width check repeats after it.
    if (height > maxH) {
        height = maxH;
        width = std::max(1, height * rx / ry);
    }
    if (width > maxW) {
        width = maxW;
        height = std::max(1, width * ry / rx);
    }
    // Spans from the anchor in the growth directions and truncates to whole pixels.
    const QRectF spanned = ClampedInto(Normalised(iax, iay, iax + width * xdir, iay + height * ydir), Bounds);
    Edges e{int(spanned.left()), int(spanned.top()), int(spanned.right()), int(spanned.bottom())};
    AtLeastOnePixel(e, W, H);
    return e.rect();
}

QRectF MoveCrop(const QRectF &Rect, const QPointF &Delta, const QRectF &Bounds, const QSizeF &Planned)
{
    // The rectangle keeps its size and stays inside; dragged against an edge it stops there.
    const int W = int(Bounds.width()), H = int(Bounds.height());
    // The size is kept, rounded, between 1 and the picture's size.
    const int width = int(std::clamp<qint64>(num::Round(Rect.width()), 1, W));
    const int height = int(std::clamp<qint64>(num::Round(Rect.height()), 1, H));
    qint64 left, top;
    if (Planned.isEmpty()) {
        // Free: the moved position is rounded. Left 3 moved by 0.5 gives round(3.5) = 4.
        left = num::Round(Rect.left() + Delta.x());
        top = num::Round(Rect.top() + Delta.y());
    } else {
        // Fixed: the rounded delta is added to the rounded position. Left 3 moved by 0.5 gives 3 +
        // round(0.5) = 3.
        left = std::clamp<qint64>(num::Round(Rect.left()), 0, W) + num::Round(Delta.x());
        top = std::clamp<qint64>(num::Round(Rect.top()), 0, H) + num::Round(Delta.y());
    }
    // Left stays within 0 .. W - width and top within 0 .. H - height, so the size survives a drag
    // against an edge.
    return QRectF(int(std::clamp<qint64>(left, 0, W - width)), int(std::clamp<qint64>(top, 0, H - height)), width,
                  height);
}

double TrackZoom(int Position)
{
    // Example: -4 gives 3 and 4 gives 1 / 3.
    if (Position < 0)
        return 1 + std::abs(Position) / 2.0;
    return 1 / (1 + Position / 2.0);
}

QString ZoomLabel(double Factor)
{
    // 1 / 3 gives lround(33.3) = 33, shown as "33%".
    return QString::number(int(std::lround(Factor * 100))) + QLatin1Char('%');
}

QImage AdjustPicture(const QImage &Picture, int Brightness, int Contrast, int Saturation)
{
    // Converting first gives every result RGB32, the neutral case included, and lets scan lines be
    // read as QRgb.
    QImage out = Picture.convertToFormat(QImage::Format_RGB32);
    if (Brightness == 0 && Contrast == 100 && Saturation == 100)
        return out;
    const double c = Contrast / 100.0, s = Saturation / 100.0;
    auto clamp = [](double v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Brightness, then contrast, then saturation, with clamping only at the end. Example:
            // 200 at contrast 150 gives (200 - 128) * 1.5 + 128 = 236.
            double r = qRed(line[x]) + Brightness, g = qGreen(line[x]) + Brightness, b = qBlue(line[x]) + Brightness;
            r = (r - 128) * c + 128;
            g = (g - 128) * c + 128;
            b = (b - 128) * c + 128;
            const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
            r = lum + (r - lum) * s;
            g = lum + (g - lum) * s;
            b = lum + (b - lum) * s;
            line[x] = qRgb(clamp(r), clamp(g), clamp(b));
        }
    }
    return out;
}

QImage Resample(const QImage &Picture, const QSize &Size)
{
    if (Picture.isNull() || Size.isEmpty())
        return QImage();
    // Converting before scaling gives the smooth scaler a known format, and converting after keeps
    // the result RGB32.
    return Picture.convertToFormat(QImage::Format_RGB32)
        .scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void MakeOpaqueWhite(QImage &Picture)
{
    if (!Picture.hasAlphaChannel()) {
        // Without alpha nothing changes colour; only the format is set.
        Picture = Picture.convertToFormat(QImage::Format_RGB32);
        return;
    }
    Picture = Picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(Picture.scanLine(y));
        for (int x = 0; x < Picture.width(); ++x)
            if (qAlpha(line[x]) != 255)
                line[x] = qRgb(255, 255, 255);
    }
    // Every pixel is opaque here, so dropping the alpha channel changes no colour.
    Picture = Picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace wizardmath
