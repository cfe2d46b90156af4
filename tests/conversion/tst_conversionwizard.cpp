// The picture wizard through the real main window: "Convert Picture to
// Template ..." from a picture file to a new design, the page logic on the
// real windows, and the ways out that must leave the open design alone.
#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QDoubleSpinBox>

#include "conversion/colorreduction.h"
#include "conversion/gridunits.h"
#include "platform/helppages.h"
#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/cropview.h"
#include "conversion/ui/ditheringprogressform.h"
#include "conversion/ui/newimageform.h"
#include "conversion/ui/wizardform.h"
#include "conversion/wizardmath.h"
#include "services/ui/visualstyle.h"
#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "conversion/blockpicture.h"
#include "editor/mainfixture.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

// The free format, 40 cells wide, on to the colour page.
void toColourPage(TFWizzard &w)
{
    w.RbWizFormatFree->setChecked(true);
    w.BitBtnNextClick();
    w.BitBtnNextClick();
    w.EWidth->setValue(40);
    w.BitBtnNextClick();
}

class TestConversionWizard : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RunConversionWizard = nullptr; }

    // From a picture file to a design of the chosen size and the picture's colours.
    void convertsPictureEndToEnd()
    {
        MainFixture f;
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 200, 100);
        f.w->askOpenFileName = [&](const QString &, const QString &filter) {
            return filter.contains(QStringLiteral("*.png")) ? file : QString();
        };
        QStringList pages;
        RunConversionWizard = [&](TFWizzard &w) {
            w.RbWizFormatFree->setChecked(true);
            pages << w.LbWiz1OrigSize->text();
            w.BitBtnNextClick();
            w.BitBtnNextClick();
            pages << w.LSize->text();
            w.EWidth->setValue(60);
            w.BitBtnNextClick();  // the preview follows the count at once on leaving
            w.ComboPalettes->setCurrentIndex(w.ComboPalettes->findText(QStringLiteral("Test Cotton v1.0")));
            w.BitBtnNextClick();  // page 4
            w.EditMaxColors->setValue(4);
            w.BitBtnNextClick();  // Finish
            return w.result() == QDialog::Accepted;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(pages, (QStringList{QStringLiteral("200 x 100 px"), QStringLiteral("200 x 100 px")}));
        DesignModel &m = f.w->design();
        QCOMPARE(m.width(), 60);
        QCOMPARE(m.height(), 30);
        QCOMPARE(StitchDoc->fileMode, fmConvert);
        QVERIFY(!StitchDoc->fileSaved());
        QCOMPARE(StitchDoc->origPictureAvailable, 1);
        QCOMPARE(StitchDoc->ghostPictureAvailable, 1);
        QVERIFY(f.w->ghostLoaded());
        QCOMPARE(f.w->OriginalDownsizedBitmap.size(), QSize(60, 30));
        QCOMPARE(StitchDoc->usedColors(), 4);
        TColor32 key;
        QVERIFY(m.cellColor(m.FinalBitmap.at(2, 2), key));
        QCOMPARE(key, MainFixture::key(0));
        QVERIFY(m.cellColor(m.FinalBitmap.at(57, 27), key));
        QCOMPARE(key, MainFixture::key(3));
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(1))->colorCount, 15 * 30);
        QCOMPARE(f.w->UndoActions()->Count(), 0);
        // The drawing colour is the last row of the colour list.
        const QList<TColorSymbols> &rows = f.w->colorPanel()->ColorSymbolList;
        QCOMPARE(rows.size(), 4);
        QVERIFY(f.w->colorPanel()->RUsedColors->isChecked());
        QCOMPARE(StitchDoc->drawcolor(), rows.last().Color);
    }

    // Cancelling the wizard, or a refused picture, leaves the open design as it was.
    void wayOutsKeepTheDesign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << "cancel" << "";
        QTest::newRow("not a picture") << "broken" << "The picture cannot be read:";
    }
    void wayOutsKeepTheDesign()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        MainFixture f;
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        const QString name = StitchDoc->filename();
        QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 40);
        if (kind == QLatin1String("broken")) {
            file = f.path(QStringLiteral("broken.png"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("\x89PNG\r\n\x1a\nthis is not a picture");
        }
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        bool ran = false;
        RunConversionWizard = [&](TFWizzard &w) {
            ran = true;
            w.BitBtnNextClick();
            w.reject();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QCOMPARE(ran, error.isEmpty());
        if (error.isEmpty())
            QVERIFY(f.errors.isEmpty());
        else
            QVERIFY(!f.errors.isEmpty() && f.errors.first().startsWith(error));
        QCOMPARE(f.w->design().width(), 50);
        TColor32 key;
        QVERIFY(f.w->design().cellColor(f.w->design().FinalBitmap.at(1, 1), key));
        QCOMPARE(key, MainFixture::key(2));
        QCOMPARE(StitchDoc->filename(), name);
    }

    // Page 4 as entered: the full mapping on view with nothing else running,
    // Finish keeping it; the wished count held to the possible count; a
    // dithering method applied at once and written into the document;
    // strength and threshold starting nothing while there is no dithering.
    void colorPageAsEntered()
    {
        MainFixture f;
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 20);
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        QImage fullMapping, onEntry;
        RunConversionWizard = [&](TFWizzard &w) {
            toColourPage(w);
            [&] {
                QCOMPARE(w.Step(), 4);
                QVERIFY(!w.colorUpdateRunning());
                QVERIFY(!w.TimerColorsChange.isActive());
                QCOMPARE(w.EditMaxColors->value(), 4);
                ColorReduction r;
                r.BuildConversionPalette(StitchDoc->ColorPalettes, w.ComboPalettes->currentText(),
                                         w.selectedSeriesMarker());
                fullMapping = r.ApplyFullMapping(w.resizedPicture(), w.colorSettings());
                onEntry = w.resultPicture();
                QCOMPARE(onEntry, fullMapping);
                QCOMPARE(w.LMaxColors->text(), QStringLiteral("4"));
                QCOMPARE(w.ColorsAfterDithLabel->text(), QStringLiteral("4"));
                QVERIFY(w.ImgViewWizOriginal->pixmap().width() > 0);
                // Strength and threshold wait for a dithering method.
                w.TrackBarStrength->setValue(3);
                w.TrackBarThreshold->setValue(4);
                QCOMPARE(w.LblDitherStrength->text(), QStringLiteral("3"));
                QCOMPARE(w.LblDitherThreshold->text(), QStringLiteral("4"));
                w.CheckSoftDithering->setChecked(false);
                QVERIFY(!w.TimerColorsChange.isActive());
                QVERIFY(!w.colorUpdateRunning());
                // The wished count: 2000 wished, 4 possible.
                w.EditMaxColors->setValue(2000);
                QVERIFY(w.TimerColorsChange.isActive());
                w.UpdateColorsNow();
                QCOMPARE(w.EditMaxColors->value(), 4);
                // A method applies at once and goes into the document.
                w.ComboDithering->setCurrentIndex(2);
                QCOMPARE(StitchDoc->ditherMethod, 2);
                QVERIFY(w.colorUpdateRunning());
                // The waiting window "Color Conversion" stands while it runs.
                QVERIFY(w.WaitWindow->isVisible());
                QCOMPARE(w.WaitWindow->windowTitle(), QStringLiteral("Color Conversion"));
                QCOMPARE(w.WaitWindow->ProgressBar1->maximum(), 20);
                QTRY_VERIFY_WITH_TIMEOUT(!w.colorUpdateRunning(), 20000);
                QVERIFY(!w.WaitWindow->isVisible());
                w.TrackBarStrength->setValue(5);
                QVERIFY(w.TimerColorsChange.isActive());
                w.ComboDithering->setCurrentIndex(0);
                QTRY_VERIFY_WITH_TIMEOUT(!w.colorUpdateRunning(), 20000);
                QCOMPARE(StitchDoc->ditherMethod, 0);
            }();
            w.reject();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY(!onEntry.isNull());

        // Finish at once: the full mapping becomes the design.
        RunConversionWizard = [&](TFWizzard &w) {
            toColourPage(w);
            w.BitBtnNextClick();
            return w.result() == QDialog::Accepted;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        DesignModel &m = f.w->design();
        QCOMPARE(QSize(m.width(), m.height()), fullMapping.size());
        for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19)}) {
            TColor32 key;
            QVERIFY(m.cellColor(m.FinalBitmap.at(p.x(), p.y()), key));
            const QColor c = fullMapping.pixelColor(p);
            QCOMPARE(key, TColor32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16));
        }
    }

    // Cancel keeps the user's settings: the default palette stays as set in
    // the options (only the open document's palette name follows the
    // wizard's choice), File > New proposes it, the settings file holds it;
    // the planned width and height typed last come back in the next wizard.
    void cancelKeepsSettings()
    {
        MainFixture f;
        const QString standard = QStringLiteral("Test Cotton v1.0");
        QCOMPARE(StitchDoc->defaultPalette, standard);
        StitchDoc->ColorPalettes.set(QStringLiteral("Other Cotton v1.0"), *StitchDoc->ColorPalettes.find(standard));
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 40);
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        QList<int> planned;
        int round = 0;
        RunConversionWizard = [&](TFWizzard &w) {
            planned << w.EditPlannedX->value() << w.EditPlannedY->value();
            if (round++ == 0) {
                w.EditPlannedX->setValue(300);
                w.EditPlannedY->setValue(120);
                for (int page = 1; page < 4; ++page)
                    w.BitBtnNextClick();
                w.ComboPalettes->setCurrentIndex(w.ComboPalettes->findText(QStringLiteral("Other Cotton v1.0")));
            }
            w.reject();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(planned.mid(2), (QList<int>{300, 120}));
        QCOMPARE(StitchDoc->defaultPalette, standard);
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Other Cotton v1.0"));
        QString proposed;
        RunNewImageDialog = [&](TFNewImage &d) {
            proposed = d.ComboPalette->currentText();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QCOMPARE(proposed, standard);
        StitchDoc->WriteGeneralSettings();
        SettingsKey user(settingsstore::openUserStore(), settingspath::Base);
        QCOMPARE(user.readString(QStringLiteral("DefaultColorTable")), standard);
    }

    // The crop page opens with the whole picture in view, also on the second
    // conversion of a session after File > New (the save question comes
    // between the file chooser and the wizard), and a Return on the page
    // (typed into a box, or left over from the file chooser) keeps the fit.
    void cropPageFitsOnEveryConversion()
    {
        MainFixture f;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 640, 480);
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        QList<double> zooms, fits;
        QStringList labels;
        RunConversionWizard = [&](TFWizzard &w) {
            w.resize(1000, 700);
            w.show();
            if (!QTest::qWaitForWindowExposed(&w))
                return false;
            const QSize room = w.CropScroll->viewport()->size();
            fits << std::min((room.width() - 8) / 640.0, (room.height() - 8) / 480.0);
            QTest::keyClick(w.EditPlannedX, Qt::Key_Return);
            QTest::keyClick(&w, Qt::Key_Return);
            zooms << w.ImageSelection->zoom();
            labels << w.LabelZoom->text() + QStringLiteral(" page %1").arg(w.Step());
            toColourPage(w);
            w.BitBtnNextClick();  // Finish
            return w.result() == QDialog::Accepted;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QCOMPARE(f.w->design().width(), 50);
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(zooms.size(), 2);
        QCOMPARE(zooms[0], fits[0]);
        QCOMPARE(zooms[1], fits[1]);
        QCOMPARE(zooms[1], zooms[0]);
        const QString fitLabel = wizardmath::ZoomLabel(fits[0]);
        QCOMPARE(labels, (QStringList{fitLabel + QStringLiteral(" page 1"), fitLabel + QStringLiteral(" page 1")}));
        QCOMPARE(f.w->design().width(), 40);
    }

    // Page 3 starts from the planned format; a fixed format crops to its aspect.
    void sizePageFollowsFormat()
    {
        MainFixture f;
        QImage picture(1000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        QVERIFY(w.RbWizFormatFixed->isChecked());
        w.EditPlannedX->setValue(250);
        w.EditPlannedY->setValue(50);
        w.EditWizGridSize->setValue(1.8);
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        QCOMPARE(w.Step(), 3);
        QCOMPARE(w.LSize->text(), QStringLiteral("1000 x 200 px"));
        QCOMPARE(w.EWidth->value(), 138);
        QCOMPARE(w.LNewSize->text(), QStringLiteral("138 x 27 px"));
        QCOMPARE(w.LNewSizemm->text(), QStringLiteral("249 x 49 mm"));
        QVERIFY(w.BitBtnPrev->isEnabled());
        w.BitBtnPrevClick();
        w.BitBtnPrevClick();
        QCOMPARE(w.Step(), 1);
        QVERIFY(!w.BitBtnPrev->isEnabled());
        w.RbWizFormatFree->setChecked(true);
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        QCOMPARE(w.EWidth->value(), 100);
        QCOMPARE(w.LSize->text(), QStringLiteral("1000 x 1000 px"));

        TFWizzard pixelArt(picture, true, f.w.get());
        QVERIFY(pixelArt.RbWizFormatFree->isChecked());
        QVERIFY(!pixelArt.RbWizFormatFixed->isEnabled());
    }

    // Page 1: the selection size, the warning colours behind the planned
    // size, the zoom track bar, the ten-step grid arrows and the ranges.
    void cropPageControls()
    {
        MainFixture f;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        w.show();
        QCOMPARE(w.EditPlannedX->minimum(), 20);
        QCOMPARE(w.EditPlannedX->maximum(), 12000);
        QCOMPARE(w.EditWizGridSize->minimum(), 1.0);
        QCOMPARE(w.EditWizGridSize->maximum(), 10.0);
        w.EditWizGridSize->setValue(1.8);
        w.EditPlannedX->setValue(500);  // 200 px x 1.8 mm = 360 mm < 500: orange
        w.EditPlannedY->setValue(100);  // 100 px x 1.8 mm = 180 mm >= 100: green
        QCOMPARE(w.LbWiz1SelectSize->text(), QStringLiteral("200 x 40 px"));
        const auto background = [](QWidget *box) { return box->grab().toImage().pixelColor(3, box->height() / 2); };
        QCOMPARE(background(w.EditPlannedX).name(), QStringLiteral("#ffdd82"));
        QCOMPARE(background(w.EditPlannedY).name(), QStringLiteral("#9dff91"));
        w.RbWizFormatFree->setChecked(true);
        QCOMPARE(w.LbWiz1SelectSize->text(), QStringLiteral("200 x 100 px"));
        // The zoom track bar: -1 gives 1.5, 1 gives 0.67, 8 gives 0.2.
        w.TrackBarWizZoom->setValue(-1);
        QCOMPARE(w.ImageSelection->zoom(), 1.5);
        w.TrackBarWizZoom->setValue(1);
        QCOMPARE(w.ImageSelection->zoom(), 1 / 1.5);
        w.TrackBarWizZoom->setValue(8);
        QCOMPARE(w.ImageSelection->zoom(), 0.2);
        QCOMPARE(w.TrackBarWizZoom->minimum(), -8);
        // Zoomed in fivefold, the 1000 x 500 view scrolls so that every handle stays in reach.
        w.resize(900, 600);
        w.TrackBarWizZoom->setValue(-8);
        QCOMPARE(w.ImageSelection->zoom(), 5.0);
        QTRY_VERIFY(w.CropScroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(w.ImageSelection->width() >= 1008);
        QVERIFY(w.ImageSelection->height() >= 508);
        // Ten steps of the grid at 9.95 mm reach 10.00, not beyond.
        w.EditWizGridSize->setValue(9.95);
        w.UpDownWizGrid10xUp->click();
        QCOMPARE(w.EditWizGridSize->value(), 10.0);
        w.UpDownWizGrid10xDown->click();
        QCOMPARE(w.EditWizGridSize->value(), 9.9);
        w.close();
    }

    // The grid, its ten-step arrows and the unit list change the sizes shown,
    // never the crop the user drew; a fabric count locks the grid edit and
    // both arrows. "Select whole picture" and the format buttons fit it anew.
    void gridAndUnitKeepTheCrop()
    {
        MainFixture f;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        w.RbWizFormatFree->setChecked(true);
        const QRectF drawn(10, 20, 50, 30);
        w.ImageSelection->setSelection(drawn);
        w.EditWizGridSize->setValue(2.5);
        QCOMPARE(w.ImageSelection->selection(), drawn);
        QCOMPARE(w.LbWiz1MaxDesignSize->text(), QStringLiteral("500 x 250 mm"));
        w.UpDownWizGrid10xUp->click();
        QCOMPARE(w.EditWizGridSize->value(), 2.6);
        w.UpDownWizGrid10xDown->click();
        QCOMPARE(w.ImageSelection->selection(), drawn);
        w.cbUnitMmCt->setCurrentIndex(6);  // 14 ct
        QCOMPARE(w.ImageSelection->selection(), drawn);
        QCOMPARE(w.NewGridValue, gridunits::ChooseUnit(6).Grid);
        QVERIFY(!w.EditWizGridSize->isEnabled());
        QVERIFY(!w.UpDownWizGrid10xUp->isEnabled());
        QVERIFY(!w.UpDownWizGrid10xDown->isEnabled());
        w.cbUnitMmCt->setCurrentIndex(0);
        QVERIFY(w.EditWizGridSize->isEnabled() && w.UpDownWizGrid10xUp->isEnabled() &&
                w.UpDownWizGrid10xDown->isEnabled());
        QCOMPARE(w.EditWizGridSize->value(), 3.0);
        QCOMPARE(w.ImageSelection->selection(), drawn);
        QCOMPARE(w.LbWiz1SelectSize->text(), QStringLiteral("50 x 30 px"));
        w.BitBtnWizSelectAll->click();
        QCOMPARE(w.ImageSelection->selection(), QRectF(0, 0, 200, 100));
        w.ImageSelection->setSelection(drawn);
        w.EditPlannedX->setValue(100);
        w.EditPlannedY->setValue(100);
        w.RbWizFormatFixed->setChecked(true);
        QCOMPARE(w.ImageSelection->selection(), QRectF(50, 0, 100, 100));

        // A fabric count as the default grid: locked from the start.
        StitchDoc->GridSizeDefault = gridunits::ChooseUnit(6).Grid;
        TFWizzard counted(picture, false, f.w.get());
        QCOMPARE(counted.cbUnitMmCt->currentIndex(), 6);
        QVERIFY(!counted.EditWizGridSize->isEnabled());
        QVERIFY(!counted.UpDownWizGrid10xUp->isEnabled());
        QVERIFY(!counted.UpDownWizGrid10xDown->isEnabled());
    }

    // A quarter turn starts the page over: the picture adjustments back at
    // their defaults, the crop fitted to the turned picture.
    void rotationResetsAdjustments()
    {
        MainFixture f;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(qRgb(100, 100, 100));
        TFWizzard w(picture, false, f.w.get());
        w.RbWizFormatFree->setChecked(true);
        w.BitBtnNextClick();
        w.TrackBarWizBrightness->setValue(40);
        w.TrackBarWizContrast->setValue(120);
        w.TrackBarWizSaturation->setValue(50);
        w.BitBtnPrevClick();
        w.ImageSelection->setSelection(QRectF(10, 20, 50, 30));
        w.BitBtnRotate->click();
        QCOMPARE(w.LbWiz1OrigSize->text(), QStringLiteral("100 x 200 px"));
        QCOMPARE(w.TrackBarWizBrightness->value(), 0);
        QCOMPARE(w.TrackBarWizContrast->value(), 100);
        QCOMPARE(w.TrackBarWizSaturation->value(), 100);
        QCOMPARE(w.ImageSelection->selection(), QRectF(0, 0, 100, 200));
        w.BitBtnNextClick();
        QCOMPARE(w.adjustedPicture().size(), QSize(100, 200));
        QCOMPARE(w.adjustedPicture().pixel(5, 5), qRgb(100, 100, 100));
    }

    // Help on every page opens that page's help (5100 .. 5400); F1 opens the
    // wizard's own page. The page-1 texts and the dithering list.
    void helpAndTexts()
    {
        MainFixture f;
        RecordedHelpPages help({"index", "5100", "5200", "5300", "5400"});
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 20);
        QImage picture(file);
        TFWizzard w(picture, false, f.w.get());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.RbWizFormatFree->setChecked(true);
        for (int page = 1; page <= 4; ++page) {
            QCOMPARE(w.Step(), page);
            QVERIFY(w.BHelp->isEnabled());
            w.BHelp->click();
            if (page < 4)
                w.BitBtnNextClick();
        }
        QTest::keyClick(&w, Qt::Key_F1);
        const QStringList form = [&] {
            QStringList captions;
            for (QLabel *l : w.findChildren<QLabel *>())
                if (l->buddy() == w.LbWiz1OrigSize)
                    captions << l->text();
            return captions;
        }();
        QStringList items;
        for (int i = 0; i < w.ComboDithering->count(); ++i)
            items << w.ComboDithering->itemText(i);
        w.close();
        QCOMPARE(help.shown, (QStringList{"5100", "5200", "5300", "5400", "5100"}));
        QCOMPARE(form, QStringList{QStringLiteral("Original Size")});
        QCOMPARE(w.BitBtnWizSelectAll->text(), QStringLiteral("Select whole picture"));
        QCOMPARE(items, (QStringList{"none", "Floyd-Steinberg", "Jarvis,Judice and Ninke", "Stucki", "Sierra Lite"}));
    }

    // Page 3's size warning shows its colour under every visual style (their
    // style sheets would win over a palette).
    void sizeWarningColourInEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("plannedWidth");
        for (const QString &style : visualstyle::StyleNames()) {
            QTest::addRow("%s, fits", qPrintable(style)) << style << 250;
            QTest::addRow("%s, larger than planned", qPrintable(style)) << style << 200;
        }
    }
    void sizeWarningColourInEveryStyle()
    {
        QFETCH(QString, style);
        QFETCH(int, plannedWidth);
        MainFixture f;
        visualstyle::SetErrorReporter({});
        QVERIFY(visualstyle::SetActiveStyle(style));
        QImage picture(1000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        w.EditPlannedX->setValue(plannedWidth);
        w.EditPlannedY->setValue(50);
        w.show();
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        w.EWidth->setValue(150);
        w.BitBtnUpdtPixelPreviewClick();
        const QStringList stitches = w.LNewSize->text().split(QLatin1Char(' '));
        const QSize design(stitches.value(0).toInt(), stitches.value(2).toInt());
        QCOMPARE(design.width(), 150);
        const quint32 c = wizardmath::SizeLabelColor(true, QSizeF(plannedWidth, 50), w.EditWizGridSize->value(),
                                                     wizardmath::SizeInMm(int(std::lround(w.EditWizGridSize->value() * 100)), design));
        QVERIFY(c != 0xFFFFFF);
        const QRgb expected = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        // The label's background, whatever font its text is set in: the
        // colour of most of its pixels (the text's strokes cover far fewer).
        const QImage shown = w.LNewSizemm->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ++counts[shown.pixel(x, y)];
        QRgb background = 0;
        for (auto i = counts.cbegin(); i != counts.cend(); ++i)
            if (i.value() > counts.value(background))
                background = i.key();
        QVERIFY2(counts.value(background) * 2 > shown.width() * shown.height(), qPrintable(w.LNewSizemm->text()));
        QCOMPARE(QColor(background).name(), QColor(expected).name());
        visualstyle::SetActiveStyle(QStringLiteral("Windows"));
        w.close();
    }

    // "Free Format" under every visual style: the planned width and height,
    // switched off, look switched off (no warning colour, fainter text than
    // when on), and page 3's size in mm has no box of its own (nothing is judged).
    void freeFormatLooksInEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &style : visualstyle::StyleNames())
            QTest::newRow(qPrintable(style)) << style;
    }
    void freeFormatLooksInEveryStyle()
    {
        QFETCH(QString, style);
        MainFixture f;
        visualstyle::SetErrorReporter({});
        QVERIFY(visualstyle::SetActiveStyle(style));
        const auto windows = qScopeGuard([] { visualstyle::SetActiveStyle(QStringLiteral("Windows")); });
        QImage picture(1000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RbWizFormatFree->setChecked(true);
        QVERIFY(!w.EditPlannedX->isEnabled());
        const QRect text = w.EditPlannedX->findChild<QLineEdit *>()->geometry();
        const QImage off = w.EditPlannedX->grab(text).toImage().convertToFormat(QImage::Format_RGB32);
        const quint32 fits = wizardmath::PlannedSizeFitsColor;
        const QColor green(int(fits & 0xFF), int((fits >> 8) & 0xFF), int((fits >> 16) & 0xFF));
        QVERIFY2(groundOf(off) != green, qPrintable(groundOf(off).name()));
        w.EditPlannedX->setEnabled(true);
        const QImage on = w.EditPlannedX->grab(text).toImage().convertToFormat(QImage::Format_RGB32);
        w.EditPlannedX->setEnabled(false);
        QVERIFY2(inkOf(off) * 4 < inkOf(on) * 3, qPrintable(QStringLiteral("%1 vs %2").arg(inkOf(off)).arg(inkOf(on))));

        w.BitBtnNextClick();
        w.BitBtnNextClick();
        w.BitBtnUpdtPixelPreviewClick();
        QCOMPARE(w.LNewSizemm->text(), QStringLiteral("250 x 250 mm"));
        // As the size in stitches above it: the same ground, wherever a font puts its glyphs.
        const QImage neighbour = w.LNewSize->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage label = w.LNewSizemm->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(groundOf(label).name(), groundOf(neighbour).name());
        w.close();
    }

private:
    // The most frequent colour of a picture is its ground.
    static QColor groundOf(const QImage &img)
    {
        QHash<QRgb, int> counts;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++counts[img.pixel(x, y)];
        QRgb best = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(best) || (it.value() == counts.value(best) && it.key() < best))
                best = it.key();
        return QColor::fromRgb(best);
    }
    // How far the strongest ink stands out from the ground, in grey levels.
    static int inkOf(const QImage &img)
    {
        const int ground = qGray(groundOf(img).rgb());
        int best = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                best = std::max(best, std::abs(qGray(img.pixel(x, y)) - ground));
        return best;
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestConversionWizard)
#include "tst_conversionwizard.moc"
