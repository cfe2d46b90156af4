/*
 * Reads and writes palette JSON documents. Two readers share readEntry, which applies the defaults
 * and derives missing colours for one colour object. ReadPaletteForEditor throws PaletteError on
 * the first problem and returns every entry in file order. LoadPaletteJson returns errors as text,
 * skips a palette whose display name is already loaded and keeps only the first entry per colour.
 * The writer sorts entries by orderID and builds the document with PaletteJsonDocument;
 * SavePaletteFile first turns user text into a plain .json name in the palettes folder.
 */
#include "document/palettes/palettefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "document/object/documentobserver.h"
#include "document/palettes/palettecolorrules.h"
#include "document/settings/datafolders.h"
#include "document/base/textcodec.h"
#include "document/base/utils.h"

using jsontext::Value;

namespace palettejson {

// Accepts an array of at least three integers; each is cut to its low 8 bits, so 300 becomes 44,
// and the colour is stored as a colour key. *color is left unchanged on failure.
bool ReadTriple(const Value *v, TColor32 *color)
{
    if (!v || !v->isArray() || v->size() < 3)
        return false;
    qint64 part[3];
    for (int i = 0; i < 3; ++i)
        if (!v->at(i).toInt64(&part[i]))
            return false;
    *color = ColorKey(TColor::fromRgb(int(part[0] & 0xFF), int(part[1] & 0xFF), int(part[2] & 0xFF)));
    return true;
}

// Numbers are turned into text, so a colorID of 123 reads as "123"; other types such as booleans
// or arrays give def.
QString ReadText(const Value &obj, const char *key, const QString &def)
{
    const Value *v = obj.member(QLatin1String(key));
    if (!v)
        return def;
    if (v->isString())
        return v->toString();
    if (v->isNumber())
        return jsontext::numberText(v->toDouble());
    return def;
}

// A number counts when toInt64 accepts it and it fits in int; a string is parsed with
// textcodec::parseInt; any other type, or any failure, gives def.
int ReadInt(const Value &obj, const char *key, int def)
{
    const Value *v = obj.member(QLatin1String(key));
    if (!v)
        return def;
    qint64 n = 0;
    if (v->isNumber())
        return v->toInt64(&n) && n >= INT_MIN && n <= INT_MAX ? int(n) : def;
    int i = 0;
    if (v->isString() && textcodec::parseInt(v->toString(), &i))
        return i;
    return def;
}

}  // namespace palettejson

using namespace palettejson;

