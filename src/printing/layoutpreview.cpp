/*
 * Draws the schematic layout picture. LayoutPreviewCellOf sizes one page cell to the page's aspect
 * ratio and turns printer margins into cell pixels; DrawLayoutPreview then gives each page table
 * entry to a PagePainter, using the key as column and row. The painter derives scale factors from
 * real page pixels to picture pixels and paints in layers: margins, border, white interior,
 * page-number band, title and logo, legend, whole-page fills, design with ruler, and the page
 * number last.
 */
#include "printing/layoutpreview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "document/base/numeric.h"

using num::Ceil;
using num::Floor;
using num::RoundInt;
using num::Trunc;

namespace {

// Rectangles here are given by their four sides, right and bottom excluded.
QRect ltrb(qint64 l, qint64 t, qint64 r, qint64 b) { return QRect(int(l), int(t), int(r - l), int(b - t)); }

// draw sets the geometry fields for one page first; the private methods read them, so they only
// run from draw.
class PagePainter {
public:
    PagePainter(QPainter &canvas, const TPreview &l, const LayoutOptions &o, const LayoutPreviewOptions &v,
                const LayoutPreviewCell &cell)
        : m_canvas(canvas), m_l(l), m_o(o), m_v(v), m_cell(cell)
    {
    }

    void draw(const PagePos &pos, const TMyPage &page);

private:
    void fill(const QRect &r, const QColor &color) { m_canvas.fillRect(r, color); }
    // Keep a right or bottom edge from crossing the inner border.
    int clampR(qint64 x) const { return int(std::min<qint64>(x, m_x1 - m_bR)); }
    int clampB(qint64 y) const { return int(std::min<qint64>(y, m_y1 - m_bB)); }
    void pageNumber(const PagePos &pos, const TMyPage &page);
    void titleBars(int tH, int cH);
    void legend(const PagePos &pos, const TMyPage &page);
    void design(const TMyPage &page);

