// The realistic preview window: its pixel-size rule, the picture file it
// writes, zoom changes during a rendering, and the "Real preview" command of
// the real main window on an example design.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <set>

#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "preview/picturewriter.h"
#include "preview/ui/realpreviewform.h"

namespace {
const QString Heart = QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Heart.vmd");

// Samples every third pixel in each direction and counts the distinct values, which is enough to
// tell a textured picture from flat colour blocks.
int distinctColours(const QImage &img)
{
    std::set<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}
}  // namespace

class TestRealPreviewForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRealPreview(); }
    void pixelSizeRule_data();
    void pixelSizeRule();
    void pictureFormats_data();
    void pictureFormats();
    void commandOfTheMainWindow();
    void zoomDuringRendering();
    void failedSaveIsReported();
    void sideColumnShowsItsTexts_data();
    void sideColumnShowsItsTexts();
};

void TestRealPreviewForm::pixelSizeRule_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("size");
    // Each row gives the design's columns and rows and the requested pixels per cell. The rule
    // returns a maximum and the size actually used.
    QTest::newRow("50 x 50") << 50 << 50 << 14 << 50 << 14;
    QTest::newRow("1000 x 800") << 1000 << 800 << 14 << 22 << 10;
    QTest::newRow("3000 x 3000") << 3000 << 3000 << 14 << 6 << 5;
    // A request above what the design allows is lowered, here from 50 to 33, although the maximum
    // reads 50.
    QTest::newRow("above the maximum") << 300 << 300 << 50 << 50 << 33;
    // The size is never below 5: a request of 2 is raised to 5.
    QTest::newRow("below 5") << 50 << 50 << 2 << 50 << 5;
    // Even where the maximum falls to 4, the size stays at 5.
    QTest::newRow("past 16 million cells") << 5000 << 5000 << 14 << 4 << 5;
    // Taller than wide: the rows alone decide the height's limit.
    QTest::newRow("100 x 1000") << 100 << 1000 << 14 << 50 << 10;
    QTest::newRow("100 x 800") << 100 << 800 << 14 << 50 << 12;
    QTest::newRow("1000 x 100") << 1000 << 100 << 14 << 50 << 10;
}

void TestRealPreviewForm::pixelSizeRule()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, requested);
    QFETCH(int, maximum);
    QFETCH(int, size);
    const PreviewPixelSize p = PixelSizeRule(columns, rows, requested);
    QCOMPARE(p.maximum, maximum);
    QCOMPARE(p.size, size);
}

void TestRealPreviewForm::pictureFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // The extension is matched without regard to case, and tif and tiff both map to tiff. gif has
    // no encoder, so its expected format is empty.
    QTest::newRow("png") << "a.PNG" << QByteArray("png");
    QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp");
    QTest::newRow("tif") << "a.tif" << QByteArray("tiff");
    QTest::newRow("tiff") << "a.tiff" << QByteArray("tiff");
    QTest::newRow("jpeg") << "a.jpeg" << QByteArray("jpeg");
    QTest::newRow("gif") << "a.gif" << QByteArray();
}

void TestRealPreviewForm::pictureFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QCOMPARE(GetEncoderForExtension(QStringLiteral(".") + QFileInfo(name).suffix()), format);
    QTemporaryDir dir;
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(qRgba(200, 10, 10, 0));  // the alpha carries no meaning: written opaque
    QString error;
    // 254 dots per inch is 10000 dots per metre (254 / 0.0254), which the PNG row checks on
    // reading the file back.
    const bool ok = SaveGraphicFile(dir.filePath(name), img, 254.0, 100, &error);
    QCOMPARE(ok, !format.isEmpty());
    // A format without an encoder gives false with an error text and leaves no file behind.
    if (!ok) {
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(name)));
        return;
    }
    const QImage back(dir.filePath(name));
    QCOMPARE(back.size(), QSize(4, 3));
    QCOMPARE(qAlpha(back.pixel(1, 1)), 255);
    // JPEG is lossy, so its colours are not compared exactly.
    if (format != "jpeg")
        QCOMPARE(back.pixel(1, 1), qRgb(200, 10, 10));
    if (format == "png")
        QCOMPARE(back.dotsPerMeterX(), 10000);
}

