#pragma once
// One element of a legend on the page canvas: column headers, legend rows,
// the Pattern Keeper header and row, and the design title. The pieces that
// thread labels draw with as well (number text, fonts, the symbol with its
// variant mark, font fitting) are declared here too, so both kinds of cell
// look alike.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include "document/base/colortypes.h"
#include "palettes/usedcolors.h"

class QPainter;
class TStitch;
struct PrintContext;

// ---- shared by legend rows and thread labels ----

// A rectangle from its four sides, right and bottom excluded as on the page
// canvas of the old drawing model: (l, t, r, b) is r - l wide.
inline QRect RectLTRB(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// The colour's number with the series code after "-" when its series marker
// names a series (markers 0, 400 and 500 never do); only the code when the
// number is empty. seriesCoded tells whether a code was added.
QString ColorNumberText(const TStitch &doc, const TMyColor &color, bool *seriesCoded = nullptr);
// The colour number of the colour table entry, empty when the colour is not there.
QString ColorIdOf(const TStitch &doc, const TMyColor &color);

// The cell text font "Arial" at a size in points as the page target wants it.
QFont CellTextFont(const PrintContext &ctx, int points, bool bold = false);
// The symbol set's font (its family and boldness) with ascent plus descent of height pixels.
QFont CellSymbolFont(const TStitch &doc, int height);
// A text font of the cell text face whose ascent plus descent is height pixels.
QFont CellTextFontOfHeight(int height, bool bold);

// Heights from start downwards until the text fits width or 2 is reached;
// returns the last height tried minus one, as the label layout expects.
int FitFontToWidth(int start, const QString &text, int width, bool bold);

// The colour after the print colour correction, when that is switched on and
// the colour has one.
TColor PrintCorrectedColor(const PrintContext &ctx, TColor color);

// Writes text with its top-left corner at (x, y) in the canvas's font and pen.
void DrawTextTopLeft(QPainter &canvas, int x, int y, const QString &text);

// Where and how the symbol of a cell and its variant mark go.
struct CellGlyphs {
    QString symbol;
    QFont symbolFont;
    QColor symbolColor;
    QPoint symbolAt;
    int variantHeight = 0;  // pixel height of the mark's font
    QPoint variantAt;
    TColor background;      // what the automatic mark colour contrasts with
};
// Draws the symbol and, when the colour has a variant and variants are
// printed, the variant mark before or after it as the variant asks. The
// canvas keeps its font, pen and brush.
void DrawCellGlyphs(const PrintContext &ctx, QPainter &canvas, const TMyColor &color, const CellGlyphs &glyphs);

// Pen, brush and font colours of a canvas, kept across a cell's drawing.
struct SavedCanvasColors {
    QColor pen, brush;
    static SavedCanvasColors of(const QPainter &canvas);
    void restore(QPainter &canvas) const;
};

// ---- legend cells ----

enum class LegendKind { Simple, WithNames, Plain };
LegendKind LegendKindOf(const PrintContext &ctx);

// One text of a cell: where, in which size, and a clip rectangle for names.
struct CellText {
    QString text;
    QPoint at;
    int points = 0;
    bool bold = false;
    bool reduced = false;  // written a quarter smaller (large amounts)
    bool clipped = false;
    int clipRight = 0;     // names are cut at this x
};

// The header texts of one legend column (translated).
QList<CellText> LegendHeaderTexts(const PrintContext &ctx, int x, int y, int column);
// The texts of one legend row beside its colour box at cell.
QList<CellText> LegendRowTexts(const PrintContext &ctx, const QRect &cell, const TMyColor &color);
// The thread amount the row shows and adds to the length sum (cm, one decimal).
double LegendRowAmount(const PrintContext &ctx, const TMyColor &color);

void DrawLegendHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column);
// One row; adds its amount and stitches to the run's sums.
void DrawLegendRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color, bool separate);

// The maker word of the Pattern Keeper legend for a palette name.
QString PatternKeeperMakerWord(const QString &paletteName);
// "WHITE" for the number "BLANC" (any case), else the number.
QString PatternKeeperNumber(const QString &colorId);
void DrawPatternKeeperLegendHeader(PrintContext &ctx, QPainter &canvas, int x, int y, int column);
void DrawPatternKeeperLegendRow(PrintContext &ctx, QPainter &canvas, const QRect &cell, const TMyColor &color);

// The design's title, or its file name without folder and extension, in the
// canvas's current font.
QString DesignTitleText(const TStitch &doc);
void DrawDesignTitle(QPainter &canvas, const TStitch &doc, int x, int y);