namespace {

// Reader messages reach the user whole in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }


// Writes a colour key back as the three-number array ReadTriple accepts.
Value tripleOf(TColor32 key)
{
    const TColor c = KeyColor(key);
    return Value::triple(c.red(), c.green(), c.blue());
}

// Member order matches the CSV export; orderID and colorName are not stored.
Value entryObject(const TColorInfo &e)
{
    Value o = Value::object();
    o.insert(QStringLiteral("colorPalette"), Value::string(e.colorPalette));
    o.insert(QStringLiteral("colorID"), Value::string(e.colorID));
    o.insert(QStringLiteral("colorSeries"), Value::string(e.colorSeries));
    o.insert(QStringLiteral("active"), Value::number(e.active));
    o.insert(QStringLiteral("colorColor"), tripleOf(e.matchColor));
    o.insert(QStringLiteral("colorIsMulti"), Value::number(e.colorIsMulti));
    o.insert(QStringLiteral("colorColorMulti1"), tripleOf(e.colorMulti1));
    o.insert(QStringLiteral("colorColorMulti2"), tripleOf(e.colorMulti2));
    o.insert(QStringLiteral("colorSeriesMarker"), Value::number(e.colorSeriesMarker));
    o.insert(QStringLiteral("colorNameEN"), Value::string(e.colorNameEN));
    o.insert(QStringLiteral("colorNameDE"), Value::string(e.colorNameDE));
    o.insert(QStringLiteral("colorNameFR"), Value::string(e.colorNameFR));
    o.insert(QStringLiteral("colorEffectGlitter"), Value::number(e.colorEffectGlitter));
    o.insert(QStringLiteral("colorRealPreviewPicIndex"), Value::number(e.colorRealPreviewPicIndex));
    o.insert(QStringLiteral("symbolFont"), Value::string(e.symbolFont));
    o.insert(QStringLiteral("symbolCode"), Value::number(e.symbolCode));
    o.insert(QStringLiteral("symbolWeight"), Value::number(e.symbolWeight));
    o.insert(QStringLiteral("symbolVariant"), Value::number(e.symbolVariant));
    o.insert(QStringLiteral("symbolIndex"), Value::number(e.symbolIndex));
    o.insert(QStringLiteral("symbolColor"), tripleOf(e.symbolColor));
    o.insert(QStringLiteral("symbolBackgroundColor"), tripleOf(e.symbolBackgroundColor));
    o.insert(QStringLiteral("symbolVariantColor"), tripleOf(e.symbolVariantColor));
    return o;
}

// Reports problems by setting *error, which callers test for emptiness, rather than by throwing; a
// read error after readAll is reported too, alongside whatever bytes were read.
QByteArray readWhole(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    // Palettes are small; a file beyond this is no palette and is not read into memory.
    constexpr qint64 kMaxPaletteBytes = 256LL * 1024 * 1024;
    if (f.size() > kMaxPaletteBytes) {
        *error = QStringLiteral("file too large");
        return {};
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError)
        *error = f.errorString();
    return bytes;
}

// Colours, defaults and derived values of one entry, as both readers share them.
// `strictColors`: a colour member that is present but not an array is an error.
TColorInfo readEntry(const Value &o, int position, const PaletteReadOptions &opt, bool strictColors, bool *badColor)
{
    // position is the entry's index in the Colors array and becomes its orderID.
    TColorInfo e;
    e.colorPalette = ReadText(o, "colorPalette", QString());
    e.colorID = ReadText(o, "colorID", QString());
    e.colorSeries = ReadText(o, "colorSeries", QStringLiteral("STD"));
    e.active = ReadInt(o, "active", 1);
    e.colorSeriesMarker = ReadInt(o, "colorSeriesMarker", 0);
    e.colorNameEN = ReadText(o, "colorNameEN", QString());
    e.colorNameDE = ReadText(o, "colorNameDE", QString());
    e.colorNameFR = ReadText(o, "colorNameFR", QString());
    e.colorEffectGlitter = ReadInt(o, "colorEffectGlitter", 0);
    e.colorRealPreviewPicIndex = ReadInt(o, "colorRealPreviewPicIndex", 0);
    e.colorIsMulti = ReadInt(o, "colorIsMulti", 0);
    e.symbolFont = ReadText(o, "symbolFont", QStringLiteral("BrandelArtSymbols200"));
    // Values outside 0 to 65535 keep only their low 16 bits in the cast.
    e.symbolWeight = quint16(ReadInt(o, "symbolWeight", 1));
    e.symbolCode = quint16(ReadInt(o, "symbolCode", 0));
    e.symbolVariant = ReadInt(o, "symbolVariant", 0);

    // With strictColors only a present non-array member is flagged; an array that is too short or
    // holds non-integers quietly takes the default. Reading goes on after a flag, leaving the
    // decision to the caller.
    auto color = [&](const char *key, TColor32 def) {
        const Value *v = o.member(QLatin1String(key));
        if (strictColors && v && !v->isArray())
            *badColor = true;
        TColor32 c;
        return ReadTriple(v, &c) ? c : def;
    };
    e.matchColor = color("colorColor", TColor32(0));
    // The multi-colour and background colours default to the main colour, so it must be read
    // first.
    e.colorMulti1 = color("colorColorMulti1", e.matchColor);
    e.colorMulti2 = color("colorColorMulti2", e.matchColor);
    e.symbolColor = color("symbolColor", TColor32(0));
    e.symbolBackgroundColor = color("symbolBackgroundColor", e.matchColor);
    const TColor32 noVariant(0xFFFFFFFFu);  // cannot come from a triple
    e.symbolVariantColor = color("symbolVariantColor", noVariant);
    // The variant colour is derived only when the member is absent or unusable, from the main
    // colour and the variant via PaletteAutoVariantColor, which gives the automatic colour key for
    // variant 0 or one not in the table.
    if (e.symbolVariantColor == noVariant)
        e.symbolVariantColor =
            ColorKey(PaletteAutoVariantColor(KeyColor(e.matchColor), e.symbolVariant, opt.bwDecisionLevel));

    const int index = ReadInt(o, "symbolIndex", -1);
    // With dynamic character mapping every index is -1; otherwise a stored non-negative index wins
    // and a missing or negative one takes the array position.
    e.symbolIndex = opt.charMapping == cmDynamic ? -1 : (index >= 0 ? index : position);
    e.orderID = position;
    return e;
}

// Both the message pattern and the part name go through translation.
QString typeError(const char *what, const QString &path)
{
    return tr_("Invalid JSON type (%1): %2").arg(tr_(what), path);
}

}  // namespace

