#pragma once
// Legend blocks on pages: beside or under the design, legend pages and the
// Pattern Keeper legend page.
#include "printing/printcontext.h"

// Orders the run's used colours for the legend by the document's sort scheme.
void SortColors(PrintContext &ctx, int legendSortScheme);
// The legend blocks the current page entry and the legend position ask for.
void PrintLegendBlocks(PrintContext &ctx, const TMyPage &page);
