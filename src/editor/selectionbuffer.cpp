/*
 * Moves part of a design into and out of a SelectionBuffer and reshapes it there. Copy and cut
 * take a selection's cells into a cell raster and a quarter raster of twice the resolution, gather
 * the back stitches, Rhodes shapes and knots inside it, and shift their half-cell points so the
 * selection's top-left corner becomes the origin. Mirrors and quarter turns then act on rasters
 * and points alike, FloatingPicture paints the buffer, and SnapSelectionFrame keeps the
 * rubber-band frame on whole cells reaching into the design.
 */
#include "editor/selectionbuffer.h"

#include <QPainter>
#include <algorithm>

namespace {

QPoint moved(QPoint p, QPoint by) { return p + by; }

// Points are in half cells, so shifting one cell moves them by 2.
void moveElements(SelectionBuffer &buf, QPoint by)
{
    for (TBackStitch &b : buf.backStitches) {
        b.FromPoint = moved(b.FromPoint, by);
        b.ToPoint = moved(b.ToPoint, by);
    }
    for (TRhodePtr &r : buf.rhodes)
        for (TBackStitch &s : r->stitches) {
            s.FromPoint = moved(s.FromPoint, by);
            s.ToPoint = moved(s.ToPoint, by);
        }
    for (TFrenchKnot &k : buf.knots)
        k.Center = moved(k.Center, by);
}

template <class F> void mapPoints(SelectionBuffer &buf, F f)
{
    for (TBackStitch &b : buf.backStitches) {
        b.FromPoint = f(b.FromPoint);
        b.ToPoint = f(b.ToPoint);
    }
    for (TRhodePtr &r : buf.rhodes)
        for (TBackStitch &s : r->stitches) {
            s.FromPoint = f(s.FromPoint);
            s.ToPoint = f(s.ToPoint);
        }
    for (TFrenchKnot &k : buf.knots)
        k.Center = f(k.Center);
}

bool rhodeInRange(const TRhode &r, const CellRect &clipped)
{
    // A shape counts only when every endpoint lies in range; one with no stitches passes, as
    // std::all_of is true on an empty range.
    return std::all_of(r.stitches.begin(), r.stitches.end(), [&](const TBackStitch &s) {
        return InHalfCellRange(s.FromPoint, clipped) && InHalfCellRange(s.ToPoint, clipped);
    });
}

void fillCells(const StitchRaster &from, const CellRect &sel, const CellRect &clipped, int scale, quint32 background,
               StitchRaster &to)
{
    // The target covers the whole selection and starts as background; only the clipped part is
    // copied. With scale 2, a selection left of -2 clipped to 0 puts design column 0 at target
    // column 4.
    to.resize(sel.width() * scale, sel.height() * scale, background);
    for (int y = clipped.top * scale; y < clipped.bottom * scale; ++y)
        for (int x = clipped.left * scale; x < clipped.right * scale; ++x)
            if (from.contains(x, y))
                to.at(x - sel.left * scale, y - sel.top * scale) = from.at(x, y);
}

StitchRaster mirrored(const StitchRaster &r, bool horizontal)
{
    StitchRaster m = r;
    // Reading from the original while writing the copy; horizontally column x takes width-1-x, so
    // in a 4-wide raster 0 and 3 swap.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            m.at(x, y) = horizontal ? r.at(r.width - 1 - x, y) : r.at(x, r.height - 1 - y);
    return m;
}

StitchRaster rotated(const StitchRaster &r, bool clockwise)
{
    StitchRaster m;
    // Width and height swap and the raster starts filled with 0. Clockwise, (x,y) goes to
    // (height-1-y, x): in a 3 by 2 raster (0,0) lands at (1,0), the top-right of the result.
    m.resize(r.height, r.width, 0);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            if (clockwise)
                m.at(r.height - 1 - y, x) = r.at(x, y);
            else
                m.at(y, r.width - 1 - x) = r.at(x, y);
        }
    return m;
}

}  // namespace

bool SelectionBuffer::operator==(const SelectionBuffer &o) const
{
    // Rhodes shapes are compared by sameShape, so distinct clones of equal shapes count as equal.
    if (present != o.present || bitmap != o.bitmap || qbitmap != o.qbitmap || backStitches != o.backStitches ||
        knots != o.knots || rhodes.size() != o.rhodes.size())
        return false;
    for (qsizetype i = 0; i < rhodes.size(); ++i)
        if (!rhodes[i]->sameShape(*o.rhodes[i]))
            return false;
    return true;
}

