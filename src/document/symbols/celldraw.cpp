/*
 * Draws one chart cell's symbol or text, with an optional variant mark, onto a caller's painter.
 * The cell's top-left is L = Col * CellWidth, T = Row * CellHeight, and the Cell*Origin helpers
 * turn that into top-left corners for the glyph and the mark. Each draw function looks up the
 * variant, picks the mark colour and draws the mark before the main glyph, or after it when
 * DrawAbove is set, so the mark lands under or over it. drawMark saves and restores the painter.
 * The main glyph's font, pen, brush and text hint stay on the canvas afterwards.
 */
#include "document/symbols/celldraw.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "document/color/colorspace.h"
#include "document/base/numeric.h"
#include "document/symbols/symbolfonts.h"

namespace {

QColor qcolor(TColor c)
{
    // Only red, green and blue are copied, so the QColor is always fully opaque.
    return QColor(c.red(), c.green(), c.blue());
}

// The colour of a variant's mark drawn over a cell of colour `color`.
TColor markColor(TColor color, TColor variantColor, const TSymbolVariantInfo &variant, int bwLevel)
{
    // An explicit variant colour wins. Only the AutoVariantColor value asks for a contrast colour
    // against the cell colour. That colour comes back as a 32-bit value and is passed through
    // SwapRedBlue, then masked to its low 24 bits.
    if (variantColor.value != AutoVariantColor.value)
        return variantColor;
    const TColor32 c = GetContrastSymbolColor(ColorToColor32(color), variant, bwLevel);
    return TColor(SwapRedBlue(c.value) & 0x00FFFFFFu);
}

// Draws the mark glyph with its top-left at `origin`; the painter's font and
// pen are put back afterwards.
void drawMark(QPainter &canvas, QPoint origin, int cellHeight, TColor color, const TSymbolVariantInfo &variant,
              bool antialiased)
{
    canvas.save();
    // The mark font is 1.2 times the cell height, so it is larger than the cell. For example, a
    // 20-pixel cell gives a 24-pixel mark font.
    QFont font = CellHeightFont(SymbolFontFamily(), false, num::RoundInt(1.2 * cellHeight));
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    canvas.setFont(font);
    canvas.setRenderHint(QPainter::TextAntialiasing, antialiased);
    canvas.setPen(qcolor(color));
    canvas.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font);
    // drawText places the baseline, so adding the ascent turns the top-left origin into a
    // baseline. SymbolCode is drawn as a single UTF-16 unit.
    canvas.drawText(QPoint(origin.x(), origin.y() + fm.ascent()), QString(QChar(char16_t(variant.SymbolCode))));
    canvas.restore();
}

bool lookUpVariant(int variantID, TSymbolVariantInfo &variant)
{
    // IDs below 1 mean "no mark" and never reach the variant table.
    return variantID >= 1 && FindSymbolVariant(variantID, variant);
}

}  // namespace

QFont CellHeightFont(const QString &family, bool bold, int height)
{
    // Clamped to 1 so that the pixel size is always valid.
    height = std::max(1, height);
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(height);
    // Fonts differ in how much of their height lies outside the em; scale the
    // pixel size so that ascent plus descent come out at the wanted height.
    const QFontMetricsF fm(font);
    const double h = fm.ascent() + fm.descent();
    // Example: asking for 20 when the font measures ascent + descent = 23 sets the pixel size to
    // round(20 * 20 / 23) = 17. Within half a pixel, or with a zero measurement, the first size is
    // kept.
    if (h > 0 && std::abs(h - height) >= 0.5)
        font.setPixelSize(std::max(1, num::RoundInt(height * double(height) / h)));
    return font;
}

int FitFontHeight(QPainter &Canvas, const QString &Text, int MaxWidth, int StartHeight, const QFont *Font)
{
    QFont font = Font ? *Font : Canvas.font();
    int h = std::max(1, StartHeight);
    for (;;) {
        font.setPixelSize(h);
        // Only the pixel size changes, so the font's other properties are kept. The loop stops at
        // height 1 even if the text is still too wide.
        if (h <= 1 || QFontMetrics(font).horizontalAdvance(Text) <= MaxWidth)
            break;
        --h;
    }
    Canvas.setFont(font);
    return h;
}

int CellInset(int CellHeight)
{
    // Example: a 45-pixel cell gives round(2.25) = 2, and an 8-pixel cell gives round(0.4) = 0,
    // which is raised to 1.
    return std::max(1, num::RoundInt(CellHeight / 20.0));
}

QPoint CellSymbolOrigin(int L, int T, int CellWidth, int CellHeight, int sw, int sh)
{
    const double W = CellWidth;
    const double H = CellHeight;
    // The symbol is centred and then shifted right by W/40 and up by H/10. Adding 0.5 before
    // truncating rounds the positive offsets. Example: W = H = 40, sw = 20, sh = 30 gives x = L +
    // 11 and y = T + 1.
    const int x = L + int(num::Trunc((W - sw) / 2 + W / 40 + 0.5));
    const int y = T + int(num::Trunc((H - sh) / 2 - H / 10 + 0.5));
    return {x, y};
}

QPoint CellSymbolMarkOrigin(int L, int T, int CellHeight)
{
    const int d = CellInset(CellHeight);
    // The mark starts above the cell top. Example: H = 40 gives d = 2 and y = T + 2 - round(9.6) =
    // T - 8.
    return {L + d, T + d - num::RoundInt(0.24 * CellHeight)};
}

