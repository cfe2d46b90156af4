#include "printing/exportsize.h"

#include <algorithm>

#include "document/base/numeric.h"
#include "printing/designpage.h"
#include "printing/pagelayout.h"

namespace {

// One side: grow by step until fits(value) holds, then refine twice; never
// beyond maxSide (no refinement there: nothing smaller fitted).
int fitSide(int start, int coarse, int maxSide, const std::function<bool(int)> &fits, int &passes, int maxPasses)
{
    int value = std::min(start, maxSide);
    int step = coarse;
    bool fitted = false;
    auto grow = [&] {
        fitted = false;
        while (value < maxSide) {
            value = std::min(value + step, maxSide);
            fitted = fits(value);
            if (fitted || ++passes >= maxPasses)
                break;
        }
    };
    grow();
    if (!fitted)
        return value;
    for (int finer : {10, 1}) {
        if (value - step < 350)
            continue;
        value -= step;
        step = finer;
        grow();
    }
    return value;
}

// Grows the picture until complete holds (see FitExportSize), then shrinks
// it back to what that needs; the size that held the design when nothing
// up to maxSide does.
QSize growForLegend(QSize held, int maxSide, const ExportPagesComplete &complete, int maxPasses)
{
    int width = held.width(), height = held.height();
    int passes = 0;
    bool whole = false;
    while (!whole && passes++ < maxPasses) {
        const bool widen = (width <= height && width < maxSide) || height >= maxSide;
        int &side = widen ? width : height;
        if (side >= maxSide)
            return held;
        side = std::min(side + 50, maxSide);
        whole = complete(QSize(width, height));
    }
    if (!whole)
        return held;
    auto shrink = [&](int &side, int least, const std::function<QSize(int)> &at) {
        for (int step : {50, 10, 1})
            while (side - step >= least && passes++ < maxPasses && complete(at(side - step)))
                side -= step;
    };
    shrink(height, held.height(), [&](int v) { return QSize(width, v); });
    shrink(width, held.width(), [&](int v) { return QSize(v, height); });
    return QSize(width, height);
}

// The layout of the options on pictures of that size; false when none can be made.
bool layoutAt(const LayoutOptions &o, QSize picture, TPreview &layout)
{
    LayoutOptions probe = o;
    probe.exportWidth = picture.width();
    probe.exportHeight = picture.height();
    return layout.calc(probe).isEmpty();
}

}  // namespace

QSize FitExportSize(const ExportFitInput &in, const ExportPageCount &count, int maxPasses,
                    const ExportPagesComplete &complete)
{
    const double cell = in.jpegGrid100 / 100.0;
    double w = cell * in.cellsWide, h = cell * in.cellsHigh;
    if (in.border) {
        w += (in.borderMm.Right - in.borderMm.Left) * in.pixelsPerMm;
        h += (in.borderMm.Bottom - in.borderMm.Top) * in.pixelsPerMm;
    }
    const int maxSide = std::max(1, in.maxSide);
    int width = std::min(int(num::Floor(w)), maxSide), height = std::min(int(num::Floor(h)), maxSide);
    int passes = 0;
    int searchHeight = height;
    for (int probe = width; count(QSize(probe, searchHeight)).y() >= ExportNoLayout.y() && passes < maxPasses;
         ++passes) {
        if (probe >= maxSide && searchHeight >= maxSide)
            break;
        probe = std::min(probe + 50, maxSide);
        searchHeight = std::min(searchHeight + 50, maxSide);
    }
    passes = 0;
    width = fitSide(width, in.legendRight ? 150 : 50, maxSide,
                    [&](int v) { return count(QSize(v, searchHeight)).x() <= 1; }, passes, maxPasses);
    passes = 0;
    height = fitSide(height, in.legendBottom ? 150 : 50, maxSide,
                     [&](int v) { return count(QSize(width, v)).y() <= in.wantedRows; }, passes, maxPasses);
    if (complete) {
        const QPoint pages = count(QSize(width, height));
        if (pages.x() <= 1 && pages.y() <= in.wantedRows && !complete(QSize(width, height))) {
            const QSize whole = growForLegend(QSize(width, height), maxSide, complete, maxPasses);
            width = whole.width();
            height = whole.height();
        }
    }
    return QSize(std::min(width + in.thickLines, maxSide), std::min(height + in.thickLines, maxSide));
}

QSize FitExportSizeToLayout(const LayoutOptions &o, int thickLines)
{
    ExportFitInput in;
    in.jpegGrid100 = o.jpegGrid100;
    in.cellsWide = o.imageWidth;
    in.cellsHigh = o.imageHeight;
    in.border = o.border;
    in.borderMm = o.borderMm;
    in.pixelsPerMm = o.dpi / 25.4;
    in.legendRight = o.legend && o.position == pRight;
    in.legendBottom = o.legend && o.position == pBottom;
    in.wantedRows = o.backStitchesSeparate && o.hasBackLayer ? 2 : 1;
    in.thickLines = thickLines;
    const auto count = [&o](QSize picture) {
        TPreview layout;
        if (!layoutAt(o, picture, layout))
            return ExportNoLayout;
        // Only pages with design cells count: legend pages beside or below
        // and the extra pages are as many at any size, and would keep the
        // search going to the limit. But the picture must hold one whole
        // legend cell, the logo and the head lines at their size: a side
        // too short for them counts as too many pages that way.
        QPoint n(0, 0);
        for (auto it = layout.mypages.cbegin(); it != layout.mypages.cend(); ++it) {
            if (it->cellsX < 1 || it->cellsY < 1)
                continue;
            n.rx() += it->cellYFirst == 0 && it->PrintStitches != psBackStitchOnly ? 1 : 0;
            n.ry() += it->cellXFirst == 0 ? 1 : 0;
        }
        if (layout.legendTooNarrow || layout.LogoWidthPrevPx > layout.pagewidth ||
            (o.design && DesignHeadLinesRoom(layout, o) > layout.pagewidth))
            n.rx() = ExportNoLayout.x();
        if (layout.legendTooLow)
            n.ry() = ExportNoLayout.y();
        return n;
    };
    // The legend's rows beside or below the design are on the design's
    // pictures: no page holds legend rows without cells (a separate
    // legend's own pages aside).
    const auto complete = [&o](QSize picture) {
        TPreview layout;
        if (!layoutAt(o, picture, layout))
            return false;
        for (const TMyPage &p : layout.mypages)
            if (p.hasKeys && !p.keysOnly && (p.cellsX < 1 || p.cellsY < 1))
                return false;
        return true;
    };
    return FitExportSize(in, count, 5000, complete);
}

QString MegapixelText(int width, int height, bool *tooLarge)
{
    const double m = width / 1000000.0 * height;
    if (tooLarge)
        *tooLarge = m > 535;
    if (m > 535)
        return QStringLiteral(">535 Mpx!");
    return QLatin1Char('=') + (m >= 10 ? QString::number(num::RoundInt(m)) : QString::number(m, 'f', 2)) +
           QStringLiteral(" Mpx");
}

QSize LimitedExportSize(QSize stored)
{
    if (stored.width() > 10000 || stored.height() > 10000)
        return QSize(4000, 4000);
    return stored;
}
