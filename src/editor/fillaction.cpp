/*
 * Replays a recorded fill. Execute paints every run in the fill colour and clears each recorded
 * quarter stitch to the background. Undo paints each run back in its own earlier colour and
 * restores each quarter stitch's recorded colour. Both send the runs through updatePixelRuns in
 * one call, then redraw the changed cells.
 */
#include "editor/fillaction.h"

TRegionFillAction::TRegionFillAction(UndoTarget &t, std::vector<Run> cells, TColor32 newColor,
                                     const CellColors &quarters, TColor32 backcolor)
    : TUndoAction(t), m_cells(std::move(cells)), m_newColor(newColor), m_backColor(backcolor), m_quarters(quarters)
{
}

void TRegionFillAction::Execute()
{
    TUndoAction::Execute();
    std::vector<PixelRun> runs;
    runs.reserve(m_cells.size());
    for (const Run &r : m_cells)
        runs.push_back({r.x, r.y, r.length, m_newColor});
    target.updatePixelRuns(runs);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), m_backColor, false);
    redrawChangedCells();
}

void TRegionFillAction::Undo()
{
    TUndoAction::Undo();
    std::vector<PixelRun> runs;
    runs.reserve(m_cells.size());
    for (const Run &r : m_cells)
        runs.push_back({r.x, r.y, r.length, r.before});
    target.updatePixelRuns(runs);
    for (const auto &[q, colour] : m_quarters)
        target.updateQPixel(q.x(), q.y(), colour, false);
    redrawChangedCells();
}
