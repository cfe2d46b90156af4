#pragma once
// The chart tools that act at a click rather than along a stroke: fill and
// fill eraser, colour replacement, the hand, lines and shapes, the two border
// tools, the outline, back stitches, French knots, Rhodes stitches and the
// insert tool. Each click is one undo step, recorded at the press.
// Widget-free: the window hands in positions and answers through ClickHost.
#include <QImage>
#include <functional>

#include "editor/paintingtools.h"
#include "editor/shapegeometry.h"

// State shared with the tool switch and the key handler of the main window.
extern bool NewShape;
extern bool NewBackStitch;
extern bool BorderCornersSharp;
extern TMode PreviousMode;

// What the click tools need of the window beyond the repaint hooks.
struct ClickHost {
    // The transparent preview layer over the view, cleared when asked; null
    // while there is none.
    std::function<QImage *(bool clear)> tempLayer;
    std::function<void()> tempLayerChanged;
    std::function<void(const TFrenchKnot &)> drawFrenchKnot;
    // The first visible column and row; setting them keeps them in their ranges.
    std::function<QPoint()> scrollPosition;
    std::function<void(int column, int row)> setScrollPosition;
    // Inserts empty columns or rows and records the step.
    std::function<void(int position, TInsertType type, int count)> insert;
    std::function<void(TMode)> setToolMode;
};

struct ClickOptions {
    TFillMode fillMode = fillNone;
    bool backStitchesContinue = true;
    TRhodePtr rhode;  // the shape the Rhodes tool places
    TInsertType insertType = itRow;
    int insertCount = 1;
};

class ClickTools {
public:
    ClickHost host;
    ClickOptions options;
    bool StrokeActive = false;
    QPoint ShapeStart, ShapeEnd, GrabCell;
    TBackStitch TempBackStitch;

    // Positions in view pixels, as the chart mouse hands them on.
    void press(TMode mode, const PaintEnv &env, int x, int y);
    void move(TMode mode, const PaintEnv &env, int x, int y);
    void release(TMode mode, const PaintEnv &env, int x, int y);

    // The outline of the four-connected region of cell p as back stitches of
    // the given colour, chained and joined; empty when p is not a design cell.
    static QList<TBackStitch> OutlineStitches(const StitchRaster &raster, quint32 background, QPoint p, TColor color);
    // Outline border: the cells just outside the region of p.
    static QList<QPoint> OutlineBorderPoints(const StitchRaster &raster, quint32 background, QPoint p, bool sharp);
    // Whether a back stitch passes the pressed cell (both in half cells).
    static bool backStitchAtCell(const TBackStitch &b, QPoint cell);

private:
    void fill(const PaintEnv &env, QPoint c, bool erase);
    void replaceColor(const PaintEnv &env, QPoint c);
    void handMove(const PaintEnv &env, int x, int y);
    void linePress(const PaintEnv &env, QPoint p);
    void shapePress(TMode mode, const PaintEnv &env, QPoint p);
    void inlineBorder(const PaintEnv &env, QPoint p);
    void outlineBorder(const PaintEnv &env, QPoint p);
    void outline(const PaintEnv &env, QPoint p);
    void backStitchPress(const PaintEnv &env, QPoint p);
    void frenchKnotPress(const PaintEnv &env, QPoint p);
    void rhodePress(const PaintEnv &env, QPoint p);
    void insertPress(const PaintEnv &env, QPoint p);

    void drawTempShape(TMode mode, const PaintEnv &env, QPoint p);
    void drawTempBackStitch(const PaintEnv &env, QPoint p);
    void drawTempRhode(const PaintEnv &env, QPoint p);
    QImage *clearedTempLayer(const PaintEnv &env);
    void clearTempLayer();

    PointList shapePoints(TMode mode, const PaintEnv &env, QPoint a, QPoint b) const;
    static bool inShapeRange(const PaintEnv &env, QPoint p);
    static bool inHalfCellRange(const PaintEnv &env, QPoint p);
    void recordLine(const PaintEnv &env, const QList<QPoint> &points);
};
