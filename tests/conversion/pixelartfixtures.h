#pragma once
// Enlarged pixel art for the grid tests: cells of distinct colours drawn as
// blocks of screen pixels, optionally offset so that the picture begins and
// ends with partial cells.
#include <QImage>
#include <QRandomGenerator>

inline QImage EnlargedPixelArt(int cellsX, int cellsY, int cell, int offset = 0, quint32 seed = 7,
                               QImage *art = nullptr)
{
    QRandomGenerator rng(seed);
    QImage small(cellsX, cellsY, QImage::Format_ARGB32);
    for (int y = 0; y < cellsY; ++y)
        for (int x = 0; x < cellsX; ++x)
            small.setPixel(x, y, qRgb(int(rng.bounded(256u)), int(rng.bounded(256u)), int(rng.bounded(256u))));
    if (art)
        *art = small;
    const int w = cellsX * cell - 2 * offset, h = cellsY * cell - 2 * offset;
    QImage big(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            big.setPixel(x, y, small.pixel((x + offset) / cell, (y + offset) / cell));
    return big;
}
