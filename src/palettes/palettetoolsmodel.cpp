/*
 * Makes bulk changes to a palette held as a list of TColorInfo. It merges chosen data from a
 * palette JSON, matching colours by colour number and series; sets a symbol variant or preview
 * settings for one series; and recomputes symbol colours. An import runs ImportPaletteFile, then
 * the parser, then ImportPaletteData, which indexes the document's colours by PaletteMatchKey and
 * merges them into a copy of the palette. Each bulk change returns how many entries really
 * changed.
 */
#include "palettes/palettetoolsmodel.h"

#include <QFile>
#include <QHash>

#include "document/object/documentobserver.h"
#include "document/palettes/palettecolorrules.h"
#include "document/palettes/palettefile.h"

using jsontext::Value;
using namespace palettejson;

QString PaletteMatchKey(const QString &colorID, int seriesMarker)
{
    // Only ASCII A–Z is lowered by adding 32: " DMC310 " with marker 2 gives "dmc310|2"; other
    // letters keep their case, so matching ignores case only for ASCII.
    QString key = colorID.trimmed() + QLatin1Char('|') + QString::number(seriesMarker);
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return key;
}

namespace {

// Messages reach the user whole in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

// A member that is present but not an array throws; otherwise ReadTriple decides, and when it
// fails the target keeps its old colour.
bool takeColor(const Value &e, const char *key, TColor32 *target)
{
    const Value *v = e.member(QLatin1String(key));
    if (v && !v->isArray())
        throw PaletteError(tr_("Invalid JSON type (%1)").arg(QLatin1String(key)));
    TColor32 c;
    if (!ReadTriple(v, &c))
        return false;
    *target = c;
    return true;
}

// A blank or whitespace-only name never overwrites the palette's name.
void takeName(const Value &e, const char *key, QString *target)
{
    const QString name = ReadText(e, key, QString());
    if (!name.trimmed().isEmpty())
        *target = name;
}

}  // namespace

PaletteImportResult ImportPaletteData(QList<TColorInfo> &palette, const Value &root, const PaletteImportChoice &choice,
                                      TCharMapping mapping)
{
    if (!root.isObject())
        throw PaletteError(tr_("Invalid JSON type (document)"));
    const Value *colors = root.member(QStringLiteral("Colors"));
    if (!colors)
        throw PaletteError(tr_("No \"Colors\" array in JSON."));
    if (!colors->isArray())
        throw PaletteError(tr_("Invalid JSON type (Colors)"));
    // Every entry is checked for being an object before anything is merged, so a bad entry throws
    // with the palette untouched; entries with a blank colorID are not indexed and match nothing.
    QHash<QString, const Value *> byKey;
    for (qsizetype i = 0; i < colors->size(); ++i) {
        const Value &e = colors->at(i);
        if (!e.isObject())
            throw PaletteError(tr_("Invalid JSON type (Colors entry)"));
        const QString id = ReadText(e, "colorID", QString());
        if (!id.trimmed().isEmpty())
            byKey.insert(PaletteMatchKey(id, ReadInt(e, "colorSeriesMarker", 0)), &e);  // the last one wins
    }

    // Because takeColor can still throw in the loop below, the work is done on a copy and written
    // back only at the end.
    QList<TColorInfo> merged = palette;  // committed only when every entry could be merged
    PaletteImportResult result;
    result.total = int(merged.size());
    for (int i = 0; i < merged.size(); ++i) {
        TColorInfo &entry = merged[i];
        const Value *found = byKey.value(PaletteMatchKey(entry.colorID, entry.colorSeriesMarker));
        if (!found)
            continue;
        const Value &e = *found;
        // The snapshot lets operator== decide whether this entry counts as changed.
        const TColorInfo before = entry;
        if (choice.nameDE)
            takeName(e, "colorNameDE", &entry.colorNameDE);
        if (choice.nameEN)
            takeName(e, "colorNameEN", &entry.colorNameEN);
        if (choice.nameFR)
            takeName(e, "colorNameFR", &entry.colorNameFR);
        if (choice.rgbValues)
            takeColor(e, "colorColor", &entry.matchColor);
        // Members missing from the file take the defaults given here, e.g. weight 1 and active 1,
        // rather than keeping the palette's values.
        if (choice.symbolSettings) {
            const int index = ReadInt(e, "symbolIndex", -1);
            entry.symbolVariant = ReadInt(e, "symbolVariant", 0);
            entry.symbolCode = quint16(ReadInt(e, "symbolCode", 0));
            entry.symbolFont = ReadText(e, "symbolFont", QStringLiteral("BrandelArtSymbols200"));
            entry.symbolWeight = quint16(ReadInt(e, "symbolWeight", 1));
            entry.active = ReadInt(e, "active", 1);
            // With dynamic mapping the index is cleared to -1; otherwise the file's index is used
            // when it is at least 0, else the entry's position, so a missing index at position 4
            // gives 4.
            entry.symbolIndex = mapping == cmDynamic ? -1 : (index >= 0 ? index : i);
            takeColor(e, "symbolColor", &entry.symbolColor);
            takeColor(e, "symbolVariantColor", &entry.symbolVariantColor);
        }
        // An entry with a partner counts as matched even when no data group was chosen.
        ++result.matched;
        if (!(entry == before))
            ++result.changed;
    }
    palette = merged;
    return result;
}

