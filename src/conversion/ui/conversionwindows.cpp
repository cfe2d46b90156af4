/*
 * Connects the main window's hooks to the conversion windows. Each window is found as a direct
 * child of the main window or created with it as parent, so a single instance is reused and keeps
 * its state. The helpers fill a NewDesignRequest, show a picture, toggle the ghost window, or run
 * the wizard again from the stored downsized original. RunNewImageDialog and RunPictureViewer,
 * when set, stand in for the modal loops.
 */
#include "conversion/ui/conversionwindows.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/ghostform.h"
#include "conversion/ui/newimageform.h"
#include "conversion/ui/pictypeform.h"
#include "conversion/ui/showpictureform.h"
#include "conversion/ui/wizardform.h"
#include "conversion/wizardmath.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/converteddesign.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"

std::function<bool(TFNewImage &)> RunNewImageDialog;
std::function<void(TFShowPicture &)> RunPictureViewer;

namespace {

template <class T> T &childWindow(TFMain &window)
{
    // The search matches by type only, whatever the object name. A new window is owned by the main
    // window through its Qt parent and is not deleted here.
    if (T *w = window.findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return *w;
    return *new T(&window);
}

bool askNewDesign(TFMain &window, NewDesignRequest &r)
{
    TFNewImage &d = NewImageDialog(window);
    d.FormShow();
    const bool ok = RunNewImageDialog ? RunNewImageDialog(d) : d.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    // The values are read only after OK. Knitting is the inverse of the stitches radio button.
    r.Width = d.UpDown1->value();
    r.Height = d.UpDown2->value();
    r.Grid = d.NewGridValue;
    r.Knitting = !d.RStitches->isChecked();
    r.ShapeRound = d.rbShapeRound->isChecked();
    r.Palette = d.ComboPalette->currentText();
    r.Symbols = d.ComboCharacters->currentText();
    return true;
}

void showPicture(TFMain &window, const QImage &picture)
{
    TFShowPicture &v = PictureViewerWindow(window);
    // Viewer errors appear through the main window's showError.
    v.showError = [&window](const QString &message) { window.showError(message); };
    v.PictureToShow = picture;
    v.ShowThePicture();
    // With the hook, the viewer is shown non-modally only for the hook's call and then hidden.
    // Without it, the viewer runs modally.
    if (RunPictureViewer) {
        v.show();
        RunPictureViewer(v);
        v.hide();
    } else {
        v.exec();
    }
}

void toggleGhostWindow(TFMain &window)
{
    // Every toggle sets ghost mode 1 and marks the viewer as shown before deciding. A visible
    // window is hidden, and a hidden one gets the chart's current ghost picture.
    GhostWindowMode = 1;
    GhostViewerShown = true;
    TFGhost &g = GhostWindow(window);
    if (g.isVisible()) {
        g.hide();
        return;
    }
    g.setPicture(window.chart().GhostBitmap);
    // Closing the window unchecks "ButtonShadow" only while GhostViewerShown is still true.
    g.closedWhileActive = [&window] {
        if (GhostViewerShown)
            window.commands().setChecked(QStringLiteral("ButtonShadow"), false);
    };
    g.show();
}

}  // namespace

TFNewImage &NewImageDialog(TFMain &window) { return childWindow<TFNewImage>(window); }
TFShowPicture &PictureViewerWindow(TFMain &window) { return childWindow<TFShowPicture>(window); }
TFGhost &GhostWindow(TFMain &window) { return childWindow<TFGhost>(window); }
TFDlgPicType &PictureTypeDialog(TFMain &window) { return childWindow<TFDlgPicType>(window); }

void WizzardReopenPage4(TFMain &window)
{
    // Requires origPictureAvailable to be exactly 1 and a stored downsized original.
    if (!StitchDoc || StitchDoc->origPictureAvailable != 1 || window.OriginalDownsizedBitmap.isNull())
        return;
    if (!StitchDoc->Check())
        return;
    const QImage stored = window.OriginalDownsizedBitmap;
    // The ghost picture stands for the adjusted picture: the new ghost is made from it.
    QImage ghost = window.chart().GhostBitmap;
    // Without a ghost picture, the stored original stands in for the adjusted picture. Either one
    // reaches the wizard as RGB32.
    if (ghost.isNull())
        ghost = stored;
    TFWizzard wizard(ghost.convertToFormat(QImage::Format_RGB32), false, &window);
    wizard.ReopenOnPage4(stored);
    const bool accepted = RunConversionWizard ? RunConversionWizard(wizard) : wizard.exec() == QDialog::Accepted;
    if (!accepted || wizard.resultPicture().isNull()) {
        window.ShowSizeOnStatusBar();
        return;
    }
    ConvertedDesign d = ConvertedDesignFromWizard(wizard);
    d.Reopen = true;
    // Unlike the file path, grid and shape come from the document, and the status bar is refreshed
    // even after a successful show.
    d.Grid = StitchDoc->designGrid;
    d.ShapeRound = StitchDoc->DiamondShapeRoundDefault;
    window.ShowConvertedDesign(d);
    window.ShowSizeOnStatusBar();
}

void InstallConversionWindows()
{
    RegisterNewDesignDialog(askNewDesign);
    RegisterPictureViewer(showPicture);
    RegisterWizardRecall(WizzardReopenPage4);
    RegisterMainCommand(QStringLiteral("ShadowToolButton"), toggleGhostWindow);
}
