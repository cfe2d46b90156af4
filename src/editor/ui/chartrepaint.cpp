// Partial repaints of the chart view: a changed cell costs its own rectangle,
// and a stroke or an undo step gathers its cells into one repaint.
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "editor/ui/chartview.h"

// Fills the given view pixels from the cell raster, every pixel taking its cell's value, and the
// quarter layer likewise from the 2 x 2 raster; the highlight rasters replace both while
// highlighting. col and qcol map each pixel column once per call: with CellWidth 10 and x = 14,
// col is h + 1 and qcol is 2h + 2, since a quarter is half a cell wide. Rows map the same way per
// line.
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
    // Painting stays within the visible cells and the image, so pixels past the design's last cell
    // are left as they are.
    const QRect area = pixels.intersected(QRect(0, 0, std::max(pw, 0), std::max(ph, 0)));
    if (area.isEmpty())
        return;
    const int x0 = area.left(), n = area.width();
    std::vector<int> col(static_cast<size_t>(n)), qcol(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        col[size_t(i)] = h + (x0 + i) / CellWidth;
        qcol[size_t(i)] = 2 * h + (2 * (x0 + i)) / CellWidth;
    }
    // The quarter layer is painted only when its raster covers two quarters per cell each way and
    // it has the view's size, so its scan lines match the view's.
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

// Converts cells to view pixels relative to the first shown cell, clipped to the visible cells and
// the image; nothing visible gives an empty rectangle.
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

// Clears the symbol pixels of the cells to 0, then redraws the symbols cell by cell, so a cell
// whose symbol went away is left empty.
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

// Base first, then French knots over it, then symbols, then one change notice for the whole
// rectangle.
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

// While a batch is open the cell only grows the dirty bounding rectangle: cells (2,3) and (10,5)
// give columns 2..10, rows 3..5. Otherwise base false redraws the symbols alone and leaves the
// base pixels.
void ChartView::cellChanged(int x, int y, bool base)
{
    const QRect cell(x, y, 1, 1);
    if (m_batch > 0) {
        // A fill reports millions of cells, most inside the rectangle already.
        if (!m_dirtyCells.contains(x, y))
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

void ChartView::cellsChanged(const QRect &cells)
{
    if (cells.isEmpty())
        return;
    if (m_batch > 0) {
        m_dirtyCells |= cells;
        return;
    }
    drawSymbolRect(cells);
    ImageMain->changed(cellPixels(cells));
}

void ChartView::requestFullRedraw()
{
    if (m_batch > 0)
        m_fullRedraw = true;
    else
        drawBitmapOnImage();
}

// Batches nest: only the end of the outermost one repaints, and an end without a begin does
// nothing. A full redraw request wins over the dirty rectangle, whose symbols are then redrawn as
// well; an empty rectangle makes drawSymbolRect return at once.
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

// --- scrolling ----------------------------------------------------------------

namespace {
constexpr quint32 OutsideGrey = 0xFF7F7F7Fu;

// Moves the pixels of img by (dx, dy); what is uncovered takes fill.
void shiftPixels(QImage &img, int dx, int dy, quint32 fill)
{
    const int w = img.width(), h = img.height();
    const int n = w - std::abs(dx);
    auto moveRow = [&](int y) {
        auto *out = reinterpret_cast<quint32 *>(img.scanLine(y));
        const auto *src = reinterpret_cast<const quint32 *>(img.constScanLine(y - dy));
        std::memmove(out + std::max(dx, 0), src + std::max(-dx, 0), size_t(n) * sizeof(quint32));
        if (dx > 0)
            std::fill_n(out, dx, fill);
        else if (dx < 0)
            std::fill_n(out + n, -dx, fill);
    };
    // Rows are taken in the order that reads each source row before it is overwritten.
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y)
            moveRow(y);
    else
        for (int y = 0; y < h + dy; ++y)
            moveRow(y);
    // The rows the vertical move uncovers take fill.
    for (int y = (dy > 0 ? 0 : h + dy); y < (dy > 0 ? dy : h); ++y)
        std::fill_n(reinterpret_cast<quint32 *>(img.scanLine(y)), w, fill);
}

// The strips of a w x h picture that a move by (dx, dy) uncovers.
std::vector<QRect> uncovered(int w, int h, int dx, int dy)
{
    std::vector<QRect> r;
    if (dx > 0)
        r.emplace_back(0, 0, dx, h);
    else if (dx < 0)
        r.emplace_back(w + dx, 0, -dx, h);
    if (dy > 0)
        r.emplace_back(0, 0, w, dy);
    else if (dy < 0)
        r.emplace_back(0, h + dy, w, -dy);
    return r;
}
}  // namespace

// Grey goes down first because paintBase covers only visible cells, so pixels beyond the design
// stay grey; symbols are not drawn here.
void ChartView::repaintBasePixels(const QRect &pixels)
{
    QImage &view = ImageMain->bitmap();
    const QRect area = pixels.intersected(view.rect());
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::fill_n(reinterpret_cast<quint32 *>(view.scanLine(y)) + area.left(), area.width(), OutsideGrey);
        if (QStitchesLayer)
            std::fill_n(reinterpret_cast<quint32 *>(QStitchesLayer->bitmap().scanLine(y)) + area.left(), area.width(),
                        OutsideGrey);
    }
    paintBase(area);
    drawFrenchKnots(area);
}

