// The colour-changing undo actions and the whole-design colour replacement.
#include <algorithm>

#include "document/color/colorsearch.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "editor/designactions.h"

namespace {

// The nearest colour of the wanted series; any series when that one has none.
TColor32 nearestIn(TColor32 color, const TColorDictionary &palette, int seriesMarker)
{
    // A result of 0xFF000000u is taken as no match and leads to a second search over all series
    // (-1), unless that was already the search.
    TColor32 c = FindNearestPaletteColor(color, palette, seriesMarker);
    if (c.value == 0xFF000000u && seriesMarker != -1)
        c = FindNearestPaletteColor(color, palette, -1);
    // If the value persists, the input colour itself is returned.
    return c.value == 0xFF000000u ? color : c;
}

// The design's colour set becomes the palette's records.
void loadPaletteColors(const QString &name)
{
    // StitchDoc must be set before this is called.
    TStitch &doc = *StitchDoc;
    // The set is cleared first, so a name not among the loaded palettes leaves an empty colour
    // set, yet the name is still stored.
    doc.Colors.clear();
    if (const TColorDictionary *pal = doc.ColorPalettes.find(name))
        for (const auto &[key, info] : *pal) {
            TColorInfo c = info;
            // With dynamic mapping the symbols are left unassigned here; the callers rebuild the
            // characters afterwards.
            if (doc.CharMapping() == cmDynamic)
                c.symbolIndex = -1;
            doc.Colors.add(key, c);
        }
    doc.setColorsname(name);
}

}  // namespace

// --- background ------------------------------------------------------------------

TChangeBackgroundAction::TChangeBackgroundAction(DesignEditTarget &t, const QList<QPoint> &arr,
                                                 const QList<QPoint> &arrQuarter, TColor32 oldColor, TColor32 newColor)
    : TUndoAction(t), edit(t), fArr(arr), fArrQuarter(arrQuarter), fNewColor(newColor), fOldColor(oldColor)
{
}

// Writes the raw colour value into both rasters at the recorded positions, skipping any that lie
// outside the current raster size; quarter positions are in the quarter raster's own coordinates.
void TChangeBackgroundAction::apply(TColor32 c)
{
    DesignModel &m = edit.designModel();
    for (QPoint p : fArr)
        if (m.FinalBitmap.contains(p.x(), p.y()))
            m.FinalBitmap.at(p.x(), p.y()) = c.value;
    for (QPoint p : fArrQuarter)
        if (m.QBitmap.contains(p.x(), p.y()))
            m.QBitmap.at(p.x(), p.y()) = c.value;
    // The document's background follows only when a document exists.
    if (StitchDoc)
        StitchDoc->BackGroundColor = c;
    // Notifications come after the rasters are written, so the panels and the redraw see the new
    // colour.
    edit.backgroundChanged();
    target.UpdateColorPanels();
    redrawChart();
}

// The base call marks the design unsaved; Execute and Undo share apply and differ only in the
// colour.
void TChangeBackgroundAction::Execute()
{
    TUndoAction::Execute();
    apply(fNewColor);
}

void TChangeBackgroundAction::Undo()
{
    TUndoAction::Undo();
    apply(fOldColor);
}

// --- palette ------------------------------------------------------------------------

