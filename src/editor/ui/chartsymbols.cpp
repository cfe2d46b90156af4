// The symbols layer of the chart view: only the visible cells are drawn, each
// symbol kept as its drawn pixels; a changed cell repaints only its own place.
#include "editor/ui/chartview.h"

#include <QScrollBar>
#include <algorithm>

// Looks up the symbol by cell value alone and, on a miss, has m_src.drawSymbol paint it into a
// transparent cw by ch image, then keeps only its non-zero pixels as (x, y, value) triples. The
// cache key holds no size, so callers must clear the cache when the cell size changes.
const ChartView::SparseSymbol *ChartView::symbolFor(quint32 cell, int cw, int ch, QHash<quint32, SparseSymbol> &cache)
{
    auto it = cache.find(cell);
    if (it == cache.end()) {
        QImage img(cw, ch, QImage::Format_ARGB32);
        img.fill(0u);
        SparseSymbol sym;
        sym.width = cw;
        sym.height = ch;
        if (m_src.drawSymbol && m_src.drawSymbol(cell, img)) {
            sym.drawn = true;
            for (int y = 0; y < ch; ++y) {
                const auto *row = reinterpret_cast<const quint32 *>(img.constScanLine(y));
                for (int x = 0; x < cw; ++x)
                    if (row[x] != 0)
                        sym.pixels.push_back({x, y, row[x]});
            }
        }
        // A value the callback declines is cached too, with drawn false, so it is not asked for
        // again and keeps returning null.
        it = cache.insert(cell, std::move(sym));
    }
    return it->drawn ? &*it : nullptr;
}

// Pixels replace what is in the layer, with no blending. When the whole symbol lies inside, the
// per-pixel bounds test is skipped. Otherwise each pixel is clipped on its own.
void ChartView::blitSymbol(const SparseSymbol &sym, int x0, int y0)
{
    QImage &target = symbols->bitmap();
    const int tw = target.width(), th = target.height();
    auto *bits = reinterpret_cast<quint32 *>(target.bits());
    // Stride is counted in 32-bit pixels rather than bytes.
    const qsizetype stride = target.bytesPerLine() / 4;
    const bool inside = x0 >= 0 && y0 >= 0 && x0 + sym.width <= tw && y0 + sym.height <= th;
    for (const SparsePixel &p : sym.pixels) {
        const int tx = x0 + p.x, ty = y0 + p.y;
        if (inside || (tx >= 0 && ty >= 0 && tx < tw && ty < th))
            bits[ty * stride + tx] = p.value;
    }
}

// Takes x and y as design cells. For example, with x 5, first column 3 and CellWidth 16, the
// cell's symbol goes at pixel 32.
void ChartView::paintCellSymbols(int x, int y)
{
    const quint32 empty = backgroundValue();
    const int h0 = firstColumn(), v0 = firstRow();
    const RasterView &cells = m_src.FinalBitmap;
    if (x < 0 || y < 0 || x >= cells.width || y >= cells.height)
        return;
    const quint32 c = cells.at(x, y);
    if (c != empty)
        if (const SparseSymbol *sym = symbolFor(c, CellWidth, CellHeight, m_symbolCache))
            blitSymbol(*sym, (x - h0) * CellWidth, (y - v0) * CellHeight);
    const RasterView &q = m_src.QBitmap;
    // Below zoom 16 the half-size quarter symbols are not drawn.
    if (Zoom->value() < 16 || q.isNull())
        return;
    const int qw = CellWidth / 2, qh = CellHeight / 2;
    // The quarter bitmap has twice the resolution, so cell (x, y) covers quarters 2x..2x+1 and
    // 2y..2y+1, clipped to its size. With CellWidth 16 and first column 3, quarter 11 lands at 88
    // - 48 = 40, the right half of cell 5.
    for (int qy = 2 * y; qy < std::min(2 * y + 2, q.height); ++qy)
        for (int qx = 2 * x; qx < std::min(2 * x + 2, q.width); ++qx) {
            const quint32 qc = q.at(qx, qy);
            if (qc == empty)
                continue;
            if (const SparseSymbol *sym = symbolFor(qc, qw, qh, m_quarterCache))
                blitSymbol(*sym, (qx * CellWidth) / 2 - CellWidth * h0, (qy * CellHeight) / 2 - CellHeight * v0);
        }
}

void ChartView::drawSymbolsLayer()
{
    const int z = Zoom->value();
    // The symbols layer is dropped when it is hidden, at zoom 7 or less, or when there is no
    // design.
    if (!fSymbolsVisible || z <= 7 || m_src.FinalBitmap.isNull()) {
        FreeAndNilSymbolsLayer();
        ImageMain->changed();
        return;
    }
    if (!symbols) {
        symbols = ImageMain->layers().add();
        symbols->setMouseEvents(false);
        symbols->setCombine(CombineRule::CopyNonZero);
    }
    const int n = visibleColumns(), m = visibleRows();
    // Covers only the visible cells plus one pixel, and never more than the view.
    const int w = std::min(n * CellWidth + 1, ImageMain->bitmap().width());
    const int h = std::min(m * CellHeight + 1, ImageMain->bitmap().height());
    // Fills with 0 so that the CopyNonZero rule shows only symbol pixels.
    symbols->setSize(w, h, 0u);
    symbols->setLocation({0, 0, w, h});
    // Each cache is emptied when its cell size changes, because symbols are stored at the size
    // they were drawn.
    if (m_symbolCacheCell != QSize(CellWidth, CellHeight)) {
        m_symbolCache.clear();
        m_symbolCacheCell = QSize(CellWidth, CellHeight);
    }
    if (m_quarterCacheCell != QSize(CellWidth / 2, CellHeight / 2)) {
        m_quarterCache.clear();
        m_quarterCacheCell = QSize(CellWidth / 2, CellHeight / 2);
    }
    if (m_src.drawSymbol) {
        const int h0 = firstColumn(), v0 = firstRow();
        for (int y = 0; y < m; ++y)
            for (int x = 0; x < n; ++x)
                paintCellSymbols(h0 + x, v0 + y);
    }
    // Records the scroll origin and cell size this layer was painted for.
    m_symbolsOrigin = QPoint(firstColumn(), firstRow());
    m_symbolsCell = QSize(CellWidth, CellHeight);
    ImageMain->changed();
}

void ChartView::drawSymbolCell(int x, int y)
{
    const QRect cell(x, y, 1, 1);
    drawSymbolRect(cell);
    // Asks the view to recomposite only that cell's pixels.
    ImageMain->changed(cellPixels(cell));
}
