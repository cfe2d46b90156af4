// Whole print runs of the example designs, with what the pages draw
// recorded: every used colour in exactly one legend row whatever the legend
// position and paper, no blank page, ruler numbers on the lines 10, 20, ...,
// the logo clear of the grid and the ruler, and the page-picture sizes that
// fit-to-size chooses.
#include <QDir>
#include <QSettings>
#include <cmath>
#include <QTemporaryDir>
#include <QtTest>

#include "../../bench/probedesign.h"
#include "document/settings/settingsstore.h"
#include "pagerecorder.h"
#include "document/palettes/palettecatalogue.h"
#include "editor/designsizes.h"
#include "printing/designpage.h"
#include "printing/exportsize.h"
#include "printing/legendblocks.h"
#include "printing/legendcells.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "programfonts.h"

namespace {

struct Host : PrintRunHost {
    QStringList messages;
    void showMessage(const QString &text) override { messages << text; }
    bool confirmReplace(const QStringList &) override { return false; }
};

const int Dpi = 300;

// An example design with the profile's default print settings, printed on a
// printer page of widthMm x heightMm at 300 dpi into a recording.
struct PrintedDesign {
    ProbeDesign probe;
    QTemporaryDir temp;
    LayoutOptions lo;
    DesignPageOptions po;
    TPreview layout;
    PrintContext ctx;
    PrintRunChoices choices;
    Host host;
    std::unique_ptr<RecordingTarget> target;

