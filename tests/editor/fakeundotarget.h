#pragma once
// The undo stack's tests edit a small design model through the program's own
// undo adapter; the view hooks record what the stack reports.
#include "editor/designundotarget.h"
#include "teststore.h"

struct RecordingViewHooks : DesignViewHooks {
    int unsavedMarks = 0;
    bool undoEnabled = false, redoEnabled = false;
    void markUnsaved() override { ++unsavedMarks; }
    void updateUndoButtons(bool u, bool r) override
    {
        undoEnabled = u;
        redoEnabled = r;
    }
};

// The model and hooks exist before the adapter that refers to them.
struct FakeDesignParts {
    TestDesign design{6, 6};
    RecordingViewHooks hooks;
    FakeDesignParts()
    {
        for (quint32 win : {0x0000FFu, 0xFF0000u, 0xFFFFFFu, 0x000001u, 0x000002u})
            design.store.addColor(win);
    }
};

struct FakeDesign : FakeDesignParts, DesignUndoTarget {
    using Snapshot = TestDesign::Snapshot;
    quint32 bg = design.store.bg.value;
    QList<TBackStitch> &backs = design.model.DesignBackStitches;
    QList<TRhodePtr> &rhodes = design.model.DesignRhodes;
    QList<TFrenchKnot> &knots = design.model.DesignFrenchKnots;
    int &unsavedMarks = hooks.unsavedMarks;
    bool &undoEnabled = hooks.undoEnabled;
    bool &redoEnabled = hooks.redoEnabled;

    FakeDesign() : DesignUndoTarget(design.model, &hooks) {}

    TestDesign::Snapshot snapshot() const { return design.snapshot(); }
};
