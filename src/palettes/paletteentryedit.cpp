/*
 * Text and number helpers for editing an entry: colours as "$RRGGBB", checks for integer text,
 * brightness steps and a short abbreviation.
 */
#include "palettes/paletteentryedit.h"

#include <algorithm>

QString RGBText(TColor color)
{
    // Two upper-case hex digits per part: red 255, green 16, blue 0 gives "$FF1000".
    return QStringLiteral("$%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool ParseRGBText(const QString &text, int &r, int &g, int &b)
{
    // The first character is not read; the pairs at positions 1, 3 and 5 must be ASCII hex digits.
    if (text.size() != 7)
        return false;
    int part[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString pair = text.mid(1 + 2 * i, 2);
        if (!std::all_of(pair.begin(), pair.end(), [](QChar c) { return isxdigit(c.toLatin1()) && c.unicode() < 128; }))
            return false;
        part[i] = pair.toInt(&ok, 16);
        if (!ok)
            return false;
    }
    r = part[0];
    g = part[1];
    b = part[2];
    return true;
}

bool IsIntegerText(const QString &text)
{
    QString t = text.trimmed();
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        t = t.mid(1);
        base = 16;
    }
    bool ok = false;
    t.toLongLong(&ok, base);
    // "$" alone leaves nothing after the prefix and fails.
    return ok && !t.isEmpty();
}

int StepComponent(int value, bool up)
{
    return std::clamp(value + (up ? 3 : -3), 0, 255);
}

void StepBrightness(int &r, int &g, int &b, bool up)
{
    // Whole-number arithmetic: c * 1.02 rounded up is (102 c + 99) / 100, and
    // c / 1.02 rounded down is 100 c / 102, with no binary-fraction error.
    for (int *c : {&r, &g, &b}) {
        // For example, 100 goes up to 102 and down to 98, 255 stays 255 going up because of the
        // clamp, and 0 never rises.
        const int v = std::clamp(*c, 0, 255);
        *c = std::clamp(up ? (v * 102 + 99) / 100 : (v * 100) / 102, 0, 255);
    }
}

QString ReduceAbbreviation(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        out += c;
        // Keeps the first three non-space characters: "A B CD" gives "ABC".
        if (out.size() == 3)
            break;
    }
    return out;
}
