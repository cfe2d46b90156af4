// Nearest-colour search, parallel recolouring and the colour statistics.
#include <QtTest>
#include <cfloat>

#include "document/color/colorsearch.h"
#include "document/color/picturemapping.h"
#include "document/base/types.h"

// Registering these types lets the data functions below put TColor and TColorDistance values into
// QTest columns and lets QFETCH read them back.
Q_DECLARE_METATYPE(TColor)
Q_DECLARE_METATYPE(TColorDistance)

namespace {

// Builds a colour from separate red, green and blue channels, so the palettes below read as
// channel triples.
TColor rgb(int r, int g, int b) { return TColor::fromRgb(r, g, b); }

// The search as the plain walk describes it: every palette colour in order,
// replaced only by a strictly smaller distance.
int bruteNearest(TColor c, const TColorList &palette, TColorDistance kind, double *dist)
{
    // Stays -1 when the palette is empty; the caller then gets DBL_MAX as the distance.
    int best = -1;
    // Starting at DBL_MAX means any finite distance replaces it, so the first entry always becomes
    // the first candidate.
    double bestD = DBL_MAX;
    // The query is converted to Lab once, outside the loop; only the DE20 branch uses it.
    const TColorLAB q = ColorToLab(c);
    for (int i = 0; i < palette.size(); ++i) {
        // DE20 compares Lab values with CIEDE2000, and the other kind uses ColorDistanceFast on
        // the raw colours, matching the kind handed to the code under test.
        const double d = kind == TColorDistance::DE20 ? DeltaE2000(q, ColorToLab(palette[i])) : ColorDistanceFast(c, palette[i]);
        // The strict comparison keeps the earliest of several equally distant entries. With the
        // same colour at indices 1 and 3, index 1 wins. The tie tests hold the searcher to this
        // rule.
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    *dist = bestD;
    // An empty palette returns -1, and the distance is left at DBL_MAX.
    return best;
}

// A palette spread like a thread range: clusters of near colours, a few exact
// duplicates (ties) and greys.
TColorList threadLikePalette(QRandomGenerator &rng, int n)
{
    // Several entries can be appended in one round, so the list can pass n and is cut back at the
    // end.
    TColorList p;
    // Each round adds one random colour, then by chance a near neighbour, an exact duplicate and a
    // grey. At most four entries are added per round.
    while (p.size() < n) {
        const int r = int(rng.bounded(256)), g = int(rng.bounded(256)), b = int(rng.bounded(256));
        p.append(rgb(r, g, b));
        // With 1 chance in 8, a neighbour two steps redder is added, clamped at 255. This builds
        // the tight clusters that make pruning hard.
        if (rng.bounded(8) == 0)
            p.append(rgb(std::min(255, r + 2), g, b));
        // With 1 chance in 20, the same colour is added again. This creates an exact tie that must
        // resolve to the earlier index.
        if (rng.bounded(20) == 0)
            p.append(rgb(r, g, b));  // same colour later in the list
        // With 1 chance in 15, a grey with equal channels is added.
        if (rng.bounded(15) == 0) {
            const int v = int(rng.bounded(256));
            p.append(rgb(v, v, v));
        }
    }
    // Trims any overshoot to exactly n entries. This can drop the tail of the last round's
    // cluster.
    p.resize(n);
    return p;
}

// Fills a w×h RGB888 image with a smooth gradient plus small noise, so neighbouring pixels share
// colours the way a photograph's do.
QImage photoLike(QRandomGenerator &rng, int w, int h, const TColorList &palette)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red follows x, green follows y, and blue follows the diagonal at half range. For x =
            // 45 and w = 90, red is 127. Blue stays below 127 because x + y is at most w + h - 2.
            const int r = (x * 255) / w, g = (y * 255) / h, b = ((x + y) * 127) / (w + h);
            // bounded(17) yields 0 to 16, so the noise runs from -8 to +8. It is added to red and
            // blue and subtracted from green, then clamped.
            const int n = int(rng.bounded(17)) - 8;
            QColor c(std::clamp(r + n, 0, 255), std::clamp(g - n, 0, 255), std::clamp(b + n, 0, 255));
            // About one pixel in 50 is replaced by a palette colour, so zero-distance hits also
            // occur.
            if (rng.bounded(50) == 0) {  // some pixels exactly on the palette
                const TColor p = palette[int(rng.bounded(int(palette.size())))];
                c = QColor(p.red(), p.green(), p.blue());
            }
            img.setPixelColor(x, y, c);
        }
    return img;
}

