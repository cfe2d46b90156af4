#pragma once
// The stroke tools: draw, quarter draw, draw-replace and eraser. A press
// starts a stroke, moves continue it, and the release records the whole
// stroke as one undo step. Widget-free; the main window feeds it positions.
#include <optional>

#include "document/design/designmodel.h"
#include "editor/actions.h"
#include "editor/chartinput.h"
#include "editor/tooloptions.h"

// What a stroke reads of the document and the window at the moment of an event.
struct PaintEnv {
    DesignModel *model = nullptr;
    TActions *actions = nullptr;
    ChartViewHooks *view = nullptr;
    ChartGeometry geometry;
    int pensize = 1;
    TColor32 drawColor;
    bool allowQuarterOverCross = false;
    // Draw-replace: the colour to replace, the replacing colour, the tolerance and
    // the series filter (-1 for none).
    TColor32 replaceOld;
    TColor32 replaceNew;
    // False while no colour to replace was chosen: the tool then replaces nothing.
    bool replaceChosen = true;
    int tolerance = 0;
    int seriesFilter = -1;

    TColor32 background() const;
};

class PaintingTools {
public:
    bool StrokeActive = false;

    // Press and move take the pointer position in view pixels.
    void press(TMode mode, const PaintEnv &env, int x, int y);
    void move(TMode mode, const PaintEnv &env, int x, int y);
    // StrokeActive is cleared by the caller's release frame before this runs.
    void release(TMode mode, const PaintEnv &env);

    // The pen footprint around a place, row by row from the top.
    static QList<QPoint> penPoints(QPoint centre, int pensize);

private:
    void drawAt(const PaintEnv &env, QPoint cell, bool skipRecorded);
    void quarterDrawAt(const PaintEnv &env, QPoint quarter, bool isMove);
    void drawReplaceAt(const PaintEnv &env, QPoint cell, bool isMove);
    void erasePress(const PaintEnv &env, int x, int y);
    void eraseMove(const PaintEnv &env, int x, int y);
    bool removeBackStitchNear(const PaintEnv &env, QPoint designPixel, bool refresh);
    void finishPaint(const PaintEnv &env);

    CellColors tempDrawCross, tempDrawQuarter, tempDrawCrossFromQuarters;
    struct EraseRecords {
        CellColors cross, quarter;
        QList<TBackStitch> back;
        QList<TRhodePtr> rhodes;
        QList<TFrenchKnot> knots;
        bool any() const
        {
            return !cross.isEmpty() || !quarter.isEmpty() || !back.isEmpty() || !rhodes.isEmpty() || !knots.isEmpty();
        }
    };
    std::optional<EraseRecords> erase;
    QPoint lastEraseCell;
};
