/*
 * Chooses how a palette colour is shown: a white or black symbol from the colour's perceived
 * lightness and a decision level, variant colours built on that choice and on hue, and the
 * colour's name in the chosen language.
 */
#include "document/palettecolorrules.h"

#include <QColor>
#include <algorithm>
#include <cmath>

// Stand-ins until the colour-science unit is merged.
namespace {

// Computes sRGB-to-CIE L* lightness scaled to 0..1; mid grey (128,128,128) gives about 0.536.
double lightness(TColor c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126729 * lin(c.red()) + 0.7151522 * lin(c.green()) + 0.0721750 * lin(c.blue());
    const double f = y > 216.0 / 24389.0 ? std::cbrt(y) : (24389.0 / 27.0 * y + 16.0) / 116.0;
    return (116.0 * f - 16.0) / 100.0;
}

}  // namespace

TColor PaletteSymbolColor(TColor color, int bwDecisionLevel)
{
    const double level = std::clamp(bwDecisionLevel, -25, 25);
    // Level 0 gives threshold 0.625, +25 gives 1.0 and -25 gives 0. At -25 every colour gets a
    // black symbol, and at level 0 mid grey gets a white one.
    const double t = level > 0 ? 0.625 + (level / 25) * (1 - 0.625) : 0.625 + (level / 25) * 0.625;
    return t > lightness(color) ? TColor(0xFFFFFF) : TColor(0);
}

TColor PaletteAutoVariantColor(TColor color, int symbolVariant, int bwDecisionLevel)
{
    TSymbolVariantInfo info;
    if (symbolVariant <= 0 || !FindSymbolVariant(symbolVariant, info))
        return KeyColor(AutoVariantColor);
    const bool white = PaletteSymbolColor(color, bwDecisionLevel).value == 0xFFFFFF;
    const int hue = QColor(color.red(), color.green(), color.blue()).hslHue();
    // hslHue is -1 for greys, so greys take the warm variant colours.
    const bool cool = hue >= 90 && hue <= 280;
    if (cool)
        return white ? info.LightColor2 : info.DarkColor2;
    return white ? info.LightColor1 : info.DarkColor1;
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
