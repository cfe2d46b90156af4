/*
 * Lays out a print or page-picture run as a table of pages keyed by (column, row). calc first
 * fills the page geometry in target pixels (geometry) and the pixel sizes of cells, legend cells,
 * bands and lines (sizes), then builds the pages: design pages run down the first column, and
 * further columns copy those rows to the right. Next the legend is placed under, beside or apart
 * from the design (allocateLegend), back-stitch copies and book pages are added (addExtraPages),
 * switched-off kinds are dropped (filter), and the pages are numbered in table order. The
 * key-count helpers read only fields that geometry and sizes set, so they are meaningful only
 * inside calc after those two have run.
 */
#include "printing/pagelayout.h"

#include <QList>
#include <algorithm>
#include <climits>

#include "document/base/numeric.h"

using num::Ceil;
using num::Floor;
using num::RoundInt;
using num::Trunc;

namespace {

// Rounds the quotient up: 7 colours at 3 per column gives 3. A zero or negative divisor yields 0
// instead of dividing by zero, so callers then make no pages.
int ceilDiv(int a, int b) { return b > 0 ? int(Ceil(double(a) / double(b))) : 0; }

}  // namespace

// Height kept above the first design page's cells: the title plus comment heights, or the logo
// term if that is larger. Both title and comment are 0 unless sizes saw designWithTitleCom.
int TPreview::headHeight() const
{
    return std::max<int>(titleHeightPx + CommentHeightPx, int(Ceil(LogoHeightPrevPx + pixelsPerMmY)));
}

// Same as headHeight, but for legend pages, whose title and comment heights are always set
// whatever designWithTitleCom is.
int TPreview::legendHeadHeight() const
{
    return std::max<int>(titleHeightLegendPx + CommentHeightLegendPx, int(Ceil(LogoHeightPrevPx + pixelsPerMmY)));
}

// Both branches fill the same fields, so all later code works in target pixels whichever target is
// used.
void TPreview::geometry(const LayoutOptions &o)
{
    if (o.exportMode) {
        pixelsPerInchX = pixelsPerInchY = o.dpi;
        // 25.4 mm per inch: at 300 dpi a millimetre is about 11.81 pixels.
        pixelsPerMmX = pixelsPerMmY = o.dpi / 25.4;
        // The Real sizes keep the full target size; pagewidth and pageheight are reduced below for
        // page numbers and borders.
        pagewidthReal = pagewidth = o.exportWidth;
        pageheightReal = pageheight = o.exportHeight;
    } else {
        pixelsPerInchX = o.printerDpiX;
        pixelsPerInchY = o.printerDpiY;
        pixelsPerMmX = o.printerDpiX / 25.4;
        pixelsPerMmY = o.printerDpiY / 25.4;
        pagewidthReal = pagewidth = o.printerWidthPx;
        pageheightReal = pageheight = o.printerHeightPx;
    }
    pagewidthmm = RoundInt(pagewidth / pixelsPerMmX);
    pageheightmm = RoundInt(pageheight / pixelsPerMmY);
    // A 10 mm strip is kept for the page number: at 300 dpi pageheight loses RoundInt(118.1) = 118
    // px.
    if (o.pageNumbers) {
        pageheightmm -= 10;
        pageheight = RoundInt(pageheight - 10 * pixelsPerMmY);
    }
    borderLeft = borderTop = borderRight = borderBottom = 0;
    // Borders are converted from mm per axis and taken off the usable size, so pagewidth and
    // pageheight become the room inside them; borderLeft and borderTop come back later as page
    // offsets.
    if (o.border) {
        borderLeft = RoundInt(o.borderMm.Left * pixelsPerMmX);
        borderTop = RoundInt(o.borderMm.Top * pixelsPerMmY);
        borderRight = RoundInt(o.borderMm.Right * pixelsPerMmX);
        borderBottom = RoundInt(o.borderMm.Bottom * pixelsPerMmY);
        // The mm size loses the rounded pixel widths converted back, so mm and pixel sizes stay in
        // step.
        pageheightmm -= RoundInt((borderBottom + borderTop) / pixelsPerMmY);
        pageheight -= borderTop + borderBottom;
        pagewidthmm -= RoundInt((borderLeft + borderRight) / pixelsPerMmX);
        pagewidth -= borderLeft + borderRight;
    }
    // The four widths are stored as the corner coordinates of the rect, not as a real rectangle.
    inlineBorderPX = QRect(QPoint(borderLeft, borderTop), QPoint(borderRight, borderBottom));
}