    bool open(const QString &name)
    {
        if (!probe.openNamed("tst_printedpages", QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/") + name))
            return false;
        auto ini = std::make_shared<QSettings>(temp.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        SettingsKey key(ini, QStringLiteral("Profile"));
        TPrintSettingsDefaults defaults;
        defaults.dataFolder = QStringLiteral(VELMORA_SOURCE_DIR "/data");
        probe.doc->PrintSettings.ReadFromRegistry(key, defaults);
        return true;
    }

    // Keeps four cells far apart: a 2 x 2 design of the example's colours.
    void cropToTwoByTwo()
    {
        DesignModel &m = probe.model;
        const int w = m.width(), h = m.height();
        const QPoint picks[4] = {{0, 0}, {w - 1, 0}, {w / 2, h / 2}, {0, h - 1}};
        quint32 cells[4], quarters[4][4];
        for (int i = 0; i < 4; ++i) {
            cells[i] = m.FinalBitmap.at(picks[i].x(), picks[i].y());
            for (int q = 0; q < 4; ++q)
                quarters[i][q] = m.QBitmap.at(2 * picks[i].x() + q % 2, 2 * picks[i].y() + q / 2);
        }
        const quint32 empty = probe.doc->BackGroundColor.value;
        m.FinalBitmap.resize(2, 2, empty);
        m.QBitmap.resize(4, 4, empty);
        for (int i = 0; i < 4; ++i) {
            m.FinalBitmap.at(i % 2, i / 2) = cells[i];
            for (int q = 0; q < 4; ++q)
                m.QBitmap.at(2 * (i % 2) + q % 2, 2 * (i / 2) + q / 2) = quarters[i][q];
        }
        m.DesignBackStitches.clear();
        m.DesignRhodes.clear();
        m.DesignFrenchKnots.clear();
    }

    // The options of the print window on a printer page; adjust() changes them before the layout.
    void prepare(int widthMm, int heightMm, const std::function<void(LayoutOptions &, DesignPageOptions &)> &adjust)
    {
        TStitch &doc = *probe.doc;
        lo = PictureLayoutOptions(doc, probe.model);
        po = PictureDesignPageOptions(doc);
        lo.exportMode = false;
        lo.printerDpiX = lo.printerDpiY = Dpi;
        lo.printerWidthPx = MmToPixels(widthMm, Dpi);
        lo.printerHeightPx = MmToPixels(heightMm, Dpi);
        lo.gridMm = doc.designGrid > 0 ? doc.designGrid : 2.54;
        lo.borderMm = doc.PrintSettings.inlineBorder;
        lo.thickLines = doc.PrintSettings.PrinterGridLines.ThickLines;
        lo.mediumLines = doc.PrintSettings.PrinterGridLines.MediumLines;
        lo.thinLines = doc.PrintSettings.PrinterGridLines.ThinLines;
        lo.title = lo.stitchList = lo.info = lo.contents = lo.labels = lo.colorSeriesMap = false;
        po.exporting = false;
        if (adjust)
            adjust(lo, po);
        ctx.printUsedColors.Fill(doc, probe.model);
        lo.usedColors = int(ctx.printUsedColors.size());
    }

    bool run(QString *problem)
    {
        *problem = layout.calc(lo);
        if (!problem->isEmpty())
            return false;
        ctx.layout = &layout;
        ctx.doc = probe.doc.get();
        ctx.model = &probe.model;
        ctx.options = lo;
        ctx.designPage = po;
        ctx.finalBitmap = DesignRasterImage(probe.model);
        choices.design = lo.design;
        choices.legend = lo.legend;
        target = std::make_unique<RecordingTarget>(layout.pagewidthReal, layout.pageheightReal, Dpi);
        return RunPrint(ctx, choices, host, target.get()) == PrintRunResult::Done;
    }

    // How often each used colour's legend row was printed: its number text
    // followed by its stitch count, as a legend row with names writes them,
    // against how often the used colours hold that pair (a thread used for
    // cross and back stitches has two rows).
    QMap<QString, QPair<int, int>> legendRows() const
    {
        QMap<QString, QPair<int, int>> rows;
        auto keyOf = [&](const TMyColor &c) {
            return ColorNumberText(*ctx.doc, c) + QLatin1Char('|') + QString::number(qint64(std::ceil(c.Count)));
        };
        for (const TMyColor &c : ctx.printUsedColors)
            ++rows[keyOf(c)].second;
        for (const auto &page : target->pages) {
            const QList<DrawnText> &t = page->drawn.texts;
            for (int i = 0; i + 1 < t.size(); ++i) {
                const QString key = t[i].text + QLatin1Char('|') + t[i + 1].text;
                if (rows.contains(key))
                    ++rows[key].first;
            }
        }
        return rows;
    }
};

QString positionName(TLegendPosition p) { return p == pBottom ? "bottom" : p == pRight ? "right" : "separate"; }

}  // namespace

class TestPrintedPages : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

    void everyUsedColourOnceInTheLegend_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<bool>("twoByTwo");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        for (const QString &design : {QStringLiteral("Alpine Lake.vmd"), QStringLiteral("Lake Sunset.vmd")})
            for (const bool two : {false, true})
                for (const TLegendPosition p : {pBottom, pRight, pSeparate})
                    for (const bool landscape : {false, true}) {
                        if (two && design != QStringLiteral("Alpine Lake.vmd"))
                            continue;
                        const QString name = QStringLiteral("%1%2, %3, A4 %4")
                                                 .arg(design, two ? QStringLiteral(" 2x2") : QString(), positionName(p),
                                                      landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
                        QTest::newRow(qPrintable(name)) << design << two << int(p) << (landscape ? 297 : 210)
                                                        << (landscape ? 210 : 297);
                    }
    }
    void everyUsedColourOnceInTheLegend()
    {
        QFETCH(QString, design);
        QFETCH(bool, twoByTwo);
        QFETCH(int, position);
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        PrintedDesign d;
        QVERIFY(d.open(design));
        if (twoByTwo)
            d.cropToTwoByTwo();
        // The chart's symbols and grid play no part here; without them the rows run faster.
        d.probe.doc->PrintSettings.symbolSize = 0;
        d.prepare(widthMm, heightMm, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.position = TLegendPosition(position);
            lo.keysWithNames = true;
            lo.simpleLegend = false;
            po.printGrid = po.printSymbols = false;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        QVERIFY(d.lo.usedColors > 0);
        const QMap<QString, QPair<int, int>> rows = d.legendRows();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QVERIFY2(it.value().first == it.value().second,
                     qPrintable(QStringLiteral("%1 printed %2 times, used %3 times")
                                    .arg(it.key()).arg(it.value().first).arg(it.value().second)));
        QCOMPARE(int(d.target->pages.size()), int(d.layout.mypages.size()));
        for (int i = 0; i < int(d.target->pages.size()); ++i)
            QVERIFY2(d.target->page(i).items > 0, qPrintable(QStringLiteral("page %1 is blank").arg(i + 1)));
        QVERIFY(d.host.messages.isEmpty());
    }

    // The legend of many colours overflows onto pages of its own: they carry
    // legend rows as wide (under the design) or as tall (beside it) as the
    // design page's legend, below or beside their header.
    void overflowPagesCarryLegendRows_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("bottom, landscape") << int(pBottom);
        QTest::newRow("right, 150 mm wide") << int(pRight);
    }
    void overflowPagesCarryLegendRows()
    {
        QFETCH(int, position);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Alpine Lake.vmd")));
        const bool bottom = position == pBottom;
        // Landscape under the design; beside it a narrow page and large legend cells.
        d.prepare(bottom ? 297 : 150, bottom ? 210 : 297, [&](LayoutOptions &lo, DesignPageOptions &) {
            lo.position = TLegendPosition(position);
            if (!bottom) {
                lo.legendSymbolSize = 12;
                lo.keysWithNames = false;
            }
        });
        QCOMPARE(d.layout.calc(d.lo), QString());
        int overflow = 0;
        for (auto it = d.layout.mypages.cbegin(); it != d.layout.mypages.cend(); ++it) {
            if (!it->hasKeys || it->cellsX > 0)
                continue;
            ++overflow;
            const TPreview &l = d.layout;
            QVERIFY(it->keycount >= 1 && it->keycols >= 1);
            if (bottom) {  // rows as wide as the page; header and rows end above the page number strip
                QVERIFY(it->keycount * l.keyWidthPx <= l.pagewidth);
                QVERIFY((it->keycount + 1) * l.keyWidthPx > l.pagewidth || it->keycount == d.lo.usedColors);
                QVERIFY((it->keycols + 1) * l.keyHeightPx <= l.pageheight);
            } else {  // columns as tall as the page below the ruler band
                const int top = it->yOffcetPx - l.borderTop + (it->isTop ? l.RulerBorderPx : 0);
                QVERIFY(top + (it->keycount + 1) * l.keyHeightPx <= l.pageheight);
                QVERIFY(it->keycols * l.keyWidthPx <= l.pagewidth);
            }
        }
        QVERIFY(overflow > 0);
    }

    void aLegendWithoutRoomIsReported()
    {
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Alpine Lake.vmd")));
        // Legend cells 182 mm wide do not fit a page 100 mm wide.
        d.prepare(100, 297, [](LayoutOptions &lo, DesignPageOptions &) {
            lo.position = pBottom;
            lo.legendSymbolSize = 10;
            lo.legendSize = false;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        QCOMPARE(d.host.messages,
                 QStringList{QStringLiteral("The legend is not printed: not one legend row fits on the page.")});
        d.lo.legend = false;
        QCOMPARE(d.layout.calc(d.lo), QString());
        QCOMPARE(d.layout.legendProblem, QString());
    }

    // Row numbers stand at the left of lines 10, 20, ..., column numbers
    // above them; line 0 never carries one.
    void rulerNumbersOnTheTenthLines_data()
    {
        QTest::addColumn<bool>("everyPage");
        QTest::newRow("first row and column of pages") << false;
        QTest::newRow("every page") << true;
    }
    void rulerNumbersOnTheTenthLines()
    {
        QFETCH(bool, everyPage);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Alpine Lake.vmd")));
        d.probe.doc->PrintSettings.symbolSize = 0;  // no symbols: every number on the page is the ruler's
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.legend = false;
            lo.rulerOnEveryPage = everyPage;
            lo.printRuler = po.printRuler = true;
            lo.pageNumbers = po.pageNumbers = false;
            lo.designWithTitleCom = po.designWithTitleCom = false;
            po.printSymbols = false;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        QVERIFY(d.layout.mypages.size() >= 2);
        int i = 0;
        for (auto it = d.layout.mypages.cbegin(); it != d.layout.mypages.cend(); ++it, ++i) {
            const TMyPage &p = *it;
            QList<int> expected, printed;
            const bool left = p.isLeft || everyPage, top = p.isTop || everyPage;
            for (int n = p.cellYFirst; n <= p.cellYLast + 1; ++n)
                if (left && n > 0 && n % 10 == 0)
                    expected << n;
            for (int n = p.cellXFirst; n <= p.cellXLast + 1; ++n)
                if (top && n > 0 && n % 10 == 0)
                    expected << n;
            const QPoint o(p.xOffcetPx + (left ? d.layout.RulerBorderPx : 0),
                           p.yOffcetPx + (top ? d.layout.RulerBorderPx : 0));
            for (const DrawnText &t : d.target->page(i).texts) {
                bool number = false;
                const int n = t.text.toInt(&number);
                if (!number)
                    continue;
                printed << n;
                // A row number's top is its line; a column number ends left of its line.
                const int rowLine = o.y() + int((n - p.cellYFirst) * d.layout.gridHeightPx);
                const int columnLine = o.x() + int((n - p.cellXFirst) * d.layout.gridWidthPx);
                const QFontMetrics fm(t.font, d.target->pages[size_t(i)].get());
                const bool atRow = int(t.baseline.x()) == o.x() - d.layout.RulerBorderPx &&
                                   int(t.baseline.y()) - fm.ascent() == rowLine;
                const bool atColumn = int(t.baseline.y()) - fm.ascent() == o.y() - d.layout.RulerBorderPx &&
                                      int(t.baseline.x()) + fm.horizontalAdvance(t.text) < columnLine;
                QVERIFY2(atRow || atColumn, qPrintable(QStringLiteral("%1 on page %2").arg(t.text).arg(i + 1)));
            }
            std::sort(expected.begin(), expected.end());
            std::sort(printed.begin(), printed.end());
            QCOMPARE(printed, expected);
        }
    }

    // The layout keeps the logo's height free above the design: the logo
    // never meets the grid, the ruler ticks or the ruler numbers.
    void logoKeepsClearOfTheGrid_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("legendSize");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("twoByTwo");
        QTest::addColumn<bool>("atDesign");  // the logo ends at the design's right edge, else at the page's
        QTest::newRow("bottom") << int(pBottom) << false << false << false << false;
        QTest::newRow("right") << int(pRight) << false << false << false << false;
        QTest::newRow("separate, title line") << int(pSeparate) << false << true << false << false;
        QTest::newRow("bottom, key size as design") << int(pBottom) << true << false << false << true;
        QTest::newRow("right, key size as design") << int(pRight) << true << false << false << true;
        // The title lines are wider than the design: the logo would cover them.
        QTest::newRow("right, key size as design, title line") << int(pRight) << true << true << false << false;
        // Ending at a 2 x 2 design the logo would start left of the page.
        QTest::newRow("2 x 2, key size as design") << int(pBottom) << true << false << true << false;
    }
    void logoKeepsClearOfTheGrid()
    {
        QFETCH(int, position);
        QFETCH(bool, legendSize);
        QFETCH(bool, title);
        QFETCH(bool, twoByTwo);
        QFETCH(bool, atDesign);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Alpine Lake.vmd")));
        if (twoByTwo)
            d.cropToTwoByTwo();
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.position = TLegendPosition(position);
            lo.legendSize = po.legendSize = legendSize;
            lo.showLegendPicture = false;
            lo.border = po.border = false;
            lo.designWithTitleCom = po.designWithTitleCom = title;
            lo.printRuler = po.printRuler = true;
        });
        QVERIFY(d.lo.logoHeightMm > 0);
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        const TMyPage &first = d.layout.mypages.first();
        const DrawnPage &page = d.target->page(0);
        QCOMPARE(page.pictures.size(), 1);  // the logo, on the first page only
        const QRectF logo = page.pictures.first();
        QVERIFY(logo.height() >= d.layout.LogoHeightPrevPx - 1);
        QRectF grid;
        for (const QLineF &l : page.lines)
            grid |= QRectF(l.p1(), l.p2()).normalized().adjusted(0, 0, 1, 1);
        QVERIFY2(!logo.intersects(grid), qPrintable(QStringLiteral("logo %1,%2 %3x%4 meets grid top %5")
                                                         .arg(logo.x()).arg(logo.y()).arg(logo.width())
                                                         .arg(logo.height()).arg(grid.top())));
        for (const DrawnText &t : page.texts)
            QVERIFY2(!logo.contains(t.baseline), qPrintable(t.text));
        const double right = atDesign ? first.xOffcetPx + d.layout.RulerBorderPx + first.cellsX * d.layout.gridWidthPx
                                      : d.layout.pagewidthReal;
        QVERIFY2(std::abs(logo.right() - right) <= 1.5,
                 qPrintable(QStringLiteral("logo ends at %1, expected %2").arg(logo.right()).arg(right)));
        QVERIFY(logo.left() >= 0);
        // The other design pages carry no logo (legend pages have theirs at the page's right).
        int i = 0;
        for (auto it = d.layout.mypages.cbegin(); it != d.layout.mypages.cend(); ++it, ++i)
            if (i > 0 && it->cellsX > 0)
                QVERIFY(d.target->page(i).pictures.isEmpty());
    }