void TestRealPreviewForm::commandOfTheMainWindow()
{
    MainFixture f;
    // The command is looked up by its action name and must be enabled before any design is open.
    QAction *command = f.w->commands().action(QStringLiteral("MenuRealPreview"));
    QVERIFY(command && command->isEnabled());
    f.w->OpenFile(Heart);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    const int C = f.w->design().width(), R = f.w->design().height();

    // The modal window is driven from inside its own event loop: once the
    // picture is complete it is saved under a ".jpg" name, and closed.
    const QString chosen = f.path(QStringLiteral("out/heart.jpg"));
    // These are filled in from inside the poll: the name the window proposes, the size label at
    // save time, and whether the save was done.
    QString proposed, sizeLabel;
    bool saved = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    poll.setInterval(20);
    // The timer fires every 20 ms inside the modal loop that trigger enters. FRealPreview is null
    // or hidden until the window is shown, and the poll waits for that.
    connect(&poll, &QTimer::timeout, this, [&] {
        TFRealPreview *p = FRealPreview;
        if (!p || !p->isVisible())
            return;
        // Ready means no rendering is running and the size label has its final text ending in px.
        const bool ready = !p->renderer().working && p->lbBitmapSize->text().endsWith(QLatin1String("px"));
        if (ready && !saved) {
            saved = true;
            sizeLabel = p->lbBitmapSize->text();
            // The hooks replace the error box and the file dialog, so the save needs no user.
            p->errorHook = [&](const QString &e) { f.errors << e; };
            p->askSaveFileName = [&](const QString &name) {
                proposed = name;
                return chosen;
            };
            p->BitBtnSave->click();
            p->BitBtnClose->click();
        } else if (waited.elapsed() > 120000) {
            p->reject();
        }
    });
    poll.start();
    // Returns only when the modal window closes.
    command->trigger();
    poll.stop();

    QVERIFY(saved);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    // The proposed name is built from the design's name with _RealPreview and a .png extension.
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Heart_RealPreview.png"));
    QCOMPARE(sizeLabel, QStringLiteral("%1x%2px").arg(14 * C).arg(14 * R));
    // The chosen .jpg name is not used as given; the picture is written as PNG beside it, under
    // heart.png.
    QVERIFY(!QFileInfo::exists(chosen));
    const QImage picture(f.path(QStringLiteral("out/heart.png")));
    QCOMPARE(picture.size(), QSize(14 * C, 14 * R));
    // Threads and cloth, not flat squares: many shades.
    QVERIFY(distinctColours(picture) > 200);
    if (qEnvironmentVariableIsSet("VELMORA_SCREENSHOTS"))
        picture.save(QDir(qEnvironmentVariable("VELMORA_SCREENSHOTS")).filePath(QStringLiteral("preview-heart.png")));
    // Closing keeps the pixel size and empties the back-stitch cache.
    QCOMPARE(FRealPreview->RealPreviewPixelSize(), 14);
    QVERIFY(FRealPreview->renderer().backdic().isEmpty());
}

void TestRealPreviewForm::zoomDuringRendering()
{
    MainFixture f;
    f.w->OpenFile(Heart);
    TFRealPreview w(f.w.get());
    w.errorHook = [&](const QString &e) { f.errors << e; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.renderer().working && !w.picture().isNull(), 120000);  // a whole rendering
    // A zoom change and a re-activation while a rendering runs: the running
    // one starts over at the new size, nothing renders inside it.
    auto shown = w.renderer().progress;
    int calls = 0;
    w.renderer().progressInterval = 0;
    w.renderer().progress = [&](double d) {
        // On the second report of the size-9 rendering, the window is re-activated and zoomed to
        // 20. After DrawBitmap returns, the picture and both labels are at 20 pixels per cell.
        if (++calls == 2) {
            w.FormShow();
            w.Zoom->setValue(20);
        }
        shown(d);
    };
    w.setRealPreviewPixelSize(9);
    w.DrawBitmap();
    const int C = f.w->design().width(), R = f.w->design().height();
    QCOMPARE(w.picture().size(), QSize(20 * C, 20 * R));
    QCOMPARE(w.LabelPrvZoom->text(), QStringLiteral("20"));
    QCOMPARE(w.lbBitmapSize->text(), QStringLiteral("%1x%2px").arg(20 * C).arg(20 * R));
    QVERIFY(w.BitBtnSave->isEnabled());
    QVERIFY(f.errors.isEmpty());
    // Restores the callback and an interval of 100, so the next rendering runs as normal.
    w.renderer().progress = shown;
    w.renderer().progressInterval = 100;
    // Clicking the bar's arrow renders once at the next size.
    w.Zoom->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w.picture().width(), 21 * C);
}

