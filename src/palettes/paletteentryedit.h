#pragma once
// The small rules of the palette editor's entry controls: the RGB text, the
// colour steppers and the palette abbreviation.
#include <QString>

#include "document/base/colortypes.h"

// "$RRGGBB" in upper-case hexadecimal.
QString RGBText(TColor color);
// Exactly 7 characters whose characters 2-3, 4-5 and 6-7 are hexadecimal
// pairs; the first character is not looked at.
bool ParseRGBText(const QString &text, int &r, int &g, int &b);
// Whether the text is an integer as the RGB field accepts it on leaving
// ("$" followed by hexadecimal digits, or decimal digits).
bool IsIntegerText(const QString &text);
// One colour component stepped by 3 up or down, kept within 0..255.
int StepComponent(int value, bool up);
// All three components times 1.02 rounded up, or divided by 1.02 rounded down.
void StepBrightness(int &r, int &g, int &b, bool up);
// The abbreviation: its first three characters that are not blanks.
QString ReduceAbbreviation(const QString &text);
