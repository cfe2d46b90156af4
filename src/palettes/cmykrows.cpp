/*
 * Turns the design's colours into the rows of the print correction dialog and turns typed text
 * back into corrections. BuildCmykRows reads the correction table to fill each row's computed RGB
 * and CMYK text and, where a correction exists, its new values. ParseCmykText decides whether
 * typed text is a valid value. ApplyCmykText then writes that value into both the row and the
 * table, or removes the correction.
 */
#include "palettes/cmykrows.h"

#include <algorithm>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/color/colorspace.h"
#include "palettes/usedcolors.h"

void RGBToCMYK(TColor color, quint8 &C, quint8 &M, quint8 &Y, quint8 &K)
{
    const double c = 1 - color.red() / 255.0;
    const double m = 1 - color.green() / 255.0;
    const double y = 1 - color.blue() / 255.0;
    // K is the smallest of the inverted channels, and the other three are rescaled by what K
    // leaves: pure red (255,0,0) gives c=0, m=1, y=1, k=0, hence 0,100,100,0.
    const double k = std::min({c, m, y});
    // Pure black gives k = 1, which would divide by zero below, so C, M and Y are set to 0 and K
    // alone becomes 100.
    if (k == 1) {
        C = M = Y = 0;
    } else {
        C = quint8(num::Round((c - k) / (1 - k) * 100));
        M = quint8(num::Round((m - k) / (1 - k) * 100));
        Y = quint8(num::Round((y - k) / (1 - k) * 100));
    }
    K = quint8(num::Round(k * 100));
}

QString CmykText(quint8 C, quint8 M, quint8 Y, quint8 K) { return QStringLiteral("%1,%2,%3,%4").arg(C).arg(M).arg(Y).arg(K); }

QString HashRgbText(TColor color)
{
    // Two upper-case hex digits per channel with leading zeros: (255,160,0) becomes "#FFA000".
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QList<TCMYKColor> BuildCmykRows(const TColorDictionary &colors, const TCMYKTable &corrections, const TCharacters *chars,
                                int colorNameLanguage)
{
    QList<TCMYKColor> rows;
    // Rows come out in the dictionary's order here; the sort at the end sets the final order.
    for (const auto &[key, info] : colors) {
        TCMYKColor r;
        r.Color = key;
        r.Symbol = UsedColorSymbol(chars, info.symbolIndex);
        r.Name = GetColorDisplayName(info, colorNameLanguage);
        r.ID = info.colorID;
        r.RGBColor = HashRgbText(KeyColor(key));
        quint8 c, m, y, k;
        RGBToCMYK(KeyColor(key), c, m, y, k);
        r.CMYKColor = CmykText(c, m, y, k);
        // Without a stored correction the two New fields stay empty, which the dialog shows as no
        // correction.
        if (const TCMYK *t = corrections.find(key)) {
            r.NewCMYKColor = CmykText(t->C, t->M, t->Y, t->K);
            r.NewRGBColor = HashRgbText(t->RGBColor);
        }
        rows << r;
    }
    // A stable sort keeps the dictionary order among rows whose IDs compare equal.
    std::stable_sort(rows.begin(), rows.end(), [](const TCMYKColor &a, const TCMYKColor &b) { return ColorIdLess(a.ID, b.ID); });
    return rows;
}

bool ParseCmykText(const QString &text, TCMYK *out)
{
    // Comma text: commas and blanks outside double quotes separate the values.
    QStringList parts;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    // A quoted token runs to the next quote, and an unclosed quote takes the rest of the text.
    // Blanks split tokens as commas do, so "10 20 30 40" and "10,20,30,40" both give four parts.
    while (i < n) {
        QString token;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('"'))
                token += text[i++];
            ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char(' '))
                token += text[i++];
        }
        parts << token;
        skipBlanks();
        // A comma at the very end adds an empty part, so "1,2,3," gives four parts whose last one
        // then fails the number check.
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i >= n)
                parts << QString();
        }
    }
    // "1,2,3" or "1,2,3,4,5" is rejected here before any number is read.
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        // Each part must convert wholly to an integer in 0..100; "50%" or "101" rejects the whole
        // value.
        if (!ok || v[i] < 0 || v[i] > 100)
            return false;
    }
    out->C = quint8(v[0]);
    out->M = quint8(v[1]);
    out->Y = quint8(v[2]);
    out->K = quint8(v[3]);
    // The RGB form of the correction is derived from the four parsed values, not typed.
    out->RGBColor = CmykToColor(out->C, out->M, out->Y, out->K);
    return true;
}

void ApplyCmykText(TCMYKColor &row, const QString &text, TCMYKTable &corrections)
{
    TCMYK value;
    if (ParseCmykText(text, &value)) {
        corrections.set(row.Color, value);
        // The row keeps the text as typed rather than a normalised CmykText, so " 10, 20,30,40"
        // stays as written.
        row.NewCMYKColor = text;
        row.NewRGBColor = HashRgbText(value.RGBColor);
    } else {
        // Invalid text, an empty field included, clears the row's new values and drops any stored
        // correction for the colour.
        row.NewCMYKColor.clear();
        row.NewRGBColor.clear();
        corrections.remove(row.Color);
    }
}
