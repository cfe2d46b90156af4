/*
 * Routes presses, moves and releases of the click tools by mode, turning view pixels into cells or
 * half-cell points through the chart geometry. A press starts the work of the tool, moves only
 * feed the hand and the previews, and a release ends any grab and sends the one-shot insert tool
 * back to PreviousMode.
 */
#include "editor/clicktools.h"

bool NewShape = true;
bool NewBackStitch = true;
bool BorderCornersSharp = true;
// Until a tool switch sets it, the insert tool returns to drawing.
TMode PreviousMode = modDraw;

void ClickTools::press(TMode mode, const PaintEnv &env, int x, int y)
{
    const ChartGeometry &g = env.geometry;
    const QPoint cell = g.cellAt(x, y);
    switch (mode) {
    case modFill:
        fill(env, cell, false);
        break;
    case modFillErase:
        fill(env, cell, true);
        break;
    case modReplaceColor:
        replaceColor(env, cell);
        break;
    case modCursor:
        // The hand only notes the grabbed cell here; moves scroll while StrokeActive stays set.
        StrokeActive = true;
        GrabCell = cell;
        break;
    case modLine:
        linePress(env, cell);
        break;
    case modRectangle:
    case modCircle:
        shapePress(mode, env, cell);
        break;
    case modInlineBorder:
        inlineBorder(env, cell);
        break;
    case modOutlineBorder:
        outlineBorder(env, cell);
        break;
    case modOutline:
        outline(env, cell);
        break;
    case modBackStitch:
        backStitchPress(env, g.halfCellPointAt(x, y));
        break;
    case modFrenchKnot:
        frenchKnotPress(env, g.halfCellPointAt(x, y));
        break;
    case modRhode:
        rhodePress(env, g.halfCellPointAt(x, y));
        break;
    case modInsert:
        insertPress(env, cell);
        break;
    default:
        break;
    }
}

void ClickTools::move(TMode mode, const PaintEnv &env, int x, int y)
{
    const ChartGeometry &g = env.geometry;
    switch (mode) {
    case modCursor:
        if (StrokeActive)
            handMove(env, x, y);
        break;
    case modLine:
    case modRectangle:
    case modCircle:
        drawTempShape(mode, env, g.cellAt(x, y));
        break;
    case modBackStitch:
        drawTempBackStitch(env, g.halfCellPointAt(x, y));
        break;
    case modRhode:
        drawTempRhode(env, g.halfCellPointAt(x, y));
        break;
    default:
        break;
    }
}

void ClickTools::release(TMode mode, const PaintEnv &, int, int)
{
    StrokeActive = false;
    // The insert tool is one-shot: the release goes back to the tool before it.
    if (mode == modInsert && host.setToolMode)
        host.setToolMode(PreviousMode);
}

// The grabbed cell stays under the pointer, in whole cells.
void ClickTools::handMove(const PaintEnv &env, int x, int y)
{
    if (!host.scrollPosition || !host.setScrollPosition)
        return;
    const QPoint c = env.geometry.cellAt(x, y);
    const QPoint s = host.scrollPosition();
    // Scroll (10,5), grabbed cell (14,8), pointer now over cell (12,8): the new scroll is (12,5),
    // and the same pointer spot then maps to column 14 again.
    host.setScrollPosition(s.x() + GrabCell.x() - c.x(), s.y() + GrabCell.y() - c.y());
}

// A press at or beyond the last column or row appends there; the position
// never leaves the design, whatever the pointer gives.
void ClickTools::insertPress(const PaintEnv &env, QPoint p)
{
    if (!host.insert)
        return;
    // Zero or negative counts still insert one.
    const int count = std::clamp(options.insertCount, 1, 32767);
    // Width 40, press at column 55: inserts at 40, after the last column; a negative position
    // becomes 0.
    if (options.insertType == itColumn)
        host.insert(std::clamp(p.x(), 0, env.model->width()), itColumn, count);
    else
        host.insert(std::clamp(p.y(), 0, env.model->height()), itRow, count);
}
