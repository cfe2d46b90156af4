/*
 * Resolves where data files are read and written when a user folder stands in front of a shipped
 * one. Folder names are compared as absolute, cleaned paths. User files are written through
 * QSaveFile, so a failed write leaves the old file whole. DataFolder's list and read methods
 * prefer the user's file and fall back to the shipped one, while writePath and writePathFor aim at
 * the user's folder.
 */
#include "document/settings/datafolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include "document/object/documentobserver.h"

namespace {

QStringList namesIn(const QString &folder, const QStringList &patterns)
{
    // An empty folder lists nothing, since QDir with an empty path would mean the current
    // directory.
    if (folder.isEmpty())
        return {};
    // Without QDir::CaseSensitive the patterns ignore case.
    return QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
}

}  // namespace

bool SameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

bool InsideFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Case is ignored, and the '/' after the root keeps "/data/palettes/x" from counting as inside
    // "/data/pal".
    return p.compare(root, Qt::CaseInsensitive) == 0 || p.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive);
}

QString ExpandHomeFolder(const QString &folder)
{
    // Only "~" and "~/..." are expanded: "~/x" gives home + "/x", while "~name" stays as typed.
    if (folder == QLatin1String("~"))
        return QDir::homePath() + QLatin1Char('/');
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

QStringList DataFolder::files(const QStringList &patterns) const
{
    QStringList out;
    QSet<QString> taken;
    for (const QString &name : namesIn(user, patterns)) {
        // Lower-cased names let a user's "Silk.json" hide a shipped "silk.JSON".
        taken.insert(name.toLower());
        out << QDir(user).filePath(name);
    }
    // When both names lead to the same folder the shipped pass is skipped, so no file is listed
    // twice.
    if (shipped.isEmpty() || (!user.isEmpty() && SameFolder(user, shipped)))
        return out;
    for (const QString &name : namesIn(shipped, patterns))
        if (!taken.contains(name.toLower()))
            out << QDir(shipped).filePath(name);
    return out;
}

QString DataFolder::readPath(const QString &name) const
{
    if (!user.isEmpty()) {
        const QString own = QDir(user).filePath(name);
        // With no shipped folder the user's path is returned even when the file does not exist
        // yet; with both folders empty the result is empty.
        if (QFileInfo(own).isFile() || shipped.isEmpty())
            return own;
    }
    return shipped.isEmpty() ? QString() : QDir(shipped).filePath(name);
}

QString DataFolder::writePath(const QString &name) const { return user.isEmpty() ? QString() : QDir(user).filePath(name); }

QString DataFolder::writePathFor(const QString &path) const
{
    const QFileInfo info(path);
    // A file outside the shipped folder keeps its path; one inside it moves to the user's folder,
    // or to an empty path when no user folder is set.
    if (shipped.isEmpty() || !SameFolder(info.absolutePath(), shipped))
        return path;
    return writePath(info.fileName());
}

bool DataFolder::exists(const QString &name) const
{
    const QString path = readPath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString UserDataSubFolder(const QString &appDataPath, const QString &name)
{
    if (appDataPath.isEmpty())
        return {};
    return QDir(appDataPath).filePath(name) + QLatin1Char('/');
}

QString DefaultUserDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir::fromNativeSeparators(folder) + QLatin1Char('/');
}

QString WriteFailedMessage(const QString &path, const QString &reason)
{
    return documentObserver()
        ->TranslateText(QStringLiteral("The file \"%1\" could not be written: %2"))
        .arg(QDir::toNativeSeparators(path), reason);
}

bool WriteUserFile(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = WriteFailedMessage(path, reason);
        return false;
    };
    if (path.isEmpty())
        return fail(documentObserver()->TranslateText(QStringLiteral("no folder for the user's files is known")));
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(documentObserver()->TranslateText(QStringLiteral("the folder \"%1\" could not be created"))
                        .arg(QDir::toNativeSeparators(folder)));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    // A short write counts as failure; cancelWriting discards the temporary file, so the old file
    // stays as it was.
    if (f.write(bytes) != bytes.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return fail(reason);
    }
    if (!f.commit())
        return fail(f.errorString());
    return true;
}
