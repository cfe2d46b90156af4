// One A4 design page at 300 dpi, fully covered with stitched cells, symbols,
// grid and ruler, drawn into a page picture. Target: under 300 ms.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "headless.h"
#include "document/design/designmodel.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "platform/printfaces.h"
#include "printing/designpage.h"
#include "printing/pagetarget.h"

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    LoadPrintFaces();  // the page's texts measured as in the program
    TStitch doc;
    // White background; the same value fills both bitmaps before any cell is set.
    doc.BackGroundColor = TColor32(0xFFFFFFFFu);
    doc.PrintSettings.symbolSize = 100;
    StitchColorStore store(&doc);
    DesignModel model(&store);
    const int W = 200, H = 200;
    model.FinalBitmap.resize(W, H, doc.BackGroundColor.value);
    // The quarter-stitch bitmap has twice the cells each way.
    model.QBitmap.resize(2 * W, 2 * H, doc.BackGroundColor.value);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            model.FinalBitmap.at(x, y) = KeyToCell(ColorKey(TColor::fromRgb((x * 7) & 255, (y * 5) & 255, 90)));

    LayoutOptions lo;
    lo.imageWidth = W;
    lo.imageHeight = H;
    lo.usedColors = 50;
    TPreview layout;
    // calc returns an empty text when the layout fits and a message otherwise.
    const QString problem = layout.calc(lo);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    DesignPageOptions po;
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        // A new target each run, built before the clock starts. The time covers drawing the first
        // page and finishing the picture.
        PicturePageTarget target(layout.pagewidthReal, layout.pageheightReal, 300, nullptr);
        QElapsedTimer clock;
        clock.start();
        DesignPagePainter(target.newPage(), layout, doc, model, po).PrintDesignPage(layout.mypages.first());
        QString error;
        target.finish(&error);
        // Keeps the best of the five runs, in milliseconds.
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    const TMyPage &p = layout.mypages.first();
    std::printf("A4 design page at 300 dpi: %dx%d px, %d x %d cells, best of 5: %.1f ms\n", layout.pagewidthReal,
                layout.pageheightReal, p.cellsX, p.cellsY, best);
    return 0;
}
