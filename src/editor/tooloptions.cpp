/*
 * Maps a tool mode to its ToolOptions in independent passes: the pen button, the tolerance switch,
 * the fill-factor menu with its item and hint, and the cursors. A mode that a pass does not name
 * keeps that field's default, so it gets a disabled pen button, no fill menu or the default
 * cursor. The fill item follows fillMode for rectangles and circles and the corner setting for the
 * two border tools.
 */
#include "editor/tooloptions.h"

ToolOptions ToolOptionsFor(TMode mode, TFillMode fillMode, bool borderCornersSharp)
{
    ToolOptions o;
    switch (mode) {
    case modDraw:
    case modQDraw:
    case modErase:
    case modLine:
    case modRectangle:
    case modCircle:
    case modDrawReplace:
        o.pen = PenButton::PenMenu;
        break;
    case modInlineBorder:
    case modOutlineBorder:
        o.pen = PenButton::OnePixelFixed;  // the border tools always work on one cell
        break;
    default:
        break;
    }
    // Tolerance applies only to the tools that match colours: both fills and draw-replace.
    o.toleranceEnabled = mode == modFill || mode == modFillErase || mode == modDrawReplace;

    const bool full = fillMode == fillFull;
    if (mode == modRectangle) {
        o.fillMenu = FillFactorMenu::Rectangle;
        o.fillItem = full ? 1 : 0;
        o.fillHint = full ? QStringLiteral("Filled rectangle") : QStringLiteral("Empty rectangle");
    } else if (mode == modCircle) {
        o.fillMenu = FillFactorMenu::Circle;
        o.fillItem = full ? 1 : 0;
        o.fillHint = full ? QStringLiteral("Filled circle") : QStringLiteral("Empty circle");
    } else if (mode == modOutlineBorder || mode == modInlineBorder) {
        o.fillMenu = FillFactorMenu::OutlineBorder;
        o.fillItem = borderCornersSharp ? 1 : 0;
        o.fillHint = borderCornersSharp ? QStringLiteral("Corner sharp") : QStringLiteral("Corner round");
    }

    switch (mode) {
    case modCursor:
        o.chartCursor = crMove;
        break;
    case modDraw:
    case modQDraw:
    case modDrawReplace:
        o.chartCursor = crDraw;
        break;
    case modErase:
        o.chartCursor = crErase;
        break;
    case modPipette:
        o.chartCursor = crPipette;
        o.colorListCursor = crPipette;
        break;
    case modFill:
    case modFillErase:
        o.chartCursor = crFill;
        break;
    default:
        break;
    }
    // Only the pipette mode keeps the armed side.
    o.pipetteArmKept = mode == modPipette;
    return o;
}

bool UsesShapeLayer(TMode mode) { return mode == modLine || mode == modRectangle || mode == modCircle; }

bool IsStrokeTool(TMode mode)
{
    return mode == modDraw || mode == modQDraw || mode == modErase || mode == modDrawReplace;
}
