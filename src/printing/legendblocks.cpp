#include "printing/legendblocks.h"

void SortColors(PrintContext &, int) {}
void PrintLegendBlocks(PrintContext &, const TMyPage &) {}
