/*
 * Records chart edits as undoable actions on a shared UndoTarget and keeps them on a linear undo
 * stack. Each action captures the colours or stitches it replaces when it is built, writes the new
 * state in Execute and the captured state in Undo, then redraws either the changed cells or the
 * whole chart. TActions owns the actions in order, with fPosition as the index of the last applied
 * one and -1 when none is applied. record drops any redo tail before appending, and it never calls
 * Execute; of the shown constructors only TLineAction's runs it.
 */
#include "editor/actions.h"

namespace {

// The quarter grid has twice the cell resolution: bit 0 of i picks the right column and bit 1 the
// lower row. For cell (3,5), i=0 gives (6,10), i=1 gives (7,10), i=2 gives (6,11) and i=3 gives
// (7,11).
QPoint quarterOf(QPoint cell, int i) { return QPoint(2 * cell.x() + (i & 1), 2 * cell.y() + (i >> 1)); }

}  // namespace

// The stored value is a raw pixel. When it equals the background's raw value, the background
// colour itself is written back; any other value goes through CellToKey.
void TUndoAction::restoreStoredPixel(QPoint p, quint32 stored)
{
    const TColor32 bg = target.backgroundColor();
    target.updatePixel(p.x(), p.y(), stored == bg.value ? bg : CellToKey(stored), false);
}

// Grid colours are refreshed before the redraw, so the bitmap is painted with the current colours.
// This variant repaints the whole chart.
void TUndoAction::redrawChart()
{
    target.gridColorsRefresh();
    target.drawBitmapOnImage();
}

// Same as redrawChart, but only the cells marked as changed are repainted.
void TUndoAction::redrawChangedCells()
{
    target.gridColorsRefresh();
    target.drawChangedCells();
}

// An index outside the target's list is ignored. A stitch whose key colour already matches is left
// alone, so no delete/insert pair happens.
void TUndoAction::recolorBackStitch(int index, TColor32 color)
{
    const QList<TBackStitch> &list = target.designBackStitches();
    if (index < 0 || index >= list.size())
        return;
    // The stitch is copied before the delete because list refers to the target's own list.
    // Reinserting at the same index keeps the stitch's place in the list.
    TBackStitch recolored = list.at(index);
    if (recolored.Color == KeyColor(color))
        return;
    recolored.Color = KeyColor(color);
    target.backStitchesDelete(index, false);
    target.backStitchesInsert(index, recolored, false);
}

// --- draw ---------------------------------------------------------------

TDrawAction::TDrawAction(UndoTarget &t, TMode mode, const CellColors &arrCross, TColor32 newColor,
                         const CellColors &arrQuarter, TColor32 backcolor, const CellColors &arrCrossFromQuarter)
    : TUndoAction(t), fArrCross(arrCross), fArrQuarter(arrQuarter), fArrCrossFromQuarter(arrCrossFromQuarter),
      fNewColor(newColor), fBackColor(backcolor), fMode(mode)
{
}

// Only the three drawing modes change cells; for any other mode Execute just redraws.
void TDrawAction::Execute()
{
    TUndoAction::Execute();
    if (fMode == modDraw || fMode == modDrawReplace) {
        for (const auto &[p, c] : fArrCross)
            target.updatePixel(p.x(), p.y(), fNewColor, false);
        // The draw tool emptied the quarters under its crosses; the
        // draw-replace tool repainted matching quarters in its colour.
        const TColor32 quarterColor = fMode == modDrawReplace ? fNewColor : fBackColor;
        for (const auto &[p, c] : fArrQuarter)
            target.updateQPixel(p.x(), p.y(), quarterColor, false);
    } else if (fMode == modQDraw) {
        for (const auto &[p, c] : fArrCross)
            target.updatePixel(p.x(), p.y(), fBackColor, false);
        for (const auto &[p, c] : fArrQuarter)
            target.updateQPixel(p.x(), p.y(), fNewColor, false);
        // A merged cell holds the cross alone: its quarters, which the stroke
        // recorded with their colours before it, are emptied again.
        for (const auto &[p, c] : fArrCrossFromQuarter) {
            for (int i = 0; i < 4; ++i) {
                const QPoint q = quarterOf(p, i);
                target.updateQPixel(q.x(), q.y(), fBackColor, false);
            }
            target.updatePixel(p.x(), p.y(), fNewColor, false);
        }
    }
    redrawChangedCells();
}

