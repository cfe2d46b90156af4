#pragma once
// Thread labels: one used colour on one label of a sticky-label sheet, and the
// design title line.
#include <QFont>
#include <QRect>
#include <QString>

#include "palettes/usedcolors.h"
#include "printing/legendcells.h"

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

// One label into rect (right and bottom exclusive): kind 0 puts the symbol
// above the text, kind 1 beside it.
void DrawKeyCell(QPainter &canvas, const QRect &rect, int kind, const TMyColor &color, const LabelCellOptions &o);

