#pragma once
// The grid size controls shared by the new-design dialog and the picture
// wizard: a unit list of "mm" and the fabric counts, and grid arrows that
// step in hundredths of a millimetre.
#include <QString>
#include <QStringList>

namespace gridunits {

// "mm", "9 ct" ... "25 ct": list position 0 is millimetres, 1..12 the counts.
QStringList UnitItems();

// What choosing a unit sets: the arrows' position (hundredths of a mm), the
// grid handed on (a count's size carries its tag) and whether the grid may
// be stepped by hand (only for "mm", which restarts at 3.00 mm).
struct UnitChoice {
    int Position = 300;
    double Grid = 3.0;
    bool Editable = true;
};
UnitChoice ChooseUnit(int Index);

// The list position for a grid size: its count, or 0 ("mm").
int UnitIndexOfGrid(double Grid);

// The arrows' position for a grid size, truncated to hundredths.
int PositionOfGrid(double Grid);

// Arrows: 1.00 to 10.00 mm.
constexpr int MinPosition = 100;
constexpr int MaxPosition = 1000;

// The grid edit's text for a size: two decimals, "." as separator.
QString GridText(double Grid);

}  // namespace gridunits