    // The chart draws a colour's variant mark where the legend does: over
    // every full and quarter cell of the colour, unless variants are off or
    // the Pattern Keeper legend is chosen.
    void symbolVariantsOnDesignPages_data()
    {
        QTest::addColumn<bool>("variants");
        QTest::addColumn<bool>("patternKeeper");
        QTest::addColumn<bool>("useColors");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("variants printed") << true << false << true << true << QColor(0, 0, 255);
        QTest::newRow("black and white: grey") << true << false << false << true << QColor(176, 176, 176);
        QTest::newRow("variants off") << false << false << true << false << QColor();
        QTest::newRow("Pattern Keeper legend") << true << true << true << false << QColor();
    }
    void symbolVariantsOnDesignPages()
    {
        QFETCH(bool, variants);
        QFETCH(bool, patternKeeper);
        QFETCH(bool, useColors);
        QFETCH(bool, drawn);
        QFETCH(QColor, colour);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Heart.vmd")));
        TStitch &doc = *d.probe.doc;
        const DesignModel &m = d.probe.model;
        quint32 raw = doc.BackGroundColor.value;
        for (quint32 v : m.FinalBitmap.pixels)
            if (v != doc.BackGroundColor.value) {
                raw = v;
                break;
            }
        TColorInfo *e = doc.Colors.find(ColorKey(KeyColor(CellToKey(raw))));
        QVERIFY(e);
        TSymbolVariantInfo variant;
        QVERIFY(FindSymbolVariant(3, variant));
        e->symbolVariant = 3;
        e->symbolVariantColor = ColorKey(TColor::fromRgb(0, 0, 255));
        const int cells = int(std::count(m.FinalBitmap.pixels.begin(), m.FinalBitmap.pixels.end(), raw)) +
                          int(std::count(m.QBitmap.pixels.begin(), m.QBitmap.pixels.end(), raw));
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.legend = false;
            po.printSymbolVariants = variants;
            po.patternKeeper = patternKeeper;
            po.useColors = useColors;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        int marks = 0;
        for (const auto &page : d.target->pages)
            for (const DrawnText &t : page->drawn.texts)
                if (t.text == QString(QChar(char16_t(variant.SymbolCode)))) {
                    ++marks;
                    QCOMPARE(t.color, colour);
                }
        QCOMPARE(marks, drawn ? cells : 0);
    }

