#pragma once
// Which symbols of the symbol set count as taken in the symbol chooser, and
// when its OK may be pressed.
#include <QList>

#include "document/base/types.h"

class SymbolChoice {
public:
    // Grid of the chooser: 35 columns by 22 rows.
    static constexpr int Columns = 35;
    static constexpr int Rows = 22;

    int symbolCount = 0;          // symbols in the set
    QList<qint32> charsUsed;      // the set's own used flags, the fallback
    QList<int> usedCounts;        // per symbol index; empty until prepared
    bool allowUsedSymbols = false;
    int initialSymbolIndex = -1;

    // Counts from the design: the set's used flags.
    void prepareFromDesign(const QList<qint32> &flags);
    // Counts from a palette: entries per symbol index within the set.
    void prepareFromPalette(const QList<TColorInfo> *palette);
    bool isSymbolUsed(int index) const;
    // The cell the chooser starts on.
    int startIndex() const;
    // Whether OK may confirm the symbol at index.
    bool okEnabled(int index) const;
};
