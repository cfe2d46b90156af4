/*
 * Prints two kinds of extra pages from a PrintContext: label sheets with one sticky label per used
 * colour, and the stitch steps list. LabelSheetOf turns the label settings into label centres and
 * pitches, and LabelContentRect turns one grid position into the pixel rectangle that DrawKeyCell
 * fills. PrintLabels hands out colours in order across the layout's label pages.
 * PrintStitchListPages places every list entry the same way on each call but draws only the
 * requested pages, and its page total is what StitchListPageCount reads.
 */
#include "printing/labelpages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <limits>

#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "printing/extrapagefoot.h"
#include "printing/labelcells.h"
#include "printing/pagepictures.h"

using namespace extrapages;
using num::RoundInt;

// Label settings are in tenths of a millimetre measured on the paper, so each is divided by 10 and
// has its side's printer margin subtracted. Left and top are the centre of the first label; right
// and bottom are the distance from those edges to the centre of the last one.
LabelSheet LabelSheetOf(const TPrintSettings &s, double paperW, double paperH, double mL, double mT, double mR,
                        double mB)
{
    LabelSheet g;
    g.left = s.LabelBorderLeft / 10.0 - mL;
    g.top = s.LabelBorderTop / 10.0 - mT;
    const double right = s.LabelBorderRight / 10.0 - mR;
    const double bottom = s.LabelBorderBottom / 10.0 - mB;
    g.width = s.LabelWidth / 10.0;
    g.height = s.LabelHeight / 10.0;
    g.columns = s.LabelGridHor;
    g.rows = s.LabelGridVert;
    // Example: paper 210 mm, margins 5 and 5, both borders 200 tenths, 3 columns: left = right =
    // 15, pitch = (210 - 10 - 15 - 15) / 2 = 85, so centres fall at 15, 100 and 185 mm. One column
    // gives pitch 0.
    g.pitchX = g.columns > 1 ? (paperW - mL - mR - right - g.left) / (g.columns - 1) : 0.0;
    g.pitchY = g.rows > 1 ? (paperH - mT - mB - g.top - bottom) / (g.rows - 1) : 0.0;
    return g;
}

QRect LabelContentRect(const LabelSheet &g, int c, int r, double ppmX, double ppmY, int vertAdjust, int *kind)
{
    const double cx = (g.left + c * g.pitchX) * ppmX;
    const double cy = (g.top + r * g.pitchY) * ppmY;
    // Labels 14 mm or taller keep 75% of their size and are kind 0; shorter ones keep 80% of the
    // width and 90% of the height and are kind 1. Example: 40 x 10 mm at 10 px/mm keeps 320 x 90
    // px.
    const bool large = g.height >= 14;
    const double fw = large ? 0.75 : 0.8, fh = large ? 0.75 : 0.9;
    if (kind)
        *kind = large ? 0 : 1;
    const int shift = RoundInt(vertAdjust / 10.0 * ppmY);
    const int l = RoundInt(cx - g.width * fw * ppmX / 2), rt = RoundInt(cx + g.width * fw * ppmX / 2);
    const int t = RoundInt(cy - g.height * fh * ppmY / 2) + shift, b = RoundInt(cy + g.height * fh * ppmY / 2) + shift;
    // Passing rt - 1 and b - 1 as corners keeps the computed right and bottom edges exclusive.
    return QRect(QPoint(l, t), QPoint(rt - 1, b - 1));
}

namespace {

LabelCellOptions labelOptions(const PrintContext &ctx)
{
    LabelCellOptions o;
    o.doc = ctx.doc;
    o.withNames = ctx.labelsWithNames;
    o.useColors = ctx.designPage.useColors;
    o.cmyk = ctx.designPage.cmyk;
    o.printSymbolVariants = ctx.designPage.printSymbolVariants;
    o.patternKeeper = ctx.designPage.patternKeeper;
    return o;
}

void otherPagesFurniture(PrintContext &ctx, int pageNumber)
{
    const PagePictureSettings pictures = PagePicturesOf(ctx);
    DrawHeaderFooterPicture(*ctx.canvas, *ctx.layout, pictures, false);
    DrawLogoRight(*ctx.canvas, *ctx.layout, pictures, 0);
    PrintPageNumber(ctx, pageNumber, true);
}

}  // namespace

