/*
 * Builds the palette chooser's list by reading each "*.json" file that the data folder yields,
 * parsing it and taking the palette name and version from its "General" object. Rows and skip
 * messages are gathered in one pass, while a map keyed by lower-cased name and version counts
 * repeats to set doubleNames. PreselectPaletteRow and PaletteNameVersionTaken then search the
 * finished rows and never touch the files again.
 */
#include "palettes/palettelisting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "document/base/jsontext.h"
#include "document/palettes/palettefile.h"

namespace {

// Palette files are small; a larger file is not read into memory.
constexpr qint64 kMaxListedFileBytes = 256LL * 1024 * 1024;

}  // namespace

// Each part goes through PaletteVersionFromText and the two results are joined with a dot, which
// gives the same "%d.%d" form that ReadPaletteListing writes into versionText.
QString PaletteVersionText(const QString &major, const QString &minor)
{
    return QStringLiteral("%1.%2").arg(PaletteVersionFromText(major)).arg(PaletteVersionFromText(minor));
}

// The single folder is wrapped into a DataFolder with an empty second member, so both overloads
// share one reader.
PaletteListing ReadPaletteListing(const QString &palettesFolder) { return ReadPaletteListing(DataFolder{palettesFolder, {}}); }

PaletteListing ReadPaletteListing(const DataFolder &palettesFolders)
{
    PaletteListing out;
    QHash<QString, int> keys;
    for (const QString &path : palettesFolders.files({QStringLiteral("*.json")})) {
        const QString name = QFileInfo(path).fileName();
        QFile f(path);
        // When the open succeeded, the file is only too large and f.error() is NoError, so the
        // message reads "file too large"; a failed open reports the file's own error text instead.
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxListedFileBytes) {
            out.skipped << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                         f.error() != QFile::NoError ? f.errorString()
                                                                                      : QStringLiteral("file too large"));
            continue;
        }
        // Text that does not parse is dropped without a message, unlike an unreadable file.
        const jsontext::ParseResult parsed = jsontext::parseUtf8(f.readAll());
        if (!parsed.ok)
            continue;
        if (!parsed.value.isObject()) {
            out.skipped << QStringLiteral("%1: not a palette (no JSON object)").arg(QDir::toNativeSeparators(path));
            continue;
        }
        const jsontext::Value *general = parsed.value.member(QStringLiteral("General"));
        // A document without "General" is dropped silently as well; only a "General" that is
        // present but not an object gets a message.
        if (!general)
            continue;
        if (!general->isObject()) {
            out.skipped << QStringLiteral("%1: \"General\" is not an object").arg(QDir::toNativeSeparators(path));
            continue;
        }
        PaletteListRow row;
        row.fileName = name;
        // The fallback name is the file name up to its last dot: "Silk.v2.json" gives "Silk.v2".
        row.fullName = palettejson::ReadText(*general, "fullName", QFileInfo(name).completeBaseName());
        const int major = palettejson::ReadInt(*general, "versionMajor", 1);
        const int minor = palettejson::ReadInt(*general, "versionMinor", 0);
        // Missing version members give "1.0".
        row.versionText = QStringLiteral("%1.%2").arg(major).arg(minor);
        out.rows << row;
        // The name is lower-cased but not trimmed, so "Silk" and "silk" at 1.0 both give
        // "silk|1|0"; the second raises the count to 2 and sets doubleNames, and both rows stay
        // listed.
        const QString key = QStringLiteral("%1|%2|%3").arg(row.fullName.toLower()).arg(major).arg(minor);
        if (++keys[key] > 1)
            out.doubleNames = true;
    }
    return out;
}

// Builds "name vX.Y" per row, e.g. fullName " Silk " with version "2.1" gives "Silk v2.1", and
// returns the first case-insensitive match; designPaletteName itself is not trimmed.
int PreselectPaletteRow(const QList<PaletteListRow> &rows, const QString &designPaletteName)
{
    for (int i = 0; i < rows.size(); ++i) {
        QString name = rows[i].fullName.trimmed();
        if (!rows[i].versionText.isEmpty())
            name += QStringLiteral(" v") + rows[i].versionText.trimmed();
        if (name.compare(designPaletteName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The row whose file is the one being saved is skipped, so saving a palette again under its own
// file never counts as taken.
bool PaletteNameVersionTaken(const QList<PaletteListRow> &rows, const QString &fileText, const QString &nameText,
                             const QString &versionText)
{
    const QString name = nameText.trimmed();
    // The name the save will really write, so that "Silk" passes over "Silk.json".
    QString file = PaletteFileNameFor(fileText);
    if (file.isEmpty())
        file = fileText.trimmed();
    if (name.isEmpty())
        return false;
    for (const PaletteListRow &r : rows) {
        if (r.fileName.compare(file, Qt::CaseInsensitive) == 0)
            continue;
        // The name is trimmed on both sides, but versionText is compared as given, untrimmed.
        if (r.fullName.trimmed().compare(name, Qt::CaseInsensitive) == 0 &&
            r.versionText.compare(versionText, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
