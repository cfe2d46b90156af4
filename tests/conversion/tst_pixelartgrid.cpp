// The grid detection of enlarged pixel art: the line-set arithmetic on the
// worked examples, detection on small pictures, the cell colours, and the
// automatic search (slices, tie-break, the same answer on 1 and 8 threads).
#include <QTest>
#include <QThreadPool>

#include "conversion/gridsearch.h"
#include "conversion/pixelartgrid.h"
#include "pixelartfixtures.h"

using namespace pixelart;

// Lets LineSet be a column type in the data-driven tests and be read back with QFETCH.
Q_DECLARE_METATYPE(pixelart::LineSet)

class TestPixelArtGrid : public QObject {
    Q_OBJECT
private slots:
    void clustering_data()
    {
        QTest::addColumn<LineSet>("candidates");
        QTest::addColumn<int>("gap");
        QTest::addColumn<LineSet>("lines");
        // Clustering an empty candidate set gives an empty line set.
        QTest::newRow("empty") << LineSet{} << 4 << LineSet{};
        // Candidates within the gap form one cluster whose line is its rounded mean: {10, 11, 12}
        // gives 11, and {30, 31} has mean 30.5, which rounds half to even to 30.
        QTest::newRow("halves to even") << LineSet{10, 11, 12, 30, 31} << 4 << LineSet{11, 30};
        // 10 and 15 are 5 apart, more than gap 4, so both stay; in the next row 10 and 14 are 4
        // apart and join at 12.
        QTest::newRow("gap 5 separates") << LineSet{10, 15} << 4 << LineSet{10, 15};
        QTest::newRow("gap 4 joins") << LineSet{10, 14} << 4 << LineSet{12};
        // Each step of 3 joins the next, so all four form one cluster of mean 22 / 4 = 5.5, which
        // rounds half to even to 6.
        QTest::newRow("chain") << LineSet{1, 4, 7, 10} << 3 << LineSet{6};
    }
    void clustering()
    {
        QFETCH(LineSet, candidates);
        QFETCH(int, gap);
        QFETCH(LineSet, lines);
        QCOMPARE(ClusterPositions(candidates, gap), lines);
    }

    void spacing_data()
    {
        QTest::addColumn<LineSet>("lines");
        QTest::addColumn<int>("median");
        QTest::addColumn<int>("mean");
        QTest::newRow("one line") << LineSet{5} << 0 << 0;
        // Gaps of {0, 4, 10} are 4 and 6; the median takes the upper middle gap, 6, and the mean
        // is 10 / 2 = 5.
        QTest::newRow("upper middle") << LineSet{0, 4, 10} << 6 << 5;
        // The same positions unsorted keep median 6 but give mean 4, so the two functions do not
        // treat the input order alike.
        QTest::newRow("unsorted") << LineSet{10, 0, 4} << 6 << 4;
        QTest::newRow("repeats") << LineSet{3, 3} << 0 << 0;
        // Gaps 10, 10 and 11 give median 10 and mean 31 / 3, truncated or rounded to 10.
        QTest::newRow("regular") << LineSet{10, 20, 30, 41} << 10 << 10;
        // Gaps 2 and 3: the upper middle gap is 3, and the mean 2.5 rounds half to even to 2.
        QTest::newRow("mean half to even") << LineSet{0, 2, 5} << 3 << 2;
    }
    void spacing()
    {
        QFETCH(LineSet, lines);
        QFETCH(int, median);
        QFETCH(int, mean);
        QCOMPARE(MedianSpacing(lines), median);
        QCOMPARE(MeanSpacing(lines), mean);
    }

    void borderFilter_data()
    {
        QTest::addColumn<LineSet>("lines");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<LineSet>("kept");
        // Lines within step / 2 = 5 of the first pixel 0 or the last pixel 99 are dropped: 0, 5,
        // 94 and 99 go, while 6 and 93 stay.
        QTest::newRow("step 10 on 100") << LineSet{0, 5, 6, 50, 93, 94, 99} << 100 << 10 << LineSet{6, 50, 93};
        // A zero step or a zero size leaves the lines as they are.
        QTest::newRow("no step") << LineSet{0, 99} << 100 << 0 << LineSet{0, 99};
        QTest::newRow("no size") << LineSet{0, 99} << 0 << 10 << LineSet{0, 99};
    }
    void borderFilter()
    {
        QFETCH(LineSet, lines);
        QFETCH(int, size);
        QFETCH(int, step);
        QFETCH(LineSet, kept);
        QCOMPARE(DropBorderLines(lines, size, step), kept);
    }

