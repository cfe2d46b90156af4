/*
 * Frames each pointer event on the chart: a press goes to the stroke tools or the otherPress hook
 * under a busy flag, a move is passed on and turned into status text, and a release ends the
 * stroke before handing on.
 */
#include "editor/chartmouse.h"

QString ChartMouse::positionText(QPoint p)
{
    // Cells count from zero; the text counts from one.
    return QStringLiteral("X: %1  Y: %2").arg(p.x() + 1).arg(p.y() + 1);
}

QString ChartMouse::ImageMouseDown(TMode mode, const PaintEnv &env, int x, int y)
{
    // A press delivered while another press still runs (a message box inside it) is ignored.
    if (ImageMouseDownActionOngoing)
        return {};
    ImageMouseDownActionOngoing = true;
    QString message;
    try {
        if (IsStrokeTool(mode))
            m_tools.press(mode, env, x, y);
        else if (otherPress)
            otherPress(mode, env, x, y);
    } catch (const ESymbolsNotEnought &e) {
        m_tools.StrokeActive = false;
        message = e.message();
    } catch (...) {
        // Cleared before rethrowing, otherwise every later press would be ignored.
        ImageMouseDownActionOngoing = false;
        throw;
    }
    ImageMouseDownActionOngoing = false;
    return message;
}

QString ChartMouse::ImageMouseMove(TMode mode, const PaintEnv &env, int x, int y)
{
    const QPoint cell = env.geometry.cellAt(x, y);
    if (IsStrokeTool(mode))
        m_tools.move(mode, env, x, y);
    else if (otherMove)
        otherMove(mode, env, x, y);
    // These tools work on half-cell points, so their status shows half-cell coordinates rather
    // than cells.
    if (mode == modBackStitch || mode == modRhode)
        return positionText(env.geometry.halfCellPointAt(x, y));
    return positionText(cell);
}

void ChartMouse::ImageMouseUp(TMode mode, const PaintEnv &env, int x, int y)
{
    m_tools.StrokeActive = false;
    if (IsStrokeTool(mode))
        m_tools.release(mode, env);
    else if (otherRelease)
        otherRelease(mode, env, x, y);
}
