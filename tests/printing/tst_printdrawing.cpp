// Units, colour adjustments, line clipping and what a design page draws.
#include <QPainter>
#include <QtTest>

#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "printing/designpage.h"
#include "printing/drawroutines.h"
#include "printing/pagetarget.h"
#include "printing/printunits.h"
#include "preview/stitchtextures.h"
#include "pagerecorder.h"
#include "programfonts.h"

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

// One of four pages of 5 x 5 cells over SmallPage's 10 x 10 design: page i
// at page column i % 2 and page row i / 2, each with its grid origin at
// (30, 30) when the ruler band is 30 px.
TMyPage quarterPage(int i)
{
    TMyPage p;
    p.isLeft = p.isTop = true;
    p.cellsX = p.cellsY = 5;
    p.cellXFirst = (i % 2) * 5;
    p.cellXLast = p.cellXFirst + 4;
    p.cellYFirst = (i / 2) * 5;
    p.cellYLast = p.cellYFirst + 4;
    return p;
}

// The smallest rectangle holding every pixel of the colour (empty when none).
QRect colourBox(const QImage &image, const QColor &colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Where a recorded text's glyphs begin: left edge and top of the font.
QPoint textTopLeft(const DrawnText &t, QPaintDevice *device)
{
    return QPoint(qRound(t.baseline.x()), qRound(t.baseline.y()) - QFontMetrics(t.font, device).ascent());
}

}  // namespace

