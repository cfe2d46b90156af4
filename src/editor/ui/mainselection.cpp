// The main window's selection: Cut, Copy, Paste into a floating picture on the
// selection frame, its transforms and Merge, the marching ants, panning with
// the selection tool, the whole-design colour replacement and the redraws the
// whole-design undo actions ask for.
#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>

#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

// Copied into the excluded flag of the replacement area in ReplaceColor; it has no other reader in
// this file.
bool SelectedAreaExcluded = false;
// Advanced by Timer1Timer through 0, 1, 2, 3 and back to 0; each value picks the stipple of the
// selection frame for that tick.
int MarchingAntsPhase = 0;

namespace {

// Copies the w by h block of raster whose top-left cell is topLeft. Cells that fall outside raster
// keep the background colour. For example, with topLeft (48, 0) and w = 4 on a 50-wide raster,
// columns 0 and 1 of the result are copied and columns 2 and 3 stay background. Merge uses it to
// capture what lies under the frame before painting over it.
StitchRaster designCellsUnder(const StitchRaster &raster, QPoint topLeft, int w, int h, quint32 background)
{
    StitchRaster out;
    // The whole result is filled with the background first, so skipped out-of-range cells still
    // hold a defined value.
    out.resize(w, h, background);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (raster.contains(topLeft.x() + x, topLeft.y() + y))
                out.at(x, y) = raster.at(topLeft.x() + x, topLeft.y() + y);
    return out;
}

}  // namespace

// The selection rectangle is in cells and lives on the chart, not on the main window.
QRect TFMain::SelectionRect() const { return m_chart->SelectionRect; }

void TFMain::setSelectionRect(const QRect &cells)
{
    m_chart->SelectionRect = cells;
    // Writing the rectangle through this setter also runs adjustRubberLocation. The rotations
    // write SelectionRect directly and leave that call to rebuildFloatingPicture.
    m_chart->adjustRubberLocation();
}

// A floating picture exists exactly when the frame has a child layer; the mirror and rotate
// commands do nothing otherwise.
bool TFMain::floatingSelectionShown() const { return m_chart->Rubber && m_chart->Rubber->childLayer(); }

void TFMain::Timer1Timer()
{
    // The phase advances on every tick, even with no frame; the stipple and the repaint only
    // happen while a frame exists.
    MarchingAntsPhase = (MarchingAntsPhase + 1) % 4;
    if (m_chart->Rubber) {
        m_chart->Rubber->setFrameStipple(MarchingAntsPattern(MarchingAntsPhase));
        m_chart->ImageMain->changed();
    }
}

// Takes the floating picture off the chart. With keepBitmaps false the buffer's rasters are
// dropped as well. Paste passes true because m_selection is the source of the picture it is about
// to show.
void TFMain::DropFloatingSelection(bool keepBitmaps)
{
    RubberbandLayer *rb = m_chart->Rubber;
    if (!rb || !rb->childLayer())
        return;
    if (!keepBitmaps)
        m_selection.dropBitmaps();
    Layer *child = rb->childLayer();
    // The frame lets go of the layer before the stack removes it, so the frame never points at a
    // layer that is no longer in the stack.
    rb->setChildLayer(nullptr);
    m_chart->ImageMain->layers().remove(child);
    m_chart->ImageMain->changed();
}

// --- copy and cut -----------------------------------------------------------------

void TFMain::MenuCopyClick()
{
    // Copy works only with the selection tool and a non-empty design. Any floating picture is
    // dropped with its rasters before CopySelection refills m_selection from the cells under the
    // frame. It also passes whether back stitches are currently shown.
    if (fMode != modSelection || m_model.FinalBitmap.pixels.empty())
        return;
    DropFloatingSelection(false);
    CopySelection(m_model, CellRect::fromQRect(SelectionRect()), backgroundColor().value,
                  m_chart->backStitchesVisible(), m_selection);
    UpdateGUI();
}

