/*
 * Places and draws a page's logo and its header and footer banners. The pure geometry functions
 * turn the layout's pixels per millimetre, its page size and a picture's proportions into
 * rectangles. The drawing functions load each picture from the print settings, ask for its
 * rectangle and stretch it over white onto the painter. The PrintContext wrappers first check that
 * the run has a canvas and a layout, then gather the settings through PagePicturesOf.
 */
#include "printing/pagepictures.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "document/base/numeric.h"
#include "document/object/stitch.h"

using num::Floor;
using num::Trunc;

double LogoHeightPx(const TPreview &layout, const TPrintSettings &print)
{
    return print.IsBannerImageSet(itLogo, false) ? print.LogoHeight * layout.pixelsPerMmY : 0.0;
}

// The height is the logo height, cut to the room between the border top and maxTop when maxTop is
// set, and the width follows the picture's proportions. Example: a 200 x 100 picture, logo height
// 120, borderTop 10, maxTop 90 gives height 80, ratio 0.5, width 160, so the rectangle runs from
// (right - 160, 10) to (right, 90).
QRect LogoRect(const TPreview &layout, QSize picture, double logoHeightPx, int borderTop, int right, int maxTop)
{
    (void)layout;
    // Rejecting a zero width here keeps the ratio below from dividing by zero.
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const double ratio = double(picture.height()) / picture.width();
    double height = logoHeightPx;
    if (maxTop != 0)
        height = std::min(double(maxTop - borderTop), height);
    const double width = height / ratio;
    return QRect(QPoint(right - int(Trunc(width + 0.5)), borderTop), QPoint(right, int(Trunc(height)) + borderTop));
}

QRect LogoCenterRect(const TPreview &layout, QSize picture, double logoHeightPx, int borderTop, int top)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const double ratio = double(picture.height()) / picture.width();
    // Unlike LogoRect, the room between the border top and top always limits the height, with no
    // zero case.
    const double height = std::min(double(top - borderTop), logoHeightPx);
    const double width = height / ratio;
    const double mid = layout.pagewidthReal / 2.0;
    // Each edge is rounded on its own from the page middle. Example: page width 2480 and logo
    // width 300 give mid 1240, so the logo spans 1090 to 1390.
    return QRect(QPoint(int(Trunc(mid - width / 2 + 0.5)), top - int(Trunc(height))),
                 QPoint(int(Trunc(mid + width / 2 + 0.5)), top));
}

int BannerWidthPx(const TPreview &layout, int bannerWidthMm, bool exporting)
{
    // Exporting floors the pixel width and caps it at the page width in pixels. A printer compares
    // millimetres instead and truncates the pixel width. Example: 100 mm at 11.81 px/mm gives
    // 1181.
    if (exporting) {
        const qint64 w = Floor(layout.pixelsPerMmX * bannerWidthMm);
        return w > layout.pagewidthReal ? layout.pagewidthReal : int(w);
    }
    return layout.pagewidthmm < bannerWidthMm ? layout.pagewidthReal
                                               : int(Trunc(layout.pixelsPerMmX * bannerWidthMm));
}

QSize DesignBannerSizePx(const TPreview &layout, const TPrintSettings &print, TImageType kind)
{
    if (!print.IsBannerImageSet(kind, true))
        return {0, 0};
    QImage picture;
    print.AssignBannerImage(&picture, kind, true);
    if (picture.width() <= 0 || picture.height() <= 0)
        return {0, 0};
    const double wide = print.BannerWidth * layout.pixelsPerMmX;
    qint64 w = Floor(wide), h = Floor(wide * picture.height() / picture.width());
    // A banner wider than the page is shrunk by one factor on both sides, so it keeps its
    // proportions. Example: page 1000 px, w 2000 and a 400 x 100 picture give h 500; f is 0.5, so
    // the result is 1000 x 250.
    if (w > 0 && layout.pagewidthReal < w) {
        const double f = double(layout.pagewidthReal) / w;
        w = Floor(w * f);
        h = Floor(h * f);
    }
    return QSize(int(w), int(h));
}

