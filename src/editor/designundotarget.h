#pragma once
// The undo actions working on the real design model, repainting through the
// main window's hooks.
#include "document/design/designmodel.h"
#include "editor/undotarget.h"

class DesignUndoTarget : public UndoTarget {
public:
    DesignUndoTarget(DesignModel &model, ChartViewHooks *view = nullptr) : m_model(model), m_view(view) {}
    void setView(ChartViewHooks *view) { m_view = view; }

    TColor32 backgroundColor() const override;
    void updatePixel(int x, int y, TColor32 c, bool refresh) override { m_model.updatePixel(x, y, c, refresh); }
    void updateQPixel(int x, int y, TColor32 c, bool refresh) override { m_model.updateQPixel(x, y, c, refresh); }
    quint32 finalPixel(int x, int y) const override;
    quint32 quarterPixel(int x, int y) const override;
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

    bool backStitchesVisible() const override { return m_view && m_view->backStitchesVisible(); }
    void gridColorsRefresh() override { if (m_view) m_view->gridColorsRefresh(); }
    void drawBitmapOnImage() override { if (m_view) m_view->drawBitmapOnImage(); }
    void UpdateColorPanels() override { if (m_view) m_view->UpdateColorPanels(); }
    void drawBackStitchLayer(bool r) override { if (m_view) m_view->drawBackStitchLayer(r); }
    void drawBackStitches(bool r) override { if (m_view) m_view->drawBackStitches(r); }
    void updateUndoButtons(bool u, bool r) override { if (m_view) m_view->updateUndoButtons(u, r); }
    void markUnsaved() override { if (m_view) m_view->markUnsaved(); }

private:
    DesignModel &m_model;
    ChartViewHooks *m_view;
};
