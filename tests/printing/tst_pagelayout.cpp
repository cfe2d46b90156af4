// The page table of the layout model on a page of exactly 10 px per mm.
#include <QtTest>

#include "printing/pagelayout.h"

namespace {

// 200 x 280 mm at 254 dpi; cells 20 px, ruler 100 px, legend cells 910 x 70 px.
LayoutOptions page(int w, int h, int colors, TLegendPosition pos = pBottom)
{
    LayoutOptions o;
    o.dpi = 254;
    o.exportWidth = 2000;
    o.exportHeight = 2800;
    o.jpegGrid100 = 2000;
    o.pageNumbers = false;
    o.imageWidth = w;
    o.imageHeight = h;
    o.usedColors = colors;
    o.position = pos;
    return o;
}

QString describe(const TPreview &p)
{
    QStringList out;
    for (auto it = p.mypages.cbegin(); it != p.mypages.cend(); ++it)
        out << QStringLiteral("%1:(%2,%3)k%4c%5x%6..%7y%8..%9keys%10")
                   .arg(it->pageNum)
                   .arg(it.key().x())
                   .arg(it.key().y())
                   .arg(int(it->PrintStitches))
                   .arg(it->keycols)
                   .arg(it->cellXFirst)
                   .arg(it->cellXLast)
                   .arg(it->cellYFirst)
                   .arg(it->cellYLast)
                   .arg(it->hasKeys ? 1 : 0);
    return out.join(QLatin1Char(' '));
}

// Where each page sits, its left and top flags and its share of the legend:
// "(x,y)LT k<keycount>x<keycols>@<keyOffset>", "-" for a page without legend,
// then the page grid's count of pages.
QString describeLegend(const TPreview &p)
{
    QStringList out;
    for (auto it = p.mypages.cbegin(); it != p.mypages.cend(); ++it)
        out << QStringLiteral("(%1,%2)%3%4 k%5x%6@%7%8")
                   .arg(it.key().x())
                   .arg(it.key().y())
                   .arg(it->isLeft ? "L" : "")
                   .arg(it->isTop ? "T" : "")
                   .arg(it->keycount)
                   .arg(it->keycols)
                   .arg(it->keyOffset)
                   .arg(it->hasKeys ? "" : "-");
    out << QStringLiteral("of %1").arg(p.totalpages);
    return out.join(QLatin1Char(' '));
}

}  // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void sizes()
    {
        TPreview p;
        QVERIFY(p.calc(page(10, 10, 3)).isEmpty());
        QCOMPARE(p.gridWidthPx, 20.0);
        QCOMPARE(p.RulerBorderPx, 100);
        QCOMPARE(p.keyHeightPx, 70);
        QCOMPARE(p.keyWidthPx, 910);
        QCOMPARE(p.headHeight(), 10);  // no title: the 1 mm above the (missing) logo
    }

    void table_data()
    {
        QTest::addColumn<LayoutOptions>("options");
        QTest::addColumn<QString>("pages");
        // Legend under the design: 10 colours, 2 per legend row, 5 rows fit below.
        QTest::newRow("one page") << page(50, 50, 10) << "1:(0,0)k2c5x0..49y0..49keys1";
        // The second column starts after the first page's last cell and copies its rows.
        QTest::newRow("wide") << page(150, 50, 0)
                              << "1:(0,0)k2c0x0..94y0..49keys0 2:(1,0)k2c0x95..149y0..49keys0";
        // Pages below the first keep no head height and no ruler band.
        QTest::newRow("tall") << page(50, 200, 0)
                              << "1:(0,0)k2c1x0..49y0..133keys0 2:(0,1)k2c0x0..49y134..199keys0";
        // No room under the design: 50 legend rows go to pages below, 39 per
        // page of 40 row heights (the header row takes one), each 2 colours
        // wide like the rows under the design.
        QTest::newRow("overflow below")
            << page(50, 130, 100) << "1:(0,0)k2c0x0..49y0..129keys0 2:(0,1)k2c39x0..0y0..0keys1 3:(0,2)k2c11x0..0y0..0keys1";
        // Room beside the design: the 10 colours in one legend column there.
        QTest::newRow("beside") << page(20, 50, 10, pRight) << "1:(0,0)k2c1x0..19y0..49keys1";
        // No room beside the design: 3 legend columns go right, 2 per page.
        QTest::newRow("overflow right")
            << page(80, 50, 100, pRight)
            << "1:(0,0)k2c0x0..79y0..49keys0 2:(1,0)k2c2x0..0y0..0keys1 3:(2,0)k2c1x0..0y0..0keys1";
    }
    void table()
    {
        QFETCH(LayoutOptions, options);
        QFETCH(QString, pages);
        TPreview p;
        QVERIFY(p.calc(options).isEmpty());
        QCOMPARE(describe(p), pages);
        QCOMPARE(p.pageNumber, int(p.mypages.size()));
    }

    // The legend's share of each page where the room, not the colours, sets it.
    void legendShares_data()
    {
        QTest::addColumn<LayoutOptions>("options");
        QTest::addColumn<QString>("pages");
        // 110 rows end at 2200 + ruler 100 + distance 50: 440 px below, room
        // for 6 legend row heights, the first for the header row.
        QTest::newRow("under: the header row takes a row")
            << page(50, 110, 100) << "(0,0)LT k2x5@2350 (0,1) k2x39@0 (0,2) k2x6@0 of 3";
        LayoutOptions every = page(50, 110, 100);
        every.rulerOnEveryPage = true;
        every.exportWidth = 1900;
        // Under the design and on the overflow pages the legend starts right
        // of the 100 px ruler band: one 910 px legend cell across, as two
        // would end 20 px past the page's edge.
        QTest::newRow("under, ruler on every page")
            << every << "(0,0)LT k1x5@2350 (0,1) k1x39@0 (0,2) k1x39@0 (0,3) k1x17@0 of 4";
        LayoutOptions tall = page(20, 148, 100, pRight);
        tall.legendSize = true;
        // The lower page shows 14 rows (280 px): three legend rows below the
        // header (the first row of pages has placed every colour by then).
        QTest::newRow("beside, key as tall as the design")
            << tall << "(0,0)LT k37x1@550 (1,0)T k37x2@0 (0,1)L k3x1@550 of 4";
        // No room beside the design: the top row's share (two columns, 37
        // rows below the ruler band) and the rest (39 rows) go to the right.
        QTest::newRow("beside, overflow from two rows of pages")
            << page(80, 200, 100, pRight) << "(0,0)LT k39x0@1750- (1,0)T k37x2@0 (0,1)L k38x0@1750- (1,1) k39x1@0 of 4";
        LayoutOptions beside = page(150, 50, 10, pRight);
        beside.rulerOnEveryPage = true;
        // The legend beside the last column's page starts after its ruler band too.
        QTest::newRow("beside, ruler on every page") << beside << "(0,0)LT k10x1@0- (1,0)T k10x0@1250- (2,0)T k10x1@0 of 3";
        // Pages below the first are left pages, and not top pages.
        QTest::newRow("tall") << page(50, 200, 0) << "(0,0)LT k0x1@0- (0,1)L k0x0@1370- of 2";
    }
    void legendShares()
    {
        QFETCH(LayoutOptions, options);
        QFETCH(QString, pages);
        TPreview p;
        QVERIFY(p.calc(options).isEmpty());
        QCOMPARE(describeLegend(p), pages);
    }

    // A legend cell is placed whole or not at all: where not one cell (with
    // its header row) fits the room the legend gets, the pages carry no
    // legend and the layout says why.
    void legendLeftOutRatherThanCut_data()
    {
        QTest::addColumn<LayoutOptions>("options");
        QTest::addColumn<bool>("tooNarrow");
        QTest::addColumn<bool>("tooLow");
        QTest::addColumn<QString>("pages");
        auto small = [](int w, int h, TLegendPosition pos, bool every = false) {
            LayoutOptions o = page(2, 2, 10, pos);
            o.exportWidth = w;
            o.exportHeight = h;
            o.rulerOnEveryPage = every;
            return o;
        };
        // Legend cells are 910 x 70 px; the ruler band 100 px, the head 10 px.
        QTest::newRow("under, page narrower than a cell")
            << small(909, 2800, pBottom) << true << false << "(0,0)LT k0x0@0- of 1";
        QTest::newRow("under, a cell just fits") << small(910, 2800, pBottom) << false << false
                                                 << "(0,0)LT k1x10@190 of 1";
        QTest::newRow("under, the ruler band on every page takes room")
            << small(1009, 2800, pBottom, true) << true << false << "(0,0)LT k0x0@0- of 1";
        // Overflow pages hold a header row and one row of cells in 140 px.
        QTest::newRow("under, page lower than two rows")
            << small(2000, 139, pBottom) << false << true << "(0,0)LT k0x0@0- (0,1)L k0x0@0- of 2";
        QTest::newRow("under, two rows just fit")
            << small(2000, 140, pBottom) << false << false
            << "(0,0)LT k2x1@0- (0,1)L k2x0@70- (0,2) k2x1@0 (0,3) k2x1@0 (0,4) k2x1@0 (0,5) k2x1@0 (0,6) k2x1@0 of 7";
        QTest::newRow("beside, page narrower than a cell")
            << small(909, 2800, pRight) << true << false << "(0,0)LT k0x0@0- of 1";
        // Beside the design's top the legend starts below head and ruler:
        // 110 + 70 for the header row + 70 for a cell.
        QTest::newRow("beside, page lower than head, ruler and two rows")
            << small(2000, 249, pRight) << false << true << "(0,0)LT k0x0@0- of 1";
        QTest::newRow("separate, page narrower than a cell")
            << small(909, 2800, pSeparate) << true << false << "(0,0)LT k0x0@0- of 1";
        // A legend page's head (title and palette lines) takes 180 px.
        QTest::newRow("separate, page lower than the legend head and two rows")
            << small(2000, 319, pSeparate) << false << true << "(0,0)LT k0x0@0- of 1";
        QTest::newRow("separate, two rows just fit")
            << small(2000, 320, pSeparate) << false << false
            << "(0,0)LT k1x1@0- (1,0)T k1x2@0- (1,1) k1x2@0- (1,2) k1x2@0- (1,3) k1x2@0- (1,4) k1x2@0- of 5";
    }
    void legendLeftOutRatherThanCut()
    {
        QFETCH(LayoutOptions, options);
        QFETCH(bool, tooNarrow);
        QFETCH(bool, tooLow);
        QFETCH(QString, pages);
        TPreview p;
        QVERIFY(p.calc(options).isEmpty());
        QCOMPARE(p.legendTooNarrow, tooNarrow);
        QCOMPARE(p.legendTooLow, tooLow);
        QCOMPARE(p.legendProblem.isEmpty(), !tooNarrow && !tooLow);
        QCOMPARE(describeLegend(p), pages);
    }

    void wideCopiesRowsOfTheFirstColumn()
    {
        LayoutOptions o = page(150, 50, 0);
        o.designWithTitleCom = true;
        TPreview p;
        QVERIFY(p.calc(o).isEmpty());
        const TMyPage a = p.mypages.value(PagePos(0, 0)), b = p.mypages.value(PagePos(1, 0));
        QCOMPARE(a.yOffcetPx, 180);  // title 80 + comment 100
        QCOMPARE(b.yOffcetPx, a.yOffcetPx);
        QVERIFY(a.isLeft && a.isTop && !b.isLeft && b.isTop);
    }

    void separateLegendPages()
    {
        // 30 legend cells per column, 2 columns per legend page, 70 colours.
        LayoutOptions o = page(50, 50, 70, pSeparate);
        o.exportHeight = 2380;
        TPreview p;
        QVERIFY(p.calc(o).isEmpty());
        QCOMPARE(p.mypages.size(), 3);
        const TMyPage l0 = p.mypages.value(PagePos(1, 0)), l1 = p.mypages.value(PagePos(1, 1));
        QVERIFY(l0.keysOnly && l1.keysOnly);
        QCOMPARE(l0.keycount, 30);
        QCOMPARE(l0.keycols, 2);
        QCOMPARE(l1.keycols, 1);
        QCOMPARE(l0.keyFirst, 0);
        QCOMPARE(l1.keyFirst, 60);
        QCOMPARE(l0.KeyRestart, 30);
        QCOMPARE(l1.KeyRestart, 30);
        QVERIFY(!l0.LastLegendPage && l1.LastLegendPage);
        QCOMPARE(l0.pageNum, 2);  // legend page i follows design row i
        QCOMPARE(l1.pageNum, 3);
    }

    void backStitchCopies_data()
    {
        QTest::addColumn<LayoutOptions>("options");
        QTest::addColumn<bool>("hasBackLayer");
        QTest::addColumn<bool>("design");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("no back stitches") << page(150, 50, 0) << false << true << "0 0";
        QTest::newRow("copies in a second band") << page(150, 50, 0) << true << true << "0 0 1 1";
        QTest::newRow("design off keeps the copies") << page(150, 50, 0) << true << false << "1 1";
        // Pages that carry only overflowing legend rows get no copy: it would be blank.
        QTest::newRow("overflow below: copies of the design only") << page(50, 130, 100) << true << true << "0 0 0 1";
        QTest::newRow("overflow right: copies of the design only") << page(80, 50, 100, pRight) << true << true
                                                                   << "0 0 0 1";
    }
    void backStitchCopies()
    {
        QFETCH(LayoutOptions, options);
        QFETCH(bool, hasBackLayer);
        QFETCH(bool, design);
        QFETCH(QString, kinds);
        options.backStitchesSeparate = true;
        options.hasBackLayer = hasBackLayer;
        options.design = design;
        TPreview p;
        QVERIFY(p.calc(options).isEmpty());
        QStringList got;
        for (auto it = p.mypages.cbegin(); it != p.mypages.cend(); ++it) {
            got << QString::number(int(it->PrintStitches));
            if (it->PrintStitches == psBackStitchOnly)
                QVERIFY(it->cellsX > 0 && it->cellsY > 0);
        }
        QCOMPARE(got.join(QLatin1Char(' ')), kinds);
    }

    void extraPagesFollowInOrder()
    {
        LayoutOptions o = page(50, 50, 30);
        o.title = o.colorSeriesMap = o.labels = o.contents = o.info = true;
        TPreview p;
        QVERIFY(p.calc(o).isEmpty());
        QStringList got;
        for (const TMyPage &pg : p.mypages)
            got << QString::number(int(pg.PrintStitches));
        // title, design, series map, 2 label pages (24 per page), contents, info
        QCOMPARE(got.join(QLatin1Char(' ')), QStringLiteral("3 2 8 7 7 6 4"));
    }

    void pageTooSmallStops_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("legendSize");
        QTest::newRow("no cell row") << 2000 << 110 << 5;
        QTest::newRow("no cell column") << 110 << 2800 << 5;
        QTest::newRow("zero legend cells") << 2000 << 2800 << 0;
    }
    void pageTooSmallStops()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, legendSize);
        LayoutOptions o = page(500, 500, 10);
        o.exportWidth = width;
        o.exportHeight = height;
        o.legendSymbolSize = legendSize;
        TPreview p;
        QVERIFY(!p.calc(o).isEmpty());
        QVERIFY(p.mypages.isEmpty());
    }

    void pageNumbersShortenTheUsableHeight()
    {
        LayoutOptions o = page(10, 10, 0);
        o.pageNumbers = true;
        TPreview p;
        QVERIFY(p.calc(o).isEmpty());
        QCOMPARE(p.pageheightReal, 2800);
        QCOMPARE(p.pageheight, 2700);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