// Must run after geometry: every millimetre size here is converted with its pixelsPerMm.
void TPreview::sizes(const LayoutOptions &o)
{
    cellFactorX = o.cellFactorX;
    cellFactorY = o.cellFactorY;
    if (o.exportMode) {
        // Export cells come in hundredths of a pixel and are rounded up to whole pixels: 3000
        // gives 30 px, 3050 gives 31.
        gridX = gridY = double(Ceil(o.jpegGrid100 / 100.0));
        gridWidthPx = double(Trunc(gridX * o.cellFactorX));
        // The cell factor shrinks a side and is truncated: 30 px at factor 0.7 gives a 21 px
        // height.
        gridHeightPx = double(Trunc(gridY * o.cellFactorY));
    } else {
        gridX = gridY = o.gridMm;
        // Printer cells stay fractional pixels: 2.54 mm at 600 dpi is 60 px.
        gridWidthPx = gridX * pixelsPerMmX * o.cellFactorX;
        gridHeightPx = gridY * pixelsPerMmY * o.cellFactorY;
    }
    // A legend row is 1.4 times the symbol size: 5 mm at 300 dpi gives RoundInt(82.68) = 83 px.
    keyHeightPx = RoundInt(o.legendSymbolSize * pixelsPerMmY * 1.4);
    // The legend cell width depends on the legend style: 3, 13 or 6.5 row heights. With 83 px rows
    // the first two give 249 and 1079 px.
    if (o.simpleLegend)
        keyWidthPx = keyHeightPx * 3;
    else if (o.keysWithNames)
        keyWidthPx = keyHeightPx * 13;
    else
        keyWidthPx = RoundInt(keyHeightPx * 6.5);
    keyPictureSizeXPx = keyPictureSizeYPx = keyHeightPx * 3;
    // Gap between the design and the legend; with a design frame the frame width is added so the
    // legend clears it.
    LegendDistance = RoundInt(o.legendDistanceMm * pixelsPerMmX);
    if (o.designFrame)
        LegendDistance += RoundInt(o.frameMm * pixelsPerMmX);
    titleHeightPx = o.designWithTitleCom ? RoundInt(8 * pixelsPerMmY) : 0;
    CommentHeightPx = o.designWithTitleCom ? RoundInt(10 * pixelsPerMmY) : 0;
    titleHeightLegendPx = RoundInt(8 * pixelsPerMmY);
    CommentHeightLegendPx = RoundInt(10 * pixelsPerMmY);
    RulerBorderRightBottomPx = 0;
    // The ruler band is 10 mm when rulers print; a design frame replaces it with the frame width
    // on both sides, right and bottom included.
    RulerBorderPx = o.printRuler ? RoundInt(10 * pixelsPerMmX) : 0;
    if (o.designFrame)
        RulerBorderPx = RulerBorderRightBottomPx = RoundInt(o.frameMm * pixelsPerMmX);
    LogoHeightPrevPx = LogoWidthPrevPx = 0;
    // The logo counts only when height and aspect are both positive; the aspect is a divisor in
    // the width below.
    if (o.logoHeightMm > 0 && o.logoAspect > 0) {
        LogoHeightPrevPx = int(Floor(o.logoHeightMm * pixelsPerMmX));
        LogoWidthPrevPx = int(Floor(o.logoHeightMm * pixelsPerMmX / o.logoAspect));
    }
    if (o.exportMode) {
        // Export line widths are already pixels; printer widths are hundredths of a mm, so 3 at
        // 600 dpi gives about 0.71 px.
        ThickLinesPx = o.thickLines;
        MediumLinesPx = o.mediumLines;
        ThinLinesPx = o.thinLines;
    } else {
        ThickLinesPx = o.thickLines / 100.0 * pixelsPerMmX;
        MediumLinesPx = o.mediumLines / 100.0 * pixelsPerMmX;
        ThinLinesPx = o.thinLines / 100.0 * pixelsPerMmX;
    }
    BackStitchLinesPx = int(Trunc(o.backstitchLines / 100.0 * pixelsPerMmX));
    // How many legend cells fit across and down a full page, at least 1 each. A zero cell size is
    // guarded here, and calc rejects it right after.
    keyColsPerLegendPage = keyWidthPx > 0 ? std::max(1, int(Trunc(double(pagewidth) / keyWidthPx))) : 1;
    keyRowsPerPage = keyHeightPx > 0 ? std::max(1, int(Trunc(double(pageheight) / keyHeightPx))) : 1;
    // The patternKeeper style uses one legend column per page and one row fewer.
    if (o.patternKeeper) {
        keyColsPerLegendPage = 1;
        keyRowsPerPage -= 1;
    }
    // Symbol size is a percentage of the cell height less 4 px: 60 px cells at 80 give
    // RoundInt(44.8) = 45.
    SymbolSizePX = RoundInt((gridHeightPx - 4) * o.symbolSize / 100);
}