// Reads a pixel through QImage::pixel and repacks it as a TColor. Comparisons then don't depend on
// the image's storage format.
TColor pixel(const QImage &img, int x, int y)
{
    const QRgb v = img.pixel(x, y);
    return rgb(qRed(v), qGreen(v), qBlue(v));
}

}  // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies rows for the slot of
// the same name.
class TestColorSearch : public QObject {
    Q_OBJECT
private slots:
    // Runs the tie test once for each distance kind.
    void tieGoesToEarlierEntry_data()
    {
        QTest::addColumn<TColorDistance>("kind");
        QTest::newRow("DE20") << TColorDistance::DE20;
        QTest::newRow("fast") << TColorDistance::Fast;
    }
    void tieGoesToEarlierEntry()
    {
        QFETCH(TColorDistance, kind);
        // The same colour at positions 1 and 3: the first one wins, whatever the hint says.
        const TColorList palette{rgb(0, 0, 0), rgb(10, 200, 30), rgb(255, 255, 255), rgb(10, 200, 30)};
        const TNearestColorFinder finder(palette, kind);
        // The query is near the two identical green entries, and the earlier one, index 1, is
        // expected.
        QCOMPARE(finder.nearestIndex(rgb(12, 190, 40)), 1);
        // The third argument is a starting hint. Pointing it at the later duplicate, index 3, must
        // not change the answer.
        QCOMPARE(finder.nearestIndex(rgb(12, 190, 40), nullptr, 3), 1);
        // Equal fast distances of two different colours: blue 90 and blue 110 around blue 100.
        const TColorList pair{rgb(100, 100, 90), rgb(100, 100, 110)};
        const TColorList reversed{rgb(100, 100, 110), rgb(100, 100, 90)};
        // The two entries differ from the query by 10 in one channel each, so their fast distances
        // are equal. Whichever comes first in the list wins.
        QCOMPARE(FindNearestColorFast(rgb(100, 100, 100), pair), pair[0]);
        QCOMPARE(FindNearestColorFast(rgb(100, 100, 100), reversed), reversed[0]);
        // A hint at index 1, the later of the tied pair, still yields index 0.
        QCOMPARE(TNearestColorFinder(reversed, TColorDistance::Fast).nearestIndex(rgb(100, 100, 100), nullptr, 1), 0);
    }

    // A second search over part of the palette takes over only answers that
    // were alone at their distance: a tie may go another way in the part.
    void answersTakenOverFromLargerPalette()
    {
        // Entries 0 and 1 tie for the first query. Red at index 3 is nearest to the second query,
        // and entry 1 is nearest to the third.
        const TColorList full{rgb(100, 100, 90), rgb(100, 100, 110), rgb(0, 0, 0), rgb(200, 0, 0)};
        // The part reorders three of the four colours and leaves out black.
        const TColorList part{rgb(200, 0, 0), rgb(100, 100, 110), rgb(100, 100, 90)};
        // Queries are passed as raw packed values, the form SearchColors takes.
        const colorwork::LargeVector<quint32> colors{rgb(100, 100, 100).value, rgb(190, 5, 5).value,
                                                     rgb(100, 100, 108).value};
        const TColorAnswers known = SearchColors(colors, full, TColorDistance::Fast);
        // Query 0 ties between entries 0 and 1 and takes the earlier one. (190,5,5) goes to red at
        // 3, and (100,100,108) goes to entry 1.
        QCOMPARE(known.Nearest, (colorwork::LargeVector<int>{0, 3, 1}));
        // Unique is 0 only for the tied first query, which marks it as unsafe to carry over.
        QCOMPARE(known.Unique, (colorwork::LargeVector<quint8>{0, 1, 1}));
        const std::vector<int> positions = PalettePositions(full, part);
        // Each full-palette index maps to its position in the part, or -1 when absent. Full 0 sits
        // at part 2, full 1 at part 1, black is missing, and red sits at part 0.
        QCOMPARE(positions, (std::vector<int>{2, 1, -1, 0}));
        // The earlier answers and the position map are passed in, so answers marked unique can be
        // reused instead of searched.
        const TColorAnswers taken = SearchColors(colors, part, TColorDistance::Fast, &known, &positions);
        const TColorAnswers searched = SearchColors(colors, part, TColorDistance::Fast);
        // Carrying over query 0's full answer would give part index 2. In the part, the tie goes
        // to the earlier entry, index 1, which is why tied answers are searched again.
        QCOMPARE(taken.Nearest, (colorwork::LargeVector<int>{1, 0, 1}));
        QCOMPARE(taken.Nearest, searched.Nearest);
        // Reused answers must also carry the same distances as a fresh search, bit for bit.
        QCOMPARE(taken.Distance, searched.Distance);
    }