// In quarter mode the lists are restored in the reverse of Execute's order. Because the last write
// wins, a cell found in several lists ends with the colour recorded in fArrCross.
void TDrawAction::Undo()
{
    TUndoAction::Undo();
    if (fMode == modDraw || fMode == modDrawReplace) {
        for (const auto &[p, c] : fArrCross)
            target.updatePixel(p.x(), p.y(), c, false);
        for (const auto &[p, c] : fArrQuarter)
            target.updateQPixel(p.x(), p.y(), c, false);
    } else if (fMode == modQDraw) {
        for (const auto &[p, c] : fArrCrossFromQuarter)
            target.updatePixel(p.x(), p.y(), c, false);
        for (const auto &[p, c] : fArrQuarter)
            target.updateQPixel(p.x(), p.y(), c, false);
        for (const auto &[p, c] : fArrCross)
            target.updatePixel(p.x(), p.y(), c, false);
    }
    redrawChangedCells();
}

// --- erase --------------------------------------------------------------

TEraseAction::TEraseAction(UndoTarget &t, const CellColors &crossArray, const CellColors &quarterArray,
                           const QList<TBackStitch> &backArray, const QList<TRhodePtr> &rhodeArray,
                           const QList<TFrenchKnot> &frenchKnotArray, TColor32 color)
    : TUndoAction(t), fCrossArray(crossArray), fQuarterArray(quarterArray), fBackArray(backArray),
      fRhodeArray(rhodeArray), fFrenchKnotArray(frenchKnotArray), fColor(color)
{
}

// The crosses and quarters are painted with fColor. Back stitches, rhodes and knots are deleted
// one by one, each at its stored index, in list order.
void TEraseAction::Execute()
{
    TUndoAction::Execute();
    for (const auto &[p, c] : fCrossArray)
        target.updatePixel(p.x(), p.y(), fColor, false);
    for (const auto &[p, c] : fQuarterArray)
        target.updateQPixel(p.x(), p.y(), fColor, false);
    for (const TBackStitch &b : fBackArray)
        target.backStitchesDelete(b.Index, false);
    for (const TRhodePtr &r : fRhodeArray)
        target.RhodeDelete(r->index, false);
    for (const TFrenchKnot &k : fFrenchKnotArray)
        target.frenchKnotDelete(k.Index, false);
    finish();
}

void TEraseAction::Undo()
{
    TUndoAction::Undo();
    for (const auto &[p, c] : fCrossArray)
        target.updatePixel(p.x(), p.y(), c, false);
    for (const auto &[p, c] : fQuarterArray)
        target.updateQPixel(p.x(), p.y(), c, false);
    // Reinserting in reverse list order undoes the deletions last-first. Each insert therefore
    // meets the list as it was just before that deletion: if Execute removed at 2 and then at 5,
    // Undo inserts at 5 and then at 2.
    for (qsizetype i = fBackArray.size() - 1; i >= 0; --i)
        target.backStitchesInsert(fBackArray[i].Index, fBackArray[i], false);
    for (qsizetype i = fRhodeArray.size() - 1; i >= 0; --i)
        target.RhodeInsert(fRhodeArray[i]->index, fRhodeArray[i], false);
    for (qsizetype i = fFrenchKnotArray.size() - 1; i >= 0; --i)
        target.frenchKnotInsert(fFrenchKnotArray[i].Index, fFrenchKnotArray[i], false);
    finish();
}

// The back-stitch layer is redrawn only while it is visible; the chart is redrawn after it in
// every case.
void TEraseAction::finish()
{
    if (target.backStitchesVisible())
        target.drawBackStitches(true);
    redrawChart();
}

// --- fill ---------------------------------------------------------------