// Legend cells per column on a page of its own: the height less the header and one header row,
// divided by the row height and capped at the used colours. With patternKeeper the header also
// takes a key row, unless the logo term is larger.
int TPreview::legendPageKeys(const LayoutOptions &o) const
{
    const int n = o.usedColors;
    if (!o.patternKeeper)
        return std::min<int>(Floor(double(pageheight - legendHeadHeight() - keyHeightPx) / keyHeightPx), n);
    const int head = std::max<int>(titleHeightLegendPx + CommentHeightLegendPx + keyHeightPx,
                                   int(Ceil(LogoHeightPrevPx + pixelsPerMmY)));
    return std::min<int>(Floor(double(pageheight - head - keyHeightPx) / keyHeightPx), n);
}

// The legend under the design starts right of the ruler band wherever every
// page has one, so that band is not room for legend cells.
int TPreview::legendRowWidth(const LayoutOptions &o) const
{
    return pagewidth - ((o.rulerOnEveryPage || o.designFrame) ? RulerBorderPx : 0);
}

// The width the legend's cells get: rows under the design start right of
// the ruler band wherever every page has one; columns beside the design
// and legend pages may run over the whole page.
int TPreview::legendRoomAcross(const LayoutOptions &o) const
{
    return o.position == pBottom ? legendRowWidth(o) : pagewidth;
}

// Whether the legend gets at least one row of cells below its header
// wherever it may go: needed counts the rows (columns beside) it takes.
bool TPreview::legendRoomDown(const LayoutOptions &o, const TMyPage &first, int needed) const
{
    // No columns needed or a zero row height counts as no room, so calc then marks the legend too
    // low.
    if (needed < 1 || keyHeightPx <= 0)
        return false;
    if (o.position == pBottom)  // pages of overflowing rows: a header row and a row of cells
        return int(Trunc(double(pageheight) / keyHeightPx)) >= 2;
    if (o.position == pRight) {  // pages of overflowing columns, beside the top of the design
        // Columns beside the design start level with the first page's cells, measured inside the
        // border and below the ruler band.
        const int y0 = first.yOffcetPx - borderTop + RulerBorderPx;
        return int(Floor(double(pageheight - y0 - keyHeightPx) / keyHeightPx)) >= 1;
    }
    // Separate legend pages, the only other position calc checks, need no check here.
    return true;
}

