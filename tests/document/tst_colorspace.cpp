// Colour spaces, the two colour distances and the symbol colour decisions.
#include <QtTest>

#include "document/color/colorspace.h"
#include "document/base/types.h"

// Registering TColor lets the data functions carry colours in QTest columns.
Q_DECLARE_METATYPE(TColor)

namespace {
// Builds an equal-channel grey from a single level.
TColor grey(int v) { return TColor::fromRgb(v, v, v); }
}

class TestColorSpace : public QObject {
    Q_OBJECT
private slots:
    // The published CIEDE2000 reference pairs (Sharma, Wu and Dalal 2005).
    void deltaE2000Reference_data()
    {
        QTest::addColumn<double>("L1");
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("L2");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("b2");
        QTest::addColumn<double>("expected");
        // Each row holds L, a and b of two colours followed by the expected distance to four
        // decimals.
        static const double pairs[34][7] = {
            {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
            {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
            {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
            {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
            {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
            {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
            {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
            {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
            {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
            {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
            {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
            {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
            {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
            {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
            {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
            {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
            {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
            {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
            {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
            {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
        };
        // One data row per pair, named "pair 1" to "pair 34".
        for (int i = 0; i < 34; ++i) {
            const double *p = pairs[i];
            QTest::addRow("pair %d", i + 1) << p[0] << p[1] << p[2] << p[3] << p[4] << p[5] << p[6];
        }
    }
    void deltaE2000Reference()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, expected);
        const TColorLAB x{L1, a1, b1}, y{L2, a2, b2};
        const double d = DeltaE2000(x, y);
        // 0.00005 is half a unit in the fourth decimal, the precision of the expected values. On
        // failure, the computed distance is printed to six places.
        QVERIFY2(std::abs(d - expected) < 0.00005, qPrintable(QString::number(d, 'f', 6)));
        // Symmetric, and zero against itself.
        QVERIFY(std::abs(DeltaE2000(y, x) - d) < 1e-12);
        QCOMPARE(DeltaE2000(x, x), 0.0);
    }

    // The lower bound the nearest-colour search prunes with must hold for
    // every pair, including the extremes of lightness.
    void deltaE2000LightnessBound()
    {
        // A fixed seed keeps the 200000 random pairs repeatable.
        QRandomGenerator rng(7);
        for (int i = 0; i < 200000; ++i) {
            const TColor c1(rng.generate() & 0xFFFFFF), c2(rng.generate() & 0xFFFFFF);
            const TColorLAB l1 = ColorToLab(c1), l2 = ColorToLab(c2);
            // The lightness gap divided by colorspace::MaxSL must never exceed the full distance.
            // If it did, pruning by this bound could skip the true nearest entry.
            QVERIFY(std::abs(l2.L - l1.L) / colorspace::MaxSL <= DeltaE2000(l1, l2));
        }
        const TColorLAB black = ColorToLab(TColor(0)), darkGrey = ColorToLab(grey(1));
        // Black against grey 1 is the smallest nonzero lightness step at the dark end, where the
        // bound is checked separately.
        QVERIFY(std::abs(darkGrey.L - black.L) / colorspace::MaxSL <= DeltaE2000(black, darkGrey));
    }

    void colorToLab()
    {
        const TColorLAB white = ColorToLab(TColor(0xFFFFFF));
        // White converts to L 100 with a and b near zero, within float tolerance.
        QVERIFY(std::abs(white.L - 100) < 0.001);
        QVERIFY(std::abs(white.A) < 0.01 && std::abs(white.B) < 0.01);
        const TColorLAB black = ColorToLab(TColor(0));
        // Black converts to exactly zero in all three components.
        QCOMPARE(black.L, 0.0);
        QCOMPARE(black.A, 0.0);
        QCOMPARE(black.B, 0.0);
        // Bits 24-31 play no part.
        const TColorLAB red = ColorToLab(TColor(0x0000FF)), red2 = ColorToLab(TColor(0x7F0000FF));
        QCOMPARE(red.L, red2.L);
        // Pure red lands at about L 53.24, a 80.09, b 67.20.
        QVERIFY(std::abs(red.L - 53.24) < 0.01 && std::abs(red.A - 80.09) < 0.01 && std::abs(red.B - 67.20) < 0.01);
        // Black against white has a DE20 distance of 100, the full lightness range.
        QVERIFY(std::abs(ColorDistanceDE20(TColor(0), TColor(0xFFFFFF)) - 100) < 0.001);
    }

    void distanceFast_data()
    {
        QTest::addColumn<TColor>("c1");
        QTest::addColumn<TColor>("c2");
        QTest::addColumn<double>("expected");
        // The expected values are given to two decimals, hence the 0.005 tolerance below.
        QTest::newRow("black-white") << TColor(0) << TColor(0xFFFFFF) << 76.48;
        QTest::newRow("red-blue") << TColor(0x0000FF) << TColor(0xFF0000) << 57.00;
        QTest::newRow("black-red") << TColor(0) << TColor(0x0000FF) << 40.30;
        QTest::newRow("black-blue") << TColor(0) << TColor(0xFF0000) << 44.14;
        QTest::newRow("same") << TColor(0x123456) << TColor(0x123456) << 0.0;
    }
    void distanceFast()
    {
        QFETCH(TColor, c1);
        QFETCH(TColor, c2);
        QFETCH(double, expected);
        QVERIFY2(std::abs(ColorDistanceFast(c1, c2) - expected) < 0.005, qPrintable(QString::number(ColorDistanceFast(c1, c2))));
        // The fast distance is exactly symmetric, not just within tolerance.
        QCOMPARE(ColorDistanceFast(c1, c2), ColorDistanceFast(c2, c1));
    }

    void blackOrWhite_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<TColor>("color");
        QTest::addColumn<bool>("white");
        // At level 0, grey 151 gets white and grey 152 gets black, so the split falls between
        // them.
        QTest::newRow("0: grey 151") << 0 << grey(151) << true;
        QTest::newRow("0: grey 152") << 0 << grey(152) << false;
        QTest::newRow("0: black") << 0 << grey(0) << true;
        QTest::newRow("0: white") << 0 << grey(255) << false;
        QTest::newRow("25: grey 254") << 25 << grey(254) << true;
        QTest::newRow("25: yellow") << 25 << TColor(0x00FFFF) << true;
        QTest::newRow("25: white") << 25 << grey(255) << false;
        // Levels beyond ±25 behave like ±25, as the 40 and -99 rows show.
        QTest::newRow("40 acts as 25: grey 254") << 40 << grey(254) << true;
        QTest::newRow("-25: black") << -25 << grey(0) << false;
        QTest::newRow("-99 acts as -25: black") << -99 << grey(0) << false;
        QTest::newRow("-25: navy") << -25 << TColor(0x800000) << false;
        QTest::newRow("10: grey 160") << 10 << grey(160) << true;   // t = 0.775
        QTest::newRow("-10: grey 110") << -10 << grey(110) << false; // t = 0.375
    }
    void blackOrWhite()
    {
        QFETCH(int, level);
        QFETCH(TColor, color);
        QFETCH(bool, white);
        // A white answer is 0x00FFFFFF, and a black one is 0.
        QCOMPARE(GetBlackOrWhiteForColor(color, level).value, white ? 0x00FFFFFFu : 0u);
        // IsLightColor is the negation of the white answer at the same level.
        QCOMPARE(IsLightColor(color, level), !white);
    }

    void lightness()
    {
        // These are the two greys on either side of the level-0 split. Each lightness value is on
        // a 0 to 1 scale.
        QVERIFY(std::abs(GetLightness(grey(151)) - 0.6246) < 0.0005);
        QVERIFY(std::abs(GetLightness(grey(152)) - 0.6284) < 0.0005);
        QCOMPARE(GetLightness(grey(0)), 0.0);
    }

    void layouts()
    {
        // TColor keeps red in the low byte. TColor32 puts alpha, red, green and blue from high
        // byte to low, with alpha set to 0xFF.
        QCOMPARE(ColorToColor32(TColor(0x000000FF)).value, 0xFFFF0000u);
        QCOMPARE(ColorToColor32(TColor(0x00563412)).value, 0xFF123456u);
        // Swapping exchanges the red and blue bytes and clears the top byte.
        QCOMPARE(SwapRedBlue(0xFF123456u), 0x00563412u);
        QCOMPARE(SwapRedBlue(SwapRedBlue(0x00ABCDEFu)), 0x00ABCDEFu);
        // SetAlpha replaces only the top byte.
        QCOMPARE(SetAlpha(TColor32(0xFF123456u), 0x40).value, 0x40123456u);
    }

    void cmyk_data()
    {
        // CMYK inputs are percentages from 0 to 100. The expected value is in TColor layout, with
        // red in the low byte.
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("k");
        QTest::addColumn<uint>("expected");
        QTest::newRow("none") << 0 << 0 << 0 << 0 << 0xFFFFFFu;
        QTest::newRow("black") << 0 << 0 << 0 << 100 << 0u;
        QTest::newRow("cyan") << 100 << 0 << 0 << 0 << 0xFFFF00u;
        QTest::newRow("half grey, halves to even") << 0 << 0 << 0 << 50 << 0x808080u;  // 127.5 -> 128
        // This matches 255 × (1 − c/100) × (1 − k/100) per channel. Red is 255 × 0.8 × 0.9 = 183.6
        // → 184, green 137.7 → 138, blue 91.8 → 92.
        QTest::newRow("mixed") << 20 << 40 << 60 << 10 << quint32(184 + 256 * 138 + 65536 * 92);
    }
    void cmyk()
    {
        QFETCH(int, c);
        QFETCH(int, m);
        QFETCH(int, y);
        QFETCH(int, k);
        QFETCH(uint, expected);
        QCOMPARE(CmykToColor(quint8(c), quint8(m), quint8(y), quint8(k)).value, expected);
    }

    void strongerColor()
    {
        // A near-white grey becomes mid grey 0xB4B4B4. The slightly tinted near-white below gets a
        // different result.
        QCOMPARE(GetStrongerColor(TColor(0x00F6F6F6)).value, 0x00B4B4B4u);
        QVERIFY(GetStrongerColor(TColor(0x00FAFAF5)).value != 0x00B4B4B4u);
        // Pure red is already strong: unchanged.
        QCOMPARE(GetStrongerColor(TColor(0x0000FF)).value, 0x0000FFu);
        // A pale yellow becomes darker and fully saturated: L 0.794 - 0.25, hue shifted toward orange.
        const TColor s = GetStrongerColor(TColor::fromRgb(255, 240, 150));
        double H, S, L;
        // Hue is read as a fraction of a full turn, so 0.1429 − 0.03 is about 0.113.
        RGBToHSL(quint8(s.red()), quint8(s.green()), quint8(s.blue()), H, S, L);
        QVERIFY(std::abs(L - 0.544) < 0.01);
        QVERIFY(S > 0.95);
        QVERIFY(std::abs(H - (0.1429 - 0.03)) < 0.01);
    }

    void hslRoundTrip()
    {
        // Covers black, white, a mid grey and a near-grey off by one in blue. Each must survive
        // the HSL round trip exactly.
        for (quint32 v : {0x000000u, 0xFFFFFFu, 0x123456u, 0x00FF80u, 0x808080u, 0xC0C0C1u}) {
            double H, S, L;
            const TColor c(v);
            RGBToHSL(quint8(c.red()), quint8(c.green()), quint8(c.blue()), H, S, L);
            QCOMPARE(HSLToRGB(H, S, L).value, v);
        }
    }

    void luminance()
    {
        // Luminance weights the 0 to 255 channels by 0.299, 0.587 and 0.114, compared for exact
        // equality.
        QCOMPARE(GetLuminance(TColor(0xFFFFFF)), 0.299 * 255 + 0.587 * 255 + 0.114 * 255);
        // 0x0000FF is pure red, so only the red weight contributes.
        QCOMPARE(GetLuminance(TColor(0x0000FF)), 0.299 * 255);
        // A system colour is resolved before use (window background is white by default).
        QCOMPARE(GetLuminance(TColor(0x80000005)), GetLuminance(ColorToRGB(TColor(0x80000005))));
    }

    void coolHue_data()
    {
        // Inputs are TColor32 values laid out as alpha, red, green, blue.
        QTest::addColumn<uint>("argb");
        QTest::addColumn<bool>("cool");
        QTest::newRow("green 120") << 0xFF00FF00u << true;
        QTest::newRow("blue 240") << 0xFF0000FFu << true;
        QTest::newRow("red 0") << 0xFFFF0000u << false;
        QTest::newRow("yellow 60") << 0xFFFFFF00u << false;
        // The edges sit just above 90 and just below 280 degrees. 90.1 and 279.8 are cool, while
        // 89.9 and 282.4 are not.
        QTest::newRow("chartreuse 90.1") << 0xFF7FFF00u << true;
        QTest::newRow("violet 279.8") << 0xFFA900FFu << true;
        QTest::newRow("lime 89.9") << 0xFF80FF00u << false;
        QTest::newRow("purple 282.4") << 0xFFB400FFu << false;
        // A grey has no hue and is not cool.
        QTest::newRow("grey") << 0xFF808080u << false;
    }
    void coolHue()
    {
        QFETCH(uint, argb);
        QFETCH(bool, cool);
        QCOMPARE(IsCoolHue(TColor32(argb)), cool);
    }

    void contrastSymbolColor()
    {
        TSymbolVariantInfo v;
        // Four distinct tiny colours make it visible which slot each case picks. Results come back
        // in TColor32 form, so TColor 3 reads as 0xFF030000.
        v.LightColor1 = TColor(0x000001);
        v.DarkColor1 = TColor(0x000002);
        v.LightColor2 = TColor(0x000003);
        v.DarkColor2 = TColor(0x000004);
        // Green counts as cool and picks pair 2. A dark background gets the light colour, and a
        // light one gets the dark colour.
        QCOMPARE(GetContrastSymbolColor(TColor32(0xFF003000u), v, 0).value, 0xFF030000u);  // dark green
        QCOMPARE(GetContrastSymbolColor(TColor32(0xFF80FF80u), v, 0).value, 0xFF040000u);  // light green
        // Red counts as warm and picks pair 1, with the same light-on-dark rule.
        QCOMPARE(GetContrastSymbolColor(TColor32(0xFF300000u), v, 0).value, 0xFF010000u);  // dark red
        QCOMPARE(GetContrastSymbolColor(TColor32(0xFFFFC0C0u), v, 0).value, 0xFF020000u);  // light pink
    }
};

#include "testmain.h"
// Expands to the test entry point that runs every slot of TestColorSpace.
VELMORA_TEST_GUILESS_MAIN(TestColorSpace)
#include "tst_colorspace.moc"
