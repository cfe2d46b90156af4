/*
 * Paints the parts of a design page onto a QPainter: grid lines with rulers and numbers,
 * back-stitch lines with their colour marks, French knots, colour, ambient and mystery-background
 * frames, the logo's place and the page number. DesignPagePainter keeps references to the canvas,
 * layout, document, model and options, and its own state is only the chain of the last back stitch
 * drawn (m_prevEnd, m_prevColor, m_hasPrev). Back stitches of one run must therefore go through
 * one painter in order for continuing lines to share a mark. Positions are worked out in design
 * pixels (cells times grid size, from pageArea and halfCellPoint) and moved onto the canvas by
 * gridOrigin minus the page area's top-left.
 */
#include "printing/designpage.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "document/base/numeric.h"
#include "document/color/colorspace.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"
#include "document/symbols/symbolfonts.h"
#include "preview/stitchtextures.h"
#include "printing/drawroutines.h"
#include "printing/pagepictures.h"
#include "printing/printunits.h"

using num::Floor;
using num::RoundInt;
using num::Trunc;

namespace {

// Only red, green and blue are copied, so the resulting QColor is always opaque.
QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

// The ellipse filling the box from (l, t) up to, not including, (r, b): Qt's
// one-pixel outline reaches one pixel past the rectangle it is given.
QRect ellipseBox(int l, int t, int r, int b) { return QRect(l, t, r - l - 1, b - t - 1); }

// Pens narrower than one pixel still draw a one-pixel line.
QPen linePen(TColor c, double width)
{
    QPen pen(qc(c));
    // Trunc then int: a width of 0.6 becomes 0 and is raised to 1.
    pen.setWidth(std::max(1, int(Trunc(width))));
    // Flat caps end each line at its end points instead of stretching it by half the pen width.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

QImage DesignRasterImage(const DesignModel &model)
{
    // At least 1×1, so a model with no cells still gives a valid, all-white image.
    QImage image(std::max(1, model.width()), std::max(1, model.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < model.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The alpha byte is set to full, so each FinalBitmap value becomes an opaque pixel in the
        // RGB32 row.
        for (int x = 0; x < model.width(); ++x)
            line[x] = 0xFF000000u | model.FinalBitmap.at(x, y);
    }
    return image;
}

GridLineClass GridLineClassOf(int number)
{
    // Ten is tested first because every multiple of ten is also one of five: 20 is thick, 15
    // medium, 0 thick.
    if (number % 10 == 0)
        return GridLineClass::Thick;
    if (number % 5 == 0)
        return GridLineClass::Medium;
    return GridLineClass::Thin;
}

DesignPagePainter::DesignPagePainter(QPainter &canvas, const TPreview &layout, const TStitch &doc,
                                     const DesignModel &model, const DesignPageOptions &options)
    : m_canvas(canvas), m_layout(layout), m_doc(doc), m_model(model), m_opt(options)
{
}

QPoint DesignPagePainter::gridOrigin(const TMyPage &page) const
{
    // The ruler border is reserved on this side only for the leftmost or topmost page, or when
    // rulers go on every page or the design frame is on.
    const bool L = page.isLeft || m_layout.RulerOnEveryPage || m_opt.designFrame;
    const bool T = page.isTop || m_layout.RulerOnEveryPage || m_opt.designFrame;
    return QPoint(page.xOffcetPx + (L ? m_layout.RulerBorderPx : 0), page.yOffcetPx + (T ? m_layout.RulerBorderPx : 0));
}

QRect DesignPagePainter::pageArea(const TMyPage &page) const
{
    // Both corners are cell edges in design pixels; with gw = 10 and cells 0 to 9 the area runs
    // from 0 to right() = 100, so a stitch lying on the far edge still counts as inside.
    const double gw = m_layout.gridWidthPx, gh = m_layout.gridHeightPx;
    return QRect(QPoint(RoundInt(page.cellXFirst * gw), RoundInt(page.cellYFirst * gh)),
                 QPoint(RoundInt((page.cellXLast + 1) * gw), RoundInt((page.cellYLast + 1) * gh)));
}

QPoint DesignPagePainter::halfCellPoint(QPoint h) const
{
    // Half-cell units: h.x() = 3 with a 10-pixel cell gives RoundInt(30) / 2 = 15; the halving
    // happens after rounding, in integers.
    return QPoint(RoundInt(h.x() * m_layout.gridWidthPx) / 2, RoundInt(h.y() * m_layout.gridHeightPx) / 2);
}

const TColorInfo *DesignPagePainter::entryOf(TColor key) const { return m_doc.Colors.find(ColorKey(key)); }

bool DesignPagePainter::seriesPasses(TColor key) const
{
    // A negative filter lets every colour pass.
    if (m_opt.seriesFilter < 0)
        return true;
    const TColorInfo *e = entryOf(key);
    // A colour missing from the palette fails any set filter.
    return e && e->colorSeriesMarker == m_opt.seriesFilter;
}

TColor DesignPagePainter::corrected(TColor c) const
{
    // Without a CMYK entry for the colour it is returned unchanged.
    if (m_opt.cmyk)
        if (const TCMYK *k = m_doc.CMYK.find(ColorKey(c)))
            return k->RGBColor;
    return c;
}

TColor DesignPagePainter::fillColor(TColor k, const TColorInfo *e) const
{
    // The correction belongs to the thread: where the thread has one, it is
    // what the cell prints, over a symbol background colour as well.
    if (m_opt.cmyk)
        if (const TCMYK *cmyk = m_doc.CMYK.find(ColorKey(k)))
            return cmyk->RGBColor;
    // Reached only when no CMYK correction applied, so a correction always wins over the symbol
    // background colour.
    if (m_opt.useSymbolBackgroundColors && e)
        return KeyColor(e->symbolBackgroundColor);
    return k;
}

bool DesignPagePainter::symbolFor(const TColorInfo *e, QString &symbol) const
{
    // No character table, no entry or a negative index means no symbol.
    if (!e || !m_doc.chars || e->symbolIndex < 0)
        return false;
    const auto &used = m_doc.chars->CharsUsed;
    // A zero in CharsUsed marks a slot that carries no symbol.
    if (e->symbolIndex >= used.size() || used[e->symbolIndex] == 0)
        return false;
    // SafeGetChar is called with the index plus one.
    symbol = QString(m_doc.chars->SafeGetChar(e->symbolIndex + 1));
    return true;
}

void DesignPagePainter::drawTextTopLeft(int x, int y, const QString &text)
{
    // QPainter::drawText places the baseline at the point; adding the ascent makes y the top of
    // the text.
    m_canvas.drawText(QPoint(x, y + QFontMetrics(m_canvas.font(), m_canvas.device()).ascent()), text);
}

void DesignPagePainter::PrintGridAndRuler(const TMyPage &page)
{
    // A page without cells draws nothing, not even rulers.
    if (page.cellsX <= 0 || page.cellsY <= 0)
        return;
    QFont font(QStringLiteral("Arial"));
    printunits::SetCanvasFontSize(font, 12, m_opt.exporting, m_layout.pixelsPerMmX, m_layout.pixelsPerInchX);
    m_canvas.setFont(font);
    m_canvas.setBrush(Qt::NoBrush);
    const bool L = page.isLeft || m_layout.RulerOnEveryPage || m_opt.designFrame;
    const bool T = page.isTop || m_layout.RulerOnEveryPage || m_opt.designFrame;
    const QPoint o = gridOrigin(page);
    const int gridW = int(Trunc(page.cellsX * m_layout.gridWidthPx));
    const int gridH = int(Trunc(page.cellsY * m_layout.gridHeightPx));
    const int rb = m_layout.RulerBorderPx;
    // Tick lengths follow the class: with a ruler border of 40 they are 40, 20 and 10.
    auto style = [&](int number, TColor &color, double &width, int &tick) {
        switch (GridLineClassOf(number)) {
        case GridLineClass::Thick:
            color = m_doc.GridPrintThickLineColor(), width = m_layout.ThickLinesPx, tick = rb;
            break;
        case GridLineClass::Medium:
            color = m_doc.GridPrintMediumLineColor(), width = m_layout.MediumLinesPx, tick = rb / 2;
            break;
        case GridLineClass::Thin:
            color = m_doc.GridPrintThinLineColor(), width = m_layout.ThinLinesPx, tick = rb / 4;
            break;
        }
    };
    // Grid line `n` from `edge` (where the ruler meets the grid) to `end`: the
    // ruler's tick pointing `outward` when this side has a ruler, the line, and
    // at every tenth line the ruler's number, placed by `numberAt`.
    auto gridLine = [&](int n, bool ruler, QPoint edge, QPoint outward, QPoint end, auto numberAt) {
        TColor color;
        double width = 1;
        int tick = 0;
        style(n, color, width, tick);
        // Ruler ticks are always black and take the same width as the grid line of that number.
        if (m_opt.printRuler && ruler) {
            m_canvas.setPen(linePen(TColor(0), width));
            m_canvas.drawLine(edge + outward * tick, edge);
        }
        if (m_opt.printGrid) {
            m_canvas.setPen(linePen(color, width));
            m_canvas.drawLine(edge, end);
        }
        if (n % 10 == 0 && n > 0 && ruler && m_opt.printRuler) {
            m_canvas.setPen(Qt::black);
            const QString text = QString::number(n);
            const QPoint at = numberAt(text);
            drawTextTopLeft(at.x(), at.y(), text);
        }
    };
    // cellsY + 1 lines close the bottom; the number is the design row (cellYFirst + i), so thick
    // lines keep their place across pages.
    for (int i = 0; i <= page.cellsY; ++i) {
        const int y = o.y() + int(Trunc(i * m_layout.gridHeightPx));
        gridLine(page.cellYFirst + i, L, QPoint(o.x(), y), QPoint(-1, 0), QPoint(o.x() + gridW, y),
                 [&](const QString &) { return QPoint(o.x() - rb, y); });
    }
    for (int j = 0; j <= page.cellsX; ++j) {
        const int x = o.x() + int(Trunc(j * m_layout.gridWidthPx));
        gridLine(page.cellXFirst + j, T, QPoint(x, o.y()), QPoint(0, -1), QPoint(x, o.y() + gridH),
                 [&](const QString &text) {
                     const int w = QFontMetrics(m_canvas.font(), m_canvas.device()).horizontalAdvance(text);
                     // Column numbers end left of their line by the text width plus one
                     // millimetre's worth of pixels, their top at the ruler's outer edge.
                     return QPoint(x - (w + int(Trunc(m_layout.pixelsPerMmX))), o.y() - rb);
                 });
    }
}

void DesignPagePainter::PrintBackStitchLine(const TMyPage &page, const TBackStitch &stitch, bool useGivenColor,
                                            TColor givenColor, bool firstOfShape)
{
    // save/restore keeps this method's pen, brush and font from reaching later drawing.
    m_canvas.save();
    const TColor k = useGivenColor ? givenColor : stitch.Color;
    const TColorInfo *e = entryOf(k);
    // With symbol background colours the line takes that colour; corrected() then looks up the
    // CMYK entry of that colour, not of the thread.
    TColor c = k;
    if (m_opt.useSymbolBackgroundColors && e)
        c = KeyColor(e->symbolBackgroundColor);
    QPoint a = halfCellPoint(stitch.FromPoint), b = halfCellPoint(stitch.ToPoint);
    // A zero-length stitch is remembered before clipping, because after it a == b cannot tell a
    // dot from a clipped-away touch.
    const bool point = a == b;
    const QRect area = pageArea(page);
    // A stitch that only touches this page's edge lies on the page beside it:
    // no dot and no colour mark here, so it is never shown on both.
    if (ClipLineToRectInPlace(a, b, area.left(), area.top(), area.right(), area.bottom()) && (point || a != b)) {
        // Moves design pixels onto the canvas.
        const QPoint shift = gridOrigin(page) - area.topLeft();
        // Without colours the grey comes from the thread key k, not from the background-colour
        // substitute.
        const TColor lineColor = m_opt.useColors ? corrected(c) : GrayOf(k);
        QPen pen(qc(lineColor));
        pen.setWidth(std::max(1, m_layout.BackStitchLinesPx));
        pen.setCapStyle(Qt::RoundCap);
        m_canvas.setPen(pen);
        m_canvas.drawLine(a + shift, b + shift);
        // For a given colour (a shape) only the shape's first segment gets a mark; otherwise a
        // mark is drawn unless this line starts where the previous one ended in the same colour.
        const bool mark = useGivenColor ? firstOfShape : (!m_hasPrev || a != m_prevEnd || k != m_prevColor);
        if (mark) {
            const double dx = a.x() - b.x(), dy = a.y() - b.y();
            const double len = std::sqrt(dx * dx + dy * dy);
            // Unit vector from b back to a; zero components skip the division, which keeps a
            // single-point stitch from dividing by zero.
            const double ux = dx != 0 ? dx / len : 0, uy = dy != 0 ? dy / len : 0;
            const double t = m_layout.gridWidthPx * 2 / 3;
            // The mark sits two thirds of a cell along the line from a: gw = 12 gives t = 8, and a
            // = (0,0), b = (30,0) gives ux = -1 and centre x = 8.
            const QPoint centre = a + shift + QPoint(int(Floor(-t * ux)), int(Floor(-t * uy)));
            // Half a cell each way, so the ellipse is one cell in size.
            const int hw = RoundInt(m_layout.gridWidthPx) / 2, hh = RoundInt(m_layout.gridHeightPx) / 2;
            m_canvas.setPen(QPen(Qt::black, 1));
            m_canvas.setBrush(m_opt.useColors ? qc(lineColor) : QColor(Qt::white));
            if (m_opt.backSymbol)
                m_canvas.drawEllipse(ellipseBox(centre.x() - hw, centre.y() - hh, centre.x() + hw + 1, centre.y() + hh + 1));
            QString symbol;
            if (m_doc.PrintSettings.symbolSize != 0 && m_opt.backSymbol && symbolFor(e, symbol)) {
                // The symbol is two thirds of the cell height.
                const int height = RoundInt(m_layout.gridHeightPx * 2) / 3;
                QFont font = CellHeightFont(m_doc.chars->FontSettings().FontName,
                                            m_doc.chars->FontSettings().FontStyle & fsBold, std::max(1, height));
                m_canvas.setFont(font);
                const QFontMetrics fm(font, m_canvas.device());
                const int cx = fm.horizontalAdvance(symbol), cy = fm.height();
                const int H = RoundInt(m_layout.gridHeightPx);
                // The mark carries the colour's variant as its cells and legend row do.
                TSymbolVariantInfo variant;
                const bool withVariant = variantOf(e, variant);
                const QPoint markAt(centre.x() - hw + RoundInt(H * 0.15), centre.y() - hh - 10 + RoundInt(H * 0.08));
                const int markHeight = RoundInt(height * 1.35);
                // An automatic variant colour contrasts with the line colour, or with white when
                // printing without colours.
                const TColor under = m_opt.useColors ? lineColor : TColor::fromRgb(255, 255, 255);
                // Painting order decides the layering: the variant goes under the symbol unless
                // DrawAbove.
                if (withVariant && !variant.DrawAbove)
                    drawVariant(e, variant, markAt, markHeight, under);
                m_canvas.setFont(font);
                m_canvas.setBrush(Qt::NoBrush);
                m_canvas.setPen(m_opt.useColors ? qc(KeyColor(e->symbolColor)) : QColor(Qt::black));
                drawTextTopLeft(centre.x() - cx / 2, centre.y() - cy / 2 - 10 + RoundInt(H * 0.05), symbol);
                if (withVariant && variant.DrawAbove)
                    drawVariant(e, variant, markAt, markHeight, under);
            }
        }
        // The chain only advances for stitches that were drawn on this page.
        m_prevEnd = b;
        m_prevColor = stitch.Color;
        m_hasPrev = true;
    }
    m_canvas.restore();
}

void DesignPagePainter::PrintFrenchKnot(const TMyPage &page, const TFrenchKnot &knot)
{
    const QPoint h = knot.Center;
    // A knot on a page's right or bottom edge belongs to the next page, except
    // on the design's own last edge, where no next page would print it.
    const int xEnd = 2 * page.cellXLast + 2 + (page.cellXLast + 1 >= m_model.width() ? 1 : 0);
    const int yEnd = 2 * page.cellYLast + 2 + (page.cellYLast + 1 >= m_model.height() ? 1 : 0);
    if (h.x() < 2 * page.cellXFirst || h.x() >= xEnd || h.y() < 2 * page.cellYFirst || h.y() >= yEnd)
        return;
    TColor c = knot.Color;
    // The symbol background colour replaces the knot's colour before the CMYK lookup in
    // corrected().
    if (const TColorInfo *e = entryOf(c); e && m_opt.useSymbolBackgroundColors)
        c = KeyColor(e->symbolBackgroundColor);
    const QRect area = pageArea(page);
    const QPoint p = halfCellPoint(h) + gridOrigin(page) - area.topLeft();
    const TColor fill = m_opt.useColors ? corrected(c) : GrayOf(c);
    m_canvas.save();
    m_canvas.setPen(QPen(qc(fill), 1));
    m_canvas.setBrush(qc(fill));
    // The knot's radius is a third of a cell: a 12-pixel cell gives 4.
    const int rx = RoundInt(m_layout.gridWidthPx) / 3, ry = RoundInt(m_layout.gridHeightPx) / 3;
    m_canvas.drawEllipse(ellipseBox(p.x() - rx, p.y() - ry, p.x() + rx, p.y() + ry));
    m_canvas.restore();
}

void DesignPagePainter::PrintColorFrame(const TMyPage &page, TColor color)
{
    const QPoint o = gridOrigin(page);
    const int gw = int(Trunc(page.cellsX * m_layout.gridWidthPx)), gh = int(Trunc(page.cellsY * m_layout.gridHeightPx));
    const int rb = m_layout.RulerBorderPx;
    // The coloured rectangle covers the grid plus a ruler border on both sides, then the grid
    // itself is whitened over it.
    m_canvas.fillRect(QRect(page.xOffcetPx, page.yOffcetPx, gw + 2 * rb, gh + 2 * rb), qc(color));
    m_canvas.fillRect(QRect(o.x(), o.y(), gw, gh), Qt::white);
}

QRect DesignPagePainter::gridRect(const TMyPage &page) const
{
    const QPoint o = gridOrigin(page);
    return QRect(o.x(), o.y(), int(Trunc(page.cellsX * m_layout.gridWidthPx)),
                 int(Trunc(page.cellsY * m_layout.gridHeightPx)));
}

void DesignPagePainter::PrintAmbientFrame(const TMyPage &page, const QImage &picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return;
    const QImage frame = BuildAmbientFrameBitmap(picture, 10, 10, m_doc.PrintSettings.FrameMm, m_doc.designGrid)
                             .convertToFormat(QImage::Format_RGB32);
    const QRect g = gridRect(page);
    const int rb = m_layout.RulerBorderPx;
    m_canvas.save();
    m_canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The frame picture is stretched over the grid and both ruler borders with smooth scaling.
    m_canvas.drawImage(QRect(page.xOffcetPx, page.yOffcetPx, g.width() + 2 * rb, g.height() + 2 * rb), frame);
    m_canvas.restore();
    // Whitened after the frame so the cells are drawn on white.
    m_canvas.fillRect(g, Qt::white);
}

void DesignPagePainter::PrintMysteryBackground(const TMyPage &page)
{
    const QImage &picture = FImages().ImageMysteryBackground;
    // Without a loaded mystery background nothing is drawn.
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return;
    m_canvas.save();
    m_canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_canvas.drawImage(gridRect(page), picture);
    m_canvas.restore();
}

QRect DesignPagePainter::logoRect(const TMyPage &page, QImage *logo) const
{
    const TPrintSettings &ps = m_doc.PrintSettings;
    // No logo set: an empty rectangle, and logo is left untouched.
    if (!ps.IsBannerImageSet(itLogo, false))
        return {};
    QImage picture;
    ps.AssignBannerImage(&picture, itLogo, false);
    // The logo's rectangle with its right edge at right and its top at the top border when borders
    // are used.
    auto endingAt = [&](int right) {
        return LogoRect(m_layout, picture.size(), LogoHeightPx(m_layout, ps), m_opt.border ? m_layout.borderTop : 0,
                        right, 0);
    };
    QRect r = endingAt(m_layout.pagewidthReal - (m_opt.border ? m_layout.borderRight : 0));
    // Beside a legend as wide as the design the logo ends where the design
    // does, unless it would then cover the title lines or start left of the
    // page (a design narrower than logo and title): it keeps the page's right.
    if (m_opt.legendSize) {
        const QRect atDesign = endingAt(RoundInt(gridOrigin(page).x() + page.cellsX * m_layout.gridWidthPx));
        // The design-aligned place is only taken when it starts at or right of where the title
        // lines end.
        if (atDesign.left() >= titleLinesRight())
            r = atDesign;
    }
    // The picture is only handed out when the caller passes a pointer.
    if (logo)
        *logo = picture;
    return r;
}

bool DesignPagePainter::variantOf(const TColorInfo *e, TSymbolVariantInfo &variant) const
{
    // Variant marks need the option on, not PatternKeeper mode, a variant number of at least 1, a
    // colour that passes the series filter and a variant FindSymbolVariant knows.
    return e && m_opt.printSymbolVariants && !m_opt.patternKeeper && e->symbolVariant >= 1 &&
           (m_opt.seriesFilter < 0 || e->colorSeriesMarker == m_opt.seriesFilter) && FindSymbolVariant(e->symbolVariant, variant);
}

void DesignPagePainter::drawVariant(const TColorInfo *e, const TSymbolVariantInfo &variant, QPoint at, int height,
                                    TColor background)
{
    TColor mark = KeyColor(e->symbolVariantColor);
    // Without colours every variant mark is grey; otherwise the stored colour, unless it is
    // AutoVariantColor.
    if (!m_opt.useColors)
        mark = TColor::fromRgb(176, 176, 176);
    else if (e->symbolVariantColor == AutoVariantColor)
        mark = WinColor(GetContrastSymbolColor(ColorToColor32(background), variant, m_doc.BwDecisionLevel));
    m_canvas.save();
    m_canvas.setBrush(Qt::NoBrush);
    m_canvas.setFont(CellHeightFont(SymbolFontFamily(), false, std::max(1, height)));
    m_canvas.setPen(qc(mark));
    // SymbolCode is drawn as one UTF-16 character in the symbol font.
    drawTextTopLeft(at.x(), at.y(), QString(QChar(char16_t(variant.SymbolCode))));
    m_canvas.restore();
}

void DesignPagePainter::PrintPageNumber(int n, int total)
{
    if (!m_opt.pageNumbers)
        return;
    QFont font(QStringLiteral("Arial"));
    printunits::SetCanvasFontSize(font, 12, m_opt.exporting, m_layout.pixelsPerMmX, m_layout.pixelsPerInchX);
    m_canvas.setFont(font);
    m_canvas.setPen(Qt::black);
    // With page 3 of 12 this reads "Page: 3/12" in the caller's word.
    const QString text = m_opt.pageWord +
                         QStringLiteral(": %1/%2").arg(n).arg(total);
    const QFontMetrics fm(font, m_canvas.device());
    const int cx = fm.horizontalAdvance(text), cy = fm.height();
    // Centres the text: a 2000-pixel page and 200-pixel text give 2000 − 1100 = 900.
    const int x = m_layout.pagewidthReal - (m_layout.pagewidthReal + cx) / 2;
    // The text is centred vertically 5 mm above the bottom border.
    const int y = m_layout.pageheightReal - RoundInt(5 * m_layout.pixelsPerMmX) - m_layout.borderBottom - cy / 2;
    drawTextTopLeft(x, y, text);
}
