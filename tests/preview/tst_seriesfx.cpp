// The overlays of special thread series and where the effects pass lays them.
#include <QtTest>

#include "preview/seriesfx.h"
#include "previewscene.h"

namespace {
// Scans every pixel and returns the largest alpha, or 0 for an image with no pixels; alphaCaps
// checks it against each overlay's cap, and effectPlaces uses it to check that a star is brightest
// at its centre.
int maxAlpha(const QImage &img)
{
    int m = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            m = std::max(m, qAlpha(img.pixel(x, y)));
    return m;
}
// Adds up the alpha of every pixel in a 64-bit total, which measures how much an overlay covers; a
// 30 x 30 overlay sums to at most 900 * 255 = 229500.
qint64 alphaSum(const QImage &img)
{
    qint64 s = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            s += qAlpha(img.pixel(x, y));
    return s;
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner runs once per row that
// partner adds, reading the row's columns through QFETCH.
class TestSeriesFx : public QObject {
    Q_OBJECT
private slots:
    void alphaCaps_data();
    void alphaCaps();
    void glowMargins_data();
    void glowMargins();
    void effectOfColour();
    void auroraFollowsThreadLightness();
    void hsv_data();
    void hsv();
    void effectsPass();
    void effectPlaces_data();
    void effectPlaces();
};

// Each overlay kind gets a row for a 14-pixel and a 35-pixel cell, so 12 rows in all; cap is the
// highest alpha allowed, and reached demands that it be hit exactly, which only the two metallic
// stars (190 and 255) must do.
void TestSeriesFx::alphaCaps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("reached");
    for (int cell : {14, 35}) {
        QTest::addRow("metallic star %d", cell) << int(fxMetallicStar) << cell << 190 << true;
        QTest::addRow("metallic star strong %d", cell) << int(fxMetallicStarStrong) << cell << 255 << true;
        QTest::addRow("fairy dust %d", cell) << int(fxFairyDust) << cell << 170 << false;
        QTest::addRow("glitter dots %d", cell) << int(fxGlitterDots) << cell << 255 << false;
        QTest::addRow("rainbow dots %d", cell) << int(fxGlitterRainbowDots) << cell << 255 << false;
        QTest::addRow("aurora star %d", cell) << int(fxAuroraStar) << cell << 255 << false;
    }
}

void TestSeriesFx::alphaCaps()
{
    QFETCH(int, kind);
    QFETCH(int, cell);
    QFETCH(int, cap);
    QFETCH(bool, reached);
    // The default branch makes the aurora star, the only kind left in the data; the strong star
    // gets the same 1.6 strength that effectsPass hands to DrawEffects.
    QImage o;
    switch (kind) {
    case fxMetallicStar: o = MakeMetallicStar(cell, cell); break;
    case fxMetallicStarStrong: o = MakeMetallicStarStrong(cell, cell, 1.6f); break;
    case fxFairyDust: o = MakeFairyDust(cell, cell); break;
    case fxGlitterDots: o = MakeGlitterDots(cell, cell, qRgb(200, 0, 0)); break;
    case fxGlitterRainbowDots: o = MakeGlitterRainbowDots(cell, cell); break;
    default: o = MakeAuroraStar(cell, cell, qRgb(255, 255, 255)); break;
    }
    QCOMPARE(o.size(), QSize(cell, cell));
    const int m = maxAlpha(o);
    // The message prints the maximum found, so a failure shows by how much the cap was passed.
    QVERIFY2(m <= cap, qPrintable(QString::number(m)));
    // The floor of 60 rejects an overlay that is almost blank, which would pass any cap.
    QVERIFY(m > 60);
    // After the exact-cap check, the loop requires every pixel with alpha 0 to be 0 as a whole, so
    // a transparent pixel carries no colour.
    if (reached)
        QCOMPARE(m, cap);
    // Untouched pixels stay transparent black.
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            if (qAlpha(o.pixel(x, y)) == 0)
                QCOMPARE(o.pixel(x, y), 0u);
}

// Expected GlowMargin values: 3 for cells of 5 and 14 pixels, 5 for 20, and 7 for a 40 x 28
// knitting cell.
void TestSeriesFx::glowMargins_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("margin");
    QTest::newRow("5") << 5 << 5 << 3;
    QTest::newRow("14") << 14 << 14 << 3;
    QTest::newRow("20") << 20 << 20 << 5;
    QTest::newRow("knitting 40 x 28") << 40 << 28 << 7;
}