TFillAction::TFillAction(UndoTarget &t, const CellColors &oldCells, TColor32 newColor, const CellColors &quarterArray,
                         TColor32 backcolor)
    : TUndoAction(t), fArr(oldCells), fNewColor(newColor), fBackColor(backcolor), fQuarterArray(quarterArray)
{
}

// The filled cells take the new colour, and the listed quarters are emptied to fBackColor. Undo
// puts back the colour recorded for each cell and quarter.
void TFillAction::Execute()
{
    TUndoAction::Execute();
    for (const auto &[p, c] : fArr)
        target.updatePixel(p.x(), p.y(), fNewColor, false);
    for (const auto &[p, c] : fQuarterArray)
        target.updateQPixel(p.x(), p.y(), fBackColor, false);
    redrawChart();
}

void TFillAction::Undo()
{
    TUndoAction::Undo();
    for (const auto &[p, c] : fArr)
        target.updatePixel(p.x(), p.y(), c, false);
    for (const auto &[p, c] : fQuarterArray)
        target.updateQPixel(p.x(), p.y(), c, false);
    redrawChart();
}

// --- line ---------------------------------------------------------------

TLineAction::TLineAction(UndoTarget &t, const QList<QPoint> &points, TColor32 newColor) : TUndoAction(t)
{
    // The raw background value is what the quarter scan compares against.
    const quint32 bg = target.backgroundColor().value;
    for (QPoint p : points) {
        // The final pixel is stored raw, which is why Undo restores it through restoreStoredPixel.
        // When add returns false, that point's quarters are not scanned either.
        if (!fArrPoints.add(p, target.finalPixel(p.x(), p.y())))
            continue;
        // Only the quarters under the cell that are not background are recorded, with their key
        // colours. Quarters that are already empty stay out of the list, so Undo never touches
        // them.
        for (int i = 0; i < 4; ++i) {
            const QPoint q = quarterOf(p, i);
            const quint32 v = target.quarterPixel(q.x(), q.y());
            if (v != bg)
                fArrQPoints.add(q, CellToKey(v));
        }
    }
    fNewColor = newColor;
    // This constructor applies the line itself, so the action is recorded already executed.
    Execute();
}

void TLineAction::Execute()
{
    TUndoAction::Execute();
    for (const auto &[p, v] : fArrPoints)
        target.updatePixel(p.x(), p.y(), fNewColor, false);
    // Every recorded quarter is emptied, so the line's crosses end up standing alone in their
    // cells.
    const TColor32 bg = target.backgroundColor();
    for (const auto &[q, c] : fArrQPoints)
        target.updateQPixel(q.x(), q.y(), bg, false);
    finish();
}

void TLineAction::Undo()
{
    TUndoAction::Undo();
    for (const auto &[p, v] : fArrPoints)
        restoreStoredPixel(p, v);
    for (const auto &[q, c] : fArrQPoints)
        target.updateQPixel(q.x(), q.y(), c, false);
    finish();
}

// The changed cells are repainted first, and the visible back-stitch layer is drawn after them, on
// top.
void TLineAction::finish()
{
    redrawChangedCells();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
}

// --- outline ------------------------------------------------------------

TOutlineAction::TOutlineAction(UndoTarget &t, const QList<TBackStitch> &arr, TColor32 newColor)
    : TUndoAction(t), fArr(arr), fNewColor(newColor)
{
}

void TOutlineAction::Execute()
{
    TUndoAction::Execute();
    for (const TBackStitch &b : fArr)
        target.backStitchesAdd(b, false);
    finish();
}

void TOutlineAction::Undo()
{
    TUndoAction::Undo();
    // The added stitches are removed by their stored indices, last one first, mirroring the add
    // order.
    for (qsizetype i = fArr.size() - 1; i >= 0; --i)
        target.backStitchesDelete(fArr[i].Index, false);
    finish();
}

// The colour panels are refreshed as well, after the chart redraw.
void TOutlineAction::finish()
{
    redrawChart();
    target.UpdateColorPanels();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
}

// --- replace colour -----------------------------------------------------

