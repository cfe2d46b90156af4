#pragma once
// Changes to a whole palette at once: data merged in from another palette
// file, a symbol variant or realistic-preview settings given to one colour
// series, and the recommended symbol colours for every entry.
#include <QList>
#include <QString>

#include "document/base/jsontext.h"
#include "document/base/types.h"

struct PaletteImportChoice {
    bool symbolSettings = false;
    bool rgbValues = false;
    bool nameEN = false;
    bool nameDE = false;
    bool nameFR = false;
};

struct PaletteImportResult {
    int matched = 0;  // entries of the open palette that found a partner
    int changed = 0;  // entries whose data really changed
    int total = 0;    // entries of the open palette
};

// Colour number trimmed, "|", series ID, ASCII letters lower-cased.
QString PaletteMatchKey(const QString &colorID, int seriesMarker);
// Merges the chosen data of a parsed palette document into `palette`. The
// palette is changed only when the whole document could be used: a document
// that is no object, "Colors" that is no array of objects, or a colour member
// of a chosen group that is present but no array throws PaletteError and
// leaves the palette as it was. A document without "Colors" throws the
// "No "Colors" array in JSON." error.
PaletteImportResult ImportPaletteData(QList<TColorInfo> &palette, const jsontext::Value &root,
                                      const PaletteImportChoice &choice, TCharMapping mapping);
// The same from a file; text that is no JSON throws "Invalid JSON file.".
PaletteImportResult ImportPaletteFile(QList<TColorInfo> &palette, const QString &path,
                                      const PaletteImportChoice &choice, TCharMapping mapping);

// Every entry of the series gets the variant; returns the entries changed.
int ChangeSeriesSymbolVariant(QList<TColorInfo> &palette, int seriesID, int variant);
// Shape and effect (-1: no change) for every entry of the series; returns the entries changed.
int ChangeSeriesRealPreview(QList<TColorInfo> &palette, int seriesID, int shape, int effect);
// Symbol colour black or white and the automatic variant colour for every entry;
// returns the entries changed.
int OptimizeSymbolColors(QList<TColorInfo> &palette, int bwDecisionLevel);

// The realistic-preview effects in the order the lists show them (value = position).
QStringList RealPreviewEffectNames();