void TFMain::MenuCutClick()
{
    if (fMode != modSelection || m_model.FinalBitmap.pixels.empty())
        return;
    DropFloatingSelection(false);
    const CellRect sel = CellRect::fromQRect(SelectionRect());
    const bool visible = m_chart->backStitchesVisible();
    // CutSelection reports the back stitches, Rhodes and knots it took. The undo record gets
    // those, the cut's top-left corner, the background colour and the buffer's two rasters.
    const CutRecord rec = CutSelection(m_undoTarget, m_model, sel, visible, m_selection);
    m_undo->actionCut(QPoint(sel.left, sel.top), backgroundColor(), m_selection.bitmap, m_selection.qbitmap,
                      rec.backStitches, rec.rhodes, rec.knots);
    gridColorsRefresh();
    drawBitmapOnImage();
    // The back-stitch layer is redrawn only while it is shown.
    if (visible)
        drawBackStitchLayer(true);
    UpdateGUI();
}

// --- floating picture ------------------------------------------------------------

namespace {

// The floating picture of the buffer becomes the frame's child layer.
void showFloatingPicture(ChartView &chart, const SelectionBuffer &buf, quint32 background)
{
    // Without a frame nothing is added. Otherwise a new bitmap layer gets the buffer rendered at
    // the chart's current cell size, with the background colour given as the combine background.
    // It is made the frame's child.
    RubberbandLayer *rb = chart.Rubber;
    if (!rb)
        return;
    LayerStack &layers = chart.ImageMain->layers();
    BitmapLayer *l = layers.add();
    l->bitmap() = FloatingPicture(buf, chart.CellWidth, chart.CellHeight, background);
    l->setCombine(CombineRule::CopyNonBackground);
    l->setBackground(background);
    l->setMouseEvents(true);
    // A press on the picture hands it to the frame, which then drags it.
    ChartView *view = &chart;
    // The handler keeps the chart, not the frame, and reads Rubber again at press time. A null
    // sender or a missing frame leaves the child unchanged.
    l->onMouseDown = [view](Layer *sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (sender && view->Rubber)
            view->Rubber->setChildLayer(sender);
    };
    rb->setChildLayer(l);
    rb->setVisible(true);
    rb->setMouseEvents(true);
    // The frame is raised after the picture layer is added, so it sits above it in the stack.
    layers.bringToFront(rb);
    chart.ImageMain->changed();
}

void rebuildFloatingPicture(ChartView &chart, const SelectionBuffer &buf, quint32 background)
{
    // Only an existing floating picture is rebuilt. Its bitmap is rendered afresh from the
    // transformed buffer, and the frame is realigned to the rectangle, whose size may have been
    // swapped.
    if (!chart.Rubber || !chart.Rubber->childLayer())
        return;
    auto *l = static_cast<BitmapLayer *>(chart.Rubber->childLayer());
    l->bitmap() = FloatingPicture(buf, chart.CellWidth, chart.CellHeight, background);
    chart.adjustRubberLocation();
}

}  // namespace

// Paste needs a filled buffer and a non-empty design. With the selection tool on, the picture goes
// at the frame's current top-left. Otherwise the tool is switched on and the picture goes at the
// chart's first visible column and row. The size always comes from the buffer; for example, a 10
// by 6 buffer with the frame at (20, 30) gives the rectangle (20, 30, 10, 6).
void TFMain::MenuPasteClick()
{
    if (!m_selection.present || m_model.FinalBitmap.pixels.empty())
        return;
    QRect r;
    if (fMode == modSelection) {
        DropFloatingSelection(true);
        r = QRect(SelectionRect().topLeft(), QSize(m_selection.width(), m_selection.height()));
    } else {
        setToolMode(modSelection);
        r = QRect(m_chart->firstColumn(), m_chart->firstRow(), m_selection.width(), m_selection.height());
    }
    setSelectionRect(r);
    showFloatingPicture(*m_chart, m_selection, backgroundColor().value);
    UpdateGUI();
}

void TFMain::LoadFloatingSelection(const SelectionBuffer &motif)
{
    if (m_model.FinalBitmap.pixels.empty() || motif.bitmap.width <= 0 || motif.bitmap.height <= 0)
        return;
    // The detour through modCursor means setToolMode(modSelection) is entered from another mode
    // even when the selection tool was already on.
    setToolMode(modCursor);
    setToolMode(modSelection);
    m_selection = motif;
    // Marking the buffer present lets Paste and Merge accept it later.
    m_selection.present = true;
    setSelectionRect(QRect(m_chart->firstColumn(), m_chart->firstRow(), motif.bitmap.width, motif.bitmap.height));
    showFloatingPicture(*m_chart, m_selection, backgroundColor().value);
    UpdateGUI();
}

