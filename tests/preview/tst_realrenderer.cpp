// The realistic renderer: cell sizes, the tint, which stitches it draws and
// where, the back-stitch cache, and stopping or restarting a run.
#include <QtTest>

#include "previewscene.h"

namespace {
const TColor Red = TColor::fromRgb(200, 30, 40);
const TColor Blue = TColor::fromRgb(20, 40, 190);
const TColor White = TColor::fromRgb(255, 255, 255);

QImage render(const PreviewScene &s, int px, RealPreviewRenderer *use = nullptr)
{
    RealPreviewRenderer own;
    RealPreviewRenderer &r = use ? *use : own;
    r.RealPreviewPixelSize = px;
    r.DrawBitmap(s.source());
    return r.picture();
}

// Mean of a channel over a rectangle.
double mean(const QImage &img, const QRect &rect, int (*channel)(QRgb))
{
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += channel(img.pixel(x, y));
    return sum / (rect.width() * rect.height());
}
}  // namespace

class TestRealRenderer : public QObject {
    Q_OBJECT
private slots:
    void colourConversions();
    void cellSizes_data();
    void cellSizes();
    void tintFormula_data();
    void tintFormula();
    void emptyDesignIsTintedFabric();
    void skipRules_data();
    void skipRules();
    void quartersOnOddCells();
    void knittingDrawsNoQuartersOrBackStitches();
    void secondAtlasRow();
    void knotsAndBackStitches();
    void verticalBackStitches_data();
    void verticalBackStitches();
    void stopAndRestart();
    void tooLargeForMemory();
};

void TestRealRenderer::colourConversions()
{
    QCOMPARE(ColorToARGB(0x00332211u), 0xFF112233u);  // window colour: red lowest
    QCOMPARE(ColorToARGB(0x80112233u), 0xFF112233u);  // already ARGB: made opaque
    QCOMPARE(OpaqueKey(0x00112233u), 0xFF112233u);
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 255, 255, 255));
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));  // transparent: not counted
    QCOMPARE(MeanLuminance(img), 1.0f);
    QCOMPARE(MeanLuminance(QImage()), 0.5f);
}

void TestRealRenderer::cellSizes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    for (int px : {14, 15, 35, 45})
        QTest::addRow("square %d", px) << 0 << px << px << px;
    // Knitting cells are 0.7 times as high, rounded half to even.
    QTest::newRow("knitting 14") << 1 << 14 << 14 << 10;
    QTest::newRow("knitting 15") << 1 << 15 << 15 << 10;
    QTest::newRow("knitting 35") << 1 << 35 << 35 << 24;
    QTest::newRow("knitting 45") << 1 << 45 << 45 << 31;
    QTest::newRow("below the bar") << 0 << 2 << 5 << 5;
    QTest::newRow("above the bar") << 0 << 80 << 50 << 50;
}

void TestRealRenderer::cellSizes()
{
    QFETCH(int, shape);
    QFETCH(int, px);
    QFETCH(int, w);
    QFETCH(int, h);
    PreviewScene s(3, 2);
    s.shape = shape;
    s.cell(1, 1, s.addColor(Red));
    RealPreviewRenderer r;
    QCOMPARE(render(s, px, &r).size(), QSize(3 * w, 2 * h));
    QCOMPARE(r.FCellWidth, w);
    QCOMPARE(r.FCellHeight, h);
    QVERIFY(!r.working);
}

void TestRealRenderer::tintFormula_data()
{
    QTest::addColumn<int>("texel");
    QTest::addColumn<float>("mean");
    QTest::addColumn<int>("thread");
    QTest::addColumn<int>("expected");
    const float half = float(128 / 255.0);
    QTest::newRow("the mean gives the thread") << 128 << half << 77 << 77;
    QTest::newRow("darker scales to black") << 64 << 0.5f << 200 << 100;
    QTest::newRow("black stays black") << 0 << 0.5f << 200 << 0;
    QTest::newRow("lighter toward white") << 128 << 0.5f << 100 << 101;
    QTest::newRow("white is white") << 255 << 0.5f << 100 << 255;
    // The mid-tone is kept within 0.08 .. 0.92.
    QTest::newRow("low mean raised") << 10 << 0.0f << 200 << 98;
    QTest::newRow("high mean lowered") << 250 << 1.0f << 100 << 217;
}

