#pragma once
// What choosing a tool sets up on the tool bar and the pointer: the cursor of
// the chart view and the colour list, and the three option drop-down buttons.
#include <QString>

#include "document/base/types.h"
#include "editor/shapegeometry.h"

// Numbered cursors of the chart view.
enum ChartCursor { crDefault = 0, crDraw = 1, crPipette = 2, crMove = 3, crFill = 4, crErase = 6 };

enum class PenButton { Disabled, PenMenu, OnePixelFixed };
enum class FillFactorMenu { None, Rectangle, Circle, OutlineBorder };

struct ToolOptions {
    int chartCursor = crDefault;
    int colorListCursor = crDefault;
    PenButton pen = PenButton::Disabled;
    bool toleranceEnabled = false;
    FillFactorMenu fillMenu = FillFactorMenu::None;
    // The picture item the fill-factor button shows (0 or 1 of its menu).
    int fillItem = 0;
    QString fillHint;  // untranslated
    bool pipetteArmKept = false;  // the colour-replace panel keeps an armed pipette side
};

ToolOptions ToolOptionsFor(TMode mode, TFillMode fillMode, bool borderCornersSharp);
// The tools whose preview needs the temporary layer.
bool UsesShapeLayer(TMode mode);
// The tools whose button is part of the stroke tools.
bool IsStrokeTool(TMode mode);
