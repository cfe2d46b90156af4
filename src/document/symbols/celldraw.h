#pragma once
// Symbols and texts drawn into one chart cell, with the symbol-variant mark
// that overlays a colour's symbol, and the font helpers they rest on.
//
// A cell at column Col and row Row spans Col * CellWidth .. (Col + 1) * CellWidth
// across and Row * CellHeight .. (Row + 1) * CellHeight down. Font heights given
// "as cell height" are ascent plus descent in pixels.
#include <QFont>
#include <QPoint>
#include <QString>

#include "document/base/colortypes.h"
#include "document/base/types.h"

class QPainter;

// A font of the family and boldness whose ascent plus descent is `height` pixels.
QFont CellHeightFont(const QString &family, bool bold, int height);

// Lowers the canvas font's pixel height from StartHeight one pixel at a time
// until Text is no wider than MaxWidth, never below 1, and returns that height;
// the canvas keeps the font. When Font is given the canvas takes it first.
int FitFontHeight(QPainter &Canvas, const QString &Text, int MaxWidth, int StartHeight,
                  const QFont *Font = nullptr);

// The inset of drawings in a cell: the cell height / 20 to the nearest (at least 1).
int CellInset(int CellHeight);
// Top-left of a symbol sw x sh pixels in the cell at (L, T).
QPoint CellSymbolOrigin(int L, int T, int CellWidth, int CellHeight, int sw, int sh);
// Top-left of the variant mark over a symbol in the cell at (L, T).
QPoint CellSymbolMarkOrigin(int L, int T, int CellHeight);
// Top-left of a text in the cell at (L, T); offsets in percent of the cell height.
QPoint CellTextOrigin(int L, int T, int CellHeight, double OffsetX, double OffsetY);
// Top-left of the variant mark with a text.
QPoint CellTextMarkOrigin(int L, int T, int CellHeight, double OffsetX, double OffsetY);

// The symbol of a design colour, centred in the cell in the symbol set's font
// (SymbolFont: the font settings of the symbol set in use), non-antialiased.
// FontColor below 2 (black, $000001, system colours) is drawn as $000002 so
// that a black symbol never equals a cleared pixel. VariantID >= 1 with an
// entry in the variant table draws its mark in VariantColor, or in the
// automatic contrast colour on Color when VariantColor is AutoVariantColor
// (BwDecisionLevel: the user's black/white decision level).
void DrawCellSymbol(int Col, int Row, int CellWidth, int CellHeight, TColor Color, const QString &Symbol,
                    TColor FontColor, TColor VariantColor, QPainter &Canvas, int VariantID,
                    const TFontSettings &SymbolFont, int BwDecisionLevel = 0);

// A text in the cell in the named font (bold when FontStyleCode is 10),
// antialiased, moved by OffsetX / OffsetY percent of the cell height, with
// the variant mark as in DrawCellSymbol.
void DrawCellText(int Col, int Row, int CellWidth, int CellHeight, TColor Color, const QString &FontName,
                  int FontStyleCode, const QString &Text, TColor FontColor, TColor VariantColor,
                  QPainter &Canvas, int VariantID, double OffsetX, double OffsetY, int BwDecisionLevel = 0);
