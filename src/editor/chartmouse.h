#pragma once
// The frame around every pointer event on the chart: the guard against a
// press arriving while another is handled, the end of a stroke when symbols
// run out, and the position shown in the status bar. The tool work itself is
// done by the tool classes.
#include <QString>
#include <functional>

#include "editor/paintingtools.h"

class ChartMouse {
public:
    explicit ChartMouse(PaintingTools &tools) : m_tools(tools) {}

    // Tools other than the stroke tools are handed to this hook.
    std::function<void(TMode, const PaintEnv &, int, int)> otherPress;
    std::function<void(TMode, const PaintEnv &, int, int)> otherMove;
    std::function<void(TMode, const PaintEnv &, int, int)> otherRelease;

    // Returns the message to show when the press ran out of symbols, else empty.
    QString ImageMouseDown(TMode mode, const PaintEnv &env, int x, int y);
    // Returns the status-bar text for the position ("X: 3  Y: 7").
    QString ImageMouseMove(TMode mode, const PaintEnv &env, int x, int y);
    void ImageMouseUp(TMode mode, const PaintEnv &env, int x, int y);

    static QString positionText(QPoint p);

private:
    PaintingTools &m_tools;
    bool ImageMouseDownActionOngoing = false;
};
