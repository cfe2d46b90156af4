/*
 * Converts palette documents between their JSON form and a semicolon-separated CSV form, and backs
 * up palette files. Export walks the JSON root: "General" members become key;value lines, then
 * come a fixed 34-column header and one line per colour object, built by exportLine. Import splits
 * the text into lines and reads the "General" key;value lines up to the "Colors" marker. It then
 * maps the header line to the known columns by name and builds one colour object per row with
 * csvEntry, filling blank or missing cells with the same defaults the export uses. Both directions
 * report problems by throwing PaletteError.
 */
#include "document/palettes/palettecsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <climits>
#include <optional>

#include "document/object/documentobserver.h"
#include "document/palettes/palettecolorrules.h"

using jsontext::Value;

namespace {

// Reader messages reach the user whole in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }


// Every exported line ends with CR LF; the reader accepts CR, LF or CR LF.
const QLatin1String kEol("\r\n");

// Wraps the text in quotation marks and doubles each mark inside, so a field may hold ';' or '"';
// for example a"b becomes "a""b".
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// A line counts as blank when every character is a space or a control character (code 32 or
// below), so a line of only tabs is skipped like an empty one.
bool isBlank(const QString &line)
{
    for (const QChar c : line)
        if (c.unicode() > 32)
            return false;
    return true;
}

// Surrounding whitespace is ignored and only a decimal integer is accepted; empty text, fractions
// and values outside the int range give no value, which callers turn into their default.
std::optional<int> parseInt32(const QString &field)
{
    bool ok = false;
    const int v = field.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Compares only the first field, after unquoting and trimming, without regard to case, so a quoted
// "colors" followed by empty cells still marks the section.
bool isSectionLine(const QString &line, const char *name)
{
    const QStringList fields = SplitPaletteCsvLine(line);
    return UnquotePaletteCsvField(fields.value(0)).trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Reads the file in one piece; a file over 256 MiB is refused before reading. Failures throw with
// the path in the platform's separator style.
QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PaletteError(tr_("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;
    if (f.size() > kMaxBytes)
        throw PaletteError(tr_("Cannot read %1: file too large").arg(QDir::toNativeSeparators(path)));
    return f.readAll();
}

// ---- export -------------------------------------------------------------

struct ExportEntry {
    // Read-only view of one colour object; it holds a reference, so the object must outlive the
    // entry.
    const Value &o;

    // Only a string member counts; a number or any other type gives the default.
    QString text(const char *key, const QString &def) const
    {
        const Value *v = o.member(QLatin1String(key));
        return v && v->isString() ? v->toString() : def;
    }
    // The default is used when the member is missing or toInt64 rejects it.
    qint64 integer(const char *key, qint64 def) const
    {
        const Value *v = o.member(QLatin1String(key));
        qint64 n = 0;
        return v && v->toInt64(&n) ? n : def;
    }
    // Needs an array of at least three integer members; extra members are ignored. On any failure
    // rgb keeps what the caller put in it, which is how callers pass defaults.
    bool triple(const char *key, qint64 rgb[3]) const
    {
        const Value *v = o.member(QLatin1String(key));
        if (!v || !v->isArray() || v->size() < 3)
            return false;
        qint64 t[3];
        for (int i = 0; i < 3; ++i)
            if (!v->at(i).toInt64(&t[i]))
                return false;
        std::copy(t, t + 3, rgb);
        return true;
    }
};

// Writes the cells in the exact order of PaletteCsvColumns; the two must change together or the
// reader will put values under the wrong columns. Missing members get the same defaults the
// importer applies.
QString exportLine(const Value &o)
{
    const ExportEntry e{o};
    QStringList f;
    auto txt = [&](const char *key, const QString &def = QString()) { f << quoted(e.text(key, def)); };
    auto num = [&](const char *key, qint64 def) { f << QString::number(e.integer(key, def)); };
    auto col = [&](const char *key, const qint64 def[3]) {
        qint64 rgb[3] = {def[0], def[1], def[2]};
        e.triple(key, rgb);
        for (qint64 part : rgb)
            f << QString::number(part);
    };
    const qint64 black[3] = {0, 0, 0};
    const qint64 autoVariant[3] = {191, 192, 192};
    qint64 color[3] = {0, 0, 0};
    // The main colour is read first so the multi-colour and background columns default to it; when
    // colorColor is missing or invalid they fall back to 0,0,0.
    e.triple("colorColor", color);

    txt("colorPalette");
    txt("colorID");
    txt("colorSeries", QStringLiteral("STD"));
    num("active", 1);
    col("colorColor", black);
    num("colorIsMulti", 0);
    col("colorColorMulti1", color);
    col("colorColorMulti2", color);
    num("colorSeriesMarker", 0);
    txt("colorNameEN");
    txt("colorNameDE");
    txt("colorNameFR");
    num("colorEffectGlitter", 0);
    num("colorRealPreviewPicIndex", 0);
    txt("symbolFont", QStringLiteral("BrandelArtSymbols200"));
    num("symbolCode", 0);
    num("symbolWeight", 1);
    num("symbolVariant", 0);
    num("symbolIndex", -1);
    col("symbolColor", black);
    col("symbolBackgroundColor", color);
    // A missing variant colour is written as the fixed triple in autoVariant rather than derived
    // from the main colour.
    col("symbolVariantColor", autoVariant);
    return f.join(QLatin1Char(';'));
}

// ---- conversion back -------------------------------------------------------

struct CsvRow {
    // Cells of one data row, already unquoted; columns maps each canonical column name to its
    // position in the header and is shared by all rows.
    QStringList fields;
    const QHash<QString, int> &columns;

    // Gives -1 when the header has no such column.
    int index(const char *name) const { return columns.value(QLatin1String(name), -1); }
    bool exists(const char *name) const { return index(name) >= 0; }
    // Empty when the column is unknown or the row is shorter than the header.
    QString field(const char *name) const
    {
        const int i = index(name);
        return i >= 0 && i < fields.size() ? fields[i] : QString();
    }
    bool blank(const char *name) const { return field(name).trimmed().isEmpty(); }
    // Blank, unparsable or missing cells give def.
    int integer(const char *name, int def) const { return parseInt32(field(name)).value_or(def); }
};

// Builds a colour from three columns, falling back to base per component. The columns are used
// only when all three exist in the header and at least one cell is filled; then each blank cell
// keeps its base part. Example: base 200,100,50 with R=10 and G, B blank gives 10,100,50; all
// three blank gives 200,100,50. A filled but unparsable cell also falls back to its base part.
Value colourGroup(const CsvRow &row, const char *r, const char *g, const char *b, const int base[3])
{
    int rgb[3] = {base[0], base[1], base[2]};
    const char *names[3] = {r, g, b};
    if (row.exists(r) && row.exists(g) && row.exists(b) && !(row.blank(r) && row.blank(g) && row.blank(b)))
        for (int i = 0; i < 3; ++i)
            if (!row.blank(names[i]))
                rgb[i] = row.integer(names[i], base[i]);
    return Value::triple(rgb[0], rgb[1], rgb[2]);
}

// Builds the JSON colour object for one row; R, G, B are the already parsed main colour and
// position is the number of rows kept so far.
Value csvEntry(const CsvRow &row, int R, int G, int B, int position, const PaletteReadOptions &opt)
{
    const int base[3] = {R, G, B};
    // Used for text members whose blank cell means the default, unlike the names and IDs, which
    // stay empty.
    auto textOr = [&](const char *name, const QString &def) {
        return row.blank(name) ? def : row.field(name);
    };
    Value o = Value::object();
    o.insert(QStringLiteral("colorPalette"), Value::string(row.field("colorPalette")));
    o.insert(QStringLiteral("colorID"), Value::string(row.field("colorID")));
    o.insert(QStringLiteral("colorSeries"), Value::string(textOr("colorSeries", QStringLiteral("STD"))));
    o.insert(QStringLiteral("active"), Value::number(row.integer("active", 1)));
    o.insert(QStringLiteral("colorColor"), Value::triple(R, G, B));
    o.insert(QStringLiteral("colorIsMulti"), Value::number(row.integer("colorIsMulti", 0)));
    o.insert(QStringLiteral("colorColorMulti1"),
             colourGroup(row, "colorColorMulti1R", "colorColorMulti1G", "colorColorMulti1B", base));
    o.insert(QStringLiteral("colorColorMulti2"),
             colourGroup(row, "colorColorMulti2R", "colorColorMulti2G", "colorColorMulti2B", base));
    o.insert(QStringLiteral("colorSeriesMarker"), Value::number(row.integer("colorSeriesMarker", 0)));
    o.insert(QStringLiteral("colorNameEN"), Value::string(row.field("colorNameEN")));
    o.insert(QStringLiteral("colorNameDE"), Value::string(row.field("colorNameDE")));
    o.insert(QStringLiteral("colorNameFR"), Value::string(row.field("colorNameFR")));
    o.insert(QStringLiteral("colorEffectGlitter"), Value::number(row.integer("colorEffectGlitter", 0)));
    o.insert(QStringLiteral("colorRealPreviewPicIndex"), Value::number(row.integer("colorRealPreviewPicIndex", 0)));
    o.insert(QStringLiteral("symbolFont"), Value::string(textOr("symbolFont", QStringLiteral("BrandelArtSymbols200"))));
    o.insert(QStringLiteral("symbolCode"), Value::number(row.integer("symbolCode", 0)));
    o.insert(QStringLiteral("symbolWeight"), Value::number(row.integer("symbolWeight", 1)));
    const int variant = row.integer("symbolVariant", 0);
    o.insert(QStringLiteral("symbolVariant"), Value::number(variant));
    // With dynamic character mapping every index is -1; otherwise a non-negative cell wins and a
    // missing or negative one takes the row's position, so the third kept row gets 2.
    const int index = row.integer("symbolIndex", -1);
    o.insert(QStringLiteral("symbolIndex"),
             Value::number(opt.charMapping == cmDynamic ? -1 : (index >= 0 ? index : position)));
    // No base fallback here: blank symbol colour cells become 0.
    o.insert(QStringLiteral("symbolColor"),
             Value::triple(row.integer("symbolColorR", 0), row.integer("symbolColorG", 0), row.integer("symbolColorB", 0)));
    o.insert(QStringLiteral("symbolBackgroundColor"),
             colourGroup(row, "symbolBackgroundColorR", "symbolBackgroundColorG", "symbolBackgroundColorB", base));

    // If the variant colour columns are present and one is filled, blank cells become 0; otherwise
    // the colour is derived from the main colour and the symbol variant, as the JSON reader does
    // for a missing member.
    const char *vr = "symbolVariantColorR", *vg = "symbolVariantColorG", *vb = "symbolVariantColorB";
    Value variantColor;
    if (row.exists(vr) && row.exists(vg) && row.exists(vb) && !(row.blank(vr) && row.blank(vg) && row.blank(vb))) {
        variantColor = Value::triple(row.integer(vr, 0), row.integer(vg, 0), row.integer(vb, 0));
    } else {
        const TColor c = PaletteAutoVariantColor(TColor::fromRgb(R, G, B), variant, opt.bwDecisionLevel);
        variantColor = Value::triple(c.red(), c.green(), c.blue());
    }
    o.insert(QStringLiteral("symbolVariantColor"), variantColor);
    return o;
}

const QString kNoGeneral = QStringLiteral("CSV: Erwartete \"General\"-Sektion nicht gefunden.");
const QString kNoColors = QStringLiteral("CSV: Erwartete \"Colors\"-Sektion nicht gefunden.");
const QString kNoHeader = QStringLiteral("CSV: Fehlende Colors-Header-Zeile.");
const QString kBadHeader =
    QStringLiteral("CSV: Colors-Header unvollständig (mind. colorPalette, colorID, colorColorR/G/B).");

}  // namespace

// Built once on first call; splitting the fixed list gives the 34 canonical names used both for
// the export header and for matching the import header.
const QStringList &PaletteCsvColumns()
{
    static const QStringList columns = QStringLiteral(
        "colorPalette;colorID;colorSeries;active;colorColorR;colorColorG;colorColorB;colorIsMulti;"
        "colorColorMulti1R;colorColorMulti1G;colorColorMulti1B;colorColorMulti2R;colorColorMulti2G;"
        "colorColorMulti2B;colorSeriesMarker;colorNameEN;colorNameDE;colorNameFR;colorEffectGlitter;"
        "colorRealPreviewPicIndex;symbolFont;symbolCode;symbolWeight;symbolVariant;symbolIndex;symbolColorR;"
        "symbolColorG;symbolColorB;symbolBackgroundColorR;symbolBackgroundColorG;symbolBackgroundColorB;"
        "symbolVariantColorR;symbolVariantColorG;symbolVariantColorB").split(QLatin1Char(';'));
    return columns;
}

// One pass with a quoted flag: a quotation mark toggles quoted mode wherever it appears,
// separators inside quotes are kept, and a doubled mark inside quotes yields one mark. The marks
// themselves are dropped. Example: "a;b";c gives a;b and c; an empty line gives one empty field;
// an unclosed quote keeps the rest of the line in the last field.
QStringList SplitQuotedFields(const QString &line, QChar separator)
{
    QStringList fields;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Peeks one character ahead; skipping past the second mark keeps it from closing
                // quoted mode.
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    current.append(c);
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == separator) {
            fields << current;
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The field after the last separator is always added, so n separators give n+1 fields.
    fields << current;
    return fields;
}

QStringList SplitPaletteCsvLine(const QString &line) { return SplitQuotedFields(line, QLatin1Char(';')); }

// Applied after splitting, so a field written as """x""", which the splitter turns into "x", ends
// as x. Every remaining "" becomes one mark even without surrounding marks.
QString UnquotePaletteCsvField(const QString &field)
{
    QString f = field;
    if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
        f = f.mid(1, f.size() - 2);
    f.replace(QLatin1String("\"\""), QLatin1String("\""));
    return f;
}

// CR LF counts as one break, and a lone CR or LF also ends a line. Consecutive breaks give empty
// lines: a, LF, LF, b gives a, an empty line and b; empty text gives no lines.
QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool pending = false;  // a line has been started
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Consumes the LF of a CR LF pair so it does not end a second, empty line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            lines << current;
            current.clear();
            pending = false;
        } else {
            current.append(c);
            pending = true;
        }
    }
    // Only text after the last break becomes a final line, so a trailing break adds nothing.
    if (pending)
        lines << current;
    return lines;
}