class TestPrintDrawing : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with: its stand-ins
    // for the faces pages are laid out in, and its own symbol font.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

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
        // Line 0 is thick: 3 px across its place; line 1 is thin: 1 px.
        for (int dy = -2; dy <= 2; ++dy)
            QCOMPARE(image.pixelColor(o + QPoint(10, dy)), qAbs(dy) <= 1 ? QColor(0, 0, 255) : QColor(Qt::white));
        for (int dy = -1; dy <= 1; ++dy)
            QCOMPARE(image.pixelColor(o + QPoint(10, 20 + dy)), dy == 0 ? QColor(0, 255, 0) : QColor(Qt::white));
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
        // Across a straight stitch the black outline is 21 px from edge to edge.
        if (offset.x() == 0 || offset.y() == 0) {
            const QPoint side = offset.x() == 0 ? QPoint(1, 0) : QPoint(0, 1);
            for (const int k : {-1, 1}) {
                QCOMPARE(s.image.pixelColor(centre + side * 10 * k), QColor(Qt::black));
                QCOMPARE(s.image.pixelColor(centre + side * 11 * k), QColor(Qt::white));
            }
        }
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

    // A knot belongs to exactly one page: one whose centre lies on a page's
    // right or bottom edge is drawn on the next page, at that page's grid
    // edge; on the design's own last edge it stays on the last page. The
    // knot is a disc from a third of a cell (6 px) before its centre up to,
    // not including, a third of a cell after it.
    void knotsBelongToOnePage_data()
    {
        QTest::addColumn<QPoint>("centre");  // half cells
        QTest::addColumn<int>("owner");      // quarterPage index
        QTest::addColumn<QPoint>("at");      // centre on the owner's canvas, px
        QTest::newRow("inside") << QPoint(3, 3) << 0 << QPoint(60, 60);
        QTest::newRow("on the left and top edge") << QPoint(0, 0) << 0 << QPoint(30, 30);
        QTest::newRow("half a cell before the right edge") << QPoint(9, 3) << 0 << QPoint(120, 60);
        QTest::newRow("on the right edge") << QPoint(10, 3) << 1 << QPoint(30, 60);
        QTest::newRow("on the bottom edge") << QPoint(3, 10) << 2 << QPoint(60, 30);
        QTest::newRow("on the bottom-right corner") << QPoint(10, 10) << 3 << QPoint(30, 30);
        QTest::newRow("on the design's right edge") << QPoint(20, 3) << 1 << QPoint(130, 60);
        QTest::newRow("on the design's bottom edge") << QPoint(13, 20) << 3 << QPoint(60, 130);
        QTest::newRow("on the design's last corner") << QPoint(20, 20) << 3 << QPoint(130, 130);
    }
    void knotsBelongToOnePage()
    {
        QFETCH(QPoint, centre);
        QFETCH(int, owner);
        QFETCH(QPoint, at);
        const QColor blue(0, 0, 255);
        for (int i = 0; i < 4; ++i) {
            SmallPage s;
            s.layout.RulerBorderPx = 30;
            TFrenchKnot knot;
            knot.Center = centre;
            knot.Color = TColor::fromRgb(0, 0, 255);
            {
                QPainter p(&s.image);
                DesignPagePainter(p, s.layout, s.doc, s.model, s.po).PrintFrenchKnot(quarterPage(i), knot);
            }
            QCOMPARE(colourBox(s.image, blue), i == owner ? QRect(at - QPoint(6, 6), QSize(12, 12)) : QRect());
        }
    }

    // The stitches of a Rhodes stitch next to a page edge, ending on it, are
    // drawn on the page that holds them only: the page across the edge gets
    // neither a dot nor the shape's colour mark. A stitch crossing the edge
    // is cut there on both pages; one running along the edge is on both.
    void rhodesStitchesAtPageEdges_data()
    {
        QTest::addColumn<QList<QLine>>("stitches");  // half cells
        QTest::addColumn<QList<int>>("pages");       // quarterPage indexes that draw something
        QTest::addColumn<QList<QLineF>>("lines");    // on the first of them, px
        QTest::newRow("right of a right edge")
            << QList<QLine>{{10, 2, 14, 6}, {14, 2, 10, 6}, {12, 2, 12, 6}, {10, 4, 14, 4}} << QList<int>{1}
            << QList<QLineF>{{30, 50, 70, 90}, {70, 50, 30, 90}, {50, 50, 50, 90}, {30, 70, 70, 70}};
        QTest::newRow("below a bottom edge") << QList<QLine>{{2, 10, 6, 14}, {6, 10, 2, 14}} << QList<int>{2}
                                             << QList<QLineF>{{50, 30, 90, 70}, {90, 30, 50, 70}};
        QTest::newRow("left of a right edge") << QList<QLine>{{6, 2, 10, 6}, {10, 2, 6, 6}} << QList<int>{0}
                                              << QList<QLineF>{{90, 50, 130, 90}, {130, 50, 90, 90}};
        QTest::newRow("diagonally beyond a corner") << QList<QLine>{{10, 10, 12, 12}} << QList<int>{3}
                                                    << QList<QLineF>{{30, 30, 50, 50}};
        QTest::newRow("across a right edge") << QList<QLine>{{8, 2, 12, 2}} << QList<int>{0, 1}
                                             << QList<QLineF>{{110, 50, 130, 50}};
        QTest::newRow("along a right edge") << QList<QLine>{{10, 2, 10, 6}} << QList<int>{0, 1}
                                            << QList<QLineF>{{130, 50, 130, 90}};
    }
    void rhodesStitchesAtPageEdges()
    {
        QFETCH(QList<QLine>, stitches);
        QFETCH(QList<int>, pages);
        QFETCH(QList<QLineF>, lines);
        SmallPage s;
        s.layout.RulerBorderPx = 30;
        auto shape = std::make_shared<TRhode>();
        shape->color = TColor::fromRgb(255, 0, 0);
        for (const QLine &l : stitches) {
            TBackStitch b;
            b.FromPoint = l.p1();
            b.ToPoint = l.p2();
            b.Color = shape->color;
            shape->stitches << b;
        }
        s.model.DesignRhodes << shape;
        RecordingTarget target(1000, 1000, 254);
        for (int i = 0; i < 4; ++i) {
            QPainter &p = target.newPage();
            DesignPagePainter(p, s.layout, s.doc, s.model, s.po).PrintDesignContent(quarterPage(i));
        }
        QString error;
        target.finish(&error);
        QList<int> drawn;
        for (int i = 0; i < 4; ++i)
            if (target.page(i).items > 0)
                drawn << i;
        QCOMPARE(drawn, pages);
        const DrawnPage &first = target.page(pages.first());
        QCOMPARE(first.lines, lines);
        QCOMPARE(first.items, int(lines.size()) + 1);  // and the shape's one colour mark
    }

    // The colour mark of a back stitch shows the colour's symbol and, like
    // its cells and legend row, the symbol variant: in the variant colour
    // (grey without colours), above or under the symbol as the variant says,
    // never with the Pattern Keeper legend. Stitch from (40, 40) to the
    // right on 20 px cells: mark centre 13 px right of the start.
    void backStitchMarkSymbolAndVariant_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("variants");
        QTest::addColumn<bool>("patternKeeper");
        QTest::addColumn<bool>("useColors");
        QTest::addColumn<QString>("order");       // S: symbol, V: variant
        QTest::addColumn<QColor>("symbolColour");
        QTest::addColumn<QColor>("variantColour");
        QTest::addColumn<int>("series");  // the colour-series filter; the stitch's colour is in series 2
        QTest::newRow("variant under the symbol") << 5 << true << false << true << "VS" << QColor(0, 128, 0)
                                                  << QColor(0, 0, 255) << -1;
        QTest::newRow("variant over the symbol") << 1 << true << false << true << "SV" << QColor(0, 128, 0)
                                                 << QColor(0, 0, 255) << -1;
        QTest::newRow("black and white") << 14 << true << false << false << "VS" << QColor(0, 0, 0)
                                         << QColor(176, 176, 176) << -1;
        QTest::newRow("the colour's series printed") << 5 << true << false << true << "VS" << QColor(0, 128, 0)
                                                     << QColor(0, 0, 255) << 2;
        QTest::newRow("variants not printed") << 5 << false << false << true << "S" << QColor(0, 128, 0) << QColor()
                                              << -1;
        QTest::newRow("Pattern Keeper legend") << 18 << true << true << true << "S" << QColor(0, 128, 0) << QColor()
                                               << -1;
        QTest::newRow("no variant") << 0 << true << false << true << "S" << QColor(0, 128, 0) << QColor() << -1;
    }
    void backStitchMarkSymbolAndVariant()
    {
        QFETCH(int, variant);
        QFETCH(bool, variants);
        QFETCH(bool, patternKeeper);
        QFETCH(bool, useColors);
        QFETCH(QString, order);
        QFETCH(QColor, symbolColour);
        QFETCH(QColor, variantColour);
        QFETCH(int, series);
        SmallPage s;
        s.po.seriesFilter = series;
        s.po.printSymbolVariants = variants;
        s.po.patternKeeper = patternKeeper;
        s.po.useColors = useColors;
        s.doc.PrintSettings.symbolSize = 80;
        s.doc.chars = std::make_shared<TCharacters>(QStringLiteral("AB"));
        s.doc.chars->CharsUsed = {0, 1};
        s.doc.chars->setFontSettings({QStringLiteral("Arial"), fsNone});
        TBackStitch stitch;
        stitch.FromPoint = QPoint(4, 4);
        stitch.ToPoint = QPoint(12, 4);
        stitch.Color = TColor::fromRgb(255, 0, 0);
        TColorInfo e;
        e.symbolIndex = 1;
        e.symbolColor = ColorKey(TColor::fromRgb(0, 128, 0));
        e.symbolVariant = variant;
        e.symbolVariantColor = ColorKey(TColor::fromRgb(0, 0, 255));
        e.colorSeriesMarker = 2;
        s.doc.Colors.add(ColorKey(stitch.Color), e);
        RecordingTarget target(1000, 1000, 254);
        QPainter &p = target.newPage();
        QPoint centre;
        {
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintBackStitchLine(s.page(), stitch, false, TColor(), true);
            centre = painter.gridOrigin(s.page()) + QPoint(40 + 13, 40);
        }
        QString error;
        target.finish(&error);
        QPaintDevice *device = target.pages.front().get();
        TSymbolVariantInfo info;
        FindSymbolVariant(variant, info);
        QString seen;
        for (const DrawnText &t : target.page(0).texts) {
            const QFontMetrics fm(t.font, device);
            if (t.text == QStringLiteral("B")) {
                seen += QLatin1Char('S');
                QCOMPARE(t.color, symbolColour);
                // Two thirds of the cell (13 px) in Liberation Sans, whose ascent
                // and descent round up apart.
                QCOMPARE(fm.height(), 14);
                // Centred on the mark, 9 px higher: 10 px up, 5 % of the cell down.
                QCOMPARE(textTopLeft(t, device), centre - QPoint(fm.horizontalAdvance(t.text) / 2, 14 / 2 + 9));
            } else if (t.text == QString(QChar(char16_t(info.SymbolCode)))) {
                seen += QLatin1Char('V');
                QCOMPARE(t.color, variantColour);
                QCOMPARE(fm.height(), 18);  // 1.35 times the symbol's
                // From the mark's corner: 15 % of the cell right; 10 px up, 8 % down.
                QCOMPARE(textTopLeft(t, device), centre + QPoint(-10 + 3, -10 - 10 + 2));
            } else {
                QFAIL(qPrintable(QStringLiteral("unexpected text ") + t.text));
            }
        }
        QCOMPARE(seen, order);
    }

    // With print colour correction a cell prints its thread's corrected
    // colour; that replaces the symbol background colour too, while a symbol
    // background colour of a thread without correction prints as it is, even
    // when that colour has a correction of its own. Full and quarter cells alike.
    void cellFillWithColourCorrection_data()
    {
        QTest::addColumn<bool>("symbolBackgrounds");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("threadCorrected");
        QTest::addColumn<bool>("backgroundCorrected");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("thread colour") << false << false << true << true << QColor(255, 0, 0);
        QTest::newRow("corrected thread") << false << true << true << true << QColor(10, 20, 30);
        QTest::newRow("thread without correction") << false << true << false << true << QColor(255, 0, 0);
        QTest::newRow("symbol background") << true << false << true << true << QColor(0, 128, 0);
        QTest::newRow("corrected thread over the symbol background")
            << true << true << true << true << QColor(10, 20, 30);
        QTest::newRow("corrected thread, background without correction")
            << true << true << true << false << QColor(10, 20, 30);
        QTest::newRow("symbol background of a thread without correction")
            << true << true << false << true << QColor(0, 128, 0);
    }
    void cellFillWithColourCorrection()
    {
        QFETCH(bool, symbolBackgrounds);
        QFETCH(bool, correction);
        QFETCH(bool, threadCorrected);
        QFETCH(bool, backgroundCorrected);
        QFETCH(QColor, fill);
        SmallPage s;
        s.po.useSymbolBackgroundColors = symbolBackgrounds;
        s.po.cmyk = correction;
        const TColor red = TColor::fromRgb(255, 0, 0), green = TColor::fromRgb(0, 128, 0);
        TColorInfo e;
        e.symbolBackgroundColor = ColorKey(green);
        s.doc.Colors.add(ColorKey(red), e);
        if (threadCorrected)
            s.doc.CMYK.add(ColorKey(red), TCMYK{1, 2, 3, 4, TColor::fromRgb(10, 20, 30)});
        if (backgroundCorrected)
            s.doc.CMYK.add(ColorKey(green), TCMYK{5, 6, 7, 8, TColor::fromRgb(40, 50, 60)});
        s.model.FinalBitmap.at(1, 1) = KeyToCell(ColorKey(red));
        s.model.QBitmap.at(6, 6) = KeyToCell(ColorKey(red));  // cell (3, 3), top-left quarter
        QPoint o;
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintDesignContent(s.page());
            o = painter.gridOrigin(s.page());
        }
        QCOMPARE(s.image.pixelColor(o + QPoint(30, 30)), fill);  // the full cell
        QCOMPARE(s.image.pixelColor(o + QPoint(65, 65)), fill);  // the quarter
        QCOMPARE(s.image.pixelColor(o + QPoint(75, 75)), QColor(Qt::white));  // the cell's other quarters
    }

    // The ambient frame continues the design's colours around the grid, also
    // for a design one cell high or wide; the grid stays white.
    void ambientFrameOfNarrowDesigns_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("one row") << QSize(3, 1);
        QTest::newRow("one column") << QSize(1, 3);
        QTest::newRow("one cell") << QSize(1, 1);
    }
    void ambientFrameOfNarrowDesigns()
    {
        QFETCH(QSize, size);
        SmallPage s;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 0));
        QRect g;
        {
            QPainter p(&s.image);
            DesignPagePainter painter(p, s.layout, s.doc, s.model, s.po);
            painter.PrintAmbientFrame(s.page(), picture);
            g = painter.gridRect(s.page());
        }
        const TMyPage &page = s.page();
        QCOMPARE(s.image.pixelColor(page.xOffcetPx + 2, page.yOffcetPx + 2), QColor(255, 0, 0));
        QCOMPARE(s.image.pixelColor(g.center()), QColor(Qt::white));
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

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintDrawing)
#include "tst_printdrawing.moc"
