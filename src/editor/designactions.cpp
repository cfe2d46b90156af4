/*
 * Undoable design edits: cutting a selection, merging pasted cells and stitches, inserting or
 * removing rows or columns, and changing the design size. Full cells live in FinalBitmap and
 * quarter cells in QBitmap at twice the resolution. Back stitches, Rhodes stitches and French
 * knots use the same half-cell point grid, so cell offsets are doubled for them. The cut, merge
 * and resize actions undo list changes in the reverse of the order they made them, so each stored
 * index meets the list as it was. The TActions recorders pass record a factory that builds the
 * action on the edit target.
 */
#include "editor/designactions.h"

#include <algorithm>
#include <climits>

#include "document/object/stitch.h"

namespace {

// Points sit on cell corners and centres in half-cell units, so the valid range includes 2*W and
// 2*H. A 10-wide design accepts x from 0 to 20.
bool inPlacement(QPoint p, int W, int H) { return p.x() >= 0 && p.x() <= 2 * W && p.y() >= 0 && p.y() <= 2 * H; }

void restoreQuarter(UndoTarget &t, int x, int y, quint32 stored)
{
    const TColor32 bg = t.backgroundColor();
    // A stored raw value equal to the background is written as the background key itself. Anything
    // else is converted with CellToKey.
    t.updateQPixel(x, y, stored == bg.value ? bg : CellToKey(stored), false);
}

}  // namespace

// --- cut --------------------------------------------------------------------------

TCutAction::TCutAction(DesignEditTarget &t, QPoint topLeft, TColor32 backGroundColor, const StitchRaster &bitmap,
                       const StitchRaster &qbitmap, const QList<TBackStitch> &backStitches,
                       const QList<TRhodePtr> &rhodes, const QList<TFrenchKnot> &frenchKnots)
    : TUndoAction(t), fTopLeft(topLeft), fBackGroundColor(backGroundColor), fBitmap(bitmap), fQBitmap(qbitmap),
      fBackStitches(backStitches), fFrenchKnots(frenchKnots)
{
    // Rhodes stitches are cloned, so the action keeps its own copies apart from those in the
    // design.
    for (const TRhodePtr &r : rhodes)
        fRhodes.append(r->Clone());
}

void TCutAction::Execute()
{
    TUndoAction::Execute();
    // Cut cells and quarters are set to the background colour. Quarter coordinates start at the
    // doubled top-left.
    for (int y = 0; y < fBitmap.height; ++y)
        for (int x = 0; x < fBitmap.width; ++x)
            target.updatePixel(fTopLeft.x() + x, fTopLeft.y() + y, fBackGroundColor, false);
    for (int y = 0; y < fQBitmap.height; ++y)
        for (int x = 0; x < fQBitmap.width; ++x)
            target.updateQPixel(2 * fTopLeft.x() + x, 2 * fTopLeft.y() + y, fBackGroundColor, false);
    // Items are deleted by the index each one recorded, in list order.
    for (const TBackStitch &b : fBackStitches)
        target.backStitchesDelete(b.Index, true);
    for (const TRhodePtr &r : fRhodes)
        target.RhodeDelete(r->index, true);
    for (const TFrenchKnot &k : fFrenchKnots)
        target.frenchKnotDelete(k.Index, true);
    finish();
}

void TCutAction::Undo()
{
    TUndoAction::Undo();
    for (int y = 0; y < fBitmap.height; ++y)
        for (int x = 0; x < fBitmap.width; ++x)
            restoreStoredPixel(QPoint(fTopLeft.x() + x, fTopLeft.y() + y), fBitmap.at(x, y));
    for (int y = 0; y < fQBitmap.height; ++y)
        for (int x = 0; x < fQBitmap.width; ++x)
            restoreQuarter(target, 2 * fTopLeft.x() + x, 2 * fTopLeft.y() + y, fQBitmap.at(x, y));
    // Reinserting from the last item back reverses the deletion order, so each item returns to the
    // index it had when removed.
    for (qsizetype i = fBackStitches.size() - 1; i >= 0; --i)
        target.backStitchesInsert(fBackStitches[i].Index, fBackStitches[i], true);
    for (qsizetype i = fRhodes.size() - 1; i >= 0; --i)
        target.RhodeInsert(fRhodes[i]->index, fRhodes[i]->Clone(), false);
    for (qsizetype i = fFrenchKnots.size() - 1; i >= 0; --i)
        target.frenchKnotInsert(fFrenchKnots[i].Index, fFrenchKnots[i], true);
    finish();
}

void TCutAction::finish()
{
    redrawChart();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
}

