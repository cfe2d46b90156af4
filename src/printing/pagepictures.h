#pragma once
// Logos, banners and the header and footer pictures of pages.
#include <QRect>
#include <QSize>

#include "document/settings/printsettings.h"
#include "printing/printcontext.h"

class QImage;

// The header and footer pictures; designPages picks the design pages' pair
// or the other pages' pair.
void DrawHeaderFooterPicture(PrintContext &ctx, bool designPages);
// The logo at the right of the page foot; maxHeightPx <= 0: no limit.
void DrawLogoRight(PrintContext &ctx, int maxHeightPx);

// What the picture routines read besides the layout: the profile's picture
// settings and two choices of the run.
struct PagePictureSettings {
    const TPrintSettings *print = nullptr;
    bool border = false;     // "Border" is on: the logo keeps clear of it
    bool exporting = true;   // page pictures rather than a printer
};

// Logo height in pixels when the logo is switched on, else 0.
double LogoHeightPx(const TPreview &layout, const TPrintSettings &print);
// Where a logo of `picture` size goes: right edge `right`, top at the border
// top (or 0), bottom limited by maxTop when that is not 0.
QRect LogoRect(const TPreview &layout, QSize picture, double logoHeightPx, int borderTop, int right, int maxTop);
// The same centred on the page with its bottom at `top`.
QRect LogoCenterRect(const TPreview &layout, QSize picture, double logoHeightPx, int borderTop, int top);
// Banner width in pixels: BannerWidth millimetres, never wider than the page.
int BannerWidthPx(const TPreview &layout, int bannerWidthMm, bool exporting);
// The design pages' header or footer banner as the layout measures it: 0 x 0
// unless it is switched on and its picture is set; BannerWidth millimetres
// wide, its height by the picture's proportions, both scaled down to the page width.
QSize DesignBannerSizePx(const TPreview &layout, const TPrintSettings &print, TImageType kind);
// Header (top) or footer (bottom) rectangle of a banner of `picture` size.
QRect BannerRect(const TPreview &layout, QSize picture, int bannerWidthPx, bool centred, bool footer);

// Draws a picture into a rectangle over white, so transparent parts print white.
void DrawPictureOnWhite(QPainter &canvas, const QImage &picture, const QRect &target);

void DrawLogo(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int right, int maxTop);
void DrawLogoRight(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int maxTop);
void DrawLogoCenter(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, int top);
void DrawHeaderFooterPicture(QPainter &canvas, const TPreview &layout, const PagePictureSettings &s, bool designPage);

// The picture settings of a run.
PagePictureSettings PagePicturesOf(const PrintContext &ctx);
