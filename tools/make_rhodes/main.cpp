// Makes the Rhodes catalogue the program ships, through the program's own
// catalogue writer: square and diamond Rhodes stitches of a few sizes, all
// marked original so that the Rhodes editor keeps them as they are.
//
// Points are in half cells; a shape of n x n cells spans 0..2n. A Rhodes
// stitch is a star of straight stitches through the centre, laid one after
// another around the block.
//
// Usage: make_rhodes [rhodes folder]
#include <QCoreApplication>
#include <cstdio>

#include "document/files/rhodescatalogue.h"

namespace {

TRhodePtr shape(const QString &name, int cells)
{
    auto r = std::make_shared<TRhode>();
    r->name = name;
    r->width = cells;
    r->height = cells;
    r->original = true;
    return r;
}

void line(TRhode &r, int fx, int fy, int tx, int ty)
{
    TBackStitch s;
    s.FromPoint = QPoint(fx, fy);
    s.ToPoint = QPoint(tx, ty);
    r.stitches.append(s);
}

// Through the holes of the block: from the top edge to the bottom edge, then
// from the right edge to the left edge, one cell further each time.
TRhodePtr square(int cells)
{
    TRhodePtr r = shape(QStringLiteral("Square %1 x %1").arg(cells), cells);
    const int n = 2 * cells;
    for (int k = 0; k <= n; k += 2)
        line(*r, k, 0, n - k, n);
    for (int k = 2; k < n; k += 2)
        line(*r, n, k, 0, n - k);
    return r;
}

// The diamond whose corners are the middles of the block's sides, in half-cell steps.
TRhodePtr diamond(int cells)
{
    TRhodePtr r = shape(QStringLiteral("Diamond %1 x %1").arg(cells), cells);
    const int h = cells;  // half the block in half cells
    for (int t = 0; t <= h; ++t)
        line(*r, t, h - t, 2 * h - t, h + t);
    for (int t = 1; t < h; ++t)
        line(*r, h + t, t, h - t, 2 * h - t);
    return r;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1, QStringLiteral(VELMORA_SOURCE_DIR "/data/rhodes"));
    const QList<TRhodePtr> catalogue = {square(2), square(3), square(4), square(6),
                                        diamond(2), diamond(4), diamond(6)};
    QString error;
    if (!SaveRhodesCatalogue(folder, catalogue, &error)) {
        std::fprintf(stderr, "make_rhodes: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %lld shapes\n", qPrintable(RhodesCataloguePath(folder)), static_cast<long long>(catalogue.size()));
    return 0;
}
