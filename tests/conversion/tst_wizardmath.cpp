// The picture wizard's arithmetic: stitch counts, aspect fitting, the crop
// rectangle's drags, the size limit, the ghost size and the zoom by rows.
#include <QTest>

#include "conversion/wizardmath.h"

using namespace wizardmath;

// Every check calls free functions from wizardmath with plain sizes, rectangles and images; no
// window is built, which is why the file ends with the GUI-less main.
class TestWizardMath : public QObject {
    Q_OBJECT
private slots:
    void pixelForSize_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("stitches");
        // 250 / 1.8 is 138.9 and the count is 138: partial stitches are dropped.
        QTest::newRow("250 mm at 1.8") << 1.8 << 250.0 << 138;
        // An exact multiple must give 100, not 99 from a floating-point shortfall.
        QTest::newRow("exact 180 at 1.8") << 1.8 << 180.0 << 100;
        // 1.9 / 2 is 0.95, less than one stitch, so 0.
        QTest::newRow("below one grid") << 2.0 << 1.9 << 0;
        // A zero grid gives 0 stitches instead of a division by zero.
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
        // The longer side takes n and the other keeps the ratio: 300 x 2000 / 3000 = 200.
        QTest::newRow("3000x2000 at 300") << QSize(3000, 2000) << 300 << QSize(300, 200);
        // 301 x 2000 / 3000 is 200.67, which becomes 200: the shorter side is cut, not rounded.
        QTest::newRow("3000x2000 at 301") << QSize(3000, 2000) << 301 << QSize(301, 200);
        // For a portrait the height takes n and the width follows at 200.
        QTest::newRow("portrait") << QSize(2000, 3000) << 300 << QSize(200, 300);
        QTest::newRow("square") << QSize(500, 500) << 120 << QSize(120, 120);
    }
    void fitRect()
    {
        QFETCH(QSize, source);
        QFETCH(int, n);
        QFETCH(QSize, expected);
        // FitRectToAspect and StitchSize must agree on every row.
        QCOMPARE(FitRectToAspect(QRect(QPoint(), source), QRect(0, 0, n, n)), QRect(QPoint(0, 0), expected));
        QCOMPARE(StitchSize(source, n), expected);
    }

    // Equal ratios take the target's width and divide it by the ratio: 15
    // and 55 for 3 : 11, where the height times the ratio would give 14.
    void fitRectEqualRatios()
    {
        QCOMPARE(FitRectToAspect(QRect(0, 0, 3, 11), QRect(0, 0, 15, 55)), QRect(0, 0, 15, 55));
        // 6 : 11 in 30 x 55 again has equal ratios, 30 / 6 = 55 / 11 = 5, and keeps the target
        // whole.
        QCOMPARE(FitRectToAspect(QRect(0, 0, 6, 11), QRect(0, 0, 30, 55)), QRect(0, 0, 30, 55));
    }

    // A picture far narrower than the count still gives one row of stitches.
    void narrowPictureKeepsOneStitch()
    {
        // 300 x 3 / 1000 = 0.9 is cut to a height of 0 here.
        QCOMPARE(FitRectToAspect(QRect(0, 0, 1000, 3), QRect(0, 0, 300, 300)).height(), 0);
        // StitchSize raises that height of 0 to 1.
        QCOMPARE(StitchSize(QSize(1000, 3), 300), QSize(300, 1));
    }

    void stitchRange_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("max");
        // The count is capped at 32767 however wide the picture.
        QTest::newRow("wide") << QSize(40000, 10) << 32767;
        QTest::newRow("limit") << QSize(32767, 10) << 32767;
        // Below the cap the limit is the picture's longer side, 640.
        QTest::newRow("normal") << QSize(640, 480) << 640;
        // A 1 x 1 picture still allows 2.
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
        // With the flag set, the count comes from the planned 250 mm on a 1.8 grid, 138 as in
        // CalcPixelForSize.
        QCOMPARE(InitialStitches(true, 1.8, 250, 50), 138);
        // The same arguments with the flag cleared give 100.
        QCOMPARE(InitialStitches(false, 1.8, 250, 50), 100);
    }

    void sizeInMm()
    {
        // The numbers match a grid of 180 hundredths of a millimetre: 138 x 1.8 = 248.4 gives 249
        // and 28 x 1.8 = 50.4 gives 51, so a partial millimetre is rounded up.
        QCOMPARE(SizeInMm(180, QSize(138, 28)), QSize(249, 51));
        // With whole results nothing is rounded: 100 x 2 = 200 and 50 x 2 = 100.
        QCOMPARE(SizeInMm(200, QSize(100, 50)), QSize(200, 100));
    }

    void sizeLabelColor_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QSize>("designMm");
        QTest::addColumn<uint>("color");
        // Without a fixed size the label stays white whatever the design measures.
        QTest::newRow("free") << false << QSize(249, 51) << 0xFFFFFFu;
        QTest::newRow("fits") << true << QSize(249, 49) << 9568157u;
        // Meeting the planned 250 x 50 mm exactly counts the same as fitting inside it.
        QTest::newRow("exactly the planned size") << true << QSize(250, 50) << 9568157u;
        // One millimetre too high changes the colour.
        QTest::newRow("too high") << true << QSize(249, 51) << 12107775u;
        // 50 mm to spare in width gives yet another colour, although the height still exceeds the
        // plan by 1 mm.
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
        // 7071 x 7071 = 49,999,041 pixels is accepted and 7072 x 7071 = 50,006,112 is not, so the
        // limit lies between these two areas.
        QTest::newRow("7071 square") << QSize(7071, 7071) << true;
        QTest::newRow("7072 x 7071") << QSize(7072, 7071) << false;
        // An empty size is never accepted.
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
        // The longer side is capped at 1920 and the other follows the ratio: 3000 x 1920 / 4000 =
        // 1440.
        QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(1920, 1440);
        // A size already within the cap is kept.
        QTest::newRow("1920x1080 stays") << QSize(1920, 1080) << QSize(1920, 1080);
        // 100 x 1920 / 1921 is 99.95, cut to 99.
        QTest::newRow("1921x100") << QSize(1921, 100) << QSize(1920, 99);
        // For a portrait the height is capped: 1000 x 1920 / 4000 = 480.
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
        // The index changes between 250 and 249 rows and again between 150 and 149; 150 to 249
        // rows share index 2.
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
        // The percentage is rounded to a whole number: 33.3 shows as 33%.
        QTest::newRow("third") << 1.0 / 3 << "33%";
        QTest::newRow("1.25") << 1.25 << "125%";
    }
    void zoomLabel()
    {
        QFETCH(double, factor);
        QFETCH(QString, label);
        QCOMPARE(ZoomLabel(factor), label);
    }

    void initialCrop_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QSizeF>("planned");
        QTest::addColumn<QRectF>("expected");
        // The planned 250 x 50 mm on a 1000 x 1000 picture: full width, a fifth of the height, centred.
        QTest::newRow("5:1") << QSize(1000, 1000) << true << QSizeF(250, 50) << QRectF(0, 400, 1000, 200);
        // Without a fixed size the crop is the whole picture.
        QTest::newRow("free") << QSize(1000, 1000) << false << QSizeF(250, 50) << QRectF(0, 0, 1000, 1000);
        // Whole pixels: the height 369.68 rounds to 370, the top (655 - 370) div 2 = 142.
        QTest::newRow("rounded height") << QSize(512, 655) << true << QSizeF(277, 200) << QRectF(0, 142, 512, 370);
        // The width 227.89 rounds to 228 (not cut to 227).
        QTest::newRow("rounded width") << QSize(1000, 1000) << true << QSizeF(250, 1097) << QRectF(386, 0, 228, 1000);
        // A width of exactly the picture's (100.4 rounds to 100) keeps the whole height.
        QTest::newRow("width exactly the picture's") << QSize(100, 1000) << true << QSizeF(251, 2500)
                                                     << QRectF(0, 0, 100, 1000);
        // A planned 0 x 0 counts as 1 : 1, so 200 x 200 fits the 300 x 200 picture, its left at
        // (300 - 200) / 2 = 50.
        QTest::newRow("no planned size counts 1") << QSize(300, 200) << true << QSizeF(0, 0) << QRectF(50, 0, 200, 200);
        // Centred with an odd pixel to spare: the spare pixel goes right or below.
        QTest::newRow("odd spare column") << QSize(1001, 1000) << true << QSizeF(100, 100) << QRectF(0, 0, 1000, 1000);
        // The band is 200 high and (1003 - 200) / 2 = 401 in integer division, leaving the spare
        // row below.
        QTest::newRow("odd spare row") << QSize(1000, 1003) << true << QSizeF(250, 50) << QRectF(0, 401, 1000, 200);
        // A side of exactly half a pixel more rounds to the even size: 7.5 to 8, 10.5 to 10, 2.5 to 2.
        QTest::newRow("width 7.5 to 8") << QSize(100, 5) << true << QSizeF(300, 200) << QRectF(46, 0, 8, 5);
        // 7 x 1.5 = 10.5 gives 10, so the left edge is (100 - 10) / 2 = 45.
        QTest::newRow("width 10.5 to 10") << QSize(100, 7) << true << QSizeF(300, 200) << QRectF(45, 0, 10, 7);
        // 5 x 50 / 100 = 2.5 gives 2, so the top is (100 - 2) / 2 = 49.
        QTest::newRow("height 2.5 to 2") << QSize(5, 100) << true << QSizeF(100, 50) << QRectF(0, 49, 5, 2);
    }
    void initialCrop()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, fixed);
        QFETCH(QSizeF, planned);
        QFETCH(QRectF, expected);
        // Only the planned size's sides are passed; the fixed flag decides whether they count at
        // all.
        QCOMPARE(InitialCrop(picture, fixed, planned.width(), planned.height()), expected);
    }

    void resizeCrop_data()
    {
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("planned");
        QTest::addColumn<QRectF>("expected");
        // The band is the initial 5 : 1 crop of a 1000 x 1000 picture and starts the first row.
        const QRectF band(0, 400, 1000, 200);
        const QSizeF fiveToOne(250, 50), threeToTwo(300, 200), free;
        // The right edge at 500 gives width 500 and height 500 / 5 = 100, the top staying at 400.
        QTest::newRow("fixed 5:1 right edge in") << band << int(HandleRight) << QPointF(500, 0) << fiveToOne
                                                 << QRectF(0, 400, 500, 100);
        // Dragged far out, the width stops at the picture's 1000 and the height follows at 200.
        QTest::newRow("fixed 5:1 bottom-right out is bounded") << QRectF(0, 400, 500, 100)
                                                               << int(HandleRight | HandleBottom) << QPointF(2000, 2000)
                                                               << fiveToOne << QRectF(0, 400, 1000, 200);
        // Height 60 would need width 300 (a change of 200); width 500 needs height 100 (40): the width stays.
        QTest::newRow("fixed 5:1 bottom edge") << QRectF(0, 400, 500, 100) << int(HandleBottom) << QPointF(0, 460)
                                               << fiveToOne << QRectF(0, 400, 500, 100);
        // Width 600 needs height 400, a change of 200 from the dragged 200; height 200 would need
        // width 300, a change of 300; the smaller change wins, so 600 x 400.
        QTest::newRow("3:2 corner drag") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleBottom)
                                         << QPointF(700, 300) << threeToTwo << QRectF(100, 100, 600, 400);
        // The right handle of a 300 x 200 rectangle to width 330: 330 x 220.
        QTest::newRow("3:2 right handle to 330") << QRectF(0, 0, 300, 200) << int(HandleRight) << QPointF(330, 100)
                                                 << threeToTwo << QRectF(0, 0, 330, 220);
        // The bottom right stays at 400, 300; the left stops at 0, giving width 400 and height 400
        // x 2 / 3 = 266.67 cut to 266, so the top is 300 - 266 = 34.
        QTest::newRow("3:2 top-left drag") << QRectF(100, 100, 300, 200) << int(HandleLeft | HandleTop)
                                           << QPointF(-50, 0) << threeToTwo << QRectF(0, 34, 400, 266);
        // Each handle keeps the opposite corner (or edge) where it was, so
        // the rectangle grows away from it: left and bottom-left from the
        // top right, top and top-right from the bottom left.
        QTest::newRow("3:2 left handle") << QRectF(100, 100, 300, 200) << int(HandleLeft) << QPointF(40, 999)
                                         << threeToTwo << QRectF(40, 100, 360, 240);
        // Width 330 needs height 220 (a change of 30 from 250); height 250 would need width 375 (a
        // change of 45), so the width is kept.
        QTest::newRow("3:2 bottom-left handle") << QRectF(100, 100, 300, 200) << int(HandleLeft | HandleBottom)
                                                << QPointF(70, 350) << threeToTwo << QRectF(70, 100, 330, 220);
        // Width 420 needs height 280 (a change of 20 from 260); the bottom stays at 300, so the
        // top is 20.
        QTest::newRow("3:2 top-right handle") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleTop)
                                              << QPointF(520, 40) << threeToTwo << QRectF(100, 20, 420, 280);
        // The top handle alone: the width stays, so the height follows it back.
        QTest::newRow("3:2 top handle") << QRectF(100, 100, 300, 200) << int(HandleTop) << QPointF(999, 20)
                                        << threeToTwo << QRectF(100, 100, 300, 200);
        // Toward the top: the height reaches the edge first, the width follows it.
        QTest::newRow("3:2 stops at the top edge") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleTop)
                                                   << QPointF(900, -400) << threeToTwo << QRectF(100, 0, 450, 300);
        // A tall aspect keeps the dragged height, whose width (400) has no room
        // beyond 100: the width is cut to the room, the height follows (150).
        QTest::newRow("2:3 width cut to the room") << QRectF(900, 100, 60, 90) << int(HandleRight | HandleBottom)
                                                   << QPointF(950, 700) << QSizeF(200, 300)
                                                   << QRectF(900, 100, 100, 150);
        // A height of exactly the room below is kept with its width (451, not 450).
        QTest::newRow("3:2 height exactly the room") << QRectF(100, 700, 30, 20) << int(HandleRight | HandleBottom)
                                                     << QPointF(551, 990) << threeToTwo << QRectF(100, 700, 451, 300);
        // A planned side below 1 mm: the aspect is 1 : 1 (a tie keeps the width).
        QTest::newRow("side below 1 mm is 1:1") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleBottom)
                                                << QPointF(500, 300) << QSizeF(0.4, 50) << QRectF(100, 100, 400, 400);
        // The left stops at 0, giving width 400 and height 266 as in the top-left row, hanging
        // from the top at 100.
        QTest::newRow("3:2 stops at the left edge") << QRectF(100, 100, 300, 200) << int(HandleLeft | HandleBottom)
                                                    << QPointF(-500, 600) << threeToTwo << QRectF(0, 100, 400, 266);
        // Toward the edge: first limited by the width, the aspect kept.
        QTest::newRow("3:2 stops at the right edge") << QRectF(700, 100, 150, 100) << int(HandleRight | HandleBottom)
                                                     << QPointF(1400, 900) << threeToTwo << QRectF(700, 100, 300, 200);
        // Without an aspect only the dragged edge moves: the left goes to 50 and the height is
        // untouched.
        QTest::newRow("free left edge") << QRectF(100, 100, 300, 200) << int(HandleLeft) << QPointF(50, 999) << free
                                        << QRectF(50, 100, 350, 200);
        // The left 50.6 goes down to 50 and the bottom 280.2 up to 281, giving 350 x 181.
        QTest::newRow("free grows outwards to whole pixels") << QRectF(100, 100, 300, 200)
                                                             << int(HandleLeft | HandleBottom) << QPointF(50.6, 280.2)
                                                             << free << QRectF(50, 100, 350, 181);
        // Past the left edge the sides swap: the rectangle runs from 20 to the old left 100, 80
        // wide.
        QTest::newRow("free dragged past the other edge") << QRectF(100, 100, 300, 200) << int(HandleRight)
                                                          << QPointF(20, 0) << free << QRectF(20, 100, 80, 200);
        // An edge dragged onto the other leaves a width of 1, not 0.
        QTest::newRow("free onto the other edge") << QRectF(100, 100, 300, 200) << int(HandleRight)
                                                  << QPointF(100, 0) << free << QRectF(100, 100, 1, 200);
        // The same holds for the height.
        QTest::newRow("free bottom onto the top") << QRectF(100, 100, 300, 200) << int(HandleBottom)
                                                  << QPointF(0, 100) << free << QRectF(100, 100, 300, 1);
        // The right stops at 1000 and the top at 0: 900 x 300, down to the old bottom at 300.
        QTest::newRow("free beyond the picture") << QRectF(100, 100, 300, 200) << int(HandleRight | HandleTop)
                                                 << QPointF(1500, -30) << free << QRectF(100, 0, 900, 300);
    }
    void resizeCrop()
    {
        QFETCH(QRectF, start);
        QFETCH(int, handle);
        QFETCH(QPointF, point);
        QFETCH(QSizeF, planned);
        QFETCH(QRectF, expected);
        // Every row works inside a 1000 x 1000 picture.
        const QRectF r = ResizeCrop(start, handle, point, QRectF(0, 0, 1000, 1000), planned);
        QCOMPARE(r, expected);
    }

    void moveCrop_data()
    {
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QRectF>("expected");
        // The top 400 + 900 is held at 1000 - 200 = 800; the full-width band cannot move sideways.
        QTest::newRow("stops at the bottom") << QRectF(0, 400, 1000, 200) << QPointF(50, 900) << false
                                             << QRectF(0, 800, 1000, 200);
        // 110.4 becomes 110 and 79.4 becomes 79.
        QTest::newRow("whole pixels") << QRectF(100, 100, 300, 200) << QPointF(10.4, -20.6) << false
                                      << QRectF(110, 79, 300, 200);
        // The left stops at 0, the size unchanged.
        QTest::newRow("stops at the left") << QRectF(100, 100, 300, 200) << QPointF(-500, 0) << false
                                           << QRectF(0, 100, 300, 200);
        // Ties: free rounds the moved edge (100.5 to 100, 101.5 to 102,
        // 100.5 to 100 from 101 back by half); fixed rounds the move
        // (0.5 to 0, 1.5 to 2, -1.5 to -2) and adds it to where the rectangle was.
        QTest::newRow("free half to even") << QRectF(100, 100, 300, 200) << QPointF(0.5, 1.5) << false
                                           << QRectF(100, 102, 300, 200);
        QTest::newRow("free odd edge half on") << QRectF(101, 101, 300, 200) << QPointF(0.5, -0.5) << false
                                               << QRectF(102, 100, 300, 200);
        QTest::newRow("fixed odd edge half on") << QRectF(101, 101, 300, 200) << QPointF(0.5, -0.5) << true
                                                << QRectF(101, 101, 300, 200);
        QTest::newRow("free one and a half") << QRectF(101, 101, 300, 200) << QPointF(1.5, -1.5) << false
                                             << QRectF(102, 100, 300, 200);
        QTest::newRow("fixed one and a half") << QRectF(101, 101, 300, 200) << QPointF(1.5, -1.5) << true
                                              << QRectF(103, 99, 300, 200);
        // The move 50.5 rounds to 50, but 750 leaves no room for 300, so the left stays at 1000 -
        // 300 = 700.
        QTest::newRow("fixed stops at the right") << QRectF(700, 100, 300, 200) << QPointF(50.5, 0) << true
                                                  << QRectF(700, 100, 300, 200);
        // The move -7.5 rounds to -8, and 3 - 8 is held at 0.
        QTest::newRow("fixed stops at the top") << QRectF(101, 3, 300, 200) << QPointF(0, -7.5) << true
                                                << QRectF(101, 0, 300, 200);
    }
    void moveCrop()
    {
        QFETCH(QRectF, start);
        QFETCH(QPointF, delta);
        QFETCH(bool, fixed);
        QFETCH(QRectF, expected);
        // Fixed rows pass a 300 x 200 planned size and free rows an empty one; this choice alone
        // switches the rounding.
        QCOMPARE(MoveCrop(start, delta, QRectF(0, 0, 1000, 1000), fixed ? QSizeF(300, 200) : QSizeF()), expected);
    }

    void adjustments()
    {
        QImage p(2, 1, QImage::Format_RGB32);
        p.setPixel(0, 0, qRgb(100, 150, 200));
        p.setPixel(1, 0, qRgb(10, 10, 10));
        // The values 0, 100, 100 leave a pixel unchanged.
        QCOMPARE(AdjustPicture(p, 0, 100, 100).pixel(0, 0), qRgb(100, 150, 200));
        // A first value of 300 drives every channel to 255.
        QCOMPARE(AdjustPicture(p, 300, 100, 100).pixel(0, 0), qRgb(255, 255, 255));
        // A second value of 0 turns the dark pixel into mid grey, 128 on each channel.
        QCOMPARE(AdjustPicture(p, 0, 0, 100).pixel(1, 0), qRgb(128, 128, 128));
        // A third value of 0 makes all three channels equal.
        const QRgb grey = AdjustPicture(p, 0, 100, 0).pixel(0, 0);
        QVERIFY(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    }

    void transparentBecomesWhite()
    {
        QImage p(2, 1, QImage::Format_ARGB32);
        p.setPixel(0, 0, qRgba(0, 0, 0, 0));
        p.setPixel(1, 0, qRgba(10, 20, 30, 255));
        // The picture is changed in place: the fully transparent pixel becomes white, and the
        // opaque one keeps its colour.
        MakeOpaqueWhite(p);
        QCOMPARE(p.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(1, 0), qRgb(10, 20, 30));
    }
};

#include "testmain.h"
// The GUI-less main runs these checks without widgets.
VELMORA_TEST_GUILESS_MAIN(TestWizardMath)
#include "tst_wizardmath.moc"
