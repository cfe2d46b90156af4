// The layout preview picture of known layouts, and the ambient frame with its blur.
#include <QtTest>

#include "printing/drawroutines.h"
#include "printing/layoutpreview.h"
#include "programfonts.h"

namespace {

// A square 1000 px page at 10 px/mm with one 10 x 10 cell design page of 50 px cells.
TPreview squarePage()
{
    // The page is 1000 px a side at 10 px/mm, so 100 mm square, with one page across and one down;
    // ten 50 px cells make the design 500 px, half the page each way.
    TPreview l;
    l.pagewidthReal = l.pageheightReal = 1000;
    l.pixelsPerMmX = l.pixelsPerMmY = 10;
    l.gridWidthPx = l.gridHeightPx = 50;
    l.keyWidthPx = 200;
    l.keyHeightPx = 50;
    l.hpages = l.vpages = 1;
    TMyPage p;
    p.pageNum = 1;
    p.isLeft = p.isTop = true;
    p.cellsX = p.cellsY = 10;
    p.cellXLast = p.cellYLast = 9;
    l.mypages.insert(PagePos(0, 0), p);
    return l;
}

// Counts pixels equal to the given colour by scanning the whole image; the tests only ask whether
// the count is zero.
int countColor(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// Builds a one-pixel-high opaque image whose red channel follows reds, with green and blue zero,
// so the blur tests read a single channel.
QImage rowOf(const QList<int> &reds)
{
    QImage image(int(reds.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < reds.size(); ++x)
        image.setPixel(x, 0, qRgba(reds[x], 0, 0, 255));
    return image;
}

}  // namespace

// Each check compares single pixels, cell sizes, frame sizes or blur results against values worked
// out by hand from the fixtures.
class TestLayoutPreview : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

    // The page fills the 202 x 202 control: sx = sy = 0.202.
    void knownLayout_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("color");
        // At 0.202 the 500 px design spans about 101 px, so (50, 50) lies on it and (150, 40) lies
        // past its right edge on white page.
        QTest::newRow("design") << QPoint(50, 50) << layoutcolors::Design;
        QTest::newRow("right of the design") << QPoint(150, 40) << QColor(Qt::white);
        // With page numbers on, a grey box appears near the bottom of the picture.
        QTest::newRow("page number box") << QPoint(85, 195) << layoutcolors::Grey;
        // keyOffset 600 puts the legend's top near 600 × 0.202 ≈ 121 px; its two 200 px columns
        // span 400 px, about 81 px, so x 40 is inside and x 83 just past the end.
        QTest::newRow("legend under the design") << QPoint(40, 130) << layoutcolors::Legend;
        QTest::newRow("outline") << QPoint(0, 100) << QColor(Qt::black);
        QTest::newRow("end of the legend") << QPoint(83, 130) << QColor(Qt::white);
    }
    void knownLayout()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, color);
        TPreview l = squarePage();
        TMyPage &p = l.mypages[PagePos(0, 0)];
        p.hasKeys = true;
        p.keyOffset = 600;
        p.keycount = 2;  // legend columns under the design
        p.keycols = 1;
        LayoutOptions o;
        o.printRuler = false;
        o.pageNumbers = true;
        o.position = pBottom;
        LayoutPreviewOptions v;
        v.size = QSize(202, 202);
        const QImage picture = DrawLayoutPreview(l, o, v);
        QCOMPARE(picture.pixelColor(at), color);
    }

    void cells_data()
    {
        QTest::addColumn<bool>("exportMode");
        QTest::addColumn<int>("hpages");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<int>("marginLeft");
        // In a 300 × 200 control a square page is limited by the height, 200 px; two pages across
        // share the 300 px width, 150 px each, still square.
        QTest::newRow("one page keeps the page's shape") << true << 1 << QSize(200, 200) << 0;
        QTest::newRow("two across") << true << 2 << QSize(150, 150) << 0;
        // Outside export mode the 5 mm margin, 50 of 1000 px, shrinks at 200/1000 to 10 px; in
        // export mode the margin is 0.
        QTest::newRow("printer margins") << false << 1 << QSize(200, 200) << 10;
    }
    void cells()
    {
        QFETCH(bool, exportMode);
        QFETCH(int, hpages);
        QFETCH(QSize, cell);
        QFETCH(int, marginLeft);
        TPreview l = squarePage();
        l.hpages = hpages;
        LayoutOptions o;
        o.exportMode = exportMode;
        LayoutPreviewOptions v;
        v.size = QSize(300, 200);
        v.marginLeftMm = 5;  // 50 of 1000 px
        const LayoutPreviewCell c = LayoutPreviewCellOf(l, o, v);
        QCOMPARE(QSize(c.width, c.height), cell);
        QCOMPARE(c.marginLeft, marginLeft);
        const QImage picture = DrawLayoutPreview(l, o, v);
        QCOMPARE(countColor(picture, layoutcolors::Margins) > 0, !exportMode);
    }

    void pageKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("color");
        QTest::newRow("title") << int(psBookHeader) << layoutcolors::Grey;
        QTest::newRow("contents") << int(psContents) << layoutcolors::Grey;
        QTest::newRow("stitch steps") << int(psStitchList) << layoutcolors::StitchSteps;
        QTest::newRow("labels") << int(psLabels) << layoutcolors::Labels;
        QTest::newRow("back stitches") << int(psBackStitchOnly) << layoutcolors::BackStitchDesign;
    }
    void pageKinds()
    {
        QFETCH(int, kind);
        QFETCH(QColor, color);
        TPreview l = squarePage();
        TMyPage &p = l.mypages[PagePos(0, 0)];
        p.PrintStitches = TPrintStitches(kind);
        // Only the back-stitch copy keeps its 10 × 10 cells, so (20, 20) lies on its design; the
        // other kinds get no cells.
        if (kind != psBackStitchOnly)
            p.cellsX = p.cellsY = 0;
        p.hasKeys = true;  // a back-stitch copy still shows no legend
        // Legend rows and columns are set so that the zero Legend count shows these page kinds
        // leave the legend out, not that it was empty.
        p.keycount = p.keycols = 2;
        LayoutOptions o;
        o.printRuler = false;
        // Page numbers are off, yet the picture must still contain PageNumber colour.
        o.pageNumbers = false;
        LayoutPreviewOptions v;
        v.size = QSize(202, 202);
        const QImage picture = DrawLayoutPreview(l, o, v);
        QCOMPARE(picture.pixelColor(20, 20), color);
        QCOMPARE(countColor(picture, layoutcolors::Legend), 0);
        QVERIFY(countColor(picture, layoutcolors::PageNumber) > 0);
    }

    void ambientFrameScale_data()
    {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("frame");
        // A large design falls from scale 10 to 8 and a small one keeps 10; a 9000-cell-wide
        // design falls to 1 though 3 was asked.
        QTest::newRow("falls back to 8") << QSize(800, 600) << 10 << 8 << 116;
        QTest::newRow("small design keeps its scale") << QSize(40, 30) << 10 << 10 << 144;
        QTest::newRow("scale 1 whatever its size") << QSize(9000, 10) << 3 << 1 << 15;
    }
    void ambientFrameScale()
    {
        QFETCH(QSize, cells);
        QFETCH(int, scale);
        QFETCH(int, taken);
        QFETCH(int, frame);
        int f = 0;
        QCOMPARE(AmbientFrameScale(cells, scale, 35, 2.5, &f), taken);
        QCOMPARE(f, frame);
    }

    // A 2 x 2 design with a 2 px frame: frame pixels continue towards the centre (2, 2).
    void ambientFrameEdges()
    {
        QImage design(2, 2, QImage::Format_ARGB32);
        design.setPixel(0, 0, 0xFF100000);
        design.setPixel(1, 0, 0xFF200000);
        design.setPixel(0, 1, 0xFF300000);
        design.setPixel(1, 1, 0xFF400000);
        const QImage out = BuildAmbientFrameBitmap(design, 1, 0, 1, 1);
        // The design sits at 2 to 3 in both directions, with two frame pixels on each side.
        QCOMPARE(out.size(), QSize(6, 6));
        // Corners copy the nearest design corner and side pixels the nearest design edge pixel:
        // (5, 2) copies design (1, 0), (2, 5) copies (0, 1).
        QCOMPARE(out.pixel(0, 0), 0xFF100000u);
        QCOMPARE(out.pixel(5, 5), 0xFF400000u);
        QCOMPARE(out.pixel(5, 2), 0xFF200000u);
        QCOMPARE(out.pixel(2, 5), 0xFF300000u);
        QCOMPARE(out.pixel(3, 3), 0xFF400000u);  // the design itself
        QVERIFY(BuildAmbientFrameBitmap(QImage(), 2, 1, 1, 1).isNull());
        QCOMPARE(BuildAmbientFrameBitmap(design, 3, 0, 1, 0).size(), QSize(6, 6));  // no grid: no frame
    }

    void blur_data()
    {
        QTest::addColumn<QList<int>>("reds");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("radius 0 keeps the picture") << QList<int>{0, 10, 20} << 0 << QList<int>{0, 10, 20};
        // At the ends the window is cut to the pixels that exist and divided by their count: (0 +
        // 10) / 2 = 5, (10 + 20) / 2 = 15.
        QTest::newRow("window cut at the edges") << QList<int>{0, 10, 20} << 1 << QList<int>{5, 10, 15};
        // Each window sums to at most 1 over 2 or 3 pixels, which truncates to 0.
        QTest::newRow("integer division") << QList<int>{0, 0, 1, 0} << 1 << QList<int>{0, 0, 0, 0};
        // A radius past both ends averages all three pixels everywhere: 18 / 3 = 6.
        QTest::newRow("window wider than the picture") << QList<int>{3, 6, 9} << 5 << QList<int>{6, 6, 6};
    }
    void blur()
    {
        QFETCH(QList<int>, reds);
        QFETCH(int, radius);
        QFETCH(QList<int>, expected);
        QImage image = rowOf(reds);
        BoxBlurInPlace(image, radius);
        for (int x = 0; x < expected.size(); ++x) {
            QCOMPARE(qRed(image.pixel(x, 0)), expected[x]);
            QCOMPARE(qAlpha(image.pixel(x, 0)), 255);
        }
    }

    // Two dimensions against the plain definition, on a picture with every channel different.
    void blurMatchesWindowMean()
    {
        QImage image(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                image.setPixel(x, y, qRgba(x * 37 % 256, y * 53 % 256, (x * y * 11) % 256, 100 + x + y));
        QImage blurred = image;
        BoxBlurInPlace(blurred, 2);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // sum holds alpha, red, green, blue in that order; n counts the pixels in the
                // window, incremented with each u.
                int sum[4] = {0, 0, 0, 0}, n = 0;
                // The window is clamped to rows 0 to 4 and columns 0 to 6, the same
                // cut-at-the-edges rule as the one-row cases.
                for (int v = std::max(0, y - 2); v <= std::min(4, y + 2); ++v)
                    for (int u = std::max(0, x - 2); u <= std::min(6, x + 2); ++u, ++n) {
                        const QRgb p = image.pixel(u, v);
                        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                    }
                // Each channel is the truncated mean of its window; qRgba takes red, green, blue,
                // then alpha, so sum[0] goes last.
                QCOMPARE(blurred.pixel(x, y), qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n));
            }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestLayoutPreview)
#include "tst_layoutpreview.moc"
