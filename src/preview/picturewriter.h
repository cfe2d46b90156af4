#pragma once
// Writes a picture file in the format its extension names, with its
// resolution set; the picture is written opaque.
#include <QByteArray>
#include <QImage>
#include <QString>

// The image format of an extension (".bmp", ".png", ".tif"/".tiff",
// ".jpg"/".jpeg", any case); empty for any other.
QByteArray GetEncoderForExtension(const QString &extension);
// False with a message when the extension has no format or writing fails;
// the file is replaced only by a complete picture. JPEG takes `quality`
// when it is 1 to 100.
bool SaveGraphicFile(const QString &fileName, const QImage &picture, double dpi, int quality, QString *error);