QPoint CellTextOrigin(int L, int T, int CellHeight, double OffsetX, double OffsetY)
{
    const int d = CellInset(CellHeight);
    const double H = CellHeight;
    // Example: H = 40, OffsetX = 10, OffsetY = 0 gives x = L + 2 + round(5.6) = L + 8 and y = T +
    // 2 - 4 = T - 2.
    return {L + d + num::RoundInt(H * (OffsetX / 100 + 0.04)), T + d - num::RoundInt(H * (OffsetY / 100 + 0.1))};
}

QPoint CellTextMarkOrigin(int L, int T, int CellHeight, double OffsetX, double OffsetY)
{
    const int d = CellInset(CellHeight);
    const double H = CellHeight;
    // The mark follows the same offsets but has no 0.04 nudge to the right, and it is raised by
    // 0.26 instead of 0.1 of the height.
    return {L + d + num::RoundInt(H * OffsetX / 100), T + d - num::RoundInt(H * (OffsetY / 100 + 0.26))};
}

void DrawCellSymbol(int Col, int Row, int CellWidth, int CellHeight, TColor Color, const QString &Symbol,
                    TColor FontColor, TColor VariantColor, QPainter &Canvas, int VariantID,
                    const TFontSettings &SymbolFont, int BwDecisionLevel)
{
    const int L = Col * CellWidth;
    const int T = Row * CellHeight;
    TSymbolVariantInfo variant;
    const bool hasMark = lookUpVariant(VariantID, variant);
    // The mark colour is computed only when a variant was found. Otherwise the default TColor is
    // never used.
    const TColor mark = hasMark ? markColor(Color, VariantColor, variant, BwDecisionLevel) : TColor();
    // An empty font name in the set falls back to the symbol font family.
    const QString family = SymbolFont.FontName.isEmpty() ? SymbolFontFamily() : SymbolFont.FontName;

    // The size is the cell height minus 2, but at least 8. A 6-pixel cell still gets an 8-pixel
    // font.
    QFont font = CellHeightFont(family, (SymbolFont.FontStyle & fsBold) != 0, std::max(8, CellHeight - 2));
    font.setItalic((SymbolFont.FontStyle & fsItalic) != 0);
    font.setUnderline((SymbolFont.FontStyle & fsUnderline) != 0);
    font.setStrikeOut((SymbolFont.FontStyle & fsStrikeOut) != 0);
    font.setStyleStrategy(QFont::NoAntialias);

    // Symbols stay hard-edged so that cleared pixels equal the background exactly.
    if (hasMark && !variant.DrawAbove)
        drawMark(Canvas, CellSymbolMarkOrigin(L, T, CellHeight), CellHeight, mark, variant, false);

    // Black would read as an empty cell in the symbol layers.
    const TColor color = qint32(FontColor.value) < 2 ? TColor(2) : FontColor;
    // These settings stay on the canvas after the call. The mark drawn later restores its own
    // changes, not these.
    Canvas.setFont(font);
    Canvas.setRenderHint(QPainter::TextAntialiasing, false);
    Canvas.setPen(qcolor(color));
    Canvas.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font);
    // The symbol is centred on its measured advance and on its ascent plus descent.
    const QPoint origin = CellSymbolOrigin(L, T, CellWidth, CellHeight, fm.horizontalAdvance(Symbol),
                                           fm.ascent() + fm.descent());
    Canvas.drawText(QPoint(origin.x(), origin.y() + fm.ascent()), Symbol);

    // A DrawAbove mark is drawn last, so it covers the symbol.
    if (hasMark && variant.DrawAbove)
        drawMark(Canvas, CellSymbolMarkOrigin(L, T, CellHeight), CellHeight, mark, variant, false);
}

void DrawCellText(int Col, int Row, int CellWidth, int CellHeight, TColor Color, const QString &FontName,
                  int FontStyleCode, const QString &Text, TColor FontColor, TColor VariantColor,
                  QPainter &Canvas, int VariantID, double OffsetX, double OffsetY, int BwDecisionLevel)
{
    const int L = Col * CellWidth;
    const int T = Row * CellHeight;
    TSymbolVariantInfo variant;
    const bool hasMark = lookUpVariant(VariantID, variant);
    const TColor mark = hasMark ? markColor(Color, VariantColor, variant, BwDecisionLevel) : TColor();

    // Only style code 10 makes the text bold. No italic, underline or strike-out is applied here.
    QFont font = CellHeightFont(FontName, FontStyleCode == 10, std::max(8, CellHeight - 2));
    font.setStyleStrategy(QFont::PreferAntialias);

    // Computed once, because both the under and the over branch use the same position.
    const QPoint markOrigin = CellTextMarkOrigin(L, T, CellHeight, OffsetX, OffsetY);
    if (hasMark && !variant.DrawAbove)
        drawMark(Canvas, markOrigin, CellHeight, mark, variant, true);

    Canvas.setFont(font);
    Canvas.setRenderHint(QPainter::TextAntialiasing, true);
    // Unlike DrawCellSymbol, FontColor is used as given, with no raising of values below 2.
    Canvas.setPen(qcolor(FontColor));
    Canvas.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font);
    // The position ignores CellWidth and the text width, so the text is left-aligned rather than
    // centred.
    const QPoint origin = CellTextOrigin(L, T, CellHeight, OffsetX, OffsetY);
    Canvas.drawText(QPoint(origin.x(), origin.y() + fm.ascent()), Text);

    if (hasMark && variant.DrawAbove)
        drawMark(Canvas, markOrigin, CellHeight, mark, variant, true);
}
