/*
 * Tests for dithering a picture to a palette: how the per-pixel error is measured, held back and
 * spread, which neighbour cells each kernel feeds and with what weights, which cells get no error
 * at the edges, and how the result relates to plain nearest-colour mapping. Most tests build
 * pictures and palettes with the shared fixtures, run DitherBitmapToPalette, and compare the
 * result either with a hand-worked picture or with a second route to the same answer. The
 * process-wide DitherSoftenBrightDark switch is shared state: some tests turn it on, and init
 * turns it off again before each test so one row cannot leak into the next.
 */
#include <QtTest>
#include <numeric>
#include <unordered_map>

#include "conversion/dithering.h"
#include "conversionfixtures.h"

using namespace fixture;

namespace {

// Everything passed on, nothing held back by the threshold.
TDitherSettings FullStrength()
{
    TDitherSettings s;
    s.DitheringStrength = 1.0;
    s.DitheringThreshold = 1.0;
    // The held-back bound is MaxDelta times threshold, here 1e9, which no colour distance reaches,
    // so every error passes.
    s.MaxDeltaOfMappedColors = 1e9;
    return s;
}

// Row by row, left to right, so a list such as {black, white, white} reads along the first row.
QList<TColor> Pixels(const QImage &img)
{
    QList<TColor> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.append(PixelOf(img, x, y));
    return out;
}

}  // namespace

class TestDithering : public QObject {
    Q_OBJECT
private slots:
    // Tests that set the switch leave it set; this resets it before each test so the others see it
    // off.
    void init() { DitherSoftenBrightDark = false; }
    // Leaves the switch off for anything that runs after this class.
    void cleanupTestCase() { DitherSoftenBrightDark = false; }

    void ditherError_data()
    {
        QTest::addColumn<TColor>("oldColor");
        QTest::addColumn<TColor>("newColor");
        QTest::addColumn<double>("strength");
        QTest::addColumn<bool>("soft");
        QTest::addColumn<QList<int>>("expected");
        // The error is old minus new per channel: 100 - 90, 100 - 100, 100 - 110.
        QTest::newRow("full error") << Rgb(100, 100, 100) << Rgb(90, 100, 110) << 1.0 << false << QList<int>{10, 0, -10};
        // Floor goes toward minus infinity: 2.1 -> 2, -2.1 -> -3.
        QTest::newRow("floor") << Rgb(13, 10, 50) << Rgb(10, 13, 50) << 0.7 << false << QList<int>{2, -3, 0};
        // With soft on, error from a very dark grey is halved (10 becomes 5); grey 20 keeps its
        // full error.
        QTest::newRow("dark half strength") << Grey(10) << Grey(0) << 1.0 << true << QList<int>{5, 5, 5};
        // Error from a very bright grey is scaled by 0.7 (10 becomes 7); grey 240 keeps its full
        // error.
        QTest::newRow("bright 0.7 strength") << Grey(250) << Grey(240) << 1.0 << true << QList<int>{7, 7, 7};
        QTest::newRow("luminance 20 full") << Grey(20) << Grey(10) << 1.0 << true << QList<int>{10, 10, 10};
        QTest::newRow("luminance 240 full") << Grey(240) << Grey(230) << 1.0 << true << QList<int>{10, 10, 10};
        QTest::newRow("soft off") << Grey(10) << Grey(0) << 1.0 << false << QList<int>{10, 10, 10};
    }
    void ditherError()
    {
        QFETCH(TColor, oldColor);
        QFETCH(TColor, newColor);
        QFETCH(double, strength);
        QFETCH(bool, soft);
        QFETCH(QList<int>, expected);
        TDitherSettings s = FullStrength();
        s.DitheringStrength = strength;
        // A distance of 1.0 is far below the FullStrength bound, so only the strength and the soft
        // rule change the error.
        const TDitherError e = GetDitherError(oldColor, newColor, 1.0, s, soft);
        QCOMPARE((QList<int>{e.ErrR, e.ErrG, e.ErrB}), expected);
        // The named variants read the process-wide switch and measure the distance themselves.
        DitherSoftenBrightDark = soft;
        const TDitherError f = GetDitherErrorFast(oldColor, newColor, s);
        QCOMPARE((QList<int>{f.ErrR, f.ErrG, f.ErrB}), expected);
        // The fast variant fills in the distance itself, equal to the fast distance of the same
        // two colours.
        QCOMPARE(f.Distance, ColorDistanceFast(oldColor, newColor));
        const TDitherError d = GetDitherErrorDE20(oldColor, newColor, s);
        QCOMPARE(d.Distance, ColorDistanceDE20(oldColor, newColor));
    }