void TestSeriesFx::glowMargins()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, margin);
    // The glow image is the cell grown by the margin on every side, e.g. 20 + 2 * 5 = 30 pixels
    // square, so it can spill onto neighbouring cells.
    QCOMPARE(GlowMargin(w, h), margin);
    const QImage g = MakeGlow(w, h, qRgb(10, 10, 200));
    QCOMPARE(g.size(), QSize(w + 2 * margin, h + 2 * margin));
    // Strongest over the stitch, fading toward the rim.
    QVERIFY(qAlpha(g.pixel(g.width() / 2, g.height() / 2)) > qAlpha(g.pixel(0, g.height() / 2)));
}

// Registers six colours under keys 100 + v for effect values 0, 1, 4, 7, 8 and -1, then expects 1,
// 4 and 7 back unchanged, but 0 for the stored 8 and -1, for a key not in the dictionary and for a
// null dictionary.
void TestSeriesFx::effectOfColour()
{
    TColorDictionary colors;
    for (int v : {0, 1, 4, 7, 8, -1}) {
        TColorInfo c;
        c.colorEffectGlitter = v;
        // For v = -1 the key is 99, which the check for TColor32(99) below relies on.
        colors.add(TColor32(quint32(100 + v)), c);
    }
    QCOMPARE(GetGlitterEffect(&colors, TColor32(100)), 0);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(101)), 1);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(104)), 4);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(107)), 7);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(108)), 0);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(99)), 0);
    QCOMPARE(GetGlitterEffect(&colors, TColor32(5)), 0);
    QCOMPARE(GetGlitterEffect(nullptr, TColor32(101)), 0);
}

// A black thread must still give a visible aurora star, and a white thread's star must carry more
// total alpha than the black one's.
void TestSeriesFx::auroraFollowsThreadLightness()
{
    const qint64 black = alphaSum(MakeAuroraStar(30, 30, qRgb(0, 0, 0)));
    const qint64 white = alphaSum(MakeAuroraStar(30, 30, qRgb(255, 255, 255)));
    QVERIFY(black > 0);
    QVERIFY(white > black);
}

// Hue, saturation and value all run from 0 to 1, with hue in whole turns: 1/3 is green, 2/3 blue,
// and 1.0 wraps back to red. A value of 0.5 gives channel 0x80, since 0.5 * 255 = 127.5 is
// expected to come out as 128.
void TestSeriesFx::hsv_data()
{
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("v");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("red") << 0.0f << 1.0f << 1.0f << 0xFFFF0000u;
    QTest::newRow("green") << float(1.0 / 3) << 1.0f << 1.0f << 0xFF00FF00u;
    QTest::newRow("blue") << float(2.0 / 3) << 1.0f << 1.0f << 0xFF0000FFu;
    QTest::newRow("grey") << 0.4f << 0.0f << 0.5f << 0xFF808080u;
    QTest::newRow("hue 1 wraps") << 1.0f << 1.0f << 1.0f << 0xFFFF0000u;
    QTest::newRow("magenta half") << float(5.0 / 6) << 1.0f << 0.5f << 0xFF800080u;
}

void TestSeriesFx::hsv()
{
    QFETCH(float, h);
    QFETCH(float, s);
    QFETCH(float, v);
    QFETCH(quint32, argb);
    // Both conversions must agree on each row: HsvToColor32 returns packed ARGB with the given
    // alpha, and HsvToRgb writes the channels through its reference arguments.
    QCOMPARE(HsvToColor32(h, s, v, 255), argb);
    int r, g, b;
    HsvToRgb(h, s, v, r, g, b);
    QCOMPARE(qRgb(r, g, b), argb);
}

// Draws effects over a 4 x 2 design on an opaque black base of 14-pixel cells; only the full cell
// whose colour has an effect and whose symbol is in use may change.
void TestSeriesFx::effectsPass()
{
    const TColor Gold = TColor::fromRgb(200, 170, 40);
    const TColor Green = TColor::fromRgb(20, 160, 40);
    const TColor Hidden = TColor::fromRgb(90, 90, 200);
    PreviewScene s(4, 2);
    s.addColor(Gold, fxMetallicStar);
    s.addColor(Green, fxGlow);
    // The false marks the symbol as unused, so cell (3, 1) must come out the same as the base.
    s.addColor(Hidden, fxMetallicStar, false);  // its symbol is not in use
    s.cell(1, 0, Gold);
    s.cell(0, 1, Green);  // at the picture's edge: the halo is clipped
    s.cell(3, 1, Hidden);
    // Quarter coordinates run at twice the cell grid, so (6, 0) is the top-left quarter of cell
    // (3, 0).
    s.quarterAt(6, 0, Gold);  // quarter-only cell (3, 0): no overlay

    const int W = 14;
    QImage base(4 * W, 2 * W, QImage::Format_ARGB32);
    // Opaque black makes any overlay pixel show up as a change from the base.
    base.fill(qRgb(0, 0, 0));
    QImage img = base;
    DrawEffects(img, s.final, s.colors, s.used, s.background, W, W, 1.6f);
    QVERIFY(cellOf(img, 1, 0, W, W) != cellOf(base, 1, 0, W, W));
    QCOMPARE(cellOf(img, 3, 0, W, W), cellOf(base, 3, 0, W, W));
    QCOMPARE(cellOf(img, 3, 1, W, W), cellOf(base, 3, 1, W, W));
    // Cell (2, 0) holds no stitch and lies beyond the 3-pixel glow margin of a 14-pixel cell from
    // cell (0, 1), so it must stay untouched.
    QCOMPARE(cellOf(img, 2, 0, W, W), cellOf(base, 2, 0, W, W));
    // The glow reaches over the neighbouring cell.
    QVERIFY(img.pixel(W + 1, W + W / 2) != base.pixel(W + 1, W + W / 2));

}


