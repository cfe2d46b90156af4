/*
 * Keeps per-symbol use counts for the symbol chooser, filled from design flags or from a palette,
 * and answers whether a symbol is taken and whether OK may confirm it.
 */
#include "palettes/symbolchoice.h"

void SymbolChoice::prepareFromDesign(const QList<qint32> &flags)
{
    // fill resizes to symbolCount, so symbolCount must be set first; flags beyond it are ignored.
    usedCounts.fill(0, symbolCount);
    for (int i = 0; i < symbolCount && i < flags.size(); ++i)
        usedCounts[i] = flags[i];
}

void SymbolChoice::prepareFromPalette(const QList<TColorInfo> *palette)
{
    usedCounts.fill(0, symbolCount);
    if (!palette)
        return;
    for (const TColorInfo &e : *palette)
        if (e.symbolIndex >= 0 && e.symbolIndex < symbolCount)
            ++usedCounts[e.symbolIndex];
}

bool SymbolChoice::isSymbolUsed(int index) const
{
    if (index < 0)
        return false;
    // Before either prepare call the counts are empty and the set's own flags decide.
    if (usedCounts.isEmpty())
        return index < charsUsed.size() && charsUsed[index] > 0;
    return index < usedCounts.size() && usedCounts[index] > 0;
}

int SymbolChoice::startIndex() const
{
    // An index outside 0..symbolCount-1 starts on cell 0.
    return initialSymbolIndex < 0 || initialSymbolIndex > symbolCount - 1 ? 0 : initialSymbolIndex;
}

bool SymbolChoice::okEnabled(int index) const
{
    return index >= 0 && index < symbolCount && (!isSymbolUsed(index) || allowUsedSymbols);
}
