#pragma once
// The numbered pointer shapes of the chart view, drawn once in code so that
// no platform cursor theme decides how the tools look.
#include <QCursor>

// 0 the arrow, 1 draw, 2 pipette, 3 move, 4 fill, 6 erase; other numbers give the arrow.
QCursor ChartCursorShape(int number);