// Where each overlay shines and in which colour, on a 40 x 30 cell for the
// thread colour (200, 40, 60): the stars centred at (0.35 W, 0.30 H), the
// glow around the cell shading to (40, 255, 210) toward its rim, the dots at
// their table's points, the fairy dust's blobs on their ring. The values
// follow the formulas in double precision; single-precision steps may move
// a channel by one or two.
void TestSeriesFx::effectPlaces_data()
{
    // Each row names an overlay kind, a pixel in it, and the ARGB value expected there.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");
    // The star centre works out to (14, 9) on a 40 x 30 cell, where the metallic star hits its cap
    // of 190; ten pixels right or six down its alpha drops to 23 or 47, and the far corner is
    // transparent black.
    QTest::newRow("metallic (14, 9)") << int(fxMetallicStar) << QPoint(14, 9) << qRgba(255, 255, 255, 190);
    QTest::newRow("metallic (24, 9)") << int(fxMetallicStar) << QPoint(24, 9) << qRgba(255, 255, 255, 23);
    QTest::newRow("metallic (14, 15)") << int(fxMetallicStar) << QPoint(14, 15) << qRgba(255, 255, 255, 47);
    QTest::newRow("metallic (39, 29)") << int(fxMetallicStar) << QPoint(39, 29) << qRgba(0, 0, 0, 0);
    // The strong star keeps the same shape but reaches 255 at the centre, with roughly double the
    // alpha at the same offsets.
    QTest::newRow("strong (14, 9)") << int(fxMetallicStarStrong) << QPoint(14, 9) << qRgba(255, 255, 255, 255);
    QTest::newRow("strong (24, 9)") << int(fxMetallicStarStrong) << QPoint(24, 9) << qRgba(255, 255, 255, 46);
    QTest::newRow("strong (14, 15)") << int(fxMetallicStarStrong) << QPoint(14, 15) << qRgba(255, 255, 255, 78);
    QTest::newRow("strong (39, 29)") << int(fxMetallicStarStrong) << QPoint(39, 29) << qRgba(0, 0, 0, 0);
    // Around the centre the aurora's hue changes with direction while its alpha falls from 202 to
    // about 128.
    QTest::newRow("aurora (14, 9)") << int(fxAuroraStar) << QPoint(14, 9) << qRgba(0, 255, 255, 202);
    QTest::newRow("aurora (24, 9)") << int(fxAuroraStar) << QPoint(24, 9) << qRgba(0, 226, 226, 128);
    QTest::newRow("aurora (4, 9)") << int(fxAuroraStar) << QPoint(4, 9) << qRgba(226, 0, 0, 128);
    QTest::newRow("aurora (14, 19)") << int(fxAuroraStar) << QPoint(14, 19) << qRgba(113, 0, 226, 128);
    QTest::newRow("aurora (20, 15)") << int(fxAuroraStar) << QPoint(20, 15) << qRgba(0, 58, 230, 114);
    // With a margin of 7 the glow image is 54 x 44, so (27, 22) is its centre, (53, 22) its last
    // column with colour moved toward the rim tint, and (0, 0) a transparent corner.
    QTest::newRow("glow (27, 22)") << int(fxGlow) << QPoint(27, 22) << qRgba(198, 101, 111, 74);
    QTest::newRow("glow (40, 22)") << int(fxGlow) << QPoint(40, 22) << qRgba(198, 101, 111, 183);
    QTest::newRow("glow (53, 22)") << int(fxGlow) << QPoint(53, 22) << qRgba(104, 173, 153, 8);
    QTest::newRow("glow (27, 2)") << int(fxGlow) << QPoint(27, 2) << qRgba(152, 133, 129, 78);
    QTest::newRow("glow (0, 0)") << int(fxGlow) << QPoint(0, 0) << qRgba(0, 0, 0, 0);
    // Each glitter dot is the same opaque light tint of the thread, and (20, 3), between dots,
    // stays transparent.
    QTest::newRow("gdots (7, 6)") << int(fxGlitterDots) << QPoint(7, 6) << qRgba(250, 234, 236, 255);
    QTest::newRow("gdots (28, 5)") << int(fxGlitterDots) << QPoint(28, 5) << qRgba(250, 234, 236, 255);
    QTest::newRow("gdots (11, 16)") << int(fxGlitterDots) << QPoint(11, 16) << qRgba(250, 234, 236, 255);
    QTest::newRow("gdots (20, 3)") << int(fxGlitterDots) << QPoint(20, 3) << qRgba(0, 0, 0, 0);
    // The rainbow dots take their own hues, since MakeGlitterRainbowDots receives no thread
    // colour.
    QTest::newRow("rdots (8, 6)") << int(fxGlitterRainbowDots) << QPoint(8, 6) << qRgba(255, 140, 140, 255);
    QTest::newRow("rdots (32, 5)") << int(fxGlitterRainbowDots) << QPoint(32, 5) << qRgba(255, 217, 140, 255);
    QTest::newRow("rdots (28, 12)") << int(fxGlitterRainbowDots) << QPoint(28, 12) << qRgba(217, 255, 140, 255);
    QTest::newRow("rdots (11, 15)") << int(fxGlitterRainbowDots) << QPoint(11, 15) << qRgba(140, 255, 140, 255);
    QTest::newRow("fairy (19, 14)") << int(fxFairyDust) << QPoint(19, 14) << qRgba(231, 228, 242, 158);
    QTest::newRow("fairy (27, 14)") << int(fxFairyDust) << QPoint(27, 14) << qRgba(254, 177, 111, 103);
    QTest::newRow("fairy (23, 21)") << int(fxFairyDust) << QPoint(23, 21) << qRgba(183, 253, 110, 104);
    QTest::newRow("fairy (16, 21)") << int(fxFairyDust) << QPoint(16, 21) << qRgba(110, 254, 178, 104);
    QTest::newRow("fairy (19, 3)") << int(fxFairyDust) << QPoint(19, 3) << qRgba(232, 185, 243, 3);
}

