#pragma once
// The colour series map: the design with every stitch in its thread series'
// map colour, and a legend of the series used.
#include <QList>

#include "document/base/types.h"

class TStitch;
class DesignModel;

struct TSeriesLegendItem {
    int ID = 0;
    TSeriesItem Item;
};

// The map colour of a colour key: its series' map colour, silver when the
// colour or its series is unknown.
TColor SeriesMapColorOf(const TStitch &doc, const std::vector<TSeriesItem> &series, TColor key);
// The series the design uses, in the order first met: cells, quarters, back
// stitches, Rhodes stitches, French knots.
QList<TSeriesLegendItem> CollectSeriesLegend(const TStitch &doc, const DesignModel &model,
                                             const std::vector<TSeriesItem> &series);
