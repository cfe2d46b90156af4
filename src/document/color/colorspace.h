#pragma once
// Colour science: CIE L*a*b*, the CIEDE2000 and fast RGB distances, the
// black/white symbol decision, symbol-variant and print colours, and the
// conversions between the two colour layouts.
//
// Every routine is a pure function of its arguments, so the parallel colour
// mappers may call them from any thread. Settings the document keeps
// (the black/white decision level) are passed in by the caller.
#include "document/base/colortypes.h"

struct TSymbolVariantInfo;

struct TColorLAB {
    double L = 0;
    double A = 0;
    double B = 0;
};

TColorLAB ColorToLab(TColor Color);
double DeltaE2000(const TColorLAB &Lab1, const TColorLAB &Lab2);
double ColorDistanceDE20(TColor Color1, TColor Color2);
double ColorDistanceFast(TColor Color1, TColor Color2);

// CIE L* / 100 of the colour, 0 to 1.
double GetLightness(TColor Color);

// The black/white decision: the threshold moves with the user's level (-25..25).
constexpr double BwThresholdBase = 0.625;
double BwThreshold(int BwDecisionLevel);
TColor GetBlackOrWhiteForColor(TColor Color, int BwDecisionLevel);
bool IsLightColor(TColor Color, int BwDecisionLevel);

bool IsCoolHue(TColor32 Color);
TColor32 GetContrastSymbolColor(TColor32 Color, const TSymbolVariantInfo &Variant, int BwDecisionLevel);
TColor GetStrongerColor(TColor Color);
double GetLuminance(TColor Color);

void RGBToHSL(quint8 R, quint8 G, quint8 B, double &H, double &S, double &L);
TColor HSLToRGB(double H, double S, double L);

// A window colour with the top bit set names a system colour (index in the
// low byte); this resolves it to an RGB value and passes others through
// with the top byte cleared.
TColor ColorToRGB(TColor Color);

constexpr TColor32 ColorToColor32(TColor Color) { return Color32(Color); }
constexpr TColor32 SetAlpha(TColor32 Color, quint8 Alpha)
{
    return TColor32((Color.value & 0x00FFFFFFu) | (quint32(Alpha) << 24));
}
TColor CmykToColor(quint8 C, quint8 M, quint8 Y, quint8 K);

namespace colorspace {
// The largest lightness weight SL of CIEDE2000, rounded up, so that
// |L2 - L1| / MaxSL never exceeds the distance of the pair.
constexpr double MaxSL = 1.75;
}  // namespace colorspace
