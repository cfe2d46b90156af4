/*
 * Draws a key cell: a symbol box holding the colour's symbol and its optional variant mark, plus
 * the colour's number and name. The box is filled with the colour and is an ellipse for ctBack
 * colours, a rectangle otherwise. Kind 0 puts the box at the top and the texts below it; any other
 * kind puts the box at the left and the texts beside it. Text heights start from a fraction of the
 * cell height and pass through FitFontToWidth for the width available. DrawKeyCell saves and
 * restores the painter around all of it.
 */
#include "printing/labelcells.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"

using num::RoundInt;
using num::Trunc;

namespace {

// Only red, green and blue are carried over.
QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

QFont symbolFont(const TStitch &doc, int height)
{
    QString family = QStringLiteral("BrandelArtSymbols200");
    bool bold = false;
    // Without chars the default family is used, not bold.
    if (doc.chars) {
        if (!doc.chars->FontSettings().FontName.isEmpty())
            family = doc.chars->FontSettings().FontName;
        bold = doc.chars->FontSettings().FontStyle & fsBold;
    }
    return CellHeightFont(family, bold, height);
}

// Heights of label texts are cell heights: ascent plus descent.

// The symbol box of a label: the colour's box and its symbol with the variant mark.
void drawLabelSymbolBox(QPainter &c, const QRect &S, int labelHeight, const TMyColor &color,
                        const LabelCellOptions &o)
{
    const TStitch &doc = *o.doc;
    QColor fill = Qt::white;
    if (o.useColors) {
        // Without useColors the box stays white.
        TColor k = KeyColor(color.Color);
        // With cmyk, a colour that has a CMYK entry uses that entry's RGB colour.
        if (o.cmyk)
            if (const TCMYK *m = doc.CMYK.find(color.Color))
                k = m->RGBColor;
        fill = qc(k);
    }
    c.setPen(QPen(Qt::black, 1));
    c.setBrush(fill);
    if (color.ColorType == ctBack)
        c.drawEllipse(S);
    else
        c.drawRect(S);
    c.setBrush(Qt::NoBrush);
    // h is half the label height, and the symbol font is 0.8 of it.
    const int h = RoundInt(labelHeight / 2.0);
    const int hs = S.height();
    const int x = S.left() + RoundInt(hs * 0.08);
    // Offsets scale with the box height. At 40, x is 3 right of the left edge, and y is Trunc(top
    // - 4 + 0.5) + 4, which equals top when top is 4 or more.
    const int y = int(Trunc(S.top() - hs / 10.0 + 0.5)) + RoundInt(hs * 0.11);
    const QFont symbol = symbolFont(doc, RoundInt(h * 0.8));
    TSymbolVariantInfo variant;
    // The mark needs a known variant, symbol variants switched on, and patternKeeper off.
    const bool mark = color.symbolVariant > 0 && FindSymbolVariant(color.symbolVariant, variant) &&
                      o.printSymbolVariants && !o.patternKeeper;
    auto drawMark = [&] {
        c.setFont(CellHeightFont(QStringLiteral("BrandelArtSymbols200"), false, RoundInt(h * 1.04)));
        // Without colours the mark is drawn in mid grey.
        c.setPen(o.useColors ? qc(KeyColor(color.symbolVariantColor)) : QColor(176, 176, 176));
        DrawTextTopLeft(c, x + RoundInt(hs * -0.03), y + RoundInt(hs * -0.15), QString(QChar(variant.SymbolCode)));
    };
    // DrawAbove decides whether the mark is drawn before the symbol, and so under it, or after it,
    // and so over it.
    if (mark && !variant.DrawAbove)
        drawMark();
    c.setFont(symbol);
    c.setPen(o.useColors ? qc(KeyColor(color.SymbolColor)) : QColor(Qt::black));
    DrawTextTopLeft(c, x, y, color.Symbol);
    if (mark && variant.DrawAbove)
        drawMark();
}

void centredAt(QPainter &c, int left, int width, int top, const QString &text)
{
    const int w = QFontMetrics(c.font(), c.device()).horizontalAdvance(text);
    DrawTextTopLeft(c, left + (width - w) / 2, top, text);
}

}  // namespace

