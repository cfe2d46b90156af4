// The conversion windows through the real main window: New with its dialog,
// the wizard re-opened on its colour page from the design settings, the
// picture viewer and the ghost window, the picture-type question, and the
// kept original picture travelling through the design file.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/conversionwindows.h"
#include "conversion/ui/ghostform.h"
#include "conversion/ui/newimageform.h"
#include "conversion/ui/picturesave.h"
#include "conversion/ui/pictureview.h"
#include "conversion/ui/pictypeform.h"
#include "conversion/ui/showpictureform.h"
#include "conversion/ui/wizardform.h"
#include "document/base/utils.h"
#include "document/object/stitch.h"
#include "conversion/blockpicture.h"
#include "editor/mainfixture.h"
#include "editor/ui/chartview.h"
#include "editor/ui/designsettingsform.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Converts the four-block picture into a 60 x 30 design of four colours.
void convert(MainFixture &f)
{
    // The 200 x 100 block picture is converted at width 60, so the design comes out 60 x 30, as
    // the viewer label in extractPictures confirms.
    const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 200, 100);
    // The file dialog is replaced by a hook returning the fixture file, and every question is
    // answered No.
    f.w->askOpenFileName = [file](const QString &, const QString &) { return file; };
    f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
    // Scripts the wizard page by page: free format, two pages on, width 60, the test palette with
    // at most 4 colours, then Next to finish. The hook reports whether the wizard was accepted.
    RunConversionWizard = [](TFWizzard &w) {
        w.RbWizFormatFree->setChecked(true);
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        w.EWidth->setValue(60);
        w.BitBtnNextClick();
        w.ComboPalettes->setCurrentIndex(w.ComboPalettes->findText(QStringLiteral("Test Cotton v1.0")));
        w.EditMaxColors->setValue(4);
        w.BitBtnNextClick();
        return w.result() == QDialog::Accepted;
    };
    f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
    // Cleared right after the menu action, so later triggers in the same test do not replay this
    // script.
    RunConversionWizard = nullptr;
}

void openDesignSettings(MainFixture &f, const char *button)
{
    // The hook looks the button up by object name inside the settings dialog, clicks it, and then
    // returns false.
    f.w->askDesignSettings = [button](TFTemplateSettings &d) {
        d.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        return false;
    };
    f.w->commands().action(QStringLiteral("MenuPatternSettings"))->trigger();
}

}  // namespace

class TestConversionWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // These hooks are globals, so resetting them after each slot keeps one test's script from
        // running in the next.
        RunConversionWizard = nullptr;
        RunPictureViewer = nullptr;
    }

    // New asks for size, grid, chart kind, palette and symbols and makes the design from them.
    void newDesignFromDialog()
    {
        MainFixture f;
        // A coloured cell makes the current design non-empty; after New the same cell must have no
        // colour.
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        QStringList shown;
        RunNewImageDialog = [&](TFNewImage &d) {
            // The defaults are recorded before anything is changed: unit, palette and symbol set.
            shown << d.cbUnitMmCt->currentText() << d.ComboPalette->currentText() << d.ComboCharacters->currentText();
            d.UpDown1->setValue(120);
            d.UpDown2->setValue(80);
            d.cbUnitMmCt->setCurrentIndex(d.cbUnitMmCt->findText(QStringLiteral("14 ct")));
            // Knitting is expected to set CellShape to 1, and RStitches in the second showing sets
            // it back to 0.
            d.RKnitting->setChecked(true);
            return true;
        };
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(shown, (QStringList{QStringLiteral("mm"), QStringLiteral("Test Cotton v1.0"),
                                     QStringLiteral("Standard Art Symbols")}));
        QCOMPARE(f.w->design().width(), 120);
        QCOMPARE(f.w->design().height(), 80);
        QCOMPARE(GetFabricCountOfGrid(StitchDoc->designGrid, false), 14);
        QCOMPARE(CellShape, 1);
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Test Cotton v1.0"));
        QVERIFY(!StitchDoc->fileSaved());
        TColor32 unused;
        QVERIFY(!f.w->design().cellColor(f.w->design().FinalBitmap.at(1, 1), unused));

        // Shown again on that 14-count design: the count, grid fixed; "mm" restarts at 3.00.
        QStringList again;
        // Each note records name=value, so the list below shows both the dialog state and the
        // order in which it changes.
        auto note = [&again](const QString &what, const QVariant &value) { again << what + '=' + value.toString(); };
        RunNewImageDialog = [&](TFNewImage &d) {
            note("unit", d.cbUnitMmCt->currentText());
            note("arrows", d.UpDownNewGrid->isEnabled());
            note("knitting", d.RKnitting->isChecked());
            note("width", d.UpDown1->value());  // kept from the last showing
            note("edit", d.EditNewGridSize->text());
            // Switching to mm sets the grid to 3 and the position to 300 and enables the arrows.
            // The edit still shows 1.81 until the arrows step: stepUp gives 3.01, and 5000 is held
            // at 10.00, which becomes the design grid.
            d.cbUnitMmCt->setCurrentIndex(0);
            note("grid", d.NewGridValue);
            note("position", d.UpDownNewGrid->value());
            note("arrows", d.UpDownNewGrid->isEnabled());
            note("edit", d.EditNewGridSize->text());  // the edit follows the next step
            d.UpDownNewGrid->stepUp();
            note("edit", d.EditNewGridSize->text());
            note("grid", d.NewGridValue);
            d.UpDownNewGrid->setValue(5000);
            note("edit", d.EditNewGridSize->text());
            d.RStitches->setChecked(true);
            return true;
        };
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QCOMPARE(again, (QStringList{"unit=14 ct", "arrows=false", "knitting=true", "width=120", "edit=1.81",
                                     "grid=3", "position=300", "arrows=true", "edit=1.81", "edit=3.01", "grid=3.01",
                                     "edit=10.00"}));
        QCOMPARE(StitchDoc->designGrid, 10.0);
        QCOMPARE(CellShape, 0);
    }

    // Cancelling the dialog leaves the open design and its name alone.
    void newCancelledKeepsDesign()
    {
        MainFixture f;
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        const QString name = StitchDoc->filename();
        // The default palette names an entry missing from the list, which leaves the palette combo
        // with no selection.
        StitchDoc->defaultPalette = QStringLiteral("Not a palette");
        bool asked = false;
        int selected = 0;
        RunNewImageDialog = [&](TFNewImage &d) {
            asked = true;
            selected = d.ComboPalette->currentIndex();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QVERIFY(asked);
        QCOMPARE(selected, -1);  // a missing default palette selects nothing
        TColor32 key;
        QVERIFY(f.w->design().cellColor(f.w->design().FinalBitmap.at(1, 1), key));
        QCOMPARE(key, MainFixture::key(2));
        QCOMPARE(StitchDoc->filename(), name);
    }

    // "Recall Wizard..." opens the wizard on page 4 with the design's settings;
    // its result replaces the stitches and keeps grid, lengths, title, comment and name.
    void recallReopensOnColourPage()
    {
        MainFixture f;
        // convert leaves a four-colour, 60-wide design together with the kept original picture
        // that recall needs.
        convert(f);
        QCOMPARE(StitchDoc->usedColors(), 4);
        // These values are changed after the conversion, to show whether recall reads them from
        // the design: grid, stitch length, title, comment, dither method 2 and strength 4.
        StitchDoc->Title = QStringLiteral("Blocks");
        StitchDoc->comment = {QStringLiteral("four blocks")};
        StitchDoc->designGrid = 2.5;
        StitchDoc->len = 0.02;
        StitchDoc->ditherMethod = 2;
        StitchDoc->ditherStrength = 4;
        const QString name = StitchDoc->filename();
        QStringList seen;
        RunConversionWizard = [&](TFWizzard &w) {
            // Recorded on entry: page, max colours, palette, dither index and strength, which must
            // match the design values set above.
            seen << QString::number(w.Step()) << QString::number(w.EditMaxColors->value())
                 << w.ComboPalettes->currentText() << QString::number(w.ComboDithering->currentIndex())
                 << QString::number(w.TrackBarStrength->value());
            // Prev must be disabled on this page both before and after an immediate colour update,
            // since neither marker may appear in the result.
            if (w.BitBtnPrev->isEnabled())
                seen << QStringLiteral("prev enabled");
            w.UpdateColorsNow();
            if (w.BitBtnPrev->isEnabled())
                seen << QStringLiteral("prev enabled after update");
            // Dithering off and 2 colours make the result differ from the first conversion in both
            // colour count and dither method.
            w.ComboDithering->setCurrentIndex(0);
            w.EditMaxColors->setValue(2);
            w.BitBtnNextClick();
            return w.result() == QDialog::Accepted;
        };
        openDesignSettings(f, "BitBtnCallWizzardPage4");
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(seen, (QStringList{"4", "4", "Test Cotton v1.0", "2", "4"}));
        QCOMPARE(f.w->design().width(), 60);
        QCOMPARE(StitchDoc->usedColors(), 2);
        QCOMPARE(StitchDoc->Title, QStringLiteral("Blocks"));
        QCOMPARE(StitchDoc->comment, QStringList{QStringLiteral("four blocks")});
        QCOMPARE(StitchDoc->designGrid, 2.5);
        QCOMPARE(StitchDoc->len, 0.02);
        QCOMPARE(StitchDoc->filename(), name);
        QCOMPARE(StitchDoc->ditherMethod, 0);
        // The recalled design counts as a fresh, unsaved conversion that still holds its original
        // picture. The ghost picture is loaded, but its layer stays hidden.
        QCOMPARE(StitchDoc->fileMode, fmConvert);
        QVERIFY(!StitchDoc->fileSaved());
        QCOMPARE(StitchDoc->origPictureAvailable, 1);
        QVERIFY(f.w->ghostLoaded());
        QVERIFY(!f.w->chart().showGhostLayer());

        // Cancelled: nothing changes.
        const std::vector<quint32> cells = f.w->design().FinalBitmap.pixels;
        // A rejected wizard must leave every cell and the colour count untouched.
        RunConversionWizard = [](TFWizzard &w) {
            w.reject();
            return false;
        };
        openDesignSettings(f, "BitBtnCallWizzardPage4");
        QCOMPARE(f.w->design().FinalBitmap.pixels, cells);
        QCOMPARE(StitchDoc->usedColors(), 2);
    }

    // The wizard's lists speak the user's language too; the picture windows'
    // no-picture message stays in English.
    void textsInGerman()
    {
        MainFixture f;  // sets the language of its settings
        // Instance() returns the one translation manager, so switching it to German affects every
        // window opened afterwards.
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        tm->SetLanguageCode("de");
        QStringList items;
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 20);
        f.w->askOpenFileName = [file](const QString &, const QString &) { return file; };
        RunConversionWizard = [&items](TFWizzard &w) {
            for (int i = 0; i < w.ComboDithering->count(); ++i)
                items << w.ComboDithering->itemText(i);
            w.reject();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QStringList messages;
        // Saving an empty picture reports through the callback rather than a message box, and that
        // text stays English even under German.
        SavePictureAsPng(f.w.get(), QImage(), QString(), {}, [&messages](const QString &m) { messages << m; });
        // English is restored before the checks, so a failed comparison cannot leave German active
        // for later tests.
        tm->SetLanguageCode("en");
        QCOMPARE(messages, QStringList{QStringLiteral("There is no picture for saving.")});
        // Only the first item is translated; the method names stay as they are.
        QCOMPARE(items, (QStringList{"keines", "Floyd-Steinberg", "Jarvis,Judice and Ninke", "Stucki", "Sierra Lite"}));
    }

    // A design without a kept picture has nothing to recall or extract.
    void plainDesignHasNothingToShow()
    {
        MainFixture f;
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        bool wizard = false, viewer = false;
        // Each hook only records that it ran. None should run, since this design has no kept
        // picture.
        RunConversionWizard = [&](TFWizzard &) { return wizard = true; };
        RunPictureViewer = [&](TFShowPicture &) { viewer = true; };
        bool enabled = true;
        f.w->askDesignSettings = [&](TFTemplateSettings &d) {
            // The recall button's state is read before any click, and clicks on all three buttons
            // must still open nothing.
            enabled = d.BitBtnCallWizzardPage4->isEnabled();
            d.BitBtnCallWizzardPage4->click();
            d.BitBtnExtractDownsizedOrigPic->click();
            // BitBtn1 opens the viewer on the full original picture, as extractPictures checks
            // below.
            d.BitBtn1->click();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPatternSettings"))->trigger();
        QVERIFY(!enabled);
        QVERIFY(!wizard);
        QVERIFY(!viewer);
    }

    // The design settings show the kept pictures; the viewer saves them as opaque PNG.
    void extractPictures()
    {
        MainFixture f;
        convert(f);
        QStringList sizes;
        QImage saved;
        RunPictureViewer = [&](TFShowPicture &v) {
            // The label gives the downsized picture's size, 60 x 30, matching the design.
            sizes << v.LabelSize->text();
            v.askSaveFileName = [&](const QString &, const QString &name, const QString &filter) {
                sizes << name << filter;
                // The path is returned without an extension, and the file is then read from
                // extracted.png, so the viewer must add .png.
                return f.path(QStringLiteral("extracted"));
            };
            v.BitBtnSavePic->click();
            saved = QImage(f.path(QStringLiteral("extracted.png")));
            // Escape closes the viewer even from the save button.
            v.BitBtnSavePic->setFocus();
            // Escape is sent to the focused save button rather than to the window, and must still
            // close the viewer.
            QTest::keyClick(v.BitBtnSavePic, Qt::Key_Escape);
            sizes << (v.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        };
        openDesignSettings(f, "BitBtnExtractDownsizedOrigPic");
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        const QString base = QFileInfo(StitchDoc->filename()).completeBaseName();
        // The suggested name is the design file's base name plus _ExtPicture.png, offered with a
        // PNG filter.
        QCOMPARE(sizes, (QStringList{"60x30px", base + "_ExtPicture.png", "PNG-Bilder (*.png)", "closed"}));
        QCOMPARE(saved.size(), QSize(60, 30));
        // The saved file must be opaque: either it has no alpha channel or pixel (0, 0) has full
        // alpha. Colours are compared with alpha forced to 255 on both sides.
        QVERIFY(!saved.hasAlphaChannel() || qAlpha(saved.pixel(0, 0)) == 255);
        QCOMPARE(saved.pixel(0, 0) | 0xFF000000u, f.w->OriginalDownsizedBitmap.pixel(0, 0) | 0xFF000000u);

        sizes.clear();
        // BitBtn1 shows the original picture at its full 200 x 100 size.
        openDesignSettings(f, "BitBtn1");
        QCOMPARE(sizes.value(0), QStringLiteral("200x100px"));
    }

    // "Shadow On/Off" shows the ghost picture in its window and hides it again.
    void ghostWindow()
    {
        MainFixture f;
        // The shadow action stays disabled until a conversion has loaded a ghost picture.
        QVERIFY(!f.w->commands().action(QStringLiteral("ShadowToolButton"))->isEnabled());
        convert(f);
        QAction *toggle = f.w->commands().action(QStringLiteral("ShadowToolButton"));
        QVERIFY(toggle->isEnabled());
        toggle->trigger();
        TFGhost &g = GhostWindow(*f.w);
        QVERIFY(g.isVisible());
        QVERIFY(GhostViewerShown);
        QCOMPARE(g.Image->picture().size(), QSize(200, 100));
        // ScrollBar1 holds the zoom position. A value above 98 means the 200-pixel picture is
        // enlarged past 100% to fit the view, so nothing needs scrolling.
        const int fit = g.ScrollBar1->value();
        QVERIFY(fit > 98);  // a small picture is enlarged to fit
        QVERIFY(!g.HScroll->isEnabled());
        // Button1 resets the zoom to 1:1.
        g.Button1Click();
        QCOMPARE(g.LZoom->text(), QStringLiteral("100.0%"));
        // Position 500 is 502%, wide enough to enable horizontal scrolling. Scrolling by 50 then
        // shifts the picture 50 pixels left.
        g.ScrollBar1->setValue(500);
        QVERIFY(g.HScroll->isEnabled());
        g.HScroll->setValue(50);
        QCOMPARE(g.Image->offset().x(), -50);
        // A second trigger hides the window again.
        toggle->trigger();
        QVERIFY(!g.isVisible());
    }

    // The picture-type question starts at "Normal Picture" and keeps the choice.
    void pictureTypeDialog()
    {
        MainFixture f;
        // The second call must return the same object, so the choice made on it is still set when
        // the dialog is fetched again.
        TFDlgPicType &d = PictureTypeDialog(*f.w);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Picture Type"));
        QVERIFY(d.rbAiStandardPic->isChecked());
        d.rbAiPseudoPixelPic->setChecked(true);
        QCOMPARE(&PictureTypeDialog(*f.w), &d);
        QVERIFY(PictureTypeDialog(*f.w).rbAiPseudoPixelPic->isChecked());
    }

    // The reduced original picture is written into the design file and read back,
    // so a saved conversion can still be re-opened on the colour page.
    void keptPictureSurvivesTheFile()
    {
        MainFixture f;
        convert(f);
        // Both sides are converted to RGB32, so a change of image format through the file cannot
        // fail the comparison.
        const QImage kept = f.w->OriginalDownsizedBitmap.convertToFormat(QImage::Format_RGB32);
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path(QStringLiteral("blocks")); };
        // The name is given without an extension, and the file is then opened as blocks.vmd.
        QVERIFY(f.w->SaveAsDialog());
        f.w->OriginalDownsizedBitmap = QImage();  // only the file may bring it back
        f.w->OpenFile(f.path(QStringLiteral("blocks.vmd")));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(StitchDoc->origPictureAvailable, 1);
        QCOMPARE(f.w->OriginalDownsizedBitmap.convertToFormat(QImage::Format_RGB32), kept);
        bool reopened = false;
        RunConversionWizard = [&](TFWizzard &w) {
            // The wizard must come back reopened on page 4, which needs the picture that was read
            // from the file.
            reopened = w.reopened() && w.Step() == 4;
            return false;
        };
        openDesignSettings(f, "BitBtnCallWizzardPage4");
        QVERIFY(reopened);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestConversionWindows)
#include "tst_conversionwindows.moc"
