/*
 * Builds the palette catalogue. Legacy comma-separated ".ctb" palettes in the user's palettes
 * folder are converted into JSON palette files and moved into a sibling backup folder; then every
 * JSON palette of the user and shipped folders is read into the dictionary. Conversion maps each
 * legacy symbol id to a symbol code through the map of "Default.chr", which is read once per
 * process. Conversion must run before the JSON pass so that converted palettes load at the same
 * start. The listing functions read only the "General" section to build display keys.
 */
#include "document/palettes/palettecatalogue.h"

#include "document/object/documentobserver.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "document/palettes/palettecolorrules.h"
#include "document/palettes/palettecsv.h"
#include "document/object/stitch.h"
#include "document/base/textcodec.h"

using jsontext::Value;

namespace {

// Reader messages reach the user whole in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }


// Symbol ids beyond this are no ids of a symbol set; they are not mapped, so
// that a damaged "Default.chr" cannot ask for gigabytes.
constexpr int kMaxCharId = 65535;
// Size cap checked before readAll, for both the symbol-set file and each legacy palette.
constexpr qint64 kMaxLegacyBytes = 64LL * 1024 * 1024;

// Base-10 parse of the trimmed text; nullopt when the text is empty, not a whole number or out of
// int range. For example, " 42 " gives 42 and "1.2" gives nullopt.
std::optional<int> intField(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Drops a leading marker case-insensitively by cutting three characters, which fits the
// three-character markers passed here. ";$N Cotton" gives "Cotton", and a line without the marker
// comes back trimmed but whole.
QString stripMarker(const QString &line, const char *marker)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String(marker), Qt::CaseInsensitive) ? t.mid(3).trimmed() : t;
}

struct Maker {
    const char *needle;
    const char *manufacturer;  // nullptr: tested only for the code
    const char *code;
};
// Order matters: each loop in makerOf stops at the first needle found, and both spellings of one
// maker yield the same manufacturer and code.
constexpr Maker kMakers[] = {
    {"DMC", "DMC", "DMC"},           {"Anchor", "Anchor", "ANC"},     {"Madeira", "Madeira", "MAD"},
    {"Blomster", "Blomster", "BLO"}, {"Vaupel", nullptr, "VAU"},     {"Brother", "Brother", "BRO"},
    {"Artkal", "Artkal", "AK"},      {"Hama", "Hama", "HAM"},         {"Lego", "Lego", "LEG"},
    {"MiniSteck", "MiniSteck", "MIS"}, {"Guetermann", "Guetermann", "GUT"}, {"Gütermann", "Guetermann", "GUT"},
};

// Makes two passes over kMakers. The manufacturer comes from the first entry that has a
// manufacturer and whose needle occurs in the name; the code comes from the first matching entry
// of all. A name matching only a nullptr-manufacturer entry gets a code and an empty manufacturer,
// and a name matching none leaves both empty.
void makerOf(const QString &fullName, QString *manufacturer, QString *code)
{
    manufacturer->clear();
    code->clear();
    for (const Maker &m : kMakers)
        if (m.manufacturer && fullName.contains(QString::fromUtf8(m.needle), Qt::CaseInsensitive)) {
            *manufacturer = QString::fromUtf8(m.manufacturer);
            break;
        }
    for (const Maker &m : kMakers)
        if (fullName.contains(QString::fromUtf8(m.needle), Qt::CaseInsensitive)) {
            *code = QString::fromUtf8(m.code);
            break;
        }
}

// The first code substring found wins; any other code, including an empty one, gets 400.
int seriesMarkerOf(const QString &code)
{
    const std::pair<const char *, int> table[] = {{"DMC", 0}, {"ANC", 40}, {"MAD", 30}, {"BRO", 300}, {"GUT", 50}};
    for (const auto &[needle, marker] : table)
        if (code.contains(QLatin1String(needle), Qt::CaseInsensitive))
            return marker;
    return 400;
}

// Splits at the last '.' or ','. So "2,5" gives 2 and 5, "3" gives 3 and 0, and "1.2.3" gives 0
// and 3 because "1.2" is no integer; unreadable parts become 0.
void parseVersion(const QString &text, int *major, int *minor)
{
    const qsizetype sep = std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
    if (sep < 0) {
        *major = intField(text).value_or(0);
        *minor = 0;
        return;
    }
    *major = intField(text.left(sep)).value_or(0);
    *minor = intField(text.mid(sep + 1)).value_or(0);
}

// Returns bare file names, not paths, in QDir's case-sensitive name order, so conversion runs in a
// fixed order.
QStringList sortedFiles(const QDir &dir, const QString &pattern)
{
    QDir d(dir);
    d.setNameFilters({pattern});
    d.setFilter(QDir::Files);  // without QDir::CaseSensitive the pattern ignores case
    d.setSorting(QDir::Name);
    return d.entryList();
}

}  // namespace

