// Legend order, legend blocks across pages, legend cell texts and colours.
#include <QPainter>
#include <QtTest>

#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "printing/legendblocks.h"
#include "printing/legendcells.h"
#include "pagerecorder.h"
#include "programfonts.h"

namespace {

// One colour table entry to create: its id text, English name and symbol index.
struct ColorSpec {
    QString id, name;
    int symbolIndex = 0;
};

// Adds a colour table entry per spec and returns the used colours in spec order.
TUsedColors addColors(TStitch &doc, const QList<ColorSpec> &specs)
{
    TUsedColors used;
    for (int i = 0; i < specs.size(); ++i) {
        TColorInfo e;
        e.colorID = specs[i].id;
        e.colorNameEN = specs[i].name;
        e.symbolIndex = specs[i].symbolIndex;
        // Each entry gets its own grey key, each byte equal to i + 1: the first is 0x010101, the
        // third 0x030303; keys stay distinct while i + 1 is at most 255.
        const TColor32 key(quint32(0x010101 * (i + 1)));
        e.matchColor = key;
        doc.Colors.add(key, e);
        TMyColor c;
        c.Color = key;
        c.Name = specs[i].name;
        // Every used colour gets a count of 10; tests needing another amount overwrite it.
        c.Count = 10;
        used.append(c);
    }
    return used;
}

// Maps used colours back to their ids through ColorIdOf, so orders compare as text.
QStringList idsOf(const TStitch &doc, const TUsedColors &used)
{
    QStringList ids;
    for (const TMyColor &c : used)
        ids << ColorIdOf(doc, c);
    return ids;
}

// Records what the blocks place; a row may be told to fail once.
class Recorder : public LegendCellDrawer {
public:
    // Calls are logged as text: H<column>@x,y for a header, <id>@x,y for a row with s appended
    // when separate, PH@x,y and P<id>@x,y for the pattern-keeper forms.
    QStringList calls;
    int failOnce = -1;  // colour index (by its id text) whose first row throws

    void header(PrintContext &, QPainter &, int x, int y, int column) override
    {
        calls << QStringLiteral("H%1@%2,%3").arg(column).arg(x).arg(y);
    }
    void row(PrintContext &ctx, QPainter &, const QRect &cell, const TMyColor &color, bool separate) override
    {
        const QString id = ColorIdOf(*ctx.doc, color);
        if (id.toInt() == failOnce) {
            // failOnce is cleared before the throw, so only the first attempt for that colour
            // fails and a retry is logged.
            failOnce = -1;
            throw std::runtime_error("row failed");
        }
        calls << QStringLiteral("%1@%2,%3%4").arg(id).arg(cell.left()).arg(cell.top()).arg(separate ? "s" : "");
        QCOMPARE(cell.width(), 7);  // the box: kh * 0.7
    }
    void patternKeeperHeader(PrintContext &, QPainter &, int x, int y, int) override
    {
        calls << QStringLiteral("PH@%1,%2").arg(x).arg(y);
    }
    void patternKeeperRow(PrintContext &ctx, QPainter &, const QRect &cell, const TMyColor &color) override
    {
        calls << QStringLiteral("P%1@%2,%3").arg(ColorIdOf(*ctx.doc, color)).arg(cell.left()).arg(cell.top());
    }
};

// A run state with 10 px legend rows 100 px wide on a 1000 px page.
struct Fixture {
    TStitch doc;
    // store and model are built from the members declared before them, so the declaration order
    // must stay as it is.
    StitchColorStore store{&doc};
    DesignModel model{&store};
    TPreview layout;
    QImage image{1000, 1000, QImage::Format_RGB32};
    QPainter painter;
    PrintContext ctx;