    void threshold_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("passes");
        // MaxDelta 10: the bound is 10 x threshold, strictly below passes.
        QTest::newRow("below") << 4.999 << 0.5 << true;
        QTest::newRow("equal passes nothing") << 5.0 << 0.5 << false;
        QTest::newRow("above") << 5.001 << 0.5 << false;
        // With threshold 0 the bound is 0, and a distance of 0 is not strictly below it, so
        // nothing passes.
        QTest::newRow("threshold 0") << 0.0 << 0.0 << false;
    }
    void threshold()
    {
        QFETCH(double, distance);
        QFETCH(double, threshold);
        QFETCH(bool, passes);
        TDitherSettings s = FullStrength();
        s.MaxDeltaOfMappedColors = 10;
        s.DitheringThreshold = threshold;
        const TDitherError e = GetDitherError(Grey(100), Grey(90), distance, s, false);
        // Grey 100 to grey 90 gives a red error of 10 when it passes, so a non-zero ErrR marks a
        // pass.
        QCOMPARE(e.ErrR != 0, passes);
        // The distance is kept in the result whether or not the error is held back.
        QCOMPARE(e.Distance, distance);
    }

    void weightedError_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QList<int>>("error");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<TColor>("expected");
        // 7 x 10 div 16 = 4, 7 x -10 div 16 = -4 (toward zero).
        QTest::newRow("floyd right") << Grey(50) << QList<int>{10, 0, -10} << 7 << 16 << Rgb(54, 50, 46);
        // 7 x 100 div 16 = 43, and 250 + 43 = 293 is clamped to 255.
        QTest::newRow("clamped high") << Grey(250) << QList<int>{100, 0, 0} << 7 << 16 << Rgb(255, 250, 250);
        // 7 x -100 div 16 = -43, and 5 - 43 is clamped to 0.
        QTest::newRow("clamped low") << Grey(5) << QList<int>{0, -100, 0} << 7 << 16 << Rgb(5, 0, 5);
        // With weight 1 and divisor 4, errors 1, -1 and 3 each divide to 0, so the colour is
        // unchanged.
        QTest::newRow("small toward zero") << Grey(50) << QList<int>{1, -1, 3} << 1 << 4 << Grey(50);
    }
    void weightedError()
    {
        QFETCH(TColor, color);
        QFETCH(QList<int>, error);
        QFETCH(int, weight);
        QFETCH(int, divisor);
        QFETCH(TColor, expected);
        TDitherError e;
        e.ErrR = error[0];
        e.ErrG = error[1];
        e.ErrB = error[2];
        QCOMPARE(AddWeightedError(color, e, weight, divisor), expected);
    }

    // The right neighbour of the Floyd-Steinberg example takes (54, 50, 46),
    // which is in the palette, where the undithered pixel would take grey 50.
    void floydExampleInPicture()
    {
        // Both grey 50 and (54, 50, 46) are in the palette, so the right pixel's colour shows
        // whether the error reached it.
        const TColorList palette{Rgb(90, 100, 110), Rgb(54, 50, 46), Grey(50), Grey(200)};
        QImage img = Picture({{Grey(100), Grey(50), Grey(200)}});
        // Grey 100 maps to (90, 100, 110) under the fast distance.
        QCOMPARE(FindNearestColorFast(Grey(100), palette), Rgb(90, 100, 110));
        // Method 1 is Floyd-Steinberg; false selects the fast distance.
        DitherBitmapToPalette(img, palette, false, 1, FullStrength());
        QCOMPARE(PixelOf(img, 0, 0), Rgb(90, 100, 110));
        QCOMPARE(PixelOf(img, 1, 0), Rgb(54, 50, 46));
    }

    // Every kernel's cells and weights: one grey 140 pixel at (2, 0) maps to
    // grey 50 (the palette lacks 51..249) and passes on an error of 90; its
    // neighbours, black before, take Weight x 90 div Divisor, a grey that is
    // in the palette, so they pass nothing on and show each weight alone.
    void kernelWeights_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QList<QPoint>>("cells");  // (dx, dy)
        QTest::addColumn<QList<int>>("weights");
        QTest::addColumn<int>("divisor");
        QTest::newRow("Floyd-Steinberg") << 1 << QList<QPoint>{{1, 0}, {-1, 1}, {0, 1}, {1, 1}}
                                         << QList<int>{7, 3, 5, 1} << 16;
        const QList<QPoint> wide{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {-1, 1},
                                 {-2, 1}, {0, 2}, {1, 2}, {2, 2}, {-1, 2}, {-2, 2}};
        QTest::newRow("Jarvis-Judice-Ninke") << 2 << wide << QList<int>{7, 5, 7, 5, 3, 5, 3, 5, 3, 1, 3, 1} << 48;
        QTest::newRow("Stucki") << 3 << wide << QList<int>{8, 4, 8, 4, 2, 4, 2, 4, 2, 1, 2, 1} << 42;
        QTest::newRow("Sierra Lite") << 4 << QList<QPoint>{{1, 0}, {0, 1}, {-1, 1}} << QList<int>{2, 1, 1} << 4;
    }
    void kernelWeights()
    {
        QFETCH(int, method);
        QFETCH(QList<QPoint>, cells);
        QFETCH(QList<int>, weights);
        QFETCH(int, divisor);
        TColorList palette;
        // Greys 0..50 and 250..255: grey 140 is 90 from grey 50 and 110 from grey 250, so it maps
        // to 50.
        for (int g = 0; g <= 255; ++g)
            if (g <= 50 || g >= 250)
                palette.append(Grey(g));
        // Seven by five with the source at column 2 keeps every cell (dx -2..2, dy 0..2) inside
        // columns 0..4 and rows 0..2, clear of the last column and row, which take no error.
        QImage img(7, 5, QImage::Format_RGB888);
        img.fill(Qt::black);
        SetPixel(img, 2, 0, Grey(140));
        // Checks the premise that the 90 error comes from mapping to grey 50.
        QCOMPARE(FindNearestColorFast(Grey(140), palette), Grey(50));
        DitherBitmapToPalette(img, palette, false, method, FullStrength());
        QImage expected(7, 5, QImage::Format_RGB888);
        expected.fill(Qt::black);
        SetPixel(expected, 2, 0, Grey(50));
        for (int i = 0; i < cells.size(); ++i)
            SetPixel(expected, 2 + cells[i].x(), cells[i].y(), Grey(weights[i] * 90 / divisor));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                QVERIFY2(PixelOf(img, x, y) == PixelOf(expected, x, y),
                         qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(PixelOf(img, x, y).red())
                                        .arg(PixelOf(expected, x, y).red())));
    }

    // The last column and the last row never receive error.
    void bounds_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QList<TColor>>("expected");
        const TColor black = Grey(0), white = Grey(255);
        // Column 0 passes 7/16 of 100 to column 1 (143: white); column 1 may
        // not pass its -112 to column 2, which stays 140 and turns white.
        QTest::newRow("3 wide") << Picture({{Grey(100), Grey(100), Grey(140)}}) << QList<TColor>{black, white, white};
        // Two rows: the first passes nothing down; 120 stays black.
        QTest::newRow("2 high") << Picture({{Grey(100)}, {Grey(120)}}) << QList<TColor>{black, black};
        // Three rows: row 0 passes 5/16 down (151: white), row 1 passes nothing to row 2.
        QTest::newRow("3 high") << Picture({{Grey(100)}, {Grey(120)}, {Grey(140)}})
                                << QList<TColor>{black, white, white};
        QTest::newRow("1 pixel") << Picture({{Grey(128)}}) << QList<TColor>{white};
    }
    void bounds()
    {
        QFETCH(QImage, picture);
        QFETCH(QList<TColor>, expected);
        // Black and white only, Floyd-Steinberg, fast distance.
        DitherBitmapToPalette(picture, {Grey(0), Grey(255)}, false, 1, FullStrength());
        QCOMPARE(Pixels(picture), expected);
    }

    // Every pixel, the last row and column included, is a palette colour,
    // for every kernel and both distances; unknown methods are Floyd-Steinberg.
    void everyPixelInPalette_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("de2000");
        // Four kernels times two distances give eight rows.
        for (int m : {1, 2, 3, 4})
            for (bool de : {false, true})
                QTest::addRow("method %d %s", m, de ? "dE00" : "fast") << m << de;
    }
    void everyPixelInPalette()
    {
        QFETCH(int, method);
        QFETCH(bool, de2000);
        const TColorList palette = RandomPalette(6, 7);
        QImage img = Noisy(17, 13, 3);
        DitherBitmapToPalette(img, palette, de2000, method, FullStrength());
        for (const TColor &c : Pixels(img))
            QVERIFY2(palette.contains(c), qPrintable(QString::number(c.value, 16)));
    }

    void otherMethodsAreFloyd()
    {
        const TColorList palette = RandomPalette(5, 11);
        QImage floyd = Noisy(9, 7, 5), zero = floyd, seven = floyd, jarvis = floyd;
        DitherBitmapToPalette(floyd, palette, false, 1, FullStrength());
        DitherBitmapToPalette(zero, palette, false, 0, FullStrength());
        DitherBitmapToPalette(seven, palette, false, 7, FullStrength());
        DitherBitmapToPalette(jarvis, palette, false, 2, FullStrength());
        QCOMPARE(zero, floyd);
        QCOMPARE(seven, floyd);
        // Jarvis-Judice-Ninke differing shows the picture is large enough to tell kernels apart,
        // so the equalities above are not trivially met.
        QVERIFY(jarvis != floyd);
    }

    // Strength 0 passes nothing on: every pixel takes its nearest colour.
    void strengthZeroIsPlainMapping()
    {
        const TColorList palette = RandomPalette(8, 2);
        QImage img = Noisy(20, 10, 9), plain = img;
        TDitherSettings s = FullStrength();
        s.DitheringStrength = 0;
        DitherBitmapToPalette(img, palette, true, 3, s);
        QImage mapped;
        // The plain CIEDE2000 mapping is the reference; the dithering run also uses CIEDE2000,
        // with Stucki, so only the zero strength can make them equal.
        ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(plain, mapped, palette);
        QCOMPARE(img, mapped);
    }

    void emptyPaletteGivesBlack()
    {
        QImage img = Noisy(4, 3, 1);
        // With no palette colour to choose, every pixel becomes 0.
        DitherBitmapToPalette(img, {}, true, 1, FullStrength());
        for (const TColor &c : Pixels(img))
            QCOMPARE(c, TColor(0));
    }

    // A large CIEDE2000 picture remembers the answer of every colour searched
    // across all rows; the result is still exactly that of searching every
    // pixel's colour on its own (Floyd-Steinberg done here pixel by pixel).
    void largePictureEqualsPlainSearch()
    {
        const TColorList palette = RandomPalette(8, 21);
        const QImage picture = Noisy(512, 512, 13);
        TDitherSettings s;
        s.DitheringStrength = 0.8;
        s.DitheringThreshold = 0.9;
        s.MaxDeltaOfMappedColors = 30;

        QImage expected = picture;
        const TNearestColorFinder finder(palette, TColorDistance::DE20);
        std::unordered_map<quint32, std::pair<int, double>> searched;
        const int w = expected.width(), h = expected.height();
        // Each scan line is read as three bytes per pixel, red, green and blue, at 3 x x.
        const auto at = [&](int x, int y) { return expected.scanLine(y) + 3 * x; };
        const auto read = [](const uchar *p) { return Rgb(p[0], p[1], p[2]); };
        const auto write = [](uchar *p, TColor c) {
            p[0] = uchar(c.red());
            p[1] = uchar(c.green());
            p[2] = uchar(c.blue());
        };
        const QList<QPoint> cells{{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        const QList<int> weights{7, 3, 5, 1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor old = read(at(x, y));
                auto found = searched.find(old.value);
                if (found == searched.end()) {
                    double distance = 0;
                    // The finder returns the palette index and fills in the distance; both are
                    // cached by the colour's value, so a colour met again skips the search.
                    const int index = finder.nearestIndex(old, &distance);
                    found = searched.emplace(old.value, std::pair{index, distance}).first;
                }
                const TColor mapped = palette[found->second.first];
                write(at(x, y), mapped);
                // The cached distance feeds the threshold check, as a fresh search would, so a
                // cached colour holds back exactly what a searched one would.
                const TDitherError err = GetDitherError(old, mapped, found->second.second, s, false);
                for (int i = 0; i < cells.size(); ++i) {
                    const int dx = cells[i].x(), dy = cells[i].y(), nx = x + dx, ny = y + dy;
                    // Mirrors the edge rule of the bounds test: a rightward cell is skipped when
                    // it would land in the last column, a leftward one when it leaves the picture,
                    // a downward one when it would land in the last row.
                    if ((dx > 0 && nx > w - 2) || (dx < 0 && nx < 0) || (dy > 0 && ny > h - 2))
                        continue;
                    write(at(nx, ny), AddWeightedError(read(at(nx, ny)), err, weights[i], 16));
                }
            }
        // Many colours are met for the first time late in the picture.
        QVERIFY(searched.size() > 100000);

        QImage dithered = picture;
        DitherBitmapToPalette(dithered, palette, true, 1, s);
        // Pixels are counted only on a mismatch, so the message tells how many differ and where
        // the first is.
        if (dithered != expected) {
            int wrong = 0;
            QPoint first;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (PixelOf(dithered, x, y) != PixelOf(expected, x, y) && wrong++ == 0)
                        first = QPoint(x, y);
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                 .arg(wrong)
                                 .arg(first.x())
                                 .arg(first.y())));
        }
    }

    // The rows shared among threads give the very picture one thread gives,
    // and the progress counts every thread's rows: reported on the calling
    // thread only, ever larger, the last report the height, whichever thread
    // finished the last row (helpers may take every row).
    void parallelEqualsSerial_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("de2000");
        QTest::addColumn<bool>("soft");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("threads");
        QTest::newRow("floyd fast") << 1 << false << true << QSize(160, 130) << 6;
        QTest::newRow("jarvis dE00") << 2 << true << false << QSize(160, 130) << 6;
        QTest::newRow("stucki fast") << 3 << false << false << QSize(160, 130) << 6;
        QTest::newRow("sierra dE00") << 4 << true << true << QSize(160, 130) << 6;
        QTest::newRow("narrow, 2 threads") << 1 << false << false << QSize(64, 320) << 2;
        QTest::newRow("wide dE00, 3 threads") << 3 << true << false << QSize(420, 50) << 3;
        // Sixteen threads for twelve rows: some threads have no row of their own.
        QTest::newRow("more threads than rows") << 4 << false << false << QSize(2000, 12) << 16;
    }
    void parallelEqualsSerial()
    {
        QFETCH(int, method);
        QFETCH(bool, de2000);
        QFETCH(bool, soft);
        QFETCH(QSize, size);
        QFETCH(int, threads);
        // init turns the switch off again before the next row.
        DitherSoftenBrightDark = soft;
        const TColorList palette = RandomPalette(24, 4);
        const QImage picture = Noisy(size.width(), size.height(), 8);
        const int h = picture.height();
        TDitherSettings s;
        s.DitheringStrength = 0.8;
        s.DitheringThreshold = 0.9;
        // The bound on held-back error is set per distance, 25 for CIEDE2000 and 20 for the fast
        // one.
        s.MaxDeltaOfMappedColors = de2000 ? 25 : 20;
        struct Reports {
            QList<int> done;
            int elsewhere = 0;   // calls from another thread
            int wrongTotal = 0;  // calls whose total is not the height
        };
        const QThread *caller = QThread::currentThread();
        const auto recorder = [caller, h](Reports &r) {
            // Each report is recorded with whether it came from another thread and whether its
            // total is the height.
            return [caller, h, &r](int done, int total) {
                r.done << done;
                r.elsewhere += QThread::currentThread() != caller;
                r.wrongTotal += total != h;
            };
        };
        QImage serial = picture, parallel = picture;
        Reports one, many;
        TDitherRun serialRun;
        serialRun.MaxThreads = 1;
        serialRun.Progress = recorder(one);
        TDitherRun parallelRun;
        parallelRun.MaxThreads = threads;
        parallelRun.Progress = recorder(many);
        // MaxThreads 1 gives the serial picture and the row-by-row reports the parallel run is
        // held to.
        DitherBitmapToPalette(serial, palette, de2000, method, s, serialRun);
        DitherBitmapToPalette(parallel, palette, de2000, method, s, parallelRun);
        QCOMPARE(parallel, serial);

        // One thread reports every row as it finishes: 1, 2 ... the height.
        QList<int> everyRow(h);
        // Fills 1, 2 ... h, one report per finished row.
        std::iota(everyRow.begin(), everyRow.end(), 1);
        QCOMPARE(one.done, everyRow);
        QCOMPARE(one.elsewhere, 0);
        QCOMPARE(one.wrongTotal, 0);

        QCOMPARE(many.elsewhere, 0);
        QCOMPARE(many.wrongTotal, 0);
        QVERIFY(!many.done.isEmpty());
        // Reports may skip counts when several rows finish together, but they must start at one or
        // more.
        QVERIFY2(many.done.first() >= 1, qPrintable(QString::number(many.done.first())));
        for (qsizetype i = 1; i < many.done.size(); ++i)
            QVERIFY2(many.done[i] > many.done[i - 1],
                     qPrintable(QStringLiteral("report %1 after %2").arg(many.done[i]).arg(many.done[i - 1])));
        // Whichever thread finished last, the final report is the full height.
        QCOMPARE(many.done.last(), h);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestDithering)
#include "tst_dithering.moc"
