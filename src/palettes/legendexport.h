#pragma once
// The legend of a design as files for other programs: a semicolon-separated
// text file, an HTML page with a folder of symbol pictures, and the values and
// pictures the spreadsheet export shares with them.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "palettes/usedcolors.h"

// One legend row as the exports show it.
struct LegendRow {
    QString hex;       // "#RRGGBB"
    QString palette;
    QString plainNumber;  // the colour number alone
    QString number;       // with the series code of a special series
    QString series;
    QString name;
    QString symbol;
    QString pictureName;  // unique per colour and symbol
    double count = 0.0;
    QString countText;
    QString amountText;
    TColor32 color;  // design colour key
    QString symbolFont;
    int symbolWeight = 1;
    int symbolVariant = 0;
    TColor32 symbolColor;         // opaque 32-bit
    TColor32 symbolVariantColor;  // opaque 32-bit
};

struct LegendFactors {
    double baseLen = 0;
    double len = 0;
    double backlen = 0;
};

std::vector<LegendRow> LegendRows(const TUsedColors &list, const TColorDictionary &colors, const TCharacters *chars,
                                  const LegendFactors &factors);

QString LegendCountText(double count);
QString LegendAmountText(double amount);

// "Symbols_" and the characters of the file's base name that a folder name may keep.
QString LegendFolderName(const QString &fileName);

// The folder beside fileName that receives the symbol pictures: a folder this
// export made before (emptied of its old pictures) or a new one. A folder of
// the same name that holds anything else is left alone and a numbered name is
// taken instead. Returns the folder's name (relative to the file's folder);
// empty with `error` set when no folder could be made.
QString PrepareLegendFolder(const QString &fileName, QString *error);

// The legend symbol as a 24 x 24 (or w x h) picture with alpha.
QImage CreateSymbolPng(int w, int h, const QString &fontName, int fontWeight, const QString &symbol, TColor32 symbolColor,
                       int symbolVariant, TColor32 variantColor);
// The picture of a row: black symbol for a separate column, else in its own colours.
QImage LegendSymbolPicture(const LegendRow &row, bool symbolSeparate);

QByteArray LegendCsv(const std::vector<LegendRow> &rows);
QString LegendHtml(const std::vector<LegendRow> &rows, const QString &folder, bool symbolSeparate);

// Writes the bytes aside and then puts them in place, with the file mode every
// file of the program gets; an error text or empty.
QString SaveLegendFile(const QString &fileName, const QByteArray &bytes);
// Writes the CSV file; an error text or empty.
QString WriteLegendCsv(const QString &fileName, const std::vector<LegendRow> &rows);
// Writes the page, its symbol folder and pictures; an error text or empty.
QString WriteLegendHtml(const QString &fileName, const std::vector<LegendRow> &rows, bool symbolSeparate,
                        const QString &installPath);

// Name of the marker file by which the export knows its own symbol folders.
QString LegendFolderMarker();
