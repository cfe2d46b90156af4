#pragma once
// Undo actions that work on the whole design: cut, merge of the floating
// selection, insertion of rows or columns, a new size, and the colour changes
// (background, palette, reduction). They change the design through the
// primitives of the target and, where the size or palette changes, through
// direct writes on its rasters.
#include <QString>
#include <functional>

#include "document/object/documentobserver.h"

#include "editor/actions.h"
#include "editor/selectionbuffer.h"

// What the whole-design actions need beyond the stroke actions: the model
// itself and the redraws after a new size, palette or background.
class DesignEditTarget : public UndoTarget {
public:
    virtual DesignModel &designModel() = 0;
    // The redraws of DesignViewHooks.
    virtual void designSizeChanged() {}
    virtual void paletteSwitched() {}
    virtual void backgroundChanged() {}
    virtual void drawSymbolsLayer() {}
};

class TCutAction : public TUndoAction {
public:
    TCutAction(DesignEditTarget &t, QPoint topLeft, TColor32 backGroundColor, const StitchRaster &bitmap,
               const StitchRaster &qbitmap, const QList<TBackStitch> &backStitches, const QList<TRhodePtr> &rhodes,
               const QList<TFrenchKnot> &frenchKnots);
    void Undo() override;
    void Execute() override;

private:
    void finish();
    QPoint fTopLeft;
    TColor32 fBackGroundColor;
    StitchRaster fBitmap, fQBitmap;
    QList<TBackStitch> fBackStitches;
    QList<TRhodePtr> fRhodes;
    QList<TFrenchKnot> fFrenchKnots;
};

class TFixAction : public TUndoAction {
public:
    // Places the buffer's elements (relative to topLeft) in the design; the
    // caller paints the cells with PaintCells.
    TFixAction(DesignEditTarget &t, QPoint topLeft, const StitchRaster &oldBitmap, const StitchRaster &newBitmap,
               const StitchRaster &oldQBitmap, const StitchRaster &newQBitmap, const QList<TBackStitch> &backStitches,
               const QList<TRhodePtr> &rhodes, const QList<TFrenchKnot> &frenchKnots);
    void Undo() override;
    void Execute() override;
    // The buffer's non-empty cells and quarter stitches written at topLeft.
    static void PaintCells(UndoTarget &t, QPoint topLeft, const StitchRaster &cells, const StitchRaster &quarters,
                           bool quarterOverCross);

private:
    void finish();
    DesignEditTarget &edit;
    QPoint fTopLeft;
    StitchRaster fOldBitmap, fNewBitmap, fOldQBitmap, fNewQBitmap;
    QList<TBackStitch> fBackStitches;
    QList<TRhodePtr> fRhodes;
    QList<TFrenchKnot> fFrenchKnots;
};

class TInsertAction : public TUndoAction {
public:
    TInsertAction(DesignEditTarget &t, int position, TInsertType insertType, int count);
    void Undo() override;
    void Execute() override;

private:
    void moveElements(int by);
    DesignEditTarget &edit;
    int fPosition;
    TInsertType fInsertType;
    int fCount;
};

class TChangeDimensionsAction : public TUndoAction {
public:
    TChangeDimensionsAction(DesignEditTarget &t, int newWidth, int newHeight);
    void Undo() override;
    void Execute() override;

private:
    void resizeRasters(int w, int h, quint32 background);
    void finish();
    DesignEditTarget &edit;
    QList<TChangeDimensionsInfo> fArr, fArrQuarter;
    QList<TBackStitch> fArrBack;
    TColor32 fBackGroundColor;
    int fNewWidth, fNewHeight, fOldWidth, fOldHeight;
};

class TChangeBackgroundAction : public TUndoAction {
public:
    TChangeBackgroundAction(DesignEditTarget &t, const QList<QPoint> &arr, const QList<QPoint> &arrQuarter,
                            TColor32 oldColor, TColor32 newColor);
    void Undo() override;
    void Execute() override;

private:
    void apply(TColor32 c);
    DesignEditTarget &edit;
    QList<QPoint> fArr, fArrQuarter;
    TColor32 fNewColor, fOldColor;
};

// One colour in use before a palette change, with every place that holds it.
// Knots and Rhodes stitches are remapped too, so that every element keeps a
// colour of the design's palette.
struct PaletteChangeEntry {
    TChangePaletteInfo info;
    QList<int> knots;
    QList<int> rhodes;
};

class TChangePaletteAction : public TUndoAction {
public:
    TChangePaletteAction(DesignEditTarget &t, const QString &newPalette, int colorSeriesMarker);
    void Undo() override;
    void Execute() override;

private:
    void apply(bool forward);
    DesignEditTarget &edit;
    QString fOldPalette, fNewPalette;
    QList<PaletteChangeEntry> fArr;
};

class TReduceColorsAction : public TUndoAction {
public:
    TReduceColorsAction(DesignEditTarget &t, int newCount);
    void Undo() override;
    void Execute() override;

private:
    void apply(bool forward);
    DesignEditTarget &edit;
    QList<TReduceColorsInfo> fArr;
};

// Replaces one design colour by another in every full and quarter stitch, or
// only inside (or outside) the selection when one is given, and records the
// full stitches as one undo step. Elements keep their colours.
struct ReplaceArea {
    bool active = false;   // the selection tool is current
    CellRect rect;
    bool excluded = false; // outside the rectangle instead of inside
};
void ReplaceColor(TActions &undo, DesignEditTarget &t, TColor32 existingOldColor, TColor32 newColor,
                  const ReplaceArea &area);

// The recorder the document calls for background, palette and reduction
// changes; it follows the editor's current undo stack.
class DocumentUndoRecorder : public DocumentUndoActions {
public:
    explicit DocumentUndoRecorder(std::function<TActions *()> stack) : m_stack(std::move(stack)) {}
    void actionChangePalette(const QString &newPalette, int colorSeriesMarker) override
    {
        if (TActions *a = m_stack())
            a->actionChangePalette(newPalette, colorSeriesMarker);
    }
    void actionReduceColors(int newCount) override
    {
        if (TActions *a = m_stack())
            a->actionReduceColors(newCount);
    }
    void actionChangebackgroundColor(const QList<QPoint> &cells, const QList<QPoint> &quarterCells, TColor32 oldColor,
                                     TColor32 newColor) override
    {
        if (TActions *a = m_stack())
            a->actionChangebackgroundColor(cells, quarterCells, oldColor, newColor);
    }

private:
    std::function<TActions *()> m_stack;
};
