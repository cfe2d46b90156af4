// The cells of a design page and the order of its layers.
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "document/base/numeric.h"
#include "document/color/colorspace.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"
#include "document/palettes/palettecatalogue.h"
#include "editor/designsizes.h"
#include "printing/designpage.h"
#include "printing/drawroutines.h"
#include "printing/pagepictures.h"
#include "printing/printunits.h"

using num::RoundInt;
using num::Trunc;

namespace {

// Only the red, green and blue parts are taken, so the QColor is always opaque.
QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

}  // namespace

void DesignPagePainter::PrintDesignPage(const TMyPage &page)
{
    PrintOpeningSteps(page);
    // Key-only pages get the frame, background, header and title, but no cells and no page end.
    if (page.keysOnly)
        return;
    PrintDesignContent(page);
    // The page number and logo follow only for these three stitch modes; any other value ends the
    // page after its content.
    if (page.PrintStitches == psCrossStitchOnly || page.PrintStitches == psBackStitchOnly ||
        page.PrintStitches == psBoth)
        PrintPageEnd(page);
}

void DesignPagePainter::PrintOpeningSteps(const TMyPage &page)
{
    if (m_opt.designFrame) {
        // Mode 1 frames the design in the chosen colour; any other mode derives the frame from the
        // design's raster picture.
        if (m_opt.colorFrameMode == 1)
            PrintColorFrame(page, m_opt.designFrameColor);
        else
            PrintAmbientFrame(page, DesignRasterImage(m_model));
    }
    if (m_opt.mysteryBackground)
        PrintMysteryBackground(page);
    DrawHeaderFooterPicture(m_canvas, m_layout, {&m_doc.PrintSettings, m_opt.border, m_opt.exporting}, true);
    // The title lines go on the top-left page only.
    if (page.isLeft && page.isTop)
        drawTitleLine(page);
}

void DesignPagePainter::PrintDesignContent(const TMyPage &page)
{
    // A page without cells in either direction draws nothing, not even the grid.
    if (page.cellsX <= 0 || page.cellsY <= 0)
        return;
    if (page.PrintStitches == psCrossStitchOnly || page.PrintStitches == psBoth) {
        drawFullStitches(page);
        drawQuarterStitches(page);
    }
    // The grid comes after the cell fills, so its lines lie over them, and before the threads,
    // which lie over the grid.
    PrintGridAndRuler(page);
    const bool backLayer = !m_model.DesignBackStitches.isEmpty() || !m_model.DesignRhodes.isEmpty() ||
                           !m_model.DesignFrenchKnots.isEmpty();
    // Back stitches, rhodes and knots are drawn only in the back-only and both modes, and only
    // when the design has any of them.
    if ((page.PrintStitches != psBackStitchOnly && page.PrintStitches != psBoth) || !backLayer)
        return;
    const auto progress = [this](int kind, int done, int total) {
        if (m_opt.elementProgress)
            m_opt.elementProgress(kind, done, total);
    };
    // m_hasPrev and m_prevEnd carry the previous line's end from one PrintBackStitchLine call to
    // the next; they start afresh on each page.
    m_hasPrev = false;
    m_prevEnd = QPoint(-1, -1);
    if (m_opt.backStitches) {
        const int total = int(m_model.DesignBackStitches.size());
        int done = 0;
        for (const TBackStitch &b : m_model.DesignBackStitches) {
            if (seriesPasses(b.Color))
                PrintBackStitchLine(page, b, false, TColor(), true);
            // Progress counts every element, whether drawn or filtered out by series, so it
            // reaches the total; kind 0 is back stitches, 1 rhodes and 2 knots.
            progress(0, ++done, total);
        }
    }
    if (m_opt.rhodes) {
        const int total = int(m_model.DesignRhodes.size());
        int done = 0;
        for (const TRhodePtr &r : m_model.DesignRhodes) {
            // Each stitch is drawn in the rhode's colour, and only the first stitch of each rhode
            // passes true as the last argument.
            if (r && seriesPasses(r->color))
                for (int k = 0; k < r->stitches.size(); ++k)
                    PrintBackStitchLine(page, r->stitches[k], true, r->color, k == 0);
            progress(1, ++done, total);
        }
        // The French knots are drawn under the rhodes option as well.
        const int knots = int(m_model.DesignFrenchKnots.size());
        done = 0;
        for (const TFrenchKnot &f : m_model.DesignFrenchKnots) {
            if (seriesPasses(f.Color))
                PrintFrenchKnot(page, f);
            progress(2, ++done, knots);
        }
    }
}