    void interpolation_data()
    {
        QTest::addColumn<LineSet>("lines");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<LineSet>("added");
        // A gap of 30 at step 10 holds three steps, so two lines go in at 20 and 30.
        QTest::newRow("10 40") << LineSet{10, 40} << 10 << 6 << LineSet{20, 30};
        // 25 / 10 = 2.5 rounds half to even to 2 parts, so one line goes at 12.5, which rounds to
        // 12.
        QTest::newRow("0 25 rounds half even") << LineSet{0, 25} << 10 << 6 << LineSet{12};
        // 36 / 10 = 3.6 rounds to 4 parts of 9.
        QTest::newRow("0 36 in four") << LineSet{0, 36} << 10 << 6 << LineSet{9, 18, 27};
        // 14 / 10 rounds to a single part, so nothing is added.
        QTest::newRow("0 14 one step") << LineSet{0, 14} << 10 << 6 << LineSet{};
        // With tolerance 2, a gap of 27 is not taken as a whole number of steps and is left
        // unfilled.
        QTest::newRow("beyond tolerance") << LineSet{0, 27} << 10 << 2 << LineSet{};
        // Each neighbouring pair is filled on its own: 0 to 20 gets 10, and 20 to 50 gets 30 and
        // 40.
        QTest::newRow("several pairs") << LineSet{0, 20, 50} << 10 << 6 << LineSet{10, 30, 40};
        QTest::newRow("no step") << LineSet{0, 20} << 0 << 6 << LineSet{};
    }
    void interpolation()
    {
        QFETCH(LineSet, lines);
        QFETCH(int, step);
        QFETCH(int, tolerance);
        QFETCH(LineSet, added);
        QCOMPARE(InterpolateLines(lines, step, tolerance), added);
    }

