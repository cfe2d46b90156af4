/*
 * Builds and paints single legend elements on the page canvas. Header and row layouts are first
 * computed as lists of CellText positions and sizes, chosen by the legend kind, and drawTexts then
 * renders each list. DrawLegendRow paints the colour box, then the symbol with its variant mark
 * through DrawCellGlyphs, then the texts, and adds the row's amount and stitch count to
 * ctx.sumLength and ctx.sumPixel, which the last legend page prints. The Pattern Keeper header and
 * row follow the same pattern with their own labels. Every size derives from the layout's key
 * width and height and its pixels per millimetre, so legends scale with the key size.
 */
#include "printing/legendcells.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include "document/base/numeric.h"
#include "document/color/colorspace.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"
#include "document/symbols/symbolfonts.h"
#include "printing/printcontext.h"
#include "printing/printunits.h"

using num::Ceil;
using num::RoundInt;
using num::Trunc;

namespace {

QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

const TColorInfo *entryOf(const TStitch &doc, const TMyColor &c) { return doc.Colors.find(c.Color); }

QString tr(const QString &text) { return documentObserver()->TranslateText(text); }

// Text inset of glyphs from the cell's left: page pictures draw tighter.
int glyphInset(const PrintContext &ctx) { return ctx.designPage.exporting ? 7 : 11; }

// Points from key height: 60 px rows at 10 px/mm with divisor 6 give 60 × 8 / 6 / 10 = 8 points; a
// larger divisor gives smaller text.
int textPoints(const PrintContext &ctx, double divisor)
{
    return int(Trunc(ctx.layout->keyHeightPx * 8 / divisor / ctx.layout->pixelsPerMmX));
}

void drawTexts(const PrintContext &ctx, QPainter &canvas, const QList<CellText> &texts)
{
    for (const CellText &t : texts) {
        QFont font = CellTextFont(ctx, t.points, t.bold);
        // Reduced text shrinks to three quarters in whichever unit the font was sized in, e.g. 20
        // px becomes 15 px, never below 1 px.
        if (t.reduced) {
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, int(Ceil(font.pixelSize() * 0.75))));
            else
                font.setPointSizeF(font.pointSizeF() * 0.75);
        }
        canvas.setFont(font);
        canvas.setPen(Qt::black);
        // A clipped text is cut at clipRight and one line's height; save and restore drop the clip
        // again for the next text.
        if (t.clipped) {
            const QFontMetrics fm(font, canvas.device());
            canvas.save();
            canvas.setClipRect(RectLTRB(t.at.x(), t.at.y(), t.clipRight, t.at.y() + fm.height()));
            DrawTextTopLeft(canvas, t.at.x(), t.at.y(), t.text);
            canvas.restore();
        } else {
            DrawTextTopLeft(canvas, t.at.x(), t.at.y(), t.text);
        }
    }
}

QString wholeNumber(double v) { return QString::number(qint64(num::RoundToDecimals(v, 0))); }

}  // namespace

QString ColorIdOf(const TStitch &doc, const TMyColor &color)
{
    const TColorInfo *e = entryOf(doc, color);
    return e ? e->colorID : QString();
}

// When a series is found, e.g. number "310" with code "X" gives "310-X".
QString ColorNumberText(const TStitch &doc, const TMyColor &color, bool *seriesCoded)
{
    QString text = ColorIdOf(doc, color);
    bool coded = false;
    const int marker = color.colorSeriesMarker;
    TSeriesItem series;
    if (marker != 0 && marker != 400 && marker != 500 && FindColorSeriesById(GetAllColorSeries(), marker, series)) {
        text = text.isEmpty() ? series.Code : text + QLatin1Char('-') + series.Code;
        coded = true;
    }
    if (seriesCoded)
        *seriesCoded = coded;
    return text;
}

QFont CellTextFont(const PrintContext &ctx, int points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    // Point sizes below 1 are raised to 1.
    printunits::SetCanvasFontSize(font, std::max(1, points), ctx.designPage.exporting, ctx.layout->pixelsPerMmX,
                                  ctx.layout->pixelsPerInchX);
    return font;
}

QFont CellSymbolFont(const TStitch &doc, int height)
{
    // Without the document's symbol set, the default symbol font family is used, not bold.
    if (!doc.chars)
        return CellHeightFont(SymbolFontFamily(), false, height);
    const TFontSettings &fs = doc.chars->FontSettings();
    return CellHeightFont(fs.FontName, fs.FontStyle & fsBold, height);
}

QFont CellTextFontOfHeight(int height, bool bold) { return CellHeightFont(QStringLiteral("Arial"), bold, height); }

