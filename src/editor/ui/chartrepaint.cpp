// Partial repaints of the chart view: a changed cell costs its own rectangle,
// and a stroke or an undo step gathers its cells into one repaint.
#include <QPainter>
#include <algorithm>

#include "editor/ui/chartview.h"

void ChartView::paintBase(const QRect &pixels)
{
    QImage &view = ImageMain->bitmap();
    const RasterView cells = m_src.highlight ? m_src.HighlightBitmap : m_src.FinalBitmap;
    const RasterView quarters = m_src.highlight ? m_src.QHighlightBitmap : m_src.QBitmap;
    if (cells.isNull() || CellWidth <= 0 || CellHeight <= 0)
        return;
    const int h = firstColumn(), v = firstRow();
    const int pw = std::min(visibleColumns() * CellWidth, view.width());
    const int ph = std::min(visibleRows() * CellHeight, view.height());
    const QRect area = pixels.intersected(QRect(0, 0, std::max(pw, 0), std::max(ph, 0)));
    if (area.isEmpty())
        return;
    const int x0 = area.left(), n = area.width();
    std::vector<int> col(static_cast<size_t>(n)), qcol(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        col[size_t(i)] = h + (x0 + i) / CellWidth;
        qcol[size_t(i)] = 2 * h + (2 * (x0 + i)) / CellWidth;
    }
    const bool haveQ = QStitchesLayer && !quarters.isNull() && quarters.width >= 2 * cells.width &&
                       quarters.height >= 2 * cells.height && QStitchesLayer->bitmap().size() == view.size();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const quint32 *src = cells.bits + size_t(v + y / CellHeight) * size_t(cells.width);
        auto *out = reinterpret_cast<quint32 *>(view.scanLine(y)) + x0;
        // Runs of one cell are filled at once: at large zooms a row is a few cells.
        for (int i = 0; i < n;) {
            const int c = col[size_t(i)];
            const quint32 value = src[c];
            int j = i + 1;
            while (j < n && col[size_t(j)] == c)
                ++j;
            std::fill(out + i, out + j, value);
            i = j;
        }
        if (haveQ) {
            const quint32 *qsrc = quarters.bits + size_t(2 * v + (2 * y) / CellHeight) * size_t(quarters.width);
            auto *qout = reinterpret_cast<quint32 *>(QStitchesLayer->bitmap().scanLine(y)) + x0;
            for (int i = 0; i < n; ++i)
                qout[i] = qsrc[qcol[size_t(i)]];
        }
    }
}

QRect ChartView::cellPixels(const QRect &cells) const
{
    if (cells.isEmpty() || CellWidth <= 0 || CellHeight <= 0)
        return {};
    const QRect visible(firstColumn(), firstRow(), visibleColumns(), visibleRows());
    const QRect c = cells.intersected(visible);
    if (c.isEmpty())
        return {};
    return QRect((c.left() - visible.left()) * CellWidth, (c.top() - visible.top()) * CellHeight,
                 c.width() * CellWidth, c.height() * CellHeight)
        .intersected(ImageMain->bitmap().rect());
}

void ChartView::drawSymbolRect(const QRect &cells)
{
    if (!symbols || m_src.FinalBitmap.isNull())
        return;
    const QRect visible(firstColumn(), firstRow(), visibleColumns(), visibleRows());
    const QRect c = cells.intersected(visible);
    QImage &target = symbols->bitmap();
    const QRect px = QRect((c.left() - visible.left()) * CellWidth, (c.top() - visible.top()) * CellHeight,
                           c.width() * CellWidth, c.height() * CellHeight)
                         .intersected(target.rect());
    if (c.isEmpty() || px.isEmpty())
        return;
    for (int ty = px.top(); ty <= px.bottom(); ++ty) {
        auto *row = reinterpret_cast<quint32 *>(target.scanLine(ty));
        std::fill(row + px.left(), row + px.right() + 1, 0u);
    }
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            paintCellSymbols(x, y);
}

void ChartView::drawCells(const QRect &cells)
{
    const QRect px = cellPixels(cells);
    if (px.isEmpty())
        return;
    paintBase(px);
    drawFrenchKnots(px);
    drawSymbolRect(cells);
    ImageMain->changed(px);
}

void ChartView::cellChanged(int x, int y, bool base)
{
    const QRect cell(x, y, 1, 1);
    if (m_batch > 0) {
        m_dirtyCells |= cell;
        return;
    }
    if (base) {
        drawCells(cell);
        return;
    }
    drawSymbolRect(cell);
    ImageMain->changed(cellPixels(cell));
}

void ChartView::requestFullRedraw()
{
    if (m_batch > 0)
        m_fullRedraw = true;
    else
        drawBitmapOnImage();
}

void ChartView::endBatch()
{
    if (m_batch <= 0 || --m_batch > 0)
        return;
    const QRect cells = m_dirtyCells;
    const bool full = m_fullRedraw;
    m_dirtyCells = QRect();
    m_fullRedraw = false;
    if (full) {
        drawBitmapOnImage();
        drawSymbolRect(cells);
    } else if (!cells.isEmpty()) {
        drawCells(cells);
    }
}