// Keys per legend column on the first page, capped at usedColors. Above or below the design this
// is how many legend cells fit across; beside it, how many rows fit down.
int TPreview::firstPageKeys(const LayoutOptions &o, const TMyPage &p) const
{
    const int n = o.usedColors;
    switch (o.position) {
    case pBottom:
    case pTop:
        // With legendSize the legend is as wide as the page's cells: 40 cells of 30 px under 249
        // px legend cells give Floor(4.82) = 4, and at least 1.
        if (o.legendSize)
            return std::max(1, std::min<int>(Floor((p.cellXLast - p.cellXFirst + 1) * gridWidthPx / keyWidthPx), n));
        return std::min<int>(Floor(double(legendRowWidth(o)) / keyWidthPx), n);
    case pRight:
    case pLeft: {
        // The legend picture takes room above the rows only on the top page.
        const int pic = o.showLegendPicture && p.isTop ? keyPictureSizeYPx : 0;
        // Beside a design lower than two legend rows one row still goes, as under it.
        if (o.legendSize)
            return std::min<int>(
                std::max<int>(1, Floor(((p.cellYLast - p.cellYFirst + 1) * gridHeightPx - keyHeightPx - pic) / keyHeightPx)),
                n);
        // Without legendSize the rows run down the page height less the title, the comment and one
        // header row.
        return std::min<int>(
            Floor(double(pageheight - titleHeightPx - CommentHeightPx - keyHeightPx - pic) / keyHeightPx), n);
    }
    case pSeparate:
        return legendPageKeys(o);
    }
    return 0;
}

// Keys for column-0 pages below the first. Only pRight differs from firstPageKeys: there
// headHeight is deducted and the legend picture never is.
int TPreview::columnZeroKeys(const LayoutOptions &o, const TMyPage &p) const
{
    const int n = o.usedColors;
    if (o.position == pRight) {
        if (o.legendSize)
            return std::min<int>(
                std::max<int>(1, Floor(((p.cellYLast - p.cellYFirst + 1) * gridHeightPx - keyHeightPx) / keyHeightPx)),
                n);
        return std::min<int>(Floor(double(pageheight - headHeight() - keyHeightPx) / keyHeightPx), n);
    }
    return firstPageKeys(o, p);
}

// Keys for pages right of column 0. Under the design each page counts from its own width; other
// positions keep the left page's count, passed in as left.
int TPreview::furtherColumnKeys(const LayoutOptions &o, const TMyPage &p, int left) const
{
    const int n = o.usedColors;
    if (o.position == pBottom) {
        if (o.legendSize)
            return std::min<int>(Floor((p.cellXLast - p.cellXFirst + 1) * gridWidthPx / keyWidthPx), n);
        return std::min<int>(Floor(double(legendRowWidth(o)) / keyWidthPx), n);
    }
    return left;  // beside the design, above it or on its own pages: as the page to the left
}

