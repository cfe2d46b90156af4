#pragma once
// Inserting empty columns or rows into the design, as one undo step.
// Cells, quarter stitches and every element right of (or below) the
// insertion line move with it, so that nothing ends up on another stitch.
#include <functional>

#include "document/design/designmodel.h"
#include "editor/actions.h"

class TInsertCellsAction : public TUndoAction {
public:
    // Inserts at once; sizeChanged runs after every change of the design's size.
    TInsertCellsAction(UndoTarget &t, DesignModel &model, int position, TInsertType type, int count,
                       std::function<void()> sizeChanged);
    void Undo() override;
    void Execute() override;

    // The plain operations, also used by the tests.
    static void insertCells(DesignModel &m, int position, TInsertType type, int count);
    static void removeCells(DesignModel &m, int position, TInsertType type, int count);

private:
    DesignModel &m_model;
    int m_position;
    TInsertType m_type;
    int m_count;
    std::function<void()> m_sizeChanged;
};
