// Export sizes (expected-size texts, the fit-to-size search against stub
// layouts) and the printer texts of the print window.
#include <QFontMetrics>
#include <QImage>
#include <QtTest>
#include <cmath>

#include "printing/designpage.h"
#include "printing/exportsize.h"
#include "printing/pagelayout.h"
#include "printing/printergeometry.h"

namespace {

// A 2 x 2 design of 20 px cells at 10 px per mm.
LayoutOptions twoByTwo()
{
    LayoutOptions o;
    o.dpi = 254;
    o.jpegGrid100 = 2000;
    o.imageWidth = o.imageHeight = 2;
    return o;
}

}  // namespace

class TestExportSize : public QObject {
    Q_OBJECT
private slots:
    void megapixels_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("12 whole") << 4000 << 3000 << "=12 Mpx" << false;
        QTest::newRow("6 with decimals") << 3000 << 2000 << "=6.00 Mpx" << false;
        QTest::newRow("above 535") << 24000 << 23000 << ">535 Mpx!" << true;
        QTest::newRow("10 is whole") << 4000 << 2500 << "=10 Mpx" << false;
        QTest::newRow("just below 10") << 3999 << 2500 << "=10.00 Mpx" << false;
        QTest::newRow("535 is not too large") << 10000 << 53500 << "=535 Mpx" << false;
    }
    void megapixels()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QString, text);
        QFETCH(bool, tooLarge);
        bool large = !tooLarge;
        QCOMPARE(MegapixelText(w, h, &large), text);
        QCOMPARE(large, tooLarge);
    }

    void storedSizeLimit()
    {
        QCOMPARE(LimitedExportSize(QSize(12000, 2000)), QSize(4000, 4000));
        QCOMPARE(LimitedExportSize(QSize(10000, 9000)), QSize(10000, 9000));
    }

    void fit_data()
    {
        QTest::addColumn<int>("grid100");
        QTest::addColumn<int>("cellsW");
        QTest::addColumn<int>("cellsH");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        // Stub: a page holds (width - 200) x (height - 100) pixels of a 1000 x 800 design.
        QTest::newRow("refined to the pixel") << 1003 << 100 << 80 << 1 << QSize(1203, 903);
        QTest::newRow("two rows wanted") << 1003 << 100 << 80 << 2 << QSize(1203, 806);  // two rows hold it at the start
    }
    void fit()
    {
        QFETCH(int, grid100);
        QFETCH(int, cellsW);
        QFETCH(int, cellsH);
        QFETCH(int, rows);
        QFETCH(QSize, size);
        ExportFitInput in;
        in.jpegGrid100 = grid100;
        in.cellsWide = cellsW;
        in.cellsHigh = cellsH;
        in.wantedRows = rows;
        in.thickLines = 3;
        const auto stub = [](QSize p) {
            const auto pages = [](int content, int usable) {
                return usable <= 0 ? 1000 : int(std::ceil(double(content) / usable));
            };
            return QPoint(pages(1000, p.width() - 200), pages(800, p.height() - 100));
        };
        QCOMPARE(FitExportSize(in, stub), size);
    }

    // The coarse step is 150 px on the legend's side (right for the width,
    // below for the height), else 50; no refinement below 350 px. Stub: a
    // page holds the design from 200 px on, whatever the other side.
    void coarseSteps_data()
    {
        QTest::addColumn<bool>("legendRight");
        QTest::addColumn<bool>("legendBottom");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no legend beside") << false << false << QSize(203, 203);
        QTest::newRow("legend right") << true << false << QSize(253, 203);
        QTest::newRow("legend below") << false << true << QSize(203, 253);
    }
    void coarseSteps()
    {
        QFETCH(bool, legendRight);
        QFETCH(bool, legendBottom);
        QFETCH(QSize, size);
        ExportFitInput in;
        in.jpegGrid100 = 1000;
        in.cellsWide = in.cellsHigh = 10;  // starts at 100 x 100
        in.legendRight = legendRight;
        in.legendBottom = legendBottom;
        in.thickLines = 3;
        QCOMPARE(FitExportSize(in, [](QSize p) { return QPoint(p.width() >= 200 ? 1 : 2, p.height() >= 200 ? 1 : 2); }),
                 size);
    }

    // A design larger than the side limit gets pictures at the limit, even
    // where smaller pictures would also hold it on one page.
    void fitBeyondTheSideLimitStaysAtIt()
    {
        ExportFitInput in;
        in.jpegGrid100 = 3000;
        in.cellsWide = in.cellsHigh = 50;  // starts at 1500 x 1500
        in.maxSide = 1000;
        in.thickLines = 3;
        QCOMPARE(FitExportSize(in, [](QSize) { return QPoint(1, 1); }), QSize(1000, 1000));
    }

    void fitNeverRefinesBelow350()
    {
        ExportFitInput in;
        in.jpegGrid100 = 1000;
        in.cellsWide = in.cellsHigh = 10;  // starts at 100 x 100
        const QSize s = FitExportSize(in, [](QSize p) { return QPoint(p.width() >= 120 ? 1 : 2, 1); });
        QCOMPARE(s, QSize(150, 150));
    }

    // Below 300 pixels of height the stub gives no layout, whatever the width:
    // the width is still the smallest that holds one column.
    void fitOfADesignLowerThanItsPage()
    {
        ExportFitInput in;
        in.jpegGrid100 = 1000;
        in.cellsWide = in.cellsHigh = 10;  // starts at 100 x 100
        int layouts = 0;
        const QSize s = FitExportSize(in, [&](QSize p) {
            ++layouts;
            if (p.height() < 300)
                return ExportNoLayout;
            return QPoint(p.width() >= 520 ? 1 : 2, p.height() >= 400 ? 1 : 2);
        });
        QCOMPARE(s, QSize(520, 400));
        QVERIFY(layouts < 100);
    }

    void fitIsBounded()
    {
        ExportFitInput in;
        in.jpegGrid100 = 1000;
        in.cellsWide = in.cellsHigh = 10;
        in.wantedRows = 2;
        int passes = 0;
        // The rows jump from 3 to 1, and the columns never reach 1.
        const QSize s = FitExportSize(in, [&](QSize p) {
            ++passes;
            return QPoint(5, p.height() < 400 ? 3 : 1);
        }, 100);
        QVERIFY(passes < 400);
        QVERIFY(s.height() >= 400);
    }

    // When the picture that holds the design leaves legend rows over, it
    // grows 50 px at a time on its shorter side (the width when both are as
    // long) until all fits, then gives back height, then width, in steps of
    // 50, 10 and 1. Stub: the design fits at any size (on rowsHeld page
    // rows), so its search stops at its first step, 100 x 100 px.
    void legendGrowsThePicture_data()
    {
        QTest::addColumn<int>("rowsHeld");  // page rows the design takes whatever the size
        // What makes the legend fit: width and height reaching the two
        // numbers, "both" or "either" of them, or their "sum" the first.
        QTest::addColumn<QString>("need");
        QTest::addColumn<QSize>("size");
        QTest::newRow("both sides") << 1 << "both 300 180" << QSize(300, 180);
        // Grown to 300 x 250 on the way; the height is given back.
        QTest::newRow("either side: the width grows first") << 1 << "either 300 300" << QSize(300, 100);
        // Width and height traded against each other: grown evenly.
        QTest::newRow("a sum of the sides") << 1 << "sum 600 0" << QSize(300, 300);
        QTest::newRow("more than the side limit: as the design needs") << 1 << "both 1200 100" << QSize(100, 100);
        // A design that does not fit its rows leaves the legend alone.
        QTest::newRow("design on more pictures") << 2 << "both 300 100" << QSize(100, 1000);
    }
    void legendGrowsThePicture()
    {
        QFETCH(int, rowsHeld);
        QFETCH(QString, need);
        QFETCH(QSize, size);
        const QStringList n = need.split(QLatin1Char(' '));
        const int a = n[1].toInt(), b = n[2].toInt();
        ExportFitInput in;
        in.jpegGrid100 = 1000;
        in.cellsWide = in.cellsHigh = 5;  // starts at 50 x 50
        in.maxSide = 1000;
        const auto count = [rowsHeld](QSize) { return QPoint(1, rowsHeld); };
        int asked = 0;
        const auto complete = [&](QSize p) {
            ++asked;
            if (n[0] == QLatin1String("sum"))
                return p.width() + p.height() >= a;
            const bool w = p.width() >= a, h = p.height() >= b;
            return n[0] == QLatin1String("either") ? (w || h) : (w && h);
        };
        QCOMPARE(FitExportSize(in, count, 5000, complete), size);
        QCOMPARE(asked > 0, rowsHeld == 1);
    }

    // A design narrower and lower than a legend cell: the picture still
    // holds one whole legend cell (910 x 70 px here) and the logo, so the
    // legend and the logo are never cut, and all of the legend goes onto the
    // design's picture, beside or below it: one picture, none of legend rows
    // alone.
    void fitHoldsTheWholeLegendAndTheLogo_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("logoAspect");
        QTest::addColumn<QSize>("size");
        // 910 px and the closing thick line; below the page number strip
        // the head, the design with its ruler band, the legend distance, a
        // header row and the three rows of cells (legend below).
        QTest::newRow("legend below") << int(pBottom) << 0.0 << QSize(913, 583);
        // Room for a column beside the design's ruler band, 2 cells and the
        // distance: 100 + 40 + 50 + 910; the head, the ruler band, the
        // header row and three rows below the page number strip.
        QTest::newRow("legend right") << int(pRight) << 0.0 << QSize(1103, 393);
        QTest::newRow("legend separate") << int(pSeparate) << 0.0 << QSize(913, 423);
        // A logo 100 px high and 1250 px wide, wider than the legend cell.
        QTest::newRow("wide logo") << int(pBottom) << 0.08 << QSize(1253, 683);
    }
    void fitHoldsTheWholeLegendAndTheLogo()
    {
        QFETCH(int, position);
        QFETCH(double, logoAspect);
        QFETCH(QSize, size);
        LayoutOptions o = twoByTwo();
        o.usedColors = 3;
        o.position = TLegendPosition(position);
        o.logoHeightMm = logoAspect > 0 ? 10 : 0;
        o.logoAspect = logoAspect;
        const QSize fitted = FitExportSizeToLayout(o, 3);
        QCOMPARE(fitted, size);
        o.exportWidth = fitted.width();
        o.exportHeight = fitted.height();
        TPreview at;
        QVERIFY(at.calc(o).isEmpty());
        QCOMPARE(at.legendProblem, QString());
        QVERIFY(at.LogoWidthPrevPx <= at.pagewidth);
        // One picture holds the design and the legend beside or below it;
        // a separate legend has pages of its own.
        int pictures = 0;
        for (const TMyPage &p : at.mypages)
            pictures += p.keysOnly ? 0 : 1;
        QCOMPARE(pictures, 1);
        // One pixel less (the closing line aside) on the side the legend
        // or the logo decides no longer holds it all.
        if (position == pSeparate)
            return;
        QSize less = fitted - QSize(3, 3);
        if (position == pRight || logoAspect > 0)
            less.rwidth() -= 1;
        else
            less.rheight() -= 1;
        o.exportWidth = less.width();
        o.exportHeight = less.height();
        TPreview smaller;
        QVERIFY(smaller.calc(o).isEmpty());
        QVERIFY(smaller.mypages.size() > 1 || smaller.legendTooNarrow || smaller.LogoWidthPrevPx > smaller.pagewidth);
    }

    // The head lines of the first design page at their size, with the logo
    // beside a line whose top it reaches down to and the 1 mm between: the
    // picture is as wide as they need inside its border, never less. At 10
    // px per mm the lines stand 80 px apart.
    void fitMakesRoomForTheHeadLines_data()
    {
        const QString longLine = QStringLiteral("A line of text as long as a whole line of text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("logoMm");
        QTest::addColumn<double>("logoAspect");
        QTest::addColumn<bool>("secondBesideLogo");
        QTest::newRow("no logo") << QStringList{longLine, "x"} << 0.0 << 0.0 << false;
        QTest::newRow("logo beside the title") << QStringList{longLine, "x"} << 7.0 << 0.5 << false;
        QTest::newRow("logo beside both lines") << QStringList{"x", longLine} << 10.0 << 0.5 << true;
        QTest::newRow("logo down to the second line's top") << QStringList{"x", longLine} << 8.0 << 0.5 << true;
        QTest::newRow("logo ending above the second line") << QStringList{"x", longLine} << 7.9 << 0.5 << false;
        QTest::newRow("logo switched off") << QStringList{longLine, "x"} << 0.0 << 0.5 << false;
        QTest::newRow("logo picture unreadable") << QStringList{longLine, "x"} << 10.0 << 0.0 << false;
    }
    void fitMakesRoomForTheHeadLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, logoMm);
        QFETCH(double, logoAspect);
        QFETCH(bool, secondBesideLogo);
        LayoutOptions o = twoByTwo();
        o.legend = false;
        o.designWithTitleCom = true;
        o.headLines = lines;
        o.logoHeightMm = logoMm;
        o.logoAspect = logoAspect;
        const QSize fitted = FitExportSizeToLayout(o, 3);
        o.exportWidth = fitted.width();
        o.exportHeight = fitted.height();
        TPreview at;
        QVERIFY(at.calc(o).isEmpty());
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(47);  // 14 points: 4 mm of 12 points at 10 px per mm, times 14 / 12
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(10000);
        device.setDotsPerMeterY(10000);
        const QFontMetrics fm(font, &device);
        const bool logo = logoMm > 0 && logoAspect > 0;
        const int beside = logo ? int(logoMm * 10 / logoAspect + 0.5) + 10 : 0;
        const int room = std::max(fm.horizontalAdvance(lines[0]) + beside,
                                  fm.horizontalAdvance(lines[1]) + (secondBesideLogo ? beside : 0));
        QCOMPARE(DesignHeadLinesRoom(at, o), room);
        QCOMPARE(at.pagewidth, room + 3);
        // Without the head lines, or on a printer, they ask for nothing.
        o.designWithTitleCom = false;
        QCOMPARE(DesignHeadLinesRoom(at, o), 0);
        o.designWithTitleCom = true;
        o.exportMode = false;
        QCOMPARE(DesignHeadLinesRoom(at, o), 0);
    }

    void printerStatus_data()
    {
        QTest::addColumn<quint32>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0u << "Ready";
        QTest::newRow("paused") << 1u << "PAUSED";
        QTest::newRow("busy and printing") << ((1u << 9) | (1u << 10)) << "Ready";
        QTest::newRow("door open") << (1u << 22) << "DOOR_OPEN";
        QTest::newRow("unknown bit") << (1u << 23) << "Ready";
    }
    void printerStatus()
    {
        QFETCH(quint32, status);
        QFETCH(QString, text);
        QCOMPARE(PrinterStatusText(status), text);
    }

    void printerTexts()
    {
        PrinterPage p;
        p.paperWidthMm = 210.0;
        p.paperHeightMm = 297.04;
        p.dpi = 254;
        p.printableWidthPx = 2000;  // 200 mm
        p.printableHeightPx = 2870;
        p.marginsMm = QMarginsF(5, 6.36, 5, 6.24);
        QCOMPARE(PaperSizeText(p), QStringLiteral("210 x 297 mm"));
        QCOMPARE(PrintAreaText(p), QStringLiteral("200 x 287 mm"));
        QCOMPARE(MarginsText(p), QStringLiteral("5.0, 6.4, 5.0, 6.2 mm"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestExportSize)
#include "tst_exportsize.moc"
