#pragma once
// An alpine lake in a round frame, drawn cell by cell with integer arithmetic
// only, so that every machine draws the same chart. Threads are named by
// their numbers in the stranded-cotton palette.
#include <QList>
#include <QPoint>
#include <QString>
#include <vector>

struct SceneLine {
    QPoint from, to;  // half-cell points
    QString thread;
};

struct SceneKnot {
    QPoint at;  // half-cell point
    QString thread;
};

struct SceneRhodes {
    QPoint cell;  // top-left cell of the block
    int cells = 2;
    bool diamond = true;
    QString thread;
};

struct Scene {
    int width = 0, height = 0;
    std::vector<QString> cells;     // width x height, empty for bare fabric
    std::vector<QString> quarters;  // 2 width x 2 height
    QList<SceneLine> lines;
    QList<SceneKnot> knots;
    QList<SceneRhodes> rhodes;

    QString cell(int x, int y) const;
    QString &quarter(int qx, int qy) { return quarters[size_t(qy * 2 * width + qx)]; }
};

Scene DrawAlpineLake();