CellRect ClippedRect(const CellRect &r, int W, int H)
{
    // Right and bottom are exclusive, so the result stays within columns 0 to W-1 and rows 0 to
    // H-1.
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, W), std::min(r.bottom, H)};
}

bool InHalfCellRange(QPoint p, const CellRect &c)
{
    // Both ends are inclusive because the last cell's far edge lies at 2*right: cells 0 to 2
    // (right 3) admit x from 0 to 6.
    return p.x() >= 2 * c.left && p.x() <= 2 * c.right && p.y() >= 2 * c.top && p.y() <= 2 * c.bottom;
}

void CopySelection(const DesignModel &model, const CellRect &sel, quint32 background, bool withBackStitches,
                   SelectionBuffer &buf)
{
    buf.backStitches.clear();
    buf.rhodes.clear();
    buf.knots.clear();
    const CellRect clipped = ClippedRect(sel, model.width(), model.height());
    fillCells(model.FinalBitmap, sel, clipped, 1, background, buf.bitmap);
    fillCells(model.QBitmap, sel, clipped, 2, background, buf.qbitmap);
    buf.present = true;
    // Knots are taken whatever withBackStitches says and keep their stored Index; back stitches
    // get their list position.
    for (const TFrenchKnot &k : model.DesignFrenchKnots)
        if (InHalfCellRange(k.Center, clipped))
            buf.knots.append(k);
    if (withBackStitches) {
        for (qsizetype i = 0; i < model.DesignBackStitches.size(); ++i) {
            TBackStitch b = model.DesignBackStitches[i];
            if (InHalfCellRange(b.FromPoint, clipped) && InHalfCellRange(b.ToPoint, clipped)) {
                b.Index = int(i);
                buf.backStitches.append(b);
            }
        }
        for (const TRhodePtr &r : model.DesignRhodes)
            if (rhodeInRange(*r, clipped))
                buf.rhodes.append(r->Clone());
    }
    // The shift uses the unclipped selection, keeping points relative to its corner even past the
    // design's top or left.
    moveElements(buf, QPoint(-2 * sel.left, -2 * sel.top));
}

CutRecord CutSelection(UndoTarget &target, DesignModel &model, const CellRect &sel, bool withBackStitches,
                       SelectionBuffer &buf)
{
    const TColor32 bg = target.backgroundColor();
    const CellRect clipped = ClippedRect(sel, model.width(), model.height());
    fillCells(model.FinalBitmap, sel, clipped, 1, bg.value, buf.bitmap);
    fillCells(model.QBitmap, sel, clipped, 2, bg.value, buf.qbitmap);
    buf.present = true;
    for (int y = clipped.top; y < clipped.bottom; ++y)
        for (int x = clipped.left; x < clipped.right; ++x)
            target.updatePixel(x, y, bg, false);

    buf.knots.clear();
    buf.rhodes.clear();
    buf.backStitches.clear();
    // Walking each list from the end means deleting entry i never shifts an entry still to be
    // visited, so each recorded Index is the position before the cut, in descending order.
    for (qsizetype i = model.DesignFrenchKnots.size() - 1; i >= 0; --i) {
        TFrenchKnot k = model.DesignFrenchKnots[i];
        if (InHalfCellRange(k.Center, clipped)) {
            k.Index = int(i);
            buf.knots.append(k);
            target.frenchKnotDelete(int(i), false);
        }
    }
    if (withBackStitches) {
        for (qsizetype i = model.DesignBackStitches.size() - 1; i >= 0; --i) {
            TBackStitch b = model.DesignBackStitches[i];
            if (InHalfCellRange(b.FromPoint, clipped) && InHalfCellRange(b.ToPoint, clipped)) {
                b.Index = int(i);
                buf.backStitches.append(b);
                target.backStitchesDelete(int(i), false);
            }
        }
        for (qsizetype i = model.DesignRhodes.size() - 1; i >= 0; --i) {
            const TRhodePtr r = model.DesignRhodes[i];
            if (rhodeInRange(*r, clipped)) {
                TRhodePtr copy = r->Clone();
                copy->index = int(i);
                buf.rhodes.append(copy);
                target.RhodeDelete(int(i), false);
            }
        }
    }
    for (int y = 2 * clipped.top; y < 2 * clipped.bottom; ++y)
        for (int x = 2 * clipped.left; x < 2 * clipped.right; ++x)
            target.updateQPixel(x, y, bg, false);

    // The record is filled before the shift below, so it keeps design coordinates while the buffer
    // becomes relative.
    CutRecord rec;
    rec.backStitches = buf.backStitches;
    rec.knots = buf.knots;
    for (const TRhodePtr &r : buf.rhodes)
        rec.rhodes.append(r->Clone());
    for (TRhodePtr &r : buf.rhodes)
        r = r->Clone();  // the buffer's own objects, apart from the record's
    moveElements(buf, QPoint(-2 * sel.left, -2 * sel.top));
    return rec;
}

