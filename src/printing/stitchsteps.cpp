/*
 * Splits the final bitmap into horizontal runs of equal cells, row by row and left to right. Each
 * change of colour starts a new item through openRun, which looks the colour up in the document's
 * palette for its number, symbol and, if asked, its name. Background cells form their own runs,
 * flagged isBackgroud and without palette data.
 */
#include "printing/stitchsteps.h"

#include "document/base/utils.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "palettes/usedcolors.h"

namespace {

// The row is stored 1-based, so y 0 becomes row 1. A background cell returns before the palette
// lookup, so it has no name or symbol. A colour not found in doc.Colors keeps only its key colour.
TStitchListItem openRun(const TStitch &doc, int row, quint32 raw, bool withNames)
{
    TStitchListItem item;
    item.Row = row + 1;
    item.Count = 1;
    item.Color = KeyColor(CellToKey(raw));
    if (raw == doc.BackGroundColor.value) {
        item.isBackgroud = true;
        return item;
    }
    if (const TColorInfo *e = doc.Colors.find(ColorKey(item.Color))) {
        item.ColorName = e->colorID;
        if (withNames)
            item.ColorName += QStringLiteral(" / ") + GetColorDisplayName(*e, doc.ColorNameLanguage);
        item.Symbol = UsedColorSymbol(doc.chars.get(), e->symbolIndex);
        item.SymbolColor = e->symbolColor;
        item.SymbolVariant = e->symbolVariant;
    }
    return item;
}

}  // namespace

QList<TStitchListItem> BuildStitchStepsList(const TStitch &doc, const DesignModel &model, bool withNames)
{
    QList<TStitchListItem> list;
    const StitchRaster &raster = model.FinalBitmap;
    for (int y = 0; y < raster.height; ++y) {
        // runRaw's starting value is never compared, because the x > 0 test makes the first cell
        // of every row open a new run.
        quint32 runRaw = 0;
        for (int x = 0; x < raster.width; ++x) {
            const quint32 raw = raster.at(x, y);
            // Colours compare as window colours: the background's alpha does not split a run.
            if (x > 0 && CellToKey(raw) == CellToKey(runRaw) &&
                (raw == doc.BackGroundColor.value) == (runRaw == doc.BackGroundColor.value)) {
                // list.last() is the run this row opened, because x > 0 means this row has already
                // appended one.
                ++list.last().Count;
                continue;
            }
            list.append(openRun(doc, y, raw, withNames));
            runRaw = raw;
        }
    }
    return list;
}
