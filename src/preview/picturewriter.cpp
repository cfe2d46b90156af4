/*
 * Picks the Qt image writer format from a file's extension and writes a picture through QSaveFile,
 * so an existing file is replaced only once the whole picture has been written. The picture is
 * first converted to RGB32. Its resolution is set from dpi when dpi is positive, and JPEG quality
 * is applied when it is in range.
 */
#include "preview/picturewriter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>

#include "document/object/documentobserver.h"

namespace {

// Messages reach the user whole in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

}  // namespace

QByteArray GetEncoderForExtension(const QString &extension)
{
    const QString ext = extension.toUpper();
    if (ext == QLatin1String(".BMP"))
        return "bmp";
    if (ext == QLatin1String(".PNG"))
        return "png";
    if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF"))
        return "tiff";
    if (ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG"))
        return "jpeg";
    return {};
}

bool SaveGraphicFile(const QString &fileName, const QImage &picture, double dpi, int quality, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString suffix = QFileInfo(fileName).suffix();
    // QFileInfo gives the suffix without its dot, so "page.PNG" becomes ".PNG" and then "png". A
    // name with no suffix fails.
    const QByteArray format = GetEncoderForExtension(suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    if (format.isEmpty())
        return fail(tr_("no picture format for this extension"));
    if (picture.isNull())
        return fail(tr_("no picture"));
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return fail(tr_("not enough memory"));
    if (dpi > 0) {
        // There are 0.0254 m to an inch, so 300 dpi gives 11811 dots per metre.
        const int dpm = int(std::lround(dpi / 0.0254));
        out.setDotsPerMeterX(dpm);
        out.setDotsPerMeterY(dpm);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, format);
    if (format == "jpeg" && quality > 0 && quality <= 100)
        writer.setQuality(quality);
    if (!writer.write(out)) {
        // Any existing file at fileName is left untouched.
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
