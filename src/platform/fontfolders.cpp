/*
 * Finds the user and system font folders, reads a font file's family name through QRawFont, and
 * keeps a process-wide atomic count of font-change notices that BroadcastFontChange raises and
 * FontChangeBroadcastCount reads.
 */
#include "platform/fontfolders.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QStandardPaths>

namespace {
QAtomicInt broadcasts;
// A symbol font is well under a megabyte; anything this big is not ours.
constexpr qint64 MaxFontFileSize = 32 * 1024 * 1024;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
}  // namespace

QString GetUserFontsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // No writable data location means no user font folder, rather than a relative "fonts" path.
    if (data.isEmpty())
        return {};
    return withSlash(QDir(data).filePath(QStringLiteral("fonts")));
}

QString GetSystemFontsFolder()
{
    return QStringLiteral("/usr/share/fonts/");
}

QString FontFileFamily(const QString &path)
{
    const QFileInfo info(path);
    // Size is checked before reading, so a huge or empty file is never loaded into memory.
    if (!info.isFile() || info.size() <= 0 || info.size() > MaxFontFileSize)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRawFont font(file.readAll(), 12);
    // A file QRawFont cannot parse gives an empty name, not an error.
    return font.isValid() ? font.familyName() : QString();
}

void BroadcastFontChange()
{
    broadcasts.fetchAndAddRelaxed(1);
}

int FontChangeBroadcastCount()
{
    return broadcasts.loadRelaxed();
}