// --- merge ------------------------------------------------------------------------

TFixAction::TFixAction(DesignEditTarget &t, QPoint topLeft, const StitchRaster &oldBitmap,
                       const StitchRaster &newBitmap, const StitchRaster &oldQBitmap, const StitchRaster &newQBitmap,
                       const QList<TBackStitch> &backStitches, const QList<TRhodePtr> &rhodes,
                       const QList<TFrenchKnot> &frenchKnots)
    : TUndoAction(t), edit(t), fTopLeft(topLeft), fOldBitmap(oldBitmap), fNewBitmap(newBitmap),
      fOldQBitmap(oldQBitmap), fNewQBitmap(newQBitmap)
{
    DesignModel &m = edit.designModel();
    const int W = m.width(), H = m.height();
    // The constructor places the pasted stitches at once. Each is shifted by twice the top-left
    // and dropped when any end leaves the design; otherwise it gets the next free index, is added,
    // and its shifted copy is recorded.
    const QPoint by(2 * topLeft.x(), 2 * topLeft.y());
    for (TBackStitch b : backStitches) {
        b.FromPoint += by;
        b.ToPoint += by;
        if (!inPlacement(b.FromPoint, W, H) || !inPlacement(b.ToPoint, W, H))
            continue;
        // The index is the list size at the moment of adding, so the kept stitches get consecutive
        // indices at the end of the list.
        b.Index = int(m.DesignBackStitches.size());
        target.backStitchesAdd(b, true);
        fBackStitches.append(b);
    }
    for (const TRhodePtr &given : rhodes) {
        // The given Rhodes stitch is cloned before shifting, and the design receives another
        // clone. The caller's object and the recorded one are therefore not the object placed in
        // the design.
        TRhodePtr r = given->Clone();
        bool fits = true;
        for (TBackStitch &s : r->stitches) {
            s.FromPoint += by;
            s.ToPoint += by;
            // A Rhodes stitch is kept only when every end of every one of its parts fits.
            fits = fits && inPlacement(s.FromPoint, W, H) && inPlacement(s.ToPoint, W, H);
        }
        if (!fits)
            continue;
        r->index = int(m.DesignRhodes.size());
        target.RhodeAdd(r->Clone(), false);
        fRhodes.append(r);
    }
    for (TFrenchKnot k : frenchKnots) {
        k.Center += by;
        // The index is taken before the bounds check. A dropped knot leaves the size unchanged, so
        // the next knot reads the same free index.
        k.Index = int(m.DesignFrenchKnots.size());
        if (!inPlacement(k.Center, W, H))
            continue;
        target.frenchKnotAdd(k, false);
        fFrenchKnots.append(k);
    }
}

void TFixAction::PaintCells(UndoTarget &t, QPoint topLeft, const StitchRaster &cells, const StitchRaster &quarters,
                            bool quarterOverCross)
{
    const TColor32 bg = t.backgroundColor();
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < cells.width; ++x) {
            const quint32 v = cells.at(x, y);
            // Background-valued source cells are transparent: the design cell under them keeps its
            // value.
            if (v == bg.value)
                continue;
            const int X = topLeft.x() + x, Y = topLeft.y() + y;
            if (X < 0 || Y < 0)
                continue;  // the primitives skip the right and bottom edges themselves
            t.updatePixel(X, Y, CellToKey(v), false);
            // A full cell clears its four quarters. i&1 picks the column and i>>1 the row, giving
            // offsets (0,0), (1,0), (0,1) and (1,1).
            for (int i = 0; i < 4; ++i)
                t.updateQPixel(2 * X + (i & 1), 2 * Y + (i >> 1), bg, false);
        }
    for (int y = 0; y < quarters.height; ++y)
        for (int x = 0; x < quarters.width; ++x) {
            const quint32 v = quarters.at(x, y);
            if (v == bg.value)
                continue;
            const int QX = 2 * topLeft.x() + x, QY = 2 * topLeft.y() + y;
            if (QX < 0 || QY < 0)
                continue;
            t.updateQPixel(QX, QY, CellToKey(v), false);
            // Unless quarters may lie over full crosses, a painted quarter clears the full cell
            // that holds it. Quarter (5, 3) clears cell (2, 1).
            if (!quarterOverCross)
                t.updatePixel(QX / 2, QY / 2, bg, false);
        }
}

void TFixAction::Execute()
{
    TUndoAction::Execute();
    PaintCells(target, fTopLeft, fNewBitmap, fNewQBitmap, AllowQuarterOverCross);
    for (const TBackStitch &b : fBackStitches)
        target.backStitchesAdd(b, true);
    for (const TRhodePtr &r : fRhodes)
        target.RhodeAdd(r->Clone(), true);
    for (const TFrenchKnot &k : fFrenchKnots)
        target.frenchKnotAdd(k, true);
    finish();
}