    explicit Fixture(int colors)
    {
        QList<ColorSpec> specs;
        // Colour i has id i, name c<i> and symbol index i, counting from 1, so a logged id equals
        // the colour's 1-based legend position.
        for (int i = 1; i <= colors; ++i)
            specs.append({QString::number(i), QStringLiteral("c%1").arg(i), i});
        ctx.printUsedColors = addColors(doc, specs);
        layout.keyWidthPx = 100;
        layout.keyHeightPx = 10;
        layout.pixelsPerMmX = layout.pixelsPerMmY = 10;
        layout.pagewidthReal = layout.pageheightReal = 1000;
        // Title 80 px plus comment 100 px put the headers of separate legend pages at y 180.
        layout.titleHeightLegendPx = 80;
        layout.CommentHeightLegendPx = 100;
        image.fill(Qt::white);
        // The painter stays active on the image; tests end it before reading pixels or before
        // moving it to another device.
        painter.begin(&image);
        ctx.canvas = &painter;
        ctx.layout = &layout;
        ctx.doc = &doc;
        ctx.model = &model;
        ctx.designPage.pageNumbers = false;
    }
};

// Builds a legend-only page starting at 0-based colour index first, with cols columns of rows
// rows; top and last mark the first and last legend pages.
TMyPage legendPage(int first, int restart, int cols, int rows, bool top, bool last)
{
    TMyPage p;
    p.keysOnly = true;
    p.keyFirst = first;
    p.KeyRestart = restart;
    p.keycols = cols;
    p.keycount = rows;
    p.isTop = top;
    p.LastLegendPage = last;
    return p;
}

}  // namespace

