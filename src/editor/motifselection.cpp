/*
 * Builds a SelectionBuffer, either from a library motif or from a plain cell raster. For a motif,
 * cells, quarters and back-stitch colours pass through ColorMapper. ColorMapper replaces colours
 * that are not in the design palette with the nearest palette colour and caches the result per
 * colour value. Empty motif cells become the design's background value. A buffer counts as present
 * only when its cell raster has a non-zero width and height.
 */
#include "editor/motifselection.h"

#include <QHash>

#include "document/color/colorsearch.h"

namespace {

// Maps motif colours to palette colours, each distinct colour searched once.
class ColorMapper {
public:
    explicit ColorMapper(const TColorDictionary *palette) : m_palette(palette) {}
    TColor32 map(TColor32 key)
    {
        // With no palette, an empty palette, or a key already in the palette, the colour is kept
        // unchanged.
        if (!m_palette || m_palette->isEmpty() || m_palette->contains(key))
            return key;
        // The nearest colour is searched once for each distinct colour value; repeats are read
        // from the cache.
        auto it = m_cache.find(key.value);
        if (it == m_cache.end()) {
            TColor32 nearest = FindNearestPaletteColor(key, *m_palette, -1);
            if (nearest.value == 0xFF000000u)  // nothing qualifies: keep the colour
                nearest = key;
            it = m_cache.insert(key.value, nearest);
        }
        return *it;
    }

private:
    const TColorDictionary *m_palette;
    QHash<quint32, TColor32> m_cache;
};

void copyCells(const StitchRaster &from, quint32 fromEmpty, quint32 toEmpty, ColorMapper &mapper, StitchRaster &to)
{
    // Both rasters have the same size, so one pixel index serves both. Only cells that differ from
    // the source's empty value are copied; the rest keep the target's empty value.
    to.resize(from.width, from.height, toEmpty);
    for (size_t i = 0; i < from.pixels.size(); ++i) {
        const quint32 v = from.pixels[i];
        if (v != fromEmpty)
            to.pixels[i] = KeyToCell(mapper.map(CellToKey(v)));
    }
}

}  // namespace

SelectionBuffer MotifToSelection(const motiflib::Motif &motif, quint32 designBackground, const TColorDictionary *palette)
{
    ColorMapper mapper(palette);
    SelectionBuffer buf;
    copyCells(motif.cells, motif.background, designBackground, mapper, buf.bitmap);
    // Quarters are copied only when they are exactly twice the cell size; otherwise the quarter
    // raster stays blank.
    if (motif.quarters.width == 2 * motif.cells.width && motif.quarters.height == 2 * motif.cells.height)
        copyCells(motif.quarters, motif.background, designBackground, mapper, buf.qbitmap);
    else
        buf.qbitmap.resize(2 * buf.bitmap.width, 2 * buf.bitmap.height, designBackground);
    // Each back stitch is a copy, so the motif keeps its own colours.
    for (TBackStitch b : motif.backStitches) {
        b.Color = KeyColor(mapper.map(TColor32(b.Color.value)));
        buf.backStitches.append(b);
    }
    buf.present = buf.bitmap.width > 0 && buf.bitmap.height > 0;
    return buf;
}

SelectionBuffer CellsToSelection(const StitchRaster &cells, quint32 designBackground)
{
    SelectionBuffer buf;
    buf.bitmap = cells;
    // Plain cells bring no quarters or back stitches, so the quarter raster is a blank at twice
    // the cell size.
    buf.qbitmap.resize(2 * cells.width, 2 * cells.height, designBackground);
    buf.present = cells.width > 0 && cells.height > 0;
    return buf;
}