// E.g. start 10 and the text first fits at height 8 returns 7; if it never fits the loop stops at
// 2 and returns 1, and a start of 2 or less returns start - 1 at once.
int FitFontToWidth(int start, const QString &text, int width, bool bold)
{
    int h = start;
    while (true) {
        const QFontMetrics fm(CellTextFontOfHeight(std::max(1, h), bold));
        if (fm.horizontalAdvance(text) <= width || h <= 2)
            break;
        --h;
    }
    return h - 1;
}

TColor PrintCorrectedColor(const PrintContext &ctx, TColor color)
{
    // The corrected colour is used only for CMYK printing with a document whose table has an entry
    // for the colour's key; otherwise the colour comes back unchanged.
    if (ctx.designPage.cmyk && ctx.doc)
        if (const TCMYK *k = ctx.doc->CMYK.find(ColorKey(color)))
            return k->RGBColor;
    return color;
}

void DrawTextTopLeft(QPainter &canvas, int x, int y, const QString &text)
{
    // drawText places the baseline at y, so adding the font's ascent puts the top of the text at
    // y.
    canvas.drawText(QPoint(x, y + QFontMetrics(canvas.font(), canvas.device()).ascent()), text);
}

void DrawCellGlyphs(const PrintContext &ctx, QPainter &canvas, const TMyColor &color, const CellGlyphs &g)
{
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    TSymbolVariantInfo variant;
    // Variant marks are left out on Pattern Keeper pages and when variants are not printed, even
    // if the colour has one.
    const bool withVariant = color.symbolVariant > 0 && FindSymbolVariant(color.symbolVariant, variant) &&
                             ctx.designPage.printSymbolVariants && !ctx.designPage.patternKeeper;
    auto drawVariant = [&] {
        TColor markColor = KeyColor(color.symbolVariantColor);
        // Without colours the mark is mid grey; the automatic mark colour contrasts with the
        // cell's background, using level 0 when there is no document.
        if (!ctx.designPage.useColors)
            markColor = TColor::fromRgb(176, 176, 176);
        else if (color.symbolVariantColor == AutoVariantColor)
            markColor = WinColor(GetContrastSymbolColor(ColorToColor32(g.background), variant,
                                                        ctx.doc ? ctx.doc->BwDecisionLevel : 0));
        canvas.setFont(CellHeightFont(SymbolFontFamily(), false, std::max(1, g.variantHeight)));
        canvas.setPen(qc(markColor));
        DrawTextTopLeft(canvas, g.variantAt.x(), g.variantAt.y(), QString(QChar(char16_t(variant.SymbolCode))));
    };
    // The mark goes under the symbol by drawing it first, or over it by drawing it last, as the
    // variant's DrawAbove asks.
    if (withVariant && !variant.DrawAbove)
        drawVariant();
    canvas.setFont(g.symbolFont);
    canvas.setPen(g.symbolColor);
    DrawTextTopLeft(canvas, g.symbolAt.x(), g.symbolAt.y(), g.symbol);
    if (withVariant && variant.DrawAbove)
        drawVariant();
    canvas.restore();
}

SavedCanvasColors SavedCanvasColors::of(const QPainter &canvas)
{
    return SavedCanvasColors{canvas.pen().color(), canvas.brush().color()};
}

// Only the colours are replaced; the pen's width and style and the brush's pattern stay as the
// canvas has them.
void SavedCanvasColors::restore(QPainter &canvas) const
{
    QPen p = canvas.pen();
    p.setColor(pen);
    canvas.setPen(p);
    QBrush b = canvas.brush();
    b.setColor(brush);
    canvas.setBrush(b);
}

LegendKind LegendKindOf(const PrintContext &ctx)
{
    // The simple legend wins over the legend with names when both are set.
    if (ctx.options.simpleLegend)
        return LegendKind::Simple;
    return ctx.options.keysWithNames ? LegendKind::WithNames : LegendKind::Plain;
}

QList<CellText> LegendHeaderTexts(const PrintContext &ctx, int x, int y, int column)
{
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx;
    const int pt = textPoints(ctx, 6);
    const int X0 = x + column * kw;
    // Every header text sits at y; only its x offset differs.
    auto at = [&](const char *text, int offset) { return CellText{tr(QString::fromLatin1(text)), QPoint(X0 + offset, y), pt}; };
    switch (LegendKindOf(ctx)) {
    case LegendKind::Simple:
        return {at("Legend", 0)};
    case LegendKind::WithNames: {
        // Offsets are in units of a ninetieth of the key width: for kw 180, u is 2, so Number sits
        // at 12 + kh, Pixel at 54, cm at 70 and Name at 88. The Number column skips kh to clear
        // the colour box.
        const double u = kw / 90.0;
        return {at("Symbol", 0), at("Number", RoundInt(6 * u) + kh), at("Pixel", RoundInt(27 * u)),
                at("cm", RoundInt(35 * u)), at("Name", RoundInt(44 * u))};
    }
    case LegendKind::Plain: {
        const double u = kw / 55.0;
        return {at("Symbol", 0), at("Number", RoundInt(6 * u) + kh), at("Pixel", RoundInt(31 * u)),
                at("Amount", RoundInt(41 * u))};
    }
    }
    return {};
}

