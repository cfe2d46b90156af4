#include "printing/labelpages.h"

void PrintStitchList(PrintContext &) {}
void PrintLabels(PrintContext &) {}
void PrintColorSeriesMap(PrintContext &) {}