void MirrorBufferHorizontal(SelectionBuffer &buf)
{
    const int w = buf.width();
    buf.bitmap = mirrored(buf.bitmap, true);
    buf.qbitmap = mirrored(buf.qbitmap, true);
    // Points mirror across the full width in half cells: with w = 3, x = 0 and 6 swap and x = 3
    // stays.
    mapPoints(buf, [w](QPoint p) { return QPoint(2 * w - p.x(), p.y()); });
}

void MirrorBufferVertical(SelectionBuffer &buf)
{
    const int h = buf.height();
    buf.bitmap = mirrored(buf.bitmap, false);
    buf.qbitmap = mirrored(buf.qbitmap, false);
    mapPoints(buf, [h](QPoint p) { return QPoint(p.x(), 2 * h - p.y()); });
}

void RotateBufferLeft(SelectionBuffer &buf)
{
    const int w = buf.width();
    buf.bitmap = rotated(buf.bitmap, false);
    buf.qbitmap = rotated(buf.qbitmap, false);
    // Counter-clockwise, (x,y) becomes (y, 2w - x), so with w = 3 the top-right corner (6,0)
    // becomes the origin.
    mapPoints(buf, [w](QPoint p) { return QPoint(p.y(), 2 * w - p.x()); });
}

void RotateBufferRight(SelectionBuffer &buf)
{
    const int h = buf.height();
    buf.bitmap = rotated(buf.bitmap, true);
    buf.qbitmap = rotated(buf.qbitmap, true);
    // Clockwise, (x,y) becomes (2h - y, x), so with h = 2 the bottom-left corner (0,4) becomes the
    // origin.
    mapPoints(buf, [h](QPoint p) { return QPoint(2 * h - p.y(), p.x()); });
}

QImage FloatingPicture(const SelectionBuffer &buf, int cw, int ch, quint32 background)
{
    const int w = buf.width(), h = buf.height();
    // An empty buffer still yields a 1 by 1 image; raster values are written straight into ARGB32
    // pixels, each cell as a cw by ch block.
    QImage img(std::max(1, w * cw), std::max(1, h * ch), QImage::Format_ARGB32);
    img.fill(background);
    for (int y = 0; y < h * ch; ++y) {
        auto *out = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w * cw; ++x)
            out[x] = buf.bitmap.at(x / cw, y / ch);
    }
    for (int i = 0; i < buf.qbitmap.height; ++i)
        for (int j = 0; j < buf.qbitmap.width; ++j) {
            const quint32 v = buf.qbitmap.at(j, i);
            // Background quarters are skipped so the cells beneath show through.
            if (v == background)
                continue;
            // Quarter j spans cw*j/2 to cw*(j+1)/2: with cw = 5 the left quarter covers pixels 0
            // and 1, the right 2 to 4; edges are clamped to the image.
            const int l = cw * j / 2, t = ch * i / 2, r = cw * (j + 1) / 2, b = ch * (i + 1) / 2;
            for (int y = t; y < b && y < img.height(); ++y)
                for (int x = l; x < r && x < img.width(); ++x)
                    reinterpret_cast<quint32 *>(img.scanLine(y))[x] = v;
        }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto colorOf = [](TColor c) { return QColor(c.red(), c.green(), c.blue()); };
    auto line = [&](const TBackStitch &s, TColor c, int width) {
        p.setPen(QPen(colorOf(c), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPoint(cw * s.FromPoint.x() / 2, ch * s.FromPoint.y() / 2),
                   QPoint(cw * s.ToPoint.x() / 2, ch * s.ToPoint.y() / 2));
    };
    // Back stitches draw 5 pixels wide, Rhodes stitches 3, then knots as filled circles inset 2
    // pixels from a cw-wide square.
    for (const TBackStitch &b : buf.backStitches)
        line(b, b.Color, 5);
    for (const TRhodePtr &r : buf.rhodes)
        for (const TBackStitch &s : r->stitches)
            line(s, r->color, 3);
    for (const TFrenchKnot &k : buf.knots) {
        const int cx = cw * k.Center.x() / 2, cy = ch * k.Center.y() / 2, r = cw / 2;
        p.setPen(QPen(colorOf(k.Color), 1));
        p.setBrush(colorOf(k.Color));
        p.drawEllipse(QRect(QPoint(cx - r + 2, cy - r + 2), QPoint(cx + r - 2, cy + r - 2)));
    }
    return img;
}