// Builds the row's overlay on a 40 x 30 cell for the thread (200, 40, 60) and samples one pixel.
void TestSeriesFx::effectPlaces()
{
    QFETCH(int, kind);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    constexpr int W = 40, H = 30;
    const quint32 thread = qRgb(200, 40, 60);
    QImage o;
    switch (kind) {
    case fxMetallicStar: o = MakeMetallicStar(W, H); break;
    case fxMetallicStarStrong: o = MakeMetallicStarStrong(W, H, 1.6f); break;
    case fxAuroraStar: o = MakeAuroraStar(W, H, thread); break;
    case fxGlow: o = MakeGlow(W, H, thread); break;
    case fxGlitterDots: o = MakeGlitterDots(W, H, thread); break;
    case fxGlitterRainbowDots: o = MakeGlitterRainbowDots(W, H); break;
    // The default branch makes the fairy dust, the only kind left in the data.
    default: o = MakeFairyDust(W, H); break;
    }
    const QRgb got = o.pixel(at);
    // Each of the four channels may be off by up to 2; the message lists both colours in alpha,
    // red, green, blue order.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    QVERIFY2(near(qAlpha(got), qAlpha(expected)) && near(qRed(got), qRed(expected)) &&
                 near(qGreen(got), qGreen(expected)) && near(qBlue(got), qBlue(expected)),
             qPrintable(QStringLiteral("(%1, %2, %3, %4) instead of (%5, %6, %7, %8)")
                            .arg(qAlpha(got)).arg(qRed(got)).arg(qGreen(got)).arg(qBlue(got))
                            .arg(qAlpha(expected)).arg(qRed(expected)).arg(qGreen(expected)).arg(qBlue(expected))));
    // The stars are brightest at their centre.
    if (kind == fxMetallicStar || kind == fxMetallicStarStrong || kind == fxAuroraStar)
        QCOMPARE(qAlpha(o.pixel(14, 9)), maxAlpha(o));
}

#include "testmain.h"
// The moc output is included right after this line because the Q_OBJECT class is declared in this
// .cpp rather than in a header.
VELMORA_TEST_GUILESS_MAIN(TestSeriesFx)
#include "tst_seriesfx.moc"