// Covers legend sorting, placement of legend blocks across pages, source picture fitting, sum line
// text and place, cell texts and fonts, and drawing of one row.
class TestLegend : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

    void sortOrder_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("symbols");
        QTest::addColumn<QStringList>("expected");  // ids in legend order
        const QList<int> none{0, 0, 0};
        // Scheme 0 orders ids made of digits by their numeric value, 310 before 3865, and ids with
        // letters after all of them.
        QTest::newRow("numbers by value, text after") << 0 << QStringList{"B5200", "3865", "310"}
                                                      << QStringList{"a", "b", "c"} << none
                                                      << QStringList{"310", "3865", "B5200"};
        // Letters compare upper-cased, so b20 is compared as B20 and B100 comes first, 1 being
        // before 2.
        QTest::newRow("text with letters upper-cased") << 0 << QStringList{"b20", "B100", "ecru"}
                                                       << QStringList{"a", "b", "c"} << none
                                                       << QStringList{"B100", "b20", "ecru"};
        // 5 and 05 are both the number 5; the tie keeps list order.
        QTest::newRow("equal numbers keep their order") << 0 << QStringList{"5", "05", "4"}
                                                        << QStringList{"a", "b", "c"} << none
                                                        << QStringList{"4", "5", "05"};
        // Scheme 1 sorts by name: AZURE, BLACK, ECRU.
        QTest::newRow("names upper-cased") << 1 << QStringList{"1", "2", "3"}
                                           << QStringList{"ecru", "Black", "azure"} << none
                                           << QStringList{"3", "2", "1"};
        // Scheme 2 sorts by symbol index, 2, 5, 7, which are ids 2, 3 and 1.
        QTest::newRow("symbol index") << 2 << QStringList{"1", "2", "3"} << QStringList{"a", "b", "c"}
                                      << QList<int>{7, 2, 5} << QStringList{"2", "3", "1"};
        QTest::newRow("other scheme keeps the list") << 7 << QStringList{"3", "1", "2"}
                                                     << QStringList{"a", "b", "c"} << none
                                                     << QStringList{"3", "1", "2"};
    }
    void sortOrder()
    {
        QFETCH(int, scheme);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, symbols);
        QFETCH(QStringList, expected);
        TStitch doc;
        QList<ColorSpec> specs;
        for (int i = 0; i < ids.size(); ++i)
            specs.append({ids[i], names[i], symbols[i]});
        PrintContext ctx;
        ctx.doc = &doc;
        ctx.printUsedColors = addColors(doc, specs);
        SortColors(ctx, scheme);
        QCOMPARE(idsOf(doc, ctx.printUsedColors), expected);
    }

    // Every pair of mixed numbers and texts is ordered one way only, so the
    // order is the same whatever the list's starting order.
    void sortOrderIsTotal()
    {
        TStitch doc;
        const QStringList ids{"310", "B5200", "3865", "ecru", "blanc", "5200", "B10", "-1", "", "Ecru"};
        QList<ColorSpec> specs;
        for (const QString &id : ids)
            specs.append({id, id, 0});
        const TUsedColors used = addColors(doc, specs);
        for (const TMyColor &a : used) {
            // Over all 1000 triples of the ten ids the relation must be irreflexive, asymmetric
            // and transitive, which sorting needs to give one order.
            QVERIFY(!LegendLess(doc, 0, a, a));
            for (const TMyColor &b : used) {
                QVERIFY(!(LegendLess(doc, 0, a, b) && LegendLess(doc, 0, b, a)));
                for (const TMyColor &c : used)
                    if (LegendLess(doc, 0, a, b) && LegendLess(doc, 0, b, c))
                        QVERIFY(LegendLess(doc, 0, a, c));
            }
        }
        PrintContext forward, backward;
        forward.doc = backward.doc = &doc;
        forward.printUsedColors = used;
        // The second list holds the same colours in reverse.
        for (auto it = used.crbegin(); it != used.crend(); ++it)
            backward.printUsedColors.append(*it);
        SortColors(forward, 0);
        SortColors(backward, 0);
        const QStringList a = idsOf(doc, forward.printUsedColors), b = idsOf(doc, backward.printUsedColors);
        // The first five show -1 counts as a number below 310, and the empty id comes after every
        // number but before every id with letters.
        QCOMPARE(a.mid(0, 5), QStringList({"-1", "310", "3865", "5200", ""}));
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)  // "ecru" and "Ecru" tie; the rest must agree
            QCOMPARE(a[i].toUpper(), b[i].toUpper());
    }

    // The legend index runs on across pages; headers only while colours are left.
    void besideDesignAcrossPages()
    {
        Fixture f(30);
        f.ctx.options.position = pRight;
        TMyPage page;
        page.hasKeys = true;
        page.keycols = 2;
        page.keycount = 10;
        page.keyOffset = 500;
        page.isTop = true;
        Recorder rec;
        PrintLegendBlocks(f.ctx, page, rec);
        // Two columns of ten rows use colours 1 to 20, leaving the running index at 20 for the
        // next page.
        QCOMPARE(f.ctx.legendIndex, 20);
        QCOMPARE(rec.calls.first(), QStringLiteral("H0@500,0"));
        QCOMPARE(rec.calls.at(1), QStringLiteral("1@500,10"));
        // Entries 0 to 10 are column 0's header and its ten rows, entry 11 is column 1's header,
        // and entry 12 its first row, 100 px right at 500 + keyWidthPx.
        QCOMPARE(rec.calls.at(12), QStringLiteral("11@600,10"));
        // 22 = two headers plus twenty rows.
        QCOMPARE(rec.calls.size(), 22);
        rec.calls.clear();
        page.isTop = false;
        // The next page starts its legend yOffcetPx lower, so its header is at y 5.
        page.yOffcetPx = 5;
        PrintLegendBlocks(f.ctx, page, rec);
        QCOMPARE(f.ctx.legendIndex, 30);
        QCOMPARE(rec.calls.size(), 11);  // one header, ten rows: column two has nothing left
        QCOMPARE(rec.calls.first(), QStringLiteral("H0@500,5"));
        // Colour 30 is the tenth row of the column: 5 + 10 × 10 = 105.
        QCOMPARE(rec.calls.last(), QStringLiteral("30@500,105"));
    }

    void besideDesignWithoutSourcePicture()
    {
        Fixture f(3);
        f.ctx.options.position = pRight;
        // The legend picture is asked for, but no source picture is set in the context.
        f.ctx.options.showLegendPicture = true;
        f.layout.keyPictureSizeXPx = f.layout.keyPictureSizeYPx = 30;
        f.layout.RulerBorderPx = 20;
        TMyPage page;
        page.hasKeys = page.isTop = true;
        page.keycols = 1;
        page.keycount = 3;
        page.keyOffset = 400;
        Recorder rec;
        PrintLegendBlocks(f.ctx, page, rec);
        // Ending the painter makes sure all drawing has reached the image before pixels are read.
        f.painter.end();
        QCOMPARE(f.image.pixelColor(415, 35), QColor(192, 192, 192));  // silver where the picture would be
        // x 431 lies outside the box, which spans 400 to 429.
        QCOMPARE(f.image.pixelColor(431, 35), QColor(Qt::white));
        QCOMPARE(rec.calls.first(), QStringLiteral("H0@400,53"));  // 20 ruler + 30 picture + 3 gap
    }

    // The design's source picture above the side legend: kept in proportion
    // and centred in its 30 x 30 box, silver unless the design says a source
    // picture is there and the picture has pixels.
    void besideDesignWithSourcePicture_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");  // empty: silver box
        // 60 × 30 halves to 30 × 15; the 15 spare rows give a top of 20 + 7 = 27, the half
        // truncated.
        QTest::newRow("wide picture, centred vertically") << 1 << QSize(60, 30) << QRect(400, 27, 30, 15);
        // A 1 × 30 picture keeps its height; (30 - 1) / 2 = 14 puts its column at 414.
        QTest::newRow("one pixel wide") << 1 << QSize(1, 30) << QRect(414, 20, 1, 30);
        // origPictureAvailable 2 draws the picture as 1 does.
        QTest::newRow("one pixel high") << 2 << QSize(30, 1) << QRect(400, 34, 30, 1);
        QTest::newRow("no source picture in the design") << 0 << QSize(60, 30) << QRect();
        // A 0 × 0 picture has no pixels, so the box stays silver though the design says it is
        // there.
        QTest::newRow("empty picture") << 1 << QSize(0, 0) << QRect();
    }
    void besideDesignWithSourcePicture()
    {
        QFETCH(int, available);
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        Fixture f(1);
        f.ctx.options.position = pRight;
        f.ctx.options.showLegendPicture = true;
        f.layout.keyPictureSizeXPx = f.layout.keyPictureSizeYPx = 30;
        f.layout.RulerBorderPx = 20;
        f.doc.origPictureAvailable = available;
        f.ctx.originalPicture = QImage(picture, QImage::Format_RGB32);
        f.ctx.originalPicture.fill(QColor(200, 0, 0));
        TMyPage page;
        page.hasKeys = page.isTop = true;
        page.keycols = page.keycount = 1;
        page.keyOffset = 400;
        Recorder rec;
        PrintLegendBlocks(f.ctx, page, rec);
        f.painter.end();
        const QRect box(400, 20, 30, 30);
        // The scan covers the box and a one-pixel ring round it, so anything drawn outside the box
        // fails the white expectation.
        for (int y = box.top() - 1; y <= box.bottom() + 1; ++y)
            for (int x = box.left() - 1; x <= box.right() + 1; ++x) {
                const QColor expected = !box.contains(x, y)      ? QColor(Qt::white)
                                        : drawn.isEmpty()        ? QColor(192, 192, 192)
                                        : drawn.contains(x, y)   ? QColor(200, 0, 0)
                                                                 : QColor(Qt::white);
                QVERIFY2(f.image.pixelColor(x, y) == expected, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void fitPictureRect_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("wide: full width") << QSize(60, 30) << QRect(10, 20, 30, 30) << QRect(10, 27, 30, 15);
        // 20 × 80 scaled to height 40 is 10 wide, centred at (40 - 10) / 2 = 15.
        QTest::newRow("tall: full height") << QSize(20, 80) << QRect(0, 0, 40, 40) << QRect(15, 0, 10, 40);
        // The picture is scaled up too: 3 × 2 becomes 30 × 20, centred at y 5.
        QTest::newRow("small picture grows") << QSize(3, 2) << QRect(0, 0, 30, 30) << QRect(0, 5, 30, 20);
        QTest::newRow("one pixel high") << QSize(30, 1) << QRect(0, 0, 30, 30) << QRect(0, 14, 30, 1);
        // 1000 × 1 would be 0.03 px high at width 30; the height is held at 1 and centred at y 14.
        QTest::newRow("never below one pixel") << QSize(1000, 1) << QRect(0, 0, 30, 30) << QRect(0, 14, 30, 1);
        // A zero width means there is nothing to fit, so the box is returned as it is.
        QTest::newRow("no picture: the box") << QSize(0, 5) << QRect(3, 4, 30, 30) << QRect(3, 4, 30, 30);
    }
    void fitPictureRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, box);
        QFETCH(QRect, fitted);
        QCOMPARE(FitPictureRect(picture, box), fitted);
    }

    // Under the design the ruler band counts only where it is on every page;
    // a failing row hands its colour to the next cell.
    void underDesign()
    {
        Fixture f(5);
        f.ctx.options.position = pBottom;
        f.layout.RulerBorderPx = 20;
        TMyPage page;
        page.hasKeys = page.isTop = page.isLeft = true;
        page.keycount = 2;  // columns
        page.keycols = 2;   // rows
        page.keyOffset = 300;
        Recorder rec;
        // Colour 2's first row throws; the exception does not reach the test, and colour 2 goes to
        // the next cell.
        rec.failOnce = 2;
        PrintLegendBlocks(f.ctx, page, rec);
        // Column 0 keeps colour 1 at y 310 and loses its second cell, y 320, to the failure;
        // column 1 at x 100 takes colours 2 and 3.
        QCOMPARE(rec.calls, QStringList({"H0@0,300", "1@0,310", "H1@0,300", "2@100,310", "3@100,320"}));
        // Three colours were placed, so the running index is 3 though four cells were tried.
        QCOMPARE(f.ctx.legendIndex, 3);
        f.layout.RulerOnEveryPage = true;
        rec.calls.clear();
        PrintLegendBlocks(f.ctx, page, rec);
        // With the ruler on every page, the left ruler band moves the legend to x 20.
        QCOMPARE(rec.calls.first(), QStringLiteral("H0@20,300"));
    }

    void legendPages_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("restart");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("expected");
        // Colours 1 to 6 fill two columns of three, rows at 190, 200, 210; the s comes from
        // separateSymbolsLegend.
        QTest::newRow("first page") << 0 << 3 << 2
                                    << QStringList{"H0@0,180", "1@0,190s", "2@0,200s", "3@0,210s", "H1@0,180",
                                                   "4@100,190s", "5@100,200s", "6@100,210s"};
        // Only colour 7 is left; unlike the legend beside the design, the empty second column
        // still gets its header.
        QTest::newRow("last page, headers without rows") << 6 << 3 << 2
                                                         << QStringList{"H0@0,180", "7@0,190s", "H1@0,180"};
    }
    void legendPages()
    {
        QFETCH(int, first);
        QFETCH(int, restart);
        QFETCH(int, columns);
        QFETCH(QStringList, expected);
        Fixture f(7);
        f.ctx.options.position = pSeparate;
        f.ctx.separateSymbolsLegend = true;
        Recorder rec;
        PrintLegendBlocks(f.ctx, legendPage(first, restart, columns, 3, first == 0, false), rec);
        QCOMPARE(rec.calls, expected);
        QCOMPARE(f.ctx.legendIndex, 0);  // legend pages do not use the running index
    }

    void sumLine_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("text");
        // Length 87.5 prints as 88cm and pixel total 1234.5 as 1235px.
        QTest::newRow("full") << false << "Sum: 1235px, 88cm";
        QTest::newRow("simple legend") << true << "88cm";
    }
    void sumLine()
    {
        QFETCH(bool, simple);
        QFETCH(QString, text);
        QCOMPARE(LegendSumText(87.5, 1234.5, simple), text);  // halves away from zero
    }

    // The sum line of the last legend page begins in the page's last legend
    // column, one row below the last row drawn on the page (the header row
    // when none is), whichever column that row is in. Rows begin at 180 px.
    void sumLinePlace_data()
    {
        QTest::addColumn<int>("colors");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("last");
        QTest::addColumn<QPoint>("topLeft");  // (-1, -1): no sum line
        // Three rows at 190, 200 and 210 put the sum at 220.
        QTest::newRow("full column") << 3 << 0 << 1 << true << QPoint(0, 220);
        QTest::newRow("two full columns") << 6 << 0 << 2 << true << QPoint(100, 220);
        // Seven colours in columns of three leave colour 7 alone at y 190 in column 2, x 200, so
        // the sum is at y 200.
        QTest::newRow("last column short") << 7 << 0 << 3 << true << QPoint(200, 200);
        // Colour 7 is drawn at y 190 in column 0, yet the sum goes to the last column, x 100, at y
        // 200.
        QTest::newRow("last column without rows") << 7 << 6 << 2 << true << QPoint(100, 200);
        // From index 6 with two colours no row is drawn, so the sum follows the header at 180.
        QTest::newRow("no rows: below the header") << 2 << 6 << 2 << true << QPoint(100, 190);
        QTest::newRow("not the last legend page") << 6 << 0 << 2 << false << QPoint(-1, -1);
    }
    void sumLinePlace()
    {
        QFETCH(int, colors);
        QFETCH(int, first);
        QFETCH(int, columns);
        QFETCH(bool, last);
        QFETCH(QPoint, topLeft);
        Fixture f(colors);
        // The painter moves from the image to a RecordingPage so drawn texts, their fonts and
        // baselines can be read back.
        f.painter.end();
        RecordingPage recording(1000, 1000, 254);
        f.painter.begin(&recording);
        f.ctx.options.position = pSeparate;
        f.ctx.sumLength = 87.5;
        // A whole sumPixel keeps the searched text free of rounding in its pixel part.
        f.ctx.sumPixel = 1234;
        Recorder rec;
        PrintLegendBlocks(f.ctx, legendPage(first, 3, columns, 3, first == 0, last), rec);
        f.painter.end();
        QList<QPoint> sums;
        for (const DrawnText &t : recording.drawn.texts)
            if (t.text == QStringLiteral("Sum: 1234px, 88cm")) {
                QVERIFY(t.font.bold());
                // Baseline minus the font's ascent gives the text's top, the point the data rows
                // give.
                sums << QPoint(int(t.baseline.x()), int(t.baseline.y()) - QFontMetrics(t.font, &recording).ascent());
            }
        QCOMPARE(sums, topLeft == QPoint(-1, -1) ? QList<QPoint>() : QList<QPoint>{topLeft});
    }

    // 10 mm indent is 100 px; rows begin below title and comment (180 px).
    void patternKeeperPages_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first page") << 0 << 2 << QStringList{"PH@102,180", "P1@102,190", "P2@102,200"};
        // On a later page the header is dropped but rows still start at 190, where they would
        // follow it.
        QTest::newRow("later page: no header") << 2 << 2 << QStringList{"P3@102,190", "P4@102,200"};
        // Five rows are allowed but only colours 3 and 4 remain, and no call is made for the rest.
        QTest::newRow("rows past the last colour stay empty") << 2 << 5 << QStringList{"P3@102,190", "P4@102,200"};
    }
    void patternKeeperPages()
    {
        QFETCH(int, first);
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        Fixture f(4);
        f.ctx.options.position = pSeparate;
        f.ctx.options.patternKeeper = true;
        Recorder rec;
        // The restart count equals the rows, and a page after the first is marked the last legend
        // page.
        PrintLegendBlocks(f.ctx, legendPage(first, rows, 1, rows, first == 0, first > 0), rec);
        QCOMPARE(rec.calls, expected);
    }

    void headerTexts_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("xs");
        // keyWidthPx 990, keyHeightPx 70; column 1 starts at 10 + 990.
        QTest::newRow("simple") << true << false << QStringList{"Legend"} << QList<int>{1000};
        QTest::newRow("with names") << false << true << QStringList{"Symbol", "Number", "Pixel", "cm", "Name"}
                                    << QList<int>{1000, 1000 + 66 + 70, 1000 + 297, 1000 + 385, 1000 + 484};
        // Without names there are four texts, the last reading Amount instead of cm and Name.
        QTest::newRow("plain") << false << false << QStringList{"Symbol", "Number", "Pixel", "Amount"}
                               << QList<int>{1000, 1000 + 108 + 70, 1000 + 558, 1000 + 738};
    }
    void headerTexts()
    {
        QFETCH(bool, simple);
        QFETCH(bool, names);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, xs);
        TPreview layout;
        layout.keyWidthPx = 990;
        layout.keyHeightPx = 70;
        // 300 / 25.4 is about 11.81 px per mm, the divisor in the point size.
        layout.pixelsPerMmX = 300 / 25.4;
        PrintContext ctx;
        ctx.layout = &layout;
        ctx.options.simpleLegend = simple;
        ctx.options.keysWithNames = names;
        // Column 1 of a block at x 10, header row at y 40.
        const QList<CellText> got = LegendHeaderTexts(ctx, 10, 40, 1);
        QCOMPARE(got.size(), texts.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].text, texts[i]);
            QCOMPARE(got[i].at, QPoint(xs[i], 40));
            QCOMPARE(got[i].points, 7);  // Trunc(70 * 8 / 6 / 11.81)
        }
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("marker");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("numberX");
        QTest::addColumn<bool>("nameShown");
        QTest::addColumn<bool>("amountReduced");
        // keyWidthPx 900 (u = 10), keyHeightPx 70, cell left 100.
        QTest::newRow("plain colour") << "310" << "Black" << 0 << 10.0 << "310" << 100 + 70 + 60 << true << false;
        // A name equal to the number is left out, leaving three texts.
        QTest::newRow("name equal to number") << "310" << "310" << 0 << 10.0 << "310" << 230 << false << false;
        // Marker 400 leaves the number plain, as marker 0 does.
        QTest::newRow("marker 400 adds no code") << "310" << "Black" << 400 << 10.0 << "310" << 230 << true << false;
        // At 20000 stitches the amount text is marked reduced; at 10 it is not.
        QTest::newRow("large amount a quarter smaller") << "310" << "Black" << 0 << 20000.0 << "310" << 230 << true
                                                         << true;
    }
    void rowTexts()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(int, marker);
        QFETCH(double, count);
        QFETCH(QString, number);
        QFETCH(int, numberX);
        QFETCH(bool, nameShown);
        QFETCH(bool, amountReduced);
        TStitch doc;
        doc.len = 1;  // one metre a stitch: 100 cm per stitch
        doc.baseLen = doc.backlen = 0;
        TUsedColors used = addColors(doc, {{id, name, 0}});
        used[0].Count = count;
        used[0].colorSeriesMarker = marker;
        TPreview layout;
        layout.keyWidthPx = 900;
        layout.keyHeightPx = 70;
        layout.pixelsPerMmX = 300 / 25.4;
        PrintContext ctx;
        ctx.layout = &layout;
        ctx.doc = &doc;
        const QList<CellText> t = LegendRowTexts(ctx, QRect(100, 200, 49, 49), used[0]);
        QCOMPARE(t[0].text, number);
        QCOMPARE(t[0].at, QPoint(numberX, 205));  // Round(200 + 70 / 6 * 0.4)
        QCOMPARE(t[1].at.x(), 370);               // stitches at 27u
        QCOMPARE(t[2].at.x(), 470);               // amount at 37u
        QCOMPARE(t[2].reduced, amountReduced);
        QCOMPARE(t.size() == 4, nameShown);
        if (nameShown) {
            QCOMPARE(t[3].at.x(), 540);
            // The name text is clipped on the right at x 970.
            QVERIFY(t[3].clipped);
            QCOMPARE(t[3].clipRight, 970);
        }
    }

    void seriesCodedNumber()
    {
        TSeriesItem series;
        // Takes the first series with a code whose ID is not 0, 400 or 500, the markers that add
        // no code in these tests.
        for (const TSeriesItem &s : GetAllColorSeries())
            if (s.ID != 0 && s.ID != 400 && s.ID != 500 && !s.Code.isEmpty()) {
                series = s;
                break;
            }
        QVERIFY(series.ID != 0);
        TStitch doc;
        TUsedColors used = addColors(doc, {{"310", "Black", 0}, {"", "Blank", 0}});
        used[0].colorSeriesMarker = used[1].colorSeriesMarker = series.ID;
        bool coded = false;
        // A coded series adds a dash and its code after the number, and reports that through
        // coded.
        QCOMPARE(ColorNumberText(doc, used[0], &coded), QStringLiteral("310-") + series.Code);
        QVERIFY(coded);
        // An empty id prints the code alone, without a dash.
        QCOMPARE(ColorNumberText(doc, used[1]), series.Code);
        used[0].colorSeriesMarker = 500;
        // Marker 500 gives the plain number and sets coded back to false.
        QCOMPARE(ColorNumberText(doc, used[0], &coded), QStringLiteral("310"));
        QVERIFY(!coded);
    }

    // One below the last height tried, as the label layout expects; never below 1.
    void fitFontToWidth_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        // At 40 the text fits the huge width at once, so 39 comes back.
        QTest::newRow("fits at once") << 40 << 100000 << 39;
        // Width 0 never fits: the search stops at height 2 and returns 1.
        QTest::newRow("never fits stops at 2") << 40 << 0 << 1;
    }
    void fitFontToWidth()
    {
        QFETCH(int, start);
        QFETCH(int, width);
        QFETCH(int, expected);
        QCOMPARE(FitFontToWidth(start, QStringLiteral("310-M"), width, true), expected);
        const int h = FitFontToWidth(60, QStringLiteral("Snow White"), 150, false);
        // The check h < 59 requires that Snow White did not fit 150 px at 60; h + 1 is the height
        // that fit, checked with the same font.
        QVERIFY(h < 59);
        QVERIFY(QFontMetrics(CellTextFontOfHeight(h + 1, false)).horizontalAdvance(QStringLiteral("Snow White")) <= 150);
    }

    void patternKeeperWords_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("word");
        QTest::newRow("unknown maker") << "Silk Threads v1.0" << "PALETTE";
        // Diamond stands for DMC in the maker word.
        QTest::newRow("diamond means DMC") << "Round Diamonds" << "DMC";
        QTest::newRow("case ignored") << "dmc stranded cotton" << "DMC";
        // With Diamond and Anchor both in the name, Anchor is chosen.
        QTest::newRow("later match wins") << "Diamond Anchor" << "Anchor";
        QTest::newRow("Madeira") << "Madeira Silk" << "Madeira";
    }
    void patternKeeperWords()
    {
        QFETCH(QString, palette);
        QFETCH(QString, word);
        QCOMPARE(PatternKeeperMakerWord(palette), word);
        // Blanc becomes WHITE; other numbers such as B5200 pass through.
        QCOMPARE(PatternKeeperNumber(QStringLiteral("Blanc")), QStringLiteral("WHITE"));
        QCOMPARE(PatternKeeperNumber(QStringLiteral("B5200")), QStringLiteral("B5200"));
    }

    // The box of a row: colour, white in black and white, the separate-symbols
    // box keeps its colour; sums grow by the row's amount and stitches.
    void rowBox_data()
    {
        QTest::addColumn<bool>("useColors");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QColor>("box");
        QTest::newRow("colours") << true << false << QColor(200, 30, 40);
        QTest::newRow("black and white") << false << false << QColor(Qt::white);
        QTest::newRow("separate symbols keep the colour") << false << true << QColor(200, 30, 40);
    }
    void rowBox()
    {
        QFETCH(bool, useColors);
        QFETCH(bool, separate);
        QFETCH(QColor, box);
        Fixture f(1);
        f.ctx.printUsedColors[0].Color = ColorKey(TColor::fromRgb(200, 30, 40));
        f.ctx.printUsedColors[0].Count = 2.5;
        // The colour's key changed after addColors registered the old one, so the new key needs
        // its own table entry.
        f.doc.Colors.add(f.ctx.printUsedColors[0].Color, TColorInfo{});
        f.layout.keyHeightPx = 60;
        f.layout.keyWidthPx = 780;
        f.ctx.designPage.useColors = useColors;
        DrawLegendRow(f.ctx, f.painter, RectLTRB(100, 100, 142, 142), f.ctx.printUsedColors[0], separate);
        f.painter.end();
        // (102, 139) lies inside the box, near its bottom-left corner, clear of the outline.
        QCOMPARE(f.image.pixelColor(102, 139), box);
        QCOMPARE(f.image.pixelColor(100, 100), QColor(Qt::black));  // the outline
        QCOMPARE(f.ctx.sumPixel, 3.0);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestLegend)
#include "tst_legend.moc"
