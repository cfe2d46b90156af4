/*
 * Builds and drives the chart view: a layered image widget with two scroll bars, a hidden zoom bar
 * and a hidden zoom combo box, and stacked layers for quarter stitches, grid, symbols, back
 * stitches, a ghost picture and a selection frame. The zoom value sets the cell size in pixels,
 * adjusted for the cell shape. The scroll values are the first visible column and row. Zoom,
 * scroll and resize handlers redraw the layers from these shared values in a fixed order, and each
 * finishes with ImageMain->changed() so the widget recomposites. The symbol caches, keyed by cell
 * value, are cleared when the design or the cell size changes.
 */
#include "editor/ui/chartview.h"

#include "editor/selectionbuffer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "document/base/numeric.h"

// Shape 0 gives square cells and shape 1 gives cells 0.7 as tall. Any other value leaves the cell
// size as it was.
int CellShape = 0;

double CellFactorX() { return 1.0; }
double CellFactorY() { return CellShape == 1 ? 0.7 : 1.0; }

// The summed channels divided by 12 stay within 0..63, so the grey lies in 192..255. Pure red, for
// example, gives 21 + 192 = 213. The result has alpha 0.
TColor32 HighlightGrey(TColor32 color)
{
    // Works on either layout: the three channels are summed.
    const int g = (color.red() + color.green() + color.blue()) / 12 + 192;
    return TColor32(quint32(g) | (quint32(g) << 8) | (quint32(g) << 16));
}

// These are the cell pixel sizes offered in the combo box. Index 2 is 4, which matches the initial
// zoom.
const int ChartView::ZoomSteps[15] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 28, 40};

// Four pixels per cell reads as 100%, so zoom 10 shows 250%.
QString ChartView::ZoomCaption(int zoom)
{
    return QString::number(num::Round(zoom / 4.0 * 100.0)) + QLatin1Char('%');
}

namespace {
constexpr quint32 MidGrey = 0xFF7F7F7Fu;

// A window colour as a pixel the way line drawing leaves it: alpha 0.
quint32 LinePixel(TColor c) { return SwapRedBlue(c.value) & 0x00FFFFFFu; }
// Builds the colour from RGB only, so it is always opaque.
QColor PenColor(TColor c) { return QColor(c.red(), c.green(), c.blue()); }
}  // namespace

