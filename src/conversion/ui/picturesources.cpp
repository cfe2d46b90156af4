/*
 * Registers four main-window commands that fetch a picture and hand it to the conversion: a file
 * for the pixel-art grid finder, a dragged screen area, the clipboard's picture and an AI picture.
 * Screen and clipboard pictures first pass the picture-type question, which sends them to
 * PixelArtRoad or straight to the picture wizard; the AI dialog carries its own pixel-art flag.
 * PixelArtRoad runs the shared grid finder on a copy of the picture and passes its result to the
 * wizard marked as pixel art. When set, callbacks replace the type question, grid finder, AI
 * dialog and file prompt.
 */
#include "conversion/ui/picturesources.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRadioButton>

#include "conversion/ui/aipictureform.h"
#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/conversionwindows.h"
#include "conversion/ui/pictypeform.h"
#include "conversion/ui/pixelartgridfinder.h"
#include "conversion/ui/screenshotpicker.h"
#include "conversion/wizardmath.h"
#include "document/base/boundedpicture.h"
#include "document/object/stitch.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/paletteeditorform.h"
#include "services/ui/translationmanagervcl.h"

// Empty by default, so the dialog asks.
std::function<bool(QWidget *, bool &)> AskPictureType;

namespace {

// Passes a text through the translation manager.
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

bool askPictureType(TFMain &window, bool &pixelArt)
{
    // When the callback is set, its answer is used and the dialog is never shown.
    if (AskPictureType)
        return AskPictureType(&window, pixelArt);
    TFDlgPicType &dlg = PictureTypeDialog(window);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    pixelArt = dlg.rbAiPseudoPixelPic->isChecked();
    return true;
}

// The picture-type question, then the wizard or the pixel-art road.
void convertAskingType(TFMain &window, const QImage &picture)
{
    bool pixelArt = false;
    if (!askPictureType(window, pixelArt))
        return;
    if (pixelArt)
        PixelArtRoad(window, picture);
    else
        WizzardDesignFromPicture(window, QString(), false, &picture);
}

// The clipboard's picture. Encoded pictures go through the bounded reader;
// a picture put there as an image by this program is taken as it is. When
// the clipboard holds encoded data that cannot be read, the platform's own
// conversion of the same data is not tried: it would decode it unbounded.
QImage clipboardPicture(boundedpicture::Fault &fault, QString &error)
{
    // Reset first, so a returned None means no encoded format failed in this call.
    fault = boundedpicture::Fault::None;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return QImage();
    // Formats are tried in the clipboard's order and the first that decodes wins, even after an
    // earlier format failed.
    for (const QString &format : mime->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray data = mime->data(format);
        if (data.isEmpty())
            continue;
        boundedpicture::Result read = boundedpicture::Read(data);
        if (read.ok())
            return std::move(read.image);
        // The first fault stands for all: damaged data in one format is damaged in the others too.
        if (fault == boundedpicture::Fault::None) {
            fault = read.fault;
            error = read.error;
        }
    }
    // A failed encoded format with no readable one ends here with a null picture; hasImage is
    // consulted only when no image/ format held data.
    if (fault != boundedpicture::Fault::None)
        return QImage();
    return mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
}

void menuPixelArt(TFMain &window)
{
    // Without a design, the prompt starts in no particular folder and the chosen folder is not
    // remembered.
    const QString folder = StitchDoc ? StitchDoc->PicturesPath : QString();
    const QString file = window.askOpenFileName
                             ? window.askOpenFileName(folder, PictureFileFilter())
                             : QFileDialog::getOpenFileName(&window, tr_(QStringLiteral("Open picture")), folder,
                                                            PictureFileFilter());
    if (!file.isEmpty()) {
        // The folder is remembered before loading, so a picture that then fails to load still
        // moves the next prompt there.
        if (StitchDoc)
            StitchDoc->PicturesPath = QFileInfo(file).absolutePath();
        QImage picture;
        if (LoadConversionPicture(window, file, picture))
            PixelArtRoad(window, picture, file);
    }
    // Runs on every path, including a cancelled prompt or a failed load.
    window.ShowSizeOnStatusBar();
}

QImage captureArea(QString *error)
{
    return CaptureScreenRect(20, tr_(QStringLiteral("Drag the mouse to select an area – press ESC to cancel")), false,
                             error);
}

void menuScreenShot(TFMain &window)
{
    QString error;
    const QImage shot = captureArea(&error);
    // A capture error is shown instead of the interrupted-screenshot message.
    if (!error.isEmpty()) {
        window.showError(error);
        return;
    }
    if (shot.isNull()) {
        window.showMessage(tr_(QStringLiteral("Screenshot interrupted or nothing selected.")));
        return;
    }
    convertAskingType(window, shot);
}

void menuClipboard(TFMain &window)
{
    boundedpicture::Fault fault = boundedpicture::Fault::None;
    QString error;
    const QImage picture = clipboardPicture(fault, error);
    // The size fault gets its own memory message; any other fault shows the reader's error text
    // after a translated lead-in.
    if (fault == boundedpicture::Fault::TooBig) {
        window.showError(tr_(QStringLiteral("Out of Memory. Picture is very big!")));
        return;
    }
    if (fault != boundedpicture::Fault::None) {
        window.showError(tr_(QStringLiteral("The picture on the clipboard cannot be read:")) + QLatin1Char(' ') +
                         tr_(error));
        return;
    }
    if (picture.isNull()) {
        window.showMessage(tr_(QStringLiteral("No bitmap found in clipboard!")));
        return;
    }
    convertAskingType(window, picture);
}

void menuAi(TFMain &window)
{
    TFAiPicture &dlg = AiPictureDialog(&window);
    const bool ok = RunAiPictureDialog ? RunAiPictureDialog(dlg) : dlg.exec() == QDialog::Accepted;
    if (ok) {
        QString error;
        const QImage picture = BitmapFromAIImage(dlg.picture(), &error);
        // A null result is reported with the error text the conversion filled in.
        if (picture.isNull())
            window.showError(tr_(error));
        else if (dlg.IsPseudoPixelPicture)
            PixelArtRoad(window, picture);
        else
            WizzardDesignFromPicture(window, QString(), false, &picture);
    }
    window.ShowSizeOnStatusBar();
}

}  // namespace

