/*
 * Drives ColorReduction and GetMostImportantColors directly on small fixture pictures and
 * palettes, checking each stage of a conversion. The stages are: building the conversion palette
 * from a named palette and series marker, offering series choices, clamping the wished colour
 * count, picking extreme and frequent colours, ordering the reduced palette, mapping pixels to
 * their nearest palette colour, and one whole update with and without dithering. Each slot builds
 * its own ColorReduction, so the only shared state is the DitherSoftenBrightDark global, which is
 * reset at the end.
 */
#include <QtTest>

#include "conversion/colorreduction.h"
#include "conversionfixtures.h"

using namespace fixture;

namespace {

// Builds palette info with only the series marker and active flag set; active defaults to 1, so
// Entry(2) is an active series-2 colour and Entry(0, 0) an inactive series-0 one.
TColorInfo Entry(int marker, int active = 1)
{
    TColorInfo info;
    info.colorSeriesMarker = marker;
    info.active = active;
    return info;
}

// A picture of one row holding each colour as often as its count says.
QImage Counted(const QList<std::pair<TColor, int>> &counts)
{
    // Colours are laid out run by run in list order, so {{A, 2}, {B, 1}} gives the row A A B, and
    // the width is the sum of the counts.
    QList<TColor> row;
    for (const auto &c : counts)
        for (int i = 0; i < c.second; ++i)
            row.append(c.first);
    return Picture({row});
}

QList<quint32> Values(const TColorList &list)
{
    // Reduces a colour list to raw values, so QCOMPARE can compare and print it as plain integers.
    QList<quint32> out;
    for (const TColor &c : list)
        out.append(c.value);
    return out;
}

}  // namespace

class TestColorReduction : public QObject {
    Q_OBJECT
private slots:
    // DitherSoftenBrightDark is a global, so it is reset after the last slot and does not carry
    // over to code run later in the same process.
    void cleanupTestCase() { DitherSoftenBrightDark = false; }

    void conversionPalette()
    {
        TPaletteColors pal;
        // Marker -1 below keeps every active colour in insertion order and drops the inactive
        // Rgb(3, 0, 0). Marker 2 keeps only the two series-2 entries.
        pal.add(ColorKey(Rgb(1, 0, 0)), Entry(0));
        pal.add(ColorKey(Rgb(2, 0, 0)), Entry(2));
        pal.add(ColorKey(Rgb(3, 0, 0)), Entry(0, 0));  // not active
        pal.add(ColorKey(Rgb(4, 0, 0)), Entry(2));
        TColorPalettes palettes;
        palettes.add(QStringLiteral("P v1.0"), pal);
        ColorReduction r;
        r.BuildConversionPalette(palettes, QStringLiteral("P v1.0"), -1);
        QCOMPARE(Values(r.ConversionPalette), (QList<quint32>{Rgb(1, 0, 0).value, Rgb(2, 0, 0).value, Rgb(4, 0, 0).value}));
        r.BuildConversionPalette(palettes, QStringLiteral("P v1.0"), 2);
        QCOMPARE(Values(r.ConversionPalette), (QList<quint32>{Rgb(2, 0, 0).value, Rgb(4, 0, 0).value}));
        // An unknown palette leaves the list empty, and every pixel maps to black.
        r.BuildConversionPalette(palettes, QStringLiteral("missing"), -1);
        QVERIFY(r.ConversionPalette.isEmpty());
        // With an empty conversion palette all 3 x 2 = 6 pixels land on TColor(0), so the counts
        // hold a single entry of 6.
        QImage pic = Noisy(3, 2, 1), mapped;
        r.MapPictureToFullPalette(pic, mapped, true);
        QCOMPARE(r.MappedColorCounts.size(), 1);
        QCOMPARE(r.MappedColorCounts.value(TColor(0)), 6);
    }