void TFixAction::Undo()
{
    TUndoAction::Undo();
    const DesignModel &m = edit.designModel();
    // Only positions inside the rasters are restored, since a paste may reach past the design's
    // edges.
    for (int y = 0; y < fNewBitmap.height; ++y)
        for (int x = 0; x < fNewBitmap.width; ++x) {
            const QPoint p(fTopLeft.x() + x, fTopLeft.y() + y);
            if (m.FinalBitmap.contains(p.x(), p.y()))
                restoreStoredPixel(p, fOldBitmap.at(x, y));
        }
    for (int y = 0; y < fNewQBitmap.height; ++y)
        for (int x = 0; x < fNewQBitmap.width; ++x) {
            const int qx = 2 * fTopLeft.x() + x, qy = 2 * fTopLeft.y() + y;
            if (m.QBitmap.contains(qx, qy))
                restoreQuarter(target, qx, qy, fOldQBitmap.at(x, y));
        }
    // Stitches were appended at the end with rising indices, so deleting from the last one keeps
    // the earlier indices in place.
    for (qsizetype i = fBackStitches.size() - 1; i >= 0; --i)
        target.backStitchesDelete(fBackStitches[i].Index, true);
    for (qsizetype i = fRhodes.size() - 1; i >= 0; --i)
        target.RhodeDelete(fRhodes[i]->index, true);
    for (qsizetype i = fFrenchKnots.size() - 1; i >= 0; --i)
        target.frenchKnotDelete(fFrenchKnots[i].Index, true);
    finish();
}

void TFixAction::finish()
{
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    redrawChart();
}

// --- insert -----------------------------------------------------------------------

TInsertAction::TInsertAction(DesignEditTarget &t, int position, TInsertType insertType, int count)
    : TUndoAction(t), edit(t), fPosition(position), fInsertType(insertType), fCount(std::max(0, count))
{
    const DesignModel &m = edit.designModel();
    // Position is clamped to 0 through the width or height inclusive, where the upper end inserts
    // after the last line, and a negative count counts as 0. The constructor performs the
    // insertion itself.
    fPosition = std::clamp(position, 0, insertType == itColumn ? m.width() : m.height());
    Execute();
}

namespace {

// Copies the raster with `count` empty lines inserted before line `at`
// (columns or rows), or, with a negative count, with those lines removed.
StitchRaster withLines(const StitchRaster &r, bool columns, int at, int count, quint32 background)
{
    StitchRaster out;
    // The size grows by count, or shrinks for a negative count, and the new raster starts filled
    // with the background.
    out.resize(r.width + (columns ? count : 0), r.height + (columns ? 0 : count), background);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int line = columns ? x : y;
            int from = line;
            // Take width 5, at 2 and count 3: columns 2 to 4 of the 8 stay background, and columns
            // 5 to 7 copy from 2 to 4. Undoing with count -3 makes columns 2 to 4 of the 5 copy
            // from 5 to 7.
            if (count >= 0) {
                if (line >= at && line < at + count)
                    continue;
                if (line >= at + count)
                    from = line - count;
            } else if (line >= at) {
                from = line - count;
            }
            out.at(x, y) = columns ? r.at(from, y) : r.at(x, from);
        }
    return out;
}

}  // namespace

void TInsertAction::moveElements(int by)
{
    DesignModel &m = edit.designModel();
    const bool columns = fInsertType == itColumn;
    // This is the insertion line in half-cell units. Only coordinates strictly past it move, so
    // points on the line stay put.
    const int limit = 2 * fPosition;
    auto shift = [&](QPoint &p) {
        int &c = columns ? p.rx() : p.ry();
        if (c > limit)
            c += by;
    };
    for (TBackStitch &b : m.DesignBackStitches) {
        shift(b.FromPoint);
        shift(b.ToPoint);
    }
    for (TFrenchKnot &k : m.DesignFrenchKnots)
        shift(k.Center);
    // A Rhodes stitch moves as one piece, when its centre lies past the
    // insertion line; a copy takes the new place, since undo records may share
    // the placed object.
    for (TRhodePtr &r : m.DesignRhodes) {
        if (r->stitches.isEmpty())
            continue;
        int lo = INT_MAX, hi = INT_MIN;
        for (const TBackStitch &s : r->stitches)
            for (QPoint p : {s.FromPoint, s.ToPoint}) {
                lo = std::min(lo, columns ? p.x() : p.y());
                hi = std::max(hi, columns ? p.x() : p.y());
            }
        // lo + hi above twice the limit means the midpoint of the stitch's extent lies past the
        // line; comparing the sum avoids halving.
        if (lo + hi <= 2 * limit)
            continue;
        TRhodePtr moved = r->Clone();
        for (TBackStitch &s : moved->stitches) {
            (columns ? s.FromPoint.rx() : s.FromPoint.ry()) += by;
            (columns ? s.ToPoint.rx() : s.ToPoint.ry()) += by;
        }
        r = moved;
    }
}