QString TPreview::calc(const LayoutOptions &o)
{
    // All state is reset first, so calc may be called again with new options.
    mypages.clear();
    legendProblem.clear();
    pageNumber = hpages = vpages = hpagesreal = totalpages = 0;
    RulerOnEveryPage = o.rulerOnEveryPage;
    geometry(o);
    sizes(o);
    // Every later division uses these four sizes; if one is zero the layout stops with a message
    // and mypages stays empty.
    if (gridWidthPx <= 0 || gridHeightPx <= 0 || keyWidthPx <= 0 || keyHeightPx <= 0)
        return QStringLiteral("The cell or legend size is zero.");
    // With separate back stitches the design pages draw cross stitches only; the back-stitch
    // copies are added further down.
    const TPrintStitches kind = o.backStitchesSeparate ? psCrossStitchOnly : psBoth;
    const int W = std::max(0, o.imageWidth), Hc = std::max(0, o.imageHeight);
    // A page loses one ruler band on each side that has one: left/top plus right/bottom.
    const int bands = RulerBorderPx + RulerBorderRightBottomPx;

    TMyPage first;
    first.PrintStitches = kind;
    first.isLeft = first.isTop = true;
    first.keycols = 1;
    // The first page's cells start after the legend column on the left, or below the header and
    // the legend row on top.
    first.xOffcetPx = (o.position == pLeft ? keyWidthPx + LegendDistance : 0) + borderLeft;
    first.yOffcetPx = headHeight() + (o.position == pTop ? keyHeightPx + LegendDistance : 0) + borderTop;
    // Cells that fit, capped at the design size: (2480 - 0) / 30 = 82.67 gives 82 columns, and a
    // 50-cell-wide design gives 50.
    first.cellsX = std::min<int>(Floor(double(pagewidth - bands) / gridWidthPx), W);
    first.cellsY = std::min<int>(Floor(double(pageheight - bands - headHeight()) / gridHeightPx), Hc);
    // Only a non-empty design needs room for a cell; an empty one goes on with zero cells.
    if (W > 0 && Hc > 0 && (first.cellsX < 1 || first.cellsY < 1))
        return QStringLiteral("The page is too small for one row of cells.");
    first.cellXLast = first.cellsX - 1;
    first.cellYLast = first.cellsY - 1;
    first.keycount = firstPageKeys(o, first);
    mypages.insert(QPoint(0, 0), first);
    // keyCounter adds up keys per legend column over the pages that add legend columns; needed
    // below divides usedColors by it, rounding up.
    int keyCounter = first.keycount;
    const int firstWidth = first.cellsX;

    // The first column of pages runs down the design's height.
    int nextRow = first.cellsY, r = 0;
    const bool everyBand = o.rulerOnEveryPage || o.designFrame;
    // Each further page in column 0 takes as many rows as fit, at least 1, so the loop always
    // ends.
    while (nextRow < Hc) {
        ++r;
        TMyPage p;
        p.PrintStitches = kind;
        p.isLeft = true;
        p.cellsX = firstWidth;
        p.cellXLast = firstWidth - 1;
        // Only with rulers on every page or a frame do the later pages lose the bands.
        const int b = everyBand ? bands : 0;
        p.cellsY = std::max(1, std::min<int>(Floor(double(pageheight - b) / gridHeightPx), Hc - nextRow));
        p.cellYFirst = nextRow;
        p.cellYLast = nextRow + p.cellsY - 1;
        // Above or left of the design the later pages repeat the first page's count.
        p.keycount = (o.position == pTop || o.position == pLeft) ? first.keycount : columnZeroKeys(o, p);
        p.keycols = 1;
        p.xOffcetPx = borderLeft;
        p.yOffcetPx = borderTop;
        // On the right each page row adds its own legend column; otherwise the last page's count
        // stands.
        if (o.position == pRight)
            keyCounter += p.keycount;
        else
            keyCounter = p.keycount;
        nextRow += p.cellsY;
        mypages.insert(QPoint(0, r), p);
    }
    // V is the number of page rows in column 0.
    int V = int(mypages.size());

    // Further columns copy the rows of the column to their left.
    int c = 0, nextCol = firstWidth;
    // Each further column copies every row of the column to its left and changes only the cell
    // range and key count, so every column has V rows.
    while (nextCol < W) {
        // Later columns always lose both bands, whatever the ruler options.
        const int width = std::max(1, std::min<int>(Floor(double(pagewidth - bands) / gridWidthPx), W - nextCol));
        int lastKeys = 0;
        for (int row = 0; row < V; ++row) {
            const TMyPage left = mypages.value(QPoint(c, row));
            TMyPage p = left;
            p.keysOnly = false;
            p.isLeft = false;
            p.xOffcetPx = borderLeft;
            p.cellsX = width;
            p.cellXFirst = nextCol;
            p.cellXLast = nextCol + width - 1;
            p.keycount = furtherColumnKeys(o, p, left.keycount);
            lastKeys = p.keycount;
            mypages.insert(QPoint(c + 1, row), p);
        }
        // Under the design each page column adds one legend column of its bottom page's count.
        if (o.position == pBottom)
            keyCounter += lastKeys;
        ++c;
        nextCol += width;
    }
    // Every column holds exactly V pages, so the table size gives H, the number of page columns.
    int H = V > 0 ? int(mypages.size()) / V : 0;
    hpagesreal = H;

    // needed counts legend columns: 30 colours at 4 keys per column need 8.
    const int needed = keyCounter >= 1 ? ceilDiv(o.usedColors, keyCounter) : 0;
    // Top and left legends are not checked for room.
    const bool placed = o.position == pBottom || o.position == pRight || o.position == pSeparate;
    legendTooNarrow = legendTooLow = false;
    if (o.legend && placed && o.usedColors > 0) {
        legendTooNarrow = keyWidthPx > legendRoomAcross(o);
        legendTooLow = !legendTooNarrow && !legendRoomDown(o, first, needed);
    }
    if (legendTooNarrow || legendTooLow) {
        // Cut cells would print half a colour: the pages go without legend.
        legendProblem = QStringLiteral("The legend is not printed: not one legend row fits on the page.");
        for (TMyPage &p : mypages) {
            p.keycount = p.keycols = 0;
            p.hasKeys = false;
        }
    } else {
        allocateLegend(o, kind, needed, keyCounter, H, V);
    }

    if (o.backStitchesSeparate && o.hasBackLayer) {
        // Only pages that show cells are copied: a copy of a page of
        // overflowing legend rows would print blank.
        for (int i = 0; i < V; ++i)
            for (int j = 0; j < H; ++j) {
                auto it = mypages.constFind(QPoint(j, i));
                if (it == mypages.cend() || it->keysOnly || it->cellsX < 1 || it->cellsY < 1)
                    continue;
                TMyPage copy = *it;
                copy.PrintStitches = psBackStitchOnly;
                copy.hasKeys = false;
                copy.keycols = copy.keycount = copy.keyFirst = copy.KeyRestart = 0;
                copy.LastLegendPage = false;
                // The back-stitch copies go in rows V to 2V-1, below all original rows, so they
                // print after them.
                mypages.insert(QPoint(j, i + V), copy);
            }
        V *= 2;
    }
    // addExtraPages rebuilds the table with the book pages, and filter removes switched-off kinds.
    // Numbering runs last, so it follows the final order.
    addExtraPages(o, H, V);
    filter(o);

    int number = 0;
    // The map sorts by row, then column, so the numbers follow reading order.
    for (auto it = mypages.begin(); it != mypages.end(); ++it)
        it->pageNum = ++number;
    pageNumber = number;
    return {};
}

