/*
 * Lays out the legend for each printed page entry and leaves the drawing of single cells to a
 * LegendCellDrawer, which the default entry point builds and tests can replace. PrintLegendBlocks
 * picks one of four layouts from the legend position and the page flags: beside the design, under
 * it, a separate legend page, or a Pattern Keeper legend page. Layouts beside and under the design
 * read and advance ctx.legendIndex, so consecutive design pages continue through
 * ctx.printUsedColors where the previous page stopped. Separate pages compute each colour's index
 * from the page's keyFirst and KeyRestart instead, and the last of them prints the sums the row
 * drawer added up. SortColors must run before any page so that every layout sees the same order.
 */
#include "printing/legendblocks.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/color/colorsearch.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/palettes/palettecatalogue.h"
#include "printing/extrapagefoot.h"
#include "printing/legendcells.h"
#include "printing/pagepictures.h"

using num::Ceil;
using num::RoundInt;

namespace {

QString tr(const QString &text) { return documentObserver()->TranslateText(text); }

// Only ASCII a to z are shifted, so accented letters compare by their raw UTF-16 code unit.
char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Returns -1, 0 or 1; when one string is a prefix of the other, the shorter comes first, so "AB"
// sorts before "ABC", and "abc" against "ABD" gives -1 at the third unit.
int compareUpperAscii(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = upperAscii(a[i].unicode()), y = upperAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// "9" sorts before "10" by value, and "310" sorts before "B5200" because only the first parses as
// a whole number; two non-numbers fall back to the upper-cased comparison.
bool numberLess(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
    if (okA && okB)
        return na < nb;
    if (okA != okB)
        return okA;  // whole numbers before every other number
    return compareUpperAscii(a, b) < 0;
}

// When side is true the ruler border width is skipped so the legend does not overlap the ruler
// drawn along that edge.
int rulerBand(const PrintContext &ctx, bool side) { return side ? ctx.layout->RulerBorderPx : 0; }

// The colour box is 70% of a key row's height, e.g. 28 px for 40 px rows.
int legendBox(const PrintContext &ctx) { return RoundInt(ctx.layout->keyHeightPx * 0.7); }

// Row 0 is the header line, so rows start at 1; with kw 200, kh 40, column 1 and row 2, the box's
// left edge is x0 + 200 and its top is y0 + 80, 28 px square.
QRect rowCell(const PrintContext &ctx, int x0, int y0, int column, int row)
{
    const int kw = ctx.layout->keyWidthPx, kh = ctx.layout->keyHeightPx, box = legendBox(ctx);
    const int l = x0 + column * kw, t = y0 + row * kh;
    return RectLTRB(l, t, l + box, t + box);
}

// A grey square stands in when no original picture is available or it is empty; the brush found on
// entry is put back afterwards.
void drawLegendPicture(PrintContext &ctx, QPainter &canvas, const QRect &rect)
{
    const QBrush brush = canvas.brush();
    QImage picture;
    if (ctx.doc->origPictureAvailable >= 1 && ctx.originalPicture.width() >= 1 && ctx.originalPicture.height() >= 1)
        Bitmap32ToBitmap(ctx.originalPicture, picture);
    if (picture.width() < 1 || picture.height() < 1)
        canvas.fillRect(rect, QColor(192, 192, 192));
    else
        canvas.drawImage(FitPictureRect(picture.size(), rect), picture);
    canvas.setBrush(brush);
}

// Columns are filled top to bottom, one colour per row, until the run's colours run out; a
// column's header is drawn only while colours remain.
void besideDesign(PrintContext &ctx, QPainter &canvas, const TMyPage &page, LegendCellDrawer &cells)
{
    const TPreview &l = *ctx.layout;
    const int x0 = page.xOffcetPx + page.keyOffset;
    int y0 = page.yOffcetPx + rulerBand(ctx, page.isTop || l.RulerOnEveryPage || ctx.options.designFrame);
    if (ctx.options.showLegendPicture && page.isTop && page.PrintStitches != psBackStitchOnly &&
        ctx.options.position == pRight) {
        // The picture appears only on the top page of a right-hand legend, and not on pages that
        // print backstitch only.
        drawLegendPicture(ctx, canvas, RectLTRB(x0, y0, x0 + l.keyPictureSizeXPx, y0 + l.keyPictureSizeYPx));
        // A gap of a tenth of the picture's height follows, e.g. 300 px picture moves the rows
        // down 330 px.
        y0 += l.keyPictureSizeYPx + RoundInt(l.keyPictureSizeYPx * 0.1);
    }
    const int n = int(ctx.printUsedColors.size());
    for (int c = 0; c < page.keycols; ++c) {
        // ctx.legendIndex carries over from earlier pages, so this page starts with the first
        // colour no earlier page drew.
        if (ctx.legendIndex < n) {
            canvas.setPen(Qt::black);
            cells.header(ctx, canvas, x0, y0, c);
        }
        for (int r = 1; r <= page.keycount; ++r)
            if (ctx.legendIndex < n) {
                cells.row(ctx, canvas, rowCell(ctx, x0, y0, c, r), ctx.printUsedColors.at(ctx.legendIndex), false);
                ++ctx.legendIndex;
            }
    }
}

void underDesign(PrintContext &ctx, QPainter &canvas, const TMyPage &page, LegendCellDrawer &cells)
{
    const TPreview &l = *ctx.layout;
    // Only the side ruler is skipped here; the top-page case used beside the design does not apply
    // under it.
    const int x0 = page.xOffcetPx + rulerBand(ctx, l.RulerOnEveryPage || ctx.options.designFrame);
    const int y0 = page.yOffcetPx + page.keyOffset;
    const int n = int(ctx.printUsedColors.size());
    // Here keycount counts the legend's columns and keycols its rows.
    for (int c = 0; c < page.keycount; ++c) {
        if (ctx.legendIndex < n) {
            canvas.setPen(Qt::black);
            cells.header(ctx, canvas, x0, y0, c);
        }
        for (int r = 1; r <= page.keycols; ++r)
            if (ctx.legendIndex < n) {
                // A row that fails stays as far as it got; its colour goes into the next cell.
                try {
                    cells.row(ctx, canvas, rowCell(ctx, x0, y0, c, r), ctx.printUsedColors.at(ctx.legendIndex), false);
                    ++ctx.legendIndex;
                } catch (const std::exception &) {
                }
            }
    }
}

// Writes the title, palette name, the columns of rows, the sum line on the last legend page, the
// page number, footer, header or footer picture and logo, in that order.
void legendPage(PrintContext &ctx, QPainter &canvas, const TMyPage &page, LegendCellDrawer &cells)
{
    const TPreview &l = *ctx.layout;
    const int x0 = page.xOffcetPx;
    int y0 = page.yOffcetPx;
    canvas.setBrush(Qt::white);
    canvas.setPen(Qt::black);
    canvas.setFont(CellTextFont(ctx, 14));
    DrawDesignTitle(canvas, *ctx.doc, x0, y0);
    y0 += l.titleHeightLegendPx;
    DrawTextTopLeft(canvas, x0, y0,
                    tr(QStringLiteral("Palette")) + QStringLiteral(": ") +
                        GetFullPaletteNameWithoutVersion(ctx.doc->colorsname()));
    // The rows start below the fixed legend head, not below the palette line, so a long title
    // cannot push them down.
    y0 = page.yOffcetPx + l.legendHeadHeight();
    const int n = int(ctx.printUsedColors.size());
    int lastRow = 0;
    for (int c = 0; c < page.keycols; ++c) {
        canvas.setPen(Qt::black);
        cells.header(ctx, canvas, x0, y0, c);
        for (int r = 1; r <= page.keycount; ++r) {
            // Index from the page's own range, not ctx.legendIndex: e.g. KeyRestart 30, keyFirst
            // 60, column 1, row 1 gives colour 90.
            const int i = c * page.KeyRestart + r + page.keyFirst - 1;
            if (i < n) {
                cells.row(ctx, canvas, rowCell(ctx, x0, y0, c, r), ctx.printUsedColors.at(i), ctx.separateSymbolsLegend);
                // Remembers the row of the last colour drawn so the sum line can go one row below
                // it.
                lastRow = r;
            }
        }
    }
    if (page.LastLegendPage) {
        // Size in points from the key height over pixels per mm, in bold, e.g. 60 px rows at 10
        // px/mm give 8 points.
        canvas.setFont(CellTextFont(ctx, int(l.keyHeightPx * 8 / 6.0 / l.pixelsPerMmX), true));
        canvas.setPen(Qt::black);
        DrawTextTopLeft(canvas, x0 + (page.keycols - 1) * l.keyWidthPx, y0 + (lastRow + 1) * l.keyHeightPx,
                        LegendSumText(ctx.sumLength, ctx.sumPixel, ctx.options.simpleLegend));
    }
    // A copy, so the translated page word does not change the shared design page options.
    DesignPageOptions numbers = ctx.designPage;
    numbers.pageWord = tr(QStringLiteral("Page"));
    // The page number needs the model; without one the page simply has no number.
    if (ctx.model) {
        DesignPagePainter foot(canvas, l, *ctx.doc, *ctx.model, numbers);
        foot.PrintPageNumber(page.pageNum, l.pageNumber);
    }
    extrapages::PrintCopyrightFooter(ctx, canvas);
    DrawHeaderFooterPicture(ctx, false);
    DrawLogoRight(ctx, 0);
}

// A framed table drawn with a 6 px pen: a rectangle 1.4 key widths wide, two vertical dividers and
// a rule under each row; the header and its underline appear only on the top page.
void patternKeeperPage(PrintContext &ctx, QPainter &canvas, const TMyPage &page, LegendCellDrawer &cells)
{
    const TPreview &l = *ctx.layout;
    const int kw = l.keyWidthPx, kh = l.keyHeightPx, box = legendBox(ctx);
    // r6 is 15% of a row's height, e.g. 6 px for 40 px rows; it lifts every rule so it runs
    // between rows rather than through the text.
    const int r6 = RoundInt(kh * 1500 / 10000.0), w14 = RoundInt(kw * 1.4);
    const int x0 = page.xOffcetPx + RoundInt(l.pixelsPerMmX * 10);
    int y0 = page.yOffcetPx;
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(CellTextFont(ctx, 14));
    canvas.setPen(Qt::black);
    y0 += l.titleHeightLegendPx;
    if (page.isTop)
        DrawTextTopLeft(canvas, x0, y0, QStringLiteral("Pattern Keeper Legend"));
    y0 += l.CommentHeightLegendPx;
    QPen thick(Qt::black, 6);
    canvas.setPen(thick);
    const int H = (page.keycount + 1) * kh;
    // Pages after the top one have no header, so their frame starts one row lower.
    const int top = page.isTop ? y0 - r6 : y0 + kh - r6;
    if (page.isTop)
        canvas.drawLine(x0, y0 + kh - r6, x0 + w14, y0 + kh - r6);
    canvas.drawRect(RectLTRB(x0, top, x0 + w14, y0 + H - r6).adjusted(0, 0, -1, -1));
    for (const int x : {x0 + RoundInt(box * 2.0), x0 + RoundInt(kw * 0.45)})
        canvas.drawLine(x, top, x, y0 + H - r6);
    if (page.isTop) {
        canvas.setPen(Qt::black);
        cells.patternKeeperHeader(ctx, canvas, x0 + RoundInt(box * 0.25), y0, 0);
        // The header drawer leaves its own bold font set, so the 14 point font is set again for
        // the rows.
        canvas.setFont(CellTextFont(ctx, 14));
    }
    const int n = int(ctx.printUsedColors.size());
    for (int c = 0; c < page.keycols; ++c)
        for (int r = 1; r <= page.keycount; ++r) {
            const int i = c * page.KeyRestart + r + page.keyFirst - 1;
            if (i >= n)
                continue;
            canvas.setPen(Qt::black);
            const int left = x0 + c * kw + RoundInt(box * 0.25);
            cells.patternKeeperRow(ctx, canvas, RectLTRB(left, y0 + r * kh, left + box, y0 + r * kh + box),
                                   ctx.printUsedColors.at(i));
            canvas.setPen(thick);
            const int y = y0 + (r + 1) * kh - r6;
            canvas.drawLine(x0 + c * kw, y, x0 + c * kw + w14, y);
            // Each row is drawn with the black pen and followed by its thick rule; the thin pen is
            // put back afterwards.
            canvas.setPen(QPen(Qt::black, 1));
        }
    // Restores a solid brush since the frame was drawn with none.
    canvas.setBrush(Qt::SolidPattern);
}

}  // namespace

// A colour missing from the colour table compares as an empty number, its own Name, or symbol
// index -1, so for scheme 2 such colours sort first; an unknown scheme makes all colours equal.
bool LegendLess(const TStitch &doc, int scheme, const TMyColor &a, const TMyColor &b)
{
    const TColorInfo *ea = doc.Colors.find(a.Color), *eb = doc.Colors.find(b.Color);
    switch (scheme) {
    case 0:
        return numberLess(ea ? ea->colorID : QString(), eb ? eb->colorID : QString());
    case 1: {
        const QString na = ea ? GetColorDisplayName(*ea, doc.ColorNameLanguage) : a.Name;
        const QString nb = eb ? GetColorDisplayName(*eb, doc.ColorNameLanguage) : b.Name;
        return compareUpperAscii(na, nb) < 0;
    }
    case 2:
        return (ea ? ea->symbolIndex : -1) < (eb ? eb->symbolIndex : -1);
    }
    return false;
}

// Out-of-range schemes or a missing document leave the order as it is; stable_sort keeps the
// current order of colours that compare equal.
void SortColors(PrintContext &ctx, int legendSortScheme)
{
    if (!ctx.doc || legendSortScheme < 0 || legendSortScheme > 2)
        return;
    const TStitch &doc = *ctx.doc;
    std::stable_sort(ctx.printUsedColors.begin(), ctx.printUsedColors.end(),
                     [&](const TMyColor &a, const TMyColor &b) { return LegendLess(doc, legendSortScheme, a, b); });
}

// The four methods forward to the legend cell functions; being virtual, a subclass can record or
// replace each call.
void LegendCellDrawer::header(PrintContext &ctx, QPainter &canvas, int x, int y, int column)
{
    DrawLegendHeader(ctx, canvas, x, y, column);
}

void LegendCellDrawer::row(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color,
                           bool separate)
{
    DrawLegendRow(ctx, canvas, cell, color, separate);
}

void LegendCellDrawer::patternKeeperHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column)
{
    DrawPatternKeeperLegendHeader(ctx, canvas, x, y, column);
}

