#pragma once
// A design of rasters and element lists behind the undo interface, with a
// snapshot that compares everything an action may touch.
#include "editor/undotarget.h"

struct FakeDesign : UndoTarget {
    int w = 6, h = 6;
    quint32 bg = 0xFFFFFFFFu;
    std::vector<quint32> fin, q;
    QList<TBackStitch> backs;
    QList<TRhodePtr> rhodes;
    QList<TFrenchKnot> knots;
    int unsavedMarks = 0;
    bool undoEnabled = false, redoEnabled = false;

    FakeDesign() : fin(size_t(w * h), bg), q(size_t(4 * w * h), bg) {}

    struct Snapshot {
        std::vector<quint32> fin, q;
        QList<TBackStitch> backs;
        QList<TRhodePtr> rhodes;  // identity matters: erase must put the same objects back
        QList<TFrenchKnot> knots;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        return Snapshot{fin, q, backs, rhodes, knots};
    }

    void markUnsaved() override { ++unsavedMarks; }
    TColor32 backgroundColor() const override { return TColor32(bg); }
    void put(std::vector<quint32> &r, int rw, int rh, int x, int y, TColor32 c)
    {
        if (x < 0 || y < 0 || x >= rw || y >= rh)
            return;
        r[size_t(y * rw + x)] = c.value == bg ? bg : KeyToCell(c);
    }
    void updatePixel(int x, int y, TColor32 c, bool) override { put(fin, w, h, x, y, c); }
    void updateQPixel(int x, int y, TColor32 c, bool) override { put(q, 2 * w, 2 * h, x, y, c); }
    quint32 finalPixel(int x, int y) const override
    {
        return (x < 0 || y < 0 || x >= w || y >= h) ? bg : fin[size_t(y * w + x)];
    }
    quint32 quarterPixel(int x, int y) const override
    {
        return (x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) ? bg : q[size_t(y * 2 * w + x)];
    }
    QList<TBackStitch> &designBackStitches() override { return backs; }
    void backStitchesAdd(const TBackStitch &b, bool) override { backs.append(b); }
    void backStitchesInsert(int i, const TBackStitch &b, bool) override { backs.insert(i, b); }
    void backStitchesDelete(int i, bool) override { backs.removeAt(i); }
    void RhodeAdd(const TRhodePtr &r, bool) override { rhodes.append(r); }
    void RhodeInsert(int i, const TRhodePtr &r, bool) override { rhodes.insert(i, r); }
    void RhodeDelete(int i, bool) override { rhodes.removeAt(i); }
    void frenchKnotAdd(const TFrenchKnot &k, bool) override { knots.append(k); }
    void frenchKnotInsert(int i, const TFrenchKnot &k, bool) override { knots.insert(i, k); }
    void frenchKnotDelete(int i, bool) override { knots.removeAt(i); }
    void updateUndoButtons(bool u, bool r) override
    {
        undoEnabled = u;
        redoEnabled = r;
    }
};