// --- frame ---------------------------------------------------------------------

LayerRect FrameGeometry::frameOf(const CellRect &r) const
{
    // Positions are relative to the first shown column and row, reaching one pixel past the far
    // edges.
    return {(r.left - firstColumn) * cellWidth, (r.top - firstRow) * cellHeight,
            (r.right - firstColumn) * cellWidth + 1, (r.bottom - firstRow) * cellHeight + 1};
}

LayerRect SnapSelectionFrame(const FrameGeometry &g, const LayerRect &oldLocation, const LayerRect &n,
                             RubberbandLayer::DragState drag, bool floating, CellRect &sel)
{
    using DS = RubberbandLayer::DragState;
    if (floating && drag != DS::dsNone && drag != DS::dsMove)
        return oldLocation;  // a floating picture is never scaled
    // Sizes of at least 1 keep the divisions valid; pixel edges become cells by integer division.
    const int cw = std::max(1, g.cellWidth), ch = std::max(1, g.cellHeight);
    const int W = g.designWidth, H = g.designHeight;
    int L = g.firstColumn + n.left / cw, T = g.firstRow + n.top / ch;
    int R = g.firstColumn + n.right / cw, B = g.firstRow + n.bottom / ch;
    const bool sizeL = drag == DS::dsSizeL || drag == DS::dsSizeTL || drag == DS::dsSizeBL;
    const bool sizeT = drag == DS::dsSizeT || drag == DS::dsSizeTL || drag == DS::dsSizeTR;
    const bool sizeR = drag == DS::dsSizeR || drag == DS::dsSizeTR || drag == DS::dsSizeBR;
    const bool sizeB = drag == DS::dsSizeB || drag == DS::dsSizeBL || drag == DS::dsSizeBR;
    // A move keeps the size and pulls back until a column and row overlap the design: with W = 10
    // and width 4, L = 12 becomes 9 and R 13.
    if (drag == DS::dsMove) {
        const int w = sel.width(), h = sel.height();
        R = L + w;
        B = T + h;
        if (R <= 0) {
            R = 1;
            L = R - w;
        }
        if (B <= 0) {
            B = 1;
            T = B - h;
        }
        if (L > W - 1) {
            L = W - 1;
            R = L + w;
        }
        if (T > H - 1) {
            T = H - 1;
            B = T + h;
        }
    } else if (drag != DS::dsNone) {
        // The sides not dragged stay where they were.
        if (!sizeL)
            L = sel.left;
        if (!sizeT)
            T = sel.top;
        if (!sizeR)
            R = sel.right;
        if (!sizeB)
            B = sel.bottom;
        // A dragged edge cannot pass the opposite one or leave the design: with W = 10 and R = 5,
        // a left edge dragged to 7 stops at 4.
        if (sizeL)
            L = std::min({L, W - 1, R - 1});
        if (sizeT)
            T = std::min({T, H - 1, B - 1});
        if (sizeR)
            R = std::max({R, 1, L + 1});
        if (sizeB)
            B = std::max({B, 1, T + 1});
    }
    // Without a drag the cells come straight from the new pixel rectangle.
    sel = {L, T, R, B};
    return g.frameOf(sel);
}

std::vector<quint32> MarchingAntsPattern(int phase)
{
    constexpr quint32 W = 0xFFFFFFFFu, B = 0xFF000000u;
    // Only the two lowest bits of phase choose the pattern, so it repeats every four steps.
    switch (phase & 3) {
    case 0: return {W, W, W, W, B, B, B, B};
    case 1: return {B, B, W, W, B, W, W, B, B};
    case 2: return {B, B, B, B, W, W, W, W};
    default: return {W, W, B, B, B, B, W, W};
    }
}
