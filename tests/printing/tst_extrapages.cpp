// The pages beside the design: logo and banner sizing, title page picture,
// contents fit, labels, stitch steps and the colour series map.
#include <QPainter>
#include <QtTest>

#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "printing/labelcells.h"
#include "printing/labelpages.h"
#include "printing/pagepictures.h"
#include "printing/seriesmap.h"
#include "printing/stitchsteps.h"
#include "printing/titlepages.h"
#include "programfonts.h"

namespace {

// Three thread colours whose series markers the Fixture sets: red standard (0), green metallic
// (2), blue neon (3).
const TColor kRed = TColor::fromRgb(255, 0, 0);
const TColor kGreen = TColor::fromRgb(0, 160, 0);
const TColor kBlue = TColor::fromRgb(0, 0, 255);

// Drops everything of TColor but red, green and blue, so it can be compared with pixels read back
// from a QImage.
QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

// A 3 x 3 design from three rows of text: R, G, B stitched, '.' empty.
struct Fixture {
    // Declaration order matters here: store takes the address of doc and model takes the address
    // of store, so each one must be constructed before the next.
    TStitch doc;
    StitchColorStore store{&doc};
    DesignModel model{&store};

    // The width comes from the first row, and every row must be at least that long. The cells
    // start as background, and only R, G and B letters get a colour key.
    explicit Fixture(const QStringList &rows)
    {
        doc.BackGroundColor = TColor32(0xFFFFFFFFu);
        addColor(kRed, QStringLiteral("321"), 0);
        addColor(kGreen, QStringLiteral("699"), 2);
        addColor(kBlue, QStringLiteral("796"), 3);
        const int w = int(rows.value(0).size()), h = int(rows.size());
        model.FinalBitmap.resize(w, h, doc.BackGroundColor.value);
        model.QBitmap.resize(2 * w, 2 * h, doc.BackGroundColor.value);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QChar ch = rows[y][x];
                if (ch != QLatin1Char('.'))
                    model.FinalBitmap.at(x, y) = KeyToCell(ColorKey(colorOf(ch)));
            }
    }
    // Any letter other than R and G, not only B, maps to blue.
    static TColor colorOf(QChar ch)
    {
        return ch == QLatin1Char('R') ? kRed : ch == QLatin1Char('G') ? kGreen : kBlue;
    }
    // Registers the colour under its own key as its match colour. Its ID doubles as the name, for
    // example "321" becomes "Name 321".
    void addColor(TColor c, const QString &id, int marker)
    {
        TColorInfo e;
        e.colorID = id;
        e.colorName = e.colorNameEN = QStringLiteral("Name ") + id;
        e.colorSeriesMarker = marker;
        e.matchColor = ColorKey(c);
        doc.Colors.add(ColorKey(c), e);
    }
};

// A picture-export layout at the given pixel size and dpi. The design is raised to at least one
// cell a side, so calc() always has a design to place.
TPreview pictureLayout(int w, int h, int dpi, const LayoutOptions &base = {})
{
    LayoutOptions lo = base;
    lo.dpi = dpi;
    lo.exportWidth = w;
    lo.exportHeight = h;
    lo.jpegGrid100 = 3000;
    lo.imageWidth = std::max(1, lo.imageWidth);
    lo.imageHeight = std::max(1, lo.imageHeight);
    TPreview layout;
    layout.calc(lo);
    return layout;
}

// A used-colour entry with a fixed name and symbol; only the colour and the series marker vary
// between tests.
TMyColor usedColor(TColor c, int marker = 0)
{
    TMyColor u;
    u.Color = ColorKey(c);
    u.Name = QStringLiteral("Name");
    u.Symbol = QStringLiteral("A");
    u.colorSeriesMarker = marker;
    return u;
}

}  // namespace