ChartView::ChartView(QWidget *parent) : QObject(parent)
{
    m_panel = new QWidget(parent);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    ImageMain = new LayeredImageView(m_panel);
    ImageMain->setObjectName(QStringLiteral("ImageMain"));
    ImageMain->setMinimumSize(50, 50);
    // A click on the chart takes the keyboard from wherever it was (a menu bar
    // left in keyboard mode by Esc included), so Enter and Esc reach the chart's tools.
    ImageMain->setFocusPolicy(Qt::ClickFocus);
    VScroll = new QScrollBar(Qt::Vertical, m_panel);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll = new QScrollBar(Qt::Horizontal, m_panel);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    // The ranges stay empty until setDesignSize gives them the design's size. Each step moves one
    // cell.
    for (QScrollBar *s : {HScroll, VScroll}) {
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setRange(0, 0);
    }
    Zoom = new QScrollBar(Qt::Horizontal, m_panel);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    // The bar stays hidden and the combo box sets its value, but the range also allows sizes that
    // are not in ZoomSteps.
    Zoom->setRange(2, 60);
    Zoom->setValue(4);
    Zoom->hide();
    ComboZoom = new QComboBox(m_panel);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    for (int z : ZoomSteps)
        ComboZoom->addItem(QString::number(z));
    ComboZoom->setCurrentIndex(2);
    ComboZoom->hide();

    auto *grid = new QGridLayout(m_panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(ImageMain, 0, 0);
    grid->addWidget(VScroll, 0, 1);
    grid->addWidget(HScroll, 1, 0);

    SetCellWidthAndHeight(Zoom->value());
    CreateQStitchesLayer();

    ImageMain->installEventFilter(this);
    connect(ImageMain, &LayeredImageView::resized, this, &ChartView::ImageResize);
    connect(Zoom, &QScrollBar::valueChanged, this, &ChartView::ZoomChange);
    connect(HScroll, &QScrollBar::valueChanged, this, &ChartView::HScrollChange);
    connect(VScroll, &QScrollBar::valueChanged, this, &ChartView::VScrollChange);
    // A lambda is used because the signal carries an int that the handler does not take.
    connect(ComboZoom, &QComboBox::currentIndexChanged, this, [this] { ComboZoomChange(); });
}

void ChartView::setDesignSize(int width, int height)
{
    // Blocked so that a range change which clamps the value starts no redraw. An empty design gets
    // range 0..0.
    const QSignalBlocker bh(HScroll), bv(VScroll);
    HScroll->setRange(0, std::max(width - 1, 0));
    VScroll->setRange(0, std::max(height - 1, 0));
    m_symbolCache.clear();
}

// --- cell size and zoom ----------------------------------------------------

void ChartView::SetCellWidthAndHeight(int value)
{
    // With shape 1 and value 10, the cell is 10 wide and 7 tall.
    if (CellShape == 0) {
        CellWidth = value;
        CellHeight = value;
    } else if (CellShape == 1) {
        CellWidth = value;
        CellHeight = num::RoundInt(value * 0.7);
    }
}

int ChartView::zoom() const { return Zoom->value(); }
int ChartView::zoomIndex() const { return ComboZoom->currentIndex(); }

void ChartView::setZoomIndex(int index)
{
    // Out-of-range steps, such as incrementing past the last one, stick at the end.
    index = std::clamp(index, 0, ComboZoom->count() - 1);
    {
        // Blocked so ComboZoomChange does not also run; Zoom->setValue fires ZoomChange only if
        // the value differs.
        const QSignalBlocker b(ComboZoom);
        ComboZoom->setCurrentIndex(index);
    }
    Zoom->setValue(ComboZoom->currentText().toInt());
    // The caption and the checked step follow the index even when the
    // position did not change.
    emit zoomCaptionChanged(ZoomCaption(Zoom->value()), ComboZoom->currentIndex());
}

void ChartView::ButtonZoomIncClick() { setZoomIndex(zoomIndex() + 1); }
void ChartView::ButtonZoomDecClick() { setZoomIndex(zoomIndex() - 1); }

void ChartView::ComboZoomChange()
{
    bool ok = false;
    const int v = ComboZoom->currentText().toInt(&ok);
    // Text that is not a number leaves the zoom as it was.
    if (!ok)
        return;
    // This already reaches ZoomChange through the valueChanged signal, which sets the cell size
    // too.
    Zoom->setValue(v);
    SetCellWidthAndHeight(Zoom->value());
}

int ChartView::firstColumn() const { return HScroll->value(); }
int ChartView::firstRow() const { return VScroll->value(); }
void ChartView::setFirstColumn(int c) { HScroll->setValue(c); }
void ChartView::setFirstRow(int r) { VScroll->setValue(r); }

int ChartView::visibleColumns() const
{
    if (CellWidth <= 0)
        return 0;
    // The +1 counts a partly shown cell at the edge, limited to the columns left in the design.
    // With width 105, cell 10, design 30 and first column 25, the result is min(11, 5) = 5.
    return std::max(0, std::min(ImageMain->bitmap().width() / CellWidth + 1, designWidth() - firstColumn()));
}

int ChartView::visibleRows() const
{
    if (CellHeight <= 0)
        return 0;
    // Uses the widget's height, where visibleColumns uses the bitmap's width.
    return std::max(0, std::min(ImageMain->height() / CellHeight + 1, designHeight() - firstRow()));
}

// Points are in half-cell units: x 7 with cell 10 and first column 2 gives 35 - 20 = 15.
QPoint ChartView::halfCellToScreen(QPoint p) const
{
    return {(CellWidth * p.x()) / 2 - CellWidth * firstColumn(), (CellHeight * p.y()) / 2 - CellHeight * firstRow()};
}

// --- handlers ----------------------------------------------------------------

void ChartView::fitLayerToView(BitmapLayer *layer)
{
    const QImage &b = ImageMain->bitmap();
    // Matches the view bitmap and fills it with the background, which these layers treat as
    // see-through.
    layer->setSize(b.width(), b.height(), backgroundValue());
    layer->setLocation({0, 0, b.width(), b.height()});
}

void ChartView::ImageResize()
{
    // The base is one pixel larger than the widget, and at least 1 by 1.
    ImageMain->layers().setBaseSize(std::max(ImageMain->width() + 1, 1), std::max(ImageMain->height() + 1, 1), MidGrey);
    if (QStitchesLayer)
        fitLayerToView(QStitchesLayer);
    if (TempLayer)
        fitLayerToView(TempLayer);
    if (GhostLayer)
        fitLayerToView(GhostLayer);
    // After the resize, everything is redrawn through the zoom path.
    ZoomChange();
}

void ChartView::ZoomChange()
{
    // Guards against a nested call while the layers are being redrawn.
    if (m_inZoom)
        return;
    m_inZoom = true;
    const QSize before(CellWidth, CellHeight);
    // The cell size is set first, because every draw below reads it.
    SetCellWidthAndHeight(Zoom->value());
    if (before != QSize(CellWidth, CellHeight))
        m_symbolCache.clear();
    adjustRubberLocation();
    drawBitmapOnImage();
    if (GridLayer)
        drawGrid();
    drawSymbolsLayer();
    if (fBackStitchesVisible)
        drawBackStitchLayer(false);
    m_inZoom = false;
    emit zoomCaptionChanged(ZoomCaption(Zoom->value()), ComboZoom->currentIndex());
}

void ChartView::HScrollChange()
{
    adjustRubberLocation();
    if (GridLayer)
        drawGrid();
    // The base picture and symbols are repainted here only when scrollShown() is false. The grid
    // is rebuilt only if its size changed.
    if (!scrollShown()) {
        drawBitmapOnImage();
        if (symbols)
            drawSymbolsLayer();
    }
    if (fBackStitchesVisible)
        drawBackStitchLayer(false);
    emit scrolled();
}

void ChartView::VScrollChange()
{
    // A vertical step needs exactly the same redraw as a horizontal one.
    HScrollChange();
}

// --- the design picture -------------------------------------------------------

void ChartView::CreateQStitchesLayer()
{
    if (QStitchesLayer)
        ImageMain->layers().remove(QStitchesLayer);
    QStitchesLayer = ImageMain->layers().add();
    fitLayerToView(QStitchesLayer);
    // Copies only pixels that differ from the background. Sent to the back, it lies under every
    // other layer.
    QStitchesLayer->setCombine(CombineRule::CopyNonBackground);
    QStitchesLayer->setBackground(backgroundValue());
    ImageMain->layers().sendToBack(QStitchesLayer);
}

void ChartView::backgroundChanged()
{
    // A scratch layer still filled with the old value would cover the chart with it.
    for (BitmapLayer *l : {TempLayer, BackStitchesLayer, GhostLayer})
        if (l) {
            l->setBackground(backgroundValue());
            l->clear(backgroundValue());
        }
    invalidateSymbolCache();
    requestFullRedraw();
    if (BackStitchesLayer && fBackStitchesVisible)
        drawBackStitches(false);
    // The symbols layer is dropped and built again from scratch.
    FreeAndNilSymbolsLayer();
    drawSymbolsLayer();
}

void ChartView::drawBitmapOnImage()
{
    QImage &view = ImageMain->bitmap();
    // Areas outside the design stay mid grey.
    view.fill(MidGrey);
    if (QStitchesLayer) {
        if (QStitchesLayer->bitmap().size() != view.size())
            fitLayerToView(QStitchesLayer);
        QStitchesLayer->setBackground(backgroundValue());
        // Clears to mid grey, which differs from the background value, so these pixels are copied
        // over the base.
        QStitchesLayer->clear(MidGrey);
    }
    if (!m_src.FinalBitmap.isNull() && CellWidth > 0 && CellHeight > 0) {
        paintBase(view.rect());
        drawFrenchKnots();
    }
    if (GhostLayer)
        drawGhostVisible();
    // Records the origin and cell size the picture was painted for.
    m_shownOrigin = QPoint(firstColumn(), firstRow());
    m_shownCell = QSize(CellWidth, CellHeight);
    ImageMain->changed();
}

void ChartView::drawFrenchKnots(const QRect &clip)
{
    if (!m_src.frenchKnots)
        return;
    for (const TFrenchKnot &fk : *m_src.frenchKnots)
        drawFrenchKnot(fk, clip);
}

void ChartView::drawFrenchKnot(const TFrenchKnot &fk, const QRect &clip)
{
    QImage &view = ImageMain->bitmap();
    const QPoint c = halfCellToScreen(fk.Center);
    const int r = CellWidth / 2;
    // The radius shrinks by 2 on each side. With CellWidth 10 (r 5), the box spans c-3..c+3, so it
    // is 7 pixels wide. Below CellWidth 4 it is empty and the knot is skipped.
    const QRect box(QPoint(c.x() - r + 2, c.y() - r + 2), QPoint(c.x() + r - 2, c.y() + r - 2));
    // A null clip means the whole view.
    const QRect area = clip.isNull() ? view.rect() : clip.intersected(view.rect());
    if (box.width() <= 0 || box.height() <= 0 || !box.intersects(area))
        return;
    QPainter p(&view);
    // A partial repaint must leave the knots' pixels outside its rectangle as they are.
    if (!clip.isNull())
        p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(PenColor(fk.Color));
    p.drawEllipse(box);
}

// --- grid ---------------------------------------------------------------------

void ChartView::CreateGridLayer()
{
    if (GridLayer)
        return;
    GridLayer = ImageMain->layers().add();
    GridLayer->setCombine(CombineRule::CopyNonZero);
    GridLayer->setMouseEvents(false);
    gridBitmap = QImage();
    // Resetting the key makes the next drawGrid build the tile.
    m_gridKey = GridKey();
}

void ChartView::FreeGridLayer()
{
    gridBitmap = QImage();
    ImageMain->layers().remove(GridLayer);
    GridLayer = nullptr;
    m_gridKey = GridKey();
}

void ChartView::BuildGridTile()
{
    // The tile covers 10 by 10 cells. Thin lines fall at cells 1..9, and the thick line on row 0
    // and column 0 makes every tenth line thick once the tile repeats.
    const int tw = 10 * CellWidth, th = 10 * CellHeight;
    gridBitmap = QImage(tw, th, QImage::Format_ARGB32);
    gridBitmap.fill(0u);
    // Line pixels carry alpha 0, as LinePixel returns them.
    const quint32 thin = LinePixel(m_src.gridLinesColor);
    const quint32 thick = LinePixel(m_src.grid10LineColor);
    for (int i = 1; i <= 9; ++i) {
        for (int y = 0; y < th; ++y)
            reinterpret_cast<quint32 *>(gridBitmap.scanLine(y))[i * CellWidth] = thin;
        std::fill_n(reinterpret_cast<quint32 *>(gridBitmap.scanLine(i * CellHeight)), tw, thin);
    }
    for (int y = 0; y < th; ++y)
        reinterpret_cast<quint32 *>(gridBitmap.scanLine(y))[0] = thick;
    std::fill_n(reinterpret_cast<quint32 *>(gridBitmap.scanLine(0)), tw, thick);
}

void ChartView::drawGrid()
{
    if (m_src.FinalBitmap.isNull())
        return;
    if (!fGridVisible) {
        if (GridLayer)
            FreeGridLayer();
        return;
    }
    if (!GridLayer)
        CreateGridLayer();
    if (CellWidth <= 0 || CellHeight <= 0)
        return;
    // Covers only the design columns from the first one onward, up to the widget's width.
    const int w = std::max(0, std::min((designWidth() - firstColumn()) * CellWidth, ImageMain->width()));
    const int h = std::max(0, std::min((designHeight() - firstRow()) * CellHeight, ImageMain->height()));
    // The grid stays in place on the screen while the design scrolls under
    // it: a scroll step that keeps its size leaves the layer as it is.
    const GridKey key{CellWidth, CellHeight, w, h, LinePixel(m_src.gridLinesColor), LinePixel(m_src.grid10LineColor)};
    // The key holds the line colours, so a colour change also rebuilds the grid.
    if (key == m_gridKey && !gridBitmap.isNull()) {
        ImageMain->changed();
        return;
    }
    m_gridKey = key;
    BuildGridTile();
    GridLayer->setSize(w, h, 0u);
    // One full-width row per tile row, copied down the layer.
    const int tw = gridBitmap.width(), th = gridBitmap.height();
    // At most one tile's height of rows is built. Layer row y copies row y % th, so with th 100,
    // row 230 uses row 30.
    std::vector<std::vector<quint32>> rows(size_t(std::min(th, h)));
    for (int ty = 0; ty < int(rows.size()); ++ty) {
        const auto *tile = reinterpret_cast<const quint32 *>(gridBitmap.constScanLine(ty));
        rows[size_t(ty)].resize(size_t(w));
        for (int x = 0; x < w; ++x)
            rows[size_t(ty)][size_t(x)] = tile[x % tw];
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(rows[size_t(y % th)].data(), w, reinterpret_cast<quint32 *>(GridLayer->bitmap().scanLine(y)));
    GridLayer->setLocation({0, 0, w, h});
    ImageMain->changed();
}

// --- back stitches -----------------------------------------------------------------

void ChartView::drawBackStitchLayer(bool redraw)
{
    if (!BackStitchesLayer) {
        // The two layers are made together: back stitches and a temporary one.
        BackStitchesLayer = ImageMain->layers().add();
        // A temporary layer made by a tool before is kept; it only needs the set-up below.
        if (!TempLayer)
            TempLayer = ImageMain->layers().add();
    }
    const QSize viewSize = ImageMain->bitmap().size();
    for (BitmapLayer *l : {BackStitchesLayer, TempLayer}) {
        l->setMouseEvents(false);
        // A layer that is blank already need not be cleared again (a scroll
        // step without back stitches would clear two view-sized layers).
        const BitmapLayer &cl = *l;
        // A layer counts as blank only if all five checks hold, which means it is already fitted
        // and holds nothing.
        const bool blank = cl.transparent() && cl.combine() == CombineRule::CopyNonBackground &&
                           cl.background() == backgroundValue() && cl.bitmap().size() == viewSize &&
                           cl.location() == LayerRect{0, 0, viewSize.width(), viewSize.height()};
        if (!blank)
            fitLayerToView(l);
        l->setCombine(CombineRule::CopyNonBackground);
        l->setBackground(backgroundValue());
    }
    // Goes behind every other layer, even the quarter stitches layer.
    ImageMain->layers().sendToBack(BackStitchesLayer);
    drawBackStitches(redraw);
}

void ChartView::drawBackStitches(bool redraw)
{
    if (!BackStitchesLayer)
        return;
    if (redraw)
        BackStitchesLayer->clear(backgroundValue());
    // Without stitches the layer is left untouched, so that the view need not composite it.
    const bool none = (!m_src.backStitches || m_src.backStitches->isEmpty()) && (!m_src.rhodes || m_src.rhodes->isEmpty());
    if (none) {
        ImageMain->changed();
        return;
    }
    QPainter p(&BackStitchesLayer->bitmap());
    p.setRenderHint(QPainter::Antialiasing, false);
    auto colourOf = [&](TColor c) {
        // In highlight mode, every colour except the drawing colour is shown as light grey.
        if (m_src.highlight && c != m_src.drawColor) {
            const TColor32 g = HighlightGrey(TColor32(c.value));
            return QColor(g.red(), g.green(), g.blue());
        }
        return PenColor(c);
    };
    // Stitches wholly outside the layer are skipped: large designs hold tens of
    // thousands of them and only the visible ones may cost time.
    const QRect visible = BackStitchesLayer->bitmap().rect().adjusted(-8, -8, 8, 8);
    auto line = [&](const TBackStitch &bs, const QColor &colour, int width) {
        const QPoint a = halfCellToScreen(bs.FromPoint), b = halfCellToScreen(bs.ToPoint);
        // The extra pixel gives a zero-length stitch a non-empty box.
        if (!visible.intersects(QRect(a, b).normalized().adjusted(0, 0, 1, 1)))
            return;
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(a, b);
    };
    if (m_src.backStitches)
        for (const TBackStitch &bs : *m_src.backStitches)
            line(bs, colourOf(bs.Color), 5);
    if (m_src.rhodes)
        for (const TRhodePtr &r : *m_src.rhodes)
            if (r)
                for (const TBackStitch &bs : r->stitches)
                    line(bs, colourOf(r->color), 3);
    p.end();
    ImageMain->changed();
}

// --- symbols ------------------------------------------------------------------------

void ChartView::FreeAndNilSymbolsLayer()
{
    // The layer is removed and the pointer reset, so drawSymbolsLayer makes a new one.
    ImageMain->layers().remove(symbols);
    symbols = nullptr;
}

// drawSymbolsLayer and the per-cell symbol repaint live in chartsymbols.cpp.

// --- visibility -----------------------------------------------------------------------

void ChartView::setSymbolsVisible(bool v)
{
    fSymbolsVisible = v;
    drawSymbolsLayer();
}

void ChartView::setGridVisible(bool v)
{
    fGridVisible = v;
    // drawGrid returns early without a design, so the extra changed() below still repaints when
    // the grid is hidden.
    drawGrid();
    if (!v)
        ImageMain->changed();
}

void ChartView::setBackStitchesVisible(bool v)
{
    fBackStitchesVisible = v;
    if (!v) {
        if (BackStitchesLayer) {
            ImageMain->layers().remove(BackStitchesLayer);
            // Hiding back stitches also discards the temporary layer, whatever drew in it.
            ImageMain->layers().remove(TempLayer);
            BackStitchesLayer = nullptr;
            TempLayer = nullptr;
        }
        ImageMain->changed();
    } else {
        drawBackStitchLayer(false);
    }
}

// --- ghost picture ------------------------------------------------------------------------

void ChartView::setShowGhostLayer(bool v)
{
    // The ghost layer is always rebuilt, then the picture is redrawn, which fills it when it is
    // shown.
    ImageMain->layers().remove(GhostLayer);
    GhostLayer = nullptr;
    if (v) {
        GhostLayer = ImageMain->layers().add();
        fitLayerToView(GhostLayer);
        // Blends pixels that differ from the background at ShadowAlpha.
        GhostLayer->setCombine(CombineRule::BlendNonBackground);
        GhostLayer->setBackground(backgroundValue());
        GhostLayer->setMasterAlpha(ShadowAlpha);
    }
    drawBitmapOnImage();
}

// The ghost picture stretched over the whole design at the current cell size,
// sampled for the visible part only.
void ChartView::drawGhostVisible()
{
    GhostLayer->setMasterAlpha(ShadowAlpha);
    GhostLayer->setBackground(backgroundValue());
    GhostLayer->clear(backgroundValue());
    if (GhostBitmap.isNull() || designWidth() <= 0 || designHeight() <= 0)
        return;
    const QImage ghost = GhostBitmap.format() == QImage::Format_ARGB32 ? GhostBitmap
                                                                       : GhostBitmap.convertToFormat(QImage::Format_ARGB32);
    // 64-bit sizes keep design pixels times image pixels from overflowing.
    const qint64 fullW = qint64(designWidth()) * CellWidth, fullH = qint64(designHeight()) * CellHeight;
    const int pw = std::min(visibleColumns() * CellWidth, GhostLayer->bitmap().width());
    const int ph = std::min(visibleRows() * CellHeight, GhostLayer->bitmap().height());
    const qint64 ox = qint64(firstColumn()) * CellWidth, oy = qint64(firstRow()) * CellHeight;
    for (int y = 0; y < ph; ++y) {
        // Nearest-neighbour sampling: with a ghost 200 high, 50 rows of 10 (fullH 500) and first
        // row 10, screen row 0 samples image row 100 * 200 / 500 = 40.
        const int sy = int((oy + y) * ghost.height() / fullH);
        const auto *src = reinterpret_cast<const quint32 *>(ghost.constScanLine(sy));
        auto *out = reinterpret_cast<quint32 *>(GhostLayer->bitmap().scanLine(y));
        for (int x = 0; x < pw; ++x)
            out[x] = src[(ox + x) * ghost.width() / fullW];
    }
}

// --- selection frame ---------------------------------------------------------

// The frame of a cell rectangle (right and bottom exclusive) in view pixels;
// its right and bottom lie one pixel past the last cell.
LayerRect ChartView::rubberLocationOf(const QRect &cells) const
{
    const int h = firstColumn(), v = firstRow();
    // Cells (2, 3) of size 4 by 2, with origin (1, 1) and cell 10, give left 10, top 20, right 51
    // and bottom 41.
    return {(cells.left() - h) * CellWidth, (cells.top() - v) * CellHeight,
            (cells.left() + cells.width() - h) * CellWidth + 1, (cells.top() + cells.height() - v) * CellHeight + 1};
}

void ChartView::CreateSelectionRubber()
{
    // Starts as 10 by 10 cells at the top-left visible cell, and replaces any earlier frame.
    SelectionRect = QRect(firstColumn(), firstRow(), 10, 10);
    FreeSelectionRubber();
    Rubber = ImageMain->layers().add<RubberbandLayer>();
    Rubber->setFrameStipple({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u});
    Rubber->setHandleFill(0xFFFF0000u);
    // Each resize or move of the frame is routed through RubberResize.
    Rubber->onResizing = [this](RubberbandLayer *, const LayerRect &o, LayerRect &n, RubberbandLayer::DragState d) {
        RubberResize(o, n, d);
    };
    Rubber->setVisible(true);
    Rubber->setMouseEvents(true);
    adjustRubberLocation();
}

void ChartView::FreeSelectionRubber()
{
    ImageMain->layers().remove(Rubber);
    Rubber = nullptr;
}

void ChartView::adjustRubberLocation()
{
    if (!Rubber)
        return;
    Rubber->setLocation(rubberLocationOf(SelectionRect));
    ImageMain->changed();
}

void ChartView::RubberResize(const LayerRect &oldLocation, LayerRect &n, RubberbandLayer::DragState dragState)
{
    // Marks that the frame was changed by dragging.
    RubberResized = true;
    FrameGeometry g;
    g.firstColumn = firstColumn();
    g.firstRow = firstRow();
    g.cellWidth = CellWidth;
    g.cellHeight = CellHeight;
    g.designWidth = designWidth();
    g.designHeight = designHeight();
    CellRect sel = CellRect::fromQRect(SelectionRect);
    // SnapSelectionFrame gets the view geometry and the old and proposed locations. The location
    // it returns replaces the proposed one, and the cell rectangle it leaves in sel becomes the
    // selection.
    n = SnapSelectionFrame(g, oldLocation, n, dragState, Rubber && Rubber->childLayer(), sel);
    SelectionRect = sel.toQRect();
}
