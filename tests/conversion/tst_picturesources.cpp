// The picture sources through the real main window: a pixel-art file through
// the grid finder to a new design, the screen and the clipboard with the
// picture-type question, and every way out leaving the open design alone.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/conversionwindows.h"
#include "conversion/ui/pictypeform.h"
#include "conversion/ui/picturesources.h"
#include "conversion/ui/pixelartgridfinder.h"
#include "conversion/ui/screenshotpicker.h"
#include "conversion/ui/wizardform.h"
#include "document/object/stitch.h"
#include "editor/mainfixture.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/pickview.h"
#include "pixelartfixtures.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Enlarged art in the fixture palette's colours, so the mapping is exact.
QImage paletteArt(int cellsX, int cellsY, int cell)
{
    // Each cell × cell block takes one of the four fixture keys by (cellX + 2 · cellY) mod 4, so
    // every 2 × 2 block of cells holds all four keys; for example, cell (3, 1) gives (3 + 2) % 4 =
    // 1.
    QImage img(cellsX * cell, cellsY * cell, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const quint32 k = MainFixture::Keys[((x / cell) + 2 * (y / cell)) % 4];
            // Keys hold red in the low byte and blue in bits 16 to 23, so they are unpacked into
            // qRgb's red, green, blue order.
            img.setPixel(x, y, qRgb(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF));
        }
    return img;
}

// Marks cell (1, 1) of the open design with fixture key 2, the mark that designUntouched later
// looks for.
void keepDesignMark(MainFixture &f) { f.w->design().updatePixel(1, 1, MainFixture::key(2), false); }

// True only while the design is still 50 cells wide and cell (1, 1) still resolves to key 2, so
// both a replaced design and a changed cell fail.
bool designUntouched(MainFixture &f)
{
    TColor32 key;
    return f.w->design().width() == 50 && f.w->design().cellColor(f.w->design().FinalBitmap.at(1, 1), key) &&
           key == MainFixture::key(2);
}

}  // namespace

class TestPictureSources : public QObject {
    Q_OBJECT
private slots:
    // The hooks are global, so clearing them and restoring the default grabber after every test
    // function keeps one test's stubs out of the next.
    void cleanup()
    {
        RunConversionWizard = nullptr;
        RunGridFinder = nullptr;
        RunScreenPicker = nullptr;
        AskPictureType = nullptr;
        ScreenGrabber() = DefaultScreenGrabber();
    }

    void commandsAvailable()
    {
        MainFixture f;
        // The command name is the failure message, so a failing entry names itself; each command
        // must be built and enabled.
        for (const char *name : {"MenuPixelArt", "MenuScreenShot", "MenuClipboard", "MenuConvertAiToTemplate"}) {
            QVERIFY2(!TFMain::UnbuiltCommands().contains(QLatin1String(name)), name);
            QVERIFY2(f.w->commands().action(QLatin1String(name))->isEnabled(), name);
        }
    }