// Inverse of PaletteCsvValueText for the "General" section. The trimmed text is tried in turn as a
// JSON object or array, null, true or false in any case, then a 32-bit integer; anything else,
// including fractions like 1.5, stays a string. Text that starts like JSON but fails to parse also
// stays a string.
Value PaletteCsvValueToJson(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('{')) || t.startsWith(QLatin1Char('['))) {
        jsontext::ParseResult r = jsontext::parse(t);
        return r.ok ? r.value : Value::string(t);
    }
    if (t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return Value();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return Value::boolean(true);
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return Value::boolean(false);
    if (const auto n = parseInt32(t))
        return Value::number(*n);
    return Value::string(t);
}

// Numbers go through numberText and arrays and objects become compact JSON, so
// PaletteCsvValueToJson can read them back; a fractional number comes back as a string.
QString PaletteCsvValueText(const Value &v)
{
    switch (v.type()) {
    case Value::String: return v.toString();
    case Value::Number: return jsontext::numberText(v.toDouble());
    case Value::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Null: return QStringLiteral("null");
    default: return jsontext::compact(v);
    }
}

// Top-level members other than "Colors" all go into the "General" section: members of a "General"
// object one per line, any other member as a line of its own, so an import puts them inside
// "General". A "Colors" member that is not an array throws; entries that are not objects are
// skipped; with no "Colors" only the header is written.
QString PaletteCsvText(const Value &root)
{
    QString out = QStringLiteral("General") + kEol;
    for (qsizetype i = 0; i < root.size(); ++i) {
        const QString &key = root.keyAt(i);
        const Value &v = root.valueAt(i);
        if (key.compare(QLatin1String("Colors"), Qt::CaseInsensitive) == 0)
            continue;
        if (key.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 && v.isObject()) {
            for (qsizetype j = 0; j < v.size(); ++j)
                out += quoted(v.keyAt(j)) + QLatin1Char(';') + quoted(PaletteCsvValueText(v.valueAt(j))) + kEol;
        } else {
            out += quoted(key) + QLatin1Char(';') + quoted(PaletteCsvValueText(v)) + kEol;
        }
    }
    out += QStringLiteral("Colors") + kEol + PaletteCsvColumns().join(QLatin1Char(';')) + kEol;
    if (const Value *colors = root.member(QStringLiteral("Colors"))) {
        if (!colors->isArray())
            throw PaletteError(tr_("Invalid JSON type: \"Colors\" is not an array."));
        for (qsizetype i = 0; i < colors->size(); ++i)
            if (colors->at(i).isObject())
                out += exportLine(colors->at(i)) + kEol;
    }
    return out;
}

