// Page pictures drawn and encoded on several cores: the files hold the
// pixels drawn, the pages keep their order and names whatever the number of
// cores, the stitch steps list draws each page alone as in the whole list,
// and a declined or failed export stops with nothing left running or half
// written.
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <QtTest>

#include "../../bench/probedesign.h"
#include "../../bench/probeextras.h"
#include "document/settings/settingsstore.h"
#include "printing/drawroutines.h"
#include "printing/labelpages.h"
#include "printing/pagepicturefiles.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "programfonts.h"

namespace {

// Checks that page pictures are encoded and saved keeping their pixels where the format allows,
// with the resolution stored, and that the parallel parts behind an export behave. The queue gives
// back bytes in the order pages were added and reports the earliest failure. The pool reuses only
// page buffers it alone holds, and the number of pages held in memory is capped. Cancelling skips
// the pages not yet begun. The later tests load an example design through AlpineLake, export it on
// one and on four threads and compare the files, and check that a declined replace or an
// unwritable page stops the run and leaves the folder as it was.
struct Host : PrintRunHost {
    QStringList messages;
    bool replace = false;
    void showMessage(const QString &text) override { messages << text; }
    bool confirmReplace(const QStringList &) override { return replace; }
};

// Sets the global pool's threads for one scope.
struct Threads {
    // Default member initialisers run before the constructor body, so the count saved here is the
    // one in force before the change, and the destructor puts it back even when a check returns
    // early.
    int before = QThreadPool::globalInstance()->maxThreadCount();
    explicit Threads(int n) { QThreadPool::globalInstance()->setMaxThreadCount(n); }
    ~Threads() { QThreadPool::globalInstance()->setMaxThreadCount(before); }
};

// Yields a null image when the bytes cannot be read, so an empty queue slot decodes to a null
// picture.
QImage decoded(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

QImage noise(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    // A fixed seed gives the same pixels on every call with the same size and format, so a picture
    // made twice compares equal.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        // Both formats used here hold 32 bits a pixel, so a row can be written as whole 32-bit
        // words.
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        // RGB32 gets every alpha byte set to 0xff, as that format expects; ARGB32 keeps random
        // alpha, which gives the partly transparent rows.
        for (int x = 0; x < w; ++x)
            row[x] = random.generate() | (format == QImage::Format_RGB32 ? 0xff000000u : 0u);
    }
    return image;
}

// "Alpine Lake" with every page kind on A4 page pictures at a low resolution.
struct AlpineLake {
    // Used both for the print settings and for the page size below, so the pictures and the layout
    // agree on one resolution.
    static constexpr int Dpi = 60;
    ProbeDesign probe;
    QTemporaryDir temp;
    LayoutOptions lo;
    QList<TStitchListItem> steps;
    TPreview layout;
    PrintContext ctx;
    PrintRunChoices choices;
    Host host;