class TestExtraPages : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

    // At 600 dpi, 15 mm is 354.33 px high, and a 3 : 1 logo is 1063 px wide. The logo is always
    // placed flush with the right edge at 4000.
    void logoSizing_data()
    {
        QTest::addColumn<int>("maxTop");
        QTest::addColumn<int>("borderTop");
        QTest::addColumn<QRect>("expected");  // left, top, right, bottom as page coordinates
        // 3 : 1 logo, 15 mm at 600 dpi: 354.3 px high, 1063 px wide, right edge 4000.
        QTest::newRow("no limit") << 0 << 0 << QRect(QPoint(2937, 0), QPoint(4000, 354));
        QTest::newRow("below the border") << 0 << 50 << QRect(QPoint(2937, 50), QPoint(4000, 404));
        // Here only the 150 px between the border at 50 and the limit at 200 are left. A 3 : 1
        // logo then becomes 450 px wide, so it starts at 3550.
        QTest::newRow("limited by max top") << 200 << 50 << QRect(QPoint(3550, 50), QPoint(4000, 200));
    }
    void logoSizing()
    {
        QFETCH(int, maxTop);
        QFETCH(int, borderTop);
        QFETCH(QRect, expected);
        TPreview layout = pictureLayout(4000, 6000, 600);
        TPrintSettings ps;
        ps.LogoEnabled = true;
        ps.LogoHeight = 15;
        // The height is returned as a double and is not rounded: 15 * 600 / 25.4.
        QCOMPARE(LogoHeightPx(layout, ps), 15 * 600 / 25.4);
        const QRect r = LogoRect(layout, QSize(300, 100), LogoHeightPx(layout, ps), borderTop, 4000, maxTop);
        QCOMPARE(r, expected);
        ps.LogoEnabled = false;
        QCOMPARE(LogoHeightPx(layout, ps), 0.0);
    }

    // The 20 mm logo would be 200 px, but it is cut to 150 px. At 2 : 1 that gives 300 px of
    // width, centred on the 2000 px page at (2000 - 300) / 2 = 850.
    void logoCentred()
    {
        TPreview layout = pictureLayout(2000, 3000, 254);  // 10 px per mm
        // 20 mm logo limited to 150 px above the line at 150: 2 : 1 picture.
        const QRect r = LogoCenterRect(layout, QSize(200, 100), 200, 0, 150);
        QCOMPARE(r, QRect(QPoint(850, 0), QPoint(1150, 150)));
    }

    void bannerWidth_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<int>("bannerMm");
        QTest::addColumn<int>("expected");
        // At 10 px per mm, 150 mm is 1500 px. Any wider banner is cut to the 2000 px page width,
        // on a printer as well as in a picture.
        QTest::newRow("picture, A4 banner") << true << 150 << 1500;
        QTest::newRow("picture, wider than the page") << true << 300 << 2000;
        QTest::newRow("printer, fits") << false << 150 << 1500;
        QTest::newRow("printer, wider than the page") << false << 210 << 2000;
    }
    void bannerWidth()
    {
        QFETCH(bool, exporting);
        QFETCH(int, bannerMm);
        QFETCH(int, expected);
        LayoutOptions lo;
        lo.pageNumbers = false;
        TPreview layout = pictureLayout(2000, 3000, 254, lo);  // 200 x 300 mm
        const int bw = BannerWidthPx(layout, bannerMm, exporting);
        QCOMPARE(bw, expected);
        // A 10 : 1 banner: header at the top, footer on the page foot, centred on request.
        QCOMPARE(BannerRect(layout, QSize(1000, 100), bw, false, false), QRect(QPoint(0, 0), QPoint(bw, bw / 10)));
        // The footer sits on the page foot at 3000 and is centred. For the 1500 px banner it
        // starts at (2000 - 1500) / 2 = 250.
        const QRect footer = BannerRect(layout, QSize(1000, 100), bw, true, true);
        QCOMPARE(footer.bottom(), 3000);
        QCOMPARE(footer.left(), (2000 - bw) / 2);
    }

    // Transparent parts of a logo print white over what lies beneath.
    void pictureOnWhite()
    {
        // A black page shows whether the transparent parts of the logo were painted white.
        QImage page(100, 100, QImage::Format_RGB32);
        page.fill(Qt::black);
        QImage logo(10, 10, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        logo.setPixelColor(0, 0, Qt::red);
        {
            QPainter p(&page);
            // The 10 x 10 logo is stretched over the 51 px rectangle from 20 to 70. Its only red
            // pixel covers about the first 5 px, so (21, 21) is red, (60, 60) lies on a
            // transparent pixel now painted white, and (75, 75) lies outside and stays black.
            DrawPictureOnWhite(p, logo, QRect(QPoint(20, 20), QPoint(70, 70)));
        }
        QCOMPARE(page.pixelColor(60, 60), QColor(Qt::white));
        QCOMPARE(page.pixelColor(75, 75), QColor(Qt::black));
        QCOMPARE(page.pixelColor(21, 21).red(), 255);
    }

    void titlePicture_data()
    {
        QTest::addColumn<int>("cellsX");
        QTest::addColumn<int>("cellsY");
        QTest::addColumn<double>("factorY");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRect>("rect");
        // A4 at 300 dpi: band 1852 px from 645.
        QTest::newRow("3 x 3") << 3 << 3 << 1.0 << 617 << QRect(314, 645, 1851, 1851);
        QTest::newRow("wide") << 200 << 100 << 1.0 << 9 << QRect(340, 645 + 450, 1800, 900);
        // 10 cells of 185 px give 1850 px across. The cell height is scaled by the 0.7 factor, so
        // the picture is 1295 px high.
        QTest::newRow("knitting 10 x 10") << 10 << 10 << 0.7 << 185 << QRect(315, 922, 1850, 1295);
        // With too many cells to fit, the scale falls to 0, and the rectangle is empty at the
        // middle of the page width, 2480 / 2.
        QTest::newRow("too many cells") << 2000 << 10 << 1.0 << 0 << QRect(1240, 645, 0, 0);
    }
    void titlePicture()
    {
        QFETCH(int, cellsX);
        QFETCH(int, cellsY);
        QFETCH(double, factorY);
        QFETCH(int, scale);
        QFETCH(QRect, rect);
        const TitlePicture t = TitlePictureGeometry(2480, 3508, cellsX, cellsY, 1.0, factorY);
        QCOMPARE(t.scale, scale);
        QCOMPARE(t.rect, rect);
    }

    void titleRenderSize_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("expected");
        QTest::newRow("large cells capped at 50") << 617 << 3 << 50;
        QTest::newRow("as the scale") << 9 << 200 << 9;
        QTest::newRow("at least 5") << 1 << 1000 << 5;
        // 5000 px over 400 cells is 12.5, which is truncated to 12.
        QTest::newRow("5000 px a side") << 40 << 400 << 12;
    }
    void titleRenderSize()
    {
        QFETCH(int, scale);
        QFETCH(int, cells);
        QFETCH(int, expected);
        QCOMPARE(TitleRenderPixelSize(scale, cells, cells, 1.0, 1.0), expected);
    }

    void titleFooterPlace_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("textBottom");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("subTitleTop");
        QTest::addColumn<int>("urlTop");
        // A4 at 300 dpi: the lines keep their places at 0.88 and 0.9 of the height.
        QTest::newRow("portrait, text ends above") << 3508 << 2700 << 60 << 3087 << 3157;
        QTest::newRow("portrait, tall footer line") << 3508 << 2700 << 80 << 3087 << 3167;
        // Landscape: seven comment and size lines reach below 0.88 of the height.
        QTest::newRow("landscape, text ends at the place") << 2480 << 2182 << 60 << 2182 << 2242;
        QTest::newRow("landscape, text reaches below") << 2480 << 2250 << 60 << 2250 << 2310;
    }
    void titleFooterPlace()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, textBottom);
        QFETCH(int, lineHeight);
        const TitleFooter f = TitleFooterPlace(pageHeight, textBottom, lineHeight);
        QTEST(f.subTitleTop, "subTitleTop");
        QTEST(f.urlTop, "urlTop");
    }

    void titleDesignLines()
    {
        // The brand joins only the first slot, an empty slot stays empty, and a lone fourth size
        // gets no brand.
        const QStringList four = TitleDesignLines(QStringLiteral("DMC"), {QStringLiteral("14"), QStringLiteral("16"),
                                                                          QStringLiteral("18"), QString()});
        QCOMPARE(four, QStringList({QStringLiteral("DMC, Aida 14"), QStringLiteral("Aida 16"),
                                    QStringLiteral("Aida 18"), QString()}));
        QCOMPARE(TitleDesignLines(QStringLiteral("DMC"), {QString(), QString(), QString(), QStringLiteral("20")}).last(),
                 QStringLiteral("Aida 20"));
    }

    void contentsFit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        // The picture is scaled by the smaller of the two ratios to the 1000 x 800 area, placed at
        // its top-left. For 200 x 100 that ratio is 5, giving 1000 x 500; for 100 x 400 it is 2,
        // giving 200 x 800.
        QTest::newRow("wider fills the width") << QSize(200, 100) << QRect(10, 20, 1000, 500);
        QTest::newRow("taller fills the height") << QSize(100, 400) << QRect(10, 20, 200, 800);
    }
    void contentsFit()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QCOMPARE(FitContentsPicture(picture.width(), picture.height(), QRect(10, 20, 1000, 800)), expected);
    }

    void labelSheet_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("pitchX");
        QTest::addColumn<double>("pitchY");
        // The borders are in tenths of a mm. The pitch is the room between the outer borders over
        // the gaps between labels: (210 - 26 - 26) / 7. With a single label in a direction there
        // is no gap, and the pitch is 0.
        QTest::newRow("default sheet") << 8 << 12 << (210.0 - 52) / 7 << (297.0 - 48) / 11;
        QTest::newRow("one column") << 1 << 12 << 0.0 << (297.0 - 48) / 11;
        QTest::newRow("one row") << 8 << 1 << (210.0 - 52) / 7 << 0.0;
    }
    void labelSheet()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(double, pitchX);
        QFETCH(double, pitchY);
        TPrintSettings s;
        s.LabelGridHor = columns;
        s.LabelGridVert = rows;
        s.LabelBorderLeft = s.LabelBorderRight = 260;
        s.LabelBorderTop = s.LabelBorderBottom = 240;
        s.LabelWidth = s.LabelHeight = 200;
        const LabelSheet g = LabelSheetOf(s, 210, 297, 0, 0, 0, 0);
        QCOMPARE(g.pitchX, pitchX);
        QCOMPARE(g.pitchY, pitchY);
        QCOMPARE(g.left, 26.0);
        QCOMPARE(g.top, 24.0);
        // Printer margins move the sheet into the printable area.
        QCOMPARE(LabelSheetOf(s, 210, 297, 5, 4, 5, 4).left, 21.0);
    }

    void labelContent_data()
    {
        QTest::addColumn<int>("heightTenths");
        QTest::addColumn<int>("adjust");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("rect");
        // 10 px per mm, label centre (260, 240).
        QTest::newRow("large label, 75 %") << 200 << 0 << 0 << QRect(QPoint(185, 165), QPoint(334, 314));
        QTest::newRow("shifted down 2 mm") << 200 << 20 << 0 << QRect(QPoint(185, 185), QPoint(334, 334));
        // A 10 mm high label takes 80 % of its 200 px width (160 px, from 180 to 339) and 90 % of
        // its 100 px height (90 px, from 195 to 284), and reports kind 1.
        QTest::newRow("small label, 80 x 90 %") << 100 << 0 << 1 << QRect(QPoint(180, 195), QPoint(339, 284));
    }
    void labelContent()
    {
        QFETCH(int, heightTenths);
        QFETCH(int, adjust);
        QFETCH(int, kind);
        QFETCH(QRect, rect);
        TPrintSettings s;
        s.LabelGridHor = 8;
        s.LabelGridVert = 12;
        s.LabelBorderLeft = s.LabelBorderRight = 260;
        s.LabelBorderTop = s.LabelBorderBottom = 240;
        s.LabelWidth = 200;
        s.LabelHeight = heightTenths;
        // Starts at -1 so the check also shows that LabelContentRect wrote the kind.
        int k = -1;
        QCOMPARE(LabelContentRect(LabelSheetOf(s, 210, 297, 0, 0, 0, 0), 0, 0, 10, 10, adjust, &k), rect);
        QCOMPARE(k, kind);
    }

    void colorNumberText_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("expected");
        QTest::newRow("standard") << 0 << "321";
        // Of these markers, only 2 appends a suffix. Markers 400 and 500 and an unknown series
        // leave the plain ID.
        QTest::newRow("metallic") << 2 << "321-MET";
        QTest::newRow("400 carries none") << 400 << "321";
        QTest::newRow("500 carries none") << 500 << "321";
        QTest::newRow("unknown series") << 9999 << "321";
    }
    void colorNumberText()
    {
        QFETCH(int, marker);
        QFETCH(QString, expected);
        Fixture f({QStringLiteral("R")});
        QCOMPARE(ColorNumberText(f.doc, usedColor(kRed, marker)), expected);
    }

    void fitFontToWidth()
    {
        // 60 is the starting height. A result below 59 shows the text had to shrink to fit 40 px.
        const int h = FitFontToWidth(60, QStringLiteral("WWWWWWWW"), 40, false);
        QVERIFY(h < 59);
        // The last tried height, one more than the result, is the one that fits.
        QVERIFY(QFontMetrics(CellTextFontOfHeight(h + 1, false)).horizontalAdvance(QStringLiteral("WWWWWWWW")) <= 40 || h + 1 == 2);
        // With ample width the result is one below the starting height of 60.
        QCOMPARE(FitFontToWidth(60, QStringLiteral("W"), 4000, false), 59);
    }

    void stitchSteps()
    {
        // Runs are read along each row, with 1-based row numbers, and empty cells form runs of
        // their own. Here that gives red 2 and empty 1 in row 1, empty 3 in row 2, and red 1 and
        // green 2 in row 3: five entries.
        Fixture f({QStringLiteral("RR."), QStringLiteral("..."), QStringLiteral("RGG")});
        const QList<TStitchListItem> list = BuildStitchStepsList(f.doc, f.model, true);
        QCOMPARE(list.size(), 5);
        QCOMPARE(list[0].Row, 1);
        QCOMPARE(list[0].Count, 2);
        QCOMPARE(list[0].ColorName, QStringLiteral("321 / Name 321"));
        QVERIFY(list[1].isBackgroud);
        QCOMPARE(list[2].Row, 2);
        QCOMPARE(list[2].Count, 3);
        QVERIFY(list[2].isBackgroud);
        QCOMPARE(list[3].Count, 1);
        QCOMPARE(list[4].Count, 2);
        QCOMPARE(list[4].Color, kGreen);
        // Passing false leaves the colour name out and keeps only the ID.
        QCOMPARE(BuildStitchStepsList(f.doc, f.model, false)[0].ColorName, QStringLiteral("321"));
    }

    // A white thread next to empty cells is a run of its own.
    void stitchStepsWhiteThread()
    {
        Fixture f({QStringLiteral("..")});
        // White is also the background colour, yet a stitched white cell is not counted as
        // background.
        f.model.FinalBitmap.at(1, 0) = KeyToCell(ColorKey(TColor::fromRgb(255, 255, 255)));
        const QList<TStitchListItem> list = BuildStitchStepsList(f.doc, f.model, false);
        QCOMPARE(list.size(), 2);
        QVERIFY(list[0].isBackgroud);
        QVERIFY(!list[1].isBackgroud);
    }

    // Two series: metallic (green) first met in the cells, neon (blue) only in a back stitch.
    void seriesLegend()
    {
        // Red is a standard thread and gets no legend entry. The two entries come out in order of
        // series ID, 2 before 3.
        Fixture f({QStringLiteral("RG."), QStringLiteral("GR."), QStringLiteral("...")});
        TBackStitch b;
        b.FromPoint = QPoint(0, 0);
        // The blue colour appears only in this back stitch, never in a cell, yet it still brings
        // its series into the legend.
        b.ToPoint = QPoint(4, 4);
        b.Color = kBlue;
        f.model.DesignBackStitches << b;
        const auto series = GetAllColorSeries();
        const QList<TSeriesLegendItem> legend = CollectSeriesLegend(f.doc, f.model, series);
        QCOMPARE(legend.size(), 2);
        QCOMPARE(legend[0].ID, 2);
        QCOMPARE(legend[1].ID, 3);
        TSeriesItem met;
        QVERIFY(FindColorSeriesById(series, 2, met));
        QCOMPARE(SeriesMapColorOf(f.doc, series, kGreen), KeyColor(met.MapColor));
        // A colour that no series claims is drawn in grey.
        QCOMPARE(SeriesMapColorOf(f.doc, series, TColor::fromRgb(1, 2, 3)), TColor::fromRgb(192, 192, 192));
    }

    // The drawn pages: a run context over a page picture.
    void drawnPages()
    {
        Fixture f({QStringLiteral("RGB"), QStringLiteral("GBR"), QStringLiteral("BRG")});
        f.doc.Title = QStringLiteral("Test");
        f.doc.PrintSettings.LabelGridHor = 2;
        f.doc.PrintSettings.LabelGridVert = 2;
        f.doc.PrintSettings.LabelBorderLeft = f.doc.PrintSettings.LabelBorderRight = 200;
        f.doc.PrintSettings.LabelBorderTop = f.doc.PrintSettings.LabelBorderBottom = 200;
        f.doc.PrintSettings.LabelWidth = f.doc.PrintSettings.LabelHeight = 200;
        LayoutOptions lo;
        lo.title = lo.labels = lo.colorSeriesMap = lo.contents = true;
        lo.imageWidth = lo.imageHeight = 3;
        lo.usedColors = 3;
        lo.labelGridHor = lo.labelGridVert = 2;
        lo.pageNumbers = false;
        // At 254 dpi each mm is 10 px, so the page is 1000 x 1400 px.
        TPreview layout = pictureLayout(1000, 1400, 254, lo);  // 100 x 140 mm

        QList<QImage> pages;
        QImage current(1000, 1400, QImage::Format_RGB32);
        std::unique_ptr<QPainter> painter;
        PrintContext ctx;
        // Each call ends the painter on the current page, stores a copy, then clears the page to
        // white and starts a new painter. The last page is stored only by the closing call to
        // start().
        auto start = [&]() -> QPainter & {
            if (painter) {
                painter->end();
                pages << current.copy();
            }
            current.fill(Qt::white);
            painter = std::make_unique<QPainter>(&current);
            return *painter;
        };
        // The first page is opened before any printing, so the title page has a canvas.
        ctx.canvas = &start();
        ctx.newPage = start;
        ctx.layout = &layout;
        ctx.doc = &f.doc;
        ctx.model = &f.model;
        ctx.options = lo;
        ctx.designSizeLines = QStringList{QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QString()};
        for (TColor c : {kRed, kGreen, kBlue})
            ctx.printUsedColors << usedColor(c);
        ctx.layoutPreview = QImage(200, 100, QImage::Format_RGB32);
        ctx.layoutPreview.fill(QColor(0, 107, 194));

        PrintTitlePage(ctx);
        QVERIFY(!ctx.pageReady);  // other page kinds follow
        PrintColorSeriesMap(ctx);
        PrintLabels(ctx);
        ctx.ensureBlankPage();
        PrintContents(ctx);
        start();
        // One page each: title, series map, labels and contents.
        QCOMPARE(pages.size(), 4);

        // Title: 3 x 3 cells of 246 px from (123, 257) on a page 1400 high.
        const TitlePicture t = TitlePictureGeometry(1000, 1400, 3, 3, 1, 1);
        // The centre of the top-left cell. Cells lie t.scale px apart, so the cell one step right
        // is green and the one two steps down and right is green again, following the fixture
        // rows.
        const QPoint cell0 = t.rect.topLeft() + QPoint(t.scale / 2, t.scale / 2);
        QCOMPARE(pages[0].pixelColor(cell0), qc(kRed));
        QCOMPARE(pages[0].pixelColor(cell0 + QPoint(t.scale, 0)), qc(kGreen));
        QCOMPARE(pages[0].pixelColor(cell0 + QPoint(2 * t.scale, 2 * t.scale)), qc(kGreen));

        // Series map: 100 x 140 mm page, map area 900 x 806 px from (50, 180), cells of 268.7 px
        // centred across; cell (0, 0) red (standard), (1, 0) green (metallic).
        const auto series = GetAllColorSeries();
        // The 3 cells of 268.7 px take 806 px, centred in the 900 px width starting at 50, so the
        // first cell begins at 97. Its centre is 97 + 134 = 231 across and 180 + 134 = 314 down.
        QCOMPARE(pages[1].pixelColor(231, 314), qc(SeriesMapColorOf(f.doc, series, kRed)));
        QCOMPARE(pages[1].pixelColor(231 + 269, 314), qc(SeriesMapColorOf(f.doc, series, kGreen)));
        // The legend's first box holds the metallic series' colour.
        QCOMPARE(pages[1].pixelColor(70, 1036), qc(SeriesMapColorOf(f.doc, series, kGreen)));

        // Labels: 2 x 2 sheet, three colour boxes in the label places, the fourth empty.
        const LabelSheet sheet = LabelSheetOf(f.doc.PrintSettings, 100, 140, 0, 0, 0, 0);
        // Searches the whole content rectangle, because the colour box covers only part of it.
        auto labelHas = [&](int col, int row, const QColor &color) {
            int kind = 0;
            const QRect r = LabelContentRect(sheet, col, row, 10, 10, 0, &kind);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (pages[2].pixelColor(x, y) == color)
                        return true;
            return false;
        };
        // The three used colours fill the label places in reading order, so the fourth place at
        // (1, 1) gets no colour at all.
        QVERIFY(labelHas(0, 0, qc(kRed)));
        QVERIFY(labelHas(1, 0, qc(kGreen)));
        QVERIFY(labelHas(0, 1, qc(kBlue)));
        QVERIFY(!labelHas(1, 1, qc(kRed)) && !labelHas(1, 1, qc(kGreen)) && !labelHas(1, 1, qc(kBlue)));

        // Contents: the layout picture fills the width below the heading.
        QCOMPARE(pages[3].pixelColor(500, 240 + 200), QColor(0, 107, 194));
        QCOMPARE(pages[3].pixelColor(500, 240 + 520), QColor(Qt::white));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestExtraPages)
#include "tst_extrapages.moc"
