#pragma once
// The undo step of a fill: each filled cell with its own colour before, kept
// in a plain list (a fill never lists a cell twice, so no look-up index is
// needed), and the quarter stitches the fill emptied.
#include <vector>

#include "editor/actions.h"

class TRegionFillAction : public TUndoAction {
public:
    struct Cell {
        QPoint p;
        TColor32 before;
    };
    // Records a fill that has already been painted.
    TRegionFillAction(UndoTarget &t, std::vector<Cell> cells, TColor32 newColor, const CellColors &quarters,
                      TColor32 backcolor);
    void Undo() override;
    void Execute() override;

private:
    std::vector<Cell> m_cells;
    TColor32 m_newColor, m_backColor;
    CellColors m_quarters;
};
