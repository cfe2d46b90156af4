#pragma once
// The symbol set of the open design: its symbol characters in order, the font
// to draw them with, which symbols a design colour carries, and the rendered
// symbol bitmaps per font size and design colour.
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

#include "document/base/colortypes.h"
#include "document/base/ordereddict.h"
#include "document/base/types.h"

// One rendered symbol; shared with the colour list, which keeps references.
using TSymbolBitmap = std::shared_ptr<QImage>;
// Design colour -> its symbol bitmap, nullptr while the colour has no stitches.
using TSymbolBitmapDict = OrderedDict<TColor32, TSymbolBitmap>;

class TCharacters {
public:
    // The font sizes the cache holds.
    static constexpr int MinCacheSize = 4;
    static constexpr int MaxCacheSize = 11;

    explicit TCharacters(const QString &characters);
    ~TCharacters();
    TCharacters(const TCharacters &) = delete;
    TCharacters &operator=(const TCharacters &) = delete;

    // The symbol at 1-based position AIndex; the character 0 when there is none.
    // A position past the end also tells the user through the info box.
    QChar SafeGetChar(int AIndex) const;
    // A new bitmap with the colour's symbol at that font size. Throws
    // std::out_of_range when the design has no such colour.
    TSymbolBitmap CharToBitmap(TColor32 Color, int FontSize) const;
    // Applies the current font settings again: rebuilds the cache and the colour list.
    void Rebuild();
    void clearCharsused();

    const QString &CharsName() const { return FCharsName; }
    void setCharsName(const QString &Value);
    const TFontSettings &FontSettings() const { return FFontSettings; }
    // Stores the settings and rebuilds the symbol cache (RebuildSymbolCache).
    void setFontSettings(const TFontSettings &Value);

    // Text colour of a symbol on a colour: white on dark colours, near-black on light ones.
    static TColor SymbolTextColor(TColor32 Color);
    // Size of the bitmaps at one font size: 2 x size - 1 high, as wide as the symbol.
    static int BitmapHeight(int FontSize) { return 2 * FontSize - 1; }

    // Public as the rest of the program reads and writes them directly.
    TFontSettings FFontSettings;
    QString ffontname;
    QMap<int, TSymbolBitmapDict> dic;  // font size 4..11 -> design colour -> bitmap
    int ffontcharset = 0;
    QString FCharsName;
    int fwidth = 0;
    int fheight = 0;
    QString fcharacterslist;  // symbol index i is fcharacterslist[i]
    QList<qint32> CharsUsed;  // 1 while a design colour carries the symbol

private:
    void RebuildSymbolCache();
};

// The text the info box shows when a design needs more symbols than the set has.
QString SymbolsExhaustedMessage();