QRect BannerRect(const TPreview &layout, QSize picture, int bw, bool centred, bool footer)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    // When centred, the banner starts half its width left of the page middle; otherwise it starts
    // at x 0. Its height follows from the width over the picture's aspect ratio.
    const int bx = centred ? int(Trunc(layout.pagewidthReal / 2.0 - bw / 2.0)) : 0;
    const int h = int(Trunc(bw / (double(picture.width()) / picture.height())));
    // A footer sits on the page's bottom edge, and a header hangs from the top.
    if (footer)
        return QRect(QPoint(bx, layout.pageheightReal - h), QPoint(bx + bw, layout.pageheightReal));
    return QRect(QPoint(bx, 0), QPoint(bx + bw, h));
}

void DrawPictureOnWhite(QPainter &canvas, const QImage &picture, const QRect &target)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0 || target.isNull())
        return;
    // The picture is first copied onto opaque white. Its transparent pixels therefore cover
    // whatever lies under the target, instead of letting it show through.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    // The rectangles above name their right and bottom edges as coordinates,
    // which QRect stores one less; the stretch covers up to those edges.
    const QRect to(target.left(), target.top(), target.right() - target.left(), target.bottom() - target.top());
    if (to.width() <= 0 || to.height() <= 0)
        return;
    canvas.save();
    // Smooth scaling is turned on for the stretch only; save and restore keep the caller's hints.
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(to, flat);
    canvas.restore();
}

namespace {

// With the border off, the logo starts at the very top of the page.
int borderTopOf(const TPreview &layout, const PagePictureSettings &s) { return s.border ? layout.borderTop : 0; }

QImage loadPicture(const TPrintSettings &print, TImageType kind, bool designPage)
{
    QImage picture;
    print.AssignBannerImage(&picture, kind, designPage);
    return picture;
}

}  // namespace

void DrawLogo(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int right, int maxTop)
{
    if (!s.print || !s.print->IsBannerImageSet(itLogo, false))
        return;
    const QImage logo = loadPicture(*s.print, itLogo, false);
    const QRect r = LogoRect(layout, logo.size(), LogoHeightPx(layout, *s.print), borderTopOf(layout, s), right, maxTop);
    DrawPictureOnWhite(canvas, logo, r);
}

void DrawLogoRight(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int maxTop)
{
    // The right edge is the page width, moved in by the right border when the border is on.
    DrawLogo(canvas, layout, s, layout.pagewidthReal - (s.border ? layout.borderRight : 0), maxTop);
}

void DrawLogoCenter(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int top)
{
    if (!s.print || !s.print->IsBannerImageSet(itLogo, false))
        return;
    const QImage logo = loadPicture(*s.print, itLogo, false);
    const QRect r = LogoCenterRect(layout, logo.size(), LogoHeightPx(layout, *s.print), borderTopOf(layout, s), top);
    DrawPictureOnWhite(canvas, logo, r);
}

void DrawHeaderFooterPicture(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, bool designPage)
{
    if (!s.print)
        return;
    // One width serves both the header and the footer.
    const int bw = BannerWidthPx(layout, s.print->BannerWidth, s.exporting);
    for (const TImageType kind : {itHeader, itFooter}) {
        // Each kind is skipped when it is not set for this kind of page.
        if (!s.print->IsBannerImageSet(kind, designPage))
            continue;
        const QImage banner = loadPicture(*s.print, kind, designPage);
        DrawPictureOnWhite(canvas, banner,
                           BannerRect(layout, banner.size(), bw, s.print->BannerPositionCentered, kind == itFooter));
    }
}

PagePictureSettings PagePicturesOf(const PrintContext &ctx)
{
    PagePictureSettings s;
    // With no document, print stays null, and every drawing routine then returns without drawing.
    s.print = ctx.doc ? &ctx.doc->PrintSettings : nullptr;
    s.border = ctx.options.border;
    s.exporting = ctx.designPage.exporting;
    return s;
}

void DrawHeaderFooterPicture(PrintContext &ctx, bool designPages)
{
    if (ctx.canvas && ctx.layout)
        DrawHeaderFooterPicture(*ctx.canvas, *ctx.layout, PagePicturesOf(ctx), designPages);
}

void DrawLogoRight(PrintContext &ctx, int maxHeightPx)
{
    if (ctx.canvas && ctx.layout)
        DrawLogoRight(*ctx.canvas, *ctx.layout, PagePicturesOf(ctx), std::max(0, maxHeightPx));
}