void TestRealRenderer::tintFormula()
{
    QFETCH(int, texel);
    QFETCH(float, mean);
    QFETCH(int, thread);
    QFETCH(int, expected);
    QImage t(1, 1, QImage::Format_ARGB32);
    t.setPixel(0, 0, qRgba(texel, texel, texel, 77));
    TintTexture(t, qRgb(thread, thread, thread), mean);
    QCOMPARE(qRed(t.pixel(0, 0)), expected);
    QCOMPARE(qAlpha(t.pixel(0, 0)), 77);
    // A transparent texel is left alone.
    t.setPixel(0, 0, qRgba(texel, texel, texel, 0));
    TintTexture(t, qRgb(thread, thread, thread), mean);
    QCOMPARE(t.pixel(0, 0), qRgba(texel, texel, texel, 0));
}

void TestRealRenderer::emptyDesignIsTintedFabric()
{
    PreviewScene s(4, 3);
    s.background = TColor32(0xFF80C0FFu);
    s.final.fill(s.background.value);
    s.quarter.fill(s.background.value);
    s.addColor(Red, 5);  // an effect colour that no cell uses changes nothing
    const QImage img = render(s, 14);
    const QImage first = cellOf(img, 0, 0, 14, 14);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(cellOf(img, x, y, 14, 14), first);
    // Tinted by the background: blue strongest, every pixel opaque.
    QVERIFY(mean(first, first.rect(), qBlue) > mean(first, first.rect(), qRed) + 40);
    QCOMPARE(qAlpha(first.pixel(7, 7)), 255);
}

void TestRealRenderer::skipRules_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("symbol in use") << 0 << true << true;
    QTest::newRow("no symbol") << -1 << true << false;
    QTest::newRow("symbol not in use") << 0 << false << false;
}

void TestRealRenderer::skipRules()
{
    QFETCH(int, symbol);
    QFETCH(bool, used);
    QFETCH(bool, drawn);
    PreviewScene s(4, 1);
    s.addColor(Red, 0, used, symbol);
    s.cell(0, 0, Red);
    s.quarterAt(2, 0, Red);                         // top-left quarter of cell 1
    s.knots << TFrenchKnot{QPoint(7, 1), Red, 0};  // centre of cell 3: drawn whatever the symbol
    const QImage img = render(s, 14);
    const QImage fabric = cellOf(img, 2, 0, 14, 14);
    QCOMPARE(cellOf(img, 0, 0, 14, 14) != fabric, drawn);
    QCOMPARE(img.copy(14, 0, 7, 7) != fabric.copy(0, 0, 7, 7), drawn);
    QVERIFY(mean(img, QRect(47, 5, 4, 4), qRed) > mean(img, QRect(47, 5, 4, 4), qBlue) + 40);
}

void TestRealRenderer::quartersOnOddCells()
{
    // With 15-pixel cells the quarters are 7 pixels: at 0 and 7; the last
    // column and row keep what is beneath.
    PreviewScene s(2, 1);
    s.addColor(Blue);
    s.quarterAt(1, 0, Blue);  // top-right quarter of cell 0
    const QImage img = render(s, 15);
    const QImage fabric = cellOf(img, 1, 0, 15, 15);
    QVERIFY(img.copy(7, 0, 7, 7) != fabric.copy(7, 0, 7, 7));
    QCOMPARE(img.copy(14, 0, 1, 15), fabric.copy(14, 0, 1, 15));
    QCOMPARE(img.copy(0, 0, 7, 15), fabric.copy(0, 0, 7, 15));
    QCOMPARE(img.copy(0, 7, 15, 8), fabric.copy(0, 7, 15, 8));
    QVERIFY(mean(img, QRect(7, 0, 7, 7), qBlue) > mean(img, QRect(7, 0, 7, 7), qRed) + 40);
}