TChangePaletteAction::TChangePaletteAction(DesignEditTarget &t, const QString &newPalette, int colorSeriesMarker)
    : TUndoAction(t), edit(t), fNewPalette(newPalette)
{
    // The constructor records and performs the switch at once: each used colour gets an entry
    // mapping it to its nearest colour of the new palette, then every non-background cell, quarter
    // cell, back stitch, knot and Rhodes stitch in an entry colour is rewritten and its position
    // stored for apply.
    TStitch &doc = *StitchDoc;
    const TColorDictionary *pal = doc.ColorPalettes.find(newPalette);
    // Throws before anything in the design is touched.
    if (!pal)
        throw std::invalid_argument("The palette is not loaded.");
    // Colour key to index in fArr, so the scans find an entry in one lookup.
    OrderedDict<TColor32, int> entryOf;
    for (const auto &[key, info] : doc.Colors) {
        // Colours with no count get no entry; a cell still in such a colour is left as it is.
        if (info.colorCount <= 0)
            continue;
        PaletteChangeEntry e;
        e.info.oldColor = key;
        e.info.newColor = nearestIn(key, *pal, colorSeriesMarker);
        entryOf.add(key, int(fArr.size()));
        fArr.append(e);
    }
    DesignModel &m = edit.designModel();
    const quint32 bg = target.backgroundColor().value;
    auto walk = [&](StitchRaster &r, bool quarter) {
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const quint32 v = r.at(x, y);
                // Background cells are skipped on the raw value before any key lookup.
                if (v == bg)
                    continue;
                const int *i = entryOf.find(CellToKey(v));
                if (!i)
                    continue;
                PaletteChangeEntry &e = fArr[*i];
                // Written during the scan; the stored positions are exactly the cells Undo puts
                // back.
                r.at(x, y) = KeyToCell(e.info.newColor);
                (quarter ? e.info.Qpoints : e.info.points).append(QPoint(x, y));
            }
    };
    walk(m.FinalBitmap, false);
    walk(m.QBitmap, true);
    // Elements are recorded by index, not copied; apply skips an index that is past the end of its
    // list.
    for (qsizetype n = 0; n < m.DesignBackStitches.size(); ++n)
        if (const int *i = entryOf.find(ColorKey(m.DesignBackStitches[n].Color))) {
            m.DesignBackStitches[n].Color = KeyColor(fArr[*i].info.newColor);
            fArr[*i].info.backstitches.append(int(n));
        }
    for (qsizetype n = 0; n < m.DesignFrenchKnots.size(); ++n)
        if (const int *i = entryOf.find(ColorKey(m.DesignFrenchKnots[n].Color))) {
            m.DesignFrenchKnots[n].Color = KeyColor(fArr[*i].info.newColor);
            fArr[*i].knots.append(int(n));
        }
    for (qsizetype n = 0; n < m.DesignRhodes.size(); ++n)
        if (const int *i = entryOf.find(ColorKey(m.DesignRhodes[n]->color))) {
            // The placed stitch may be shared with an undo record: a copy takes the new colour.
            TRhodePtr r = m.DesignRhodes[n]->Clone();
            r->color = KeyColor(fArr[*i].info.newColor);
            m.DesignRhodes[n] = r;
            fArr[*i].rhodes.append(int(n));
        }
    // The old name is read before loading, so Undo can load it again.
    fOldPalette = doc.colorsname();
    loadPaletteColors(fNewPalette);
    m.CalcColorUsage();
    // The draw colour moves to its nearest colour in the new set, preferring the requested series;
    // apply matches across all series instead.
    doc.setDrawcolor(nearestIn(doc.drawcolor(), doc.Colors, colorSeriesMarker));
    if (doc.chars)
        doc.chars->Rebuild();
    edit.paletteSwitched();
    edit.drawSymbolsLayer();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    redrawChart();
}