    QPainter &m_canvas;
    const TPreview &m_l;
    const LayoutOptions &m_o;
    const LayoutPreviewOptions &m_v;
    const LayoutPreviewCell &m_cell;
    // Cell minus margins.
    int m_PW = 0, m_PH = 0;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    // Real page pixels to picture pixels.
    double m_sx = 0, m_sy = 0;
    // Border in picture pixels; all 0 without the border option.
    int m_bL = 0, m_bT = 0, m_bR = 0, m_bB = 0;
};

void PagePainter::draw(const PagePos &pos, const TMyPage &page)
{
    const int W = m_cell.width, H = m_cell.height, c = pos.x(), r = pos.y();
    m_PW = W - m_cell.marginLeft - m_cell.marginRight;
    m_PH = H - m_cell.marginTop - m_cell.marginBottom;
    // x0/y0 start one pixel in and x1/y1 stop one pixel short, so fills up to the exclusive x1/y1
    // leave a one-pixel frame inside the printable part.
    m_x0 = c * W + m_cell.marginLeft + 1;
    m_y0 = r * H + m_cell.marginTop + 1;
    m_x1 = m_x0 + m_PW - 2;
    m_y1 = m_y0 + m_PH - 2;
    m_sx = double(m_PW) / m_l.pagewidthReal;
    m_sy = double(m_PH) / m_l.pageheightReal;
    m_bL = m_bT = m_bR = m_bB = 0;
    if (m_o.border) {
        m_bL = RoundInt(m_l.borderLeft * m_sx);
        m_bT = RoundInt(m_l.borderTop * m_sy);
        m_bR = RoundInt(m_l.borderRight * m_sx);
        m_bB = RoundInt(m_l.borderBottom * m_sy);
    }
    const QRect inner = ltrb(m_x0 + m_bL, m_y0 + m_bT, m_x1 - m_bR, m_y1 - m_bB);

    m_canvas.setPen(Qt::black);
    m_canvas.setBrush(layoutcolors::Margins);
    // The -1 adjustment keeps the outline inside the cell.
    m_canvas.drawRect(ltrb(c * W, r * H, (c + 1) * W, (r + 1) * H).adjusted(0, 0, -1, -1));
    if (m_o.border)
        fill(ltrb(m_x0, m_y0, m_x1, m_y1), m_v.borderColor);
    fill(inner, Qt::white);

    // A 20 x 10 mm band centred at the inner bottom; at 10 px/mm and scale 0.1 that is 20 x 10
    // picture pixels.
    if (m_o.pageNumbers) {
        const double centre = (inner.left() + m_x1 - m_bR) / 2.0;
        const qint64 bottom = Floor(m_y1 - m_bB);
        const qint64 top = Ceil(bottom - 10 * m_l.pixelsPerMmY * m_sy);
        fill(ltrb(Ceil(centre - 10 * m_l.pixelsPerMmX * m_sx), top, Ceil(centre + 10 * m_l.pixelsPerMmX * m_sx), bottom),
             layoutcolors::Grey);
    }
    // Title, comment and logo appear only on the top-left page.
    const int tH = RoundInt(m_l.titleHeightPx * m_sy), cH = RoundInt(m_l.CommentHeightPx * m_sy);
    if (page.isLeft && page.isTop) {
        if (m_o.designWithTitleCom)
            titleBars(tH, cH);
        if (m_v.logo) {
            // The logo ends where the design does (offset, cells and ruler band), but not past the
            // inner right edge.
            const qint64 right = std::min<qint64>(
                Floor(m_x0 + page.xOffcetPx * m_sx + m_l.gridWidthPx * m_sx * page.cellsX + m_l.RulerBorderPx * m_sx),
                m_x1 - m_bR);
            const int top = m_y0 + m_bT;
            fill(ltrb(RoundInt(right - m_l.LogoWidthPrevPx * m_sx), top, right, RoundInt(top + m_l.LogoHeightPrevPx * m_sy)),
                 layoutcolors::Logo);
        }
    }
    legend(pos, page);

    const QRect whole = ltrb(m_x0, m_y0, m_x0 + m_PW - 2, m_y0 + m_PH - 2);
    // Special pages are covered whole, over the legend already drawn.
    switch (page.PrintStitches) {
    case psStitchList:
        fill(whole, layoutcolors::StitchSteps);
        break;
    case psLabels:
        fill(whole, layoutcolors::Labels);
        break;
    case psBookHeader:
    case psBookFooter:
    case psContents:
    case psColorSeriesMap:
        fill(whole, layoutcolors::Grey);
        break;
    default:
        break;
    }
    pageNumber(pos, page);
    // The number is drawn again after the design so it stays on top.
    if (page.cellsX != 0 && page.cellsY != 0) {
        design(page);
        pageNumber(pos, page);
    }
}

// Bars stacked from the inner top, a quarter and a third of the width, each inset within its
// height: tH 20 puts the title from 4 to 18 pixels down.
void PagePainter::titleBars(int tH, int cH)
{
    const int left = m_x0 + m_bL, top = m_y0 + m_bT;
    fill(ltrb(left, top + RoundInt(tH / 5.0), left + m_PW / 4, top + tH - RoundInt(tH / 10.0)), layoutcolors::Title);
    fill(ltrb(left, top + tH + RoundInt(cH / 10.0), left + m_PW / 3, top + tH + cH - RoundInt(cH / 5.0)),
         layoutcolors::Comment);
}

// A third of the printable height tall, centred half the printable size from the cell's corner;
// drawText takes the baseline, hence the ascent.
void PagePainter::pageNumber(const PagePos &pos, const TMyPage &page)
{
    QFont font = m_canvas.font();
    font.setPixelSize(std::max(1, RoundInt(m_PH / 3.0)));
    m_canvas.setFont(font);
    m_canvas.setPen(layoutcolors::PageNumber);
    const QFontMetrics fm(font);
    const QString text = QString::number(page.pageNum);
    const int left = RoundInt(pos.x() * m_cell.width + m_PW / 2.0 - fm.horizontalAdvance(text) / 2.0);
    const int top = RoundInt(pos.y() * m_cell.height + m_PH / 2.0 - fm.height() / 2.0);
    m_canvas.drawText(QPoint(left, top + fm.ascent()), text);
}

void PagePainter::legend(const PagePos &pos, const TMyPage &page)
{
    const TPreview &l = m_l;
    const double sx = m_sx, sy = m_sy;
    // Top legend: only in the first grid row, below title and comment, keycount keys wide and
    // keycols tall.
    if (m_o.position == pTop) {
        if (pos.y() == 0) {
            const int tH = RoundInt(l.titleHeightPx * sy), cH = RoundInt(l.CommentHeightPx * sy);
            fill(ltrb(m_x0 + m_bL, m_y0 + tH + cH + m_bT,
                      RoundInt(std::min<double>(m_x0 + m_bL + l.keyWidthPx * page.keycount * sx, m_x1 - m_bR)),
                      RoundInt(m_y0 + tH + cH + l.keyHeightPx * sy * page.keycols + m_bT)),
                 layoutcolors::Legend);
        }
        return;
    }
    // Separate legend: only on legend-only pages, below the legend heading, one key row taller
    // than keycount, with its own title bars and logo.
    if (m_o.position == pSeparate) {
        if (!page.keysOnly)
            return;
        const int off = l.legendHeadHeight();
        const int top = m_y0 + m_bT + RoundInt(off * sy);
        fill(ltrb(m_x0 + m_bL, top, clampR(Floor(m_x0 + m_bL + page.keycols * l.keyWidthPx * sx)),
                  clampB(RoundInt(top + (page.keycount + 1) * l.keyHeightPx * sy))),
             layoutcolors::Legend);
        titleBars(RoundInt(l.titleHeightLegendPx * sy), RoundInt(l.CommentHeightLegendPx * sy));
        if (m_v.logo) {
            const int right = m_x1 - m_bR, t = m_y0 + m_bT;
            fill(ltrb(RoundInt(right - l.LogoWidthPrevPx * sx), t, right, RoundInt(t + l.LogoHeightPrevPx * sy)),
                 layoutcolors::Logo);
        }
        return;
    }
    if (!page.hasKeys || page.PrintStitches == psBackStitchOnly)
        return;
    // Rulers on every page, or a design frame, indent by the ruler band on all pages instead of
    // only the first column or row.
    const bool every = l.RulerOnEveryPage || m_o.designFrame;
    if (m_o.position == pBottom) {
        const int left = m_x0 + m_bL + ((page.isLeft || every) ? RoundInt(l.RulerBorderPx * sx) : 0);
        const int top = m_y0 + int(Floor(page.keyOffset * sy)) + int(Floor(page.yOffcetPx * sy));
        fill(ltrb(left, top, clampR(RoundInt(left + l.keyWidthPx * page.keycount * sx)),
                  clampB(RoundInt(top + (page.keycols + 1) * l.keyHeightPx * sy))),
             layoutcolors::Legend);
        return;
    }
    // Beside the design (right or left).
    const bool picture = m_o.showLegendPicture && page.isTop;
    const int pH = picture ? RoundInt(l.keyPictureSizeYPx * sy) : 0;
    const int pW = picture ? RoundInt(l.keyPictureSizeXPx * sx) : 0;
    const int g = picture ? RoundInt(pH * 0.1) : 0;
    const int top0 = m_y0 + int(Floor(page.yOffcetPx * sy)) +
                     ((page.isTop || every) ? RoundInt(l.RulerBorderPx * sy) : 0);
    const int left = m_x0 + int(Floor((page.xOffcetPx + page.keyOffset) * sx));
    if (picture)
        fill(ltrb(left, top0, clampR(left + pW), clampB(top0 + pH)), layoutcolors::LegendPicture);
    fill(ltrb(left, top0 + pH + g, clampR(Floor(left + page.keycols * l.keyWidthPx * sx)),
              clampB(RoundInt(top0 + pH + g + (page.keycount + 1) * l.keyHeightPx * sy))),
         layoutcolors::Legend);
}

// Banners are centred when asked but never start left of x0 or end past x1.
void PagePainter::design(const TMyPage &page)
{
    const TPreview &l = m_l;
    const double sx = m_sx, sy = m_sy;
    if (m_v.headerBanner) {
        const int left = m_v.bannerCentered
                             ? std::max<int>(m_x0 + int(Trunc((m_x1 - m_x0) / 2.0 - m_v.headerBannerWidthPx * sy / 2)), m_x0)
                             : m_x0;
        fill(ltrb(left, m_y0, std::min<qint64>(Floor(left + m_v.headerBannerWidthPx * sx - 2), m_x1),
                  Floor(m_y0 + m_v.headerBannerHeightPx * sy - 1)),
             layoutcolors::Banner);
    }
    if (m_v.footerBanner) {
        const int left = m_v.bannerCentered
                             ? std::max<int>(m_x0 + int(Trunc((m_x1 - m_x0) / 2.0 - m_v.footerBannerWidthPx * sy / 2)), m_x0)
                             : m_x0;
        fill(ltrb(left, Floor(m_y1 - m_v.footerBannerHeightPx * sy + 1),
                  std::min<qint64>(Floor(left + m_v.footerBannerWidthPx * sx - 2), m_x1), m_y1),
             layoutcolors::Banner);
    }
    const int left = m_x0 + RoundInt(page.xOffcetPx * sx), top = m_y0 + RoundInt(page.yOffcetPx * sy);
    const int right = clampR(left + RoundInt(l.gridWidthPx * sx * page.cellsX));
    const int bottom = clampB(top + RoundInt(l.gridHeightPx * sy * page.cellsY));
    const double bandX = l.RulerBorderPx * sx, bandY = l.RulerBorderPx * sy;
    // The ruler area is painted first and the design over it, so the ruler shows as bands; with
    // rulers alone, left pages get it one band wider and top pages one band taller.
    if (m_o.printRuler && !m_o.designFrame) {
        fill(ltrb(left, top, page.isLeft ? clampR(Floor(right + bandX)) : right,
                  page.isTop ? clampB(Floor(bottom + bandY)) : bottom),
             layoutcolors::Ruler);
    } else if (m_o.designFrame) {
        int r = clampR(right + RoundInt(bandX)), b = clampB(bottom + RoundInt(bandY));
        if (page.isLeft)
            r = clampR(Floor(r + bandX));
        if (page.isTop)
            b = clampB(Floor(b + bandY));
        fill(ltrb(left, top, r, b), layoutcolors::Ruler);
    }
    // The design keeps its size but shifts right or down by a band, leaving the ruler colour at
    // its left or top.
    int dl = left, dt = top, dr = right, db = bottom;
    if (m_o.printRuler || m_o.designFrame) {
        const bool every = l.RulerOnEveryPage || m_o.designFrame;
        if (every || page.isLeft) {
            dl = int(Floor(dl + bandX));
            dr = clampR(Floor(dr + bandX));
        }
        if (every || page.isTop) {
            dt = int(Floor(dt + bandY));
            db = clampB(Floor(db + bandY));
        }
    }
    fill(ltrb(dl, dt, dr, db),
         page.PrintStitches == psBackStitchOnly ? layoutcolors::BackStitchDesign : layoutcolors::Design);
}

}  // namespace