TReplaceColorAction::TReplaceColorAction(UndoTarget &t, const QList<QPoint> &arr, const QList<TBackStitch> &arrBack,
                                         TColor32 oldColor, TColor32 newColor, const QList<QPoint> &arrQuarter)
    : TUndoAction(t), fArr(arr), fArrBack(arrBack), fNewColor(newColor), fOldColor(oldColor), fArrQuarter(arrQuarter)
{
}

// Execute and Undo share this routine and differ only in the colour they pass. Back stitches go
// through recolorBackStitch, which skips indices out of range and stitches that already have the
// colour.
void TReplaceColorAction::apply(TColor32 c)
{
    for (QPoint p : fArr)
        target.updatePixel(p.x(), p.y(), c, false);
    for (QPoint p : fArrQuarter)
        target.updateQPixel(p.x(), p.y(), c, false);
    for (const TBackStitch &b : fArrBack)
        recolorBackStitch(b.Index, c);
    redrawChart();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
}

void TReplaceColorAction::Execute()
{
    TUndoAction::Execute();
    apply(fNewColor);
}

void TReplaceColorAction::Undo()
{
    TUndoAction::Undo();
    apply(fOldColor);
}

// --- single elements ----------------------------------------------------

TDrawBackStitchAction::TDrawBackStitchAction(UndoTarget &t, const TBackStitch &b) : TUndoAction(t), fBackStitch(b) {}

// Execute draws back stitches with false after the add, and Undo draws with true after the delete,
// the same flag TEraseAction passes after its deletions.
void TDrawBackStitchAction::Execute()
{
    TUndoAction::Execute();
    target.backStitchesAdd(fBackStitch, true);
    if (target.backStitchesVisible())
        target.drawBackStitches(false);
    redrawChart();
}

void TDrawBackStitchAction::Undo()
{
    TUndoAction::Undo();
    target.backStitchesDelete(fBackStitch.Index, true);
    if (target.backStitchesVisible())
        target.drawBackStitches(true);
    redrawChart();
}

// The action keeps its own clone, and Execute hands the target a fresh clone each time. The stored
// rhode therefore stays with the action however often it is redone.
TDrawRhodeAction::TDrawRhodeAction(UndoTarget &t, const TRhode &r) : TUndoAction(t), fRhode(r.Clone()) {}

void TDrawRhodeAction::Execute()
{
    TUndoAction::Execute();
    target.RhodeAdd(fRhode->Clone(), true);
    if (target.backStitchesVisible())
        target.drawBackStitches(false);
    redrawChart();
}

// The rhode is removed by the index held in the action's clone.
void TDrawRhodeAction::Undo()
{
    TUndoAction::Undo();
    target.RhodeDelete(fRhode->index, true);
    if (target.backStitchesVisible())
        target.drawBackStitches(true);
    redrawChart();
}

TDrawFrenchKnotAction::TDrawFrenchKnotAction(UndoTarget &t, const TFrenchKnot &k) : TUndoAction(t), fFrenchKnot(k) {}

// French knots do not trigger a back-stitch redraw; the chart redraw alone shows the change.
void TDrawFrenchKnotAction::Execute()
{
    TUndoAction::Execute();
    target.frenchKnotAdd(fFrenchKnot, true);
    redrawChart();
}

void TDrawFrenchKnotAction::Undo()
{
    TUndoAction::Undo();
    target.frenchKnotDelete(fFrenchKnot.Index, true);
    redrawChart();
}

// --- the stack ----------------------------------------------------------

void TActions::record(const std::function<std::unique_ptr<TUndoAction>()> &make)
{
    // Any undone actions beyond fPosition are discarded first. For example, with 5 actions and
    // fPosition 2, actions 3 and 4 are popped; after the push the count is 4 and fPosition is 3.
    ClearUndoAfterPosition();
    // A constructor that throws leaves the stack as it was; the caller shows the message.
    fActions.push_back(make());
    ++fPosition;
    UpdateButtons();
}

