/*
 * Builds the modal picture viewer and saves its picture as a PNG file. The caller sets
 * PictureToShow and calls ShowThePicture, which hands the picture to the PictureView. Showing the
 * dialog translates its texts and writes the view's pixel size into the label. Saving proposes the
 * document's base name plus "_ExtPicture.png" in the document's folder. It asks for the file
 * through askSaveFileName when that is set, or the platform file dialog otherwise, makes every
 * pixel opaque and writes through QSaveFile. An event filter on the three child controls turns
 * Escape into reject.
 */
#include "conversion/ui/showpictureform.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "conversion/ui/pictureview.h"
#include "document/object/stitch.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Translates a text built at run time through the shared translation manager instance.
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

}  // namespace

TFShowPicture::TFShowPicture(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FShowPicture"));
    setWindowTitle(QStringLiteral("Picture"));
    resize(750, 561);
    setMinimumSize(400, 300);
    ImgPicture = new PictureView;
    ImgPicture->setObjectName(QStringLiteral("ImgPicture"));
    LabelSize = new QLabel;
    LabelSize->setObjectName(QStringLiteral("LabelSize"));
    BitBtnSavePic = new QPushButton(QStringLiteral("Save Picture..."));
    BitBtnSavePic->setObjectName(QStringLiteral("BitBtnSavePic"));
    BitBtn1 = new QPushButton(QStringLiteral("&Schließen"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LabelSize);
    buttons->addStretch();
    buttons->addWidget(BitBtnSavePic);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ImgPicture, 1);
    layout->addLayout(buttons);
    connect(BitBtnSavePic, &QPushButton::clicked, this, &TFShowPicture::BitBtnSavePicClick);
    // Closing gives Rejected; the viewer has no path that accepts.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Escape closes the viewer whichever control has the focus.
    for (QWidget *w : {static_cast<QWidget *>(ImgPicture), static_cast<QWidget *>(BitBtnSavePic),
                       static_cast<QWidget *>(BitBtn1)})
        w->installEventFilter(this);
}

void TFShowPicture::ShowThePicture()
{
    ImgPicture->setPicture(PictureToShow);
}

void TFShowPicture::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // The size comes from what the view holds when the dialog is shown, not from PictureToShow, so
    // ShowThePicture has to run before showing.
    const QImage &p = ImgPicture->picture();
    LabelSize->setText(QStringLiteral("%1x%2px").arg(p.width()).arg(p.height()));
    QDialog::showEvent(event);
}

bool TFShowPicture::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key, so neither the focused control nor the dialog handles it
    // again.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFShowPicture::BitBtnSavePicClick()
{
    const QImage &shown = ImgPicture->picture();
    if (shown.isNull())
        return;
    // With no document the folder is empty and the proposal is just "_ExtPicture.png";
    // "/d/rose.tar.xsd" gives "rose.tar_ExtPicture.png" in "/d".
    const QString docName = StitchDoc ? StitchDoc->filename() : QString();
    const QFileInfo doc(docName);
    const QString folder = docName.isEmpty() ? QString() : doc.absolutePath();
    const QString proposal = doc.completeBaseName() + QStringLiteral("_ExtPicture.png");
    const QString filter = QStringLiteral("PNG-Bilder (*.png)");
    QString file;
    // A set askSaveFileName replaces the dialog entirely; an empty answer from either one counts
    // as cancel.
    if (askSaveFileName)
        file = askSaveFileName(folder, proposal, filter);
    else
        file = QFileDialog::getSaveFileName(this, tr_(QStringLiteral("Save Picture...")),
                                            QDir(folder).filePath(proposal), filter);
    if (file.isEmpty())
        return;
    // Only a name without any suffix gets ".png"; a name with another suffix keeps it, and PNG is
    // still written because the format is named explicitly.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".png");
    // Saved fully opaque: the design's pictures keep no transparency.
    QImage opaque = shown.convertToFormat(QImage::Format_ARGB32);
    // Setting the top byte of each ARGB32 pixel makes its alpha 255 and leaves red, green and blue
    // unchanged.
    for (int y = 0; y < opaque.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    QSaveFile out(file);
    // The chain stops at the first failing step; without commit, QSaveFile discards its temporary
    // file and an existing target stays as it was. With no showError set, the failure shows
    // nothing.
    if (!out.open(QIODevice::WriteOnly) || !opaque.save(&out, "PNG") || !out.commit()) {
        const QString message = tr_(QStringLiteral("The picture could not be saved:")) + QLatin1Char(' ') + file;
        if (showError)
            showError(message);
    }
}