LayoutPreviewCell LayoutPreviewCellOf(const TPreview &l, const LayoutOptions &o, const LayoutPreviewOptions &v)
{
    LayoutPreviewCell cell;
    if (l.hpages < 1 || l.vpages < 1 || l.pagewidthReal <= 0 || l.pageheightReal <= 0 || l.pixelsPerMmX <= 0 ||
        l.pixelsPerMmY <= 0)
        return cell;
    // Equal shares, then one side shrinks to the page's aspect in millimetres: 300 x 200 with 2 x
    // 1 pages gives 150 x 200, and an A4 ratio near 0.707 is below 0.75, so W becomes 141.
    int W = v.size.width() / l.hpages, H = v.size.height() / l.vpages;
    const double ratio = (l.pagewidthReal / l.pixelsPerMmX) / (l.pageheightReal / l.pixelsPerMmY);
    if (H > 0 && ratio < double(W) / H)
        W = RoundInt(ratio * H);
    else
        H = RoundInt(W / ratio);
    cell.width = W;
    cell.height = H;
    // Margins in mm become cell pixels via pixels per millimetre and the cell-to-page scale;
    // export mode keeps them 0.
    if (!o.exportMode) {
        cell.marginLeft = RoundInt(v.marginLeftMm * l.pixelsPerMmX * W / l.pagewidthReal);
        cell.marginRight = RoundInt(v.marginRightMm * l.pixelsPerMmX * W / l.pagewidthReal);
        cell.marginTop = RoundInt(v.marginTopMm * l.pixelsPerMmY * H / l.pageheightReal);
        cell.marginBottom = RoundInt(v.marginBottomMm * l.pixelsPerMmY * H / l.pageheightReal);
    }
    return cell;
}

QImage DrawLayoutPreview(const TPreview &layout, const LayoutOptions &options, const LayoutPreviewOptions &preview)
{
    QImage picture(preview.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    const LayoutPreviewCell cell = LayoutPreviewCellOf(layout, options, preview);
    // Cells under 3 pixels are left out, since the painter insets one pixel on each side.
    if (layout.mypages.isEmpty() || cell.width < 3 || cell.height < 3)
        return picture;
    QPainter canvas(&picture);
    PagePainter pages(canvas, layout, options, preview, cell);
    for (auto it = layout.mypages.cbegin(); it != layout.mypages.cend(); ++it)
        pages.draw(it.key(), *it);
    return picture;
}