void PrintLabels(PrintContext &ctx)
{
    if ((!ctx.canvas && !ctx.newPage) || !ctx.layout || !ctx.doc)
        return;
    const TPreview &l = *ctx.layout;
    double paperW = ctx.paperWidthMm, paperH = ctx.paperHeightMm;
    // Without a paper size in the context, it comes from the layout's page pixels and pixels per
    // millimetre.
    if (paperW <= 0 || paperH <= 0) {
        paperW = l.pagewidthReal / l.pixelsPerMmX;
        paperH = l.pageheightReal / l.pixelsPerMmY;
    }
    const TPrintSettings &ps = ctx.doc->PrintSettings;
    const LabelSheet sheet = LabelSheetOf(ps, paperW, paperH, ctx.printMarginLeftMm, ctx.printMarginTopMm,
                                          ctx.printMarginRightMm, ctx.printMarginBottomMm);
    const LabelCellOptions options = labelOptions(ctx);
    // next runs across all label pages, so each colour gets exactly one label and a later page
    // continues where the last stopped.
    int next = 0;
    const int count = int(ctx.printUsedColors.size());
    for (const TMyPage &page : l.mypages) {
        if (page.PrintStitches != psLabels)
            continue;
        if (next >= count)
            break;
        QPainter &c = ctx.ensureBlankPage();
        ctx.pageReady = false;
        c.setFont(PageFont(ctx, QStringLiteral("Arial"), 8));
        c.setPen(Qt::black);
        DrawDesignTitle(c, *ctx.doc, 0, 0);
        // Row by row, left to right; the rest of a sheet stays blank once the colours run out.
        for (int r = 0; r < sheet.rows && next < count; ++r)
            for (int col = 0; col < sheet.columns && next < count; ++col) {
                int kind = 0;
                const QRect rect = LabelContentRect(sheet, col, r, l.pixelsPerMmX, l.pixelsPerMmY,
                                                    ps.LabelVertAdjust, &kind);
                DrawKeyCell(c, rect, kind, ctx.printUsedColors.at(next++), options);
            }
    }
}

namespace {

// Running list position: pen x and y in pixels, column, lines used in it, printed page number, and
// the title's y.
struct StitchListCursor {
    int x = 0, y = 0, column = 0, lines = 0, page = 0, y0 = 0;
};

}  // namespace

void PrintStitchList(PrintContext &ctx) { PrintStitchListPages(ctx, 0, std::numeric_limits<int>::max()); }

// Asking for zero pages on a copy without a progress callback only measures the list.
int StitchListPageCount(const PrintContext &ctx)
{
    PrintContext counting = ctx;
    counting.step = nullptr;
    return PrintStitchListPages(counting, 0, 0);
}

