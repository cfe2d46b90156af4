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
#include "preview/stitchtextures.h"
#include "pagerecorder.h"

namespace {

// A 10 x 10 design of empty cells on a 1000 x 1000 px page picture with 20 px
// cells: the first page of its layout, and a painter for it.
struct SmallPage {
    TStitch doc;
    StitchColorStore store{&doc};
    DesignModel model{&store};
    TPreview layout;
    DesignPageOptions po;
    QImage image{1000, 1000, QImage::Format_RGB32};

    SmallPage()
    {
        doc.BackGroundColor = TColor32(0xFFFFFFFFu);
        model.FinalBitmap.resize(10, 10, doc.BackGroundColor.value);
        model.QBitmap.resize(20, 20, doc.BackGroundColor.value);
        LayoutOptions lo;
        lo.dpi = 254;
        lo.exportWidth = lo.exportHeight = 1000;
        lo.jpegGrid100 = 2000;
        lo.pageNumbers = false;
        lo.imageWidth = lo.imageHeight = 10;
        layout.calc(lo);
        po.pageNumbers = false;
        po.printGrid = po.printRuler = false;
        image.fill(Qt::white);
    }
    const TMyPage &page() const { return layout.mypages.first(); }
};

}  // namespace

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

    // The colour mark of a back stitch sits two thirds of a cell (20 px) from
    // its start along the stitch, the offset rounded down: a filled circle of
    // the stitch's colour, 21 px across.
    void backStitchMarkAlongTheStitch_data()
    {
        QTest::addColumn<QPoint>("from");  // half cells
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("offset");  // mark centre from the start, px
        QTest::newRow("right") << QPoint(4, 4) << QPoint(12, 4) << QPoint(13, 0);
        QTest::newRow("left: rounded down") << QPoint(12, 4) << QPoint(4, 4) << QPoint(-14, 0);
        QTest::newRow("down") << QPoint(4, 4) << QPoint(4, 12) << QPoint(0, 13);
        QTest::newRow("diagonal") << QPoint(4, 4) << QPoint(12, 12) << QPoint(9, 9);
        QTest::newRow("up and left") << QPoint(12, 12) << QPoint(4, 4) << QPoint(-10, -10);
    }
    void backStitchMarkAlongTheStitch()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, offset);
        SmallPage s;
        TBackStitch stitch;
        stitch.FromPoint = from;
        stitch.ToPoint = to;
        stitch.Color = TColor::fromRgb(255, 0, 0);
        QPoint start;
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintBackStitchLine(s.page(), stitch, false, TColor(), true);
            start = painter.gridOrigin(s.page()) + from * 10;
        }
        const QPoint centre = start + offset;
        // Off the line on both sides of the centre: inside the circle.
        const QPoint across = offset.x() == 0 ? QPoint(6, 0) : offset.y() == 0 ? QPoint(0, 6) : QPoint(4, -4);
        QCOMPARE(s.image.pixelColor(centre + across), QColor(255, 0, 0));
        QCOMPARE(s.image.pixelColor(centre - across), QColor(255, 0, 0));
        // Beside the start point, 6 px off the line, is outside the circle.
        QCOMPARE(s.image.pixelColor(start + across), QColor(Qt::white));
        QCOMPARE(s.image.pixelColor(start - across), QColor(Qt::white));
    }

    // A stitch that goes on from the end of the one before in the same colour
    // gets no mark of its own.
    void backStitchMarkWhereALineStarts_data()
    {
        QTest::addColumn<QPoint>("from");  // the second stitch's start, half cells; it runs 8 to the right
        QTest::addColumn<bool>("sameColour");
        QTest::addColumn<bool>("marked");
        QTest::newRow("goes on") << QPoint(12, 4) << true << false;
        QTest::newRow("goes on in another colour") << QPoint(12, 4) << false << true;
        QTest::newRow("starts elsewhere") << QPoint(12, 8) << true << true;
    }
    void backStitchMarkWhereALineStarts()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, sameColour);
        QFETCH(bool, marked);
        SmallPage s;
        TBackStitch a, b;
        a.FromPoint = QPoint(4, 4);
        a.ToPoint = QPoint(12, 4);
        a.Color = TColor::fromRgb(255, 0, 0);
        b.FromPoint = from;
        b.ToPoint = from + QPoint(8, 0);
        b.Color = sameColour ? a.Color : TColor::fromRgb(0, 0, 255);
        QPoint start;
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintBackStitchLine(s.page(), a, false, TColor(), true);
            painter.PrintBackStitchLine(s.page(), b, false, TColor(), true);
            start = painter.gridOrigin(s.page()) + from * 10;
        }
        const QColor line(b.Color.red(), b.Color.green(), b.Color.blue());
        QCOMPARE(s.image.pixelColor(start + QPoint(13, 6)), marked ? line : QColor(Qt::white));
    }

    // With symbol background colours a back stitch is drawn in its colour's
    // symbol background.
    void backStitchLineColour_data()
    {
        QTest::addColumn<bool>("symbolBackgrounds");
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("thread colour") << false << true << QColor(255, 0, 0);
        QTest::newRow("symbol background") << true << true << QColor(0, 128, 0);
        QTest::newRow("colour not in the table") << true << false << QColor(255, 0, 0);
    }
    void backStitchLineColour()
    {
        QFETCH(bool, symbolBackgrounds);
        QFETCH(bool, inTable);
        QFETCH(QColor, colour);
        SmallPage s;
        s.po.useSymbolBackgroundColors = symbolBackgrounds;
        TBackStitch stitch;
        stitch.FromPoint = QPoint(4, 4);
        stitch.ToPoint = QPoint(12, 4);
        stitch.Color = TColor::fromRgb(255, 0, 0);
        if (inTable) {
            TColorInfo e;
            e.symbolBackgroundColor = ColorKey(TColor::fromRgb(0, 128, 0));
            s.doc.Colors.add(ColorKey(stitch.Color), e);
        }
        QPoint origin;
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintBackStitchLine(s.page(), stitch, false, TColor(), true);
            origin = painter.gridOrigin(s.page());
        }
        QCOMPARE(s.image.pixelColor(origin + QPoint(100, 40)), colour);  // on the line, clear of the mark
    }

    // A page without cells gets no grid and no ruler.
    void gridAndRulerNeedCells_data()
    {
        QTest::addColumn<int>("cellsX");
        QTest::addColumn<int>("cellsY");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("no columns") << 0 << 5 << false;
        QTest::newRow("no rows") << 5 << 0 << false;
        QTest::newRow("one cell") << 1 << 1 << true;
    }
    void gridAndRulerNeedCells()
    {
        QFETCH(int, cellsX);
        QFETCH(int, cellsY);
        QFETCH(bool, drawn);
        SmallPage s;
        s.po.printGrid = s.po.printRuler = true;
        TMyPage page = s.page();
        page.cellsX = cellsX;
        page.cellsY = cellsY;
        RecordingTarget target(1000, 1000, 254);
        QPainter &p = target.newPage();
        DesignPagePainter(p, s.layout, s.doc, s.model, s.po).PrintGridAndRuler(page);
        QString error;
        target.finish(&error);
        // One line per grid line and ruler tick: two lines across and two down.
        QCOMPARE(target.page(0).lines.size(), drawn ? 8 : 0);
    }

    // The mystery background fills the grid, whatever the picture's size.
    void mysteryBackgroundOfOnePixel()
    {
        SmallPage s;
        QImage &picture = FImages().ImageMysteryBackground;
        const QImage kept = picture;
        picture = QImage(1, 1, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintMysteryBackground(s.page());
            const QRect g = painter.gridRect(s.page());
            p.end();
            QCOMPARE(s.image.pixelColor(g.center()), QColor(0, 0, 255));
            QCOMPARE(s.image.pixelColor(g.topLeft() - QPoint(1, 1)), QColor(Qt::white));
        }
        picture = kept;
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
