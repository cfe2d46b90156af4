// The fill and the outline on the real main window, each with the repaint of
// the chart that follows: a fill of a 2000 x 2000 region and outlines of
// 1000 x 1000 regions (one plain, one with many holes).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "headless.h"
#include "editor/ui/chartview.h"
#include "../tests/editor/mainfixture.h"

namespace {

// Clicks cell (cx, cy) with the current tool and returns the milliseconds until the chart is
// repainted. The cell width scales both axes, and the extra pixel puts the click inside the cell
// rather than on its edge.
double clickMs(TFMain &w, int cx, int cy)
{
    const int z = w.chart().CellWidth;
    QElapsedTimer t;
    t.start();
    w.ImageMouseDown(cx * z + 1, cy * z + 1);
    w.ImageMouseUp(cx * z + 1, cy * z + 1);
    // repaint() paints at once, so the time includes the paint.
    w.chart().ImageMain->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    InitEditorResources();
    MainFixture f;
    TFMain &w = *f.w;
    w.show();
    QApplication::processEvents();

    // On a new empty design, the fill at (3, 3) covers the whole 2000 x 2000 region.
    w.CreateNewTemplate(2000, 2000);
    w.setToolMode(modFill);
    StitchDoc->setDrawcolor(MainFixture::key(0));
    const double fill = clickMs(w, 3, 3);
    const double undo = [&] {
        QElapsedTimer t;
        t.start();
        w.Undo1Click();
        w.chart().ImageMain->repaint();
        return double(t.nsecsElapsed()) / 1e6;
    }();
    std::printf("fill of a 2000 x 2000 region with repaint: %.1f ms (target < 200 ms); its undo %.1f ms\n", fill,
                undo);

    w.CreateNewTemplate(1000, 1000);
    w.setToolMode(modOutline);
    const double plain = clickMs(w, 500, 500);
    std::printf("outline of an empty 1000 x 1000 design with repaint: %.1f ms (target < 200 ms), %lld stitches\n",
                plain, static_cast<long long>(w.design().DesignBackStitches.size()));

    w.CreateNewTemplate(1000, 1000);
    // A dot every 7 cells from 3 to 997 gives 143 per axis, which the message below reports as 143
    // * 143 holes.
    for (int y = 3; y < 1000; y += 7)
        for (int x = 3; x < 1000; x += 7)
            w.design().updatePixel(x, y, MainFixture::key(1), false);
    w.setToolMode(modOutline);
    // Cell (0, 0) lies in the background that surrounds every dot.
    const double holes = clickMs(w, 0, 0);
    std::printf("outline of a 1000 x 1000 region with %d holes, with repaint: %.1f ms (target < 200 ms), %lld stitches\n",
                143 * 143, holes, static_cast<long long>(w.design().DesignBackStitches.size()));
    return 0;
}
