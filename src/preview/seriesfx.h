#pragma once
// The look of special thread series in the realistic picture: star
// highlights, a glow halo, glitter dots and coloured sparkles, drawn once per
// colour as a translucent overlay of one cell and laid over every full
// stitch of that colour.
#include <QImage>
#include <QList>

#include "document/design/designmodel.h"
#include "document/object/stitch.h"

enum SeriesEffect {
    fxNone = 0,
    fxAuroraStar = 1,
    fxMetallicStar = 2,
    fxMetallicStarStrong = 3,
    fxGlow = 4,
    fxGlitterDots = 5,
    fxGlitterRainbowDots = 6,
    fxFairyDust = 7,
};

// The effect of a design colour; 0 for a colour the table lacks or an unknown value.
int GetGlitterEffect(const TColorDictionary *colors, TColor32 key);

// Overlays of one cell (the glow one is larger by its margin on each side).
QImage MakeMetallicStar(int W, int H);
QImage MakeAuroraStar(int W, int H, quint32 argb);
QImage MakeMetallicStarStrong(int W, int H, float strength);
QImage MakeGlow(int W, int H, quint32 argb);
QImage MakeGlitterDots(int W, int H, quint32 argb);
QImage MakeGlitterRainbowDots(int W, int H);
QImage MakeFairyDust(int W, int H);
// The glow's margin around the cell: a quarter of the smaller side, at least 3.
int GlowMargin(int W, int H);

quint32 HsvToColor32(float h, float s, float v, int alpha);
void HsvToRgb(float h, float s, float v, int &r, int &g, int &b);

// Lays the overlays of the effect colours over every full-stitch cell of
// `raster` in `picture` (cells of W x H pixels).
void DrawEffects(QImage &picture, const StitchRaster &raster, const TColorDictionary &colors,
                 const QList<qint32> &charsUsed, TColor32 background, int W, int H, float strength);