    void emptyPalette()
    {
        const TColorList none;
        // With no palette, both single-colour searches return colour 0 rather than failing.
        QCOMPARE(FindNearestColorDE20(rgb(1, 2, 3), none), TColor(0));
        QCOMPARE(FindNearestColorFast(rgb(1, 2, 3), none), TColor(0));
        TColorMap mapped;
        mapped.add(rgb(9, 9, 9), rgb(9, 9, 9));
        MapColorsToPaletteColorsMTdE20({rgb(1, 2, 3), rgb(4, 5, 6)}, none, mapped);
        // The stale (9,9,9) entry is gone and both inputs are present, so the map is cleared
        // before it is filled.
        QCOMPARE(mapped.size(), 2);
        // The default (1,1,1) would show through only if the key were missing. Getting 0 proves
        // the key is present and maps to colour 0.
        QCOMPARE(mapped.value(rgb(4, 5, 6), rgb(1, 1, 1)), TColor(0));
        QVERIFY(!mapped.contains(rgb(9, 9, 9)));

        QImage in(3, 2, QImage::Format_RGB32), out;
        in.fill(QColor(200, 100, 50));
        // With nothing to match, the reported largest distance is DBL_MAX, the same start value
        // the plain walk uses.
        QCOMPARE(ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(in, out, none), DBL_MAX);
        // The output always takes the input's size, and here every pixel becomes colour 0.
        QCOMPARE(out.size(), QSize(3, 2));
        QCOMPARE(pixel(out, 2, 1), TColor(0));
        QCOMPARE(in.format(), QImage::Format_RGB888);  // the input is switched to 24 bits

        QImage noRows(0, 0, QImage::Format_RGB888);
        // A 0×0 image has no pixels to measure, so the largest distance stays 0.0 even with an
        // empty palette.
        QCOMPARE(ReplaceBitmapColorsColorPaletteListScanLineMTfastOut(noRows, out, none), 0.0);

        QList<TColorCandidate> sorted;
        FindNearestColorsSortedDE20(rgb(1, 2, 3), none, sorted);
        // The sorted result always has 50 entries. With no palette, every entry is padding, so the
        // last one is the query itself at distance 0.
        QCOMPARE(sorted.size(), 50);
        QCOMPARE(sorted.last(), TColorCandidate(rgb(1, 2, 3), 0.0));

        // An empty dictionary yields a value with zero colour bits and the top byte set.
        QCOMPARE(FindNearestPaletteColor(TColor32(0x123456), OrderedDict<TColor32, TColorInfo>(), -1).value, 0xFF000000u);
    }