// The file must exist and hold a JSON object; the CSV is written as UTF-8 with a byte-order mark
// beside it, under the name ChangeFileExt gives.
QString ConvertLegendToCsv(const QString &jsonPaletteFile)
{
    if (!QFileInfo::exists(jsonPaletteFile))
        throw PaletteError(tr_("File not found: %1").arg(jsonPaletteFile));
    const jsontext::ParseResult parsed = jsontext::parseUtf8(readWhole(jsonPaletteFile));
    if (!parsed.ok || !parsed.value.isObject())
        throw PaletteError(tr_("Invalid JSON."));
    const QString csv = PaletteCsvText(parsed.value);
    const QString target = ChangeFileExt(jsonPaletteFile, QStringLiteral(".csv"));
    WriteFileWhole(target, jsontext::utf8WithBom(csv));
    return target;
}

// Parses in stages: leading blank lines; the "General" line; key;value lines up to "Colors"; the
// header on the very next line; then the data rows. Rows repeating an earlier main colour are
// dropped.
Value PaletteFromCsvText(const QString &csvText, const PaletteReadOptions &options)
{
    const QStringList lines = SplitTextLines(csvText);
    Value general = Value::object();
    Value colors = Value::array();

    qsizetype i = 0;
    while (i < lines.size() && isBlank(lines[i]))
        ++i;
    // The first non-blank line must be the General marker; otherwise nothing is read.
    if (i >= lines.size() || !isSectionLine(lines[i], "General"))
        throw PaletteError(kNoGeneral);
    // Reaching the end before a Colors line is an error.
    for (++i;; ++i) {
        if (i >= lines.size())
            throw PaletteError(kNoColors);
        if (isBlank(lines[i]))
            continue;
        if (isSectionLine(lines[i], "Colors"))
            break;
        // A line with only a key gets an empty value, stored as an empty string; cells after the
        // second are ignored, and lines whose key unquotes to nothing are skipped.
        QStringList fields = SplitPaletteCsvLine(lines[i]);
        if (fields.size() == 1)
            fields << QString();
        const QString key = UnquotePaletteCsvField(fields[0]);
        if (key.isEmpty())
            continue;
        general.insert(key, PaletteCsvValueToJson(UnquotePaletteCsvField(fields[1])));
    }
    // The header must be the line right after Colors; a blank line there is not skipped and fails
    // the required-column check.
    ++i;
    if (i >= lines.size())
        throw PaletteError(kNoHeader);
    // JsonType is kept when the CSV has one; JsonApp is always replaced by the fixed value.
    if (!general.contains(QStringLiteral("JsonType")))
        general.insert(QStringLiteral("JsonType"), Value::string(QStringLiteral("Palette")));
    general.removeAll(QStringLiteral("JsonApp"));
    general.insert(QStringLiteral("JsonApp"), Value::string(QStringLiteral("VMD")));

    QStringList header = SplitPaletteCsvLine(lines[i]);
    for (QString &h : header)
        h = UnquotePaletteCsvField(h).trimmed();
    // Maps each canonical name to the first header cell equal to it, ignoring case; unknown header
    // cells are ignored and columns may come in any order.
    QHash<QString, int> columns;
    for (const QString &name : PaletteCsvColumns())
        for (int c = 0; c < header.size(); ++c)
            if (header[c].compare(name, Qt::CaseInsensitive) == 0) {
                columns.insert(name, c);
                break;
            }
    // Only these five columns are required; any other missing column takes its default in
    // csvEntry.
    for (const char *required : {"colorPalette", "colorID", "colorColorR", "colorColorG", "colorColorB"})
        if (!columns.contains(QLatin1String(required)))
            throw PaletteError(kBadHeader);

    // Duplicate detection keys on the low 8 bits of each component packed as 0xRRGGBB, so
    // 255,128,0 gives 0xFF8000; the first row of a colour is kept.
    QSet<quint32> seen;
    for (++i; i < lines.size(); ++i) {
        if (isBlank(lines[i]))
            continue;
        CsvRow row{SplitPaletteCsvLine(lines[i]), columns};
        for (QString &f : row.fields)
            f = UnquotePaletteCsvField(f);
        const int R = row.integer("colorColorR", 0), G = row.integer("colorColorG", 0),
                  B = row.integer("colorColorB", 0);
        const quint32 key = quint32(R & 0xFF) << 16 | quint32(G & 0xFF) << 8 | quint32(B & 0xFF);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The position passed is the count of rows kept so far, so dropped duplicates leave no
        // gaps in symbolIndex.
        colors.append(csvEntry(row, R, G, B, int(colors.size()), options));
    }

    Value root = Value::object();
    root.insert(QStringLiteral("General"), general);
    root.insert(QStringLiteral("Colors"), colors);
    return root;
}

