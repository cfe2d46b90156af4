#pragma once
// What the undo actions need of the open design: the cell and element
// primitives, raw raster reads and the redraw operations of the main window.
#include <QList>
#include <QPoint>
#include <vector>

#include "document/base/ordereddict.h"
#include "document/base/types.h"

// Cell position -> the colour it had before an edit (or the colour to restore).
using CellColors = OrderedDict<QPoint, TColor32>;

// The main window's repaint operations that edits end with.
class ChartViewHooks {
public:
    virtual ~ChartViewHooks() = default;
    virtual bool backStitchesVisible() const { return false; }
    virtual void gridColorsRefresh() {}
    virtual void drawBitmapOnImage() {}
    // Shows the cells the primitives reported changed. Where the window
    // gathers them into a repaint batch only their rectangle is repainted;
    // otherwise the whole view is.
    virtual void drawChangedCells() { drawBitmapOnImage(); }
    virtual void UpdateColorPanels() {}
    virtual void drawBackStitchLayer(bool redraw) { (void)redraw; }
    virtual void drawBackStitches(bool redraw) { (void)redraw; }
    virtual void updateUndoButtons(bool undoEnabled, bool redoEnabled)
    {
        (void)undoEnabled;
        (void)redoEnabled;
    }
    // Every recording, Undo and Redo leaves the design unsaved.
    virtual void markUnsaved() {}
};

// The redraws after an edit of the whole design.
class DesignViewHooks : public ChartViewHooks {
public:
    // Rasters resized or their contents moved: ghost picture, scroll ranges,
    // selection frame, chart, grid, symbols, size on the status bar.
    virtual void designSizeChanged() {}
    // The design's colour set was replaced: colour list, series filter, symbols.
    virtual void paletteSwitched() {}
    // The document's background colour changed: every layer drawn over it.
    virtual void backgroundChanged() {}
    // The symbols layer and the back stitches show the new colours.
    virtual void drawSymbolsLayer() {}
};

// Full cells x .. x + length - 1 of row y, all to take one colour.
struct PixelRun {
    int x = 0, y = 0, length = 0;
    TColor32 color;
};

class UndoTarget : public ChartViewHooks {
public:
    // The stored value of an empty cell; passed unchanged to the primitives it erases.
    virtual TColor32 backgroundColor() const = 0;

    virtual void updatePixel(int x, int y, TColor32 newColor, bool refresh) = 0;
    virtual void updateQPixel(int x, int y, TColor32 newColor, bool refresh) = 0;
    // Many full cells at once, as updatePixel with refresh off, cell by cell in order.
    virtual void updatePixelRuns(const std::vector<PixelRun> &runs)
    {
        for (const PixelRun &r : runs)
            for (int x = r.x; x < r.x + r.length; ++x)
                updatePixel(x, r.y, r.color, false);
    }
    // Stored raster values; a position outside the raster reads as the background.
    virtual quint32 finalPixel(int x, int y) const = 0;
    virtual quint32 quarterPixel(int x, int y) const = 0;

    virtual QList<TBackStitch> &designBackStitches() = 0;
    virtual void backStitchesAdd(const TBackStitch &b, bool refresh) = 0;
    virtual void backStitchesInsert(int index, const TBackStitch &b, bool refresh) = 0;
    virtual void backStitchesDelete(int index, bool refresh) = 0;
    virtual void RhodeAdd(const TRhodePtr &r, bool refresh) = 0;
    virtual void RhodeInsert(int index, const TRhodePtr &r, bool refresh) = 0;
    virtual void RhodeDelete(int index, bool refresh) = 0;
    virtual void frenchKnotAdd(const TFrenchKnot &k, bool refresh) = 0;
    virtual void frenchKnotInsert(int index, const TFrenchKnot &k, bool refresh) = 0;
    virtual void frenchKnotDelete(int index, bool refresh) = 0;
};
