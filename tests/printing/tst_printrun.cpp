// The print and page-picture run: page order, page starts, export names and
// sizes, the design-frame refusal, failures and replacing existing files.
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "programfonts.h"

namespace {

// Records every message and the file list it was asked about, answers the replace question with
// replace, and counts progress steps.
struct Host : PrintRunHost {
    QStringList messages;
    QStringList asked;
    // By default existing files are not replaced.
    bool replace = false;
    int steps = 0;
    // Called after each progress step, so a test can look at the run between entries.
    std::function<void()> onStep;
    void showMessage(const QString &text) override { messages << text; }
    bool confirmReplace(const QStringList &files) override
    {
        asked = files;
        return replace;
    }
    void progressStep() override
    {
        ++steps;
        if (onStep)
            onStep();
    }
};

// A printer stand-in: pages in memory; it can fail at a given page or when
// the job ends. Ended pages are what the printer prints.
struct FakePrinter : PicturePageTarget {
    // One-based number of the page whose start throws; 0 never throws.
    int failAt = 0;
    bool failToEnd = false;
    // Counts calls to finish, so a test can check that a job is ended exactly once.
    int ends = 0;
    int printed = 0;
    FakePrinter()
        : PicturePageTarget(200, 300, 100, [this](const QImage &, int, QString *) {
              ++printed;
              return true;
          })
    {
    }
    QPainter &newPage() override
    {
        // pagesStarted() + 1 is the page about to start: with failAt 3, pages 1 and 2 start and
        // the third throws.
        if (failAt > 0 && pagesStarted() + 1 == failAt)
            throw std::runtime_error("driver failed");
        return PicturePageTarget::newPage();
    }
    bool finish(QString *error) override
    {
        ++ends;
        // The base finish runs first, so the pages already ended are printed even when ending the
        // job then fails.
        const bool ok = PicturePageTarget::finish(error);
        if (failToEnd) {
            *error = QStringLiteral("spooler failed");
            return false;
        }
        return ok;
    }
};

// A 3 x 3 design with one red cell, laid out on small page pictures.
struct Fixture {
    // Declared in this order because store takes the document and model takes the store while they
    // are built.
    TStitch doc;
    StitchColorStore store{&doc};
    DesignModel model{&store};
    TPreview layout;
    PrintContext ctx;
    PrintRunChoices choices;
    Host host;

    Fixture()
    {
        doc.BackGroundColor = TColor32(0xFFFFFFFFu);
        // 2.54 mm is one tenth of an inch, so at 100 dpi one cell is 10 pixels, the cell size of
        // the layout.
        doc.designGrid = 2.54;
        model.FinalBitmap.resize(3, 3, doc.BackGroundColor.value);
        model.QBitmap.resize(6, 6, doc.BackGroundColor.value);
        // The single red cell is what the proportion test later looks for in the written picture.
        model.FinalBitmap.at(1, 1) = KeyToCell(ColorKey(TColor::fromRgb(255, 0, 0)));
        // Builds the default layout before the context points at it.
        relayout([](LayoutOptions &) {});
        ctx.layout = &layout;
        ctx.doc = &doc;
        ctx.model = &model;
        ctx.finalBitmap = QImage(3, 3, QImage::Format_RGB32);
        // With the legend off, only design pages come from the default layout.
        choices.legend = false;
        doc.PrintSettings.BitmapDpi = 100;
        // Type 2 makes the exported pictures PNG files.
        doc.PrintSettings.OtherPagesJpgSettings.ImageType = 2;
        doc.PrintSettings.DesignPageJpgSettings.ImageType = 2;
    }

    // Lays the design out on 200 x 300 pictures at 100 dpi with cells of 10
    // pixels, after change has had its say.
    void relayout(const std::function<void(LayoutOptions &)> &change)
    {
        LayoutOptions lo;
        lo.dpi = 100;
        lo.exportWidth = 200;
        lo.exportHeight = 300;
        lo.jpegGrid100 = 1000;
        lo.legend = false;
        lo.imageWidth = lo.imageHeight = 3;
        // Runs after the defaults, so change can override any of them.
        change(lo);
        // A non-empty result from calc stops the whole test program, because no test can work
        // without a layout.
        if (!layout.calc(lo).isEmpty())
            qFatal("no layout");
        // Keeps the run's options the same as those the layout was calculated with.
        ctx.options = lo;
    }

