#pragma once
// The colour rules the palette files rely on, gathered so that every palette
// reader and writer applies the same ones.
#include "document/base/types.h"

// Black or white, whichever stands out on the colour (the symbol colour).
TColor PaletteSymbolColor(TColor color, int bwDecisionLevel);
// The concrete colour behind the automatic variant colour: the contrast mark
// colour of the variant row for this thread colour, or AutoVariantColor when
// the variant is 0 or not in the table.
TColor PaletteAutoVariantColor(TColor color, int symbolVariant, int bwDecisionLevel);