    // Knitting charts print cells 0.7 as high as wide.
    void knittingCellsAreFlat_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("page pictures: whole pixels") << true << 30.0 << 21.0;
        QTest::newRow("printer") << false << 2.54 * 300 / 25.4 << 2.54 * 300 / 25.4 * 0.7;
    }
    void knittingCellsAreFlat()
    {
        QFETCH(bool, exporting);
        QFETCH(double, width);
        QFETCH(double, height);
        LayoutOptions o;
        o.exportMode = exporting;
        o.jpegGrid100 = 3000;
        o.printerWidthPx = 2480;
        o.printerHeightPx = 3508;
        o.printerDpiX = o.printerDpiY = 300;
        o.gridMm = 2.54;
        o.imageWidth = 40;
        o.imageHeight = 300;
        o.cellFactorY = 0.7;
        TPreview square, knitted;
        QCOMPARE(knitted.calc(o), QString());
        QCOMPARE(knitted.gridWidthPx, width);
        QCOMPARE(knitted.gridHeightPx, height);
        o.cellFactorY = 1.0;
        QCOMPARE(square.calc(o), QString());
        QVERIFY(knitted.mypages.first().cellsY > square.mypages.first().cellsY);
    }

    // A design frame of the ambient kind and the mystery background are printed.
    void ambientFrameAndMysteryBackground_data()
    {
        QTest::addColumn<bool>("ambient");
        QTest::addColumn<bool>("mystery");
        QTest::newRow("ambient star frame") << true << false;
        QTest::newRow("mystery background") << false << true;
        QTest::newRow("coloured frame") << false << false;
    }
    void ambientFrameAndMysteryBackground()
    {
        QFETCH(bool, ambient);
        QFETCH(bool, mystery);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Heart.vmd")));
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.designFrame = po.designFrame = ambient || !mystery;
            po.colorFrameMode = ambient ? 2 : 1;
            po.mysteryBackground = mystery;
            lo.position = pSeparate;
            d.probe.doc->PrintSettings.LogoEnabled = false;
            lo.logoHeightMm = 0;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        const TMyPage &p = d.layout.mypages.first();
        QVERIFY(p.cellsX > 0 && p.cellsY > 0);
        const int rb = d.layout.RulerBorderPx;
        const QPoint o(p.xOffcetPx + rb, p.yOffcetPx + rb);
        const QRectF grid(o.x(), o.y(), int(p.cellsX * d.layout.gridWidthPx), int(p.cellsY * d.layout.gridHeightPx));
        const QRectF frame(p.xOffcetPx, p.yOffcetPx, grid.width() + 2 * rb, grid.height() + 2 * rb);
        QList<QRectF> expected;
        if (ambient)
            expected << frame;
        if (mystery)
            expected << grid;
        QCOMPARE(d.target->page(0).pictures, expected);
    }

