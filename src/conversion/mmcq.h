#pragma once
// Median-cut colour quantiser. The wizard's colour reduction uses one object
// per run: create it with the wished maximum, call QuantizeByBitmap once,
// read the colours, drop the object.
//
// The quantiser works on the distinct colours of a picture only, without
// their pixel counts: a colour covering half the picture weighs as much as
// one covering a single pixel.
#include <QImage>
#include <QList>
#include <utility>
#include <vector>

#include "document/color/colorsearch.h"

struct TColorBox {
    quint8 RMin = 255, RMax = 0;
    quint8 GMin = 255, GMax = 0;
    quint8 BMin = 255, BMax = 0;
    // The distinct colours inside the box, each once.
    std::vector<TColor> Pixels;

    int Volume() const;
    void UpdateColorRanges();
    // Splits on the widest channel (ties: red, then green) at Count div 2;
    // the second box takes the odd colour.
    std::pair<TColorBox, TColorBox> MedianCut() const;
    // Per-channel mean, truncated.
    TColor AverageColor() const;
};

class TMMCQ {
public:
    explicit TMMCQ(int AMaxColors) : FMaxColors(AMaxColors) {}

    // At most FMaxColors mean colours. The boxes stay in the object, so a
    // second call would start from them: use a fresh object per picture.
    TColorList QuantizeByBitmap(const QImage &Bitmap);

private:
    int FMaxColors;
    std::vector<TColorBox> FColorBoxes;
};
