/*
 * Builds the legend list of a design. Fill first walks the colour table and adds a cross-stitch
 * entry per colour with a positive count, then sums back-stitch and Rhodes-stitch segments per
 * colour in a second dictionary whose entries are appended after all cross entries. The document
 * overload only gathers the open design's lists into a UsedColorsSource and calls the general
 * Fill. SortByIdOrName reorders the finished list by colour number through ColorIdLess, and
 * CalcColorAmount turns an entry's count into thread length.
 */
#include "palettes/usedcolors.h"

#include <algorithm>
#include <cmath>

#include "document/base/ordereddict.h"
#include "document/base/utils.h"
#include "document/design/designmodel.h"
#include "document/symbols/characters.h"

namespace {

// Copies the fields that cross and back entries share; Count and ColorType are left for the caller
// to set.
TMyColor entryOf(TColor32 key, const TColorInfo &info, const UsedColorsSource &source)
{
    TMyColor e;
    e.Color = key;
    e.Name = GetColorDisplayName(info, source.colorNameLanguage);
    e.Symbol = UsedColorSymbol(source.chars, info.symbolIndex);
    e.SymbolColor = info.symbolColor;
    e.symbolVariant = info.symbolVariant;
    e.symbolVariantColor = info.symbolVariantColor;
    e.colorSeriesMarker = info.colorSeriesMarker;
    return e;
}

// Segment length in the units of the stitch points, rounded down; the differences are taken in 64
// bits so the squares cannot overflow int. A segment from (0,0) to (3,4) gives 5.
double halfCellLength(const TBackStitch &b)
{
    const qint64 dx = qint64(b.ToPoint.x()) - b.FromPoint.x();
    const qint64 dy = qint64(b.ToPoint.y()) - b.FromPoint.y();
    return std::floor(std::sqrt(double(dx * dx + dy * dy)));
}

}  // namespace

// Numbers that parse as 32-bit integers come first, by value; the rest by
// their characters. Mixed pairs thereby get a consistent order.
bool ColorIdLess(const QString &a, const QString &b)
{
    // For "2", "10" and "A": 2 comes before 10 by value, and "10" comes before "A" because only
    // "10" parses; compared as text alone, "10" would come before "2".
    bool okA = false, okB = false;
    const int na = a.toInt(&okA);
    const int nb = b.toInt(&okB);
    if (okA && okB)
        return na < nb;
    if (okA != okB)
        return okA;
    return a < b;
}

QString UsedColorSymbol(const TCharacters *chars, int symbolIndex)
{
    // An index outside the character list, or no list at all, gives an empty symbol instead of an
    // out-of-range read.
    if (!chars || symbolIndex < 0 || symbolIndex >= chars->fcharacterslist.size())
        return QString();
    return QString(chars->fcharacterslist.at(symbolIndex));
}

void TUsedColors::Fill(const UsedColorsSource &source)
{
    clear();
    if (!source.colors)
        return;
    for (const auto &[key, info] : *source.colors) {
        // Each back stitch takes half a stitch off the colour count: 4 stitches with 2 back
        // stitches give 4 - 0.5*2 = 3. A colour left at 0 or below gets no cross entry.
        const double c = info.colorCount - 0.5 * info.backStitchesCount;
        if (c > 0) {
            TMyColor e = entryOf(key, info, source);
            e.Count = c;
            e.ColorType = ctCross;
            append(e);
        }
    }
    // One entry per colour key, so repeated stitches of one colour add to a single back entry.
    OrderedDict<TColor32, TMyColor> back;
    auto addBack = [&](TColor color, const TBackStitch &b) {
        const TColor32 key = ColorKey(color);
        // The count grows by half the floored segment length: a segment of length 5 adds 2.5.
        const double cells = halfCellLength(b) * 0.5;
        if (TMyColor *e = back.find(key)) {
            e->Count += cells;
            return;
        }
        // source.colors is not null here, because Fill returned before this when it was.
        const TColorInfo *info = source.colors->find(key);
        if (!info)  // a stitch of a colour the design lost: nothing to report it under
            return;
        TMyColor e = entryOf(key, *info, source);
        e.Count = cells;
        e.ColorType = ctBack;
        back.add(key, e);
    };
    if (source.backStitches)
        for (const TBackStitch &b : *source.backStitches)
            addBack(b.Color, b);
    // Rhodes segments are counted under the Rhodes stitch's colour, not each segment's own Color;
    // null entries in the list are skipped.
    if (source.rhodes)
        for (const TRhodePtr &r : *source.rhodes)
            if (r)
                for (const TBackStitch &b : r->stitches)
                    addBack(r->color, b);
    for (const auto &[key, e] : back)
        append(e);
}

void TUsedColors::Fill(const TStitch &doc, const DesignModel &design)
{
    UsedColorsSource s;
    s.colors = &doc.Colors;
    s.chars = doc.chars.get();
    s.backStitches = &design.DesignBackStitches;
    s.rhodes = &design.DesignRhodes;
    s.colorNameLanguage = doc.ColorNameLanguage;
    Fill(s);
}

void TUsedColors::SortByIdOrName(const TColorDictionary &colors)
{
    auto idOf = [&colors](const TMyColor &e) {
        const TColorInfo *info = colors.find(e.Color);
        return info ? info->colorID : QString();
    };
    // stable_sort keeps the fill order of entries with equal numbers, so a colour's cross entry
    // stays ahead of its back entry.
    std::stable_sort(begin(), end(), [&](const TMyColor &a, const TMyColor &b) { return ColorIdLess(idOf(a), idOf(b)); });
}

double CalcColorAmount(double Count, TColorType ColorType, double baseLen, double len, double backlen)
{
    // baseLen is added once per entry whatever the count; the thread part uses len for cross and
    // backlen for back entries. Count 10, len 0.5, baseLen 2 gives 200 + 500 = 700.
    const double base = 100 * baseLen;
    const double thread = ColorType == ctCross ? Count * len * 100 : Count * backlen * 100;
    return base + thread;
}

double CalcColorAmount(double Count, TColorType ColorType)
{
    // With no open document there are no factors, so the amount is 0.
    if (!StitchDoc)
        return 0.0;
    return CalcColorAmount(Count, ColorType, StitchDoc->baseLen, StitchDoc->len, StitchDoc->backlen);
}
