#pragma once
// The chart view: the design's visible window on the layered image view,
// with zoom steps, scrolling, the quarter-stitch, grid, symbols, back-stitch,
// temporary and ghost layers. Every layer is the size of the view (or less):
// nothing is ever allocated for the whole design at the current zoom.
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "document/base/colortypes.h"
#include "document/base/types.h"
#include "platform/ui/layeredview.h"

class QComboBox;
class QScrollBar;
class QWidget;

// 0 square cells, 1 knitting cells 0.7 times as high as wide.
extern int CellShape;
double CellFactorX();
double CellFactorY();
// The grey shown in the highlight view for a colour other than the draw colour.
TColor32 HighlightGrey(TColor32 color);

// Read-only view of one raster: one 32-bit value per cell, row by row.
struct RasterView {
    int width = 0;
    int height = 0;
    const quint32 *bits = nullptr;
    bool isNull() const { return bits == nullptr || width <= 0 || height <= 0; }
    quint32 at(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)]; }
};

// What the chart view draws; the window fills it from the open design.
struct ChartSource {
    RasterView FinalBitmap;
    RasterView QBitmap;
    RasterView HighlightBitmap;   // used while highlight is on
    RasterView QHighlightBitmap;
    bool highlight = false;
    TColor backgroundColor{0x00FFFFFFu};
    TColor drawColor;
    TColor gridLinesColor{0x00C0C0C0u};
    TColor grid10LineColor{0x00404040u};
    const QList<TBackStitch> *backStitches = nullptr;
    const QList<TFrenchKnot> *frenchKnots = nullptr;
    const QList<TRhodePtr> *rhodes = nullptr;
    // Draws the symbol of a stored cell value into a cell-sized picture whose
    // undrawn pixels stay 0; false when the cell's colour has no symbol.
    std::function<bool(quint32 cell, QImage &target)> drawSymbol;
};

class ChartView : public QObject {
    Q_OBJECT
public:
    static const int ZoomSteps[15];
    static QString ZoomCaption(int zoom);  // "200%" for 8 pixels per cell

    explicit ChartView(QWidget *parent);

    // The chart panel: the view, its vertical scroll bar and the bottom strip.
    QWidget *panel() const { return m_panel; }

    ChartSource &source() { return m_src; }
    // A new or loaded design: scroll ranges follow its size.
    void setDesignSize(int width, int height);
    int designWidth() const { return m_src.FinalBitmap.width; }
    int designHeight() const { return m_src.FinalBitmap.height; }

    // Cell size and zoom.
    int CellWidth = 4;
    int CellHeight = 4;
    void SetCellWidthAndHeight(int value);
    int zoom() const;
    int zoomIndex() const;
    void setZoomIndex(int index);  // selects the step and applies it
    void ButtonZoomIncClick();
    void ButtonZoomDecClick();
    void N21Click(int tag) { setZoomIndex(tag); }
    void ComboZoomChange();

    int firstColumn() const;
    int firstRow() const;
    void setFirstColumn(int c);
    void setFirstRow(int r);
    int visibleColumns() const;
    int visibleRows() const;

    // Redraws.
    void ImageResize();
    void ZoomChange();
    void HScrollChange();
    void VScrollChange();
    void drawBitmapOnImage();
    void drawFrenchKnots(const QRect &clip = QRect());
    void drawFrenchKnot(const TFrenchKnot &fk, const QRect &clip = QRect());
    // Repaints the design cells in cells (design coordinates) in the view, the
    // quarter-stitch layer and the symbols layer, and shows only their pixels.
    void drawCells(const QRect &cells);

    // Repaint batches (a stroke, an undo step): changed cells gather into one
    // rectangle that is repainted once when the outermost batch ends.
    void beginBatch() { ++m_batch; }
    void endBatch();
    bool inBatch() const { return m_batch > 0; }
    // A design cell changed; base false leaves the view to a later full redraw
    // (only its symbols are repainted now). Inside a batch both wait for its end.
    void cellChanged(int x, int y, bool base);
    // A rectangle of design cells changed, as cellChanged with base false for each.
    void cellsChanged(const QRect &cells);
    // A full redraw of the view: inside a batch it happens once at the end.
    void requestFullRedraw();
    void drawGrid();
    void CreateGridLayer();
    void FreeGridLayer();
    void BuildGridTile();
    void drawBackStitchLayer(bool redraw);
    void drawBackStitches(bool redraw);
    void drawSymbolsLayer();
    // Repaints the symbols of one design cell (its full stitch and, from zoom
    // 16 on, its quarter stitches) in the symbols layer, when that layer exists.
    void drawSymbolCell(int x, int y);
    void FreeAndNilSymbolsLayer();
    void CreateQStitchesLayer();
    // The design's background colour changed (also by Undo and Redo): every
    // layer keyed on it takes the new value and is drawn again.
    void backgroundChanged();
    void invalidateSymbolCache()
    {
        m_symbolCache.clear();
        m_quarterCache.clear();
    }