void DesignPagePainter::PrintPageEnd(const TMyPage &page)
{
    PrintPageNumber(page.pageNum, m_layout.pageNumber);
    if (!page.isLeft || !page.isTop)
        return;
    QImage logo;
    // The logo is drawn last and on white, on the top-left page only; an empty rectangle means
    // there is no logo.
    const QRect r = logoRect(page, &logo);
    if (!r.isEmpty())
        DrawPictureOnWhite(m_canvas, logo, r);
}

namespace {

// Makes the font smaller until the text is no wider than `width` on the
// device, never below one pixel (or one point on a printer).
void shrinkToWidth(QFont &font, const QString &text, int width, QPaintDevice *device)
{
    // There are at most 100 tries. Each try scales by the ratio of room to width, held between 0.5
    // and 0.98, so the font shrinks by at least 2 % and at most half; pixel-sized fonts lose at
    // least one pixel. For example, room 100, text 150 wide and 20 px give a factor of 0.67 and a
    // new size of min(19, 13) = 13.
    for (int step = 0; step < 100; ++step) {
        const int w = QFontMetrics(font, device).horizontalAdvance(text);
        if (w <= width)
            return;
        const double f = std::clamp(double(width) / w, 0.5, 0.98);
        if (font.pixelSize() > 0) {
            if (font.pixelSize() <= 1)
                return;
            font.setPixelSize(std::max(1, std::min(font.pixelSize() - 1, int(font.pixelSize() * f))));
        } else {
            // A font sized in points reports pixelSize -1 and takes this branch.
            if (font.pointSizeF() <= 1)
                return;
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * f));
        }
    }
}

}  // namespace

QFont DesignHeadFont(const TPreview &layout, bool exporting)
{
    QFont font(QStringLiteral("Arial"));
    printunits::SetCanvasFontSize(font, 14, exporting, layout.pixelsPerMmX, layout.pixelsPerInchX);
    return font;
}

QStringList DesignHeadLines(const TStitch &doc, const DesignModel &model, double cellFactorY)
{
    // An untitled document falls back to its file's base name.
    QString title = doc.Title;
    if (title.isEmpty())
        title = QFileInfo(doc.filename()).completeBaseName();
    // Only the first comment line counts, and it is trimmed.
    const QString comment = doc.comment.value(0).trimmed();
    const QString palette = GetFullPaletteNameWithoutVersion(doc.colorsname());
    // There are always two lines: the title, then either the palette with the size line or, when
    // there is a comment, the comment with the palette.
    return {title, comment.isEmpty() ? palette + QLatin1Char(' ') +
                                           designsizes::SizeLine(model.width(), model.height(), doc.designGrid,
                                                                 cellFactorY, true)
                                     : (comment + QLatin1Char(' ') + palette).trimmed()};
}

int DesignHeadLinesRoom(const TPreview &layout, const LayoutOptions &o)
{
    // Extra room is needed only when exporting with title lines.
    if (!o.exportMode || !o.designWithTitleCom || o.headLines.isEmpty())
        return 0;
    // Measured as on the page picture, whose resolution the font does not
    // depend on, so one pixel stands for the page.
    QImage device(1, 1, QImage::Format_RGB32);
    // dpi / 0.0254 turns dots per inch into dots per metre: 300 dpi gives 11811.
    device.setDotsPerMeterX(RoundInt(o.dpi / 0.0254));
    device.setDotsPerMeterY(RoundInt(o.dpi / 0.0254));
    const QFontMetrics fm(DesignHeadFont(layout, true), &device);
    // The logo stands at the page's top right, as drawTitleLine finds it.
    const bool logo = o.logoHeightMm > 0 && o.logoAspect > 0;
    const double logoHeight = o.logoHeightMm * layout.pixelsPerMmY;
    // The aspect is height over width, so the width is the height divided by the aspect, rounded:
    // 100 px high at aspect 2 gives 50 px.
    const int logoWidth = logo ? int(Trunc(logoHeight / o.logoAspect + 0.5)) : 0;
    int room = 0;
    for (int i = 0; i < o.headLines.size(); ++i) {
        const bool besideLogo = logo && i * layout.titleHeightPx <= int(Trunc(logoHeight));
        room = std::max(room, fm.horizontalAdvance(o.headLines[i]) +
                                  (besideLogo ? logoWidth + RoundInt(layout.pixelsPerMmX) : 0));
    }
    return room;
}