    // A pixel-art file: the finder finds the cells, the wizard starts on the
    // art in free format, and the design has one stitch per cell.
    void pixelArtFileToDesign()
    {
        MainFixture f;
        const QString file = f.path(QStringLiteral("art.png"));
        QVERIFY(paletteArt(12, 8, 10).save(file));
        // The file dialog is replaced, so the command opens the saved picture with no user input.
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        QString finderSize;
        // Drives the real finder dialog: it searches automatically, records the size label, hands
        // over to the wizard, and reports whether the dialog was accepted.
        RunGridFinder = [&](TFPixelArtGridFinder &g) {
            g.show();
            g.BitBtnAutoFind->click();
            finderSize = g.lbSizeFinalPixelArt->text();
            g.BitBtnToWizard->click();
            return g.result() == QDialog::Accepted;
        };
        QString origSize;
        bool fixedEnabled = true;
        // Steps through the wizard page by page, setting width 12, the test palette and 4 colours
        // along the way; the result of the last click decides whether the command goes on.
        RunConversionWizard = [&](TFWizzard &w) {
            origSize = w.LbWiz1OrigSize->text();
            fixedEnabled = w.RbWizFormatFixed->isEnabled();
            w.BitBtnNextClick();
            w.BitBtnNextClick();
            w.EWidth->setValue(12);
            w.BitBtnNextClick();
            w.ComboPalettes->setCurrentIndex(w.ComboPalettes->findText(QStringLiteral("Test Cotton v1.0")));
            w.BitBtnNextClick();
            w.EditMaxColors->setValue(4);
            w.BitBtnNextClick();
            return w.result() == QDialog::Accepted;
        };
        f.w->commands().action(QStringLiteral("MenuPixelArt"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(finderSize, QStringLiteral("PixelArt: 12 x 8 px"));
        QCOMPARE(origSize, QStringLiteral("12 x 8 px"));
        // Pixel art from the finder must arrive in free format, with the fixed-format choice
        // disabled.
        QVERIFY(!fixedEnabled);
        QCOMPARE(f.w->design().width(), 12);
        QCOMPARE(f.w->design().height(), 8);
        QCOMPARE(StitchDoc->fileMode, fmConvert);
        TColor32 key;
        // Design cell (3, 1) matches art cell (3, 1) of paletteArt, whose key index is (3 + 2 · 1)
        // % 4 = 1.
        QVERIFY(f.w->design().cellColor(f.w->design().FinalBitmap.at(3, 1), key));
        QCOMPARE(key, MainFixture::key(1));
    }

    // The clipboard and the screen ask for the picture type; a normal picture
    // goes straight to the wizard, taken as it is.
    void screenAndClipboardToWizard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("clipboard") << "MenuClipboard";
        QTest::newRow("screen") << "MenuScreenShot";
    }
    void screenAndClipboardToWizard()
    {
        QFETCH(QString, command);
        MainFixture f;
        // A 30 × 20 picture, the size the wizard must report for both sources.
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 0));
        if (command == QLatin1String("MenuClipboard")) {
            QGuiApplication::clipboard()->setImage(picture);
        } else {
            // The screen's bounds start at x = −50, and the drag runs from (40, 30) back up and
            // left to (10, 10), which must still give a 30 × 20 area.
            ScreenGrabber().bounds = [] { return QRect(-50, 0, 200, 100); };
            ScreenGrabber().grab = [&] {
                QImage d(200, 100, QImage::Format_RGB32);
                d.fill(qRgb(10, 20, 30));
                return d;
            };
            RunScreenPicker = [](TfrmScreenShotPicker &p) {
                p.show();
                QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(40, 30));
                QTest::mouseMove(&p, QPoint(10, 10));
                QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(10, 10));
                return p.result() == QDialog::Accepted;
            };
        }
        int asked = 0;
        // Answering "not pixel art" must send the picture straight to the wizard; asked checks
        // that the question comes exactly once.
        AskPictureType = [&](QWidget *, bool &pixelArt) {
            ++asked;
            pixelArt = false;
            return true;
        };
        QString origSize;
        bool fixedEnabled = false;
        // The wizard only records what it was given and is then rejected, so the open design is
        // not replaced.
        RunConversionWizard = [&](TFWizzard &w) {
            origSize = w.LbWiz1OrigSize->text();
            fixedEnabled = w.RbWizFormatFixed->isEnabled();
            w.reject();
            return false;
        };
        f.w->commands().action(command)->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(asked, 1);
        QCOMPARE(origSize, QStringLiteral("30 x 20 px"));
        // A normal picture must leave the fixed format available, unlike pixel art.
        QVERIFY(fixedEnabled);
    }

    // Every way out leaves the open design as it was.
    void waysOutKeepTheDesign_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("language");
        // The situation steers the hooks below; an empty message means no message may be shown,
        // and an empty language keeps English.
        QTest::newRow("empty clipboard") << "MenuClipboard" << "empty" << "No bitmap found in clipboard!" << "";
        QTest::newRow("type question cancelled") << "MenuClipboard" << "typeCancel" << "" << "";
        QTest::newRow("grid finder cancelled") << "MenuClipboard" << "finderCancel" << "" << "";
        QTest::newRow("finder without grid") << "MenuClipboard" << "noGrid"
                                             << "No pixel art picture was made: no grid was found." << "";
        QTest::newRow("screen cancelled") << "MenuScreenShot" << "escape"
                                          << "Screenshot interrupted or nothing selected." << "";
        // With the file dialog answering an empty name, the pixel-art command must stop silently.
        QTest::newRow("pixel-art file dialog cancelled") << "MenuPixelArt" << "noFile" << "" << "";
        // Both messages speak the session's language.
        QTest::newRow("empty clipboard, German") << "MenuClipboard" << "empty"
                                                 << "Kein Bild in der Zwischenablage gefunden!" << "de";
        QTest::newRow("screen cancelled, German") << "MenuScreenShot" << "escape"
                                                  << "Bildschirmfoto abgebrochen oder nichts ausgewählt." << "de";
    }
    void waysOutKeepTheDesign()
    {
        QFETCH(QString, command);
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, language);
        MainFixture f;
        keepDesignMark(f);
        auto *tm = TTranslationManagerVcl::Instance();
        // The guard restores English even when a check fails, because the language setting is
        // shared with later rows and tests.
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        if (!language.isEmpty()) {
            tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
            tm->SetLanguageCode(language);
        }
        QStringList messages;
        // Messages are collected rather than shown, so their exact text can be compared.
        f.w->messageHook = [&](const QString &m) { messages << m; };
        f.w->askOpenFileName = [](const QString &, const QString &) { return QString(); };
        // An empty mime-data object leaves the clipboard with no image; noGrid puts a 40 × 40
        // picture not drawn as cells, and every other situation puts palette art.
        if (situation == QLatin1String("empty"))
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
        else
            QGuiApplication::clipboard()->setImage(situation == QLatin1String("noGrid")
                                                       ? QImage(40, 40, QImage::Format_RGB32)
                                                       : paletteArt(4, 4, 10));
        // Always answers pixel art, so the clipboard paths go on to the grid finder; only
        // typeCancel cancels the question.
        AskPictureType = [&](QWidget *, bool &pixelArt) {
            pixelArt = true;
            return situation != QLatin1String("typeCancel");
        };
        // The finder's picture is filled white before the grid is generated, so no grid can be
        // found; the hook reports acceptance except in finderCancel.
        RunGridFinder = [&](TFPixelArtGridFinder &g) {
            g.PseudoPixelArtBitmap.fill(Qt::white);
            g.show();
            g.GenerateGrid();
            return situation != QLatin1String("finderCancel");
        };
        // Every row installs a screen and a picker that escapes at once, though only the screen
        // command uses them.
        ScreenGrabber().bounds = [] { return QRect(0, 0, 100, 100); };
        ScreenGrabber().grab = [] { return QImage(100, 100, QImage::Format_RGB32); };
        RunScreenPicker = [](TfrmScreenShotPicker &p) {
            QTest::keyClick(&p, Qt::Key_Escape);
            return p.result() == QDialog::Accepted;
        };
        bool wizard = false;
        // Any path that reaches the wizard sets the flag and fails the row.
        RunConversionWizard = [&](TFWizzard &) { return wizard = true; };
        f.w->commands().action(command)->trigger();
        QVERIFY(!wizard);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        // The design mark set at the start must survive every way out.
        QVERIFY(designUntouched(f));
    }

    // A screen capture puts the program's windows aside and back without
    // showing the main form anew: the drawing colour the user chose stays.
    void captureKeepsDrawingColour()
    {
        MainFixture f;
        // The window must be shown and exposed first, because the capture must hide it and show it
        // again.
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        // Choosing colour 3, then 0, then 3 again proves the two colours differ, so a reset caused
        // by the capture would be detected.
        f.w->colorPanel()->GridColorsMouseDown(3);
        const TColor32 chosen = StitchDoc->drawcolor();
        f.w->colorPanel()->GridColorsMouseDown(0);
        QVERIFY(StitchDoc->drawcolor() != chosen);
        f.w->colorPanel()->GridColorsMouseDown(3);
        bool hiddenWhileGrabbing = false;
        ScreenGrabber().bounds = [] { return QRect(0, 0, 100, 100); };
        ScreenGrabber().grab = [&] {
            // Recorded at grab time: the main window must be hidden while the screen is taken.
            hiddenWhileGrabbing = !f.w->isVisible();
            return QImage(100, 100, QImage::Format_RGB32);
        };
        RunScreenPicker = [](TfrmScreenShotPicker &p) {
            QTest::keyClick(&p, Qt::Key_Escape);
            return p.result() == QDialog::Accepted;
        };
        QStringList messages;
        f.w->messageHook = [&](const QString &m) { messages << m; };
        f.w->commands().action(QStringLiteral("MenuScreenShot"))->trigger();
        QVERIFY(hiddenWhileGrabbing);
        QVERIFY(f.w->isVisible());
        QCOMPARE(messages, QStringList{QStringLiteral("Screenshot interrupted or nothing selected.")});
        // Putting the window back must not reset the colour the user chose.
        QCOMPARE(StitchDoc->drawcolor(), chosen);
        // A real show of the form still takes the first row.
        f.w->hide();
        // A real hide and show resets the drawing colour, which shows that the capture path must
        // avoid a real show.
        f.w->show();
        QVERIFY(StitchDoc->drawcolor() != chosen);
    }

    // The palette editor's "Take Screenshot ..." picks an area with the same
    // picker as the main window's command.
    void paletteEditorScreenshotPicksArea()
    {
        MainFixture f;
        // Each desktop pixel carries its own position as red = x and green = y, so the shown
        // corners reveal exactly which area was cut out.
        QImage desktop(200, 100, QImage::Format_RGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                desktop.setPixel(x, y, qRgb(x, y, 7));
        ScreenGrabber().bounds = [] { return QRect(0, 0, 200, 100); };
        ScreenGrabber().grab = [&] { return desktop; };
        RunScreenPicker = [&](TfrmScreenShotPicker &p) {
            p.show();
            // A drag from (10, 20) to (50, 45) must give 40 × 25 pixels whose far corner is (49,
            // 44), so the release point itself is left out.
            QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(10, 20));
            QTest::mouseMove(&p, QPoint(50, 45));
            QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(50, 45));
            return p.result() == QDialog::Accepted;
        };
        TFPaletteEditor *e = FPaletteEditor();
        e->btnTakeScreenShot->click();
        const QImage shown = e->Image->picture();
        // The picked area must reach the palette editor's image unchanged in size.
        QCOMPARE(shown.size(), QSize(40, 25));
        QCOMPARE(shown.pixel(0, 0), qRgb(10, 20, 7));
        QCOMPARE(shown.pixel(39, 24), qRgb(49, 44, 7));
    }

    // The picture-type dialog keeps its choice between uses.
    void pictureTypeKeepsChoice()
    {
        MainFixture f;
        // The dialog is one shared instance per window: it starts on the standard picture, the
        // same reference comes back, and the pseudo-pixel choice set on it persists.
        TFDlgPicType &d = PictureTypeDialog(*f.w);
        QVERIFY(d.rbAiStandardPic->isChecked());
        d.rbAiPseudoPixelPic->setChecked(true);
        QCOMPARE(&PictureTypeDialog(*f.w), &d);
        QVERIFY(PictureTypeDialog(*f.w).rbAiPseudoPixelPic->isChecked());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPictureSources)
#include "tst_picturesources.moc"
