#pragma once
// The fixed table of the Aida palette: the sixteen Aida glyphs of the symbol
// font on pairs of ten colours that stay legible on each other.
#include <QList>

#include "document/base/colortypes.h"

struct TAidySymbolInfo {
    qint32 ID = 0;
    quint16 SymbolCode = 0;
    TColor SymbolColor;
    TColor BackgroundColor;
};

// The ten colours of the table, in table order.
extern const TColor AidaColors[10];
inline constexpr quint16 AidaFirstSymbolCode = 1360;  // U+0550
inline constexpr int AidaSymbolCount = 16;

TAidySymbolInfo MakeAidySymbolInfo(qint32 ID, quint16 SymbolCode, TColor SymbolColor, TColor BackgroundColor);
// Whether two colour indexes (either order) make a pair the table leaves out.
bool AidaPairLeftOut(int a, int b);
// A new table on every call: 1225 entries, IDs from 0 in table order.
QList<TAidySymbolInfo> GetAidySymbolInfos();

// Grid of the Aida window: 45 columns, entry i at (i mod 45, i div 45).
inline constexpr int AidaGridColumns = 45;
int AidaGridRows(int entries);
// The glyph's font height (negative: a character height in pixels) and its
// upward shift for a cell of height H.
int AidaGlyphFontHeight(int cellHeight);
int AidaGlyphShift(int cellHeight);
