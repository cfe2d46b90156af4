#pragma once
// Labels pages, stitch-steps pages and the colour series map.
#include "printing/printcontext.h"

void PrintStitchList(PrintContext &ctx);
void PrintLabels(PrintContext &ctx);
void PrintColorSeriesMap(PrintContext &ctx);
