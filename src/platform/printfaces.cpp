#include "platform/printfaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

namespace {

// loadFile reads and writes loadedFiles without locking, so it must only run while this mutex is
// held.
QMutex loadMutex;
QHash<QString, QStringList> loadedFiles;  // absolute path -> the families it added
bool missingLogged = false;

// The families a file added, loading it on first use; empty when it cannot be loaded.
QStringList loadFile(const QString &path)
{
    const auto it = loadedFiles.constFind(path);
    if (it != loadedFiles.constEnd())
        return it.value();
    // A negative id means the file could not be added. Its path is then cached with no families,
    // so it is not tried again.
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    loadedFiles.insert(path, families);
    return families;
}

// The folders are tried in order and the first regular file of that name wins. The result is an
// empty string when no folder has it.
QString findFile(const QStringList &folders, const QString &name)
{
    for (const QString &folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

}  // namespace

const QList<PrintFace> &PrintFaces()
{
    static const QList<PrintFace> faces{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("LiberationSans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("LiberationSerif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("LiberationMono")},
        {QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("Carlito")},
    };
    return faces;
}

QStringList PrintFaceFolders()
{
    QStringList folders;
    // E.g. a program in /opt/app/bin looks in /opt/app/share/velmora/fonts. Without an application
    // object, only the fixed folders are searched.
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmora/fonts"));
    folders << QStringLiteral("/usr/share/fonts/truetype/liberation2")
            << QStringLiteral("/usr/share/fonts/truetype/liberation")
            << QStringLiteral("/usr/share/fonts/truetype/crosextra");
    return folders;
}

QStringList LoadPrintFaces(const QStringList &folders)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QMutexLocker lock(&loadMutex);
    QStringList mapped;
    QStringList missing;
    for (const PrintFace &face : PrintFaces()) {
        bool regular = false;
        for (const char *style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            const QString path = findFile(folders, face.fileStem + QLatin1Char('-') + QLatin1String(style) +
                                                       QStringLiteral(".ttf"));
            if (path.isEmpty())
                continue;
            // A file under the expected name that holds another family must not
            // stand in for the face.
            const bool ours = loadFile(path).contains(face.family, Qt::CaseInsensitive);
            // Only the Regular file decides whether the face is mapped. The other styles are
            // loaded just so that bold and italic text finds them.
            if (qstrcmp(style, "Regular") == 0)
                regular = ours;
        }
        // Faces mapped by an earlier call stay mapped.
        const bool before = QFont::substitutes(face.name).contains(face.family, Qt::CaseInsensitive);
        // Checking first means a face is inserted only once. A face mapped by an earlier call is
        // still reported when this call, e.g. with other folders, found none of its files.
        if (regular && !before)
            QFont::insertSubstitution(face.name, face.family);
        if (regular || before)
            mapped << face.name;
        else
            missing << QStringLiteral("%1 (%2)").arg(face.name, face.family);
    }
    // This happens once per process: a later call that misses other faces logs nothing.
    if (!missing.isEmpty() && !missingLogged) {
        missingLogged = true;
        qInfo("Printed texts in %s use the system's choice of font: the stand-in was not found in %s",
              qPrintable(missing.join(QStringLiteral(", "))), qPrintable(folders.join(QStringLiteral(", "))));
    }
    return mapped;
}
