#include "printing/exportsize.h"

#include "document/base/numeric.h"

namespace {

// One side: grow by step until fits(value) holds, then refine twice.
int fitSide(int start, int coarse, const std::function<bool(int)> &fits, int &passes, int maxPasses)
{
    int value = start;
    int step = coarse;
    auto grow = [&] {
        do {
            value += step;
        } while (!fits(value) && ++passes < maxPasses);
    };
    grow();
    for (int finer : {10, 1}) {
        if (value - step < 350)
            continue;
        value -= step;
        step = finer;
        grow();
    }
    return value;
}

}  // namespace

QSize FitExportSize(const ExportFitInput &in, const ExportPageCount &count, int maxPasses)
{
    const double cell = in.jpegGrid100 / 100.0;
    double w = cell * in.cellsWide, h = cell * in.cellsHigh;
    if (in.border) {
        w += (in.borderMm.Right - in.borderMm.Left) * in.pixelsPerMm;
        h += (in.borderMm.Bottom - in.borderMm.Top) * in.pixelsPerMm;
    }
    int width = int(num::Floor(w)), height = int(num::Floor(h));
    const int heightStep = in.legendBottom ? 150 : 50;
    int passes = 0;
    // A small design's picture can be too low for the page texts and one row
    // of cells: no width gives a layout at that height, and the width search
    // would run to its limit. It looks at a height that gives a layout.
    int searchHeight = height;
    while (count(QSize(width, searchHeight)) == NoExportLayout && ++passes < maxPasses)
        searchHeight += heightStep;
    passes = 0;
    width = fitSide(width, in.legendRight ? 150 : 50,
                    [&](int v) { return count(QSize(v, searchHeight)).x() <= 1; }, passes, maxPasses);
    passes = 0;
    height = fitSide(height, heightStep,
                     [&](int v) { return count(QSize(width, v)).y() <= in.wantedRows; }, passes, maxPasses);
    return QSize(width + in.thickLines, height + in.thickLines);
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