    void seriesChoices()
    {
        TPaletteColors pal;
        // Five entries carry four distinct markers. Marker 5 appears twice but yields one choice,
        // and the inactive marker-2 entry still yields a choice.
        pal.add(ColorKey(Grey(1)), Entry(5));
        pal.add(ColorKey(Grey(2)), Entry(2, 0));  // inactive colours count too
        pal.add(ColorKey(Grey(3)), Entry(999));
        pal.add(ColorKey(Grey(4)), Entry(0));
        pal.add(ColorKey(Grey(5)), Entry(5));
        int selected = -1;
        const auto choices = ColorReduction::ColorSeriesChoices(pal, &selected);
        QStringList texts;
        QList<int> markers;
        for (const auto &c : choices) {
            texts << c.Text;
            markers << c.Marker;
        }
        // Choices come out sorted by marker. Known markers get a code and a name, while an unknown
        // one such as 999 is shown as its number.
        QCOMPARE(markers, (QList<int>{0, 2, 5, 999}));
        QCOMPARE(texts, (QStringList{"STD - Standard", "MET - Metallic", "GID - Glow-in-the-Dark", "999"}));
        // The selected index is 0, the position of marker 0 in the sorted choices.
        QCOMPARE(selected, 0);
        TPaletteColors noStandard;
        noStandard.add(ColorKey(Grey(1)), Entry(3));
        noStandard.add(ColorKey(Grey(2)), Entry(1));
        // Without a marker-0 entry the selection is still 0, which is the first choice, marker 1.
        ColorReduction::ColorSeriesChoices(noStandard, &selected);
        QCOMPARE(selected, 0);
    }

