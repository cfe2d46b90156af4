// A PNG with one damaged byte (a text part claiming 1.9 GB) through every way
// the program reads a picture: the picture file for a new design, the picture
// stored in a design file, the ghost picture beside a design, the print
// pictures of the options, the palette editor's picture, the clipboard and
// the AI service's answer. Each is refused with a message, the rest of what
// the user did stays, and no large block is allocated on the way.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include "conversion/aiimageservice.h"
#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/wizardform.h"
#include "document/allocationprobe.h"
#include "document/damagedpicture.h"
#include "document/picturefiles.h"
#include "document/files/designfile.h"
#include "document/object/stitch.h"
#include "editor/mainfixture.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainactions.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/optionsform.h"

namespace {

// No single block anywhere near the claimed 1.9 GB. The limit leaves room
// for what the commands allocate besides the picture (opening a design makes
// its own buffers of several megabytes); the reader alone is held to a few
// megabytes in the document tests.
constexpr qint64 LargestBlock = 64 * 1024 * 1024;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#define CHECK_BOUNDED(figures)                                                                                        \
    do {                                                                                                              \
        if ((figures).measured)                                                                                       \
            QVERIFY2((figures).largest < LargestBlock, qPrintable(QString::number((figures).largest)));               \
    } while (false)

}  // namespace

