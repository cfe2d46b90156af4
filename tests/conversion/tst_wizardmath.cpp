// The picture wizard's arithmetic: stitch counts, aspect fitting, the crop
// rectangle's drags, the size limit, the ghost size and the zoom by rows.
#include <QTest>

#include "conversion/wizardmath.h"

using namespace wizardmath;

class TestWizardMath : public QObject {
    Q_OBJECT
private slots:
    void pixelForSize_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("stitches");
        QTest::newRow("250 mm at 1.8") << 1.8 << 250.0 << 138;
        QTest::newRow("exact 180 at 1.8") << 1.8 << 180.0 << 100;
        QTest::newRow("below one grid") << 2.0 << 1.9 << 0;
        QTest::newRow("no grid") << 0.0 << 100.0 << 0;
    }
    void pixelForSize()
    {
        QFETCH(double, grid);
        QFETCH(double, size);
        QFETCH(int, stitches);
        QCOMPARE(CalcPixelForSize(grid, size), stitches);
    }

    void fitRect_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("n");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("3000x2000 at 300") << QSize(3000, 2000) << 300 << QSize(300, 200);
        QTest::newRow("3000x2000 at 301") << QSize(3000, 2000) << 301 << QSize(301, 200);
        QTest::newRow("portrait") << QSize(2000, 3000) << 300 << QSize(200, 300);
        QTest::newRow("square") << QSize(500, 500) << 120 << QSize(120, 120);
    }
    void fitRect()
    {
        QFETCH(QSize, source);
        QFETCH(int, n);
        QFETCH(QSize, expected);
        QCOMPARE(FitRectToAspect(QRect(QPoint(), source), QRect(0, 0, n, n)), QRect(QPoint(0, 0), expected));
        QCOMPARE(StitchSize(source, n), expected);
    }

    // A picture far narrower than the count still gives one row of stitches.
    void narrowPictureKeepsOneStitch()
    {
        QCOMPARE(FitRectToAspect(QRect(0, 0, 1000, 3), QRect(0, 0, 300, 300)).height(), 0);
        QCOMPARE(StitchSize(QSize(1000, 3), 300), QSize(300, 1));
    }

    void stitchRange_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("max");
        QTest::newRow("wide") << QSize(40000, 10) << 32767;
        QTest::newRow("limit") << QSize(32767, 10) << 32767;
        QTest::newRow("normal") << QSize(640, 480) << 640;
        QTest::newRow("tiny") << QSize(1, 1) << 2;
    }
    void stitchRange()
    {
        QFETCH(QSize, picture);
        QFETCH(int, max);
        QCOMPARE(MaxStitches(picture), max);
    }

    void initialStitches()
    {
        QCOMPARE(InitialStitches(true, 1.8, 250, 50), 138);
        QCOMPARE(InitialStitches(false, 1.8, 250, 50), 100);
    }

    void sizeInMm()
    {
        QCOMPARE(SizeInMm(180, QSize(138, 28)), QSize(249, 51));
        QCOMPARE(SizeInMm(200, QSize(100, 50)), QSize(200, 100));
    }

    void sizeLabelColor_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QSize>("designMm");
        QTest::addColumn<uint>("color");
        QTest::newRow("free") << false << QSize(249, 51) << 0xFFFFFFu;
        QTest::newRow("fits") << true << QSize(249, 49) << 9568157u;
        QTest::newRow("too high") << true << QSize(249, 51) << 12107775u;
        QTest::newRow("room to spare wins") << true << QSize(200, 51) << 8576511u;
    }
    void sizeLabelColor()
    {
        QFETCH(bool, fixed);
        QFETCH(QSize, designMm);
        QFETCH(uint, color);
        QCOMPARE(SizeLabelColor(fixed, QSizeF(250, 50), 1.8, designMm), quint32(color));
    }

    void pixelLimit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("7071 square") << QSize(7071, 7071) << true;
        QTest::newRow("7072 x 7071") << QSize(7072, 7071) << false;
        QTest::newRow("empty") << QSize() << false;
    }
    void pixelLimit()
    {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        QCOMPARE(PictureSizeAccepted(size), accepted);
    }

    void ghostSize_data()
    {
        QTest::addColumn<QSize>("adjusted");
        QTest::addColumn<QSize>("ghost");
        QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(1920, 1440);
        QTest::newRow("1920x1080 stays") << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("1921x100") << QSize(1921, 100) << QSize(1920, 99);
        QTest::newRow("portrait") << QSize(1000, 4000) << QSize(480, 1920);
    }
    void ghostSize()
    {
        QFETCH(QSize, adjusted);
        QFETCH(QSize, ghost);
        QCOMPARE(GhostSize(adjusted), ghost);
    }

    void zoomByRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("index");
        QTest::newRow("250") << 250 << 1;
        QTest::newRow("249") << 249 << 2;
        QTest::newRow("150") << 150 << 2;
        QTest::newRow("149") << 149 << 6;
    }
    void zoomByRows()
    {
        QFETCH(int, rows);
        QFETCH(int, index);
        QCOMPARE(ZoomIndexForRows(rows), index);
    }

    void zoomLabel_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1.0 << "100%";
        QTest::newRow("third") << 1.0 / 3 << "33%";
        QTest::newRow("1.25") << 1.25 << "125%";
    }
    void zoomLabel()
    {
        QFETCH(double, factor);
        QFETCH(QString, label);
        QCOMPARE(ZoomLabel(factor), label);
    }

    void initialCrop()
    {
        // The planned 250 x 50 mm on a 1000 x 1000 picture: full width, a fifth of the height, centred.
        QCOMPARE(InitialCrop(QSize(1000, 1000), true, 250, 50), QRectF(0, 400, 1000, 200));
        QCOMPARE(InitialCrop(QSize(1000, 1000), false, 250, 50), QRectF(0, 0, 1000, 1000));
    }

    void resizeCrop_data()
    {
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QRectF>("expected");
        const QRectF band(0, 400, 1000, 200);
        QTest::newRow("fixed 5:1 right edge in") << band << int(HandleRight) << QPointF(500, 0) << 5.0
                                                 << QRectF(0, 400, 500, 100);
        QTest::newRow("fixed 5:1 bottom-right out is bounded") << QRectF(0, 400, 500, 100)
                                                               << int(HandleRight | HandleBottom) << QPointF(2000, 2000)
                                                               << 5.0 << QRectF(0, 400, 1000, 200);
        QTest::newRow("fixed 5:1 bottom edge") << QRectF(0, 400, 500, 100) << int(HandleBottom) << QPointF(0, 460)
                                               << 5.0 << QRectF(0, 400, 300, 60);
        QTest::newRow("3:2 corner drag") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleBottom)
                                         << QPointF(700, 300) << 1.5 << QRectF(100, 100, 600, 400);
        QTest::newRow("3:2 top-left drag") << QRectF(100, 100, 300, 200) << int(HandleLeft | HandleTop)
                                           << QPointF(-50, 0) << 1.5 << QRectF(0, 33.333333333333336, 400, 266.66666666666663);
        QTest::newRow("free left edge") << QRectF(100, 100, 300, 200) << int(HandleLeft) << QPointF(50, 999)
                                        << 0.0 << QRectF(50, 100, 350, 200);
        QTest::newRow("free never inverted") << QRectF(100, 100, 300, 200) << int(HandleRight) << QPointF(20, 0)
                                             << 0.0 << QRectF(100, 100, 1, 200);
    }
    void resizeCrop()
    {
        QFETCH(QRectF, start);
        QFETCH(int, handle);
        QFETCH(QPointF, point);
        QFETCH(double, aspect);
        QFETCH(QRectF, expected);
        const QRectF r = ResizeCrop(start, handle, point, QRectF(0, 0, 1000, 1000), aspect);
        QVERIFY2(qAbs(r.left() - expected.left()) < 1e-6 && qAbs(r.top() - expected.top()) < 1e-6 &&
                     qAbs(r.width() - expected.width()) < 1e-6 && qAbs(r.height() - expected.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())));
        QVERIFY(QRectF(0, 0, 1000, 1000).contains(r));
    }

    void moveCropStaysInside()
    {
        QCOMPARE(MoveCrop(QRectF(0, 400, 1000, 200), QPointF(50, 900), QRectF(0, 0, 1000, 1000)),
                 QRectF(0, 800, 1000, 200));
    }

    void adjustments()
    {
        QImage p(2, 1, QImage::Format_RGB32);
        p.setPixel(0, 0, qRgb(100, 150, 200));
        p.setPixel(1, 0, qRgb(10, 10, 10));
        QCOMPARE(AdjustPicture(p, 0, 100, 100).pixel(0, 0), qRgb(100, 150, 200));
        QCOMPARE(AdjustPicture(p, 300, 100, 100).pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(AdjustPicture(p, 0, 0, 100).pixel(1, 0), qRgb(128, 128, 128));
        const QRgb grey = AdjustPicture(p, 0, 100, 0).pixel(0, 0);
        QVERIFY(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    }

    void transparentBecomesWhite()
    {
        QImage p(2, 1, QImage::Format_ARGB32);
        p.setPixel(0, 0, qRgba(0, 0, 0, 0));
        p.setPixel(1, 0, qRgba(10, 20, 30, 255));
        MakeOpaqueWhite(p);
        QCOMPARE(p.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(1, 0), qRgb(10, 20, 30));
    }
};

QTEST_GUILESS_MAIN(TestWizardMath)
#include "tst_wizardmath.moc"