// --- transforms and merge --------------------------------------------------------------

void TFMain::MirrorSelectionHorizontal()
{
    if (!floatingSelectionShown())
        return;
    // Mirroring keeps the picture's size, so the frame rectangle is left as it is.
    MirrorBufferHorizontal(m_selection);
    rebuildFloatingPicture(*m_chart, m_selection, backgroundColor().value);
}

void TFMain::MirrorSelectionVertical()
{
    if (!floatingSelectionShown())
        return;
    MirrorBufferVertical(m_selection);
    rebuildFloatingPicture(*m_chart, m_selection, backgroundColor().value);
}

void TFMain::RotateSelectionLeft()
{
    if (!floatingSelectionShown())
        return;
    RotateBufferLeft(m_selection);
    const QRect r = SelectionRect();
    // A rotation swaps width and height at the same top-left; for example, 10 by 6 at (20, 30)
    // becomes 6 by 10 at (20, 30).
    m_chart->SelectionRect = QRect(r.topLeft(), QSize(r.height(), r.width()));
    rebuildFloatingPicture(*m_chart, m_selection, backgroundColor().value);
}

void TFMain::RotateSelectionRight()
{
    if (!floatingSelectionShown())
        return;
    RotateBufferRight(m_selection);
    const QRect r = SelectionRect();
    m_chart->SelectionRect = QRect(r.topLeft(), QSize(r.height(), r.width()));
    rebuildFloatingPicture(*m_chart, m_selection, backgroundColor().value);
}

void TFMain::MenuMergeClick()
{
    // Merge does not check the tool mode. It needs only a filled buffer and a non-empty design,
    // and it places the buffer at the frame's top-left.
    if (!m_selection.present || m_model.FinalBitmap.pixels.empty())
        return;
    const quint32 bg = backgroundColor().value;
    const QPoint topLeft = SelectionRect().topLeft();
    const int w = m_selection.width(), h = m_selection.height();
    const StitchRaster oldCells = designCellsUnder(m_model.FinalBitmap, topLeft, w, h, bg);
    // The quarter raster has twice the resolution in each direction. For example, with topLeft (5,
    // 7) and a 10 by 6 buffer, the block taken is 20 by 12 at (10, 14).
    const StitchRaster oldQuarters = designCellsUnder(m_model.QBitmap, 2 * topLeft, 2 * w, 2 * h, bg);
    // The old cells are captured before PaintCells writes the buffer over them, so the undo record
    // holds both sides.
    m_undo->actionFix(topLeft, oldCells, m_selection.bitmap, oldQuarters, m_selection.qbitmap,
                      m_selection.backStitches, m_selection.rhodes, m_selection.knots);
    TFixAction::PaintCells(m_undoTarget, topLeft, m_selection.bitmap, m_selection.qbitmap, AllowQuarterOverCross);
    if (m_chart->backStitchesVisible())
        drawBackStitchLayer(true);
    gridColorsRefresh();
    drawBitmapOnImage();
}

// --- colour replacement ------------------------------------------------------------

void TFMain::ReplaceColor(TColor32 existingOldColor, TColor32 newColor)
{
    ReplaceArea area;
    // Outside the selection tool the area is marked inactive, though the rectangle and the
    // exclusion flag are still filled in.
    area.active = fMode == modSelection;
    area.rect = CellRect::fromQRect(SelectionRect());
    area.excluded = SelectedAreaExcluded;
    ::ReplaceColor(*m_undo, m_undoTarget, existingOldColor, newColor, area);
}

// --- keys, commands and the mouse -----------------------------------------------------