int PrintStitchListPages(PrintContext &ctx, int firstPage, int pageCount)
{
    if (!ctx.options.stitchList || !ctx.layout || !ctx.doc)
        return 0;
    // Where each entry goes is counted alike for every page; only the pages
    // asked for are drawn, so that pages can be drawn apart.
    const int lastPage =
        pageCount <= 0 ? -1 : firstPage + std::min(pageCount - 1, std::numeric_limits<int>::max() - firstPage);
    // listPage counts list pages from 0 and drawn() says whether it lies in the range. pageCount 0
    // or less makes lastPage -1 so nothing is drawn; the min stops firstPage + pageCount - 1
    // overflowing when INT_MAX is passed.
    int listPage = 0;
    auto drawn = [&] { return listPage >= firstPage && listPage <= lastPage; };
    if (drawn() && !ctx.canvas && !ctx.newPage)
        return 0;
    const TPreview &l = *ctx.layout;
    if (drawn()) {
        ctx.ensureBlankPage();
        ctx.pageReady = false;
    }
    StitchListCursor k;
    k.page = 0;
    bool first = true;
    // Printed numbers start at the smallest pageNum among stitch-list pages and rise by one per
    // list page.
    for (const TMyPage &p : l.mypages)
        if (p.PrintStitches == psStitchList && (first || p.pageNum < k.page)) {
            k.page = p.pageNum;
            first = false;
        }
    // c is null on pages outside the range; drawing checks it while positions are still counted.
    QPainter *c = drawn() ? ctx.canvas : nullptr;
    k.y0 = l.borderTop + l.LogoHeightPrevPx;
    if (c) {
        otherPagesFurniture(ctx, k.page);
        c->setFont(DirectPointFont(ctx, QStringLiteral("Arial"), 14));
        c->setPen(Qt::black);
        TextAt(*c, l.borderLeft, k.y0, QStringLiteral("Stitch Steps List"));
    }
    const int firstLine = RoundInt(k.y0 + 10 * l.pixelsPerMmY);
    k.x = l.borderLeft;
    k.y = firstLine;
    int lastRow = 0;
    const int rowsPerColumn = std::max(1, l.stitchesRowCountPerPage);
    const int columns = std::max(1, l.stitchesColCountPerPage);
    // When a column holds rowsPerColumn lines the pen moves to the next column, and past the last
    // column to a new list page: the current page if it is firstPage, a newPage one otherwise, or
    // null outside the range. Example: 40 rows and 3 columns fit 120 lines, headings included.
    auto columnCheck = [&] {
        if (k.lines < rowsPerColumn)
            return;
        k.y = firstLine;
        k.lines = 0;
        ++k.column;
        k.x = l.borderLeft + k.column * l.keyWidthPx;
        if (k.column > columns - 1) {
            k.x = l.borderLeft;
            k.column = 0;
            ++listPage;
            ++k.page;
            if (!drawn()) {
                c = nullptr;
                return;
            }
            if (listPage == firstPage) {
                ctx.ensureBlankPage();
                ctx.pageReady = false;
                c = ctx.canvas;
            } else if (ctx.newPage) {
                c = &ctx.newPage();
                ctx.canvas = c;
            }
            otherPagesFurniture(ctx, k.page);
        }
    };
    const QFont body = PageFont(ctx, QStringLiteral("Arial"), 8);
    const int symbolHeight = std::max(1, l.keyHeightPx - RoundInt(2 * l.pixelsPerMmX));
    QString symbolFamily = QStringLiteral("BrandelArtSymbols200");
    // lastRow starts at 0, so entries of row 0 get no "Row" heading line.
    for (const TStitchListItem &item : ctx.stitchSteps) {
        if (ctx.step && c)
            ctx.step();
        if (item.Row != lastRow) {
            if (c) {
                c->setFont(DirectPointFont(ctx, QStringLiteral("Arial"), 10, true));
                c->setPen(QColor(0, 0, 255));
                TextAt(*c, l.borderLeft + k.column * l.keyWidthPx, k.y,
                       ctx.tr(QStringLiteral("Row %1")).arg(item.Row));
            }
            k.y += l.keyHeightPx;
            ++k.lines;
            lastRow = item.Row;
            // The heading may fill the column or page, so the check runs before the entry and c
            // may change.
            columnCheck();
        }
        if (!c) {
            // Only the place is counted on the pages not drawn.
            k.y += l.keyHeightPx;
            ++k.lines;
            columnCheck();
            continue;
        }
        c->setFont(body);
        c->setPen(Qt::black);
        auto write = [&](const QString &text) {
            TextAt(*c, k.x, k.y, text);
            k.x += QFontMetrics(c->font(), c->device()).horizontalAdvance(text);
        };
        write(QString::number(item.Count) + QStringLiteral(" x ") +
              (item.isBackgroud ? QStringLiteral("Background") : QString()));
        if (!item.isBackgroud) {
            write(QStringLiteral("["));
            QFont sym(symbolFamily);
            sym.setPixelSize(symbolHeight);
            c->setFont(sym);
            int a = QFontMetrics(sym, c->device()).horizontalAdvance(item.Symbol);
            TSymbolVariantInfo variant;
            const bool mark = item.SymbolVariant >= 1 && FindSymbolVariant(item.SymbolVariant, variant);
            auto drawMark = [&] {
                QFont f(symbolFamily);
                f.setPixelSize(std::max(1, RoundInt(symbolHeight * 1.29)));
                c->setFont(f);
                c->setPen(QColor(176, 176, 176));
                TextAt(*c, k.x + RoundInt(l.keyHeightPx * -0.02), k.y + RoundInt(l.keyHeightPx * -0.14) - 10,
                       QString(QChar(variant.SymbolCode)));
                c->setFont(sym);
                c->setPen(Qt::black);
            };
            if (mark) {
                QFont f(symbolFamily);
                f.setPixelSize(std::max(1, RoundInt(symbolHeight * 1.29)));
                a = std::max(a, RoundInt(QFontMetrics(f, c->device()).horizontalAdvance(QChar(variant.SymbolCode)) * 1.29));
                // Paint order sets the layering: a mark not drawn above goes first so the symbol
                // covers it.
                if (!variant.DrawAbove)
                    drawMark();
            }
            TextAt(*c, k.x, k.y - 10, item.Symbol);
            if (mark && variant.DrawAbove)
                drawMark();
            k.x += a;
            c->setFont(body);
            c->setPen(Qt::black);
            write(QStringLiteral("] ") + item.ColorName);
        }
        k.x = l.borderLeft + k.column * l.keyWidthPx;
        k.y += l.keyHeightPx;
        ++k.lines;
        columnCheck();
    }
    // Page total of the whole list, whatever range was drawn.
    return listPage + 1;
}
