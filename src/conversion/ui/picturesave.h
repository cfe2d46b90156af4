#pragma once
// Saving a conversion window's picture as a PNG file the user names.
#include <QImage>
#include <QString>
#include <functional>

class QWidget;

enum class PictureSaveResult { NoPicture, Cancelled, Saved, Failed };

// Without a picture, says so (through Message when set, else in a box) and
// asks nothing. Otherwise asks for a file name (AskFileName replaces the
// dialog when set) and writes the picture there, adding ".png" to a name
// without an extension; File receives the name written to or tried.
PictureSaveResult SavePictureAsPng(QWidget *Parent, const QImage &Picture, const QString &Caption,
                                   const std::function<QString()> &AskFileName,
                                   const std::function<void(const QString &)> &Message, QString *File = nullptr);