// Accepts only a decimal integer after trimming; anything else gives 0.
int PaletteVersionFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// For example Cotton, 2, 1 gives Cotton v2.1; the catalogue loader uses this text as the palette's
// key.
QString PaletteDisplayName(const QString &fullName, int major, int minor)
{
    return QStringLiteral("%1 v%2.%3").arg(fullName).arg(major).arg(minor);
}

// Keeps only the part after the last / or \, drops NUL characters and rejects . and .., so
// ../x/pal gives pal and .. gives empty.
QString PlainFileName(const QString &text)
{
    QString name = text.trimmed();
    const qsizetype sep = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (sep >= 0)
        name = name.mid(sep + 1);
    name.remove(QChar(0));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

// Forces a .json extension: pal becomes pal.json, pal.txt becomes pal.json, and pal.JSON stays as
// it is. A result that is only the extension, as from .txt or .json, gives empty.
QString PaletteFileNameFor(const QString &fileNameText)
{
    QString name = PlainFileName(fileNameText);
    if (name.isEmpty())
        return QString();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        name += QLatin1String(".json");
    else if (name.mid(dot).compare(QLatin1String(".json"), Qt::CaseInsensitive) != 0)
        name = name.left(dot) + QLatin1String(".json");
    if (name.startsWith(QLatin1Char('.')) && name.size() == 5)
        return QString();  // nothing but the extension
    return name;
}

// JsonType and JsonApp are written with fixed values whatever g holds, and the text members are
// trimmed.
Value PaletteJsonDocument(const TPaletteGeneral &g, const QList<TColorInfo> &entries)
{
    Value general = Value::object();
    general.insert(QStringLiteral("schemaVersion"), Value::number(1));
    general.insert(QStringLiteral("fileName"), Value::string(g.fileName));
    general.insert(QStringLiteral("fullName"), Value::string(g.fullName.trimmed()));
    general.insert(QStringLiteral("ultraShortName"), Value::string(g.ultraShortName.trimmed()));
    general.insert(QStringLiteral("manufacturer"), Value::string(g.manufacturer.trimmed()));
    general.insert(QStringLiteral("versionMajor"), Value::number(g.versionMajor));
    general.insert(QStringLiteral("versionMinor"), Value::number(g.versionMinor));
    general.insert(QStringLiteral("JsonType"), Value::string(QStringLiteral("Palette")));
    general.insert(QStringLiteral("JsonApp"), Value::string(QStringLiteral("VMD")));
    general.insert(QStringLiteral("notes"), Value::string(g.notes.trimmed()));

    // The stable sort keeps the given order among entries with equal orderID.
    QList<TColorInfo> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TColorInfo &a, const TColorInfo &b) { return a.orderID < b.orderID; });
    Value colors = Value::array();
    for (const TColorInfo &e : sorted)
        colors.append(entryObject(e));

    Value doc = Value::object();
    doc.insert(QStringLiteral("General"), general);
    doc.insert(QStringLiteral("Colors"), colors);
    return doc;
}

