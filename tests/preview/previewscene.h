#pragma once
// A small design for the renderer: rasters, element lists and a colour table
// whose symbols are in use unless a test says otherwise.
#include "preview/realrenderer.h"

struct PreviewScene {
    StitchRaster final, quarter;
    QList<TBackStitch> backs;
    QList<TFrenchKnot> knots;
    QList<TRhodePtr> rhodes;
    TColorDictionary colors;
    QList<qint32> used;
    TColor32 background{0xFFFFFFFFu};
    int shape = 0;

    PreviewScene(int w, int h)
    {
        final.resize(w, h, background.value);
        quarter.resize(2 * w, 2 * h, background.value);
    }
    // A design colour (window colour value); symbol -1 for none.
    TColor addColor(TColor c, int effect = 0, bool symbolUsed = true, int symbol = -2)
    {
        TColorInfo info;
        info.matchColor = ColorKey(c);
        info.colorEffectGlitter = effect;
        info.symbolIndex = symbol == -2 ? int(used.size()) : symbol;
        if (info.symbolIndex >= 0) {
            while (used.size() <= info.symbolIndex)
                used << 0;
            used[info.symbolIndex] = symbolUsed ? 1 : 0;
        }
        colors.add(ColorKey(c), info);
        return c;
    }
    void cell(int x, int y, TColor c) { final.at(x, y) = KeyToCell(ColorKey(c)); }
    void quarterAt(int qx, int qy, TColor c) { quarter.at(qx, qy) = KeyToCell(ColorKey(c)); }
    RealPreviewSource source() const
    {
        RealPreviewSource s;
        s.finalBitmap = &final;
        s.qBitmap = &quarter;
        s.backStitches = &backs;
        s.frenchKnots = &knots;
        s.rhodes = &rhodes;
        s.colors = &colors;
        s.charsUsed = used;
        s.backgroundColor = background;
        s.cellShape = shape;
        return s;
    }
};

// The pixels of one cell of a picture.
inline QImage cellOf(const QImage &picture, int x, int y, int W, int H) { return picture.copy(x * W, y * H, W, H); }
