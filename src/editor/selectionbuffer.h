#pragma once
// The program's own selection buffer (never the system clipboard): the cells,
// quarter stitches and elements taken by Copy and Cut, their transforms, and
// the frame arithmetic of the selection tool. Widget-free.
//
// Element points of the buffer are half cells relative to the top-left cell of
// the selection rectangle, like the cell buffers, so that a buffer point (x, y)
// lies at (2 * left + x, 2 * top + y) of the design wherever it is merged.
#include <QImage>
#include <QList>
#include <QRect>

#include "document/design/designmodel.h"
#include "editor/undotarget.h"
#include "platform/layerstack.h"

// A rectangle of cells, right and bottom one past the last cell.
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const CellRect &) const = default;
    static CellRect fromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

struct SelectionBuffer {
    bool present = false;        // SelectedBitmap exists
    StitchRaster bitmap;         // SelectedBitmap, one value per cell
    StitchRaster qbitmap;        // SelectedQBitmap, 2 x 2 per cell
    QList<TBackStitch> backStitches;
    QList<TRhodePtr> rhodes;     // the buffer's own objects
    QList<TFrenchKnot> knots;

    int width() const { return bitmap.width; }
    int height() const { return bitmap.height; }
    void dropBitmaps()
    {
        present = false;
        bitmap = {};
        qbitmap = {};
    }
    bool operator==(const SelectionBuffer &o) const;
};

// The part of the rectangle that lies in a design of W x H cells.
CellRect ClippedRect(const CellRect &r, int W, int H);
// A half-cell point within 2 * left .. 2 * right, 2 * top .. 2 * bottom of the clipped rectangle.
bool InHalfCellRange(QPoint p, const CellRect &clipped);

// Copy: the buffer takes the cells of the rectangle (outside the design:
// empty) and the elements that lie wholly inside; back stitches and Rhodes
// stitches only when they are shown.
void CopySelection(const DesignModel &model, const CellRect &sel, quint32 background, bool withBackStitches,
                   SelectionBuffer &buf);

// What Cut took out of the design, for its undo record: elements in design
// coordinates, in removal order, each with the list position it had.
struct CutRecord {
    QList<TBackStitch> backStitches;
    QList<TRhodePtr> rhodes;
    QList<TFrenchKnot> knots;
};
// Cut: fills the buffer as Copy does and empties the rectangle in the design
// through the primitives. The buffer's elements end relative to the rectangle.
CutRecord CutSelection(UndoTarget &target, DesignModel &model, const CellRect &sel, bool withBackStitches,
                       SelectionBuffer &buf);

// Transforms of the buffer; every element point follows its cell.
void MirrorBufferHorizontal(SelectionBuffer &buf);
void MirrorBufferVertical(SelectionBuffer &buf);
void RotateBufferLeft(SelectionBuffer &buf);
void RotateBufferRight(SelectionBuffer &buf);




// The floating picture of the buffer at the given cell size; background
// pixels are the empty ones.
QImage FloatingPicture(const SelectionBuffer &buf, int cellWidth, int cellHeight, quint32 background);

// The selection frame's resize event turned into cells: snaps the new frame
// location to cell borders and keeps at least one cell of the frame on the
// design and at least one cell in width and height. A frame carrying a
// floating picture can only be moved. Returns the frame location to use.
struct FrameGeometry {
    int firstColumn = 0, firstRow = 0;   // scroll positions
    int cellWidth = 1, cellHeight = 1;
    int designWidth = 0, designHeight = 0;
    LayerRect frameOf(const CellRect &r) const;
};
LayerRect SnapSelectionFrame(const FrameGeometry &g, const LayerRect &oldLocation, const LayerRect &newLocation,
                             RubberbandLayer::DragState dragState, bool floating, CellRect &sel);

// The frame's stipple (opaque white and black) for each phase 0..3 of the
// marching ants.
std::vector<quint32> MarchingAntsPattern(int phase);
