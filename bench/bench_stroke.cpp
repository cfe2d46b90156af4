// One mouse move of a draw stroke on a 1000 x 1000 design: the model work and
// the repaint of the touched cells (into a view-sized bitmap), per move.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "editor/designundotarget.h"
#include "editor/paintingtools.h"
#include "../tests/editor/teststore.h"

namespace {

// Repaints exactly the cells the primitives report, as the chart view does.
struct View : DesignModelObserver {
    QImage image{1600, 1000, QImage::Format_ARGB32};
    int cell = 8;
    void cellChanged(int x, int y, TColor32 c, bool erased, bool refresh) override
    {
        if (!refresh || x * cell >= image.width() || y * cell >= image.height())
            return;
        QPainter p(&image);
        p.fillRect(x * cell, y * cell, cell, cell, erased ? QColor(Qt::white) : QColor::fromRgb(Color32(KeyColor(c)).rgb()));
    }
};

}  // namespace

int main()
{
    TestStore store;
    store.flags = QList<int>(515, 0);
    for (int i = 0; i < 200; ++i) {
        TColorInfo info;
        info.matchColor = ColorKey(TColor(quint32(i * 0x010203)));
        store.dict.add(info.matchColor, info);
    }
    View view;
    DesignModel model(&store, &view);
    model.setSize(1000, 1000);
    DesignUndoTarget target(model);
    TActions actions(target);
    PaintingTools tools;
    PaintEnv env;
    env.model = &model;
    env.actions = &actions;
    env.geometry = {8, 8, 0, 0};
    env.pensize = 4;
    env.drawColor = store.dict.itemAt(7).first;

    const int moves = 2000;
    tools.press(modDraw, env, 4, 4);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= moves; ++i)
        tools.move(modDraw, env, 4 + (i % 190) * 8, 4 + (i / 190) * 8);
    const double perMove = double(t.nsecsElapsed()) / moves / 1e6;
    tools.StrokeActive = false;
    QElapsedTimer r;
    r.start();
    tools.release(modDraw, env);
    std::printf("draw stroke, pen 4, 1000 x 1000 design: %.4f ms per move (target < 2 ms); release %.3f ms\n",
                perMove, double(r.nsecsElapsed()) / 1e6);
    return 0;
}
