#pragma once
// The colour a click on a picture picks: the average of a square of pixels
// around the pointer.
#include <QImage>
#include <optional>

#include "document/base/colortypes.h"

// The average (each channel rounded down) of the pixels of the square of
// (size div 2) * 2 + 1 pixels a side centred on (x, y); only pixels inside the
// picture count. Nothing when no pixel of the square lies inside.
std::optional<TColor> AveragePickColor(const QImage &picture, int x, int y, int size);