// Places the legend once the design pages exist; H and V grow by the page columns or rows it adds.
void TPreview::allocateLegend(const LayoutOptions &o, TPrintStitches kind, int needed, int keyCounter, int &H, int &V)
{
    if (o.position == pSeparate && needed > 0) {
        // Separate pages hold keyColsPerLegendPage columns each: 8 columns at 3 per page give 3
        // pages, the last with 2.
        const int P = ceilDiv(needed, keyColsPerLegendPage);
        for (int i = 0; i < P; ++i) {
            TMyPage p;
            p.PrintStitches = kind;
            p.keysOnly = true;
            p.LastLegendPage = i == P - 1;
            p.isTop = i == 0;
            p.xOffcetPx = borderLeft;
            p.yOffcetPx = borderTop;
            p.keycount = legendPageKeys(o);
            p.keycols = std::min(keyColsPerLegendPage, needed - i * keyColsPerLegendPage);
            // keyFirst is the page's first colour index: page 1 with 3 columns of 20 starts at 60.
            p.keyFirst = i * keyColsPerLegendPage * p.keycount;
            p.KeyRestart = keyCounter;
            // These pages go in a new column H, one per row; V grows if there are more of them
            // than design rows.
            mypages.insert(QPoint(H, i), p);
        }
        V = std::max(V, P);
    } else if (o.position == pBottom) {
        // The run fills the legend in page order: the rows under the design
        // from left to right, then the overflow pages row by row; an
        // overflow page is made only while colours are left for it, so none
        // stays blank.
        int remaining = o.usedColors;
        for (int t = 0; t < H; ++t) {
            // Bottom row of design pages: the legend starts below the cells, the ruler band and
            // the gap.
            TMyPage &p = mypages[QPoint(t, V - 1)];
            const int band = (p.isTop || o.rulerOnEveryPage || o.designFrame) ? RulerBorderPx : 0;
            p.keyOffset = RoundInt(p.cellsY * gridHeightPx + band) + LegendDistance;
            const int space = pageheight - p.keyOffset - headHeight();
            // Rows that fit below, less one header row; a page takes no more than needed.
            const int rows = std::max(0, int(Floor(double(space) / keyHeightPx)) - 1);
            p.keycols = std::min(needed, rows);
            p.hasKeys = p.keycols > 0;
            remaining -= p.keycols * std::max(0, p.keycount);
        }
        // An overflow page holds, below its header row, legend rows as wide
        // as the page.
        const int x0 = borderLeft + ((o.rulerOnEveryPage || o.designFrame) ? RulerBorderPx : 0);
        // Overflow pages hold as many cells across as fit right of the band, and each keeps one
        // header row.
        const int across = std::max(1, std::min<int>(Floor(double(pagewidth + borderLeft - x0) / keyWidthPx), o.usedColors));
        const int perPage = std::max(1, keyRowsPerPage - 1);
        int s = 0;
        for (; remaining > 0; ++s)
            for (int t = 0; t < H && remaining > 0; ++t) {
                TMyPage q;
                q.PrintStitches = kind;
                q.hasKeys = true;
                q.xOffcetPx = borderLeft;
                q.yOffcetPx = borderTop;
                q.keycount = across;
                // An overflow page takes rows until the colours run out: 25 left at 4 across and
                // 10 rows per page give 7 rows.
                q.keycols = std::min(perPage, ceilDiv(remaining, across));
                remaining -= q.keycols * q.keycount;
                mypages.insert(QPoint(t, V + s), q);
            }
        // s rows of overflow pages were added below the design.
        V += s;
    } else if (o.position == pRight) {
        // Page row by page row, as the run fills it: the columns beside the
        // design, then overflow pages to the right while colours are left.
        int remaining = o.usedColors;
        int extra = 0;
        for (int r = 0; r < V; ++r) {
            // Right column of design pages: legend columns start right of the cells, the band and
            // the gap.
            TMyPage &p = mypages[QPoint(H - 1, r)];
            const int band = (p.isLeft || o.rulerOnEveryPage || o.designFrame) ? RulerBorderPx : 0;
            p.keyOffset = RoundInt(p.cellsX * gridWidthPx + band + LegendDistance);
            const int columns = int(Floor(double(pagewidth - p.keyOffset) / keyWidthPx));
            p.keycols = std::min(needed, std::max(columns, 0));
            p.hasKeys = p.keycols > 0;
            remaining -= p.keycols * std::max(0, p.keycount);
            // Overflow pages to the right: legend columns as tall as the
            // page, as many as this row's share of the legend; the last page
            // row takes whatever is left.
            int left = r == V - 1 ? INT_MAX : needed - p.keycols;
            const int y0 = p.yOffcetPx + ((p.isTop || o.rulerOnEveryPage || o.designFrame) ? RulerBorderPx : 0);
            const int down = std::max(
                1, std::min<int>(Floor(double(pageheight + borderTop - y0 - keyHeightPx) / keyHeightPx), o.usedColors));
            const TMyPage design = p;
            int e = 0;
            for (; left > 0 && remaining > 0; ++e) {
                TMyPage q;
                q.PrintStitches = kind;
                q.hasKeys = true;
                q.xOffcetPx = borderLeft;
                q.yOffcetPx = design.yOffcetPx;
                q.isTop = design.isTop;
                q.keycount = down;
                // An overflow page takes no more columns than fit, than the row's share left, or
                // than the remaining colours fill.
                q.keycols = std::min({keyColsPerLegendPage, left, ceilDiv(remaining, down)});
                left -= q.keycols;
                remaining -= q.keycols * q.keycount;
                mypages.insert(QPoint(H + e, r), q);
            }
            extra = std::max(extra, e);
        }
        // H grows by the longest row of overflow pages.
        H += extra;
    }
}

