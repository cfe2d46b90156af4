/*
 * Builds conversion-test inputs out of TColor values: pictures from explicit rows, noisy gradient
 * pictures, and palettes of distinct random colours, all as 8-bit RGB. Each random helper seeds
 * its own generator, so the same seed yields the same picture or palette on every run.
 */
#pragma once
// Small pictures and palettes for the conversion tests.
#include <QImage>
#include <QRandomGenerator>

#include "document/color/colorsearch.h"

namespace fixture {

inline TColor Rgb(int r, int g, int b) { return TColor::fromRgb(r, g, b); }
inline TColor Grey(int v) { return TColor::fromRgb(v, v, v); }

inline TColor PixelOf(const QImage &img, int x, int y)
{
    // Alpha is dropped; only red, green and blue go into the TColor.
    const QColor c = img.pixelColor(x, y);
    return TColor::fromRgb(c.red(), c.green(), c.blue());
}

inline void SetPixel(QImage &img, int x, int y, TColor c) { img.setPixelColor(x, y, QColor(c.red(), c.green(), c.blue())); }

// Rows of colours, top row first.
inline QImage Picture(const QList<QList<TColor>> &rows)
{
    // The width comes from the first row, and each row is read up to that width. An empty list
    // gives a 0x0 image.
    const int h = int(rows.size()), w = h ? int(rows[0].size()) : 0;
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(img, x, y, rows[y][x]);
    return img;
}

// Soft gradients with noise: many distinct colours, like a photograph.
inline QImage Noisy(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each channel is shifted by a value from -20 to 20 and then clamped to 0..255; for
            // example, 250 shifted by +15 becomes 255.
            const auto n = [&](int v) { return std::clamp(v + int(rng.bounded(41)) - 20, 0, 255); };
            // Red rises from 0 to 255 across the width and green down the height, while blue stays
            // near 128. max(1, ...) keeps a one-pixel-wide or one-pixel-high picture from dividing
            // by zero.
            SetPixel(img, x, y, Rgb(n(255 * x / std::max(1, w - 1)), n(255 * y / std::max(1, h - 1)), n(128)));
        }
    return img;
}

inline TColorList RandomPalette(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    TColorList p;
    while (p.size() < n) {
        // Only the low 24 bits of each draw are used. A colour already in the list is drawn again,
        // so the result holds n distinct colours.
        const TColor c(rng.generate() & 0xFFFFFFu);
        if (!p.contains(c))
            p.append(c);
    }
    return p;
}

}  // namespace fixture
