/*
 * Converts sRGB colours to CIE L*a*b* through a lazily built linearisation table and the D65 XYZ
 * matrix, and measures colour differences either by CIEDE2000 on those values or by a red-weighted
 * RGB formula. Lightness derived the same way drives the black/white symbol decision, whose
 * threshold the caller's level shifts. Colours whose top bit is set resolve through the
 * application palette, but only on the user-interface thread, and otherwise through a fixed
 * default table. HSL, CMYK and hue helpers cover the symbol-variant and stronger colours.
 */
#include "document/color/colorspace.h"

#include <QGuiApplication>
#include <QPalette>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>

#include "document/base/numeric.h"
#include "document/base/types.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;

// sRGB channel value to linear light, one entry per byte value. Built once
// (thread-safe static initialisation) and only read afterwards.
const std::array<double, 256> &LinearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const double s = c / 255.0;
            // Piecewise sRGB decoding: for c = 10, s = 0.0392 is below 0.04045, so the linear
            // branch gives about 0.00304; larger values take the 2.4 power curve.
            t[size_t(c)] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Cube root above the threshold, a straight line below it; f(0) = 16/116, so black comes out as L*
// = 116 * 16/116 - 16 = 0.
double LabF(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// The Y row of the matrix in ColorToLab, on a 0 to 100 scale; its weights sum to 1, so white gives
// about 100.
double LuminanceY(TColor c)
{
    const auto &lin = LinearTable();
    const double r = lin[size_t(c.red())], g = lin[size_t(c.green())], b = lin[size_t(c.blue())];
    return 100 * r * 0.2126729 + 100 * g * 0.7151522 + 100 * b * 0.072175;
}

// Hue angle of (a, b) in degrees, 0 to below 360; 0 for the origin.
double HueDegrees(double a, double b)
{
    if (a == 0 && b == 0)
        return 0;
    double h = std::atan2(b, a) / DegToRad;
    if (h < 0)
        h += 360;
    // A tiny negative angle plus 360 can round to exactly 360; this folds it back to 0 so the
    // range stays below 360.
    if (h >= 360)
        h -= 360;
    return h;
}

double Pow7(double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    return x3 * x3 * x;
}

constexpr double Pow25To7 = 6103515625.0;  // 25^7

// Default system colours (RGB as $00BBGGRR) used when no window system
// palette is at hand, for example on worker threads.
constexpr quint32 DefaultSystemColors[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

// Maps a system-colour index to a role of the Active group, except index 17, which uses the
// Disabled text colour; unlisted indices return false and ColorToRGB falls back to the default
// table.
bool PaletteRoleOf(int index, QPalette::ColorGroup &group, QPalette::ColorRole &role)
{
    group = QPalette::Active;
    switch (index) {
    case 4: case 15: case 30: role = QPalette::Button; return true;       // menu, button face, menu bar
    case 5: role = QPalette::Base; return true;                            // window background
    case 7: case 8: role = QPalette::Text; return true;                    // menu text, window text
    case 13: case 29: role = QPalette::Highlight; return true;
    case 14: role = QPalette::HighlightedText; return true;
    case 16: role = QPalette::Mid; return true;                            // button shadow
    case 17: group = QPalette::Disabled; role = QPalette::Text; return true;  // grey text
    case 18: role = QPalette::ButtonText; return true;
    case 20: role = QPalette::Light; return true;
    case 21: role = QPalette::Shadow; return true;
    case 22: role = QPalette::Midlight; return true;
    case 23: role = QPalette::ToolTipText; return true;
    case 24: role = QPalette::ToolTipBase; return true;
    default: return false;
    }
}

// HSL channel helper: t is wrapped into 0..1 once, which covers H plus or minus 1/3 for H in 0..1.
double Hue2Rgb(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Scales a 0..1 channel to a byte; the mask keeps only the low byte of the rounded value.
int ChannelByte(double v)
{
    return int(num::Round(v * 255) & 0xFF);
}

}  // namespace

// Linear RGB to XYZ scaled to 100, each axis divided by the D65 white point, then L*, a* and b*;
// white gives L* about 100 and a*, b* about 0.
TColorLAB ColorToLab(TColor Color)
{
    const auto &lin = LinearTable();
    const double r = lin[size_t(Color.red())], g = lin[size_t(Color.green())], b = lin[size_t(Color.blue())];
    const double X = 100 * r * 0.4124564 + 100 * g * 0.3575761 + 100 * b * 0.1804375;
    const double Y = 100 * r * 0.2126729 + 100 * g * 0.7151522 + 100 * b * 0.072175;
    const double Z = 100 * r * 0.0193339 + 100 * g * 0.119192 + 100 * b * 0.9503041;
    const double fx = LabF(X / 95.047), fy = LabF(Y / 100), fz = LabF(Z / 108.883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE2000(const TColorLAB &Lab1, const TColorLAB &Lab2)
{
    const double C1 = std::sqrt(Lab1.A * Lab1.A + Lab1.B * Lab1.B);
    const double C2 = std::sqrt(Lab2.A * Lab2.A + Lab2.B * Lab2.B);
    const double Cm7 = Pow7((C1 + C2) / 2);
    // G stretches a* most for low mean chroma, so near-grey colours get a wider a' axis before
    // chroma and hue are taken.
    const double G = 0.5 * (1 - std::sqrt(Cm7 / (Cm7 + Pow25To7)));
    const double a1 = (1 + G) * Lab1.A, a2 = (1 + G) * Lab2.A;
    const double Cp1 = std::sqrt(a1 * a1 + Lab1.B * Lab1.B);
    const double Cp2 = std::sqrt(a2 * a2 + Lab2.B * Lab2.B);
    const double h1 = HueDegrees(a1, Lab1.B), h2 = HueDegrees(a2, Lab2.B);

    const double dL = Lab2.L - Lab1.L;
    const double dC = Cp2 - Cp1;
    const double CC = Cp1 * Cp2;
    double dh = 0;
    // With either chroma zero the hue is undefined; dh stays 0, so dH is 0 and the pair differs
    // only in lightness and chroma.
    if (CC != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(CC) * std::sin(dh / 2 * DegToRad);

    const double Lm = (Lab1.L + Lab2.L) / 2;
    const double Cm = (Cp1 + Cp2) / 2;
    double hm;
    // With one chroma zero, that colour's hue is 0 (a' and b are both 0), so the sum is just the
    // other hue.
    if (CC == 0)
        hm = h1 + h2;
    else if (std::abs(h1 - h2) <= 180)
        hm = (h1 + h2) / 2;
    else if (h1 + h2 < 360)
        hm = (h1 + h2 + 360) / 2;
    else
        hm = (h1 + h2 - 360) / 2;

    const double T = 1 - 0.17 * std::cos((hm - 30) * DegToRad) + 0.24 * std::cos(2 * hm * DegToRad)
                     + 0.32 * std::cos((3 * hm + 6) * DegToRad) - 0.20 * std::cos((4 * hm - 63) * DegToRad);
    const double Lm50 = (Lm - 50) * (Lm - 50);
    // SL is 1 at Lm = 50 and grows toward both ends; at Lm = 0 or 100, 0.015 * 2500 / sqrt(2520)
    // gives SL about 1.747, under colorspace::MaxSL.
    const double SL = 1 + 0.015 * Lm50 / std::sqrt(20 + Lm50);
    const double SC = 1 + 0.045 * Cm;
    const double SH = 1 + 0.015 * Cm * T;
    const double hx = (hm - 275) / 25;
    // The rotation angle peaks at 30 degrees for hm = 275 and fades within a few tens of degrees
    // of it.
    const double dTheta = 30 * std::exp(-(hx * hx));
    const double Cpm7 = Pow7(Cm);
    const double RC = 2 * std::sqrt(Cpm7 / (Cpm7 + Pow25To7));
    const double RT = -std::sin(2 * dTheta * DegToRad) * RC;

    const double l = dL / SL, c = dC / SC, h = dH / SH;
    // RT couples the chroma and hue terms, in the region where dTheta is not negligible.
    return std::sqrt(l * l + c * c + h * h + RT * c * h);
}

double ColorDistanceDE20(TColor Color1, TColor Color2)
{
    return DeltaE2000(ColorToLab(Color1), ColorToLab(Color2));
}

double ColorDistanceFast(TColor Color1, TColor Color2)
{
    const double rm = (Color1.red() + Color2.red()) / 2.0;
    const double dR = Color2.red() - Color1.red();
    const double dG = Color2.green() - Color1.green();
    const double dB = Color2.blue() - Color1.blue();
    // Red-mean weighting divided by 10: black against white gives rm = 127.5, weights 2.498, 4 and
    // 2.498, so sqrt(8.996 * 65025) / 10 is about 76.5.
    return std::sqrt((2 + rm / 256) * dR * dR + 4 * dG * dG + (2 + (255 - rm) / 256) * dB * dB) / 10;
}

double GetLightness(TColor Color)
{
    return (116 * LabF(LuminanceY(Color) / 100) - 16) / 100;
}

// Positive levels move the threshold linearly toward 1 and negative ones toward 0: 25 gives 1, -25
// gives 0, and 10 gives 0.625 + 0.4 * 0.375 = 0.775.
double BwThreshold(int BwDecisionLevel)
{
    const int level = std::clamp(BwDecisionLevel, -25, 25);
    if (level > 0)
        return BwThresholdBase + (level / 25.0) * (1 - BwThresholdBase);
    return BwThresholdBase + (level / 25.0) * BwThresholdBase;
}

TColor GetBlackOrWhiteForColor(TColor Color, int BwDecisionLevel)
{
    // A colour below the threshold gets white; at exactly the threshold it gets black, which
    // matches IsLightColor returning true there.
    return BwThreshold(BwDecisionLevel) > GetLightness(Color) ? TColor(0x00FFFFFF) : TColor(0);
}

bool IsLightColor(TColor Color, int BwDecisionLevel)
{
    return BwThreshold(BwDecisionLevel) <= GetLightness(Color);
}

bool IsCoolHue(TColor32 Color)
{
    const double r = Color.red() / 255.0, g = Color.green() / 255.0, b = Color.blue() / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double d = mx - mn;
    // Near-grey colours have no usable hue and count as not cool.
    if (d <= 1e-12)
        return false;
    double h;
    if (std::abs(mx - r) < 1e-12)
        h = 60 * (g - b) / d;
    else if (std::abs(mx - g) < 1e-12)
        h = 60 * ((b - r) / d + 2);
    else
        h = 60 * ((r - g) / d + 4);
    if (h < 0)
        h += 360;
    // HSV hue in degrees: pure green (120) is cool, pure red (0) is not.
    return h >= 90 && h <= 280;
}

TColor32 GetContrastSymbolColor(TColor32 Color, const TSymbolVariantInfo &Variant, int BwDecisionLevel)
{
    // The lightness test runs on the value with red and blue swapped; onDark is true when that
    // test picks white.
    const bool onDark = GetBlackOrWhiteForColor(TColor(SwapRedBlue(Color.value)), BwDecisionLevel).value == 0x00FFFFFF;
    TColor chosen;
    if (IsCoolHue(Color))
        chosen = onDark ? Variant.LightColor2 : Variant.DarkColor2;
    else
        chosen = onDark ? Variant.LightColor1 : Variant.DarkColor1;
    return ColorToColor32(chosen);
}

TColor ColorToRGB(TColor Color)
{
    // Top bit clear: a plain colour, passed through with its top byte dropped.
    if (!(Color.value & 0x80000000u))
        return TColor(Color.value & 0x00FFFFFFu);
    const int index = int(Color.value & 0xFF);
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // The application palette belongs to the user-interface thread.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The palette is read only on the application's own thread and only for indices that have a
    // role.
    if (app && QThread::currentThread() == app->thread() && PaletteRoleOf(index, group, role)) {
        const QColor c = QGuiApplication::palette().color(group, role);
        return TColor::fromRgb(c.red(), c.green(), c.blue());
    }
    // Indices 0 to 30 without a role, or read off the user-interface thread, use the default
    // table; larger indices give black.
    if (index < int(std::size(DefaultSystemColors)))
        return TColor(DefaultSystemColors[index]);
    return TColor(0);
}

TColor GetStrongerColor(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    // Near-white colours cannot be strengthened by these rules and get a fixed grey instead.
    if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
        return TColor(0x00B4B4B4);
    double H, S, L;
    RGBToHSL(quint8(c.red()), quint8(c.green()), quint8(c.blue()), H, S, L);
    // Hues from 36 to 72 degrees: shifted slightly, saturation at least doubled but kept from 0.7
    // up, lightness lowered by 0.25 but not below 0.45.
    if (H > 0.1 && H < 0.2) {
        H -= 0.03;
        if (H < 0)
            H += 1;
        S = std::min(1.0, 2.2 * S);
        if (S < 0.7)
            S = 0.7;
        L -= 0.25;
        if (L < 0.45)
            L = 0.45;
    } else {
        // Other hues: light colours are darkened in steps, for example L = 0.7 becomes 0.5 and L =
        // 0.8 becomes 0.6.
        if (L > 0.75)
            L = 0.6;
        else if (L > 0.65)
            L -= 0.2;
        else if (L > 0.6)
            L -= 0.1;
        S = std::min(1.0, 1.6 * S);
        if (S < 0.4)
            S = 0.4;
    }
    return HSLToRGB(H, S, L);
}

double GetLuminance(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    // Rec. 601 luma weights on the resolved colour, 0 to 255.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

void RGBToHSL(quint8 R, quint8 G, quint8 B, double &H, double &S, double &L)
{
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    L = (mx + mn) / 2;
    if (mx == mn) {
        H = 0;
        S = 0;
        return;
    }
    const double d = mx - mn;
    S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (mx == r)
        H = (g - b) / d;
    else if (mx == g)
        H = (b - r) / d + 2;
    else
        H = (r - g) / d + 4;
    // The sextant value (0 to 6, negative for magenta-red) becomes a 0..1 fraction of the hue
    // circle.
    H /= 6;
    if (H < 0)
        H += 1;
}

TColor HSLToRGB(double H, double S, double L)
{
    if (S == 0) {
        const int v = ChannelByte(L);
        return TColor::fromRgb(v, v, v);
    }
    const double q = L < 0.5 ? L * (1 + S) : L + S - L * S;
    const double p = 2 * L - q;
    return TColor::fromRgb(ChannelByte(Hue2Rgb(p, q, H + 1.0 / 3)), ChannelByte(Hue2Rgb(p, q, H)),
                           ChannelByte(Hue2Rgb(p, q, H - 1.0 / 3)));
}

TColor CmykToColor(quint8 C, quint8 M, quint8 Y, quint8 K)
{
    const double k = K / 100.0;
    // Inks are percentages 0 to 100 and K is folded into each: C = 100 with the rest 0 gives red 0
    // and green and blue 255.
    const double c = (C / 100.0) * (1 - k) + k;
    const double m = (M / 100.0) * (1 - k) + k;
    const double y = (Y / 100.0) * (1 - k) + k;
    const auto ch = [](double v) { return int(num::Round((1 - v) * 255)); };
    return TColor(quint32(ch(c) + 256 * ch(m) + 65536 * ch(y)));
}