QFont DesignPagePainter::titleFont() const { return DesignHeadFont(m_layout, m_opt.exporting); }

QStringList DesignPagePainter::titleLines() const
{
    if (!m_opt.designWithTitleCom)
        return {};
    return DesignHeadLines(m_doc, m_model, m_layout.cellFactorY);
}

int DesignPagePainter::titleLinesRight() const
{
    // Without a border, the lines start at the page's left edge.
    const int x0 = m_opt.border ? m_layout.borderLeft : 0;
    const QStringList lines = titleLines();
    if (lines.isEmpty())
        return x0;
    const QFontMetrics fm(titleFont(), m_canvas.device());
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    // One millimetre of space is left after the widest line.
    return x0 + widest + RoundInt(m_layout.pixelsPerMmX);
}

void DesignPagePainter::drawTitleLine(const TMyPage &page)
{
    const QStringList lines = titleLines();
    if (lines.isEmpty())
        return;
    const int x0 = m_opt.border ? m_layout.borderLeft : 0, y0 = m_opt.border ? m_layout.borderTop : 0;
    const QFont font = titleFont();
    m_canvas.setPen(Qt::black);
    // The logo comes last on this page and on white: a line running under it
    // would lose its end. A line too long for the room left of the logo (or of
    // the page's edge) is written smaller instead, 1 mm clear of the logo.
    const QRect logo = page.keysOnly ? QRect() : logoRect(page);
    const int pageRight = m_layout.pagewidthReal - (m_opt.border ? m_layout.borderRight : 0);
    auto line = [&](int y, const QString &text) {
        QFont f = font;
        const int height = QFontMetrics(f, m_canvas.device()).height();
        int right = pageRight;
        // The line's band overlaps the logo when it starts at or above the logo's bottom and ends
        // below its top; the room then ends 1 mm left of the logo.
        if (!logo.isEmpty() && y <= logo.bottom() && y + height > logo.top())
            right = std::min(right, logo.left() - RoundInt(m_layout.pixelsPerMmX));
        shrinkToWidth(f, text, right - x0, m_canvas.device());
        m_canvas.setFont(f);
        drawTextTopLeft(x0, y, text);
    };
    line(y0, lines.at(0));
    line(y0 + m_layout.titleHeightPx, lines.at(1));
    // The unshrunk font is restored for later text.
    m_canvas.setFont(font);
}