void DrawKeyCell(QPainter &c, const QRect &rect, int kind, const TMyColor &color, const LabelCellOptions &o)
{
    if (!o.doc)
        return;
    c.save();
    const QString number = ColorNumberText(*o.doc, color);
    const QString name = color.Name;
    // Rt and B are exclusive edges, one past rect's right and bottom.
    int L = rect.left(), T = rect.top(), Rt = rect.right() + 1, B = rect.bottom() + 1;
    const int w = Rt - L, h = B - T;
    if (!o.withNames) {
        // Without names there is spare height, so the content moves down by a twentieth: 3 pixels
        // for a cell 60 high.
        const int d = RoundInt(h / 20.0);
        T += d;
        B += d;
    }
    // The symbol font is half the cell height, and its metrics size the box S.
    QFont sym = symbolFont(*o.doc, RoundInt(h / 2.0));
    const QFontMetrics sm(sym, c.device());
    const int sw = sm.horizontalAdvance(color.Symbol), sh = sm.height();
    QRect S;
    c.setPen(Qt::black);
    if (kind == 0) {
        S = QRect(QPoint(RoundInt(L + (w - sw) / 2.0), T), QPoint(RoundInt(Rt - (w - sw) / 2.0) - 1, T + sh - 1));
        const int below = S.bottom() + 1;
        if (!o.withNames) {
            // This first font only supplies the bold flag for FitFontToWidth.
            QFont f = CellTextFontOfHeight(1, true);
            f = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 3.2), number, w, f.bold()), f.bold());
            c.setFont(f);
            centredAt(c, L, w, below, number);
        } else {
            QFont f = CellTextFontOfHeight(1, false);
            f = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 4.0), name, w, f.bold()), f.bold());
            c.setFont(f);
            centredAt(c, L, w, below, name);
            // The number goes at the bottom only when it differs from the name, so the same text
            // is not shown twice.
            if (number != name) {
                QFont b = CellTextFontOfHeight(1, true);
                b = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 4.0), number, w, b.bold()), b.bold());
                c.setFont(b);
                centredAt(c, L, w, B - QFontMetrics(b, c.device()).height(), number);
            }
        }
    } else {
        // The gap is at least 2 pixels, otherwise a twentieth of the width: a cell 100 wide gives
        // 5.
        const int gap = std::max(2, RoundInt(w / 20.0));
        const int sTop = T + (h - sh) / 2;
        S = QRect(QPoint(L, sTop), QPoint(L + sw - 1, sTop + sh - 1));
        const int aL = S.right() + 1 + gap;
        // At least 1, so fitting never works with a zero or negative width.
        const int aw = std::max(1, Rt - aL);
        if (!o.withNames || number == name) {
            QFont f = CellTextFontOfHeight(1, true);
            f = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 3.2), number, aw, f.bold()), f.bold());
            c.setFont(f);
            centredAt(c, aL, aw, T + (h - QFontMetrics(f, c.device()).height()) / 2, number);
        } else {
            QFont nf = CellTextFontOfHeight(1, false), bf = CellTextFontOfHeight(1, true);
            nf = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 4.0), name, aw, nf.bold()), nf.bold());
            bf = CellTextFontOfHeight(FitFontToWidth(RoundInt(h / 4.0), number, aw, bf.bold()), bf.bold());
            const int g2 = std::max(1, RoundInt(h / 20.0));
            const int nh = QFontMetrics(nf, c.device()).height(), bh = QFontMetrics(bf, c.device()).height();
            // Name, gap and number are stacked as one block centred vertically in the cell.
            const int top = T + (h - (nh + g2 + bh)) / 2;
            c.setFont(nf);
            centredAt(c, aL, aw, top, name);
            c.setFont(bf);
            centredAt(c, aL, aw, top + nh + g2, number);
        }
    }
    // The box is drawn last, so it lies over any text that reaches into it.
    drawLabelSymbolBox(c, S, h, color, o);
    c.restore();
}