    void extrapolation_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<LineSet>("lines");
        QTest::addColumn<LineSet>("added");
        // The step of 10 is carried outward from both end lines across the 100 pixels, but 0 is
        // not added.
        QTest::newRow("keeps both ends") << 100 << LineSet{20, 30, 40} << LineSet{10, 50, 60, 70, 80, 90};
        // At size 95 the lines that would fall at 3 and 93 lie too close to an edge and are left
        // out.
        QTest::newRow("drops near edges") << 95 << LineSet{23, 33, 43} << LineSet{13, 53, 63, 73, 83};
        // A single line gives no step to carry outward.
        QTest::newRow("one line") << 100 << LineSet{50} << LineSet{};
        QTest::newRow("no size") << 0 << LineSet{20, 30} << LineSet{};
        // With lines outside the picture in the set, nothing is added.
        QTest::newRow("outside lines ignored") << 40 << LineSet{-5, 10, 20, 30, 400} << LineSet{};
    }
    void extrapolation()
    {
        QFETCH(int, size);
        QFETCH(LineSet, lines);
        QFETCH(LineSet, added);
        QCOMPARE(ExtrapolateLines(size, lines), added);
    }

    void setsMergeAndMissing()
    {
        // The result is the union of the first two sets, sorted, without the third: {0, 10, 30,
        // 50} minus 10.
        QCOMPARE(MissingLines({30, 10}, {50, 10, 0}, {10, 20}), (LineSet{0, 30, 50}));
        // Merging sorts and drops repeated positions.
        QCOMPARE(MergePositions({30, 10, 10}, {20, 30}), (LineSet{10, 20, 30}));
    }

    void quality_data()
    {
        QTest::addColumn<LineSet>("lines");
        QTest::addColumn<double>("score");
        // Two lines, or lines all at one position, score 0.
        QTest::newRow("two lines") << LineSet{10, 20} << 0.0;
        QTest::newRow("all equal") << LineSet{5, 5, 5} << 0.0;
        // Regular lines get the full weights 0.45, 0.125 and 0.125, plus 0.3 scaled by 4 / 14 for
        // four lines.
        QTest::newRow("regular four") << LineSet{10, 20, 30, 40} << 0.45 + 0.125 + 0.125 + 0.3 * 4 / 14.0;
        // step 10; gaps 10, 10, 2, 8: one short gap, median deviation 2,
        // k = 3, expected 10, 20, 30, 40: all hit.
        QTest::newRow("one short gap")
            << LineSet{10, 20, 30, 32, 40}
            << 0.45 * 1.0 + 0.125 * (1.0 / (2.0 / 10.0 + 1.0)) + 0.125 * (1.0 - 1.0 / 4.0) + 0.3 * 5 / 15.0;
        // step 10 (gaps 10, 10, 30); expected positions 0..50: hits at 0, 10, 20, 50.
        QTest::newRow("holes") << LineSet{0, 10, 20, 50} << 0.45 * 4 / 6.0 + 0.125 + 0.125 + 0.3 * 4 / 14.0;
        // The upper middle gap is the step: 30; one short gap of two.
        QTest::newRow("upper median step")
            << LineSet{0, 10, 40} << 0.45 + 0.125 * (1.0 / (20.0 / 30.0 + 1.0)) + 0.125 * 0.5 + 0.3 * 3 / 13.0;
    }
    void quality()
    {
        QFETCH(LineSet, lines);
        QFETCH(double, score);
        QCOMPARE(GridQuality(lines), score);
    }

    void detection_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<float>("ratio");
        QTest::addColumn<bool>("success");
        QTest::addColumn<LineSet>("xLines");
        QTest::addColumn<int>("xStep");
        QImage oneWide(1, 20, QImage::Format_RGB32);
        oneWide.fill(Qt::red);
        QImage plain(20, 20, QImage::Format_RGB32);
        plain.fill(Qt::blue);
        QImage stripes(30, 4, QImage::Format_RGB32);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 4; ++y)
                stripes.setPixel(x, y, (x / 10) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        QTest::newRow("one pixel wide") << oneWide << 0.25f << false << LineSet{} << 0;
        QTest::newRow("one colour") << plain << 0.25f << false << LineSet{} << 0;
        // With ratio 0 the plain picture fails yet still leaves one line at 10, so lines are
        // written even when detection returns false.
        QTest::newRow("ratio 0: one cluster") << plain << 0.0f << false << LineSet{10} << 0;
        // The stripes change colour at x = 10 and x = 20, giving those lines and a step of 10.
        QTest::newRow("stripes") << stripes << 0.25f << true << LineSet{10, 20} << 10;
        QTest::newRow("8-bit stripes") << stripes.convertToFormat(QImage::Format_Indexed8) << 1.0f << true
                                       << LineSet{10, 20} << 10;
        QTest::newRow("null") << QImage() << 0.25f << false << LineSet{} << 0;
    }
    void detection()
    {
        QFETCH(QImage, picture);
        QFETCH(float, ratio);
        QFETCH(bool, success);
        QFETCH(LineSet, xLines);
        QFETCH(int, xStep);
        // Lines and step start at 99, so the test sees that every call overwrites both.
        LineSet lines{99};
        int step = 99;
        QCOMPARE(DetectLinesX(picture, 10.0f, ratio, 4, lines, step), success);
        QCOMPARE(lines, xLines);
        QCOMPARE(step, xStep);
        // The same picture turned: the horizontal lines are the vertical ones.
        if (!picture.isNull() && picture.format() == QImage::Format_RGB32) {
            // Rotating by 90° and then mirroring horizontally transposes the picture, so
            // DetectLinesY must find the same positions; only the lines are compared on this axis.
            const QImage turned = picture.transformed(QTransform().rotate(90)).mirrored(true, false);
            QCOMPARE(DetectLinesY(turned, 10.0f, ratio, 4, lines, step), success);
            QCOMPARE(lines, xLines);
        }
    }

    // The edge test is strictly greater than the rounded threshold.
    void edgeThreshold()
    {
        QImage p(2, 1, QImage::Format_RGB32);
        p.setPixel(0, 0, qRgb(0, 0, 0));
        p.setPixel(1, 0, qRgb(0, 5, 0));  // distance exactly 10
        QCOMPARE(EdgeDistance(p.pixel(0, 0), p.pixel(1, 0)), 10);
        LineSet lines;
        int step = 0;
        // At threshold 10, a distance of 10 is not greater than it, so no line is found.
        DetectLinesX(p, 10.0f, 1.0f, 4, lines, step);
        QCOMPARE(lines, LineSet{});
        DetectLinesX(p, 9.5f, 1.0f, 4, lines, step);  // rounds to 10 (half to even)
        QCOMPARE(lines, LineSet{});
        // 9.4 rounds to 9, and 10 > 9 puts a line at x = 1, the pixel right after the edge.
        DetectLinesX(p, 9.4f, 1.0f, 4, lines, step);
        QCOMPARE(lines, LineSet{1});
    }

    // The pipeline on art whose first and last cells are cut: every cell
    // line is found or filled in, and the art comes back pixel for pixel.
    void pipelineRebuildsArt()
    {
        QImage art;
        const QImage big = EnlargedPixelArt(12, 9, 10, 3, 11, &art);
        AxisGrid gx, gy;
        // The same thresholds, ratios and gap on both axes; the axis grids are handed back through
        // gx and gy.
        const QImage result = PixelArtFromSettings(big, 10, 0.25f, 10, 0.25f, 4, &gx, &gy);
        QCOMPARE(gx.Step, 10);
        // Found and filled-in lines together run every 10 pixels from 7 to 107.
        QCOMPARE(gx.full(), (LineSet{7, 17, 27, 37, 47, 57, 67, 77, 87, 97, 107}));
        QCOMPARE(result.size(), art.size());
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                QCOMPARE(result.pixel(x, y) | 0xFF000000u, art.pixel(x, y) | 0xFF000000u);
    }

    void cellColours_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<LineSet>("xLines");
        QTest::addColumn<QList<int>>("reds");
        // A 120-red border column next to 100-red cells: close enough to join
        // the cell colour, so only the inset keeps it out.
        QTest::newRow("9 wide: no inset") << 9 << LineSet{} << QList<int>{102};
        // At width 10 the border column falls outside the sample, so the cell is exactly 100.
        QTest::newRow("10 wide: one column off") << 10 << LineSet{} << QList<int>{100};
        // A line at an edge makes an empty cell on that side, and the empty cell comes out black.
        QTest::newRow("line at 0: black first cell") << 10 << LineSet{0} << QList<int>{0, 100};
        QTest::newRow("line at W: black last cell") << 10 << LineSet{10} << QList<int>{100, 0};
    }
    void cellColours()
    {
        QFETCH(int, width);
        QFETCH(LineSet, xLines);
        QFETCH(QList<int>, reds);
        QImage p(width, 9, QImage::Format_RGB32);
        p.fill(qRgb(100, 100, 100));
        for (int y = 0; y < 9; ++y)
            p.setPixel(0, y, qRgb(120, 100, 100));
        // out starts at 1 × 1 and must come back with one pixel per cell.
        QImage out(1, 1, QImage::Format_RGB32);
        BuildPixelArt(p, xLines, {}, out);
        QCOMPARE(out.width(), int(reds.size()));
        QCOMPARE(out.height(), 1);
        for (int i = 0; i < reds.size(); ++i) {
            QCOMPARE(qRed(out.pixel(i, 0)), reds[i]);
            // Every cell must be opaque.
            QCOMPARE(qAlpha(out.pixel(i, 0)), 255);
        }
    }

    // No pixel is close to the centre's mean: the cell takes that mean.
    void cellFarFromCentreMean()
    {
        QImage p(5, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                p.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        QImage out;
        BuildPixelArt(p, {}, {}, out);
        // The centre 3 × 3 of the checkerboard holds five white and four black pixels, so its mean
        // lies far from every pixel.
        const AverageColor centre = AverageColorInRect(p, 1, 1, 3, 3);
        QCOMPARE(centre.count, 9);
        QCOMPARE(out.pixel(0, 0), qRgba(centre.red, centre.green, centre.blue, 255));
        QImage untouched(3, 3, QImage::Format_RGB32);
        // A null picture leaves out at its 3 × 3 size.
        BuildPixelArt(QImage(), {}, {}, untouched);
        QCOMPARE(untouched.size(), QSize(3, 3));
    }

    void searchSlices_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QList<int>>("lengths");
        // The lengths add up to SearchCombinations, 6100, so a single task covers it all in one
        // slice.
        QTest::newRow("one") << 1 << QList<int>{6100};
        QTest::newRow("none counts as one") << 0 << QList<int>{6100};
        // Each slice takes 6100 / 3 rounded up, 2034, and the last takes the 2032 that remain.
        QTest::newRow("three") << 3 << QList<int>{2034, 2034, 2032};
        // 6100 / 8 rounded up is 763; seven slices take 5341, leaving 759 for the last.
        QTest::newRow("eight") << 8 << QList<int>{763, 763, 763, 763, 763, 763, 763, 759};
        // More than eight tasks are still cut into eight slices.
        QTest::newRow("sixteen as eight") << 16 << QList<int>{763, 763, 763, 763, 763, 763, 763, 759};
    }
    void searchSlices()
    {
        QFETCH(int, tasks);
        QFETCH(QList<int>, lengths);
        const auto slices = SearchSlices(tasks);
        QCOMPARE(slices.size(), lengths.size());
        int next = 0;
        for (int k = 0; k < slices.size(); ++k) {
            QCOMPARE(slices[k].first, next);
            QCOMPARE(slices[k].second - slices[k].first + 1, lengths[k]);
            next = slices[k].second + 1;
        }
        QCOMPARE(next, SearchCombinations);
        // The last combination index maps to threshold 70 and ratio 1.0, and index 128 to ratio
        // 0.29.
        QCOMPARE(SearchThreshold(6099), 70);
        QCOMPARE(SearchRatio(6099), 1.0);
        QCOMPARE(SearchRatio(128), 0.29);
    }

    void tieBreak_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("thr");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("better");
        // Against the best so far: quality 0.8 at threshold 20, ratio 0.5.
        QTest::newRow("higher quality") << 0.81 << 60 << 0.01 << true;
        QTest::newRow("lower quality") << 0.79 << 10 << 1.0 << false;
        QTest::newRow("equal, lower threshold") << 0.8 + 1e-13 << 19 << 0.01 << true;
        QTest::newRow("equal, higher threshold") << 0.8 << 21 << 1.0 << false;
        QTest::newRow("equal, same threshold, higher ratio") << 0.8 << 20 << 0.51 << true;
        QTest::newRow("equal, same threshold, lower ratio") << 0.8 << 20 << 0.49 << false;
    }
    void tieBreak()
    {
        QFETCH(double, q);
        QFETCH(int, thr);
        QFETCH(double, ratio);
        QFETCH(bool, better);
        QCOMPARE(BetterCombination(q, thr, ratio, 0.8, 20, 0.5), better);
    }

    // The counts table answers exactly as the direct detection.
    void profileMatchesDetection()
    {
        QImage p = EnlargedPixelArt(9, 7, 6, 1, 3);
        for (int i = 0; i < 200; ++i)  // some noise, so that thresholds matter
            p.setPixel((i * 37) % p.width(), (i * 53) % p.height(), qRgb(i % 256, (i * 7) % 256, 40));
        for (Axis axis : {Axis::X, Axis::Y}) {
            // The profile is built once per axis and reused for every threshold and ratio, and it
            // must give the same result, lines and step as direct detection.
            const EdgeProfile profile(axis, p);
            for (int t : {0, 10, 33, 70, 100})
                for (float ratio : {0.0f, 0.1f, 0.25f, 0.5f, 1.0f}) {
                    LineSet a, b;
                    int sa = 0, sb = 0;
                    const bool ra = DetectLines(axis, p, float(t), ratio, 4, a, sa);
                    const bool rb = DetectLinesFromProfile(profile, float(t), ratio, 4, b, sb);
                    QCOMPARE(rb, ra);
                    QCOMPARE(b, a);
                    QCOMPARE(sb, sa);
                }
        }
    }

    // One thread or eight: the same settings on both axes; progress counts
    // every combination.
    void searchSameOnAnyThreadCount()
    {
        const QImage big = EnlargedPixelArt(20, 14, 8, 2, 5);
        for (Axis axis : {Axis::X, Axis::Y}) {
            int thr[2] = {10, 10};
            float ratio[2] = {0.25f, 0.25f};
            double q[2] = {0, 0};
            const int threads[2] = {1, 8};
            for (int k = 0; k < 2; ++k) {
                QThreadPool pool;
                pool.setMaxThreadCount(threads[k]);
                // thr and ratio start at 10 and 0.25 and are written by result(); the task count
                // must follow the thread count given.
                GridSearch search(axis, big, 4, thr[k], ratio[k], &pool, threads[k]);
                QCOMPARE(search.taskCount(), threads[k]);
                QVERIFY(search.result(thr[k], ratio[k], &q[k]));
                // After the result, progress equals every combination, whatever the split.
                QCOMPARE(search.progress(), SearchCombinations);
            }
            QCOMPARE(thr[1], thr[0]);
            QCOMPARE(ratio[1], ratio[0]);
            // Quality must match exactly, so the answer may not depend on how the combinations
            // were split across tasks.
            QCOMPARE(q[1], q[0]);
            QVERIFY(q[0] > 0.5);
        }
    }

    // No combination succeeds on a plain picture: the settings stay.
    void searchWithoutResultKeepsSettings()
    {
        QImage plain(40, 40, QImage::Format_RGB32);
        plain.fill(Qt::green);
        int thr = 33;
        float ratio = 0.42f;
        QThreadPool pool;
        // The search reports failure on a plain picture, and the settings passed in must come back
        // unchanged.
        QVERIFY(!SearchBestSettings(Axis::X, plain, 4, thr, ratio, &pool, 3));
        QCOMPARE(thr, 33);
        QCOMPARE(ratio, 0.42f);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestPixelArtGrid)
#include "tst_pixelartgrid.moc"