void TPreview::addExtraPages(const LayoutOptions &o, int H, int V)
{
    // Page counts come from the highest column and row in use.
    hpages = vpages = 0;
    for (auto it = mypages.cbegin(); it != mypages.cend(); ++it) {
        hpages = std::max(hpages, it.key().x() + 1);
        vpages = std::max(vpages, it.key().y() + 1);
    }
    PageTable table;
    auto extra = [](TPrintStitches kind) {
        TMyPage p;
        p.PrintStitches = kind;
        return p;
    };
    int shift = 0;
    // A title page goes at (0,0) and moves every other page down one row.
    if (o.title) {
        table.insert(QPoint(0, 0), extra(psBookHeader));
        shift = 1;
        ++vpages;
    }
    for (auto it = mypages.cbegin(); it != mypages.cend(); ++it)
        table.insert(it.key() + QPoint(0, shift), *it);
    if (o.colorSeriesMap)
        table.insert(QPoint(0, vpages++), extra(psColorSeriesMap));
    // Stitch-list pages fill rows hpages wide; their count is entries plus image rows plus one,
    // divided by the list cells per page.
    if (o.stitchList) {
        const int across = std::max(1, hpages);
        stitchesColCountPerPage = pagewidth / keyWidthPx;
        stitchesRowCountPerPage = (pageheight - titleHeightPx - LogoHeightPrevPx) / keyHeightPx;
        stitchesPagesCount =
            ceilDiv(o.stitchStepsEntries + o.imageHeight + 1, stitchesColCountPerPage * stitchesRowCountPerPage);
        for (int k = 0; k < stitchesPagesCount; ++k)
            table.insert(QPoint(k % across, vpages + k / across), extra(psStitchList));
        vpages += ceilDiv(stitchesPagesCount, across);
    }
    // One labels page per labelGridHor x labelGridVert colours: 30 colours on 3 x 8 labels give 2
    // pages.
    if (o.labels && o.usedColors > 0) {
        const int count = ceilDiv(o.usedColors, o.labelGridHor * o.labelGridVert);
        for (int k = 0; k < count; ++k)
            table.insert(QPoint(0, vpages++), extra(psLabels));
    }
    if (o.contents)
        table.insert(QPoint(0, vpages++), extra(psContents));
    if (o.info)
        table.insert(QPoint(0, vpages++), extra(psBookFooter));
    totalpages = H * V;
    // The new table replaces mypages, with every design page moved down by the title row.
    mypages = table;
}

// Drops the kinds switched off: the title page without title, design pages when design is off, and
// legend-only pages when legend is off.
void TPreview::filter(const LayoutOptions &o)
{
    for (auto it = mypages.begin(); it != mypages.end();) {
        const TMyPage &p = *it;
        const bool designKind = p.PrintStitches == psCrossStitchOnly || p.PrintStitches == psBoth;
        const bool drop = (p.PrintStitches == psBookHeader && !o.title) || (!o.design && !p.keysOnly && designKind) ||
                          (!o.legend && p.keysOnly);
        // erase returns the next iterator, so the loop stays valid while removing.
        it = drop ? mypages.erase(it) : std::next(it);
    }
    // Counts start at 1, so an empty table still reports one page across and down.
    hpages = vpages = 1;
    for (auto it = mypages.cbegin(); it != mypages.cend(); ++it) {
        hpages = std::max(hpages, it.key().x() + 1);
        vpages = std::max(vpages, it.key().y() + 1);
    }
}