void TestRealPreviewForm::failedSaveIsReported()
{
    MainFixture f;
    f.w->OpenFile(Heart);
    TFRealPreview w(f.w.get());
    QStringList errors;
    w.errorHook = [&](const QString &e) { errors << e; };
    w.setRealPreviewPixelSize(5);
    w.DrawBitmap();
    QVERIFY(!w.picture().isNull());
    // A file where a folder should be: the picture cannot be written.
    QFile blocker(f.path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.askSaveFileName = [&](const QString &) { return f.path(QStringLiteral("blocker/sub/x.png")); };
    // The failed save is reported once through errorHook, and the message names the file.
    w.MenuSaveasJPEGClick();
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains(QStringLiteral("x.png")));
    // Cancelling the dialog does nothing.
    w.askSaveFileName = [&](const QString &) { return QString(); };
    // An empty name from the dialog counts as cancelling, and no error is reported.
    w.MenuSaveasJPEGClick();
    QCOMPARE(errors.size(), 1);
}

// The captions beside the picture are 90 pixels wide and wrap their texts
// there, wider where a word does not fit; the close button keeps its size
// where its caption fits and grows where it does not: no text is cut.
void TestRealPreviewForm::sideColumnShowsItsTexts_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("desktop font") << 0;
    QTest::newRow("large font") << 20;
}

void TestRealPreviewForm::sideColumnShowsItsTexts()
{
    QFETCH(int, pointSize);
    const QFont before = QApplication::font();
    // The guard puts the application font back even when a check below fails, so the next row and
    // later tests see the desktop font.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    if (pointSize > 0) {
        QFont large = before;
        large.setPointSize(pointSize);
        QApplication::setFont(large);
    }
    MainFixture f;
    TFRealPreview w(f.w.get());
    w.errorHook = [&](const QString &e) { f.errors << e; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.renderer().working, 120000);
    // A long size text gives the widest label the most to wrap.
    w.lbBitmapSize->setText(QStringLiteral("12800x10240px"));
    QCoreApplication::processEvents();
    bool designedHolds = true;
    for (const char *name : {"Label1", "LabelGridPx", "LabelPrvZoom", "lbBitmapSize"}) {
        auto *l = w.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(l && l->isVisible());
        int word = 0;
        // The widest single word sets the minimum width: a label may wrap between words but cannot
        // break one.
        for (const QString &part : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, l->fontMetrics().size(0, part).width());
        QVERIFY2(l->contentsRect().width() >= word, qPrintable(QStringLiteral("%1: %2 < %3").arg(l->text()).arg(l->width()).arg(word)));
        // The height must reach what the label needs at its width. It is waited for because the
        // layout may settle only after further events.
        QTRY_VERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
        designedHolds = designedHolds && word <= 90;
        // Labels whose widest word fits in 90 pixels keep exactly that designed width.
        if (word <= 90)
            QCOMPARE(l->width(), 90);
    }
    const QSize close = w.BitBtnClose->minimumSizeHint();
    QVERIFY(w.BitBtnClose->width() >= close.width() && w.BitBtnClose->height() >= w.BitBtnClose->fontMetrics().height());
    // Where its size hint fits, the close button keeps its 89 by 29 size. Otherwise it only has to
    // hold its hint width and one text line.
    if (close.width() <= 89 && close.height() <= 29)
        QCOMPARE(w.BitBtnClose->size(), QSize(89, 29));
    // At 20 points at least one label has a word wider than 90, so this row really checks the
    // growth.
    if (pointSize > 0)
        QVERIFY(!designedHolds);
    QVERIFY(f.errors.isEmpty());
}

#include "testmain.h"
VELMORA_TEST_MAIN(TestRealPreviewForm)
#include "tst_realpreviewform.moc"