QByteArray FormatConvertedPaletteJson(const Value &root)
{
    return jsontext::utf8WithBom(jsontext::reindent(jsontext::compact(root, true)));
}

// The destination defaults to the CSV path with .json; the file-name members are set to match the
// destination before writing.
QString ConvertCsvToLegend(const QString &csvFile, const QString &destJsonFile, const PaletteReadOptions &options)
{
    if (!QFileInfo::exists(csvFile))
        throw PaletteError(QStringLiteral("Datei nicht gefunden: %1").arg(csvFile));
    Value root = PaletteFromCsvText(jsontext::fromUtf8SkipBom(readWhole(csvFile)), options);
    const QString dest =
        destJsonFile.trimmed().isEmpty() ? ChangeFileExt(csvFile, QStringLiteral(".json")) : destJsonFile;

    // Rebuild "General" with the file-name members the destination asks for.
    const Value &oldGeneral = *root.member(QStringLiteral("General"));
    // The General and Colors members dereferenced here always exist, since PaletteFromCsvText
    // inserts both.
    Value general = oldGeneral;
    const QString destName = QFileInfo(dest).fileName();
    // Both members are replaced only when the stored fileName differs, ignoring case; removing
    // before inserting puts them after the other General members. fullName is the name up to its
    // last dot, so My.Pal.json gives My.Pal.
    if (palettejson::ReadText(general, "fileName", QString()).compare(destName, Qt::CaseInsensitive) != 0) {
        general.removeAll(QStringLiteral("fileName"));
        general.removeAll(QStringLiteral("fullName"));
        general.insert(QStringLiteral("fileName"), Value::string(destName));
        general.insert(QStringLiteral("fullName"), Value::string(QFileInfo(dest).completeBaseName()));
    }
    Value out = Value::object();
    out.insert(QStringLiteral("General"), general);
    out.insert(QStringLiteral("Colors"), *root.member(QStringLiteral("Colors")));
    WriteFileWhole(dest, FormatConvertedPaletteJson(out));
    return dest;
}

