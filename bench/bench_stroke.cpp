// Drawing on the real main window's chart: one pen-4 move of a draw stroke,
// a long line with its undo (symbols shown) and a scroll step, each timed with
// the repaint the window then shows. Run on a Release build:
//   build-release/bench/bench_stroke
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "headless.h"
#include "editor/ui/chartview.h"
#include "../tests/editor/mainfixture.h"

namespace {

// Counts the view's paint events, to show that a stroke step is one repaint.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void mouse(QWidget *view, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
}

// Lets the window repaint what the last step changed.
void settle() { QCoreApplication::processEvents(); }

// Sizes the main window so that its chart view is width x height pixels.
void fitView(TFMain &w, int width, int height)
{
    LayeredImageView *view = w.chart().ImageMain;
    for (int i = 0; i < 4 && view->size() != QSize(width, height); ++i) {
        w.resize(w.size() + QSize(width, height) - view->size());
        settle();
    }
}

double scrollMedian(TFMain &w, int zoomIndex)
{
    ChartView &c = w.chart();
    c.setZoomIndex(zoomIndex);
    c.setFirstColumn(0);
    c.setFirstRow(0);
    settle();
    std::vector<double> times;
    for (int i = 1; i <= 60; ++i) {
        QElapsedTimer t;
        t.start();
        if (i % 2)
            c.setFirstColumn(c.firstColumn() + 3);
        else
            c.setFirstRow(c.firstRow() + 3);
        settle();
        times.push_back(msSince(t));
    }
    return median(times);
}

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    MainFixture f;
    TFMain &w = *f.w;
    w.show();
    fitView(w, 1600, 1000);
    w.CreateNewTemplate(1000, 1000);
    ChartView &c = w.chart();
    LayeredImageView *view = c.ImageMain;
    PaintCounter counter;
    view->installEventFilter(&counter);
    w.setVisibility(true, true);
    c.setZoomIndex(6);  // 8 pixels per cell
    settle();
    std::printf("view %d x %d, design 1000 x 1000, zoom %d, symbols %s\n", view->width(), view->height(),
                c.CellWidth, c.symbols ? "shown" : "hidden");

    // A draw stroke with pen 4, one cell further each move.
    StitchDoc->setPensize(4);
    StitchDoc->setDrawcolor(MainFixture::key(2));
    w.setToolMode(modDraw);
    auto at = [&](int x, int y) { return QPoint(x * c.CellWidth + 1, y * c.CellHeight + 1); };
    mouse(view, QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton);
    settle();
    std::vector<double> moves;
    const int paintsBefore = counter.paints;
    const int steps = 150;
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer t;
        t.start();
        mouse(view, QEvent::MouseMove, at(10 + i, 10 + (i % 90)), Qt::LeftButton);
        settle();
        moves.push_back(msSince(t));
    }
    const int movePaints = counter.paints - paintsBefore;
    mouse(view, QEvent::MouseButtonRelease, at(10 + steps, 10), Qt::NoButton);
    settle();
    const double moveMs = median(moves);
    std::printf("pen-4 move: median %.3f ms, slowest %.3f ms, %d paints for %d moves\n", moveMs,
                *std::max_element(moves.begin(), moves.end()), movePaints, steps);

    // A line thick enough for 5,000 cells, then its undo; the window repaints after each.
    StitchDoc->setPensize(5);
    StitchDoc->setDrawcolor(MainFixture::key(4));
    w.setToolMode(modLine);
    const std::vector<quint32> before = w.design().FinalBitmap.pixels;
    mouse(view, QEvent::MouseButtonPress, at(2, 20), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at(2, 20), Qt::NoButton);
    settle();
    // The end point lies beyond the view: the line runs across the whole design.
    const QPoint end = QPoint(2 + 998, 20 + 100);
    const QPoint endPx(end.x() * c.CellWidth + 1, end.y() * c.CellHeight + 1);
    const int linePaintsBefore = counter.paints;
    QElapsedTimer lt;
    lt.start();
    w.ImageMouseDown(endPx.x(), endPx.y());
    w.ImageMouseUp(endPx.x(), endPx.y());
    settle();
    const double lineMs = msSince(lt);
    int cells = 0;
    const std::vector<quint32> &after = w.design().FinalBitmap.pixels;
    for (size_t i = 0; i < after.size(); ++i)
        cells += after[i] != before[i];
    QElapsedTimer ut;
    ut.start();
    w.Undo1Click();
    settle();
    const double undoMs = msSince(ut);
    const int linePaints = counter.paints - linePaintsBefore;
    std::printf("line of %d cells: %.3f ms, undo %.3f ms, %d paints, undone %s\n", cells, lineMs, undoMs, linePaints,
                w.design().FinalBitmap.pixels == before ? "whole" : "NOT whole");

    const double scroll8 = scrollMedian(w, 6);
    const double scroll40 = scrollMedian(w, 14);
    std::printf("scroll redraw (median, with the paint): zoom 8 %.3f ms, zoom 40 %.3f ms\n", scroll8, scroll40);
    std::printf("targets: move < 1 ms, line with undo < 50 ms, scroll < 8 ms at zooms 8 and 40\n");
    std::printf("stroke_move_ms=%.3f line_undo_ms=%.3f scroll_ms=%.3f\n", moveMs, lineMs + undoMs, scroll8);
    return 0;
}
