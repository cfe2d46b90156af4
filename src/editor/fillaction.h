#pragma once
// The undo step of a fill: each filled cell with its own colour before, and
// the quarter stitches the fill emptied. A fill paints rows of cells, so the
// cells are kept as runs along a row that had one colour before: a fill of
// millions of cells records a few thousand runs (a fill never lists a cell
// twice, so no look-up index is needed).
#include <vector>

#include "editor/actions.h"

class TRegionFillAction : public TUndoAction {
public:
    struct Run {
        int x = 0, y = 0, length = 0;
        TColor32 before;
    };
    // Adds cell (x, y) with its colour before to runs, extending the last run
    // when the cell continues it.
    static void addCell(std::vector<Run> &runs, int x, int y, TColor32 before)
    {
        if (!runs.empty()) {
            Run &last = runs.back();
            if (last.y == y && last.x + last.length == x && last.before == before) {
                ++last.length;
                return;
            }
        }
        runs.push_back({x, y, 1, before});
    }
    // Records a fill that has already been painted.
    TRegionFillAction(UndoTarget &t, std::vector<Run> cells, TColor32 newColor, const CellColors &quarters,
                      TColor32 backcolor);
    void Undo() override;
    void Execute() override;

private:
    std::vector<Run> m_cells;
    TColor32 m_newColor, m_backColor;
    CellColors m_quarters;
};
