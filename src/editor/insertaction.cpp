/*
 * Inserts or removes whole columns or rows of the design and wraps the insertion as an undoable
 * action. The full-cell raster is reshaped at the given position, the quarter raster at twice that
 * position and count, and every back stitch, French knot and rhode point past the line is moved by
 * the same number of half cells. Opened lines are filled with the store's background colour, or
 * 0xFFFFFFFF when there is no store. The constructor inserts at once, Execute repeats the
 * insertion, and Undo removes the same lines again. The sizeChanged callback runs after each of
 * the three.
 */
#include "editor/insertaction.h"

#include <algorithm>

namespace {

// Moves every element coordinate beyond the line by delta half cells.
void shiftElements(DesignModel &m, int line, TInsertType type, int delta)
{
    auto shift = [&](QPoint &p) {
        int &v = type == itColumn ? p.rx() : p.ry();
        if (v > line)
            v += delta;
    };
    for (TBackStitch &b : m.DesignBackStitches) {
        shift(b.FromPoint);
        shift(b.ToPoint);
    }
    for (TFrenchKnot &k : m.DesignFrenchKnots)
        shift(k.Center);
    // Null rhode entries are skipped.
    for (const TRhodePtr &r : m.DesignRhodes)
        if (r)
            for (TBackStitch &b : r->stitches) {
                shift(b.FromPoint);
                shift(b.ToPoint);
            }
}

// A copy of the raster with `count` lines of `fill` at `position` (count < 0 removes).
StitchRaster reshaped(const StitchRaster &r, int position, TInsertType type, int count, quint32 fill)
{
    StitchRaster out;
    const bool cols = type == itColumn;
    // Example: width 5, position 2, count 1 gives width 6; x 2 keeps the fill, x 3 reads source 2
    // and x 5 reads source 4.
    out.resize(cols ? r.width + count : r.width, cols ? r.height : r.height + count, fill);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            int &s = cols ? sx : sy;
            if (count > 0) {
                // New lines are skipped, so they keep the fill given to resize.
                if (s >= position && s < position + count)
                    continue;
                if (s >= position + count)
                    s -= count;
            } else if (s >= position) {
                s -= count;  // count is negative: skip the removed lines
            }
            out.at(x, y) = r.at(sx, sy);
        }
    return out;
}

}  // namespace

void TInsertCellsAction::insertCells(DesignModel &m, int position, TInsertType type, int count)
{
    const quint32 bg = m.store() ? m.store()->backgroundColor().value : 0xFFFFFFFFu;
    const int limit = type == itColumn ? m.width() : m.height();
    // Keeps the insertion line between 0 and the current width or height, so inserting past the
    // end appends lines.
    position = std::clamp(position, 0, limit);
    m.FinalBitmap = reshaped(m.FinalBitmap, position, type, count, bg);
    // The quarter raster has two lines per cell, so both position and count double.
    m.QBitmap = reshaped(m.QBitmap, 2 * position, type, 2 * count, bg);
    shiftElements(m, 2 * position, type, 2 * count);
}

void TInsertCellsAction::removeCells(DesignModel &m, int position, TInsertType type, int count)
{
    const quint32 bg = m.store() ? m.store()->backgroundColor().value : 0xFFFFFFFFu;
    m.FinalBitmap = reshaped(m.FinalBitmap, position, type, -count, bg);
    // Called with the stored position and count, so it deletes exactly the lines that insertCells
    // opened.
    m.QBitmap = reshaped(m.QBitmap, 2 * position, type, -2 * count, bg);
    shiftElements(m, 2 * position, type, -2 * count);
}

TInsertCellsAction::TInsertCellsAction(UndoTarget &t, DesignModel &model, int position, TInsertType type, int count,
                                       std::function<void()> sizeChanged)
    : TUndoAction(t), m_model(model),
      m_position(std::clamp(position, 0, type == itColumn ? model.width() : model.height())), m_type(type),
      m_count(std::max(1, count)), m_sizeChanged(std::move(sizeChanged))
{
    insertCells(m_model, m_position, m_type, m_count);
    if (m_sizeChanged)
        m_sizeChanged();
}

void TInsertCellsAction::Execute()
{
    TUndoAction::Execute();
    insertCells(m_model, m_position, m_type, m_count);
    if (m_sizeChanged)
        m_sizeChanged();
}

void TInsertCellsAction::Undo()
{
    TUndoAction::Undo();
    // Undo depends on m_position and m_count being the clamped values used for the insertion.
    removeCells(m_model, m_position, m_type, m_count);
    if (m_sizeChanged)
        m_sizeChanged();
}