    // The pruned, memoised, parallel paths must give exactly the plain walk's answers.
    void parallelEqualsPlainWalk_data()
    {
        // The first column picks the distance kind, and the second reshapes palette and image into
        // the blue-violet range.
        QTest::addColumn<TColorDistance>("kind");
        QTest::addColumn<bool>("blues");
        QTest::newRow("DE20") << TColorDistance::DE20 << false;
        // Blues and violets, where the hue rotation term of CIEDE2000 is strongest.
        QTest::newRow("DE20 blues") << TColorDistance::DE20 << true;
        // The fast distance has no hue term, so it gets no blues row.
        QTest::newRow("fast") << TColorDistance::Fast << false;
    }
    void parallelEqualsPlainWalk()
    {
        QFETCH(TColorDistance, kind);
        QFETCH(bool, blues);
        // Each row has its own fixed seed, so the data can be repeated and differs between rows.
        QRandomGenerator rng(kind == TColorDistance::DE20 ? (blues ? 13 : 11) : 12);
        // A 300-entry palette exercises the clustered, tied layout from threadLikePalette.
        TColorList palette = threadLikePalette(rng, 300);
        if (blues)
            for (TColor &c : palette)
                c = rgb(c.red() * 5 / 8, c.green() / 2, 150 + c.blue() * 105 / 255);
        // The image's exact palette pixels are taken from the already reshaped palette.
        QImage in = photoLike(rng, 90, 70, palette), out;
        if (blues)
            for (int y = 0; y < in.height(); ++y)
                for (int x = 0; x < in.width(); ++x) {
                    const QColor c = in.pixelColor(x, y);
                    // Every pixel gets the same reshaping as the palette. Pixels that were already
                    // palette colours are reshaped a second time.
                    in.setPixelColor(x, y, QColor(c.red() * 5 / 8, c.green() / 2, 150 + c.blue() * 105 / 255));
                }
        // Both calls write the recoloured image to out and return the largest nearest distance
        // over all pixels.
        const double largest = kind == TColorDistance::DE20
                                   ? ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(in, out, palette)
                                   : ReplaceBitmapColorsColorPaletteListScanLineMTfastOut(in, out, palette);
        double expectedLargest = 0;
        TColorList colors;
        // Walks every pixel with the brute search. QCOMPARE on doubles demands bit-identical
        // distances, not approximate ones.
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                double d;
                const TColor c = pixel(in, x, y);
                const int i = bruteNearest(c, palette, kind, &d);
                expectedLargest = std::max(expectedLargest, d);
                QCOMPARE(pixel(out, x, y), palette[i]);
                // Colours are collected in scan order, repeats included, for the map tests below.
                colors.append(c);
            }
        QCOMPARE(largest, expectedLargest);

        // Index-level agreement, which also covers ties between equal colours.
        const TNearestColorFinder finder(palette, kind);
        // 3000 random 24-bit queries, each with a random hint, must match the brute index and
        // distance exactly.
        for (int k = 0; k < 3000; ++k) {
            const TColor c(rng.generate() & 0xFFFFFF);
            double d1, d2;
            const int expected = bruteNearest(c, palette, kind, &d1);
            QCOMPARE(finder.nearestIndex(c, &d2, int(rng.bounded(int(palette.size())))), expected);
            QCOMPARE(d2, d1);
        }

