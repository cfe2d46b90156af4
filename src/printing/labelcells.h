#pragma once
// Thread labels: one used colour on one label of a sticky-label sheet, and the
// design title line.
#include <QFont>
#include <QRect>
#include <QString>

#include "palettes/usedcolors.h"

class QPainter;
class TStitch;

struct LabelCellOptions {
    const TStitch *doc = nullptr;
    bool withNames = false;  // labels carry the colour name
    bool useColors = true;
    bool cmyk = false;       // "Use print color correction"
    bool printSymbolVariants = true;
    bool patternKeeper = false;
};

// The colour number, with "-" and the series code for colours of a special
// series (markers 0, 400 and 500 carry none); only the code when the number is empty.
QString ColorNumberText(const TStitch &doc, const TMyColor &color);

// Tries font heights from `start` down until the text fits `width` or the
// height reaches 2; returns the last tried height less one.
int FitFontToWidth(QFont &font, int start, const QString &text, int width);

// One label into rect (right and bottom exclusive): kind 0 puts the symbol
// above the text, kind 1 beside it.
void DrawKeyCell(QPainter &canvas, const QRect &rect, int kind, const TMyColor &color, const LabelCellOptions &o);

// The document's title at (x, y) in the canvas font; without a title, the file name without folder and extension.
void DrawDesignTitle(QPainter &canvas, const TStitch &doc, int x, int y);