double LegendRowAmount(const PrintContext &ctx, const TMyColor &color)
{
    const TStitch &d = *ctx.doc;
    // Rounded to one decimal; the same value is shown, as a whole number, and added to the length
    // sum.
    return num::RoundToDecimals(CalcColorAmount(color.Count, color.ColorType, d.baseLen, d.len, d.backlen), 1);
}

QList<CellText> LegendRowTexts(const PrintContext &ctx, const QRect &cell, const TMyColor &color)
{
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx;
    const int L = cell.left(), T = cell.top();
    bool coded = false;
    const QString number = ColorNumberText(*ctx.doc, color, &coded);
    const double amount = LegendRowAmount(ctx, color);
    // Texts start a fifteenth of a row below the cell's top, e.g. 4 px for 60 px rows.
    const int ty = RoundInt(T + kh / 6.0 * 0.4);
    const int pt = textPoints(ctx, 6);
    // Fractional stitch counts are rounded up.
    const QString count = QString::number(qint64(Ceil(color.Count)));
    const QString amountText = wholeNumber(amount);
    // Amounts above 9999 are drawn reduced so they fit their column.
    const bool large = amount > 9999;
    QList<CellText> texts;
    switch (LegendKindOf(ctx)) {
    case LegendKind::Simple:
        // Numbers with a series code are drawn smaller to fit the longer text.
        texts.append({number, QPoint(L + kh, ty), textPoints(ctx, coded ? 7.35 : 5.5)});
        break;
    case LegendKind::WithNames: {
        const double u = kw / 90.0;
        // A coded number starts one unit after the box instead of six, leaving room for the code.
        texts.append({number, QPoint(kh + RoundInt(L + (coded ? u : 6 * u)), ty), pt});
        texts.append({count, QPoint(RoundInt(L + 27 * u), ty), pt});
        texts.append({amountText, QPoint(RoundInt(L + 37 * u), ty), pt, false, large});
        // The name is written only when it differs from the number, and cut at 87 units so it
        // stays inside the column.
        if (ColorIdOf(*ctx.doc, color) != color.Name)
            texts.append({color.Name, QPoint(RoundInt(L + 44 * u), ty), pt, false, false, true, RoundInt(L + 87 * u)});
        break;
    }
    case LegendKind::Plain: {
        const double u = kw / 55.0;
        texts.append({number, QPoint(kh + RoundInt(coded ? double(L) : L + 6 * u), ty), pt});
        texts.append({count, QPoint(RoundInt(L + 31 * u), ty), pt});
        texts.append({amountText, QPoint(RoundInt(L + 43 * u), ty), pt, false, large});
        break;
    }
    }
    return texts;
}

void DrawLegendHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column)
{
    drawTexts(ctx, canvas, LegendHeaderTexts(ctx, x, y, column));
}

void DrawLegendRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color, bool separateArg)
{
    // The step callback runs once per row before drawing.
    if (ctx.step)
        ctx.step();
    const DesignPageOptions &o = ctx.designPage;
    const TStitch &doc = *ctx.doc;
    const LegendKind kind = LegendKindOf(ctx);
    const bool separate = separateArg && kind != LegendKind::Simple;
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx;
    const int L = cell.left(), T = cell.top();
    const TColorInfo *e = entryOf(doc, color);
    const bool square = !o.roundDiamonds;

    canvas.save();
    TColor box = TColor::fromRgb(255, 255, 255);
    // The box is white unless colours are printed or the row is split; the symbol background
    // colour then replaces the colour when one is set, and the print correction applies last.
    if (o.useColors || separate) {
        box = KeyColor(color.Color);
        if (o.useSymbolBackgroundColors && e)
            box = KeyColor(e->symbolBackgroundColor);
        box = PrintCorrectedColor(ctx, box);
    }
    // With coloured symbols on white, square boxes turn white and the symbol takes a stronger form
    // of the colour instead.
    if (o.coloredSymbolsOnWhite && square)
        box = TColor::fromRgb(255, 255, 255);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(qc(box));
    // A split row keeps the colour box to the left half of the cell; the symbol moves beside it in
    // black.
    const QRect boxRect = separate ? RectLTRB(L, T, L + cell.width() / 2, cell.top() + cell.height()) : cell;
    // Trimmed by one pixel so the 1 px outline stays inside the cell.
    const QRect outline = boxRect.adjusted(0, 0, -1, -1);
    // Backstitch colours get a round box and a slightly smaller symbol inset by 5 px.
    if (color.ColorType == ctBack)
        canvas.drawEllipse(outline);
    else
        canvas.drawRect(outline);

    CellGlyphs g;
    g.symbol = color.Symbol;
    g.background = box;
    TColor symbolColor = o.useColors ? KeyColor(color.SymbolColor) : TColor(0);
    if (o.coloredSymbolsOnWhite && square)
        symbolColor = GetStrongerColor(KeyColor(color.Color));
    const bool back = color.ColorType == ctBack;
    const int height = back ? RoundInt(kh * 0.55) : RoundInt(kh * 0.6);
    const int inset = back ? 5 : 0;
    const int e5 = kind == LegendKind::WithNames ? 3 : 5;
    const int d = glyphInset(ctx);
    int x = inset + L + d;
    if (separate) {
        symbolColor = TColor(0);
        x = inset + L + RoundInt(kw / 55.0 * e5) + d;
    }
    const int y = inset + T;
    g.symbolFont = CellSymbolFont(doc, std::max(1, height));
    g.symbolColor = qc(symbolColor);
    g.symbolAt = QPoint(x, y);
    g.variantHeight = RoundInt(height * 1.29);
    // The variant mark is 29% taller than the symbol and shifted up and left of it.
    g.variantAt = QPoint(x + RoundInt(kh * -0.02), y + RoundInt(kh * -0.12));
    DrawCellGlyphs(ctx, canvas, color, g);

    // The sums grow each time a row is drawn, so a row drawn twice counts twice.
    ctx.sumLength += LegendRowAmount(ctx, color);
    ctx.sumPixel += double(Ceil(color.Count));
    drawTexts(ctx, canvas, LegendRowTexts(ctx, cell, color));
    canvas.restore();
}

