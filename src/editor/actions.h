#pragma once
// The undo stack and the actions of strokes and elements.
// Positions recorded for back stitches, knots and Rhodes stitches stay valid
// only because actions are undone strictly in reverse order and redone in order.
#include <functional>
#include <memory>
#include <vector>

#include "document/design/designmodel.h"
#include "editor/undotarget.h"

class DesignEditTarget;

class TUndoAction {
public:
    explicit TUndoAction(UndoTarget &t) : target(t) { target.markUnsaved(); }
    virtual ~TUndoAction() = default;
    virtual void Undo() { target.markUnsaved(); }
    virtual void Execute() { target.markUnsaved(); }

protected:
    UndoTarget &target;
    // Restores one full cell from a stored raster value.
    void restoreStoredPixel(QPoint p, quint32 stored);
    void redrawChart();
    // For actions that change only full and quarter cells: the window
    // repaints just the cells they touched.
    void redrawChangedCells();
    // Gives the back stitch at `index` the colour through the element
    // primitives, so that its length moves from the old colour's counts to
    // the new colour's; a position that no longer exists is skipped.
    void recolorBackStitch(int index, TColor32 color);
};

class TDrawAction : public TUndoAction {
public:
    TDrawAction(UndoTarget &t, TMode mode, const CellColors &arrCross, TColor32 newColor, const CellColors &arrQuarter,
                TColor32 backcolor, const CellColors &arrCrossFromQuarter);
    void Undo() override;
    void Execute() override;

private:
    CellColors fArrCross, fArrQuarter, fArrCrossFromQuarter;
    TColor32 fNewColor, fBackColor;
    TMode fMode;
};

class TEraseAction : public TUndoAction {
public:
    TEraseAction(UndoTarget &t, const CellColors &crossArray, const CellColors &quarterArray,
                 const QList<TBackStitch> &backArray, const QList<TRhodePtr> &rhodeArray,
                 const QList<TFrenchKnot> &frenchKnotArray, TColor32 color);
    void Undo() override;
    void Execute() override;

private:
    void finish();
    CellColors fCrossArray, fQuarterArray;
    QList<TBackStitch> fBackArray;
    QList<TRhodePtr> fRhodeArray;  // the erased objects themselves
    QList<TFrenchKnot> fFrenchKnotArray;
    TColor32 fColor;
};

class TFillAction : public TUndoAction {
public:
    // Each filled cell with its own colour before the fill, so that a fill over
    // cells of several colours (tolerance) is undone exactly.
    TFillAction(UndoTarget &t, const CellColors &oldCells, TColor32 newColor, const CellColors &quarterArray,
                TColor32 backcolor);
    void Undo() override;
    void Execute() override;

private:
    CellColors fArr;
    TColor32 fNewColor, fBackColor;
    CellColors fQuarterArray;
};

class TLineAction : public TUndoAction {
public:
    TLineAction(UndoTarget &t, const QList<QPoint> &points, TColor32 newColor);
    void Undo() override;
    void Execute() override;

private:
    void finish();
    OrderedDict<QPoint, quint32> fArrPoints;  // stored raster values before the line
    CellColors fArrQPoints;
    TColor32 fNewColor;
};

class TOutlineAction : public TUndoAction {
public:
    TOutlineAction(UndoTarget &t, const QList<TBackStitch> &arr, TColor32 newColor);
    void Undo() override;
    void Execute() override;

private:
    void finish();
    QList<TBackStitch> fArr;
    TColor32 fNewColor;
};

class TReplaceColorAction : public TUndoAction {
public:
    // Replaced quarter stitches are kept too, so that Undo gives them back.
    TReplaceColorAction(UndoTarget &t, const QList<QPoint> &arr, const QList<TBackStitch> &arrBack,
                        TColor32 oldColor, TColor32 newColor, const QList<QPoint> &arrQuarter = {});
    void Undo() override;
    void Execute() override;

private:
    void apply(TColor32 c);
    QList<QPoint> fArr;
    QList<TBackStitch> fArrBack;
    TColor32 fNewColor, fOldColor;
    QList<QPoint> fArrQuarter;
};

