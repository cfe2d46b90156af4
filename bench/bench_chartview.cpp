// Redraw of the visible area of a 1000 x 1000 design in a 1600 x 1000 view,
// at zoom 8 and at the largest zoom, with grid, symbols and back stitches;
// and the memory the view's layers hold at both zoom steps.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <random>

#include "editor/chartview.h"

namespace {

qint64 layerBytes(ChartView &v)
{
    qint64 bytes = v.ImageMain->bitmap().sizeInBytes();
    for (BitmapLayer *l : {v.QStitchesLayer, v.GridLayer, v.symbols, v.BackStitchesLayer, v.TempLayer, v.GhostLayer})
        if (l)
            bytes += l->bitmap().sizeInBytes();
    return bytes;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int W = 1000, H = 1000;
    std::vector<quint32> cells(size_t(W) * H), quarters(size_t(4) * W * H, 0xFFFFFFFFu);
    std::mt19937 rng(7);
    for (auto &c : cells)
        c = (rng() % 8 == 0) ? 0xFFFFFFFFu : (rng() % 200) * 0x010305u;
    QList<TBackStitch> backs;
    // Back stitches as charts have them: short lines of up to two cells.
    for (int i = 0; i < 20000; ++i) {
        const QPoint from(int(rng() % 1997), int(rng() % 1997));
        backs.append({from, from + QPoint(int(rng() % 5) - 2, int(rng() % 5) - 2), TColor(rng() & 0xFFFFFF), i});
    }
    QList<TFrenchKnot> knots;
    for (int i = 0; i < 5000; ++i)
        knots.append({QPoint(int(rng() % 2000), int(rng() % 2000)), TColor(0), i});
    QList<TRhodePtr> rhodes;

    QWidget parent;
    ChartView v(&parent);
    v.ImageMain->setFixedSize(1600, 1000);
    ChartSource &s = v.source();
    s.FinalBitmap = {W, H, cells.data()};
    s.QBitmap = {2 * W, 2 * H, quarters.data()};
    s.backStitches = &backs;
    s.frenchKnots = &knots;
    s.rhodes = &rhodes;
    s.drawSymbol = [](quint32 cell, QImage &target) {
        QPainter p(&target);
        p.setPen(QColor::fromRgb(cell % 2 ? 0xFF000000u : 0xFFFFFFFFu));
        p.drawLine(1, 1, target.width() - 2, target.height() - 2);
        return true;
    };
    v.setDesignSize(W, H);
    v.ImageResize();
    v.setSymbolsVisible(true);
    v.setGridVisible(true);
    v.setBackStitchesVisible(true);

    for (int index : {6, 14}) {
        v.setZoomIndex(index);
        v.setFirstColumn(400);
        v.setFirstRow(300);
        const int rounds = 10;
        double parts[4] = {0, 0, 0, 0};
        for (int i = 0; i < rounds; ++i) {
            v.setFirstColumn(400 + (i % 2));
            QElapsedTimer t;
            t.start();
            v.drawBitmapOnImage();
            parts[0] += double(t.nsecsElapsed());
            t.restart();
            v.drawGrid();
            parts[1] += double(t.nsecsElapsed());
            t.restart();
            v.drawSymbolsLayer();
            parts[2] += double(t.nsecsElapsed());
            t.restart();
            v.drawBackStitchLayer(false);
            parts[3] += double(t.nsecsElapsed());
        }
        const double total = (parts[0] + parts[1] + parts[2] + parts[3]) / rounds / 1e6;
        std::printf("zoom %2d px/cell: redraw of the visible area %.2f ms (target < 16 ms: cells %.2f, grid %.2f, "
                    "symbols %.2f, back stitches %.2f); layers hold %.1f MB\n",
                    v.zoom(), total, parts[0] / rounds / 1e6, parts[1] / rounds / 1e6, parts[2] / rounds / 1e6,
                    parts[3] / rounds / 1e6, double(layerBytes(v)) / 1e6);
    }
    return 0;
}