// Replays the stored positions with the new colours (forward) or the old ones, then reloads the
// matching palette by name and refreshes as the constructor did.
void TChangePaletteAction::apply(bool forward)
{
    DesignModel &m = edit.designModel();
    for (const PaletteChangeEntry &e : fArr) {
        const TColor32 c = forward ? e.info.newColor : e.info.oldColor;
        for (QPoint p : e.info.points)
            if (m.FinalBitmap.contains(p.x(), p.y()))
                m.FinalBitmap.at(p.x(), p.y()) = KeyToCell(c);
        for (QPoint p : e.info.Qpoints)
            if (m.QBitmap.contains(p.x(), p.y()))
                m.QBitmap.at(p.x(), p.y()) = KeyToCell(c);
        for (int i : e.info.backstitches)
            if (i >= 0 && i < m.DesignBackStitches.size())
                m.DesignBackStitches[i].Color = KeyColor(c);
        for (int i : e.knots)
            if (i >= 0 && i < m.DesignFrenchKnots.size())
                m.DesignFrenchKnots[i].Color = KeyColor(c);
        for (int i : e.rhodes)
            if (i >= 0 && i < m.DesignRhodes.size()) {
                TRhodePtr r = m.DesignRhodes[i]->Clone();
                r->color = KeyColor(c);
                m.DesignRhodes[i] = r;
            }
    }
    TStitch &doc = *StitchDoc;
    // Undo needs fOldPalette to still be a loaded palette; otherwise the colour set ends up empty.
    loadPaletteColors(forward ? fNewPalette : fOldPalette);
    m.CalcColorUsage();
    if (doc.chars)
        doc.chars->Rebuild();
    doc.setDrawcolor(nearestIn(doc.drawcolor(), doc.Colors, -1));
    edit.paletteSwitched();
    edit.drawSymbolsLayer();
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    redrawChart();
}

void TChangePaletteAction::Execute()
{
    TUndoAction::Execute();
    apply(true);
}

void TChangePaletteAction::Undo()
{
    TUndoAction::Undo();
    apply(false);
}

// --- reduction -----------------------------------------------------------------------

TReduceColorsAction::TReduceColorsAction(DesignEditTarget &t, int newCount) : TUndoAction(t), edit(t)
{
    // Also records and performs at once: used colours are ranked by count, the newCount most used
    // are kept, and every other colour is moved to its nearest kept colour through updatePixel and
    // updateQPixel, with the positions stored for apply.
    TStitch &doc = *StitchDoc;
    struct Used {
        TColor32 key;
        double count;
    };
    QList<Used> used;
    for (const auto &[key, info] : doc.Colors)
        if (info.colorCount > 0)
            used.append({key, info.colorCount});
    // Least used first; equal counts stay in the order of the colour set.
    std::stable_sort(used.begin(), used.end(), [](const Used &a, const Used &b) { return a.count < b.count; });
    // 12 used colours and newCount 20 keep all 12, so nothing is reduced; newCount 0 keeps 1; with
    // no used colours keep is 1 and both loops run zero times.
    const int keep = std::clamp(newCount, 1, int(std::max<qsizetype>(1, used.size())));
    TColorDictionary kept;
    // Counts 3, 5, 9, 20 in ascending order with keep 2: indices 3 and 2 are kept, and the colours
    // counted 3 and 5 are reduced below.
    for (qsizetype i = used.size() - 1; i >= 0 && i >= used.size() - keep; --i)
        kept.add(used[i].key, doc.Colors.at(used[i].key));
    DesignModel &m = edit.designModel();
    const quint32 bg = target.backgroundColor().value;
    for (qsizetype i = 0; i < used.size() - keep; ++i) {
        TReduceColorsInfo e;
        e.oldColor = used[i].key;
        // Matched within the kept colours only, across all series.
        e.newColor = nearestIn(e.oldColor, kept, -1);
        for (int y = 0; y < m.FinalBitmap.height; ++y)
            for (int x = 0; x < m.FinalBitmap.width; ++x) {
                const quint32 v = m.FinalBitmap.at(x, y);
                if (v != bg && CellToKey(v) == e.oldColor) {
                    e.points.append(QPoint(x, y));
                    target.updatePixel(x, y, e.newColor, false);
                }
            }
        for (int y = 0; y < m.QBitmap.height; ++y)
            for (int x = 0; x < m.QBitmap.width; ++x) {
                const quint32 v = m.QBitmap.at(x, y);
                if (v != bg && CellToKey(v) == e.oldColor) {
                    e.qpoints.append(QPoint(x, y));
                    target.updateQPixel(x, y, e.newColor, false);
                }
            }
        // Through the primitives, so that the counts follow the stitches also on Undo.
        for (qsizetype n = 0; n < m.DesignBackStitches.size(); ++n)
            if (ColorKey(m.DesignBackStitches[n].Color) == e.oldColor) {
                recolorBackStitch(int(n), e.newColor);
                e.backstitches.append(int(n));
            }
        fArr.append(e);
    }
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    redrawChart();
}

