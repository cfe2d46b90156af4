// The texture store and the geometry of back stitches: keys, strips and
// their turning.
#include <QtTest>

#include "preview/stitchtextures.h"

class TestStitchTextures : public QObject {
    Q_OBJECT
private slots:
    void texturesHaveTheirSizes();
    void fuchsiaKeyAndPngAlpha();
    void backRecFromPoints_data();
    void backRecFromPoints();
    void stripEndsAndRotation_data();
    void stripEndsAndRotation();
    void zeroLengthStitchHasNoImage();
};

void TestStitchTextures::texturesHaveTheirSizes()
{
    const TFImages &i = FImages();
    QCOMPARE(i.ImageCross.size(), QSize(97, 97));
    QCOMPARE(i.ImageQuarter.size(), QSize(49, 49));
    QCOMPARE(i.ImageBack.size(), QSize(97, 97));
    QCOMPARE(i.ImageBackM.size(), QSize(97, 97));
    QCOMPARE(i.ImageFrenchKnot.size(), QSize(97, 97));
    QCOMPARE(i.ImageBackGround.size(), QSize(100, 100));
    QCOMPARE(i.ImageMysteryBackground.size(), QSize(911, 914));
    QVERIFY(i.crossIsPng && i.quarterIsPng);
    QVERIFY(!i.ImageCross.hasAlphaChannel());
    // The knot and the back-stitch pieces have thread in the middle and fuchsia at the corners.
    for (const QImage *img : {&i.ImageBack, &i.ImageBackM, &i.ImageFrenchKnot}) {
        QCOMPARE(img->pixel(0, 0) | 0xFF000000u, FuchsiaKey);
        QVERIFY((img->pixel(48, 48) | 0xFF000000u) != FuchsiaKey);
    }
    // The middle piece runs across the whole width, so copies join.
    QVERIFY((i.ImageBackM.pixel(0, 48) | 0xFF000000u) != FuchsiaKey);
    QVERIFY((i.ImageBackM.pixel(96, 48) | 0xFF000000u) != FuchsiaKey);
}

void TestStitchTextures::fuchsiaKeyAndPngAlpha()
{
    QImage bmp(3, 1, QImage::Format_RGB32);
    bmp.setPixel(0, 0, qRgb(255, 0, 255));
    bmp.setPixel(1, 0, qRgb(255, 1, 255));
    bmp.setPixel(2, 0, qRgb(10, 20, 30));
    const QImage keyed = FuchsiaKeyToAlpha(bmp);
    QCOMPARE(keyed.pixel(0, 0), 0x00FF00FFu);  // transparent, colour bits kept
    QCOMPARE(keyed.pixel(1, 0), qRgba(255, 1, 255, 255));
    QCOMPARE(keyed.pixel(2, 0), qRgba(10, 20, 30, 255));

    QImage withAlpha(2, 1, QImage::Format_ARGB32);
    withAlpha.setPixel(0, 0, qRgba(1, 2, 3, 40));
    withAlpha.setPixel(1, 0, qRgba(4, 5, 6, 255));
    QImage out;
    PngToBitmap32(withAlpha, out);
    QCOMPARE(out.pixel(0, 0), qRgba(1, 2, 3, 40));
    PngToBitmap32(bmp, out);
    QCOMPARE(out.pixel(0, 0), qRgba(255, 0, 255, 255));  // no alpha channel: opaque
}

void TestStitchTextures::backRecFromPoints_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("angle");
    QTest::newRow("horizontal") << QPoint(0, 0) << QPoint(4, 0) << 2.0 << 0.0;
    QTest::newRow("horizontal, points exchanged") << QPoint(4, 0) << QPoint(0, 0) << 2.0 << 0.0;
    QTest::newRow("diagonal down") << QPoint(0, 0) << QPoint(2, 2) << std::sqrt(8.0) / 2 << 45.0;
    QTest::newRow("diagonal, exchanged") << QPoint(2, 2) << QPoint(0, 0) << std::sqrt(8.0) / 2 << 45.0;
    QTest::newRow("diagonal up") << QPoint(0, 2) << QPoint(2, 0) << std::sqrt(8.0) / 2 << -45.0;
    QTest::newRow("vertical down") << QPoint(1, 0) << QPoint(1, 4) << 2.0 << 90.0;
    QTest::newRow("vertical up keeps order") << QPoint(1, 4) << QPoint(1, 0) << 2.0 << -90.0;
    QTest::newRow("one step") << QPoint(3, 3) << QPoint(4, 3) << 0.5 << 0.0;
}

void TestStitchTextures::backRecFromPoints()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, q);
    QFETCH(double, length);
    QFETCH(double, angle);
    const TBackRec r = BackRecFromPoints(p, q);
    QCOMPARE(r.length, length);
    QVERIFY2(std::abs(r.angle - angle) < 1e-9, qPrintable(QString::number(r.angle)));
    // Exchanged points give the same key, except for vertical stitches.
    if (p.x() != q.x())
        QVERIFY(BackRecFromPoints(q, p) == r);
}

void TestStitchTextures::stripEndsAndRotation_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    // A horizontal strip is only padded to a square: its ends at mid-height.
    QTest::newRow("horizontal 2 cells") << QPoint(0, 0) << QPoint(4, 0) << 14 << 28 << QPoint(0, 14) << QPoint(0, 0);
    // A one-step strip is narrower than high: the ends lie inside the square.
    QTest::newRow("one step") << QPoint(0, 0) << QPoint(1, 0) << 14 << 14 << QPoint(3, 7) << QPoint(11, 7);
    // Straight down: the left end turns to the top.
    QTest::newRow("vertical") << QPoint(0, 0) << QPoint(0, 4) << 14 << 28 << QPoint(13, 0) << QPoint(0, 0);
}

void TestStitchTextures::stripEndsAndRotation()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, q);
    QFETCH(int, cell);
    QFETCH(int, side);
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    const TRotateRec r = BuildBackStitchImage(p, q, cell, cell);
    QCOMPARE(r.imagerotated.size(), QSize(side, side));
    QCOMPARE(r.p1, p1);
    QCOMPARE(r.p2, p2);  // (0, 0) when the right end lies outside the square
    // Thread at the start point's neighbourhood, fuchsia in a far corner.
    const QPoint inside = p1 + (p.y() == q.y() ? QPoint(2, 0) : QPoint(0, 2));
    QVERIFY((r.imagerotated.pixel(inside) | 0xFF000000u) != FuchsiaKey);
    QCOMPARE(r.imagerotated.pixel(side - 1, side - 1) | 0xFF000000u, FuchsiaKey);

    // The turn by 45 degrees keeps the square and maps the left end onto a
    // pixel of the upper-left part.
    QImage strip(20, 6, QImage::Format_ARGB32);
    strip.fill(qRgb(1, 2, 3));
    const TRotateRec d = RotateBackStitchImage(strip, 45);
    QCOMPARE(strip.size(), QSize(20, 20));
    QCOMPARE(d.imagerotated.size(), QSize(20, 20));
    QVERIFY(d.p1.x() < 10 && d.p1.y() < 10);
    QCOMPARE(d.imagerotated.pixel(10, 10), qRgb(1, 2, 3));
}

void TestStitchTextures::zeroLengthStitchHasNoImage()
{
    QVERIFY(BuildBackStitchImage(QPoint(3, 3), QPoint(3, 3), 14, 14).imagerotated.isNull());
    QCOMPARE(BackRecFromPoints(QPoint(3, 3), QPoint(3, 3)).length, 0.0);
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestStitchTextures)
#include "tst_stitchtextures.moc"
