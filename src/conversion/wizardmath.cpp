#include "conversion/wizardmath.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace wizardmath {

int CalcPixelForSize(double PixelSizeMm, double PictureSizeMm)
{
    if (PixelSizeMm <= 0)
        return 0;
    // A tiny epsilon keeps 250 / 1.8 style quotients that are exact in
    // decimal from dropping a stitch through binary rounding.
    return int(std::floor(PictureSizeMm / PixelSizeMm + 1e-9));
}

QRect FitRectToAspect(const QRect &Source, const QRect &Target)
{
    if (Source.width() <= 0 || Source.height() <= 0)
        return QRect(0, 0, Target.width(), Target.height());
    const double sourceRatio = double(Source.width()) / Source.height();
    const double targetRatio = Target.height() > 0 ? double(Target.width()) / Target.height() : 0;
    if (targetRatio > sourceRatio)
        return QRect(0, 0, int(std::floor(Target.height() * sourceRatio)), Target.height());
    return QRect(0, 0, Target.width(), int(std::floor(Target.width() / sourceRatio)));
}

QSize StitchSize(const QSize &Picture, int N)
{
    const QRect r = FitRectToAspect(QRect(QPoint(0, 0), Picture), QRect(0, 0, N, N));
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
    return QSize(up(qint64(GridHundredths) * Stitches.width()), up(qint64(GridHundredths) * Stitches.height()));
}

quint32 SizeLabelColor(bool FixedFormat, const QSizeF &PlannedMm, double GridMm, const QSize &DesignMm)
{
    if (!FixedFormat)
        return 0xFFFFFF;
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
    return std::max(2, CalcPixelForSize(GridMm, std::max(PlannedWidthMm, PlannedHeightMm)));
}

bool PictureSizeAccepted(const QSize &Size)
{
    return Size.isValid() && qint64(Size.width()) * Size.height() <= MaxPicturePixels;
}

QSize GhostSize(const QSize &Adjusted)
{
    const int w = Adjusted.width(), h = Adjusted.height();
    const int l = std::max(w, h);
    if (l <= 1920)
        return Adjusted;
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
    const QRectF whole(0, 0, Picture.width(), Picture.height());
    if (!FixedFormat || AspectWidth <= 0 || AspectHeight <= 0 || Picture.isEmpty())
        return whole;
    const QRect fit = FitRectToAspect(QRect(0, 0, int(std::lround(AspectWidth * 100)), int(std::lround(AspectHeight * 100))),
                                      QRect(QPoint(0, 0), Picture));
    const QSizeF size(std::max(1, fit.width()), std::max(1, fit.height()));
    return QRectF(QPointF((Picture.width() - size.width()) / 2, (Picture.height() - size.height()) / 2), size);
}

QRectF ResizeCrop(const QRectF &Rect, int Handle, const QPointF &Point, const QRectF &Bounds, double Aspect)
{
    double left = Rect.left(), top = Rect.top(), right = Rect.right(), bottom = Rect.bottom();
    const double px = std::clamp(Point.x(), Bounds.left(), Bounds.right());
    const double py = std::clamp(Point.y(), Bounds.top(), Bounds.bottom());
    if (Handle & HandleLeft)
        left = std::min(px, right - 1);
    if (Handle & HandleRight)
        right = std::max(px, left + 1);
    if (Handle & HandleTop)
        top = std::min(py, bottom - 1);
    if (Handle & HandleBottom)
        bottom = std::max(py, top + 1);
    if (Aspect <= 0)
        return QRectF(QPointF(left, top), QPointF(right, bottom));

    // With a fixed aspect the width leads, except when only top or bottom moved.
    const bool horizontal = Handle & (HandleLeft | HandleRight);
    double w = right - left, h = bottom - top;
    if (horizontal)
        h = w / Aspect;
    else
        w = h * Aspect;
    // Room left in the directions the rectangle grows.
    const double roomW = (Handle & HandleLeft) ? right - Bounds.left()
                        : (Handle & HandleRight) ? Bounds.right() - left
                                                 : Bounds.right() - left;
    const double roomH = (Handle & HandleTop) ? bottom - Bounds.top() : Bounds.bottom() - top;
    if (w > roomW) {
        w = roomW;
        h = w / Aspect;
    }
    if (h > roomH) {
        h = roomH;
        w = h * Aspect;
    }
    if (Handle & HandleLeft)
        left = right - w;
    else
        right = left + w;
    if (Handle & HandleTop)
        top = bottom - h;
    else
        bottom = top + h;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF MoveCrop(const QRectF &Rect, const QPointF &Delta, const QRectF &Bounds)
{
    QRectF r = Rect.translated(Delta);
    if (r.left() < Bounds.left())
        r.moveLeft(Bounds.left());
    if (r.top() < Bounds.top())
        r.moveTop(Bounds.top());
    if (r.right() > Bounds.right())
        r.moveRight(Bounds.right());
    if (r.bottom() > Bounds.bottom())
        r.moveBottom(Bounds.bottom());
    return r;
}

QString ZoomLabel(double Factor)
{
    return QString::number(int(std::lround(Factor * 100))) + QLatin1Char('%');
}

QImage AdjustPicture(const QImage &Picture, int Brightness, int Contrast, int Saturation)
{
    QImage out = Picture.convertToFormat(QImage::Format_RGB32);
    if (Brightness == 0 && Contrast == 100 && Saturation == 100)
        return out;
    const double c = Contrast / 100.0, s = Saturation / 100.0;
    auto clamp = [](double v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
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
    return Picture.convertToFormat(QImage::Format_RGB32)
        .scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void MakeOpaqueWhite(QImage &Picture)
{
    if (!Picture.hasAlphaChannel()) {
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
    Picture = Picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace wizardmath