PaletteImportResult ImportPaletteFile(QList<TColorInfo> &palette, const QString &path,
                                      const PaletteImportChoice &choice, TCharMapping mapping)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PaletteError(tr_("Cannot read %1: %2").arg(path, f.errorString()));
    constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;
    if (f.size() > kMaxBytes)
        throw PaletteError(tr_("Invalid JSON file."));
    const jsontext::ParseResult parsed = jsontext::parseUtf8(f.readAll());
    if (!parsed.ok)
        throw PaletteError(tr_("Invalid JSON file."));
    return ImportPaletteData(palette, parsed.value, choice, mapping);
}

int ChangeSeriesSymbolVariant(QList<TColorInfo> &palette, int seriesID, int variant)
{
    int changed = 0;
    for (TColorInfo &e : palette)
        if (e.colorSeriesMarker == seriesID && e.symbolVariant != variant) {
            e.symbolVariant = variant;
            ++changed;
        }
    return changed;
}

int ChangeSeriesRealPreview(QList<TColorInfo> &palette, int seriesID, int shape, int effect)
{
    int changed = 0;
    for (TColorInfo &e : palette) {
        if (e.colorSeriesMarker != seriesID)
            continue;
        bool any = false;
        // -1 leaves that setting alone; an entry counts once even when both shape and effect
        // change.
        if (shape != -1 && e.colorRealPreviewPicIndex != shape) {
            e.colorRealPreviewPicIndex = shape;
            any = true;
        }
        if (effect != -1 && e.colorEffectGlitter != effect) {
            e.colorEffectGlitter = effect;
            any = true;
        }
        changed += any ? 1 : 0;
    }
    return changed;
}

int OptimizeSymbolColors(QList<TColorInfo> &palette, int bwDecisionLevel)
{
    int changed = 0;
    // Runs over every entry, whatever its series; an entry counts as changed when either of its
    // two colours differs.
    for (TColorInfo &e : palette) {
        const TColor c = KeyColor(e.matchColor);
        const TColor32 symbol = ColorKey(PaletteSymbolColor(c, bwDecisionLevel));
        const TColor32 variant = ColorKey(PaletteAutoVariantColor(c, e.symbolVariant, bwDecisionLevel));
        if (symbol != e.symbolColor || variant != e.symbolVariantColor) {
            e.symbolColor = symbol;
            e.symbolVariantColor = variant;
            ++changed;
        }
    }
    return changed;
}

// A list position is the stored effect value, so the order must not change.
QStringList RealPreviewEffectNames()
{
    return {QStringLiteral("No Effect"),   QStringLiteral("Aurora Star"),          QStringLiteral("Metallic Star"),
            QStringLiteral("Metallic Star Strong"), QStringLiteral("Glow"),        QStringLiteral("Glitter Dots"),
            QStringLiteral("Glitter Rainbow Dots"), QStringLiteral("Fairy Dust")};
}