QByteArray FormatPaletteJson(const TPaletteGeneral &general, const QList<TColorInfo> &entries)
{
    return jsontext::utf8WithBom(jsontext::pretty(PaletteJsonDocument(general, entries)));
}

// Turns WriteUserFile's failure report into a PaletteError carrying its message.
void WriteFileWhole(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!WriteUserFile(path, bytes, &error))
        throw PaletteError(error);
}

// The document records the cleaned name it is saved under, not the user's text.
QString SavePaletteFile(const QString &palettesFolder, const QString &fileNameText, const TPaletteGeneral &general,
                        const QList<TColorInfo> &entries)
{
    const QString name = PaletteFileNameFor(fileNameText);
    if (name.isEmpty())
        throw PaletteError(tr_("Invalid palette file name: %1").arg(fileNameText));
    if (palettesFolder.isEmpty())  // never a file in the working folder
        throw PaletteError(WriteFailedMessage(name, documentObserver()->TranslateText(QStringLiteral("no folder for the user's files is known"))));
    TPaletteGeneral g = general;
    g.fileName = name;
    const QString path = QDir(palettesFolder).filePath(name);
    WriteFileWhole(path, FormatPaletteJson(g, entries));
    return path;
}

// Strict reader for the editor: the extension must be json, and any structural problem throws with
// the path. fileName comes from the path, not from the document; missing versions read as 0, where
// the catalogue reader uses 1 for the major version.
TPaletteDocument ReadPaletteForEditor(const QString &path, const PaletteReadOptions &options)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0)
        throw PaletteError(tr_("Only JSON is supported: %1").arg(path));
    QString ioError;
    const QByteArray bytes = readWhole(path, &ioError);
    if (!ioError.isEmpty())
        throw PaletteError(tr_("Cannot read %1: %2").arg(path, ioError));
    const jsontext::ParseResult parsed = jsontext::parseUtf8(bytes);
    if (!parsed.ok)
        throw PaletteError(tr_("Invalid JSON: %1").arg(path));
    const Value &root = parsed.value;
    if (!root.isObject())
        throw PaletteError(typeError("document", path));
    const Value *general = root.member(QStringLiteral("General"));
    if (!general)
        throw PaletteError(tr_("JSON does not contain \"General\" block: %1").arg(path));
    if (!general->isObject())
        throw PaletteError(typeError("General", path));

    TPaletteDocument doc;
    TPaletteGeneral &g = doc.general;
    g.fileName = QFileInfo(path).fileName();
    g.fullName = ReadText(*general, "fullName", QString());
    g.versionMajor = ReadInt(*general, "versionMajor", 0);
    g.versionMinor = ReadInt(*general, "versionMinor", 0);
    g.ultraShortName = ReadText(*general, "ultraShortName", QString());
    g.manufacturer = ReadText(*general, "manufacturer", QString());
    g.notes = ReadText(*general, "notes", QString());
    g.JsonType = ReadText(*general, "JsonType", QString());
    // A blank JsonType or JsonApp gets the standard value, so the editor always has one to show.
    if (g.JsonType.trimmed().isEmpty())
        g.JsonType = QStringLiteral("Palette");
    g.JsonApp = ReadText(*general, "JsonApp", QString());
    if (g.JsonApp.trimmed().isEmpty())
        g.JsonApp = QStringLiteral("VMD");

    const Value *colors = root.member(QStringLiteral("Colors"));
    if (!colors)
        throw PaletteError(tr_("JSON does not contain \"Colors\" Array: %1").arg(path));
    if (!colors->isArray())
        throw PaletteError(typeError("Colors", path));
    // Entries keep file order with the array index as orderID, and duplicate colours are kept.
    for (qsizetype i = 0; i < colors->size(); ++i) {
        const Value &o = colors->at(i);
        if (!o.isObject())
            throw PaletteError(typeError("Colors entry", path));
        bool badColor = false;
        TColorInfo e = readEntry(o, int(i), options, true, &badColor);
        if (badColor)
            throw PaletteError(typeError("colour", path));
        // The display name is the first non-empty of the DE, EN and FR names, in that order, or
        // the colour ID when all are empty.
        for (const QString *n : {&e.colorNameDE, &e.colorNameEN, &e.colorNameFR})
            if (e.colorName.isEmpty() && !n->isEmpty())
                e.colorName = *n;
        if (e.colorName.isEmpty())
            e.colorName = e.colorID;
        doc.entries.append(e);
    }
    return doc;
}