void TInsertAction::Execute()
{
    TUndoAction::Execute();
    DesignModel &m = edit.designModel();
    const quint32 bg = target.backgroundColor().value;
    const bool columns = fInsertType == itColumn;
    m.FinalBitmap = withLines(m.FinalBitmap, columns, fPosition, fCount, bg);
    // Quarter lines use the doubled position and count, and stitches shift by twice the count in
    // half-cell units.
    m.QBitmap = withLines(m.QBitmap, columns, 2 * fPosition, 2 * fCount, bg);
    moveElements(2 * fCount);
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    edit.designSizeChanged();
    target.gridColorsRefresh();
}

void TInsertAction::Undo()
{
    TUndoAction::Undo();
    DesignModel &m = edit.designModel();
    const quint32 bg = target.backgroundColor().value;
    const bool columns = fInsertType == itColumn;
    // The negative counts remove exactly the lines that Execute inserted.
    m.FinalBitmap = withLines(m.FinalBitmap, columns, fPosition, -fCount, bg);
    m.QBitmap = withLines(m.QBitmap, columns, 2 * fPosition, -2 * fCount, bg);
    // Points that Execute moved now lie past the line by the inserted amount, so the negative
    // shift brings them back.
    moveElements(-2 * fCount);
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    edit.designSizeChanged();
    target.gridColorsRefresh();
}

// --- new size ---------------------------------------------------------------------

TChangeDimensionsAction::TChangeDimensionsAction(DesignEditTarget &t, int newWidth, int newHeight)
    : TUndoAction(t), edit(t), fNewWidth(std::max(1, newWidth)), fNewHeight(std::max(1, newHeight))
{
    DesignModel &m = edit.designModel();
    // Both new sizes are at least 1. The constructor crops the design itself, after first saving
    // every cell and quarter that will fall outside.
    fOldWidth = m.width();
    fOldHeight = m.height();
    fBackGroundColor = target.backgroundColor();
    const quint32 bg = fBackGroundColor.value;
    auto record = [&](QList<TChangeDimensionsInfo> &list, const StitchRaster &r, int x, int y) {
        const quint32 v = r.at(x, y);
        // Cells are saved as keys: the raw background value becomes the background key, and other
        // values go through CellToKey.
        list.append({QPoint(x, y), v == bg ? fBackGroundColor : CellToKey(v)});
    };
    if (fNewWidth < fOldWidth) {
        for (int y = 0; y < fOldHeight; ++y)
            for (int x = fNewWidth; x < fOldWidth; ++x)
                record(fArr, m.FinalBitmap, x, y);
        for (int y = 0; y < 2 * fOldHeight; ++y)
            for (int x = 2 * fNewWidth; x < 2 * fOldWidth; ++x)
                record(fArrQuarter, m.QBitmap, x, y);
    }
    if (fNewHeight < fOldHeight) {
        // The bottom strip stops at the smaller width, so corner cells already saved with the
        // right strip are not saved twice.
        const int w = std::min(fNewWidth, fOldWidth);
        for (int y = fNewHeight; y < fOldHeight; ++y)
            for (int x = 0; x < w; ++x)
                record(fArr, m.FinalBitmap, x, y);
        for (int y = 2 * fNewHeight; y < 2 * fOldHeight; ++y)
            for (int x = 0; x < 2 * w; ++x)
                record(fArrQuarter, m.QBitmap, x, y);
    }
    // Back stitches with any end past the new edge are removed from the last index down, so
    // indices not yet visited keep their meaning. Each one is saved with the index it had.
    for (qsizetype i = m.DesignBackStitches.size() - 1; i >= 0; --i) {
        TBackStitch b = m.DesignBackStitches[i];
        if (b.FromPoint.x() > 2 * fNewWidth || b.ToPoint.x() > 2 * fNewWidth || b.FromPoint.y() > 2 * fNewHeight ||
            b.ToPoint.y() > 2 * fNewHeight) {
            b.Index = int(i);
            fArrBack.append(b);
            target.backStitchesDelete(int(i), true);
        }
    }
    resizeRasters(fNewWidth, fNewHeight, bg);
    finish();
}