void DesignPagePainter::drawFullStitches(const TMyPage &page)
{
    const QPoint o = gridOrigin(page);
    const double gw = m_layout.gridWidthPx, gh = m_layout.gridHeightPx;
    const quint32 background = m_doc.BackGroundColor.value;
    // Symbols need the option, a non-zero symbol size and a character set.
    const bool symbols = m_opt.printSymbols && m_doc.PrintSettings.symbolSize != 0 && m_doc.chars;
    QFont symbolFont;
    int px = 0, py = 0;
    if (symbols) {
        const TFontSettings &fs = m_doc.chars->FontSettings();
        symbolFont = CellHeightFont(fs.FontName, fs.FontStyle & fsBold, std::max(1, m_layout.SymbolSizePX));
        px = m_opt.exporting ? m_doc.PrintSettings.PrintJpgPosLeft : m_doc.PrintSettings.PrintPosLeft;
        // Exported pages use their own offsets, the top one 2 pixels less.
        py = m_opt.exporting ? m_doc.PrintSettings.PrintJpgPosTop - 2 : m_doc.PrintSettings.PrintPosTop;
    }
    const QFontMetrics fm(symbolFont, m_canvas.device());
    m_canvas.setFont(symbolFont);
    const int H = RoundInt(gh);
    // These are the offsets of the variant mark from the cell corner: for a 40 px cell, printing
    // gives 0 and -6, exporting 2 and -2.
    const int markDx = m_opt.exporting ? RoundInt(H * 0.01 + H * 0.03) : RoundInt(H * 0.01);
    const int markDy = m_opt.exporting ? RoundInt(H * -0.15 + H * 0.1) : RoundInt(H * -0.15);
    for (int r = 0; r < page.cellsY; ++r)
        for (int c = 0; c < page.cellsX; ++c) {
            const int dx = page.cellXFirst + c, dy = page.cellYFirst + r;
            // Cells outside the final bitmap are skipped.
            if (!m_model.FinalBitmap.contains(dx, dy))
                continue;
            const quint32 raw = m_model.FinalBitmap.at(dx, dy);
            // A cell holding the background colour is empty: it has no entry and no symbol.
            const bool empty = raw == background;
            const TColor k = KeyColor(CellToKey(raw));
            const TColorInfo *e = empty ? nullptr : entryOf(k);
            // Both edges come from truncated multiples of the fractional grid size, with the right
            // edge one pixel short of the next cell's left, so neighbouring cells neither overlap
            // nor leave gaps. With gw 10.5, cell 1 spans 10..20 and cell 2 starts at 21.
            const QRect cell(QPoint(o.x() + int(Trunc(c * gw)), o.y() + int(Trunc(r * gh))),
                             QPoint(o.x() + int(Trunc((c + 1) * gw)) - 1, o.y() + int(Trunc((r + 1) * gh)) - 1));
            // The circle starts one pixel inside the cell's top-left corner.
            const QRect circle(QPoint(int(Trunc(c * gw + o.x() + 1)), int(Trunc(r * gh + o.y() + 1))),
                               cell.bottomRight());
            const TColor fill = fillColor(k, e);
            TColor symbolColor = m_opt.useColors && e ? KeyColor(e->symbolColor) : TColor(0);
            if (m_opt.coloredSymbolsOnWhite && !m_opt.roundDiamonds)
                symbolColor = GetStrongerColor(k);
            // Empty cells always pass the series filter; a cell whose colour is filtered out gets
            // neither fill nor symbol.
            const bool passes = empty || seriesPasses(k);
            // Exports leave empty cells unfilled.
            if (m_opt.useColors && !(m_opt.exporting && empty) && passes) {
                if (m_opt.roundDiamonds) {
                    // In light mode, the cell gets a brightened square with a 1-pixel outline in
                    // the colour itself; otherwise the outline is darker or brighter depending on
                    // the colour's lightness, at the thin-line width.
                    const bool light = m_opt.light;
                    m_canvas.fillRect(cell, qc(light ? BrightenColor(k, 50) : k));
                    QPen pen(qc(light ? k : (IsLightColor(k, 0) ? DarkenColor(k, 50) : BrightenColor(k, 50))));
                    pen.setWidth(light ? 1 : std::max(1, int(Trunc(m_layout.ThinLinesPx))));
                    m_canvas.setPen(pen);
                    m_canvas.setBrush(qc(k));
                    m_canvas.drawEllipse(circle);
                } else if (!m_opt.coloredSymbolsOnWhite) {
                    m_canvas.fillRect(cell, qc(fill));
                }
            }
            // Without colours, the diamonds are bare outlines, drawn for every cell, empty or not.
            if (!m_opt.useColors && m_opt.roundDiamonds) {
                m_canvas.setPen(QPen(qc(m_doc.GridPrintThinLineColor()), std::max(1, int(Trunc(m_layout.ThinLinesPx)))));
                m_canvas.setBrush(Qt::NoBrush);
                m_canvas.drawEllipse(circle);
            }
            QString symbol;
            if (symbols && !empty && passes && symbolFor(e, symbol)) {
                const int cx = fm.horizontalAdvance(symbol), cy = fm.height();
                // The symbol is centred across and down the cell, then raised by a tenth of the
                // cell height and by the top offset.
                const int x = int(Trunc(c * gw + 1)) + int(Trunc(gw - cx)) / 2 + o.x() + px;
                const int y = int(Trunc(r * gh + 1 + (gh - cy) * 0.5 + o.y() - gh / 100 * 10 - py));
                TSymbolVariantInfo variant;
                const bool withVariant = variantOf(e, variant);
                // The mark position goes back from the symbol's position to the cell's corner,
                // plus the mode's offsets.
                const QPoint markAt(x - int(Trunc(gw - cx)) / 2 + markDx, y - int(Trunc((gh - cy) * 0.5)) + markDy);
                // `under` is the colour behind the mark: white for symbols on white, otherwise the
                // cell's fill.
                const TColor under = m_opt.coloredSymbolsOnWhite && !m_opt.roundDiamonds ? TColor::fromRgb(255, 255, 255) : fill;
                // DrawAbove decides whether the mark is painted before the symbol or after it,
                // that is, under or over it.
                if (withVariant && !variant.DrawAbove)
                    drawVariant(e, variant, markAt, RoundInt(m_layout.SymbolSizePX * 1.29), under);
                m_canvas.setFont(symbolFont);
                m_canvas.setPen(qc(symbolColor));
                drawTextTopLeft(x, y, symbol);
                if (withVariant && variant.DrawAbove)
                    drawVariant(e, variant, markAt, RoundInt(m_layout.SymbolSizePX * 1.29), under);
            }
        }
}