class TestDamagedPictures : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        RunConversionWizard = nullptr;
        resetPalettePrompts();
    }

    // File > picture to design: the picture check before the wizard. A JPEG
    // cut to half would decode with its lower half grey.
    void pictureFileForNewDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("png claiming 1.9 GB") << "photo.png" << damagedpicture::damagedPng();
        QImage photo(120, 80, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 2, y * 3, 120));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&buffer, "JPEG", 90));
        QTest::newRow("jpeg cut to half") << "photo.jpg" << jpeg.left(jpeg.size() / 2);
        // Closed with an end marker inside its scan: its lower part would be grey.
        const qsizetype scan = jpeg.indexOf("\xff\xda");
        QTest::newRow("jpeg cut and closed") << "photo.jpg" << picturefiles::closedAt(jpeg, scan + (jpeg.size() - scan) / 2);
        // Its lower rows would be colour 0.
        const QByteArray bmp = picturefiles::fixture(QStringLiteral("magick-rle8.bmp"));
        QTest::newRow("run-length bmp cut to half") << "palette.bmp" << bmp.left(bmp.size() / 2);
    }
    void pictureFileForNewDesign()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        MainFixture f;
        const QString path = f.dir.filePath(name);
        writeFile(path, bytes);
        bool wizard = false;
        RunConversionWizard = [&](TFWizzard &) { return wizard = true; };
        QImage picture;
        bool read = true;
        const allocprobe::Figures used =
            allocprobe::measure([&] { read = LoadConversionPicture(*f.w, path, picture); });
        CHECK_BOUNDED(used);
        QVERIFY(!read);
        QVERIFY(picture.isNull());
        QVERIFY(!wizard);
        QCOMPARE(f.errors, QStringList{QStringLiteral("The picture cannot be read: %1 (The picture is damaged.)").arg(name)});
    }

    // The picture command's open window offers the kinds the reader opens,
    // and a small file of each goes to the wizard whole: icons, cursors and
    // top-down BMPs included, which the reader once refused.
    void offeredKindsOpen()
    {
        MainFixture f;
        QString offered;
        QString file;
        f.w->askOpenFileName = [&](const QString &, const QString &filter) {
            offered = filter;
            return file;
        };
        QStringList sizes;
        RunConversionWizard = [&](TFWizzard &w) {
            sizes << w.LbWiz1OrigSize->text();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY(offered.startsWith(QStringLiteral("Pictures (*.")));
        QStringList files;
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        for (const QRegularExpressionMatch &m : pattern.globalMatch(offered)) {
            const QString name = f.dir.filePath(QStringLiteral("sample.") + m.captured(1));
            writeFile(name, picturefiles::sampleOf(m.captured(1).toLatin1()));
            files << name;
        }
        files << f.dir.filePath(QStringLiteral("top-down.bmp"));
        writeFile(files.last(), picturefiles::topDownBmp(picturefiles::halves(), 24));
        for (const QString &name : std::as_const(files)) {
            file = name;
            f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
            QVERIFY2(f.errors.isEmpty(), qPrintable(name + QLatin1Char(' ') + f.errors.join(QLatin1Char('\n'))));
        }
        QCOMPARE(sizes, QStringList(files.size(), QStringLiteral("12 x 8 px")));
        QVERIFY(offered.contains(QStringLiteral("*.cur")) && offered.contains(QStringLiteral("*.ico")));
        QVERIFY(!offered.contains(QStringLiteral("*.mng")) && !offered.contains(QStringLiteral("*.tga")));
    }

    // The picture stored in a design file: the file is refused with a message
    // that says which part is damaged.
    void pictureStoredInDesignFile()
    {
        QByteArray bytes = readFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Lake Sunset.vmd"));
        QVERIFY(!bytes.isEmpty());
        vmcFile good;
        QString error;
        QVERIFY2(DecodeVmc(bytes, good, &error), qPrintable(error));
        const qsizetype png = bytes.indexOf("\x89PNG");
        const qsizetype text = bytes.indexOf("tEXt", png);
        QVERIFY(png > 0 && text > png);
        bytes[text - 4] = char(0x71);
        vmcFile damaged;
        bool decoded = true;
        const allocprobe::Figures used = allocprobe::measure([&] { decoded = DecodeVmc(bytes, damaged, &error); });
        CHECK_BOUNDED(used);
        QVERIFY(!decoded);
        QVERIFY2(error.contains(QStringLiteral("picture cannot be decoded: The picture is damaged.")),
                 qPrintable(error));
    }

    // The ghost picture beside a design is skipped with a message; the
    // design opens.
    void ghostPictureBesideDesign()
    {
        MainFixture f;
        const QString design = f.dir.filePath(QStringLiteral("Heart.vmd"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Heart.vmd"), design));
        writeFile(f.dir.filePath(QStringLiteral("Heart.png")), damagedpicture::damagedPng());
        const allocprobe::Figures used = allocprobe::measure([&] { f.w->OpenFile(design); });
        CHECK_BOUNDED(used);
        QCOMPARE(f.errors, QStringList{QStringLiteral(
                               "The ghost picture beside the design was skipped: Heart.png (The picture is damaged.)")});
        QCOMPARE(QFileInfo(StitchDoc->filename()).fileName(), QStringLiteral("Heart.vmd"));
        QVERIFY(f.w->design().width() > 0);
        QVERIFY(!f.w->ghostLoaded());
        QVERIFY(f.w->chart().GhostBitmap.isNull());
    }

    // Save As onto a name whose picture beside it is damaged: the picture is
    // read within bounds, it compares unequal, and the user is asked.
    void saveAsBesideDamagedPicture()
    {
        MainFixture f;
        QImage ghost(20, 20, QImage::Format_ARGB32);
        ghost.fill(0xFF336699u);
        f.w->chart().GhostBitmap = ghost;
        f.w->setGhostLoaded(true);
        StitchDoc->ghostPictureAvailable = 1;
        const QString png = f.dir.filePath(QStringLiteral("Heart.png"));
        writeFile(png, damagedpicture::damagedPng());
        QStringList asked;
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.dir.filePath(QStringLiteral("Heart.vmd")); };
        f.w->confirmReplace = [&](const QString &t) {
            asked << QFileInfo(t).fileName();
            return false;
        };
        bool saved = false;
        const allocprobe::Figures used = allocprobe::measure([&] { saved = f.w->SaveAsDialog(); });
        CHECK_BOUNDED(used);
        QVERIFY(saved);
        QCOMPARE(asked, QStringList{QStringLiteral("Heart.png")});
        QCOMPARE(readFile(png), damagedpicture::damagedPng());
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
    }

    // The design named at start-up with a damaged picture beside it: the
    // window comes up first, the message follows over it.
    void startUpDesignWithDamagedPicture()
    {
        MainFixture f;
        const QString design = f.dir.filePath(QStringLiteral("Heart.vmd"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Heart.vmd"), design));
        writeFile(f.dir.filePath(QStringLiteral("Heart.png")), damagedpicture::damagedPng());
        QList<bool> windowShown;
        f.w->errorHook = [&](const QString &e) {
            f.errors << e;
            windowShown << (f.w->isVisible() && f.w->windowHandle() && f.w->windowHandle()->isExposed());
        };
        f.w->openCommandLineFile = [&] { return f.w->openStartFile({QStringLiteral("velmora"), design}); };
        f.w->FormCreate(true);
        QCOMPARE(QFileInfo(StitchDoc->filename()).fileName(), QStringLiteral("Heart.vmd"));
        QVERIFY(f.errors.isEmpty());
        f.w->show();
        QTRY_COMPARE(f.errors, QStringList{QStringLiteral(
                                   "The ghost picture beside the design was skipped: Heart.png (The picture is damaged.)")});
        QCOMPARE(windowShown, QList<bool>{true});
        // Later opens report at once, as every command does.
        f.w->OpenFile(design);
        QCOMPARE(f.errors.size(), 2);
    }

    // A print picture chosen in the options: refused, the setting unchanged.
    void optionsPicture()
    {
        MainFixture f;
        const QString path = f.dir.filePath(QStringLiteral("logo.png"));
        writeFile(path, damagedpicture::damagedPng());
        StitchDoc->PrintSettings.BannerHeaderDesignFileName = QString();
        TFOptions options(f.w.get());
        QStringList shown;
        options.ChoosePictureFile = [&] { return path; };
        options.ShowError = [&](const QString &m) { shown << m; };
        auto *image = options.findChild<QLabel *>(QStringLiteral("BannerDesHeadImage"));
        QVERIFY(image);
        options.show();
        const allocprobe::Figures used =
            allocprobe::measure([&] { QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5)); });
        CHECK_BOUNDED(used);
        QCOMPARE(shown, QStringList{path + QStringLiteral(": The picture is damaged.")});
        QVERIFY(StitchDoc->PrintSettings.BannerHeaderDesignFileName.isEmpty());
    }

    // The palette editor's picture to pick colours from.
    void paletteEditorPicture()
    {
        MainFixture f;
        const QString path = f.dir.filePath(QStringLiteral("colours.png"));
        writeFile(path, damagedpicture::damagedPng());
        QStringList shown;
        palettePrompts().error = [&](QWidget *, const QString &t) { shown << t; };
        TFPaletteEditor *e = FPaletteEditor();
        const allocprobe::Figures used = allocprobe::measure([&] { e->loadPicture(path); });
        CHECK_BOUNDED(used);
        QCOMPARE(shown, QStringList{path + QStringLiteral(": The picture is damaged.")});
        QVERIFY(e->lbPictureFileName->text() != QStringLiteral("colours.png"));
    }

    // The clipboard: the damaged data is not handed to the platform's own
    // unbounded conversion either.
    void clipboardPicture()
    {
        MainFixture f;
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), damagedpicture::damagedPng());
        QGuiApplication::clipboard()->setMimeData(mime);
        bool wizard = false;
        RunConversionWizard = [&](TFWizzard &) { return wizard = true; };
        const allocprobe::Figures used =
            allocprobe::measure([&] { f.w->commands().action(QStringLiteral("MenuClipboard"))->trigger(); });
        CHECK_BOUNDED(used);
        QVERIFY(!wizard);
        QCOMPARE(f.errors, QStringList{QStringLiteral(
                               "The picture on the clipboard cannot be read: The picture is damaged.")});
    }

    // The AI service's answer holding the picture.
    void aiAnswer()
    {
        QString error;
        QImage picture;
        const allocprobe::Figures used = allocprobe::measure(
            [&] { picture = aiimage::DecodePicture(damagedpicture::damagedPng(), error); });
        CHECK_BOUNDED(used);
        QVERIFY(picture.isNull());
        QCOMPARE(error, QStringLiteral("The picture is damaged."));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestDamagedPictures)
#include "tst_damagedpictures.moc"