    static TMyPage entry(TPrintStitches kind, int num, bool keys = false)
    {
        TMyPage p;
        p.PrintStitches = kind;
        p.pageNum = num;
        // keys marks a page that the tests treat as a legend page.
        p.keysOnly = keys;
        return p;
    }

    // Title (0,0); design (0,1) (1,1) (0,2) (1,2); legend page (2,1); contents (0,3).
    void exampleTable()
    {
        PageTable t;
        t[PagePos(0, 0)] = entry(psBookHeader, 1);
        t[PagePos(0, 1)] = entry(psBoth, 2);
        t[PagePos(1, 1)] = entry(psBoth, 3);
        t[PagePos(2, 1)] = entry(psBoth, 4, true);
        t[PagePos(0, 2)] = entry(psBoth, 5);
        t[PagePos(1, 2)] = entry(psBoth, 6);
        t[PagePos(0, 3)] = entry(psContents, 7);
        // Replaces the table from calc with this hand-made one.
        layout.mypages = t;
        // Contents must be chosen, or the contents entry would not be output.
        choices.contents = true;
    }

    void exportTo(const QString &folder, const QString &pattern)
    {
        choices.exportPictures = true;
        choices.folder = folder;
        choices.fileNamePattern = pattern;
        // These texts are compared word for word when an export is refused.
        choices.messageFileNameNotValid = QStringLiteral("bad name");
        choices.messageFolderNotValid = QStringLiteral("bad folder");
    }
};

}  // namespace

class TestPrintRun : public QObject {
    Q_OBJECT
private slots:
    // Texts are measured in the fonts the program prints with.
    void initTestCase() { QVERIFY(UseProgramFonts()); }