void TChangeDimensionsAction::resizeRasters(int w, int h, quint32 background)
{
    DesignModel &m = edit.designModel();
    auto resized = [&](const StitchRaster &r, int nw, int nh) {
        StitchRaster out;
        out.resize(nw, nh, background);
        // Only the overlap with the old raster is copied, to the same place; the rest stays
        // background.
        for (int y = 0; y < std::min(nh, r.height); ++y)
            for (int x = 0; x < std::min(nw, r.width); ++x)
                out.at(x, y) = r.at(x, y);
        return out;
    };
    m.FinalBitmap = resized(m.FinalBitmap, w, h);
    m.QBitmap = resized(m.QBitmap, 2 * w, 2 * h);
}

void TChangeDimensionsAction::finish()
{
    // The counts follow the cells that left or came back.
    edit.designModel().CalcColorUsage();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    edit.designSizeChanged();
    target.gridColorsRefresh();
}

void TChangeDimensionsAction::Execute()
{
    TUndoAction::Execute();
    DesignModel &m = edit.designModel();
    resizeRasters(fNewWidth, fNewHeight, target.backgroundColor().value);
    // Redo deletes stitches by the same rule but records nothing, since the constructor already
    // saved them.
    for (qsizetype i = m.DesignBackStitches.size() - 1; i >= 0; --i) {
        const TBackStitch &b = m.DesignBackStitches[i];
        if (b.FromPoint.x() > 2 * fNewWidth || b.ToPoint.x() > 2 * fNewWidth || b.FromPoint.y() > 2 * fNewHeight ||
            b.ToPoint.y() > 2 * fNewHeight)
            target.backStitchesDelete(int(i), true);
    }
    finish();
}

void TChangeDimensionsAction::Undo()
{
    TUndoAction::Undo();
    DesignModel &m = edit.designModel();
    // The old size returns filled with the recorded background, and the saved cells are then
    // written back over it.
    resizeRasters(fOldWidth, fOldHeight, fBackGroundColor.value);
    auto write = [&](StitchRaster &r, const TChangeDimensionsInfo &i) {
        if (r.contains(i.pixel.x(), i.pixel.y()))
            r.at(i.pixel.x(), i.pixel.y()) = i.color == fBackGroundColor ? i.color.value : KeyToCell(i.color);
    };
    for (const TChangeDimensionsInfo &i : fArr)
        write(m.FinalBitmap, i);
    for (const TChangeDimensionsInfo &i : fArrQuarter)
        write(m.QBitmap, i);
    // The stitches were saved in descending index order, so reinserting from the end restores the
    // lowest index first. Each stitch thus returns to its original place.
    for (qsizetype i = fArrBack.size() - 1; i >= 0; --i)
        target.backStitchesInsert(fArrBack[i].Index, fArrBack[i], true);
    finish();
}

// --- recorders ----------------------------------------------------------------------

void TActions::actionCut(QPoint topLeft, TColor32 backGroundColor, const StitchRaster &bitmap,
                         const StitchRaster &qbitmap, const QList<TBackStitch> &backStitches,
                         const QList<TRhodePtr> &rhodes, const QList<TFrenchKnot> &frenchKnots)
{
    // The factory captures the arguments by reference and builds the cut action on the edit
    // target.
    record([&] {
        return std::make_unique<TCutAction>(*editTarget, topLeft, backGroundColor, bitmap, qbitmap, backStitches,
                                            rhodes, frenchKnots);
    });
}

void TActions::actionFix(QPoint topLeft, const StitchRaster &oldBitmap, const StitchRaster &newBitmap,
                         const StitchRaster &oldQBitmap, const StitchRaster &newQBitmap,
                         const QList<TBackStitch> &backStitches, const QList<TRhodePtr> &rhodes,
                         const QList<TFrenchKnot> &frenchKnots)
{
    record([&] {
        return std::make_unique<TFixAction>(*editTarget, topLeft, oldBitmap, newBitmap, oldQBitmap, newQBitmap,
                                            backStitches, rhodes, frenchKnots);
    });
}

void TActions::actionInsert(int position, TInsertType insertType, int count)
{
    record([&] { return std::make_unique<TInsertAction>(*editTarget, position, insertType, count); });
}

void TActions::actionChangeDimensions(int newWidth, int newHeight)
{
    record([&] { return std::make_unique<TChangeDimensionsAction>(*editTarget, newWidth, newHeight); });
}
