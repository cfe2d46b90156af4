/*
 * Makes the program's embedded symbol fonts available to this process and deletes older
 * symbol-font files from the user's font folder. RegisterSymbolFonts runs the removal first, then
 * loads the regular and the bold family through LoadFontFromResource. LoadFontFromResource keeps
 * each loaded family in a hash guarded by a mutex, so a resource is added at most once per
 * process. RemoveFontFiles picks files by name prefix and then checks the family read from each
 * file, so only files of a listed old family are deleted. A resource that cannot be loaded raises
 * std::runtime_error, which RegisterSymbolFonts turns into one message and a false result.
 */
#include "document/symbols/symbolfonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <stdexcept>

#include "document/object/documentobserver.h"
#include "platform/fontfolders.h"

// Resources of a static library must be registered by name from the global namespace.
static void initSymbolFontResources()
{
    // A function-local static runs its initialiser on the first call only, so the resource is
    // registered once however often this is called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(symbolfonts);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Held for the whole lookup, load and insert in LoadFontFromResource, so two threads cannot add
// the same font twice.
QMutex loadedMutex;
QHash<QString, QString> loadedFamilies;  // lower-case resource name -> family

// Returns the path of the first file in ":/fonts" (sorted by name) whose name equals resName
// without regard to case, or an empty string when none matches.
QString findResource(const QString &resName)
{
    // Registers the resources first; otherwise ":/fonts" would not exist yet and nothing would be
    // found.
    initSymbolFontResources();
    const QDir dir(QStringLiteral(":/fonts"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name.compare(resName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

// True when family equals one of OldSymbolFontFamilies() without regard to case.
bool isOldFamily(const QString &family)
{
    const QStringList old = OldSymbolFontFamilies();
    for (const QString &f : old) {
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

QStringList OldSymbolFontFamilies()
{
    return {QStringLiteral("BrandelArtSymbols200"), QStringLiteral("BrandelStitchSymbols"),
            QStringLiteral("BrandelArtSymbols110"), QStringLiteral("BrandelArtSymbols")};
}

QString LoadFontFromResource(const QString &ResName)
{
    // The key is lower case, so "Name" and "NAME" share one cache entry.
    const QString key = ResName.toLower();
    QMutexLocker lock(&loadedMutex);
    const auto it = loadedFamilies.constFind(key);
    if (it != loadedFamilies.constEnd())
        return it.value();

    const QString path = findResource(ResName);
    if (path.isEmpty())
        throw std::runtime_error("Font resource not found: " + ResName.toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Font resource cannot be read: " + ResName.toStdString());
    // A negative id means the data was refused; it then gives an empty family list, which leads to
    // the "refused" error below.
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error("The font of resource " + ResName.toStdString() + " was refused.");
    // Only a successful load is cached; after a throw nothing is stored, so a later call tries
    // again.
    loadedFamilies.insert(key, families.first());
    return families.first();
}

bool RemoveFontFiles(const QString &folder, const QString &family)
{
    // An empty family would make the pattern "*" and match every file in the folder.
    if (folder.isEmpty() || family.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // The pattern is a plain prefix: family names hold no wildcard characters.
    QString prefix = family;
    prefix.remove(QLatin1Char('*')).remove(QLatin1Char('?')).remove(QLatin1Char('['));
    const QStringList names = dir.entryList({prefix + QStringLiteral("*")},
                                            QDir::Files | QDir::Hidden, QDir::Name);
    bool removed = false;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // A name prefix alone can match files of other families, so the family read from the file
        // decides.
        if (!isOldFamily(FontFileFamily(path)))
            continue;
        // A file that cannot be deleted (no rights, in use) stays without a message.
        if (QFile::remove(path))
            removed = true;
    }
    return removed;
}

void RemoveOldSymbolFonts(const QString &fontsPath)
{
    Q_UNUSED(fontsPath);
    // Only the user's own font folder is searched, once for each old family.
    const QString userFolder = GetUserFontsFolder();
    for (const QString &family : OldSymbolFontFamilies()) {
        try {
            // A font change is broadcast once for each family that had at least one file removed.
            if (RemoveFontFiles(userFolder, family))
                BroadcastFontChange();
        } catch (...) {
            // One family's failure must not keep the others in place.
        }
    }
}

bool RegisterSymbolFonts(const QString &fontsPath, const std::function<void(const QString &)> &showError)
{
    // The removal runs before loading, and its own errors are swallowed per family.
    RemoveOldSymbolFonts(fontsPath);
    try {
        // If the regular font fails, the bold one is not tried and no font change is broadcast.
        LoadFontFromResource(SymbolFontFamily());
        LoadFontFromResource(SymbolFontFamilyBold());
        BroadcastFontChange();
    } catch (const std::exception &) {
        // showError may be empty; then the failure shows only in the return value.
        if (showError)
            showError(documentObserver()->TranslateText(QStringLiteral("Could not install font.")));
        return false;
    }
    return true;
}
