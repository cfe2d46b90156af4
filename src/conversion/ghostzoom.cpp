/*
 * Turns zoom bar positions into scales and back, and sizes one scroll bar at a time from the
 * scaled length of a picture side; the functions keep no state between calls.
 */
#include "conversion/ghostzoom.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "document/base/numeric.h"

namespace ghostzoom {

double FactorOfPosition(int Position)
{
    return Position * 0.01 + 0.02;
}

int FitPosition(int ViewWidth, int ViewHeight, int PictureWidth, int PictureHeight)
{
    if (PictureWidth <= 0 || PictureHeight <= 0)
        return OneToOnePosition;
    const double scale = std::min(double(ViewWidth) / PictureWidth, double(ViewHeight) / PictureHeight);
    // Inverts FactorOfPosition and rounds down, so the chosen factor does not exceed the fitting
    // scale; the clamp to 1 can still give a larger one when the view is very small.
    const double position = std::floor((scale - 0.02) * 100);
    return int(std::clamp(position, double(MinPosition), double(MaxPosition)));
}

ScrollState Scroll(int PictureLength, double Factor, int ViewLength, int Position)
{
    ScrollState s;
    const double scaled = PictureLength * Factor;
    s.Enabled = scaled > ViewLength;
    if (!s.Enabled)
        return s;
    s.Maximum = int(num::Round(scaled));
    s.PageStep = ViewLength;
    s.Position = Position;
    // A position that would scroll past the end of the scaled picture is pulled back to Maximum
    // minus the page.
    if (ViewLength + Position > scaled)
        s.Position = s.Maximum - ViewLength;
    return s;
}

QString ZoomText(double Factor)
{
    return QLocale::c().toString(Factor * 100, 'f', 1) + QLatin1Char('%');
}

}  // namespace ghostzoom