    // Visibility switches.
    bool symbolsVisible() const { return fSymbolsVisible; }
    void setSymbolsVisible(bool v);
    bool gridVisible() const { return fGridVisible; }
    void setGridVisible(bool v);
    bool backStitchesVisible() const { return fBackStitchesVisible; }
    void setBackStitchesVisible(bool v);
    // Plain stores, used by a reset before a design exists.
    void storeVisibility(bool grid, bool symbols) { fGridVisible = grid; fSymbolsVisible = symbols; }

    // Ghost picture.
    QImage GhostBitmap;
    int ShadowAlpha = 50;
    bool showGhostLayer() const { return GhostLayer != nullptr; }
    void setShowGhostLayer(bool v);

    // The selection frame: SelectionRect in cells (right and bottom one past).
    QRect SelectionRect;  // left, top, right + 1, bottom + 1 kept as a QRect of cells
    RubberbandLayer *Rubber = nullptr;
    bool RubberResized = false;
    void CreateSelectionRubber();
    void FreeSelectionRubber();
    void adjustRubberLocation();
    // The frame's resize handler: pixels to cells, limits, snapping.
    void RubberResize(const LayerRect &oldLocation, LayerRect &newLocation, RubberbandLayer::DragState dragState);
    LayerRect rubberLocationOf(const QRect &cells) const;

    // Screen position of a half-cell point (integer division).
    QPoint halfCellToScreen(QPoint p) const;

    LayeredImageView *ImageMain = nullptr;
    QScrollBar *HScroll = nullptr;
    QScrollBar *VScroll = nullptr;
    QScrollBar *Zoom = nullptr;
    QComboBox *ComboZoom = nullptr;

    BitmapLayer *QStitchesLayer = nullptr;
    BitmapLayer *GridLayer = nullptr;
    QImage gridBitmap;
    BitmapLayer *symbols = nullptr;
    BitmapLayer *BackStitchesLayer = nullptr;
    BitmapLayer *TempLayer = nullptr;
    BitmapLayer *GhostLayer = nullptr;

    // The mouse wheel over the chart scrolls it, three rows a notch; with
    // Shift (or a sideways wheel) it scrolls columns (chartwheel.cpp).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelScroll(QPoint angleDelta, bool sideways);

signals:
    void zoomCaptionChanged(const QString &caption, int index);
    void scrolled();

private:
    quint32 backgroundValue() const { return Color32(m_src.backgroundColor).value; }
    void fitLayerToView(BitmapLayer *layer);
    void drawGhostVisible();
    // Base and quarter-stitch pixels of the view inside pixels (view coordinates).
    void paintBase(const QRect &pixels);
    // View pixels of the visible part of the design cells in cells.
    QRect cellPixels(const QRect &cells) const;
    void drawSymbolRect(const QRect &cells);
    // A scroll step: the pixels still visible move, only the uncovered strips
    // are drawn. False when nothing could be moved (the caller redraws all).
    bool scrollShown();
    // Repaints the view's base, quarter-stitch and knot pixels inside pixels.
    void repaintBasePixels(const QRect &pixels);
    int m_batch = 0;
    // The first column and row and the cell size the view bitmap was drawn with.
    QPoint m_shownOrigin{-1, -1};
    QSize m_shownCell;
    // The same for the symbols layer.
    QPoint m_symbolsOrigin{-1, -1};
    QSize m_symbolsCell;
    // What the grid layer was last built for: unchanged, it is left as it is.
    struct GridKey {
        int cw = 0, ch = 0, w = -1, h = -1;
        quint32 thin = 0, thick = 0;
        bool operator==(const GridKey &) const = default;
    } m_gridKey;
    QRect m_dirtyCells;
    bool m_fullRedraw = false;

    QWidget *m_panel = nullptr;
    ChartSource m_src;
    bool fSymbolsVisible = false;
    bool fGridVisible = true;
    bool fBackStitchesVisible = true;
    bool m_inZoom = false;
    struct SparsePixel {
        int x, y;
        quint32 value;
    };
    struct SparseSymbol {
        int width = 0, height = 0;
        bool drawn = false;
        std::vector<SparsePixel> pixels;
    };
    const SparseSymbol *symbolFor(quint32 cell, int cw, int ch, QHash<quint32, SparseSymbol> &cache);
    void blitSymbol(const SparseSymbol &sym, int x0, int y0);
    // The symbols of design cell (x, y) at its place in the symbols layer.
    void paintCellSymbols(int x, int y);
    QHash<quint32, SparseSymbol> m_symbolCache;
    QSize m_symbolCacheCell;
    QHash<quint32, SparseSymbol> m_quarterCache;
    QSize m_quarterCacheCell;
    QPoint m_wheelRest;  // eighths of a degree not yet scrolled (fine-grained wheels)
};
