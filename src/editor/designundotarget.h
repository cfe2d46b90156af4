/*
 * DesignUndoTarget passes each cell and element primitive straight on to a DesignModel that it
 * holds by reference, and each redraw on to an optional DesignViewHooks pointer. The model must
 * outlive the target. Without a view, every redraw call does nothing and backStitchesVisible
 * reports false, but the model is still changed, so actions work without a window. setView can
 * attach, replace or clear the view at any time. The refresh flags are handed to the model
 * unchanged.
 */
#pragma once
// The one way the undo actions reach the open design: the model's cell and
// element primitives, with the main window's repaints behind the view hooks.
// The program and the tests both edit through it.
#include "document/design/designmodel.h"
#include "editor/designactions.h"

class DesignUndoTarget : public DesignEditTarget {
public:
    // The model is referenced, not owned. The view defaults to null.
    DesignUndoTarget(DesignModel &model, DesignViewHooks *view = nullptr) : m_model(model), m_view(view) {}
    void setView(DesignViewHooks *view) { m_view = view; }

    DesignModel &designModel() override { return m_model; }
    TColor32 backgroundColor() const override;
    void updatePixel(int x, int y, TColor32 c, bool refresh) override { m_model.updatePixel(x, y, c, refresh); }
    void updateQPixel(int x, int y, TColor32 c, bool refresh) override { m_model.updateQPixel(x, y, c, refresh); }
    // Row runs as one batch of cell changes: one repaint of their rectangle.
    void updatePixelRuns(const std::vector<PixelRun> &runs) override;
    quint32 finalPixel(int x, int y) const override;
    quint32 quarterPixel(int x, int y) const override;
    // The model's own list is returned by reference: edits made through it change the design
    // without going through the add, insert and delete primitives.
    QList<TBackStitch> &designBackStitches() override { return m_model.DesignBackStitches; }
    void backStitchesAdd(const TBackStitch &b, bool r) override { m_model.backStitchesAdd(b, r); }
    void backStitchesInsert(int i, const TBackStitch &b, bool r) override { m_model.backStitchesInsert(i, b, r); }
    void backStitchesDelete(int i, bool r) override { m_model.backStitchesDelete(i, r); }
    void RhodeAdd(const TRhodePtr &rh, bool r) override { m_model.RhodeAdd(rh, r); }
    void RhodeInsert(int i, const TRhodePtr &rh, bool r) override { m_model.RhodeInsert(i, rh, r); }
    void RhodeDelete(int i, bool r) override { m_model.RhodeDelete(i, r); }
    void frenchKnotAdd(const TFrenchKnot &k, bool r) override { m_model.frenchKnotAdd(k, r); }
    void frenchKnotInsert(int i, const TFrenchKnot &k, bool r) override { m_model.frenchKnotInsert(i, k, r); }
    void frenchKnotDelete(int i, bool r) override { m_model.frenchKnotDelete(i, r); }

    // Always false while no view is attached.
    bool backStitchesVisible() const override { return m_view && m_view->backStitchesVisible(); }
    void gridColorsRefresh() override { if (m_view) m_view->gridColorsRefresh(); }
    void drawBitmapOnImage() override { if (m_view) m_view->drawBitmapOnImage(); }
    void drawChangedCells() override { if (m_view) m_view->drawChangedCells(); }
    void UpdateColorPanels() override { if (m_view) m_view->UpdateColorPanels(); }
    void drawBackStitchLayer(bool r) override { if (m_view) m_view->drawBackStitchLayer(r); }
    void drawBackStitches(bool r) override { if (m_view) m_view->drawBackStitches(r); }
    void updateUndoButtons(bool u, bool r) override { if (m_view) m_view->updateUndoButtons(u, r); }
    void markUnsaved() override { if (m_view) m_view->markUnsaved(); }
    void designSizeChanged() override { if (m_view) m_view->designSizeChanged(); }
    void paletteSwitched() override { if (m_view) m_view->paletteSwitched(); }
    void backgroundChanged() override { if (m_view) m_view->backgroundChanged(); }
    void drawSymbolsLayer() override { if (m_view) m_view->drawSymbolsLayer(); }

private:
    DesignModel &m_model;
    // Not owned, and may be null; every hook call checks it first.
    DesignViewHooks *m_view;
};