    void pagesComeInRowOrderEachOnItsOwnPage()
    {
        Fixture f;
        f.exampleTable();
        FakePrinter printer;
        QList<QPair<QPoint, int>> drawnOn;  // entry position, page it is drawn on
        // After each step, records the position of the entry just handled and the printer page
        // started by then; the size check keeps one record for each entry.
        f.host.onStep = [&] {
            if (f.ctx.pageCounter > 0 && drawnOn.size() < f.ctx.pageCounter)
                drawnOn << qMakePair(QPoint(f.layout.mypages.keys().at(f.ctx.pageCounter - 1)), printer.pagesStarted());
        };
        // The recorded positions show the table going row by row: (0,0), then y = 1 from left to
        // right, then y = 2, then y = 3.
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, &printer), PrintRunResult::Done);
        // The title renderer draws nothing while the title is not selected, so
        // the design pages start on the first page.
        const QList<QPair<QPoint, int>> expected = {{QPoint(0, 0), 1}, {QPoint(0, 1), 1}, {QPoint(1, 1), 2},
                                                    {QPoint(2, 1), 3}, {QPoint(0, 2), 4}, {QPoint(1, 2), 5},
                                                    {QPoint(0, 3), 6}};
        QCOMPARE(drawnOn, expected);
        // Seven entries give six pages, because the title adds none; the job is ended once and all
        // six pages are printed.
        QCOMPARE(printer.pagesStarted(), 6);  // the contents page is the sixth
        QCOMPARE(printer.ends, 1);
        QCOMPARE(printer.printed, 6);
        QVERIFY(f.host.messages.isEmpty());
    }

    void lastDesignOrLegendPageStartsNoFurtherPage_data()
    {
        QTest::addColumn<bool>("legendLast");
        QTest::newRow("design page last") << false;
        QTest::newRow("legend page last") << true;
    }
    void lastDesignOrLegendPageStartsNoFurtherPage()
    {
        QFETCH(bool, legendLast);
        Fixture f;
        PageTable t;
        t[PagePos(0, 0)] = Fixture::entry(psBoth, 1);
        t[PagePos(1, 0)] = Fixture::entry(psBoth, 2, legendLast);
        f.layout.mypages = t;
        FakePrinter printer;
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, &printer), PrintRunResult::Done);
        // Two entries give two pages, whether the last one is a design or a legend page.
        QCOMPARE(printer.pagesStarted(), 2);
    }

    // The job of a failing printer is ended, not dropped: the pages sent
    // before the failure are printed, and the job is ended only once.
    void failedPrinterJobIsEndedAndReported_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("failToEnd");
        QTest::addColumn<int>("printed");
        // When page 3 fails, pages 1 and 2 have already been ended and are printed; when page 1
        // fails, none are.
        QTest::newRow("third page fails") << 3 << false << 2;
        QTest::newRow("first page fails") << 1 << false << 0;
        // Ending the job fails after all six pages have been printed, and the run still counts as
        // failed.
        QTest::newRow("ending the job fails") << 0 << true << 6;
    }
    void failedPrinterJobIsEndedAndReported()
    {
        QFETCH(int, failAt);
        QFETCH(bool, failToEnd);
        QFETCH(int, printed);
        Fixture f;
        f.exampleTable();
        FakePrinter printer;
        printer.failAt = failAt;
        printer.failToEnd = failToEnd;
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, &printer), PrintRunResult::Failed);
        QCOMPARE(f.host.messages, QStringList({QStringLiteral("Project was not printed")}));
        QCOMPARE(printer.ends, 1);
        QCOMPARE(printer.printed, printed);
        // The run does not keep a canvas after a failure.
        QVERIFY(!f.ctx.canvas);
    }

    void designFrame_data()
    {
        QTest::addColumn<QList<QPoint>>("designPages");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("backLayer");
        QTest::addColumn<bool>("refused");
        // The rows show that one design page always passes; two rows pass only with back stitches
        // separate and something on the back layer, and two columns never pass.
        QTest::newRow("one page") << QList<QPoint>{{0, 0}} << false << false << false;
        QTest::newRow("two columns") << QList<QPoint>{{0, 0}, {1, 0}} << false << false << true;
        QTest::newRow("two rows") << QList<QPoint>{{0, 0}, {0, 1}} << false << false << true;
        QTest::newRow("back stitches separate, two rows") << QList<QPoint>{{0, 0}, {0, 1}} << true << true << false;
        QTest::newRow("separate without back stitches") << QList<QPoint>{{0, 0}, {0, 1}} << true << false << true;
        QTest::newRow("separate, two columns") << QList<QPoint>{{0, 0}, {1, 0}} << true << true << true;
    }
    void designFrame()
    {
        QFETCH(QList<QPoint>, designPages);
        QFETCH(bool, separate);
        QFETCH(bool, backLayer);
        QFETCH(bool, refused);
        Fixture f;
        PageTable t;
        int n = 0;
        for (const QPoint &p : designPages)
            t[PagePos(p)] = Fixture::entry(psBoth, ++n);
        // The legend page and the contents page are added in every row, and the one-page row still
        // passes with them.
        t[PagePos(5, 5)] = Fixture::entry(psBoth, ++n, true);  // legend pages do not count
        t[PagePos(0, 9)] = Fixture::entry(psContents, ++n);
        f.layout.mypages = t;
        if (backLayer) {
            // A French knot puts something on the back layer.
            TFrenchKnot k;
            k.Center = QPoint(1, 1);
            f.model.DesignFrenchKnots << k;
        }
        f.choices.designFrame = true;
        f.choices.backStitchesSeparate = separate;
        FakePrinter printer;
        const PrintRunResult r = RunPrint(f.ctx, f.choices, f.host, &printer);
        QCOMPARE(r == PrintRunResult::Refused, refused);
        if (refused) {
            // A refused run starts no page at all.
            QCOMPARE(printer.pagesStarted(), 0);
            QCOMPARE(f.host.messages.size(), 1);
            // The refusal is a single message of four lines separated by CRLF, and its last line
            // is checked word for word.
            QCOMPARE(f.host.messages[0].split(QStringLiteral("\r\n")).size(), 4);
            QVERIFY(f.host.messages[0].endsWith(QStringLiteral("Printing is not exectuted.")));
        }
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("designOnly");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The mark # becomes the page number, padded to the digits of the page count: 9 pages give
        // 1 to 9, 10 pages give 01 to 10.
        QTest::newRow("9 pages") << "Girl_#.png" << 9 << false << 2 << "Girl_1.png" << "Girl_9.png";
        QTest::newRow("10 pages") << "Girl_#.png" << 10 << false << 2 << "Girl_01.png" << "Girl_10.png";
        // The extension comes from the type, not from the pattern: 0 jpeg, 1 bmp, 2 png, 3 tiff in
        // these rows.
        QTest::newRow("jpeg whatever extension") << "Girl_#.png" << 12 << false << 0 << "Girl_01.jpeg" << "Girl_12.jpeg";
        // Design-only names put _design_ between the pattern's text before the mark and the
        // number, which gives the double underscore.
        QTest::newRow("design only") << "Girl_#.png" << 12 << true << 0 << "Girl__design_01.jpeg"
                                     << "Girl__design_12.jpeg";
        // Without a mark the number goes before the dot, or at the end when there is no dot.
        QTest::newRow("no mark: before the dot") << "Girl.bmp" << 2 << false << 1 << "Girl1.bmp" << "Girl2.bmp";
        QTest::newRow("no mark, no dot") << "Girl" << 2 << false << 3 << "Girl1.tiff" << "Girl2.tiff";
        // The part after the dot, mark included, is replaced by the extension, and this single
        // name carries no number.
        QTest::newRow("mark after the dot") << "a.b#" << 1 << false << 2 << "a.png" << "a.png";
    }
    void exportNames()
    {
        QFETCH(QString, pattern);
        QFETCH(int, n);
        QFETCH(bool, designOnly);
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QStringList names = ExportFileNames(QStringLiteral("/out"), pattern, n, designOnly, type);
        QCOMPARE(names.size(), n);
        QCOMPARE(names.first(), QStringLiteral("/out/") + first);
        QCOMPARE(names.last(), QStringLiteral("/out/") + last);
    }

    // Type 4 is not one of the known types, so no names are produced.
    void unknownImageTypeNamesNothing() { QVERIFY(ExportFileNames(QStringLiteral("/o"), "a#.png", 3, false, 4).isEmpty()); }

    void fileNameText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << false;
        // Spaces and the mark are allowed; each of the other rows holds one character that makes
        // the name invalid.
        QTest::newRow("spaces and mark") << "My Girl_#.png" << true;
        QTest::newRow("colon") << "a:b" << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("pipe") << "a|b" << false;
    }
    void fileNameText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidFileNameText(text), valid);
    }

    void designOnlySize_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        // 100 x 1.814 mm = 181.4 mm = 2142.5 pixels at 300 dpi, rounded to 2143; 80 x 1.814 mm =
        // 145.12 mm = 1714.0 pixels.
        QTest::newRow("100 x 80 at 300 dpi") << 100 << 80 << 1.814 << 1.0 << 300 << QSize(2143, 1714);
        // 0.01 mm at 72 dpi is 0.03 pixels, raised to one pixel.
        QTest::newRow("at least one pixel") << 1 << 1 << 0.01 << 1.0 << 72 << QSize(1, 1);
        // Knitting cells 0.7 high: 100 x 7 mm, Round(82.68) pixels high.
        QTest::newRow("40 x 4 knitting chart") << 40 << 4 << 2.5 << 0.7 << 300 << QSize(1181, 83);
    }
    void designOnlySize()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, grid);
        QFETCH(double, cellHeight);
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QCOMPARE(DesignOnlyPictureSize(w, h, grid, QSizeF(1.0, cellHeight), dpi), size);
    }

    void exportWritesEveryPageWithTypeAndQuality()
    {
        QTemporaryDir dir;
        QByteArray sizes[2];
        // Two runs that differ only in JPEG quality, so their file sizes can be compared.
        for (int quality : {70, 100}) {
            Fixture f;
            // Type 0 writes JPEG even though the pattern ends in .png.
            f.doc.PrintSettings.OtherPagesJpgSettings.ImageType = 0;
            f.doc.PrintSettings.OtherPagesJpgSettings.JPEGQuality = quality;
            // The sub folder does not exist yet; the export must create it.
            const QString folder = dir.filePath(QStringLiteral("q%1/sub").arg(quality));
            f.exportTo(folder, QStringLiteral("Girl_#.png"));
            QCOMPARE(RunPrint(f.ctx, f.choices, f.host, nullptr), PrintRunResult::Done);
            const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
            QCOMPARE(files.size(), int(f.layout.mypages.size()));  // every page, the last one too
            // Fewer than ten pages, so the number is not padded.
            QCOMPARE(files.first(), QStringLiteral("Girl_1.jpeg"));
            QImageReader reader(QDir(folder).filePath(files.last()));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            // Each picture has the layout's real page size in pixels.
            QCOMPARE(reader.size(), QSize(f.layout.pagewidthReal, f.layout.pageheightReal));
            sizes[quality == 70 ? 0 : 1] = QByteArray::number(QFileInfo(QDir(folder).filePath(files.first())).size());
        }
        // Quality 100 must give a larger file than quality 70.
        QVERIFY(sizes[0].toLongLong() < sizes[1].toLongLong());
    }

    void exportOfTheExampleTableWritesSixPages()
    {
        QTemporaryDir dir;
        Fixture f;
        // No extension in the pattern, so the type's png is appended after the number.
        f.exportTo(dir.path(), QStringLiteral("p#"));
        f.exampleTable();
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, nullptr), PrintRunResult::Done);
        // The seven entries give the same six pages as printing: the title adds no picture of its
        // own.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
    }

    // The whole page is scaled evenly so that the design's cells take the
    // design's physical size: the red cell keeps its proportions.
    void designOnlyExportKeepsTheCellsProportions_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("cell");
        // Cells of 10 pixels are 2.54 mm at 100 dpi: the page stays as drawn.
        // (The red inside the cell: a grid line of 1 pixel, scaled with the page, takes the rest.)
        QTest::newRow("design already at its size") << 2.54 << 100 << 1.0 << 3 << QSize(200, 300) << QSize(9, 9);
        // 3 cells of 2.032 mm at 100 dpi are 24 pixels: the page shrinks to 0.8.
        QTest::newRow("design smaller") << 2.032 << 100 << 1.0 << 3 << QSize(160, 240) << QSize(7, 7);
        // 4 rows of 2.032 mm are 32 pixels: the taller side gives the same 0.8.
        QTest::newRow("taller design smaller") << 2.032 << 100 << 1.0 << 4 << QSize(160, 240) << QSize(7, 7);
        // 2.54 mm at 200 dpi is 20 pixels against the drawn 10, so the page doubles to 400 x 600;
        // the red is 18 pixels because the grid line scales to 2.
        QTest::newRow("finer resolution") << 2.54 << 200 << 1.0 << 3 << QSize(400, 600) << QSize(18, 18);
        // Knitting cells 0.7 high: 30 x 21 pixels, as the design's 7.62 x 5.33 mm.
        QTest::newRow("knitting chart") << 2.54 << 100 << 0.7 << 3 << QSize(200, 300) << QSize(9, 6);
    }
    void designOnlyExportKeepsTheCellsProportions()
    {
        QFETCH(double, grid);
        QFETCH(int, dpi);
        QFETCH(double, cellHeight);
        QFETCH(int, rows);
        QFETCH(QSize, picture);
        QFETCH(QSize, cell);
        QTemporaryDir dir;
        Fixture f;
        // Both bitmaps and the final image are resized to the row count before relayout, so the
        // layout and the run see the same design.
        f.model.FinalBitmap.resize(3, rows, f.doc.BackGroundColor.value);
        f.model.QBitmap.resize(6, 2 * rows, f.doc.BackGroundColor.value);
        f.model.FinalBitmap.at(1, 1) = KeyToCell(ColorKey(TColor::fromRgb(255, 0, 0)));
        f.ctx.finalBitmap = QImage(3, rows, QImage::Format_RGB32);
        f.relayout([&](LayoutOptions &lo) {
            lo.cellFactorY = cellHeight;
            lo.imageHeight = rows;
        });
        // Set after relayout, because only the run and not the layout uses the grid size.
        f.doc.designGrid = grid;
        // Design-only export writes the name with _design_, which is the file read below.
        f.doc.PrintSettings.ToBitmapDesignOnly = true;
        f.doc.PrintSettings.BitmapDpi = dpi;
        f.exportTo(dir.path(), QStringLiteral("d_#.png"));
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, nullptr), PrintRunResult::Done);
        const QImage written(dir.filePath(QStringLiteral("d__design_1.png")));
        QCOMPARE(written.size(), picture);
        // The red cell: pixels more red than anything else by half the range.
        QRect red;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x) {
                const QColor c = written.pixelColor(x, y);
                // Pixels whose red exceeds both other channels by more than 127 belong to the
                // cell; their bounding rectangle is its size.
                if (c.red() - std::max(c.green(), c.blue()) > 127)
                    red |= QRect(x, y, 1, 1);
            }
        QCOMPARE(red.size(), cell);
    }

    void designOnlyScale_data()
    {
        QTest::addColumn<QSizeF>("designPx");
        QTest::addColumn<QSize>("physical");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("scaled");
        // 100 x 80 cells of 22 pixels for 1.814 mm at 300 dpi: the design's
        // 2143 x 1714 pixels come from the wider side.
        QTest::newRow("wide design") << QSizeF(2200, 1760) << QSize(2143, 1714) << QSize(10000, 8000)
                                     << QSize(9741, 7793);
        // 4 x 40 cells: the taller side decides.
        QTest::newRow("tall design") << QSizeF(88, 880) << QSize(86, 857) << QSize(400, 1000) << QSize(390, 974);
        // 1 / 300 of 10 pixels is 0.03, kept at one pixel.
        QTest::newRow("never below one pixel") << QSizeF(300, 300) << QSize(1, 1) << QSize(10, 10) << QSize(1, 1);
        // An empty design scales nothing.
        QTest::newRow("no cells") << QSizeF(0, 30) << QSize(1, 1) << QSize(200, 300) << QSize(200, 300);
    }
    void designOnlyScale()
    {
        QFETCH(QSizeF, designPx);
        QFETCH(QSize, physical);
        QFETCH(QSize, page);
        QFETCH(QSize, scaled);
        QCOMPARE(ScaledPictureSize(page, DesignOnlyScale(designPx, physical)), scaled);
    }

    void exportRefusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad name") << "out" << "a:#.png" << "bad name";
        QTest::newRow("empty folder") << "" << "a#.png" << "bad folder";
        QTest::newRow("folder is a file") << "file/sub" << "a#.png" << "bad folder";
    }
    void exportRefusals()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A plain file where a folder is wanted, so a folder below it cannot be made.
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Fixture f;
        // The empty folder is passed as it is, not as the temporary folder.
        f.exportTo(folder.isEmpty() ? folder : dir.filePath(folder), pattern);
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, nullptr), PrintRunResult::Failed);
        QCOMPARE(f.host.messages, QStringList({message}));
        // A refused export creates nothing: the temporary folder still holds only the plain file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"file"}));
    }

    void existingFilesAreReplacedOnlyWithConsent_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::newRow("declined") << false;
        QTest::newRow("agreed") << true;
    }
    void existingFilesAreReplacedOnlyWithConsent()
    {
        QFETCH(bool, consent);
        QTemporaryDir dir;
        // A 3-byte file at the first picture's name; a real PNG written over it is larger.
        QFile old(dir.filePath(QStringLiteral("p1.png")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        Fixture f;
        f.host.replace = consent;
        f.exportTo(dir.path(), QStringLiteral("p#.png"));
        QCOMPARE(RunPrint(f.ctx, f.choices, f.host, nullptr),
                 consent ? PrintRunResult::Done : PrintRunResult::Cancelled);
        // Only files that already exist are listed in the question.
        QCOMPARE(f.host.asked, QStringList({dir.filePath(QStringLiteral("p1.png"))}));
        // The old 3-byte content survives a refusal and is replaced after consent.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("p1.png"))).size() > 3, consent);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
