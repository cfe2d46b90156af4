#pragma once
// A schematic picture of the pages a layout gives: one small page per page
// table entry, in the table's grid, with flat coloured areas for margins,
// border, design, ruler, title, comment, logo, banners and legend, and the
// page number in the middle. The print window shows it beside its controls;
// the contents page prints it.
#include <QColor>
#include <QImage>
#include <QSize>

#include "printing/pagelayout.h"

// What the picture needs beyond the layout and its options.
struct LayoutPreviewOptions {
    QSize size{300, 200};  // the picture (the preview control's size)
    // Unprintable margins of the printer page (mm); not used for page pictures.
    double marginLeftMm = 0, marginTopMm = 0, marginRightMm = 0, marginBottomMm = 0;
    bool logo = false;
    bool headerBanner = false, footerBanner = false;  // banners of design pages
    int headerBannerWidthPx = 0, headerBannerHeightPx = 0;
    int footerBannerWidthPx = 0, footerBannerHeightPx = 0;
    bool bannerCentered = false;
    QColor borderColor{227, 227, 227};  // the desktop's light 3-D colour
};

// The colours of the areas, as the print window's colour key shows them.
namespace layoutcolors {
inline const QColor Margins(255, 206, 209);
inline const QColor Grey(153, 153, 153);
inline const QColor Title(0, 107, 194);
inline const QColor Comment(17, 136, 255);
inline const QColor Logo(184, 127, 255);
inline const QColor Banner(214, 197, 255);
inline const QColor Ruler(125, 200, 255);
inline const QColor Design(19, 182, 1);
inline const QColor BackStitchDesign(139, 172, 45);
inline const QColor Legend(255, 222, 36);
inline const QColor LegendPicture(0, 128, 0);
inline const QColor StitchSteps(171, 223, 0);
inline const QColor Labels(255, 130, 0);
inline const QColor PageNumber(0, 0, 255);
}  // namespace layoutcolors

// Size of one page cell of the picture (before margins), and its margins.
struct LayoutPreviewCell {
    int width = 0, height = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};
LayoutPreviewCell LayoutPreviewCellOf(const TPreview &layout, const LayoutOptions &options,
                                      const LayoutPreviewOptions &preview);

// Draws the picture of the layout's page table (white when it is empty).
QImage DrawLayoutPreview(const TPreview &layout, const LayoutOptions &options, const LayoutPreviewOptions &preview);