void DesignPagePainter::drawQuarterStitches(const TMyPage &page)
{
    const QPoint o = gridOrigin(page);
    const double gw = m_layout.gridWidthPx, gh = m_layout.gridHeightPx;
    const quint32 background = m_doc.BackGroundColor.value;
    // Here, symbols depend only on the symbol size and the character set.
    const bool symbols = m_doc.PrintSettings.symbolSize != 0 && m_doc.chars;
    QFont font;
    if (symbols) {
        const TFontSettings &fs = m_doc.chars->FontSettings();
        // Half cells use a half-size font of at least 1.
        font = CellHeightFont(fs.FontName, fs.FontStyle & fsBold, std::max(m_layout.SymbolSizePX / 2, 1));
    }
    const QFontMetrics fm(font, m_canvas.device());
    // w2 and h2 are the size of a half cell.
    const int w2 = int(Trunc(gw)) / 2, h2 = int(Trunc(gh)) / 2;
    // QBitmap holds two entries per cell in each direction, so the page's half cells start at
    // twice its first cell.
    for (int p = 0; p < 2 * page.cellsY; ++p)
        for (int q = 0; q < 2 * page.cellsX; ++q) {
            const int qx = 2 * page.cellXFirst + q, qy = 2 * page.cellYFirst + p;
            if (!m_model.QBitmap.contains(qx, qy))
                continue;
            const quint32 raw = m_model.QBitmap.at(qx, qy);
            // Quarters holding the background colour are skipped entirely.
            if (raw == background)
                continue;
            const TColor k = KeyColor(CellToKey(raw));
            if (!seriesPasses(k))
                continue;
            const TColorInfo *e = entryOf(k);
            const TColor fill = fillColor(k, e);
            // The edges follow truncated multiples of the half-cell positions: gw 10.5 and q 3
            // give a left edge of o.x + 16 and a right edge of o.x + 20.
            const int l = o.x() + 1 + int(Trunc(q * gw)) / 2, t = o.y() + 1 + int(Trunc(p * gh)) / 2;
            const QRect rect(QPoint(l, t), QPoint(o.x() + int(Trunc((q + 1) * gw)) / 2 - 1,
                                                  o.y() + int(Trunc((p + 1) * gh)) / 2 - 1));
            if (m_opt.useColors && !(m_opt.coloredSymbolsOnWhite && !m_opt.roundDiamonds))
                m_canvas.fillRect(rect, qc(fill));
            QString symbol;
            if (symbols && symbolFor(e, symbol)) {
                TColor s = m_opt.useColors ? KeyColor(e->symbolColor) : TColor(0);
                if (m_opt.coloredSymbolsOnWhite && !m_opt.roundDiamonds)
                    s = GetStrongerColor(k);
                const int cx = fm.horizontalAdvance(symbol), cy = fm.height();
                TSymbolVariantInfo variant;
                const bool withVariant = variantOf(e, variant);
                const QPoint markAt(l + RoundInt(h2 * 0.05), t + RoundInt(h2 * -0.15));
                // The mark height is 1.15 times the half-cell symbol size, and at least 1 pixel.
                const int markHeight = std::max(RoundInt(std::max(m_layout.SymbolSizePX / 2, 1) * 1.15), 1);
                const TColor under = m_opt.coloredSymbolsOnWhite && !m_opt.roundDiamonds ? TColor::fromRgb(255, 255, 255) : fill;
                if (withVariant && !variant.DrawAbove)
                    drawVariant(e, variant, markAt, markHeight, under);
                m_canvas.setFont(font);
                m_canvas.setPen(qc(s));
                // The symbol is centred in the half cell, then nudged left and up by small shares
                // of the half cell's height.
                drawTextTopLeft(l + (w2 - cx) / 2 + RoundInt(h2 * -0.03), t + (h2 - cy) / 2 + RoundInt(h2 * -0.05),
                                symbol);
                if (withVariant && variant.DrawAbove)
                    drawVariant(e, variant, markAt, markHeight, under);
            }
        }
}