void TestRealRenderer::knittingDrawsNoQuartersOrBackStitches()
{
    PreviewScene s(3, 2);
    s.shape = 1;
    s.addColor(Red);
    s.quarterAt(0, 0, Red);
    s.backs << TBackStitch{QPoint(0, 2), QPoint(6, 2), Red, 0};
    s.knots << TFrenchKnot{QPoint(3, 3), Red, 0};
    RealPreviewRenderer r;
    const QImage img = render(s, 14, &r);
    const QImage fabric = cellOf(img, 2, 1, 14, 10);
    QCOMPARE(cellOf(img, 0, 0, 14, 10), fabric);
    QVERIFY(r.backdic().isEmpty());
    QVERIFY(cellOf(img, 1, 1, 14, 10) != fabric);  // the knot on the centre of cell (1, 1)
}

void TestRealRenderer::secondAtlasRow()
{
    // 101 colours: the last one's tile lies in the atlas's second row.
    PreviewScene s(101, 1);
    for (int i = 0; i < 101; ++i) {
        const TColor c = TColor::fromRgb(i == 100 ? 250 : i, 10, i == 100 ? 10 : 200);
        s.addColor(c);
        s.cell(i, 0, c);
    }
    const QImage img = render(s, 6);
    QVERIFY(mean(img, QRect(600, 0, 6, 6), qRed) > mean(img, QRect(600, 0, 6, 6), qBlue) + 60);
    QVERIFY(mean(img, QRect(594, 0, 6, 6), qBlue) > mean(img, QRect(594, 0, 6, 6), qRed));
}

void TestRealRenderer::knotsAndBackStitches()
{
    PreviewScene s(6, 6);
    s.addColor(Red);
    s.addColor(Blue);
    // Two equal stitches share a picture; another colour gets its own; a
    // stitch without length is skipped.
    s.backs << TBackStitch{QPoint(0, 2), QPoint(4, 2), Red, 0} << TBackStitch{QPoint(4, 6), QPoint(0, 6), Red, 1}
            << TBackStitch{QPoint(0, 10), QPoint(4, 10), Blue, 2} << TBackStitch{QPoint(3, 3), QPoint(3, 3), Red, 3};
    RealPreviewRenderer r;
    QImage img = render(s, 14, &r);
    QCOMPARE(r.backdic().size(), 2);
    // The thread runs along the line through (0..28, 14) and (0..28, 42).
    QVERIFY(mean(img, QRect(4, 13, 20, 2), qRed) > mean(img, QRect(4, 13, 20, 2), qBlue) + 60);
    QVERIFY(mean(img, QRect(4, 41, 20, 2), qRed) > mean(img, QRect(4, 41, 20, 2), qBlue) + 60);
    QVERIFY(mean(img, QRect(4, 69, 20, 2), qBlue) > mean(img, QRect(4, 69, 20, 2), qRed) + 60);
    QVERIFY(mean(img, QRect(40, 13, 20, 2), qRed) > 150);  // beyond its end: fabric

    // A Rhodes stitch draws every stitch in the Rhode's colour.
    auto rhode = std::make_shared<TRhode>();
    rhode->color = Blue;
    rhode->stitches << TBackStitch{QPoint(6, 6), QPoint(10, 10), Red, 0};
    s.backs.clear();
    s.rhodes << rhode;
    img = render(s, 14, &r);
    QVERIFY(mean(img, QRect(55, 55, 3, 3), qBlue) > mean(img, QRect(55, 55, 3, 3), qRed) + 60);
    // A knot on the design's corner is centred on it, clipped by the picture.
    s.rhodes.clear();
    s.knots << TFrenchKnot{QPoint(0, 0), Red, 0};
    img = render(s, 14, &r);
    QVERIFY(mean(img, QRect(0, 0, 3, 3), qRed) > mean(img, QRect(0, 0, 3, 3), qBlue) + 60);
}

