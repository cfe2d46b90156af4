#pragma once
// The rows of the print colour correction dialog and the rules by which a
// typed CMYK value becomes a correction.
#include <QList>
#include <QString>

#include "document/object/stitch.h"
#include "document/settings/cmykfile.h"

class TCharacters;

struct TCMYKColor {
    TColor32 Color;  // design colour key
    QString Symbol;
    QString Name;
    QString ID;
    QString RGBColor;   // "#RRGGBB"
    QString CMYKColor;  // "C,M,Y,K"
    QString NewRGBColor;
    QString NewCMYKColor;
};

void RGBToCMYK(TColor color, quint8 &C, quint8 &M, quint8 &Y, quint8 &K);
QString CmykText(quint8 C, quint8 M, quint8 Y, quint8 K);
QString HashRgbText(TColor color);

// One row per design colour, sorted by colour number.
QList<TCMYKColor> BuildCmykRows(const TColorDictionary &colors, const TCMYKTable &corrections, const TCharacters *chars,
                                int colorNameLanguage);

// Four comma-separated whole numbers 0..100; false for anything else.
bool ParseCmykText(const QString &text, TCMYK *out);

// The row's new value as typed: a valid value becomes the colour's correction,
// an invalid one removes it.
void ApplyCmykText(TCMYKColor &row, const QString &text, TCMYKTable &corrections);