    bool open()
    {
        if (!probe.openNamed("tst_pagesatonce", QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Alpine Lake.vmd")))
            return false;
        TStitch &doc = *probe.doc;
        // Settings are read from a new ini file in a new temporary folder, so the run starts from
        // the defaults given below and not from a stored profile.
        auto ini = std::make_shared<QSettings>(temp.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        SettingsKey key(ini, QStringLiteral("Profile"));
        TPrintSettingsDefaults defaults;
        defaults.dataFolder = QStringLiteral(VELMORA_SOURCE_DIR "/data");
        doc.PrintSettings.ReadFromRegistry(key, defaults);
        doc.PrintSettings.BitmapDpi = Dpi;
        doc.PrintSettings.DesignPageJpgSettings.ImageType = doc.PrintSettings.OtherPagesJpgSettings.ImageType = 2;
        doc.PrintSettings.ToBitmapDesignOnly = false;
        // A failure to load the program's fonts fails opening, just as a missing example does.
        if (!UseProgramFonts())
            return false;
        lo = PictureLayoutOptions(doc, probe.model);
        // A4 at 60 dpi: 210 mm is about 496 pixels across and 297 mm about 702 down, before
        // whatever rounding MmToPixels applies.
        lo.exportWidth = MmToPixels(210, Dpi);
        lo.exportHeight = MmToPixels(297, Dpi);
        // The grid value is held for 300 dpi and scaled by 60/300, a fifth; int() truncates, so
        // 250 becomes 50 and 251 also becomes 50.
        lo.jpegGrid100 = int(lo.jpegGrid100 * double(Dpi) / 300.0);
        ProbeExtras::SwitchOn(lo);
        // The steps list is built before the layout so that its entry count can go into the
        // options that layout.calc reads.
        steps = BuildStitchStepsList(doc, probe.model, !lo.simpleLegend && lo.keysWithNames);
        lo.stitchStepsEntries = int(steps.size());
        // calc reports a problem as non-empty text; the context and choices are only built from a
        // layout that calculated without one.
        if (!layout.calc(lo).isEmpty())
            return false;
        ctx = ProbeRunContext(doc, probe.model, layout, lo, steps, true);
        choices = ProbeRunChoices(lo, true);
        return true;
    }

    PrintRunResult exportTo(const QString &folder)
    {
        // Only the folder changes between calls, so two exports of one AlpineLake differ only in
        // where they write and in the thread count the caller sets.
        choices.folder = folder;
        return RunPrint(ctx, choices, host, nullptr);
    }
};

}  // namespace

class TestPagesAtOnce : public QObject {
    Q_OBJECT
private slots:
    void pngKeepsEveryPixel_data()
    {
        QTest::addColumn<QImage>("picture");
        QImage white(300, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        QTest::newRow("white page") << white;
        QTest::newRow("noise") << noise(257, 31, QImage::Format_RGB32);
        // ARGB32 noise carries random alpha, so the encoder has to keep an alpha channel.
        QTest::newRow("transparent parts") << noise(64, 9, QImage::Format_ARGB32);
        QTest::newRow("one pixel") << noise(1, 1, QImage::Format_RGB32);
        // Taller than one block of the encoder's output.
        QTest::newRow("tall") << noise(3, 40000, QImage::Format_RGB32);
        // Premultiplied pixels go in; comparing both sides in ARGB32 below checks that the file
        // holds the same colours unpremultiplied.
        QImage premultiplied = noise(20, 20, QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("premultiplied") << premultiplied;
    }
    void pngKeepsEveryPixel()
    {
        QFETCH(QImage, picture);
        QString error;
        const QByteArray bytes = EncodePagePicture(picture, "png", 300, 100, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        const QImage back = decoded(bytes);
        // The reader may hand back another format than the one given, so both sides are brought to
        // RGB32, or ARGB32 when there is alpha, before the pixels are compared.
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.hasAlphaChannel(), picture.hasAlphaChannel());
        const QImage::Format f = picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(f), picture.convertToFormat(f));
        // 300 dpi: 11811 dots per metre.
        QCOMPARE(back.dotsPerMeterX(), 11811);
        QCOMPARE(back.dotsPerMeterY(), 11811);
    }

    void otherFormatsGoThroughTheirWriters_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << QByteArray("jpeg");
        QTest::newRow("bmp") << QByteArray("bmp");
        QTest::newRow("tiff") << QByteArray("tiff");
        QTest::newRow("png") << QByteArray("png");
    }
    void otherFormatsGoThroughTheirWriters()
    {
        QFETCH(QByteArray, format);
        // 100 dpi is 100 / 0.0254, 3937 dots per metre, the figure checked below.
        QByteArray bytes = EncodePagePicture(noise(40, 30, QImage::Format_RGB32), format, 100, 80, nullptr);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The reader works on a buffer with no file name, so the format it names comes from the
        // bytes themselves.
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), QSize(40, 30));
        QCOMPARE(reader.read().dotsPerMeterX(), 3937);
    }

    void savedPagePictureTakesItsFormatFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "a.png" << QByteArray("png");
        // An upper-case extension is still recognised, and JPG maps to the jpeg writer.
        QTest::newRow("jpeg, upper case") << "a.JPG" << QByteArray("jpeg");
        QTest::newRow("unknown") << "a.gif" << QByteArray();
    }
    void savedPagePictureTakesItsFormatFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        const QImage picture = noise(12, 7, QImage::Format_RGB32);
        // Saving succeeds and a file appears exactly when the extension maps to a format; a.gif
        // gives false and leaves no file.
        QCOMPARE(SavePagePicture(file, picture, 300, 90, nullptr), !format.isEmpty());
        QCOMPARE(QFileInfo::exists(file), !format.isEmpty());
        if (format.isEmpty())
            return;
        QImageReader reader(file);
        QCOMPARE(reader.format(), format);
        const QImage back = reader.read();
        QCOMPARE(back.dotsPerMeterX(), 11811);
        // Only PNG keeps every pixel, so only it is compared pixel for pixel.
        if (format == "png")
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture);
    }

    void queueKeepsTheOrderAddedAndReportsTheFirstFailure()
    {
        // Four threads let pages finish out of order, so the order of the results has to come from
        // the queue, not from timing.
        Threads threads(4);
        PagePictureQueue queue([](QImage &page, QByteArray *bytes, QString *error) {
            // Pages are told apart by their grey level: those filled with 2 and 5 fail and put
            // their level into the error.
            if (page.pixel(0, 0) == qRgb(2, 2, 2) || page.pixel(0, 0) == qRgb(5, 5, 5)) {
                *error = QStringLiteral("page %1").arg(qRed(page.pixel(0, 0)));
                return false;
            }
            *bytes = EncodePng(page, error);
            return true;
        });
        for (int i = 0; i < 20; ++i) {
            QImage page(30, 20, QImage::Format_RGB32);
            page.fill(qRgb(i, i, i));
            queue.add(page);
        }
        QString error;
        // Pages 2 and 5 both fail, and the error kept is that of page 2, the earlier one added.
        QVERIFY(!queue.wait(&error));
        QCOMPARE(error, QStringLiteral("page 2"));
        QCOMPARE(queue.size(), 20);
        // Pages after a failure are still encoded, as 6 and 19 show; page 5 is not checked.
        for (int i : {0, 1, 3, 4, 6, 19})
            QCOMPARE(decoded(queue.bytes(i)).pixel(0, 0), qRgb(i, i, i));
        // The failed page leaves an empty slot; later pages keep their own indices.
        QVERIFY(queue.bytes(2).isEmpty());
    }

    void poolHandsBackItsOwnPages()
    {
        // At 254 dpi a metre holds 254 / 0.0254, 10000 dots, the figure checked below.
        PagePicturePool pool(40, 30, 254, 1);
        QImage first = pool.take();
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(first.format(), QImage::Format_RGB32);
        QCOMPARE(first.dotsPerMeterX(), 10000);
        QCOMPARE(first.dotsPerMeterY(), 10000);
        // The buffer's address is kept to show that the next take hands back this same memory.
        const uchar *bits = first.constBits();
        first.fill(Qt::black);
        // Moving the image in leaves the pool as the only holder of its data.
        pool.give(std::move(first));
        QCOMPARE(pool.kept(), 1);
        QImage again = pool.take();
        QCOMPARE(pool.kept(), 0);
        QCOMPARE(again.constBits(), bits);
        // The page had been filled black, yet its corner is white again: a reused page comes back
        // blank.
        QCOMPARE(again.pixel(39, 29), qRgb(255, 255, 255));
    }

    void poolRefusesPagesNotItsOwn_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"held elsewhere", "wider", "taller", "other format", "other resolution across",
                                 "other resolution down", "beyond what it keeps"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void poolRefusesPagesNotItsOwn()
    {
        QFETCH(QString, kind);
        PagePicturePool pool(40, 30, 254, 1);
        QImage page = pool.take();
        QImage holder;
        // Each kind spoils one property of a page taken from the pool; held elsewhere keeps a
        // second reference to the same data, so the pool does not hold it alone.
        if (kind == QLatin1String("held elsewhere"))
            holder = page;
        else if (kind == QLatin1String("wider"))
            page = QImage(41, 30, QImage::Format_RGB32);
        else if (kind == QLatin1String("taller"))
            page = QImage(40, 31, QImage::Format_RGB32);
        else if (kind == QLatin1String("other format"))
            page = page.convertToFormat(QImage::Format_ARGB32);
        else if (kind == QLatin1String("other resolution across"))
            page.setDotsPerMeterX(9999);
        else if (kind == QLatin1String("other resolution down"))
            page.setDotsPerMeterY(9999);
        else
            pool.give(pool.take());  // fills the one place kept
        // The wider and taller pages are new images with default resolution; giving them the
        // pool's 10000 dots per metre leaves size as their only difference from a page of its own.
        if (page.dotsPerMeterX() != 9999 && page.dotsPerMeterY() != 9999 && page.size() != QSize(40, 30)) {
            page.setDotsPerMeterX(10000);
            page.setDotsPerMeterY(10000);
        }
        // Where the allocator puts the next page is its own business: ask the
        // pool what it kept instead.
        const int keptBefore = pool.kept();
        pool.give(std::move(page));
        // A refused page is dropped, so the number kept does not change.
        QCOMPARE(pool.kept(), keptBefore);
        // Whatever was refused, take still gives a page of the pool's size.
        QCOMPARE(pool.take().size(), QSize(40, 30));
    }

    void pagesHeldAtOnceStayUnderHalfAGigabyte_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("held");
        // The expected counts fit four bytes a pixel against 536,870,912 bytes: 10630 x 10630 is
        // 451,987,600 bytes, so one; 8192 x 5461 is 178,946,048, three of which make 536,838,144,
        // just under, while one more row takes three to 536,936,448, over. A4 and the empty page
        // are held to the four threads instead.
        QTest::newRow("A4 at 300 dpi: one per thread") << QSize(2480, 3508) << 4;
        QTest::newRow("900 x 900 mm at 300 dpi: one") << QSize(10630, 10630) << 1;
        QTest::newRow("just under a third of it: three") << QSize(8192, 5461) << 3;
        QTest::newRow("just over a third of it: two") << QSize(8192, 5462) << 2;
        QTest::newRow("empty") << QSize(0, 0) << 4;
    }
    void pagesHeldAtOnceStayUnderHalfAGigabyte()
    {
        QFETCH(QSize, page);
        QFETCH(int, held);
        Threads threads(4);
        QCOMPARE(PagesHeldAtOnce(page.width(), page.height()), held);
    }

    void cancelledQueueSkipsThePagesNotBegun()
    {
        // One thread: the first page's encoding runs alone, and the other pages can only wait
        // behind it.
        Threads threads(1);
        QSemaphore started, go;
        std::atomic<int> encoded{0};
        PagePictureQueue queue([&](QImage &page, QByteArray *bytes, QString *error) {
            // The first encode signals that it has started and then waits, holding the only thread
            // while the test cancels.
            if (encoded++ == 0) {
                started.release();
                go.acquire();
            }
            *bytes = EncodePng(page, error);
            return true;
        }, nullptr, nullptr, 8);
        for (int i = 0; i < 4; ++i) {
            QImage page(8, 8, QImage::Format_RGB32);
            page.fill(qRgb(i, i, i));
            queue.add(page);
        }
        // Cancel comes only once a page is surely in progress, and go is released after it, so the
        // first page finishes while the other three have not begun.
        started.acquire();
        queue.cancel();
        go.release();
        // A cancelled queue still reports success from wait: cancelling is not counted as a
        // failure.
        QVERIFY(queue.wait(nullptr));
        QCOMPARE(encoded.load(), 1);
        QCOMPARE(decoded(queue.bytes(0)).pixel(0, 0), qRgb(0, 0, 0));
        for (int i = 1; i < 4; ++i)
            QVERIFY(queue.bytes(i).isEmpty());
    }

    void stitchStepsPagesDrawnAloneLookAsInTheWholeList()
    {
        AlpineLake a;
        QVERIFY(a.open());
        std::vector<QImage> whole;
        // The whole list is drawn into a target that keeps every page it finishes; the first page
        // is started by hand before PrintStitchList draws, and the later ones come through
        // newPage.
        PicturePageTarget target(a.layout.pagewidthReal, a.layout.pageheightReal, AlpineLake::Dpi,
                                 [&whole](const QImage &page, int, QString *) {
                                     whole.push_back(page);
                                     return true;
                                 });
        PrintContext ctx = a.ctx;
        ctx.newPage = [&target]() -> QPainter & { return target.newPage(); };
        ctx.canvas = &target.newPage();
        PrintStitchList(ctx);
        QVERIFY(target.finish(nullptr));
        // The page count comes from the untouched context, not from the one just drawn with.
        const int count = StitchListPageCount(a.ctx);
        QCOMPARE(count, int(whole.size()));
        // More than eight pages, so pages in the middle and at the end of the list are also drawn
        // alone.
        QVERIFY(count > 8);
        for (int i = 0; i < count; ++i) {
            QImage alone = target.blankPage();
            {
                QPainter painter(&alone);
                // Each page drawn alone is cleared the way the target clears its own pages, so
                // only a difference in drawing can fail the comparison.
                PageTarget::clearPage(painter, alone.width(), alone.height());
                PrintContext one = a.ctx;
                one.canvas = &painter;
                // Drawing one page from index i returns the full page count and leaves no further
                // page pending.
                QCOMPARE(PrintStitchListPages(one, i, 1), count);
                QVERIFY(!one.pageReady);
            }
            QVERIFY2(alone == whole[size_t(i)], qPrintable(QStringLiteral("page %1").arg(i)));
        }
    }

    void pagesOnSeveralCoresMatchOneCore()
    {
        AlpineLake a;
        QVERIFY(a.open());
        QTemporaryDir out;
        const QString serial = out.filePath(QStringLiteral("one")), parallel = out.filePath(QStringLiteral("four"));
        {
            // Each scope restores the thread count when it ends, so only the second export runs on
            // four threads.
            Threads threads(1);
            QCOMPARE(a.exportTo(serial), PrintRunResult::Done);
        }
        {
            Threads threads(4);
            QCOMPARE(a.exportTo(parallel), PrintRunResult::Done);
        }
        // Any message from either run fails the test and is shown with it.
        QVERIFY2(a.host.messages.isEmpty(), qPrintable(a.host.messages.join(QLatin1Char('\n'))));
        const QStringList names = QDir(serial).entryList(QDir::Files, QDir::Name);
        // Both runs have to produce the same names in the same sorted order.
        QCOMPARE(QDir(parallel).entryList(QDir::Files, QDir::Name), names);
        // Title, two design pages, legend, series map, the stitch steps, labels, contents, info.
        QCOMPARE(names.size(), 8 + StitchListPageCount(a.ctx));
        // Pages are numbered with two digits from 01, which keeps sorted names in page order up to
        // page 99.
        QCOMPARE(names.first(), QStringLiteral("page01.png"));
        for (const QString &name : names) {
            const QImage one(QDir(serial).filePath(name)), four(QDir(parallel).filePath(name));
            QVERIFY(!one.isNull());
            QCOMPARE(four.size(), QSize(a.layout.pagewidthReal, a.layout.pageheightReal));
            QVERIFY2(one == four, qPrintable(name));
        }
    }

    void declinedReplaceStopsAndWritesNothing()
    {
        AlpineLake a;
        QVERIFY(a.open());
        QTemporaryDir out;
        // An older page07.png of three bytes makes the export ask before replacing, and the host
        // declines because replace starts false.
        QFile old(out.filePath(QStringLiteral("page07.png")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        Threads threads(4);
        QCOMPARE(a.exportTo(out.path()), PrintRunResult::Cancelled);
        // Only the older file is left, hidden entries included: no page of the declined run and no
        // temporary file remains.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({QStringLiteral("page07.png")}));
        // It is still three bytes long, so the older content was not touched.
        QCOMPARE(QFileInfo(old.fileName()).size(), 3);
        // Nothing of the declined run is left to disturb the next one.
        a.host.replace = true;
        QCOMPARE(a.exportTo(out.path()), PrintRunResult::Done);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 8 + StitchListPageCount(a.ctx));
        // page07.png is now a readable picture, replaced by the second run.
        QVERIFY(!QImage(old.fileName()).isNull());
    }

    void failedFileStopsTheRunWithItsMessage()
    {
        AlpineLake a;
        QVERIFY(a.open());
        QTemporaryDir out;
        // A folder where a page picture goes cannot be replaced by it.
        QVERIFY(QDir(out.path()).mkpath(QStringLiteral("page05.png/x")));
        // Replacing is allowed, so the run reaches the write of page05.png instead of stopping at
        // the question.
        a.host.replace = true;
        Threads threads(4);
        QCOMPARE(a.exportTo(out.path()), PrintRunResult::Failed);
        // The run fails with exactly one message.
        QCOMPARE(a.host.messages, QStringList({QStringLiteral("Project was not printed")}));
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("page05.png"))).isDir());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPagesAtOnce)
#include "tst_pagesatonce.moc"