// A vertical stitch has no left end: it is placed from its first point,
// whichever way it runs. The thread covers the rows between its points (a
// row more or less where the turned picture rounds), never a stitch length
// beyond either end.
void TestRealRenderer::verticalBackStitches_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("px");
    QTest::addColumn<QRect>("drawn");  // the pixels that differ from the bare fabric
    // 14-pixel cells: points 2 and 8 are pixel rows 14 and 56.
    QTest::newRow("top to bottom") << QPoint(3, 2) << QPoint(3, 8) << 14 << QRect(20, 14, 4, 42);
    QTest::newRow("bottom to top") << QPoint(3, 8) << QPoint(3, 2) << 14 << QRect(19, 15, 4, 42);
    QTest::newRow("half a cell down") << QPoint(4, 5) << QPoint(4, 6) << 14 << QRect(27, 35, 4, 7);
    QTest::newRow("half a cell up") << QPoint(4, 6) << QPoint(4, 5) << 14 << QRect(26, 36, 4, 7);
    QTest::newRow("odd cells, down") << QPoint(2, 1) << QPoint(2, 7) << 15 << QRect(13, 7, 5, 45);
    QTest::newRow("odd cells, up") << QPoint(2, 7) << QPoint(2, 1) << 15 << QRect(13, 9, 5, 44);
}

void TestRealRenderer::verticalBackStitches()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, px);
    QFETCH(QRect, drawn);
    PreviewScene s(5, 8);
    s.addColor(Red);
    const QImage fabric = render(s, px);
    s.backs << TBackStitch{from, to, Red, 0};
    const QImage img = render(s, px);
    QRect changed;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fabric.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QCOMPARE(changed, drawn);
}

void TestRealRenderer::stopAndRestart()
{
    PreviewScene s(8, 8);
    s.addColor(Red, 5);  // glitter dots
    for (int i = 0; i < 8; ++i)
        s.cell(i, i, Red);

    RealPreviewRenderer reference;
    const QImage at20 = render(s, 20, &reference);

    // A zoom change during a run renders once more at the new size; the
    // glitter is laid on once.
    RealPreviewRenderer r;
    r.progressInterval = 0;
    int calls = 0;
    r.progress = [&](double) {
        if (++calls == 3) {
            r.RealPreviewPixelSize = 20;
            r.restart = true;
        }
    };
    QCOMPARE(render(s, 14, &r), at20);
    QCOMPARE(r.FCellWidth, 20);
    QVERIFY(!r.working && !r.restart);

    // Closing stops the run at its next check point.
    RealPreviewRenderer c;
    c.progressInterval = 0;
    c.progress = [&](double) { c.closeform = true; };
    c.RealPreviewPixelSize = 14;
    QCOMPARE(c.DrawBitmap(s.source()), RealPreviewRenderer::Stopped);
    QVERIFY(!c.working);
    // The next run clears the request.
    c.progress = nullptr;
    QCOMPARE(c.DrawBitmap(s.source()), RealPreviewRenderer::Completed);
}

void TestRealRenderer::tooLargeForMemory()
{
    PreviewScene s(1, 1);
    StitchRaster huge;
    huge.width = 100000;
    huge.height = 100000;
    huge.pixels.assign(1, s.background.value);  // never read: the picture fails first
    RealPreviewSource src = s.source();
    src.finalBitmap = &huge;
    RealPreviewRenderer r;
    r.RealPreviewPixelSize = 50;
    QVERIFY_THROWS_EXCEPTION(PreviewMemoryError, r.DrawBitmap(src));
    QVERIFY(!r.working);
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestRealRenderer)
#include "tst_realrenderer.moc"