bool TFMain::selectionKey(int key)
{
    // Returns true when the key was used. Escape leaves the selection for the draw tool only while
    // a buffer is present. Return and Enter merge only while the MenuMerge action is enabled. A
    // failed merge is shown as an error and still counts as handled.
    if (key == Qt::Key_Escape && fMode == modSelection && m_selection.present) {
        setToolMode(modDraw);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QAction *merge = m_actions->action(QStringLiteral("MenuMerge"));
        if (merge && merge->isEnabled()) {
            try {
                MenuMergeClick();
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
            return true;
        }
    }
    return false;
}

void TFMain::bindSelectionCommands()
{
    // Looks up each action by name and skips a missing one without a message. A trigger runs the
    // member function and turns any std::exception into an error message.
    auto on = [this](const char *name, void (TFMain::*fn)()) {
        QAction *a = m_actions->action(QString::fromLatin1(name));
        if (!a)
            return;
        connect(a, &QAction::triggered, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
        });
    };
    on("MenuCut", &TFMain::MenuCutClick);
    on("MenuCopy", &TFMain::MenuCopyClick);
    on("MenuPaste", &TFMain::MenuPasteClick);
    on("MenuMerge", &TFMain::MenuMergeClick);
    on("ButtonRotateRight", &TFMain::RotateSelectionRight);
    on("ButtonRotateLeft", &TFMain::RotateSelectionLeft);
    on("ButtonMirrorHorz", &TFMain::MirrorSelectionHorizontal);
    on("ButtonMirrorVert", &TFMain::MirrorSelectionVertical);
    on("MenuPatternSettings", &TFMain::MenuPatternSettingsClick);
}

// With the selection tool a press beside the frame grabs the chart and moves
// it under the pointer; a press on the frame drags the frame instead.
void TFMain::installSelectionMouse()
{
    // The handlers already installed are kept and called for every mode other than the selection
    // tool, so this wraps them rather than replacing them.
    auto press = m_mouse->otherPress;
    auto move = m_mouse->otherMove;
    auto release = m_mouse->otherRelease;
    m_mouse->otherPress = [this, press](TMode mode, const PaintEnv &env, int x, int y) {
        if (mode != modSelection) {
            if (press)
                press(mode, env, x, y);
            return;
        }
        // A press while the frame is being resized does not start a pan; otherwise the cell under
        // the pointer is remembered as the grab point.
        if (!m_chart->RubberResized) {
            m_tools.StrokeActive = true;
            m_grabCell = env.geometry.cellAt(x, y);
        }
    };
    m_mouse->otherMove = [this, move](TMode mode, const PaintEnv &env, int x, int y) {
        if (mode != modSelection) {
            if (move)
                move(mode, env, x, y);
            return;
        }
        if (m_chart->RubberResized || !m_tools.StrokeActive)
            return;
        const QPoint cell = env.geometry.cellAt(x, y);
        // The view shifts by the grab cell minus the current cell. For example, grabbing at column
        // 12 and moving to column 10 raises firstColumn by 2.
        m_chart->setFirstColumn(m_chart->firstColumn() + m_grabCell.x() - cell.x());
        m_chart->setFirstRow(m_chart->firstRow() + m_grabCell.y() - cell.y());
    };
    m_mouse->otherRelease = [this, release](TMode mode, const PaintEnv &env, int x, int y) {
        // In selection mode the release only clears the resize flag and is not forwarded.
        if (mode == modSelection)
            m_chart->RubberResized = false;
        else if (release)
            release(mode, env, x, y);
    };
}

// --- redraws of the whole-design actions ---------------------------------------------

void TFMain::designSizeChanged()
{
    // The source is refreshed before the new size reaches the chart, and every layer is redrawn
    // after it. The grid is redrawn only if its layer exists, and back stitches only while they
    // are shown.
    refreshChartSource();
    m_chart->setDesignSize(m_model.width(), m_model.height());
    m_chart->adjustRubberLocation();
    m_chart->drawBitmapOnImage();
    if (m_chart->GridLayer)
        m_chart->drawGrid();
    drawSymbolsLayer();
    if (m_chart->backStitchesVisible())
        m_chart->drawBackStitchLayer(true);
    gridColorsRefresh();
    ShowSizeOnStatusBar();
}

void TFMain::paletteSwitched()
{
    refreshChartSource();
    m_colorPanel->LoadAvailableSeriesIntoCombo(false);
    m_colorPanel->CreateColorSymbols();
    // The draw colour is set only when the new palette has colours.
    if (StitchDoc && !StitchDoc->Colors.isEmpty())
        m_colorPanel->setDrawColor(StitchDoc->drawcolor());
    UpdateColorPanels();
}

void TFMain::backgroundChanged()
{
    refreshChartSource();
    m_chart->backgroundChanged();
}

void TFMain::drawSymbolsLayer()
{
    // The cache is invalidated and the old layer freed, so the symbols layer is built anew rather
    // than updated.
    m_chart->invalidateSymbolCache();
    m_chart->FreeAndNilSymbolsLayer();
    m_chart->drawSymbolsLayer();
}