    // The title line's second line: the palette without its version and the
    // design's size line, whose height is what the flat cells of a knitting
    // chart print.
    void titleLineNamesPaletteAndSize_data()
    {
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<QString>("sizeLine");
        // 15 x 15 cells of 2.5 mm; knitting cells 1.75 mm high.
        QTest::newRow("cross stitch") << 1.0 << "2.5mm (3.75x3.75cm/1.48x1.48inch) 15x15px";
        QTest::newRow("knitting chart") << 0.7 << "2.5mm (3.75x2.63cm/1.48x1.03inch) 15x15px";
    }
    void titleLineNamesPaletteAndSize()
    {
        QFETCH(double, cellHeight);
        QFETCH(QString, sizeLine);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Heart.vmd")));
        d.probe.doc->comment.clear();
        d.probe.doc->designGrid = 2.5;
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.designWithTitleCom = po.designWithTitleCom = true;
            lo.legend = false;
            lo.cellFactorY = cellHeight;
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        const TStitch &doc = *d.probe.doc;
        const QString expected = GetFullPaletteNameWithoutVersion(doc.colorsname()) + QLatin1Char(' ') + sizeLine;
        QStringList texts;
        for (const DrawnText &t : d.target->page(0).texts)
            texts << t.text;
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!expected.contains(doc.colorsname()) || GetFullPaletteNameWithoutVersion(doc.colorsname()) == doc.colorsname());
    }

    // The title lines of the first design page end left of the logo, which
    // is drawn over them on white: a line too long for the room is written
    // smaller, whole; a short one keeps the title's size.
    void titleLinesEndLeftOfTheLogo_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("legendSize");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("long comment, printer") << "Alpine Lake.vmd" << false << false << false << true;
        QTest::newRow("long comment, page pictures") << "Alpine Lake.vmd" << true << false << false << true;
        QTest::newRow("long comment, border, key as wide as the design")
            << "Alpine Lake.vmd" << false << true << true << true;
        QTest::newRow("short lines keep their size") << "Heart.vmd" << false << false << false << false;
        QTest::newRow("2 x 2, key as wide as the design") << "Alpine Lake.vmd 2x2" << true << false << true << true;
    }
    void titleLinesEndLeftOfTheLogo()
    {
        QFETCH(QString, design);
        QFETCH(bool, exporting);
        QFETCH(bool, border);
        QFETCH(bool, legendSize);
        QFETCH(bool, smaller);
        PrintedDesign d;
        const bool twoByTwo = design.endsWith(QLatin1String(" 2x2"));
        QVERIFY(d.open(twoByTwo ? design.chopped(4) : design));
        if (twoByTwo)
            d.cropToTwoByTwo();
        const TStitch &doc = *d.probe.doc;
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.designWithTitleCom = po.designWithTitleCom = true;
            lo.position = pSeparate;
            lo.legend = false;
            lo.border = po.border = border;
            lo.legendSize = po.legendSize = legendSize;
            if (exporting) {
                lo.exportMode = po.exporting = true;
                lo.dpi = Dpi;
                lo.exportWidth = 2480;
                lo.exportHeight = 3508;
                lo.jpegGrid100 = 3000;
            }
        });
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        const DrawnPage &page = d.target->page(0);
        QCOMPARE(page.pictures.size(), 1);
        const QRectF logo = page.pictures.first();
        const QString comment = doc.comment.value(0).trimmed();
        const QString palette = GetFullPaletteNameWithoutVersion(doc.colorsname());
        const QStringList lines{doc.Title,
                                comment.isEmpty() ? palette + QLatin1Char(' ') +
                                                        designsizes::SizeLine(d.probe.model.width(),
                                                                              d.probe.model.height(), doc.designGrid,
                                                                              1.0, true)
                                                  : comment + QLatin1Char(' ') + palette};
        QList<DrawnText> drawn;
        for (const QString &line : lines)
            for (const DrawnText &t : page.texts)
                if (t.text == line)
                    drawn << t;
        QCOMPARE(drawn.size(), 2);
        const int pageRight = d.layout.pagewidthReal - (border ? d.layout.borderRight : 0);
        QVERIFY(logo.left() >= (border ? d.layout.borderLeft : 0));
        for (const DrawnText &t : drawn) {
            const QFontMetrics fm(t.font, d.target->pages.front().get());
            const QRectF extent(t.baseline.x(), t.baseline.y() - fm.ascent(), fm.horizontalAdvance(t.text), fm.height());
            QVERIFY2(!extent.intersects(logo) && extent.right() <= pageRight,
                     qPrintable(QStringLiteral("%1 ends at %2, logo from %3").arg(t.text).arg(extent.right()).arg(logo.left())));
            QCOMPARE(int(t.baseline.x()), border ? d.layout.borderLeft : 0);
        }
        QCOMPARE(drawn[1].font != drawn[0].font, smaller);
    }

    // Page pictures are drawn on several cores; each must be the page drawn
    // alone in page order, legend rows and sums included.
    void exportedPagesMatchPagesDrawnInOrder_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("legend right") << int(pRight);
        QTest::newRow("legend under the design") << int(pBottom);
        QTest::newRow("legend pages") << int(pSeparate);
    }
    void exportedPagesMatchPagesDrawnInOrder()
    {
        QFETCH(int, position);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Alpine Lake.vmd")));
        TPrintSettings &ps = d.probe.doc->PrintSettings;
        ps.BitmapDpi = 100;
        ps.ToBitmapDesignOnly = false;
        ps.DesignPageJpgSettings.ImageType = ps.OtherPagesJpgSettings.ImageType = 2;
        d.prepare(210, 297, [&](LayoutOptions &lo, DesignPageOptions &po) {
            lo.exportMode = true;
            lo.dpi = 100;
            lo.exportWidth = 827;
            lo.exportHeight = 1169;
            lo.jpegGrid100 = 1000;
            lo.position = TLegendPosition(position);
            lo.thickLines = 3;
            lo.mediumLines = 2;
            lo.thinLines = 1;
            po.exporting = true;
        });
        QTemporaryDir out;
        d.choices.exportPictures = true;
        d.choices.folder = out.path();
        d.choices.fileNamePattern = QStringLiteral("page#.png");
        QString problem;
        QVERIFY2(d.run(&problem), qPrintable(problem));
        const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), int(d.layout.mypages.size()));
        QVERIFY(files.size() >= 3);

        PrintContext ctx = d.ctx;  // its colours are in legend order now
        ctx.legendIndex = 0;
        ctx.sumLength = ctx.sumPixel = 0;
        DesignPageOptions po = d.po;
        po.pageWord = QStringLiteral("Page");
        int i = 0;
        for (auto it = d.layout.mypages.cbegin(); it != d.layout.mypages.cend(); ++it, ++i) {
            QImage expected(d.layout.pagewidthReal, d.layout.pageheightReal, QImage::Format_RGB32);
            expected.setDotsPerMeterX(3937);  // 100 dpi, as the run's pictures
            expected.setDotsPerMeterY(3937);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            PageTarget::clearPage(painter, expected.width(), expected.height());
            ctx.canvas = &painter;
            ctx.current = *it;
            DesignPagePainter page(painter, d.layout, *ctx.doc, *ctx.model, po);
            page.PrintOpeningSteps(*it);
            PrintLegendBlocks(ctx, *it);
            if (!it->keysOnly) {
                page.PrintDesignContent(*it);
                page.PrintPageEnd(*it);
            }
            painter.end();
            const QImage written = QImage(QDir(out.path()).filePath(files[i])).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(written == expected, qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
        }
    }

    // Designs from 1 x 1 to 3200 x 3200, wide, tall and square, with the
    // legend at each place: a picture within the side limit at which the
    // layout holds the design.
    void exportSizeOfEveryDesignSize_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("legend below") << int(pBottom);
        QTest::newRow("legend right") << int(pRight);
        QTest::newRow("legend pages") << int(pSeparate);
    }
    void exportSizeOfEveryDesignSize()
    {
        QFETCH(int, position);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Heart.vmd")));
        LayoutOptions o = PictureLayoutOptions(*d.probe.doc, d.probe.model);
        o.jpegGrid100 = 3000;
        o.dpi = 300;
        o.position = TLegendPosition(position);
        for (const int w : {1, 2, 3, 7, 40, 333, 3200})
            for (const int h : {1, 2, 3, 7, 40, 333, 3200}) {
                o.imageWidth = w;
                o.imageHeight = h;
                const QSize s = FitExportSizeToLayout(o, 3);
                const QString size = QStringLiteral("%1 x %2 cells: %3 x %4 px").arg(w).arg(h).arg(s.width()).arg(s.height());
                QVERIFY2(s.width() > 0 && s.height() > 0 && s.width() <= 10000 && s.height() <= 10000, qPrintable(size));
                LayoutOptions at = o;
                at.exportWidth = s.width();
                at.exportHeight = s.height();
                TPreview layout;
                QVERIFY2(layout.calc(at).isEmpty() && !layout.mypages.isEmpty(), qPrintable(size));
            }
    }

    // Fit-to-size on the layout of a design of the size given, with the
    // legend where the row says: one picture holds the design with its
    // legend (a separate legend aside), and is no larger than that needs.
    void exportSize_data()
    {
        QTest::addColumn<int>("cellsW");
        QTest::addColumn<int>("cellsH");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("backApart");  // back stitches on pictures of their own
        QTest::addColumn<QSize>("size");
        // The legend's five rows below the design.
        QTest::newRow("40 x 4") << 40 << 4 << int(pBottom) << false << QSize(1439, 1247);
        // As wide as the logo (1315 px; a legend cell is 1079 px), so that neither is cut.
        QTest::newRow("2 x 2") << 2 << 2 << int(pBottom) << false << QSize(1318, 1187);
        QTest::newRow("40 x 1: one row of pages") << 40 << 1 << int(pBottom) << false << QSize(1439, 1157);
        // Five legend cells side by side below the design.
        QTest::newRow("300 x 300") << 300 << 300 << int(pBottom) << false << QSize(9239, 9795);
        QTest::newRow("90 x 90, legend right") << 90 << 90 << int(pRight) << false << QSize(4077, 3270);
        // Beside a design one cell high each legend column holds one row:
        // five columns.
        QTest::newRow("1 x 1, legend right") << 1 << 1 << int(pRight) << false << QSize(5723, 736);
        QTest::newRow("4 x 40, legend right") << 4 << 40 << int(pRight) << false << QSize(1497, 1770);
        QTest::newRow("3200 x 3200: at the side limit") << 3200 << 3200 << int(pBottom) << false << QSize(10000, 10000);
        QTest::newRow("3200 x 200") << 3200 << 200 << int(pSeparate) << false << QSize(10000, 6570);
        // Two pictures as large as above: the design with its legend, and
        // its back stitches.
        QTest::newRow("40 x 4, back stitches apart") << 40 << 4 << int(pBottom) << true << QSize(1439, 1247);
        QTest::newRow("1 x 1, legend right, back stitches apart") << 1 << 1 << int(pRight) << true << QSize(5723, 736);
    }
    void exportSize()
    {
        QFETCH(int, cellsW);
        QFETCH(int, cellsH);
        QFETCH(int, position);
        QFETCH(bool, backApart);
        QFETCH(QSize, size);
        PrintedDesign d;
        QVERIFY(d.open(QStringLiteral("Heart.vmd")));
        LayoutOptions o = PictureLayoutOptions(*d.probe.doc, d.probe.model);
        o.jpegGrid100 = 3000;
        o.dpi = 300;
        o.imageWidth = cellsW;
        o.imageHeight = cellsH;
        o.position = TLegendPosition(position);
        o.designWithTitleCom = false;  // the example's long comment would decide every width
        o.backStitchesSeparate = backApart;
        QVERIFY(o.hasBackLayer);
        const QSize fitted = FitExportSizeToLayout(o, 3);
        QCOMPARE(fitted, size);
        LayoutOptions at = o;
        at.exportWidth = fitted.width();
        at.exportHeight = fitted.height();
        TPreview layout;
        QCOMPARE(layout.calc(at), QString());
        QCOMPARE(layout.legendProblem, QString());
        const auto pictures = [](const TPreview &l) {
            int n = 0;
            for (const TMyPage &p : l.mypages)
                n += p.keysOnly ? 0 : 1;
            return n;
        };
        // Unless a side is at the limit, one picture (and one of the back stitches).
        const bool limited = fitted.width() >= 10000 || fitted.height() >= 10000;
        if (!limited)
            QCOMPARE(pictures(layout), backApart ? 2 : 1);
        // Three pixels less on either side (the closing thick line aside)
        // no longer holds it all or cuts what must stay whole.
        for (const QSize less : {fitted - QSize(4, 3), fitted - QSize(3, 4)}) {
            if (limited || less.width() < 350 || less.height() < 350)
                continue;
            at.exportWidth = less.width();
            at.exportHeight = less.height();
            TPreview smaller;
            if (!smaller.calc(at).isEmpty())
                continue;
            const bool cut =
                smaller.legendTooNarrow || smaller.legendTooLow || smaller.LogoWidthPrevPx > smaller.pagewidth;
            QVERIFY2(pictures(smaller) > pictures(layout) || cut, qPrintable(QStringLiteral("%1 x %2").arg(less.width()).arg(less.height())));
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintedPages)
#include "tst_printedpages.moc"