void LegendCellDrawer::patternKeeperRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color)
{
    DrawPatternKeeperLegendRow(ctx, canvas, cell, color);
}

void PrintLegendBlocks(PrintContext &ctx, const TMyPage &page)
{
    LegendCellDrawer cells;
    PrintLegendBlocks(ctx, page, cells);
}

void PrintLegendBlocks(PrintContext &ctx, const TMyPage &page, LegendCellDrawer &cells)
{
    // Without a canvas, layout or document nothing is drawn.
    if (!ctx.canvas || !ctx.layout || !ctx.doc)
        return;
    switch (page.PrintStitches) {
    // These page kinds never carry a legend block.
    case psBookHeader:
    case psBookFooter:
    case psStitchList:
    case psContents:
    case psLabels:
        return;
    default:
        break;
    }
    QPainter &canvas = *ctx.canvas;
    // The save and restore keep the layouts' pen, brush and font changes from reaching the rest of
    // the page.
    canvas.save();
    switch (ctx.options.position) {
    case pRight:
        if (page.hasKeys)
            besideDesign(ctx, canvas, page, cells);
        break;
    case pBottom:
        if (page.hasKeys)
            underDesign(ctx, canvas, page, cells);
        break;
    case pSeparate:
        if (page.keysOnly) {
            if (ctx.options.patternKeeper)
                patternKeeperPage(ctx, canvas, page, cells);
            else
                legendPage(ctx, canvas, page, cells);
        }
        break;
    // Top and left positions draw no legend block here.
    case pTop:
    case pLeft:
        break;
    }
    canvas.restore();
}

// Both sums are rounded to whole numbers, e.g. length 123.46 and 5000 stitches give "Sum: 5000px,
// 123cm", or "123cm" for the simple legend.
QString LegendSumText(double sumLength, double sumPixel, bool simpleLegend)
{
    auto whole = [](double v) { return QString::number(qint64(num::RoundToDecimals(v, 0))); };
    if (simpleLegend)
        return whole(sumLength) + QStringLiteral("cm");
    return tr(QStringLiteral("Sum")) + QStringLiteral(": ") + whole(sumPixel) + QStringLiteral("px, ") +
           whole(sumLength) + QStringLiteral("cm");
}

// A 400 × 200 picture in a 100 × 100 box at (0, 0) scales by min(0.25, 0.5) = 0.25 to 100 × 50 and
// is placed at top 25; an empty size returns the whole box.
QRect FitPictureRect(const QSize &size, const QRect &box)
{
    if (size.width() < 1 || size.height() < 1)
        return box;
    const double scale = std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
    const int w = std::max(1, RoundInt(size.width() * scale)), h = std::max(1, RoundInt(size.height() * scale));
    return QRect(box.left() + (box.width() - w) / 2, box.top() + (box.height() - h) / 2, w, h);
}