void PixelArtRoad(TFMain &window, const QImage &picture, const QString &fileName)
{
    TFPixelArtGridFinder &finder = PixelArtGridFinder(&window);
    // The finder gets its own pixel data, detached from the caller's picture.
    finder.PseudoPixelArtBitmap = picture.copy();
    const bool ok = RunGridFinder ? RunGridFinder(finder) : finder.exec() == QDialog::Accepted;
    // Cancelling the finder changes nothing.
    if (!ok)
        return;
    const QImage art = finder.resultPicture();
    // Proceeding without a grid would hand the wizard an empty picture.
    if (art.isNull()) {
        window.showMessage(tr_(QStringLiteral("No pixel art picture was made: no grid was found.")));
        return;
    }
    // The file name goes on to the wizard; screen, clipboard and AI pictures pass an empty one.
    WizzardDesignFromPicture(window, fileName, true, &art);
}

void InstallPictureSourceCommands()
{
    RegisterMainCommand(QStringLiteral("MenuPixelArt"), menuPixelArt);
    RegisterMainCommand(QStringLiteral("MenuScreenShot"), menuScreenShot);
    RegisterMainCommand(QStringLiteral("MenuClipboard"), menuClipboard);
    RegisterMainCommand(QStringLiteral("MenuConvertAiToTemplate"), menuAi);
    // The palette editor's screenshot button picks an area the same way.
    ScreenAreaCapture() = [] { return captureArea(nullptr); };
}