// Keeps only lines whose first non-blank character is a digit and whose first two comma fields are
// an id in 0..kMaxCharId and a code. The result is dense and indexed by id: lines "5,120" and
// "2,77" give [0,0,77,0,0,120], and a repeated id keeps its last code. An unopenable, oversized or
// id-less file gives an empty map.
std::vector<int> ReadCharIdMap(const QString &defaultChrPath)
{
    std::vector<int> map;
    QFile f(defaultChrPath);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLegacyBytes)
        return map;
    std::vector<std::pair<int, int>> ids;
    for (const QString &raw : SplitTextLines(jsontext::fromUtf8SkipBom(f.readAll()))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line[0].unicode() < '0' || line[0].unicode() > '9')
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        const auto id = intField(fields[0]);
        const auto code = intField(fields[1]);
        if (id && code && *id >= 0 && *id <= kMaxCharId)
            ids.emplace_back(*id, *code);
    }
    int maxId = -1;
    for (const auto &p : ids)
        maxId = std::max(maxId, p.first);
    if (maxId < 0)
        return map;
    map.assign(size_t(maxId) + 1, 0);
    for (const auto &[id, code] : ids)
        map[size_t(id)] = code;
    return map;
}

// Reads on the first call only. Later calls return the same map whatever path they pass, and an
// empty map from a failed read is kept as well.
const std::vector<int> &LoadCharIdMap(const QString &charactersPath)
{
    static bool loaded = false;
    static std::vector<int> map;
    if (!loaded) {
        loaded = true;
        map = ReadCharIdMap(QDir(charactersPath).filePath(QStringLiteral("Default.chr")));
    }
    return map;
}

// Ids outside the map get 0, the same value as ids the file left out.
int MapCharIdToSymbol(const std::vector<int> &map, int id)
{
    return id >= 0 && size_t(id) < map.size() ? map[size_t(id)] : 0;
}

