#include "document/palettecolorrules.h"

#include "document/colorspace.h"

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

QString PaletteColorDisplayName(const TColorInfo &e, int lang)
{
    auto first = [](std::initializer_list<const QString *> names, const QString &fallback) {
        for (const QString *n : names)
            if (!n->isEmpty())
                return *n;
        return fallback;
    };
    switch (lang) {
    case 0: return first({&e.colorNameEN, &e.colorNameDE}, e.colorID);
    case 1: return first({&e.colorNameDE, &e.colorNameEN}, e.colorID);
    case 2: return first({&e.colorNameFR, &e.colorNameEN, &e.colorNameDE}, e.colorID);
    default: return e.colorID;
    }
}
