#pragma once
// The used colours of a design with how much of each is stitched: the data
// behind every legend (printing and the legend exports).
#include <QList>
#include <QString>

#include "document/base/types.h"
#include "document/object/stitch.h"

class TCharacters;
class DesignModel;

enum TColorType { ctCross = 0, ctBack = 1 };

struct TMyColor {
    QString Name;
    TColor32 Color;  // the design colour key ($00BBGGRR)
    QString Symbol;
    double Count = 0.0;  // stitches (cross) or cells of back stitch (back)
    TColor32 SymbolColor;
    int symbolVariant = 0;
    TColor32 symbolVariantColor;
    TColorType ColorType = ctCross;
    int colorSeriesMarker = 0;
};

// What the statistics read of a design.
struct UsedColorsSource {
    const TColorDictionary *colors = nullptr;
    const TCharacters *chars = nullptr;
    const QList<TBackStitch> *backStitches = nullptr;
    const QList<TRhodePtr> *rhodes = nullptr;
    int colorNameLanguage = 0;
};

class TUsedColors : public QList<TMyColor> {
public:
    // Cross-stitch entries first (colour table order), then one back-stitch
    // entry per colour that has back stitches or Rhodes stitches.
    void Fill(const UsedColorsSource &source);
    // The open design of the document object and the given element lists.
    void Fill(const TStitch &doc, const DesignModel &design);
    // By colour number: numeric numbers first by value, the others by text.
    void SortByIdOrName(const TColorDictionary &colors);
};

// Thread amount in centimetres for one legend entry.
double CalcColorAmount(double Count, TColorType ColorType, double baseLen, double len, double backlen);
// The same with the factors of the open document.
double CalcColorAmount(double Count, TColorType ColorType);

// The symbol of a colour's symbol index; empty when it has none.
QString UsedColorSymbol(const TCharacters *chars, int symbolIndex);

// Colour numbers in legend order: whole numbers first by value, then the others by their characters.
bool ColorIdLess(const QString &a, const QString &b);
