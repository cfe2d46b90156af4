#pragma once
// Error-diffusion dithering of a 24-bit picture onto a palette with one of
// four kernels (1 Floyd-Steinberg, 2 Jarvis-Judice-Ninke, 3 Stucki,
// 4 Sierra Lite; any other number means Floyd-Steinberg).
//
// Pixels are taken in raster order; each passes a share of its error on to
// the neighbours not yet visited. The last column and the last row never
// receive error (the bounds stop one short of the edge), though they are
// still mapped to the palette.
#include <QImage>
#include <functional>

#include "document/color/colorsearch.h"

// Halves the strength for very dark pixels and takes 0.7 of it for very
// bright ones. The wizard sets it before each colour reduction.
extern bool DitherSoftenBrightDark;

struct TDitherError {
    int ErrR = 0;
    int ErrG = 0;
    int ErrB = 0;
    double Distance = 0;
};

// The wizard's settings the dithering reads.
struct TDitherSettings {
    double DitheringStrength = 0.7;     // share of the error passed on, 0..1
    double DitheringThreshold = 1.0;    // 0..1, times MaxDeltaOfMappedColors
    double MaxDeltaOfMappedColors = 0;  // largest pixel-to-palette distance of the full mapping
};

struct TDitherRun {
    // Rows done so far by all threads and the picture height; called on the
    // calling thread only, with ever larger counts, the last with the height.
    std::function<void(int, int)> Progress;
    // Worker threads, the calling thread included; 0 takes the thread pool's size.
    int MaxThreads = 0;
};

// Error of mapping OldColor to NewColor, with Distance measured as given.
TDitherError GetDitherError(TColor OldColor, TColor NewColor, double Distance, const TDitherSettings &Settings,
                            bool SoftenBrightDark);
TDitherError GetDitherErrorDE20(TColor OldColor, TColor NewColor, const TDitherSettings &Settings);
TDitherError GetDitherErrorFast(TColor OldColor, TColor NewColor, const TDitherSettings &Settings);

// Color plus Weight x error div Divisor per channel, clamped to 0..255.
TColor AddWeightedError(TColor Color, const TDitherError &Error, int Weight, int Divisor);

// Dithers Bitmap in place (switched to 24 bits per pixel). An empty palette
// maps every pixel to black. The rows are shared among threads in a
// wavefront that keeps every pixel's updates in raster order, so the result
// is the same for any number of threads.
void DitherBitmapToPalette(QImage &Bitmap, const TColorList &Palette, bool UseDE2000, int Method,
                           const TDitherSettings &Settings, const TDitherRun &Run = {});
