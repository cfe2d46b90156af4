/*
 * Turns a picture file, or a picture handed in, into a design. The picture is read with a
 * size-bounded reader, handed to the conversion wizard, and on acceptance the wizard's pictures
 * and settings are gathered into a ConvertedDesign that the main window shows.
 * InstallConversionCommands registers the picture-source commands and the conversion windows, then
 * "MenuPicture". That command asks for a file, remembers its folder in the open document and takes
 * the same path. RunConversionWizard, when set, replaces the wizard's modal loop.
 */
#include "conversion/ui/conversioncommands.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QFileDialog>
#include <QFileInfo>

#include "conversion/ui/picturesources.h"
#include "conversion/ui/conversionwindows.h"
#include "conversion/ui/wizardform.h"
#include "conversion/wizardmath.h"
#include "document/base/boundedpicture.h"
#include "document/object/stitch.h"
#include "editor/ui/converteddesign.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

std::function<bool(TFWizzard &)> RunConversionWizard;

namespace {

// Every text shown to the user passes through the translation manager's instance.
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

// Reads the picture only after its header declared an acceptable size and
// its structure matched the file's size, so that a hostile or damaged file
// cannot make the program allocate gigabytes.
bool loadPicture(TFMain &window, const QString &fileName, QImage &picture)
{
    boundedpicture::Options options;
    options.autoTransform = true;
    // The reader checks this pixel limit against the declared size before decoding. A TooBig fault
    // gets its own out-of-memory message, while any other fault shows the file name and the
    // translated reason.
    options.maxPixels = wizardmath::MaxPicturePixels;
    boundedpicture::Result read = boundedpicture::ReadFile(fileName, options);
    if (read.fault == boundedpicture::Fault::TooBig) {
        window.showError(tr_(QStringLiteral("Out of Memory. Picture is very big!")));
        return false;
    }
    if (!read.ok()) {
        window.showError(tr_(QStringLiteral("The picture cannot be read:")) + QLatin1Char(' ') +
                         QFileInfo(fileName).fileName() + QStringLiteral(" (") + tr_(read.error) + QLatin1Char(')'));
        return false;
    }
    picture = std::move(read.image);
    wizardmath::MakeOpaqueWhite(picture);
    return true;
}

}  // namespace

bool LoadConversionPicture(TFMain &window, const QString &fileName, QImage &picture)
{
    return loadPicture(window, fileName, picture);
}

QString PictureFileFilter()
{
    return tr_(QStringLiteral("Pictures")) + QStringLiteral(" (") +
           boundedpicture::PictureFilePatterns().join(QLatin1Char(' ')) + QLatin1Char(')');
}

void WizzardDesignFromPicture(TFMain &window, const QString &PicFileName, bool IsPixelArt, const QImage *OptionalBitmap)
{
    // Nothing happens without a document that passes its Check, not even the reading of the file.
    if (!StitchDoc || !StitchDoc->Check())
        return;
    QImage picture;
    if (OptionalBitmap) {
        picture = *OptionalBitmap;
        // A null picture that was handed in ends the command silently. A given picture never
        // passed the bounded reader, so its size is checked here instead.
        if (picture.isNull())
            return;
        if (!wizardmath::PictureSizeAccepted(picture.size())) {
            window.showError(tr_(QStringLiteral("Out of Memory. Picture is very big!")));
            return;
        }
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Processing events lets the wait cursor appear before a possibly long read. The cursor is
        // restored before ok is tested, so it is reset on both outcomes.
        QApplication::processEvents();
        const bool ok = loadPicture(window, PicFileName, picture);
        QApplication::restoreOverrideCursor();
        if (!ok)
            return;
    }
    TFWizzard wizard(picture, IsPixelArt, &window);
    const bool accepted = RunConversionWizard ? RunConversionWizard(wizard) : wizard.exec() == QDialog::Accepted;
    // Cancel or a null result leaves the document untouched and only refreshes the size on the
    // status bar.
    if (!accepted || wizard.resultPicture().isNull()) {
        window.ShowSizeOnStatusBar();
        return;
    }
    ConvertedDesign d = ConvertedDesignFromWizard(wizard);
    // Grid and shape are left to the caller by ConvertedDesignFromWizard. This path takes them
    // from the wizard, while the re-open path takes them from the document.
    d.Grid = wizard.NewGridValue;
    d.ShapeRound = wizard.rbShapeRound->isChecked();
    window.ShowConvertedDesign(d);
}

ConvertedDesign ConvertedDesignFromWizard(TFWizzard &wizard)
{
    ConvertedDesign d;
    d.Result = wizard.resultPicture();
    d.Resized = wizard.resizedPicture();
    const QImage adjusted = wizard.adjustedPicture();
    // GhostSize sets both dimensions and the aspect is ignored, so the ghost keeps only the
    // proportions GhostSize returns.
    d.Ghost = adjusted.scaled(wizardmath::GhostSize(adjusted.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    d.Palette = wizard.ComboPalettes->currentText();
    d.SymbolSet = wizard.ComboSymbols->currentText();
    d.SeriesMarker = wizard.selectedSeriesMarker();
    const TColorUpdateSettings s = wizard.colorSettings();
    // The compare method and the bright/dark softening are stored as 0 or 1.
    d.ColorCompareMethod = s.UseDE2000 ? 1 : 0;
    d.DitherMethod = s.Method;
    d.DitherStrength = s.StrengthPosition;
    d.DitherThreshold = s.ThresholdPosition;
    d.DitherBrightDarkSoft = s.SoftenBrightDark ? 1 : 0;
    return d;
}

void InstallConversionCommands()
{
    InstallPictureSourceCommands();
    InstallConversionWindows();
    RegisterMainCommand(QStringLiteral("MenuPicture"), [](TFMain &window) {
        // The document's last picture folder is the starting folder. Without a document it is
        // empty.
        const QString folder = StitchDoc ? StitchDoc->PicturesPath : QString();
        QString file;
        // When the window's askOpenFileName hook is set, it replaces the file dialog.
        if (window.askOpenFileName)
            file = window.askOpenFileName(folder, PictureFileFilter());
        else
            file = QFileDialog::getOpenFileName(&window, tr_(QStringLiteral("Open picture")), folder, PictureFileFilter());
        if (file.isEmpty()) {
            window.ShowSizeOnStatusBar();
            return;
        }
        // The folder is remembered only after a file was chosen, so a cancelled dialog keeps the
        // old one.
        if (StitchDoc)
            StitchDoc->PicturesPath = QFileInfo(file).absolutePath();
        // Pictures opened this way always start as non-pixel-art.
        WizzardDesignFromPicture(window, file, false);
    });
}