// Returns empty without touching the disk when the destination does not exist.
QString BackupPaletteFile(const QString &destination, const QString &palettesPath)
{
    if (!QFileInfo::exists(destination))
        return QString();
    // cleanPath drops a trailing separator, so the backup folder is a sibling of the palettes
    // folder: /data/Palettes/ gives /data/PalettesBackup.
    const QString folder = QFileInfo(QDir::cleanPath(palettesPath)).dir().filePath(QStringLiteral("PalettesBackup"));
    if (!QDir().mkpath(folder))
        throw PaletteError(tr_("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    const QFileInfo info(destination);
    const QString name = info.fileName();
    // Splits at the last dot so only the final extension moves behind the counter: Pal.v2.json
    // tries Pal.v2.json, then Pal.v2_1.json, Pal.v2_2.json; a name without a dot gets no
    // extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    QDir dir(folder);
    QString candidate = dir.filePath(base + ext);
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1_%2%3").arg(base).arg(n).arg(ext));
    // QFile::copy does not overwrite an existing file; the loop above has already picked a free
    // name.
    QFile source(destination);
    if (!source.copy(candidate))
        throw PaletteError(tr_("Cannot back up %1: %2").arg(QDir::toNativeSeparators(destination),
                                                                       source.errorString()));
    return candidate;
}

// A dot counts only if it comes after the last / or \, so dir.v2/file gives dir.v2/file.csv while
// a.json gives a.csv.
QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? path.left(dot) : path) + ext;
}
