// Redraw of the chart view: a 1000 x 1000 design in a 1600 x 1000 view, at
// 8 pixels per cell and at the largest zoom, with grid, symbols, back
// stitches and the final composite, and the view's memory at both zooms.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "headless.h"
#include "editor/ui/chartview.h"

namespace {
// Adds the bytes of the base image to the bytes of every layer that is a BitmapLayer; layers of
// any other kind add nothing, so the total covers only pixel memory.
qint64 layerBytes(const ChartView &v)
{
    // The base image is counted on its own, before the loop over the layer list.
    qint64 bytes = v.ImageMain->layers().base().sizeInBytes();
    for (int i = 0; i < v.ImageMain->layers().count(); ++i)
        if (auto *b = dynamic_cast<const BitmapLayer *>(v.ImageMain->layers().at(i)))
            bytes += b->bitmap().sizeInBytes();
    return bytes;
}
}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int W = 1000, H = 1000;
    // One cell per design square, and a quarter grid twice as wide and twice as high (4 × W × H
    // entries), all set to 0xFFFFFFFF.
    std::vector<quint32> cells(size_t(W) * H), quarters(size_t(4) * W * H, 0xFFFFFFFFu);
    // Cells where (7x + 13y) % 5 == 0 get 0xFFFFFFFF, about one in five; the rest get an index
    // from 0 to 39 mixed from x and y. For example, x = 0, y = 0 gives 0, so that cell is
    // 0xFFFFFFFF.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            cells[size_t(y) * W + x] = (x * 7 + y * 13) % 5 == 0 ? 0xFFFFFFFFu : quint32((x * 2654435761u + y) & 0x00FFFFFFu) % 40;
    QList<TBackStitch> back;
    // 2000 back stitches. Since i < 2000, i % 2000 is just i. Each runs from (i, 7i mod 2000) to 4
    // right and 6 down, and carries i as its last field.
    for (int i = 0; i < 2000; ++i)
        back.append({QPoint(i % 2000, (i * 7) % 2000), QPoint(i % 2000 + 4, (i * 7) % 2000 + 6), TColor(0x000000FFu), i});
    QList<TFrenchKnot> knots;
    QList<TRhodePtr> rhodes;

    QWidget parent;
    ChartView view(&parent);
    // Fixes the drawing area at 1600 × 1000 whatever the parent's size, so every round redraws the
    // same number of pixels.
    view.ImageMain->setFixedSize(1600, 1000);
    ChartSource &s = view.source();
    // The source holds raw pointers into the vectors above. They live until main returns, so they
    // outlive every redraw.
    s.FinalBitmap = {W, H, cells.data()};
    s.QBitmap = {2 * W, 2 * H, quarters.data()};
    s.backStitches = &back;
    s.frenchKnots = &knots;
    s.rhodes = &rhodes;
    // Draws one black pixel per symbol and reports success, so symbol cost is mostly the layer's
    // own work.
    s.drawSymbol = [](quint32 cell, QImage &img) {
        img.setPixel(int(cell % img.width()), img.height() / 2, 0xFF000000u);
        return true;
    };
    view.setDesignSize(W, H);
    view.ImageResize();
    view.setSymbolsVisible(true);

    // Index 6 and index 14 are the two zooms timed. The line printed for each shows the zoom value
    // the index gives.
    for (int index : {6, 14}) {
        view.setZoomIndex(index);
        QImage out;
        const int rounds = 20;
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < rounds; ++r) {
            // The column steps by 37 each round (1, 38, 75, …), so every round is a real scroll
            // and no redraw is skipped for an unchanged position.
            view.setFirstColumn((r * 37 + 1) % W);  // one scroll: every layer redrawn
            out = view.ImageMain->composited();
        }
        // Average wall time of one scroll plus composite, in milliseconds.
        const double perScroll = double(t.nsecsElapsed()) / 1e6 / rounds;
        // Times one stage alone over the same number of rounds at the current scroll position and
        // prints its average. The stages can then be compared with the whole redraw above.
        auto part = [&](const char *name, auto fn) {
            QElapsedTimer pt;
            pt.start();
            for (int r = 0; r < rounds; ++r)
                fn();
            std::printf("  %-14s %.2f ms\n", name, double(pt.nsecsElapsed()) / 1e6 / rounds);
        };
        part("cells", [&] { view.drawBitmapOnImage(); });
        part("grid", [&] { view.drawGrid(); });
        part("symbols", [&] { view.drawSymbolsLayer(); });
        part("back stitches", [&] { view.drawBackStitchLayer(false); });
        part("composite", [&] { out = view.ImageMain->composited(); });
        // Layer memory comes from layerBytes at this zoom, divided by 2^20.
        std::printf("zoom %2d: %.2f ms per scroll and redraw (view, grid, symbols, back stitches, composite); layers %.1f MB\n",
                    view.zoom(), perScroll, double(layerBytes(view)) / 1048576.0);
    }
    return 0;
}
