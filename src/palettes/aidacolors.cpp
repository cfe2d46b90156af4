/*
 * Builds the fixed Aida symbol table by pairing each of the ten colours as background with each as
 * symbol colour, skipping the left-out pairs. Two different colours get all sixteen glyphs. Two
 * equal colours get one plain cell, except white. Helpers give the window's row count and the
 * glyph's font metrics for a cell height.
 */
#include "palettes/aidacolors.h"

#include "document/base/numeric.h"

#include <algorithm>
#include <utility>

const TColor AidaColors[10] = {
    TColor(0xFFFFFFu), TColor(0xFFD94Du), TColor(0x00FFFFu), TColor(0x00AA00u), TColor(0x90FF90u),
    TColor(0xFF0000u), TColor(0x0000FFu), TColor(0xFFB1FFu), TColor(0xE22B8Au), TColor(0x00A5FFu),
};

namespace {

// Pairs whose contrast is too weak to read a symbol.
constexpr std::pair<int, int> LeftOut[] = {{0, 2}, {1, 4}, {2, 4}, {3, 4}, {5, 8}, {6, 8}, {7, 9}};

}  // namespace

TAidySymbolInfo MakeAidySymbolInfo(qint32 ID, quint16 SymbolCode, TColor SymbolColor, TColor BackgroundColor)
{
    TAidySymbolInfo info;
    info.ID = ID;
    info.SymbolCode = SymbolCode;
    info.SymbolColor = SymbolColor;
    info.BackgroundColor = BackgroundColor;
    return info;
}

// Sorting the two indexes first lets (4, 1) match the stored {1, 4}, so the table needs each pair
// only once.
bool AidaPairLeftOut(int a, int b)
{
    const std::pair<int, int> p{std::min(a, b), std::max(a, b)};
    return std::find(std::begin(LeftOut), std::end(LeftOut), p) != std::end(LeftOut);
}

QList<TAidySymbolInfo> GetAidySymbolInfos()
{
    QList<TAidySymbolInfo> out;
    // 90 ordered pairs of different colours less the 14 ordered forms of the seven left-out pairs
    // give 76; 76 × 16 glyphs = 1216, plus 9 plain cells = 1225.
    out.reserve(1225);
    qint32 id = 0;
    for (int b = 0; b < 10; ++b) {
        for (int s = 0; s < 10; ++s) {
            // The left-out check comes first, but no left-out pair has two equal indexes, so plain
            // cells are never dropped by it.
            if (AidaPairLeftOut(s, b))
                continue;
            if (s != b) {
                for (int k = 0; k < AidaSymbolCount; ++k)
                    out << MakeAidySymbolInfo(id++, quint16(AidaFirstSymbolCode + k), AidaColors[s], AidaColors[b]);
            } else if (b != 0) {
                // A plain cell of one colour; white has none.
                out << MakeAidySymbolInfo(id++, AidaFirstSymbolCode, AidaColors[b], AidaColors[b]);
            }
        }
    }
    return out;
}

int AidaGridRows(int entries)
{
    // Rounds up and never returns fewer than one row: 1225 entries give (1225 + 44) / 45 = 28
    // rows, and 0 entries still give 1.
    return std::max(1, (entries + AidaGridColumns - 1) / AidaGridColumns);
}

int AidaGlyphFontHeight(int cellHeight)
{
    // Cells under 8 pixels are treated as 8, so the glyph never shrinks below -11; a cell of 10
    // gives -14.
    return -num::RoundInt(1.4 * std::max(cellHeight, 8));
}

int AidaGlyphShift(int cellHeight)
{
    // A cell of 20 gives RoundInt(-2.4) = -2.
    return num::RoundInt(-0.12 * cellHeight);
}
