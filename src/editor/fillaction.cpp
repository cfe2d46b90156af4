#include "editor/fillaction.h"

TRegionFillAction::TRegionFillAction(UndoTarget &t, std::vector<Run> cells, TColor32 newColor,
                                     const CellColors &quarters, TColor32 backcolor)
    : TUndoAction(t), m_cells(std::move(cells)), m_newColor(newColor), m_backColor(backcolor), m_quarters(quarters)
{
}

void TRegionFillAction::Execute()
{
    TUndoAction::Execute();
    for (const Run &r : m_cells)
        for (int x = r.x; x < r.x + r.length; ++x)
            target.updatePixel(x, r.y, m_newColor, false);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), m_backColor, false);
    redrawChart();
}

void TRegionFillAction::Undo()
{
    TUndoAction::Undo();
    for (const Run &r : m_cells)
        for (int x = r.x; x < r.x + r.length; ++x)
            target.updatePixel(x, r.y, r.before, false);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), colour, false);
    redrawChart();
}