void TReduceColorsAction::apply(bool forward)
{
    // Same updates as the constructor, with the new or old colour of each entry.
    for (const TReduceColorsInfo &e : fArr) {
        const TColor32 c = forward ? e.newColor : e.oldColor;
        for (QPoint p : e.points)
            target.updatePixel(p.x(), p.y(), c, false);
        for (QPoint p : e.qpoints)
            target.updateQPixel(p.x(), p.y(), c, false);
        for (int i : e.backstitches)
            recolorBackStitch(i, c);
    }
    if (target.backStitchesVisible())
        target.drawBackStitchLayer(true);
    redrawChart();
}

void TReduceColorsAction::Execute()
{
    TUndoAction::Execute();
    apply(true);
}

void TReduceColorsAction::Undo()
{
    TUndoAction::Undo();
    apply(false);
}

// --- recorders ---------------------------------------------------------------------

void TActions::actionChangebackgroundColor(const QList<QPoint> &arr, const QList<QPoint> &arrQuarter,
                                           TColor32 oldColor, TColor32 newColor)
{
    // editTarget is dereferenced, so TActions must be built with an edit target for these actions.
    record([&] { return std::make_unique<TChangeBackgroundAction>(*editTarget, arr, arrQuarter, oldColor, newColor); });
}

void TActions::actionChangePalette(const QString &newPalette, int colorSeriesMarker)
{
    record([&] { return std::make_unique<TChangePaletteAction>(*editTarget, newPalette, colorSeriesMarker); });
}

void TActions::actionReduceColors(int newCount)
{
    record([&] { return std::make_unique<TReduceColorsAction>(*editTarget, newCount); });
}

// --- whole-design replacement -----------------------------------------------------------

void ReplaceColor(TActions &undo, DesignEditTarget &t, TColor32 existingOldColor, TColor32 newColor,
                  const ReplaceArea &area)
{
    // Changes matching full and quarter cells in place, then records them as one replace-colour
    // step with an empty back stitch list, so back stitches in that colour are not changed here.
    DesignModel &m = t.designModel();
    const quint32 bg = t.backgroundColor().value;
    // The area is in cells; scale 2 maps it to quarter coordinates. With left 3 and right 6, full
    // cells 3 to 5 pass and quarter columns 6 to 11.
    auto passes = [&](int x, int y, int scale) {
        if (!area.active)
            return true;
        const bool inside = x >= scale * area.rect.left && x < scale * area.rect.right && y >= scale * area.rect.top &&
                            y < scale * area.rect.bottom;
        // With excluded set, only positions outside the rectangle pass.
        return inside != area.excluded;
    };
    QList<QPoint> listPoints, quarters;
    for (int y = 0; y < m.FinalBitmap.height; ++y)
        for (int x = 0; x < m.FinalBitmap.width; ++x) {
            const quint32 v = m.FinalBitmap.at(x, y);
            if (v != bg && CellToKey(v) == existingOldColor && passes(x, y, 1)) {
                listPoints.append(QPoint(x, y));
                t.updatePixel(x, y, newColor, false);
            }
        }
    for (int y = 0; y < m.QBitmap.height; ++y)
        for (int x = 0; x < m.QBitmap.width; ++x) {
            const quint32 v = m.QBitmap.at(x, y);
            if (v != bg && CellToKey(v) == existingOldColor && passes(x, y, 2)) {
                quarters.append(QPoint(x, y));
                t.updateQPixel(x, y, newColor, false);
            }
        }
    t.gridColorsRefresh();
    undo.actionReplaceColor(listPoints, {}, existingOldColor, newColor, quarters);
    t.drawBitmapOnImage();
    if (t.backStitchesVisible())
        t.drawBackStitchLayer(true);
}