// Moves the shown picture by the scroll change and repaints only the uncovered strips. It returns
// false when the picture cannot be reused: no design, a cell size changed since it was drawn,
// nothing shown yet, a quarter layer of another size, or a move of a whole width or height.
// Scrolling one column right with CellWidth 12 gives dx = -12: pixels move left and a 12-pixel
// strip on the right is repainted.
bool ChartView::scrollShown()
{
    QImage &view = ImageMain->bitmap();
    const QSize cell(CellWidth, CellHeight);
    if (m_src.FinalBitmap.isNull() || CellWidth <= 0 || CellHeight <= 0 || m_shownCell != cell ||
        m_shownOrigin.x() < 0)
        return false;
    if (QStitchesLayer && QStitchesLayer->bitmap().size() != view.size())
        return false;
    const int dx = (m_shownOrigin.x() - firstColumn()) * CellWidth;
    const int dy = (m_shownOrigin.y() - firstRow()) * CellHeight;
    if (std::abs(dx) >= view.width() || std::abs(dy) >= view.height())
        return false;
    // The symbols layer moves with the view when it was drawn with it and keeps its size.
    bool moveSymbols = false;
    if (symbols && fSymbolsVisible && Zoom->value() > 7 && m_symbolsOrigin == m_shownOrigin && m_symbolsCell == cell) {
        const int w = std::min(visibleColumns() * CellWidth + 1, view.width());
        const int h = std::min(visibleRows() * CellHeight + 1, view.height());
        // The symbols layer is one pixel larger than the visible cells; any other size means it
        // was not drawn for this view.
        moveSymbols = symbols->bitmap().size() == QSize(w, h);
    }
    // The origin is stored before the zero-move return, so a later call measures from here.
    m_shownOrigin = QPoint(firstColumn(), firstRow());
    if (dx == 0 && dy == 0)
        return true;
    shiftPixels(view, dx, dy, OutsideGrey);
    if (QStitchesLayer) {
        QStitchesLayer->setBackground(backgroundValue());
        shiftPixels(QStitchesLayer->bitmap(), dx, dy, OutsideGrey);
    }
    for (const QRect &strip : uncovered(view.width(), view.height(), dx, dy))
        repaintBasePixels(strip);
    if (GhostLayer)
        drawGhostVisible();
    if (moveSymbols) {
        QImage &s = symbols->bitmap();
        shiftPixels(s, dx, dy, 0u);
        m_symbolsOrigin = m_shownOrigin;
        const QPoint o = m_shownOrigin;
        for (const QRect &strip : uncovered(s.width(), s.height(), dx, dy))
            drawSymbolRect(QRect(QPoint(o.x() + strip.left() / CellWidth, o.y() + strip.top() / CellHeight),
                                 QPoint(o.x() + strip.right() / CellWidth, o.y() + strip.bottom() / CellHeight)));
    } else if (symbols) {
        // Symbols that cannot move with the view are redrawn whole.
        drawSymbolsLayer();
    }
    ImageMain->changed();
    return true;
}
