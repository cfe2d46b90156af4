// The overlays of special thread series and where the effects pass lays them.
#include <QtTest>

#include "preview/seriesfx.h"
#include "previewscene.h"

namespace {
int maxAlpha(const QImage &img)
{
    int m = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            m = std::max(m, qAlpha(img.pixel(x, y)));
    return m;
}
qint64 alphaSum(const QImage &img)
{
    qint64 s = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            s += qAlpha(img.pixel(x, y));
    return s;
}
}  // namespace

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
};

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
    QVERIFY2(m <= cap, qPrintable(QString::number(m)));
    QVERIFY(m > 60);
    if (reached)
        QCOMPARE(m, cap);
    // Untouched pixels stay transparent black.
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            if (qAlpha(o.pixel(x, y)) == 0)
                QCOMPARE(o.pixel(x, y), 0u);
}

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
    QCOMPARE(GlowMargin(w, h), margin);
    const QImage g = MakeGlow(w, h, qRgb(10, 10, 200));
    QCOMPARE(g.size(), QSize(w + 2 * margin, h + 2 * margin));
    // Strongest over the stitch, fading toward the rim.
    QVERIFY(qAlpha(g.pixel(g.width() / 2, g.height() / 2)) > qAlpha(g.pixel(0, g.height() / 2)));
}

void TestSeriesFx::effectOfColour()
{
    TColorDictionary colors;
    for (int v : {0, 1, 4, 7, 8, -1}) {
        TColorInfo c;
        c.colorEffectGlitter = v;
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

void TestSeriesFx::auroraFollowsThreadLightness()
{
    const qint64 black = alphaSum(MakeAuroraStar(30, 30, qRgb(0, 0, 0)));
    const qint64 white = alphaSum(MakeAuroraStar(30, 30, qRgb(255, 255, 255)));
    QVERIFY(black > 0);
    QVERIFY(white > black);
}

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
    QCOMPARE(HsvToColor32(h, s, v, 255), argb);
    int r, g, b;
    HsvToRgb(h, s, v, r, g, b);
    QCOMPARE(qRgb(r, g, b), argb);
}

void TestSeriesFx::effectsPass()
{
    const TColor Gold = TColor::fromRgb(200, 170, 40);
    const TColor Green = TColor::fromRgb(20, 160, 40);
    const TColor Hidden = TColor::fromRgb(90, 90, 200);
    PreviewScene s(4, 2);
    s.addColor(Gold, fxMetallicStar);
    s.addColor(Green, fxGlow);
    s.addColor(Hidden, fxMetallicStar, false);  // its symbol is not in use
    s.cell(1, 0, Gold);
    s.cell(0, 1, Green);  // at the picture's edge: the halo is clipped
    s.cell(3, 1, Hidden);
    s.quarterAt(6, 0, Gold);  // quarter-only cell (3, 0): no overlay

    const int W = 14;
    QImage base(4 * W, 2 * W, QImage::Format_ARGB32);
    base.fill(qRgb(0, 0, 0));
    QImage img = base;
    DrawEffects(img, s.final, s.colors, s.used, s.background, W, W, 1.6f);
    QVERIFY(cellOf(img, 1, 0, W, W) != cellOf(base, 1, 0, W, W));
    QCOMPARE(cellOf(img, 3, 0, W, W), cellOf(base, 3, 0, W, W));
    QCOMPARE(cellOf(img, 3, 1, W, W), cellOf(base, 3, 1, W, W));
    QCOMPARE(cellOf(img, 2, 0, W, W), cellOf(base, 2, 0, W, W));
    // The glow reaches over the neighbouring cell.
    QVERIFY(img.pixel(W + 1, W + W / 2) != base.pixel(W + 1, W + W / 2));

}

QTEST_GUILESS_MAIN(TestSeriesFx)
#include "tst_seriesfx.moc"
