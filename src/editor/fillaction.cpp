#include "editor/fillaction.h"

TRegionFillAction::TRegionFillAction(UndoTarget &t, std::vector<Cell> cells, TColor32 newColor,
                                     const CellColors &quarters, TColor32 backcolor)
    : TUndoAction(t), m_cells(std::move(cells)), m_newColor(newColor), m_backColor(backcolor), m_quarters(quarters)
{
}

void TRegionFillAction::Execute()
{
    TUndoAction::Execute();
    for (const Cell &c : m_cells)
        target.updatePixel(c.p.x(), c.p.y(), m_newColor, false);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), m_backColor, false);
    redrawChart();
}

void TRegionFillAction::Undo()
{
    TUndoAction::Undo();
    for (const Cell &c : m_cells)
        target.updatePixel(c.p.x(), c.p.y(), c.before, false);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), colour, false);
    redrawChart();
}
