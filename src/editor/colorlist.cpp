/*
 * Decides which design colours the list beside the chart shows and in what order.
 * BuildColorSymbols makes entries from the size-9 symbol cache, filtered by the palette.
 * SortColorSymbols orders them through ColorInfoLess after looking each colour up in the design
 * once. AddColorSymbolEntry and RemoveColorSymbolEntry keep an already built list in step as
 * single colours gain their first stitch or lose their last one. The global ColorSortMode starts
 * at palette order.
 */
#include "editor/colorlist.h"

#include <algorithm>
#include <cmath>

#include "document/base/numeric.h"
#include "document/base/textcodec.h"
#include "document/base/utils.h"

quint8 ColorSortMode = csPalette;

// Rounds up, so a fractional count such as 0.25 shows as 1.
qint64 ShownColorCount(double count) { return qint64(std::ceil(count)); }

namespace {

// Three-way comparison for the number mode. Ids that parse as integers come before those that do
// not, and parsed ids order by value, so "7" comes before "12". Everything else falls to a
// character-code comparison.
int compareNumbers(const QString &a, const QString &b)
{
    int na = 0;
    int nb = 0;
    const bool aNum = textcodec::parseInt(a, &na);
    const bool bNum = textcodec::parseInt(b, &nb);
    if (aNum != bNum)
        return aNum ? -1 : 1;
    if (aNum && na != nb)
        return na < nb ? -1 : 1;
    // Same value written differently ("07", "7"), or two identifiers.
    return a.compare(b, Qt::CaseSensitive);
}

}  // namespace

bool ColorInfoLess(const TColorInfo &a, const TColorInfo &b, int mode, int nameLanguage)
{
    switch (mode) {
    case csName:
        // Both names are upper-cased first, so letter case only matters where toUpper leaves it.
        return GetColorDisplayName(a, nameLanguage).toUpper().compare(GetColorDisplayName(b, nameLanguage).toUpper(),
                                                                      Qt::CaseSensitive) < 0;
    case csNumber:
        return compareNumbers(a.colorID, b.colorID) < 0;
    case csUsage:
        if (a.colorCount != b.colorCount)
            return a.colorCount > b.colorCount;
        return a.orderID < b.orderID;
    default:
        return a.orderID < b.orderID;
    }
}

void SortColorSymbols(QList<TColorSymbols> &list, int mode, const TColorInfoDict &colors, int nameLanguage)
{
    // Look every colour up once; the comparison then works on the records.
    std::vector<std::pair<const TColorInfo *, TColorSymbols>> rows;
    rows.reserve(size_t(list.size()));
    for (const TColorSymbols &e : list)
        rows.emplace_back(colors.find(e.Color), e);
    // A colour the design lacks has a null record pointer. Such entries compare after every found
    // one and equal to each other, so stable_sort keeps them in their old order at the end.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &x, const auto &y) {
        if (!x.first || !y.first)
            return x.first && !y.first;
        return ColorInfoLess(*x.first, *y.first, mode, nameLanguage);
    });
    // The list is rebuilt from the sorted pairs, moving each entry back.
    list.clear();
    for (auto &r : rows)
        list.append(std::move(r.second));
}

QList<TColorSymbols> BuildColorSymbols(const TColorInfoDict &colors, const TColorInfoDict *palette, int series,
                                       bool allColors, const TSymbolBitmapDict &size9,
                                       const TSymbolCharFn &symbolChar)
{
    QList<TColorSymbols> list;
    if (!palette)
        return list;
    // Iteration follows the cache's key order. A key is kept only when the palette holds it, its
    // active flag equals 1 and, for a non-negative series, its series marker matches.
    for (const auto &[key, bitmap] : size9) {
        const TColorInfo *inPalette = palette->find(key);
        if (!inPalette || inPalette->active != 1 || (series >= 0 && inPalette->colorSeriesMarker != series))
            continue;
        if (!allColors && !bitmap)
            continue;
        TColorSymbols e;
        e.Color = key;
        e.SymbolBitmap = bitmap;
        // Weight starts at 0, and the symbol fields stay default when the design has no record for
        // the colour or its symbolIndex is -1. An empty symbolChar gives a null character.
        e.SymbolWeight = 0;
        const TColorInfo *info = colors.find(key);
        if (info && info->symbolIndex != -1) {
            e.Symbol = symbolChar ? symbolChar(info->symbolIndex) : QChar();
            e.SymbolFont = info->symbolFont;
            e.SymbolWeight = info->symbolWeight;
            e.SymbolColor = info->symbolColor;
            e.SymbolVariantColor = info->symbolVariantColor;
            e.SymbolVariant = info->symbolVariant;
        }
        list.append(e);
    }
    return list;
}

void AddColorSymbolEntry(QList<TColorSymbols> &list, TColor32 key, const TColorInfo &info, bool allColors,
                         const TSymbolBitmap &bitmap9, QChar symbol)
{
    // With all colours shown, every entry of the key is refreshed, but its font, weight and
    // variant keep their values. Nothing is appended when no entry matches.
    if (allColors) {
        for (TColorSymbols &e : list) {
            if (e.Color != key)
                continue;
            e.Symbol = symbol;
            e.SymbolColor = info.symbolColor;
            e.SymbolVariantColor = info.symbolVariantColor;
            e.SymbolBitmap = bitmap9;
        }
        return;
    }
    // Duplicate guard: a colour already listed is left as it is.
    if (std::any_of(list.cbegin(), list.cend(), [&](const TColorSymbols &e) { return e.Color == key; }))
        return;
    TColorSymbols e;
    e.Color = key;
    e.Symbol = symbol;
    e.SymbolFont = info.symbolFont;
    e.SymbolWeight = info.symbolWeight;
    e.SymbolColor = info.symbolColor;
    e.SymbolVariantColor = info.symbolVariantColor;
    e.SymbolVariant = info.symbolVariant;
    e.SymbolBitmap = bitmap9;
    list.append(e);
}

bool RemoveColorSymbolEntry(QList<TColorSymbols> &list, TColor32 key, bool allColors)
{
    // Only the first entry with the key is touched. The loop returns right after it, so removeAt
    // never shifts an index still to be visited.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].Color != key)
            continue;
        if (allColors)
            list[i].SymbolBitmap.reset();
        else
            list.removeAt(i);
        return true;
    }
    return false;
}