void TActions::actionDraw(TMode mode, const CellColors &arrCross, TColor32 newColor, const CellColors &arrQuarter,
                          TColor32 backcolor, const CellColors &arrCrossFromQuarter)
{
    // Capturing the arguments by reference is sound here because record calls make before it
    // returns.
    record([&] {
        return std::make_unique<TDrawAction>(target, mode, arrCross, newColor, arrQuarter, backcolor,
                                             arrCrossFromQuarter);
    });
}

void TActions::actionErase(const CellColors &crossArray, const CellColors &quarterArray,
                           const QList<TBackStitch> &backArray, const QList<TRhodePtr> &rhodeArray,
                           const QList<TFrenchKnot> &frenchKnotArray, TColor32 color)
{
    record([&] {
        return std::make_unique<TEraseAction>(target, crossArray, quarterArray, backArray, rhodeArray,
                                              frenchKnotArray, color);
    });
}

// Every filled cell is recorded as having held oldColor, so Undo repaints all of them in that one
// colour.
void TActions::actionFill(const QList<QPoint> &arr, TColor32 oldColor, TColor32 newColor,
                          const CellColors &quarterArray, TColor32 backcolor)
{
    CellColors cells;
    for (QPoint p : arr)
        cells.add(p, oldColor);
    actionFill(cells, newColor, quarterArray, backcolor);
}

void TActions::actionFill(const CellColors &oldCells, TColor32 newColor, const CellColors &quarterArray,
                          TColor32 backcolor)
{
    record([&] { return std::make_unique<TFillAction>(target, oldCells, newColor, quarterArray, backcolor); });
}

void TActions::actionLine(const QList<QPoint> &points, TColor32 newColor)
{
    record([&] { return std::make_unique<TLineAction>(target, points, newColor); });
}

void TActions::actionOutline(const QList<TBackStitch> &arr, TColor32 newColor)
{
    record([&] { return std::make_unique<TOutlineAction>(target, arr, newColor); });
}

void TActions::actionReplaceColor(const QList<QPoint> &arr, const QList<TBackStitch> &arrBack, TColor32 oldColor,
                                  TColor32 newColor, const QList<QPoint> &arrQuarter)
{
    record([&] { return std::make_unique<TReplaceColorAction>(target, arr, arrBack, oldColor, newColor, arrQuarter); });
}

void TActions::actionDrawBackStitch(const TBackStitch &b)
{
    record([&] { return std::make_unique<TDrawBackStitchAction>(target, b); });
}

void TActions::actionDrawRhode(const TRhode &r)
{
    record([&] { return std::make_unique<TDrawRhodeAction>(target, r); });
}

void TActions::actionDrawFrenchKnot(const TFrenchKnot &k)
{
    record([&] { return std::make_unique<TDrawFrenchKnotAction>(target, k); });
}

// fPosition is -1 when nothing is applied. Otherwise the action at fPosition is undone, and the
// previous one becomes the last applied.
void TActions::Undo()
{
    if (fPosition < 0)
        return;
    fActions[size_t(fPosition)]->Undo();
    --fPosition;
    UpdateButtons();
}

// Redo does nothing when fPosition is already the last index. Otherwise it steps forward first,
// then re-executes the action at the new position.
void TActions::Redo()
{
    if (fPosition >= Count() - 1)
        return;
    ++fPosition;
    fActions[size_t(fPosition)]->Execute();
    UpdateButtons();
}

// Undo is offered while at least one action is applied, and redo is offered while an action exists
// beyond fPosition.
void TActions::UpdateButtons() { target.updateUndoButtons(fPosition >= 0, fPosition < Count() - 1); }

// Popping stops when the last index equals fPosition; with fPosition at -1 the whole stack is
// emptied.
void TActions::ClearUndoAfterPosition()
{
    while (Count() - 1 > fPosition)
        fActions.pop_back();
    UpdateButtons();
}

// The stack is emptied and fPosition reset to -1, so both the undo and redo buttons are disabled.
void TActions::Reset()
{
    while (!fActions.empty())
        fActions.pop_back();
    fPosition = -1;
    UpdateButtons();
}