// Decodes the file as Windows-1252. The first line gives the full name after ";$N", the second the
// version after ";$V", and each later line one colour. A colour row is either name,r,g,b,id or has
// six fields with the colour id after the name. Other rows, blank rows and rows with r, g or b
// outside 0..255 are skipped, while unreadable numbers count as 0.
QString ConvertCtbPaletteToJson(const QString &sourceFile, const QString &targetFolder,
                                const std::vector<int> &charIdMap, int bwDecisionLevel)
{
    QFile f(sourceFile);
    if (!f.open(QIODevice::ReadOnly))
        throw PaletteError(tr_("Cannot read %1: %2").arg(QDir::toNativeSeparators(sourceFile), f.errorString()));
    if (f.size() > kMaxLegacyBytes)
        throw PaletteError(tr_("Cannot read %1: file too large").arg(QDir::toNativeSeparators(sourceFile)));
    const QStringList lines = SplitTextLines(textcodec::fromCp1252(f.readAll()));
    // A failed read shows only through error() after readAll, so this check turns a short read
    // into an exception instead of a truncated palette.
    if (f.error() != QFile::NoError)
        throw PaletteError(tr_("Cannot read %1: %2").arg(QDir::toNativeSeparators(sourceFile), f.errorString()));

    const QString sourceName = QFileInfo(sourceFile).fileName();
    // value() gives an empty string for missing lines, so an empty file still yields a palette
    // file with an empty name, version 0.0 and no colours.
    const QString fullName = stripMarker(lines.value(0), ";$N");
    int major = 0, minor = 0;
    parseVersion(stripMarker(lines.value(1), ";$V"), &major, &minor);
    QString manufacturer, code;
    makerOf(fullName, &manufacturer, &code);
    const int marker = seriesMarkerOf(code);
    // Only the file-name suffix tells the language of the names. A file with neither suffix stores
    // empty names, so its colours show their colour id.
    const bool english = sourceName.endsWith(QLatin1String("_en.ctb"), Qt::CaseInsensitive);
    const bool german = sourceName.endsWith(QLatin1String("_de.ctb"), Qt::CaseInsensitive);
    const QString targetName = ChangeFileExt(sourceName, QStringLiteral(".json"));

    Value general = Value::object();
    general.insert(QStringLiteral("schemaVersion"), Value::number(1));
    general.insert(QStringLiteral("fileName"), Value::string(targetName));
    general.insert(QStringLiteral("fullName"), Value::string(fullName));
    general.insert(QStringLiteral("ultraShortName"), Value::string(code));
    general.insert(QStringLiteral("manufacturer"), Value::string(manufacturer));
    general.insert(QStringLiteral("versionMajor"), Value::number(major));
    general.insert(QStringLiteral("versionMinor"), Value::number(minor));
    general.insert(QStringLiteral("JsonType"), Value::string(QStringLiteral("Palette")));
    general.insert(QStringLiteral("JsonApp"), Value::string(QStringLiteral("VMD")));
    general.insert(QStringLiteral("notes"), Value::string(QStringLiteral("Converted from %1").arg(sourceName)));

    Value colors = Value::array();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = SplitQuotedFields(lines[i], QLatin1Char(','));
        if (fields.size() != 5 && fields.size() != 6)
            continue;
        // Offset of the colour values: in a six-field row fields[1] is the colour id, while in a
        // five-field row the name also serves as the colour id.
        const int o = fields.size() == 6 ? 1 : 0;
        const int r = intField(fields[1 + o]).value_or(0), g = intField(fields[2 + o]).value_or(0),
                  b = intField(fields[3 + o]).value_or(0), id = intField(fields[4 + o]).value_or(0);
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
            continue;
        const QString name = fields[0];
        // Always white or black, fixed at conversion time by the current decision level.
        const TColor symbol = PaletteSymbolColor(TColor::fromRgb(r, g, b), bwDecisionLevel);
        Value e = Value::object();
        e.insert(QStringLiteral("colorPalette"), Value::string(code));
        e.insert(QStringLiteral("colorID"), Value::string(fields[o ? 1 : 0].trimmed()));
        e.insert(QStringLiteral("colorSeries"), Value::string(QStringLiteral("STD")));
        e.insert(QStringLiteral("active"), Value::number(1));
        e.insert(QStringLiteral("colorNameEN"), Value::string(english ? name : QString()));
        e.insert(QStringLiteral("colorNameDE"), Value::string(german ? name : QString()));
        e.insert(QStringLiteral("colorNameFR"), Value::string(QString()));
        e.insert(QStringLiteral("colorColor"), Value::triple(r, g, b));
        e.insert(QStringLiteral("colorIsMulti"), Value::number(0));
        e.insert(QStringLiteral("colorColorMulti1"), Value::triple(r, g, b));
        e.insert(QStringLiteral("colorColorMulti2"), Value::triple(r, g, b));
        e.insert(QStringLiteral("colorSeriesMarker"), Value::number(marker));
        e.insert(QStringLiteral("colorEffectGlitter"), Value::number(0));
        e.insert(QStringLiteral("colorRealPreviewPicIndex"), Value::number(0));
        e.insert(QStringLiteral("symbolFont"), Value::string(QStringLiteral("BrandelArtSymbols200")));
        e.insert(QStringLiteral("symbolWeight"), Value::number(1));
        // symbolCode is the mapped code, 0 when the id is not in the map; symbolIndex keeps the
        // raw legacy id.
        e.insert(QStringLiteral("symbolCode"), Value::number(MapCharIdToSymbol(charIdMap, id)));
        e.insert(QStringLiteral("symbolVariant"), Value::number(0));
        e.insert(QStringLiteral("symbolIndex"), Value::number(id));
        e.insert(QStringLiteral("symbolColor"), Value::triple(symbol.red(), symbol.green(), symbol.blue()));
        e.insert(QStringLiteral("symbolBackgroundColor"), Value::triple(r, g, b));
        e.insert(QStringLiteral("symbolVariantColor"), Value::triple(191, 192, 192));
        colors.append(e);
    }
    Value doc = Value::object();
    doc.insert(QStringLiteral("General"), general);
    doc.insert(QStringLiteral("Colors"), colors);

    const QString target = QDir(targetFolder).filePath(targetName);
    BackupPaletteFile(target, targetFolder);  // a palette of that name is kept, not overwritten unseen
    WriteFileWhole(target, jsontext::utf8WithBom(jsontext::pretty(doc)));
    return target;
}

