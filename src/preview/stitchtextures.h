#pragma once
// The thread and fabric pictures of the realistic preview and the geometry
// of back stitches: the key that describes one (length, direction, colour),
// the thread strip of its length, and the strip turned to its direction with
// the turned end points. Widget-free: printing uses the store too.
#include <QHashFunctions>
#include <QImage>
#include <QPoint>

#include "document/base/colortypes.h"

// Pixels of this colour stand for transparency in the pictures that are not PNG.
inline constexpr QRgb FuchsiaKey = 0xFFFF00FFu;

// The texture store, loaded once from the program's resources. Sizes:
// cross 97 x 97, quarter 49 x 49, back-stitch ends and middle and the knot
// 97 x 97 (fuchsia outside the thread), fabric 100 x 100, mystery background
// 911 x 914. Each picture is kept as it was read.
class TFImages {
public:
    QImage ImageCross;
    QImage ImageQuarter;
    QImage ImageBack;
    QImage ImageBackM;
    QImage ImageFrenchKnot;
    QImage ImageBackGround;
    QImage ImageMysteryBackground;
    // Which pictures came from PNG files (the others follow the fuchsia key rule).
    bool crossIsPng = true;
    bool quarterIsPng = true;

    // Loads every picture from the resources; a missing one stays null.
    void load();
};

// The store of the process, loaded on first use.
TFImages &FImages();

// A picture as 32-bit pixels with alpha: the PNG's own alpha when it has a
// full alpha channel, otherwise every pixel opaque.
void PngToBitmap32(const QImage &png, QImage &bitmap);
// Any other picture: every pixel opaque, except exact fuchsia, which gets alpha 0.
QImage FuchsiaKeyToAlpha(const QImage &picture);

// Describes a back-stitch picture: length in cells, direction in degrees
// (-90..90, positive when the right end lies lower), thread colour.
struct TBackRec {
    double length = 0;
    double angle = 0;
    TColor32 color;
    bool operator==(const TBackRec &) const = default;
};
inline size_t qHash(const TBackRec &r, size_t seed = 0) noexcept
{
    return qHashMulti(seed, r.length, r.angle, r.color.value);
}

// A thread strip turned to its direction: where its left and right ends
// landed, and the square picture (fuchsia outside the thread).
struct TRotateRec {
    QPoint p1;
    QPoint p2;
    QImage imagerotated;
};

// Length and angle of the stitch between two half-cell points; colour unset.
// The points are taken left to right; a vertical stitch keeps their order.
TBackRec BackRecFromPoints(QPoint P, QPoint Q);
// The thread picture of a back stitch from P to Q at a cell size of W x H.
// A stitch whose points coincide has no direction: the result is empty.
TRotateRec BuildBackStitchImage(QPoint P, QPoint Q, int W, int H);
// Turns a strip by `angle` degrees around its centre (nearest neighbour); the
// strip becomes the square-padded strip.
TRotateRec RotateBackStitchImage(QImage &bitmap, double angle);