QString PatternKeeperMakerWord(const QString &paletteName)
{
    QString word = QStringLiteral("PALETTE");
    const struct {
        const char *needle, *word;
    } makers[] = {{"Diamond", "DMC"}, {"DMC", "DMC"}, {"Anchor", "Anchor"}, {"Madeira", "Madeira"}};
    // All makers are checked and the last match wins: "Anchor to Madeira" gives "Madeira"; no
    // match gives "PALETTE".
    for (const auto &m : makers)
        if (paletteName.contains(QLatin1String(m.needle), Qt::CaseInsensitive))
            word = QLatin1String(m.word);
    return word;
}

QString PatternKeeperNumber(const QString &colorId)
{
    return colorId.toUpper() == QLatin1String("BLANC") ? QStringLiteral("WHITE") : colorId;
}

void DrawPatternKeeperLegendHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column)
{
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx;
    const double u = kw / 90.0;
    const int X0 = x + column * kw;
    const int pt = int(Trunc(kh * 10 / 6.0 / ctx.layout->pixelsPerMmX));
    // Unlike the normal legend header, these labels are not translated and are bold.
    drawTexts(ctx, canvas,
              {CellText{QStringLiteral("Number"), QPoint(X0 + RoundInt(6 * u) + kh, y), pt, true},
               CellText{QStringLiteral("Name"), QPoint(X0 + RoundInt(44 * u), y), pt, true}});
    // Leaves the bold header font set on the canvas after drawing.
    canvas.setFont(CellTextFont(ctx, pt, true));
}

void DrawPatternKeeperLegendRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color)
{
    if (ctx.step)
        ctx.step();
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx;
    const int L = cell.left(), T = cell.top();
    canvas.save();
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(CellSymbolFont(*ctx.doc, std::max(1, RoundInt(kh * 0.7))));
    DrawTextTopLeft(canvas, L + glyphInset(ctx), T, color.Symbol);
    const double u = kw / 90.0;
    const int ty = RoundInt(T + kh / 6.0 * 0.4);
    const int pt = textPoints(ctx, 5.5);
    const QString id = ColorIdOf(*ctx.doc, color);
    // The label is the maker word, a space and the number, e.g. "DMC WHITE" for number "blanc" in
    // a palette whose name contains "DMC".
    QList<CellText> texts{{PatternKeeperMakerWord(ctx.doc->colorsname()) + QLatin1Char(' ') + PatternKeeperNumber(id),
                           QPoint(RoundInt(L + 6 * u) + kh, ty), pt}};
    if (id != color.Name)
        texts.append({color.Name, QPoint(RoundInt(L + 44 * u), ty), pt, false, false, true, RoundInt(L + 87 * u)});
    drawTexts(ctx, canvas, texts);
    canvas.restore();
}

QString DesignTitleText(const TStitch &doc)
{
    // completeBaseName drops the folder and only the last extension, so "rose.v2.pat" gives
    // "rose.v2".
    return doc.Title.isEmpty() ? QFileInfo(doc.filename()).completeBaseName() : doc.Title;
}

void DrawDesignTitle(QPainter &canvas, const TStitch &doc, int x, int y)
{
    DrawTextTopLeft(canvas, x, y, DesignTitleText(doc));
}
