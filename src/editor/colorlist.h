#pragma once
// The rules of the colour list beside the chart, free of widgets: which design
// colours it lists, in which order, and how single entries follow colours
// that come into or go out of use.
#include <QList>
#include <functional>

#include "document/symbols/characters.h"
#include "document/base/ordereddict.h"
#include "document/base/types.h"

// The sort order of the colour list (index of the "Sorting:" choice).
enum TColorSortMode : quint8 { csPalette = 0, csName = 1, csNumber = 2, csUsage = 3 };
extern quint8 ColorSortMode;

using TColorInfoDict = OrderedDict<TColor32, TColorInfo>;
// The symbol character of a design colour's symbol index (0-based), 0 when none.
using TSymbolCharFn = std::function<QChar(int symbolIndex)>;

// A colour count as the list shows it: rounded up to a whole number.
qint64 ShownColorCount(double count);

// Whether A comes strictly before B in the sort mode. A total order: the
// number mode puts every whole-number id before the others (numbers by value,
// the rest by character codes) and the usage mode compares exact counts, so
// that equal keys are only ever equal colours' keys.
bool ColorInfoLess(const TColorInfo &a, const TColorInfo &b, int mode, int nameLanguage);
// Sorts the list stably by the mode; entries whose colour the design lacks go last.
void SortColorSymbols(QList<TColorSymbols> &list, int mode, const TColorInfoDict &colors, int nameLanguage);

// The list for the design: one entry per key of the size-9 symbol cache whose
// colour the palette holds as active (and in the series unless `series` is
// negative); with `allColors` false only colours whose cached bitmap exists.
// A null palette gives an empty list. The list is not sorted.
QList<TColorSymbols> BuildColorSymbols(const TColorInfoDict &colors, const TColorInfoDict *palette, int series,
                                       bool allColors, const TSymbolBitmapDict &size9,
                                       const TSymbolCharFn &symbolChar);

// A colour got its first stitch: with all colours shown its entries take the
// record's symbol, symbol colours and bitmap; with only used colours a new
// entry is appended unless the colour already has one.
void AddColorSymbolEntry(QList<TColorSymbols> &list, TColor32 key, const TColorInfo &info, bool allColors,
                         const TSymbolBitmap &bitmap9, QChar symbol);
// A colour lost its last stitch: its first entry loses its bitmap (all colours
// shown) or leaves the list (only used colours). True when an entry was found.
bool RemoveColorSymbolEntry(QList<TColorSymbols> &list, TColor32 key, bool allColors);