namespace {

// The start-up reader up to the display name, which decides whether the
// entries are read at all.
bool readCatalogueHeader(const QString &path, jsontext::ParseResult *parsed, QString *key, QString *error)
{
    QString ioError;
    const QByteArray bytes = readWhole(path, &ioError);
    if (!ioError.isEmpty()) {
        *error = ioError;
        return false;
    }
    *parsed = jsontext::parseUtf8(bytes);
    if (!parsed->ok) {
        *error = QStringLiteral("not valid JSON (%1)").arg(parsed->error);
        return false;
    }
    // *parsed stays filled for the caller, which reads the colours from it only when this returns
    // true.
    const Value &root = parsed->value;
    if (!root.isObject()) {
        *error = QStringLiteral("not a palette (no JSON object)");
        return false;
    }
    // The key falls back to the file's base name and version 1.0 when those members are missing.
    const Value *general = root.member(QStringLiteral("General"));
    if (!general || !general->isObject()) {
        *error = QStringLiteral("no \"General\" block");
        return false;
    }
    *key = PaletteDisplayName(ReadText(*general, "fullName", QFileInfo(path).completeBaseName()),
                              ReadInt(*general, "versionMajor", 1), ReadInt(*general, "versionMinor", 0));
    return true;
}

// A missing Colors member loads as an empty palette; the first entry that is not an object stops
// the read with an error naming its index. Colour members are read leniently.
bool readCatalogueColors(const Value &root, const PaletteReadOptions &options, TPaletteColors *out, QString *error)
{
    const Value *colors = root.member(QStringLiteral("Colors"));
    if (!colors)
        return true;
    if (!colors->isArray()) {
        *error = QStringLiteral("\"Colors\" is not an array");
        return false;
    }
    for (qsizetype i = 0; i < colors->size(); ++i) {
        const Value &o = colors->at(i);
        if (!o.isObject()) {
            *error = QStringLiteral("entry %1 of \"Colors\" is not an object").arg(i);
            return false;
        }
        bool unused = false;
        TColorInfo e = readEntry(o, int(i), options, false, &unused);
        // The ID is trimmed and the display name chosen for the configured language before the
        // entry is stored.
        e.colorID = e.colorID.trimmed();
        e.colorName = GetColorDisplayName(e, options.colorNameLanguage);
        out->add(e.matchColor, e);  // the first entry of a colour wins
    }
    return true;
}

}  // namespace

// Adds one palette under its display name. A name already present counts as success with
// *duplicate set, and its colours are not read; on any failure the palettes stay unchanged and
// *error gets the reason. error and duplicate may be null.
bool LoadPaletteJson(TColorPalettes &palettes, const QString &fileName, const PaletteReadOptions &options,
                     QString *error, bool *duplicate)
{
    QString why;
    if (duplicate)
        *duplicate = false;
    jsontext::ParseResult parsed;
    QString key;
    bool ok = readCatalogueHeader(fileName, &parsed, &key, &why);
    if (ok && palettes.contains(key)) {
        if (duplicate)
            *duplicate = true;
        return true;
    }
    TPaletteColors colors;
    // Colours are read from the document parsed by the header step, and only when that step
    // succeeded.
    ok = ok && readCatalogueColors(parsed.value, options, &colors, &why);
    if (!ok) {
        if (error)
            *error = why;
        return false;
    }
    // colors is moved into the collection and is not used afterwards.
    palettes.add(key, std::move(colors));
    return true;
}