class TDrawBackStitchAction : public TUndoAction {
public:
    TDrawBackStitchAction(UndoTarget &t, const TBackStitch &b);
    void Undo() override;
    void Execute() override;

private:
    TBackStitch fBackStitch;
};

class TDrawRhodeAction : public TUndoAction {
public:
    TDrawRhodeAction(UndoTarget &t, const TRhode &r);
    void Undo() override;
    void Execute() override;

private:
    TRhodePtr fRhode;
};

class TDrawFrenchKnotAction : public TUndoAction {
public:
    TDrawFrenchKnotAction(UndoTarget &t, const TFrenchKnot &k);
    void Undo() override;
    void Execute() override;

private:
    TFrenchKnot fFrenchKnot;
};

class TActions {
public:
    explicit TActions(UndoTarget &t, DesignEditTarget *edit = nullptr) : target(t), editTarget(edit) {}
    // The design the actions work on, for actions recorded through record().
    UndoTarget &undoTarget() const { return target; }
    int Position() const { return fPosition; }
    int Count() const { return int(fActions.size()); }

    void actionDraw(TMode mode, const CellColors &arrCross, TColor32 newColor, const CellColors &arrQuarter,
                    TColor32 backcolor, const CellColors &arrCrossFromQuarter);
    void actionErase(const CellColors &crossArray, const CellColors &quarterArray, const QList<TBackStitch> &backArray,
                     const QList<TRhodePtr> &rhodeArray, const QList<TFrenchKnot> &frenchKnotArray, TColor32 color);
    // One old colour for every filled cell.
    void actionFill(const QList<QPoint> &arr, TColor32 oldColor, TColor32 newColor, const CellColors &quarterArray,
                    TColor32 backcolor);
    // Each filled cell with its own old colour.
    void actionFill(const CellColors &oldCells, TColor32 newColor, const CellColors &quarterArray, TColor32 backcolor);
    void actionLine(const QList<QPoint> &points, TColor32 newColor);
    void actionOutline(const QList<TBackStitch> &arr, TColor32 newColor);
    void actionReplaceColor(const QList<QPoint> &arr, const QList<TBackStitch> &arrBack, TColor32 oldColor,
                            TColor32 newColor, const QList<QPoint> &arrQuarter = {});
    // Whole-design and colour actions (designactions.cpp); they need the edit target.
    void actionCut(QPoint topLeft, TColor32 backGroundColor, const StitchRaster &bitmap, const StitchRaster &qbitmap,
                   const QList<TBackStitch> &backStitches, const QList<TRhodePtr> &rhodes,
                   const QList<TFrenchKnot> &frenchKnots);
    void actionFix(QPoint topLeft, const StitchRaster &oldBitmap, const StitchRaster &newBitmap,
                   const StitchRaster &oldQBitmap, const StitchRaster &newQBitmap,
                   const QList<TBackStitch> &backStitches, const QList<TRhodePtr> &rhodes,
                   const QList<TFrenchKnot> &frenchKnots);
    void actionInsert(int position, TInsertType insertType, int count);
    void actionChangeDimensions(int newWidth, int newHeight);
    void actionChangebackgroundColor(const QList<QPoint> &arr, const QList<QPoint> &arrQuarter, TColor32 oldColor,
                                     TColor32 newColor);
    void actionChangePalette(const QString &newPalette, int colorSeriesMarker);
    void actionReduceColors(int newCount);
    void actionDrawBackStitch(const TBackStitch &b);
    void actionDrawRhode(const TRhode &r);
    void actionDrawFrenchKnot(const TFrenchKnot &k);
    // For the whole-design and colour actions built elsewhere.
    void record(const std::function<std::unique_ptr<TUndoAction>()> &make);

    void Undo();
    void Redo();
    void UpdateButtons();
    void ClearUndoAfterPosition();
    void Reset();

private:
    UndoTarget &target;
    DesignEditTarget *editTarget;
    std::vector<std::unique_ptr<TUndoAction>> fActions;
    int fPosition = -1;
};
