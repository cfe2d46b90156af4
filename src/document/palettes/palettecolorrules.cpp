/*
 * Derives a palette entry's symbol colour and variant colour from its thread colour using the
 * colour-space rules.
 */
#include "document/palettes/palettecolorrules.h"

#include "document/color/colorspace.h"

TColor PaletteSymbolColor(TColor color, int bwDecisionLevel)
{
    return GetBlackOrWhiteForColor(color, bwDecisionLevel);
}

TColor PaletteAutoVariantColor(TColor color, int symbolVariant, int bwDecisionLevel)
{
    TSymbolVariantInfo info;
    if (symbolVariant <= 0 || !FindSymbolVariant(symbolVariant, info))
        return KeyColor(AutoVariantColor);
    return WinColor(GetContrastSymbolColor(Color32(color), info, bwDecisionLevel));
}