        // The parallel mapper fills a map from each distinct input colour to its nearest palette
        // colour.
        TColorMap mapped;
        if (kind == TColorDistance::DE20)
            MapColorsToPaletteColorsMTdE20(colors, palette, mapped);
        else
            MapColorsToPaletteColorsMTfast(colors, palette, mapped);
        // The serial call produces a list of palette colours instead of a map.
        TColorList serial;
        if (kind == TColorDistance::DE20)
            MapColorListToPaletteDE20(colors, palette, serial);
        else
            MapColorListToPaletteFast(colors, palette, serial);
        // Collects the distinct nearest colours in order of first use, which is the list the
        // serial call is expected to return.
        TColorList fromMap;
        for (const TColor &c : colors) {
            const TColor n = kind == TColorDistance::DE20 ? FindNearestColorDE20(c, palette) : FindNearestColorFast(c, palette);
            // Every input colour must map to the same colour the single-colour search gives.
            QCOMPARE(mapped.value(c), n);
            if (!fromMap.contains(n))
                fromMap.append(n);
        }
        // The map's first item is keyed by the list's first colour, so the map keeps insertion
        // order.
        QCOMPARE(mapped.itemAt(0).first, colors.first());  // in the list's order
        QCOMPARE(serial, fromMap);
    }

    // The CIEDE2000 search stops each side of its lightness walk at the
    // pair's own lightness weight: greys and near-greys (where lightness
    // decides), very dark and very light colours (where the weight is
    // largest) and colours of mid lightness (where it is smallest) all keep
    // the plain walk's answer and distance, with or without a hint.
    void lightnessWindowKeepsNearest_data()
    {
        // Each family number selects one query shape in the lambda below.
        QTest::addColumn<int>("family");
        QTest::newRow("any colour") << 0;
        QTest::newRow("near-greys") << 1;
        QTest::newRow("very dark") << 2;
        QTest::newRow("very light") << 3;
        QTest::newRow("mid lightness") << 4;
    }
    void lightnessWindowKeepsNearest()
    {
        QFETCH(int, family);
        // Seeds 40 to 44 give each family its own repeatable stream.
        QRandomGenerator rng(quint32(40 + family));
        // 454 random entries plus the grey ladder added below.
        TColorList palette = threadLikePalette(rng, 454);
        // v runs 0, 17, … 255, adding 16 near-grey entries with blue raised by 3 and clamped at
        // 255.
        for (int v = 0; v < 256; v += 17)
            palette.append(rgb(v, v, std::min(255, v + 3)));  // a grey ladder, as thread ranges have
        const TNearestColorFinder finder(palette, TColorDistance::DE20);
        // All five random numbers are drawn on every call, whatever the family, so every family
        // consumes the stream in the same pattern.
        const auto query = [&]() {
            const int r = int(rng.bounded(256)), g = int(rng.bounded(256)), b = int(rng.bounded(256));
            const int v = int(rng.bounded(256)), n = int(rng.bounded(9)) - 4;
            switch (family) {
            case 1:
                // n lies in -4 to 4, so green differs from v by at most 4 and blue by at most 2,
                // with n/2 truncating toward zero.
                return rgb(v, std::clamp(v + n, 0, 255), std::clamp(v - n / 2, 0, 255));
            case 2:
                // Channels fall to 0 to 42.
                return rgb(r / 6, g / 6, b / 6);
            case 3:
                return rgb(215 + r / 6, 215 + g / 6, 215 + b / 6);
            case 4:
                // Channels fall to 90 to 175.
                return rgb(90 + r / 3, 90 + g / 3, 90 + b / 3);
            default:
                return rgb(r, g, b);
            }
        };
        // -1 means no hint on the first query. After that, the previous query's answer is passed,
        // which is usually far from the new colour.
        int hint = -1;
        for (int k = 0; k < 2500; ++k) {
            const TColor c = query();
            double expected, found, hinted;
            const int i = bruteNearest(c, palette, TColorDistance::DE20, &expected);
            // Each query is checked twice, first without a hint and then with one. Both must give
            // the brute index and the exact distance.
            QCOMPARE(finder.nearestIndex(c, &found), i);
            QCOMPARE(found, expected);
            QCOMPARE(finder.nearestIndex(c, &hinted, hint), i);
            QCOMPARE(hinted, expected);
            hint = i;
        }
    }

    void nearestSortedPadding()
    {
        const TColor c = rgb(100, 100, 100);
        const TColorList palette{rgb(255, 255, 255), rgb(100, 100, 110), rgb(0, 0, 0)};
        // Pre-filled with a stale candidate that must not survive the call.
        QList<TColorCandidate> result{{rgb(1, 1, 1), 5.0}};
        FindNearestColorsSortedFast(c, palette, result);
        QCOMPARE(result.size(), 50);
        // The entry one channel step of 10 away comes first, then black, then white, in ascending
        // distance.
        QCOMPARE(result[0].first, palette[1]);
        QCOMPARE(result[1].first, palette[2]);
        QCOMPARE(result[2].first, palette[0]);
        QVERIFY(result[0].second < result[1].second && result[1].second < result[2].second);
        // Past the three real candidates, the slots are padding of the query at distance 0.0. The
        // padding sorts below the real distances, yet it sits at the end.
        for (int i = 3; i < 50; ++i)
            QCOMPARE(result[i], TColorCandidate(c, 0.0));
        // Stored distances are the fast distance values themselves.
        QCOMPARE(result[1].second, ColorDistanceFast(c, palette[2]));

        TColorList big;
        // 60 reds from 0 to 236 in steps of 4, more than the 50 slots.
        for (int i = 0; i < 60; ++i)
            big.append(rgb(i * 4, 0, 0));
        FindNearestColorsSortedDE20(rgb(121, 0, 0), big, result);
        QCOMPARE(result.size(), 50);
        // Red 121 lies 1 from 120 and 3 from 124, so those two lead. The result is still capped at
        // 50.
        QCOMPARE(result[0].first, rgb(120, 0, 0));
        QCOMPARE(result[1].first, rgb(124, 0, 0));
    }

    void paletteSeriesFilter_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<uint>("color");
        QTest::addColumn<uint>("expected");
        QTest::addColumn<int>("deltas");
        // Keys are TColor values: 0x0000F0 is red 240.
        QTest::newRow("any series, exact") << -1 << 0x0000F0u << 0x0000F0u << 0;
        // Marker 40 excludes the series-7 entry, leaving red 192 from series 40 as nearest.
        QTest::newRow("series 40 skips series 7") << 40 << 0x0000F0u << 0x0000C0u << 1;
        // The unmarked green entry, series -1, qualifies under any marker.
        QTest::newRow("unmarked entries always qualify") << 40 << 0x00F000u << 0x00FF00u << 1;
        // No entry belongs to series 9, so only the unmarked green remains.
        QTest::newRow("series 9: only unmarked") << 9 << 0x0000F0u << 0x00FF00u << 1;
        // The top byte is ignored when matching, so the exact entry is found and no distance is
        // recorded.
        QTest::newRow("alpha is ignored") << 7 << 0xFF0000F0u << 0x0000F0u << 0;
    }
    void paletteSeriesFilter()
    {
        QFETCH(int, marker);
        QFETCH(uint, color);
        QFETCH(uint, expected);
        QFETCH(int, deltas);
        OrderedDict<TColor32, TColorInfo> palette;
        // Adds one dictionary entry under a TColor32 key with the given series marker.
        const auto add = [&](quint32 key, int series) {
            TColorInfo info;
            info.colorSeriesMarker = series;
            palette.add(TColor32(key), info);
        };
        add(0x0000F0, 7);
        add(0x0000C0, 40);
        add(0x00FF00, -1);
        std::vector<double> recorded;
        // The optional vector receives the distance to the chosen colour. The rows expect it to
        // stay empty for exact matches.
        QCOMPARE(FindNearestPaletteColor(TColor32(color), palette, marker, &recorded).value, expected);
        QCOMPARE(int(recorded.size()), deltas);
        if (deltas)
            QCOMPARE(recorded[0], ColorDistanceFast(TColor(color & 0xFFFFFF), TColor(expected)));
    }

    void mostImportantColors_data()
    {
        // Total pixels behind the counts. The row names tie it to the minimum count a colour
        // needs.
        QTest::addColumn<int>("pixelCount");
        // The maxColors argument, called N in the row names, from which the repetition k is
        // derived.
        QTest::addColumn<int>("maxColors");
        QTest::addColumn<int>("important");
        QTest::addColumn<int>("top");
        // Counts: black 1, white 3, grey 2, red 1 (four colours).
        QTest::newRow("250 pixels: minimum 0, N = 4, k = 0") << 250 << 0 << 0 << 4;
        QTest::newRow("750 pixels: minimum 2, 2 qualify, N = 100, k = 5") << 750 << 100 << 4 << 4;
        // The rows for N 30, 50 and 70 show k rounding halves to even: 1.5 and 2.5 both give 2,
        // and 3.5 gives 4.
        QTest::newRow("N = 30, k = round(1.5) = 2") << 250 << 30 << 4 << 4;
        QTest::newRow("N = 50, k = round(2.5) = 2") << 250 << 50 << 4 << 4;
        QTest::newRow("N = 70, k = round(3.5) = 4") << 250 << 70 << 8 << 4;
        // With N = 2, the frequency list keeps only the two most frequent colours.
        QTest::newRow("N = 2: two most frequent") << 250 << 2 << 0 << 2;
    }
    void mostImportantColors()
    {
        QFETCH(int, pixelCount);
        QFETCH(int, maxColors);
        QFETCH(int, important);
        QFETCH(int, top);
        TColorCounts counts;
        counts.add(rgb(0, 0, 0), 1);
        counts.add(rgb(255, 255, 255), 3);
        counts.add(rgb(128, 128, 128), 2);
        counts.add(rgb(255, 0, 0), 1);
        // Both lists start with a stale colour that the call must replace.
        TColorList imp{rgb(1, 1, 1)}, tops{rgb(1, 1, 1)};
        GetMostImportantColors(counts, pixelCount, imp, tops, maxColors);
        QCOMPARE(imp.size(), important);
        QCOMPARE(tops.size(), top);
        // The frequency list is ordered by count, descending, so white (3) comes before grey (2).
        QCOMPARE(tops[0], rgb(255, 255, 255));
        if (top > 1)
            QCOMPARE(tops[1], rgb(128, 128, 128));
        if (important == 4 && pixelCount == 750)  // grey and white, brightest group first
            QCOMPARE(imp, (TColorList{rgb(128, 128, 128), rgb(255, 255, 255), rgb(128, 128, 128), rgb(255, 255, 255)}));
        if (important == 8)  // all four by luminance (black 0, red 76, grey 128, white 255) twice
            QCOMPARE(imp.mid(0, 4), (TColorList{rgb(0, 0, 0), rgb(255, 0, 0), rgb(128, 128, 128), rgb(255, 255, 255)}));
    }

    void addColors()
    {
        TColorList target{rgb(1, 0, 0), rgb(2, 0, 0)};
        const TColorList source{rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0), rgb(3, 0, 0)};
        TColorList t = target;
        // Only colours absent from the target are appended, in source order. The repeated (3,0,0)
        // is added once.
        AddMissingColors(t, source);
        QCOMPARE(t, (TColorList{rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0)}));
        t = target;
        // A maximum of 3 lets one new colour in.
        AddColorsUpToMax(t, source, 3);
        QCOMPARE(t.size(), 3);
        t = target;
        // A maximum of 0, or one below the current size, leaves the target unchanged. It never
        // truncates.
        AddColorsUpToMax(t, source, 0);
        QCOMPARE(t, target);
        t = target;
        AddColorsUpToMax(t, source, 1);
        QCOMPARE(t, target);
        QVERIFY(AllColorsInPalette(TColorList{rgb(2, 0, 0)}, target));
        QVERIFY(!AllColorsInPalette(source, target));
        // An empty count set against an empty palette counts as all present.
        QVERIFY(AllColorsInPalette(TColorCounts(), TColorList()));
    }

    // Pixels read as red + 256 green + 65536 blue, whatever the image's format.
    void pictureByteOrder()
    {
        QImage img(3, 2, QImage::Format_ARGB32);
        // After the three setPixelColor calls, (1,2,3) remains at three pixels, (10,20,30) at two,
        // and (200,0,0) at one.
        img.fill(QColor(1, 2, 3));
        img.setPixelColor(1, 0, QColor(10, 20, 30));
        img.setPixelColor(0, 1, QColor(10, 20, 30));
        img.setPixelColor(2, 1, QColor(200, 0, 0));
        TColorCounts counts;
        // A stale count that must be gone afterwards, since the size check below expects only the
        // image's three colours.
        counts.add(rgb(9, 9, 9), 5);
        CountBitmapColors(img, counts);
        // Counting converts the image to RGB888 in place.
        QCOMPARE(img.format(), QImage::Format_RGB888);
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.value(TColor(0x030201)), 3);
        QCOMPARE(counts.value(TColor(0x1E140A)), 2);

        TColorList unique{TColor(0x0000C8)};
        GetBitmapUniqueColors(img, unique);
        // The existing entry, which is the (200,0,0) colour, is kept and not added again. New
        // colours follow in order of first appearance.
        QCOMPARE(unique, (TColorList{TColor(0x0000C8), TColor(0x030201), TColor(0x1E140A)}));

        TColorMap map;
        map.add(TColor(0x030201), TColor(0x0000FF));
        map.add(TColor(0x0000C8), TColor(0x0000FF));
        TColorCounts recount;
        recount.add(TColor(0x0000FF), 10);
        // (10,20,30) has no map entry, so the call reports false, and those pixels stay as they
        // are.
        QVERIFY(!RecolorBitmapByColorMap(img, map, recount));  // the 10,20,30 pixels are not mapped
        // The count is added to, not reset: 10 plus three (1,2,3) pixels plus one (200,0,0) pixel
        // gives 14.
        QCOMPARE(recount.value(TColor(0x0000FF)), 14);
        QCOMPARE(img.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(1, 0), QColor(10, 20, 30));
        map.add(TColor(0x1E140A), TColor(0x00FF00));
        // Pixels already turned into red 255 need their own identity entry for every colour to be
        // mapped.
        map.add(TColor(0x0000FF), TColor(0x0000FF));
        // Now every colour in the image has a map entry, so the call reports true.
        QVERIFY(RecolorBitmapByColorMap(img, map, recount));
        QCOMPARE(img.pixelColor(0, 1), QColor(0, 255, 0));
    }

    void bitmap32Conversions()
    {
        QImage b32(2, 1, QImage::Format_ARGB32);
        // Alpha 0x80 with colour (0x10,0x20,0x30). The next pixel is white with alpha 0.
        b32.setPixel(0, 0, 0x80102030u);
        b32.setPixel(1, 0, 0x00FFFFFFu);
        QImage b24;
        Bitmap32ToBitmap(b32, b24);
        QCOMPARE(b24.format(), QImage::Format_RGB888);
        QCOMPARE(b24.constScanLine(0)[0], uchar(0x10));  // alpha dropped, colour kept
        // The fully transparent pixel still comes out white, so colour is not scaled by alpha.
        QCOMPARE(b24.pixelColor(1, 0), QColor(255, 255, 255));
        QImage back;
        BitmapToBitmap32(b24, back);
        QCOMPARE(back.format(), QImage::Format_ARGB32);
        // Going back to 32 bits sets alpha to 0xFF.
        QCOMPARE(back.pixel(0, 0), 0xFF102030u);
        SetBitmap32Alpha(back, 0x40);
        QCOMPARE(back.pixel(0, 0), 0x40102030u);
        // SetBitmap32Alpha replaces the alpha of every pixel and keeps the colour.
        QCOMPARE(back.pixel(1, 0), 0x40FFFFFFu);
    }

    void sortByFrequency()
    {
        TColorCounts counts;
        counts.add(rgb(1, 0, 0), 5);
        counts.add(rgb(2, 0, 0), 1);
        counts.add(rgb(3, 0, 0), 5);
        // A stale entry that the call must replace.
        QList<TColorCount> r{{rgb(9, 0, 0), 1}};
        SortColorsByFrequency(counts, r, false);
        // Sorted by descending count. Equal counts keep insertion order, so (1,0,0) stays before
        // (3,0,0).
        QCOMPARE(r, (QList<TColorCount>{{rgb(1, 0, 0), 5}, {rgb(3, 0, 0), 5}, {rgb(2, 0, 0), 1}}));
        SortColorsByFrequency(counts, r, true);
        // With the flag set, the order is ascending, least frequent first.
        QCOMPARE(r.first(), TColorCount(rgb(2, 0, 0), 1));
        QCOMPARE(r.size(), 3);
    }
};

#include "testmain.h"
// Expands to the test entry point that runs every slot of TestColorSearch.
VELMORA_TEST_GUILESS_MAIN(TestColorSearch)
#include "tst_colorsearch.moc"
