#pragma once
// The stitch steps list: each design row as runs of equal cells, for
// stitching without reading the chart.
#include <QList>
#include <QString>

#include "document/base/types.h"

class TStitch;
class DesignModel;

struct TStitchListItem {
    int Row = 0;    // 1-based design row
    int Count = 0;  // cells in the run
    TColor Color;   // the cells' colour key
    QString Symbol;
    TColor32 SymbolColor;
    int SymbolVariant = 0;
    QString ColorName;
    bool isBackgroud = false;  // a run of empty cells
};

// Runs never cross rows. withNames adds " / " and the colour's name to its number.
QList<TStitchListItem> BuildStitchStepsList(const TStitch &doc, const DesignModel &model, bool withNames);
