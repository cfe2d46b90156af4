#pragma once
// Zoom arithmetic of the ghost picture viewer: a zoom bar position gives a
// scale, "Fit" finds the position that shows the whole picture, and each
// scroll bar is enabled only while the scaled picture is larger than the view.
#include <QString>

namespace ghostzoom {

constexpr int MinPosition = 1;
constexpr int MaxPosition = 500;
constexpr int OneToOnePosition = 98;  // scale 1.00

// Position 1 gives 0.03, 98 gives 1.00, 500 gives 5.02.
double FactorOfPosition(int Position);

// The position that fits a picture into the view, within 1..500. An empty
// picture has nothing to fit and shows at 1:1.
int FitPosition(int ViewWidth, int ViewHeight, int PictureWidth, int PictureHeight);

// One scroll bar for a picture side at a scale in a view side. Position is
// the bar's present position, kept within what can be scrolled.
struct ScrollState {
    bool Enabled = false;
    int Maximum = 0;
    int PageStep = 0;
    int Position = 0;
};
ScrollState Scroll(int PictureLength, double Factor, int ViewLength, int Position);

// "37.0%": the scale in per cent with one decimal.
QString ZoomText(double Factor);

}  // namespace ghostzoom
