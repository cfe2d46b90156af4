/*
 * Translates between the grid-unit list and grid sizes. A list position picks a fabric count's
 * grid, and a grid finds its list position. Grids become arrow positions in hundredths, or fixed
 * two-decimal text.
 */
#include "conversion/gridunits.h"

#include <QLocale>
#include <algorithm>

#include "document/base/numeric.h"
#include "document/base/utils.h"

namespace gridunits {

QStringList UnitItems()
{
    return {QStringLiteral("mm"),    QStringLiteral("9 ct"),  QStringLiteral("10 ct"), QStringLiteral("11 ct"),
            QStringLiteral("12 ct"), QStringLiteral("13 ct"), QStringLiteral("14 ct"), QStringLiteral("15 ct"),
            QStringLiteral("16 ct"), QStringLiteral("18 ct"), QStringLiteral("20 ct"), QStringLiteral("22 ct"),
            QStringLiteral("25 ct")};
}

UnitChoice ChooseUnit(int Index)
{
    UnitChoice c;
    // Position 0 ("mm") and negative indices skip the lookup. A lookup giving 0 or less does the
    // same, so UnitChoice keeps its defaults.
    const double g = Index >= 1 ? GetGridOfFabricCount(Index, true) : 0.0;
    if (g > 0) {
        // Rounded here, while PositionOfGrid truncates.
        c.Position = num::RoundInt(g * 100);
        c.Grid = g;
        c.Editable = false;
    }
    return c;
}

int UnitIndexOfGrid(double Grid)
{
    // Clamped so that a lookup outside 0..FabricCountRows still yields a list position.
    return std::clamp(GetFabricCountOfGrid(Grid, true), 0, FabricCountRows);
}

int PositionOfGrid(double Grid)
{
    return int(num::Trunc(Grid * 100));
}

QString GridText(double Grid)
{
    // QLocale::c() keeps "." as the separator whatever the user's locale.
    return QLocale::c().toString(Grid, 'f', 2);
}

}  // namespace gridunits
