// Fill, fill eraser and colour replacement.
#include <QHash>
#include <optional>
#include <vector>

#include "document/color/colorspace.h"
#include "editor/clicktools.h"
#include "editor/fillaction.h"

namespace {

QPoint quarterOf(QPoint cell, int i) { return QPoint(2 * cell.x() + (i & 1), 2 * cell.y() + (i >> 1)); }

// The colour a stored value shows: its key, or the background for an empty cell.
TColor32 shownColor(quint32 v, TColor32 bg) { return v == bg.value ? bg : CellToKey(v); }

}  // namespace

// Spreads through the four side neighbours, never diagonally, comparing every
// cell with the start cell's colour. Each cell keeps its own colour in the record, so that
// undo after a fill with tolerance gives every cell back what it had.
void ClickTools::fill(const PaintEnv &env, QPoint c, bool erase)
{
    DesignModel &m = *env.model;
    StitchRaster &r = m.FinalBitmap;
    if (!r.contains(c.x(), c.y()))
        return;
    const TColor32 bg = env.background();
    const quint32 startValue = r.at(c.x(), c.y());
    const TColor32 s = shownColor(startValue, bg);
    if (erase ? startValue == bg.value : s == env.drawColor)
        return;
    const TColor32 newColor = erase ? bg : env.drawColor;

    // Similarity is decided once per distinct stored value.
    QHash<quint32, bool> similar;
    auto isSimilar = [&](quint32 v) {
        if (v == startValue)
            return true;
        auto it = similar.constFind(v);
        if (it != similar.constEnd())
            return *it;
        const bool yes = ColorDistanceFast(KeyColor(shownColor(v, bg)), KeyColor(s)) <= env.tolerance;
        similar.insert(v, yes);
        return yes;
    };

    const int w = r.width, h = r.height;
    std::vector<char> marked(size_t(w) * size_t(h), 0);
    std::vector<TRegionFillAction::Run> oldCells;
    CellColors quarters;
    // Four-neighbour fill by row runs: a seed grows left and right along its
    // row, and each run of fillable cells above and below it becomes a seed.
    // The set of cells filled is that of a cell-by-cell flood; the runs keep
    // the work in row order and the seed stack small.
    auto fillable = [&](int x, int y) {
        return !marked[size_t(y) * size_t(w) + size_t(x)] && isSimilar(r.at(x, y));
    };
    auto paint = [&](int x, int y) {
        marked[size_t(y) * size_t(w) + size_t(x)] = 1;
        TRegionFillAction::addCell(oldCells, x, y, shownColor(r.at(x, y), bg));
        m.updatePixel(x, y, newColor, false);
        if (env.allowQuarterOverCross)
            return;
        for (int i = 0; i < 4; ++i) {
            const QPoint q = quarterOf(QPoint(x, y), i);
            const quint32 qv = m.QBitmap.at(q.x(), q.y());
            if (qv == bg.value)
                continue;
            quarters.add(q, CellToKey(qv));
            m.updateQPixel(q.x(), q.y(), bg, false);
        }
    };
    // Whether the quarter stitches of cells left .. right of row y stay: then
    // the row is painted as one run.
    auto quartersStay = [&](int left, int right, int y) {
        if (env.allowQuarterOverCross)
            return true;
        for (int qy = 2 * y; qy <= 2 * y + 1; ++qy)
            for (int qx = 2 * left; qx <= 2 * right + 1; ++qx)
                if (m.QBitmap.at(qx, qy) != bg.value)
                    return false;
        return true;
    };
    auto paintRow = [&](int left, int right, int y) {
        if (!quartersStay(left, right, y)) {
            for (int x = left; x <= right; ++x)
                paint(x, y);
            return;
        }
        for (int x = left; x <= right; ++x) {
            marked[size_t(y) * size_t(w) + size_t(x)] = 1;
            TRegionFillAction::addCell(oldCells, x, y, shownColor(r.at(x, y), bg));
        }
        m.updatePixelRun(left, y, right - left + 1, newColor);
    };
    // The whole fill reaches the chart as one changed rectangle.
    std::optional<DesignModel::CellBatch> batch(std::in_place, m);
    std::vector<QPoint> seeds{c};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        const int y = seed.y();
        if (!fillable(seed.x(), y))
            continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && fillable(left - 1, y))
            --left;
        while (right < w - 1 && fillable(right + 1, y))
            ++right;
        paintRow(left, right, y);
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool f = fillable(x, ny);
                if (f && !inRun)
                    seeds.push_back(QPoint(x, ny));
                inRun = f;
            }
        }
    }
    batch.reset();
    if (env.view)
        env.view->gridColorsRefresh();
    env.actions->record([&] {
        return std::make_unique<TRegionFillAction>(env.actions->undoTarget(), std::move(oldCells), newColor, quarters,
                                                   bg);
    });
    if (env.view) {
        env.view->drawBitmapOnImage();
        env.view->UpdateColorPanels();
    }
}

bool ClickTools::backStitchAtCell(const TBackStitch &b, QPoint cell)
{
    // Both in half cells: the cell spans 2x..2x+2.
    const QRect square(QPoint(2 * cell.x(), 2 * cell.y()), QPoint(2 * cell.x() + 2, 2 * cell.y() + 2));
    return ClipLineToRect(b.FromPoint, b.ToPoint, square);
}

// Every full stitch of the clicked colour, and every back stitch of it, takes
// the drawing colour. Back stitches change through the primitives, so the
// thread counts follow.
void ClickTools::replaceColor(const PaintEnv &env, QPoint c)
{
    DesignModel &m = *env.model;
    StitchRaster &r = m.FinalBitmap;
    if (!r.contains(c.x(), c.y()))
        return;
    const TColor32 bg = env.background();
    const bool visible = env.view && env.view->backStitchesVisible();
    TColor32 old = shownColor(r.at(c.x(), c.y()), bg);
    if (visible) {
        bool found = false;
        TColor32 fromStitch;
        for (qsizetype i = m.DesignBackStitches.size() - 1; i >= 0; --i)
            if (backStitchAtCell(m.DesignBackStitches[i], c)) {
                fromStitch = ColorKey(m.DesignBackStitches[i].Color);
                found = true;
            }
        if (found)
            old = fromStitch;
    }
    if (old == env.drawColor)
        return;
    const quint32 oldValue = old == bg ? bg.value : KeyToCell(old);
    QList<QPoint> cells;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y) == oldValue) {
                cells.append(QPoint(x, y));
                m.updatePixel(x, y, env.drawColor, false);
            }
    QList<TBackStitch> stitches;
    for (int i = 0; i < m.DesignBackStitches.size(); ++i) {
        TBackStitch b = m.DesignBackStitches[i];
        if (ColorKey(b.Color) != old)
            continue;
        b.Color = KeyColor(env.drawColor);
        b.Index = i;
        // Inserted before the old one is removed: a colour without a free
        // symbol stops here with the stitch still in place.
        m.backStitchesInsert(i, b, false);
        m.backStitchesDelete(i + 1, false);
        stitches.append(b);
    }
    if (cells.isEmpty() && stitches.isEmpty())
        return;
    if (env.view)
        env.view->gridColorsRefresh();
    env.actions->actionReplaceColor(cells, stitches, old, env.drawColor);
    if (env.view) {
        env.view->drawBitmapOnImage();
        if (visible)
            env.view->drawBackStitchLayer(true);
        env.view->UpdateColorPanels();
    }
}
