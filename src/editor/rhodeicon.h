#pragma once
// The small picture of a Rhodes shape shown in the Rhodes menu: the shape's
// cell grid in grey and its stitches in orange, on a transparent ground.
#include <QImage>

#include "document/base/types.h"

constexpr int RhodeIconSize = 36;
// Pixels per half cell of a shape's icon, horizontally and vertically.
QPoint RhodeIconScale(const TRhode &shape);
QImage RhodeIcon(const TRhode &shape);
