/*
 * Saves a picture as PNG with four possible outcomes. A null picture is reported and nothing is
 * asked, an empty file name means cancelled, and otherwise the result of QImage::save decides.
 * Callbacks can replace both the file prompt and the message box.
 */
#include "conversion/ui/picturesave.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

PictureSaveResult SavePictureAsPng(QWidget *Parent, const QImage &Picture, const QString &Caption,
                                   const std::function<QString()> &AskFileName,
                                   const std::function<void(const QString &)> &Message, QString *File)
{
    if (Picture.isNull()) {
        // This one message stays in English in every language, as the AI and
        // grid finder windows have always shown it.
        const QString text = QStringLiteral("There is no picture for saving.");
        if (Message)
            Message(text);
        else
            QMessageBox::information(Parent, Parent ? Parent->windowTitle() : QString(), text, QMessageBox::Ok);
        return PictureSaveResult::NoPicture;
    }
    QString file = AskFileName ? AskFileName()
                               : QFileDialog::getSaveFileName(Parent, Caption, QString(), QStringLiteral("png (*.png)"));
    if (file.isEmpty())
        return PictureSaveResult::Cancelled;
    // Only a name without any suffix gets ".png"; "art.jpg" keeps its name but is still written in
    // PNG format.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".png");
    // File is filled before writing, so a caller sees the name even when the result is Failed.
    if (File)
        *File = file;
    return Picture.save(file, "PNG") ? PictureSaveResult::Saved : PictureSaveResult::Failed;
}
