// Units, colour adjustments, line clipping and what a design page draws.
#include <QPainter>
#include <QtTest>

#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "printing/designpage.h"
#include "printing/drawroutines.h"
#include "printing/pagetarget.h"
#include "printing/printunits.h"

class TestPrintDrawing : public QObject {
    Q_OBJECT
private slots:
    void units()
    {
        QCOMPARE(printunits::PictureFontHeight(300 / 25.4, 12), 47);
        QCOMPARE(printunits::PictureFontHeight(300 / 25.4, 6), 24);  // 23.6
        QCOMPARE(printunits::GetPrintGridPx(2.54, 300), 30.0);
        QCOMPARE(printunits::GetPrintGridPx100(2.54, 300), 3000);
        QFont f;
        printunits::SetCanvasFontSize(f, 12, true, 300 / 25.4, 300);
        QCOMPARE(f.pixelSize(), 47);
    }

    void clipping_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QPoint>("a2");
        QTest::addColumn<QPoint>("b2");
        QTest::newRow("both left") << QPoint(-10, 5) << QPoint(-5, 50) << false << QPoint(-10, 5) << QPoint(-5, 50);
        QTest::newRow("inside") << QPoint(10, 20) << QPoint(30, 40) << true << QPoint(10, 20) << QPoint(30, 40);
        QTest::newRow("across keeps direction")
            << QPoint(150, 50) << QPoint(-50, 50) << true << QPoint(100, 50) << QPoint(0, 50);
        QTest::newRow("diagonal") << QPoint(-10, -10) << QPoint(110, 110) << true << QPoint(0, 0) << QPoint(100, 100);
        QTest::newRow("vertical") << QPoint(50, -20) << QPoint(50, 120) << true << QPoint(50, 0) << QPoint(50, 100);
        QTest::newRow("edge belongs") << QPoint(100, 0) << QPoint(100, 100) << true << QPoint(100, 0) << QPoint(100, 100);
        QTest::newRow("integer cut") << QPoint(-1, 0) << QPoint(2, 3) << true << QPoint(0, 1) << QPoint(2, 3);
        QTest::newRow("misses corner") << QPoint(-20, 90) << QPoint(20, 130) << false << QPoint() << QPoint();
    }
    void clipping()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(bool, inside);
        QFETCH(QPoint, a2);
        QFETCH(QPoint, b2);
        QCOMPARE(ClipLineToRectInPlace(a, b, 0, 0, 100, 100), inside);
        if (inside || a2 != QPoint() || b2 != QPoint()) {
            QCOMPARE(a, a2);
            QCOMPARE(b, b2);
        }
    }

    void brightness_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QColor>("in");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QColor>("out");
        QTest::newRow("gray of red") << "gray" << QColor(255, 0, 0) << 0 << QColor(85, 85, 85);
        QTest::newRow("brighten black") << "bright" << QColor(0, 0, 0) << 50 << QColor(128, 128, 128);
        QTest::newRow("brighten negative is 50") << "bright" << QColor(0, 0, 0) << -3 << QColor(128, 128, 128);
        QTest::newRow("brighten 100") << "bright" << QColor(10, 20, 30) << 100 << QColor(255, 255, 255);
        QTest::newRow("darken white") << "dark" << QColor(255, 255, 255) << 50 << QColor(128, 128, 128);
        QTest::newRow("darken half to even") << "dark" << QColor(1, 3, 5) << 50 << QColor(0, 2, 2);
    }
    void brightness()
    {
        QFETCH(QString, op);
        QFETCH(QColor, in);
        QFETCH(int, percent);
        QFETCH(QColor, out);
        const TColor c = TColor::fromRgb(in.red(), in.green(), in.blue());
        const TColor r = op == QLatin1String("gray")     ? GrayOf(c)
                         : op == QLatin1String("bright") ? BrightenColor(c, percent)
                                                         : DarkenColor(c, percent);
        QCOMPARE(QColor(r.red(), r.green(), r.blue()), out);
    }
    void brightnessAbove100Throws()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BrightenColor(TColor(0), 101));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DarkenColor(TColor(0), 101));
    }

    void gridLineClasses_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("cls");
        QTest::newRow("0") << 0 << int(GridLineClass::Thick);
        QTest::newRow("40") << 40 << int(GridLineClass::Thick);
        QTest::newRow("45") << 45 << int(GridLineClass::Medium);
        QTest::newRow("37") << 37 << int(GridLineClass::Thin);
        QTest::newRow("41") << 41 << int(GridLineClass::Thin);
    }
    void gridLineClasses()
    {
        QFETCH(int, number);
        QFETCH(int, cls);
        QCOMPARE(int(GridLineClassOf(number)), cls);
    }

    // A 3 x 3 design, one red cell in the middle, a knot on the design's
    // bottom-right corner, 20 px cells, ruler bands of 100 px.
    void designPageLayers()
    {
        TStitch doc;
        doc.BackGroundColor = TColor32(0xFFFFFFFFu);
        doc.setGridPrintThickLineColor(TColor::fromRgb(0, 0, 255));
        doc.setGridPrintThinLineColor(TColor::fromRgb(0, 255, 0));
        doc.setGridPrintMediumLineColor(TColor::fromRgb(0, 255, 0));
        StitchColorStore store(&doc);
        DesignModel model(&store);
        model.FinalBitmap.resize(3, 3, doc.BackGroundColor.value);
        model.QBitmap.resize(6, 6, doc.BackGroundColor.value);
        const TColor red = TColor::fromRgb(255, 0, 0);
        model.FinalBitmap.at(1, 1) = KeyToCell(ColorKey(red));
        TFrenchKnot knot;
        knot.Center = QPoint(6, 6);
        knot.Color = TColor::fromRgb(0, 0, 0);
        model.DesignFrenchKnots << knot;

        LayoutOptions lo;
        lo.dpi = 254;
        lo.exportWidth = 1000;
        lo.exportHeight = 1000;
        lo.jpegGrid100 = 2000;
        lo.pageNumbers = false;
        lo.imageWidth = lo.imageHeight = 3;
        TPreview layout;
        QVERIFY(layout.calc(lo).isEmpty());
        DesignPageOptions po;
        po.pageNumbers = false;
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            DesignPagePainter(p, layout, doc, model, po).PrintDesignPage(layout.mypages.first());
        }
        const QPoint o(100, 110);  // ruler band; head height 10
        QCOMPARE(image.pixelColor(o + QPoint(30, 30)), QColor(255, 0, 0));   // the red cell
        QCOMPARE(image.pixelColor(o + QPoint(10, 10)), QColor(255, 255, 255));  // an empty cell stays white
        QCOMPARE(image.pixelColor(o + QPoint(10, 0)), QColor(0, 0, 255));   // line 0 is thick
        QCOMPARE(image.pixelColor(o + QPoint(10, 20)), QColor(0, 255, 0));  // line 1 is thin
        QCOMPARE(image.pixelColor(o + QPoint(58, 58)), QColor(0, 0, 0));    // the corner knot is printed
    }

    void pictureTargetHandsOverEveryPage()
    {
        QList<int> seen;
        PicturePageTarget t(50, 40, 300, [&](const QImage &img, int index, QString *) {
            seen << index;
            return img.size() == QSize(50, 40) && img.pixelColor(30, 30) == QColor(Qt::white);
        });
        t.newPage();
        t.newPage().fillRect(0, 0, 10, 10, Qt::black);
        QString error;
        QVERIFY(t.finish(&error));
        QCOMPARE(seen, QList<int>({0, 1}));
    }
};

QTEST_MAIN(TestPrintDrawing)
#include "tst_printdrawing.moc"