// Clears the dictionary first, so each call rebuilds it from disk. Per-file failures become
// messages and never stop the other files.
QStringList LoadPalettes(TColorPalettes &palettes, const PaletteCatalogueSettings &settings)
{
    palettes.clear();
    QStringList messages;
    const QDir folder(settings.palettesPath);
    const std::vector<int> &charIdMap = LoadCharIdMap(settings.charactersPath);

    // Only a folder of the user's is converted: the shipped one is never written.
    const QStringList legacy = settings.palettesPath.isEmpty() ? QStringList() : sortedFiles(folder, QStringLiteral("*.ctb"));
    if (!legacy.isEmpty()) {
        // The backup folder sits beside the palettes folder: for ".../Palettes" it is
        // ".../PalettesBackup".
        const QString backup = QFileInfo(QDir::cleanPath(folder.absolutePath())).dir().filePath(QStringLiteral("PalettesBackup"));
        QDir().mkpath(backup);
        for (const QString &name : legacy) {
            const QString source = folder.filePath(name);
            try {
                ConvertCtbPaletteToJson(source, folder.path(), charIdMap, settings.read.bwDecisionLevel);
            } catch (const PaletteError &e) {
                // Left in place: moving it away would hide the only copy of the colours.
                messages << documentObserver()->TranslateText(QStringLiteral("The palette \"%1\" could not be converted: %2")).arg(name, e.message());
                continue;
            }
            // QFile::rename does not replace an existing file, so an older backup of the same name
            // is removed first. If the move still fails, the converted JSON stays and the legacy
            // file is converted again at the next load.
            const QString moved = QDir(backup).filePath(name);
            QFile::remove(moved);
            if (!QFile::rename(source, moved))
                messages << documentObserver()->TranslateText(QStringLiteral("The palette \"%1\" was converted but could not be moved to %2."))
                                .arg(name, QDir::toNativeSeparators(backup));
        }
    }

    const DataFolder folders{settings.palettesPath, settings.shippedPalettesPath};
    // Runs after conversion, so palettes converted above are read in this same pass.
    for (const QString &path : folders.files({QStringLiteral("*.json")})) {
        QString error;
        if (!LoadPaletteJson(palettes, path, settings.read, &error))
            messages << documentObserver()->TranslateText(QStringLiteral("The palette \"%1\" could not be read and was skipped: %2"))
                            .arg(QFileInfo(path).fileName(), error);
    }
    return messages;
}

QStringList GetListOfAvailablePalettes(const QString &palettesPath) { return GetListOfAvailablePalettes(DataFolder{palettesPath, {}}); }

// Each file's key is its "General" fullName with versionMajor and versionMinor, defaulting to the
// base file name and 1.0; files over 256 MiB are skipped. Keys are deduplicated exactly, then
// sorted with a case-insensitive QCollator; the stable sort keeps first-seen order among keys the
// collator treats as equal.
QStringList GetListOfAvailablePalettes(const DataFolder &palettesFolders)
{
    QStringList names;
    for (const QString &path : palettesFolders.files({QStringLiteral("*.json")})) {
        const QString name = QFileInfo(path).fileName();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > 256LL * 1024 * 1024)
            continue;
        const jsontext::ParseResult parsed = jsontext::parseUtf8(f.readAll());
        if (!parsed.ok || !parsed.value.isObject())
            continue;
        const QString base = QFileInfo(name).completeBaseName();
        const Value *general = parsed.value.member(QStringLiteral("General"));
        QString key;
        if (general && general->isObject())
            key = PaletteDisplayName(palettejson::ReadText(*general, "fullName", base),
                                     palettejson::ReadInt(*general, "versionMajor", 1),
                                     palettejson::ReadInt(*general, "versionMinor", 0));
        else
            key = PaletteDisplayName(base, 1, 0);
        if (!names.contains(key))
            names << key;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

// Cuts at the last space when the next character is 'v': "Name v1.0" gives "Name", while "Name"
// and "My Palette" are returned whole.
QString GetFullPaletteNameWithoutVersion(const QString &keyName)
{
    const qsizetype p = keyName.lastIndexOf(QLatin1Char(' '));
    if (p >= 0 && p + 1 < keyName.size() && keyName[p + 1] == QLatin1Char('v'))
        return keyName.left(p);
    return keyName;
}

// Gathers the document's palettes folders, symbol-set folder and reading options in one place, so
// every entry point below reads with the same settings.
PaletteCatalogueSettings PaletteCatalogueSettingsOf(const TStitch &doc)
{
    PaletteCatalogueSettings s;
    const DataFolder palettes = doc.PalettesFolders();
    s.palettesPath = palettes.user;
    s.shippedPalettesPath = palettes.shipped;
    s.charactersPath = doc.CharactersPath;
    s.read.charMapping = doc.CharMapping();
    s.read.colorNameLanguage = doc.ColorNameLanguage;
    s.read.bwDecisionLevel = doc.BwDecisionLevel;
    return s;
}

QStringList LoadPalettes(TStitch &doc) { return LoadPalettes(doc.ColorPalettes, PaletteCatalogueSettingsOf(doc)); }

bool LoadPaletteJson(TStitch &doc, const QString &fileName, QString *error)
{
    return LoadPaletteJson(doc.ColorPalettes, fileName, PaletteCatalogueSettingsOf(doc).read, error);
}

// Reads into a temporary dictionary first, so a file that fails leaves the document's palettes
// untouched. Each palette read then replaces its namesake through set.
bool RefreshSavedPalette(TStitch &doc, const QString &fileName, QString *error)
{
    TColorPalettes one;
    if (!LoadPaletteJson(one, fileName, PaletteCatalogueSettingsOf(doc).read, error))
        return false;
    for (const auto &[key, colors] : one)
        doc.ColorPalettes.set(key, colors);
    return true;
}
