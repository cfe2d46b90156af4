#pragma once
// Labels pages, stitch-steps pages and the colour series map.
#include <QRect>

#include "printing/printcontext.h"

void PrintStitchList(PrintContext &ctx);
// Pages firstPage to firstPage + pageCount - 1 of the stitch steps list
// (0-based), the first of them on the current page when that is blank;
// returns how many pages the whole list takes. Each page drawn looks as it
// does in the whole list.
int PrintStitchListPages(PrintContext &ctx, int firstPage, int pageCount);
// How many pages the stitch steps list takes; draws nothing.
int StitchListPageCount(const PrintContext &ctx);
void PrintLabels(PrintContext &ctx);
void PrintColorSeriesMap(PrintContext &ctx);

// The label sheet in millimetres relative to the printable area: the centre
// of the first label and the pitches between label centres.
struct LabelSheet {
    double left = 0, top = 0;      // centre of label (0, 0)
    double pitchX = 0, pitchY = 0;
    double width = 0, height = 0;  // label size
    int columns = 0, rows = 0;
};
LabelSheet LabelSheetOf(const TPrintSettings &s, double paperWidthMm, double paperHeightMm, double marginLeftMm,
                        double marginTopMm, double marginRightMm, double marginBottomMm);
// The content rectangle of label (column, row) in pixels (right and bottom
// exclusive) and its kind: 0 large (symbol above the text), 1 small (beside it).
QRect LabelContentRect(const LabelSheet &sheet, int column, int row, double pixelsPerMmX, double pixelsPerMmY,
                       int vertAdjustTenthsMm, int *kind);