    void wishedCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxPossible");
        QTest::addColumn<int>("expected");
        // Text that is not a number yields maxPossible. Values below 2 are raised to 2, and values
        // above maxPossible are lowered to it.
        QTest::newRow("no number") << "abc" << 300 << 300;
        QTest::newRow("empty") << "" << 40 << 40;
        QTest::newRow("zero") << "0" << 300 << 2;
        QTest::newRow("one") << "1" << 300 << 2;
        QTest::newRow("above") << "5000" << 300 << 300;
        QTest::newRow("inside") << "10" << 300 << 10;
        // When maxPossible is 1 the lower bound wins, so any wish gives 2.
        QTest::newRow("one possible") << "7" << 1 << 2;
    }
    void wishedCount()
    {
        QFETCH(QString, text);
        QFETCH(int, maxPossible);
        QFETCH(int, expected);
        QCOMPARE(ColorReduction::ClampWishedColors(text, maxPossible), expected);
    }

    // k = Round(0.05 x wished), halves to even; a colour is significant at
    // Round(N / 500) pixels or more.
    void extremes_data()
    {
        // The expected count is 2k. For example, wished 30 gives k = Round(1.5) = 2 and 4
        // extremes, while wished 10 gives Round(0.5) = 0.
        QTest::addColumn<int>("wished");
        QTest::addColumn<int>("extremes");
        QTest::newRow("10: k 0") << 10 << 0;
        QTest::newRow("30: k 2") << 30 << 4;
        QTest::newRow("50: k 2 (2.5 to even)") << 50 << 4;
        QTest::newRow("70: k 4 (3.5 to even)") << 70 << 8;
    }
    void extremes()
    {
        QFETCH(int, wished);
        QFETCH(int, extremes);
        TColorCounts counts;
        // There are forty greys 0, 6, ..., 234 with counts 100 to 139 over 10000 pixels. The
        // threshold Round(10000 / 500) = 20 makes every one of them significant.
        for (int i = 0; i < 40; ++i)
            counts.add(Grey(i * 6), 100 + i);
        TColorList ext, frequent;
        GetMostImportantColors(counts, 10000, ext, frequent, wished);
        QCOMPARE(ext.size(), extremes);
        // The number of frequent colours is capped both by the wish and by the 40 colours on hand.
        QCOMPARE(frequent.size(), std::min(wished, 40));
        if (extremes) {
            // With k = 2, ext is Grey(228), Grey(234), Grey(0), Grey(6). The bright half runs
            // upward to the brightest, and the dark half starts at the darkest.
            const int k = extremes / 2;
            QCOMPARE(ext.first(), Grey((40 - k) * 6));  // k-th brightest first
            QCOMPARE(ext[k - 1], Grey(39 * 6));          // then the brightest
            QCOMPARE(ext[k], Grey(0));                   // then the darkest upward
        }
    }
    void significance()
    {
        // 100 x 100 pixels: significant from Round(20) = 20 pixels.
        TColorCounts counts;
        // Grey(10) has 19 pixels, one short of the threshold of 20, so it never appears among the
        // extremes.
        counts.add(Grey(10), 19);
        counts.add(Grey(20), 20);
        counts.add(Grey(200), 9961);
        TColorList ext, frequent;
        GetMostImportantColors(counts, 10000, ext, frequent, 30);  // k = 2
        // Only two significant colours remain for k = 2, so both halves list the same pair,
        // Grey(20) then Grey(200), and the duplicates are kept.
        QCOMPARE(Values(ext), (QList<quint32>{Grey(20).value, Grey(200).value, Grey(20).value, Grey(200).value}));
    }

    // The quantiser's colours come first (in its order), then the extremes,
    // then frequent colours up to the wished count.
    void reducedPaletteOrder_data()
    {
        QTest::addColumn<QImage>("mapped");
        QTest::addColumn<int>("wished");
        QTest::addColumn<QList<quint32>>("expected");
        // Two colours, wished 2: the median cut orders them by red, not by count.
        QTest::newRow("cut order") << Counted({{Rgb(200, 0, 0), 5}, {Rgb(10, 0, 0), 1}}) << 2
                                   << QList<quint32>{Rgb(10, 0, 0).value, Rgb(200, 0, 0).value};
        // Three colours below wished 4: the cut drops one, frequent fills it in.
        QTest::newRow("frequent fills up")
            << Counted({{Rgb(10, 0, 0), 1}, {Rgb(20, 0, 0), 1}, {Rgb(30, 0, 0), 5}}) << 4
            << QList<quint32>{Rgb(20, 0, 0).value, Rgb(30, 0, 0).value, Rgb(10, 0, 0).value};
        // One colour, wished 2: the palette still holds it.
        QTest::newRow("one colour") << Counted({{Grey(90), 3}}) << 2 << QList<quint32>{Grey(90).value};
    }
    void reducedPaletteOrder()
    {
        QFETCH(QImage, mapped);
        QFETCH(int, wished);
        QFETCH(QList<quint32>, expected);
        ColorReduction r;
        // The conversion palette holds every colour of the three rows exactly, so mapping returns
        // the picture unchanged, as checked next. ReduceColors then works on the original colours
        // and counts.
        r.ConversionPalette = {Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(200, 0, 0), Grey(90)};
        QImage mappedAgain;
        r.MapPictureToFullPalette(mapped, mappedAgain, false);
        QCOMPARE(mappedAgain, mapped);
        r.WishedColors = wished;
        r.ReduceColors(mappedAgain, false);
        QCOMPARE(Values(r.ReducedPalette), expected);
    }

    // The full mapping on the pool equals a plain pixel-by-pixel search, and
    // its largest distance is the largest pixel's.
    void fullMappingEqualsSerial_data()
    {
        // Both distance measures are checked, the fast one and dE2000, each against its own
        // FindNearestColor function.
        QTest::addColumn<bool>("de2000");
        QTest::newRow("fast") << false;
        QTest::newRow("dE00") << true;
    }
    void fullMappingEqualsSerial()
    {
        QFETCH(bool, de2000);
        ColorReduction r;
        r.ConversionPalette = RandomPalette(30, 5);
        QImage pic = Noisy(37, 23, 2), mapped;
        r.MapPictureToFullPalette(pic, mapped, de2000);
        // The serial pass rebuilds the three results the pooled mapping stores: each pixel's
        // nearest colour, the largest distance to it, and the count per mapped colour.
        double largest = 0;
        TColorCounts counts;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const TColor c = PixelOf(pic, x, y);
                const TColor n = de2000 ? FindNearestColorDE20(c, r.ConversionPalette)
                                        : FindNearestColorFast(c, r.ConversionPalette);
                QCOMPARE(PixelOf(mapped, x, y), n);
                largest = std::max(largest, de2000 ? ColorDistanceDE20(c, n) : ColorDistanceFast(c, n));
                // find gives a pointer to an existing count or null, so the first hit adds an
                // entry of 1 and later hits increment it in place.
                if (int *k = counts.find(n))
                    ++*k;
                else
                    counts.add(n, 1);
            }
        QCOMPARE(r.MaxDeltaOfMappedColors, largest);
        QCOMPARE(r.MappedColorCounts, counts);
        // PictureColors keeps the source pixels, starting with the top-left one.
        QCOMPARE(r.PictureColors.first(), PixelOf(pic, 0, 0));
    }

    // One whole update: the result uses only reduced-palette colours, counted
    // once per pixel; without dithering equal pixels stay equal, and
    // dithering at strength 0 gives the same picture.
    void wholeUpdate_data()
    {
        // Method 0 is no dithering. Methods 1 and 3 are dithering methods, each run with one of
        // the two distance measures.
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("de2000");
        QTest::newRow("none fast") << 0 << false;
        QTest::newRow("none dE00") << 0 << true;
        QTest::newRow("floyd fast") << 1 << false;
        QTest::newRow("stucki dE00") << 3 << true;
    }
    void wholeUpdate()
    {
        QFETCH(int, method);
        QFETCH(bool, de2000);
        TPaletteColors pal;
        // All sixty entries are active and in series 0, so marker -1 below builds the conversion
        // palette from every entry.
        for (const TColor &c : RandomPalette(60, 12))
            pal.add(ColorKey(c), Entry(0));
        TColorPalettes palettes;
        palettes.add(QStringLiteral("P"), pal);
        ColorReduction r;
        r.BuildConversionPalette(palettes, QStringLiteral("P"), -1);
        // The 45 set here is checked first. ApplyFullMapping then overwrites it with the number of
        // distinct mapped colours, which also becomes the wished count.
        r.SetMaxPossibleColors(45);
        QCOMPARE(r.MaxPossibleColors, 45);
        const QImage resized = Noisy(40, 30, 6);
        TColorUpdateSettings s;
        s.UseDE2000 = de2000;
        s.Method = method;
        r.ApplyFullMapping(resized, s);
        QCOMPARE(r.WishedColors, r.MaxPossibleColors);
        QCOMPARE(r.MaxPossibleColors, int(r.MappedColorCounts.size()));
        // A smaller wish forces a real reduction, and the reduced palette may come out with fewer
        // than 8 colours.
        r.WishedColors = 8;
        const QImage result = r.ApplyColorReduction(resized, s);
        QVERIFY(r.ReducedPalette.size() <= 8);
        QCOMPARE(r.MaxPossibleColors, int(r.MappedColorCounts.size()));
        int total = 0;
        for (const auto &c : r.ResultColorCounts) {
            QVERIFY(r.ReducedPalette.contains(c.first));
            total += c.second;
        }
        // Every one of the 40 x 30 = 1200 pixels is counted exactly once in ResultColorCounts.
        QCOMPARE(total, 40 * 30);
        if (method == 0) {
            // Without dithering each pixel is simply its nearest reduced-palette colour, so equal
            // input pixels stay equal.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    QCOMPARE(PixelOf(result, x, y), de2000 ? FindNearestColorDE20(PixelOf(resized, x, y), r.ReducedPalette)
                                                            : FindNearestColorFast(PixelOf(resized, x, y), r.ReducedPalette));
        } else {
            // At strength 0 a dithering method must give the same picture as method 0.
            s.StrengthPosition = 0;
            const QImage undithered = r.ApplyColorReduction(resized, s);
            s.Method = 0;
            QCOMPARE(undithered, r.ApplyColorReduction(resized, s));
        }
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestColorReduction)
#include "tst_colorreduction.moc"
