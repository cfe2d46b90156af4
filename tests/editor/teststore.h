#pragma once
// A small document for editing tests: a design model with a few thread colours.
#include "../document/designstore.h"

// The test colour store of the document tests, with thread colours by window value and series.
struct TestStore : TestColorStore {
    TestStore() : TestColorStore(10) {}
    TColor32 addColor(quint32 win, int series = 0)
    {
        const TColor32 key = ColorKey(TColor(win));
        TestColorStore::addColor(key.value);
        dict.at(key).colorSeriesMarker = series;
        return key;
    }
};

struct TestDesign {
    TestStore store;
    DesignModel model{&store};
    explicit TestDesign(int w = 8, int h = 8) { model.setSize(w, h); }

    // Everything an edit may change, for before/after comparisons.
    struct Snapshot {
        StitchRaster fin, q;
        QList<TBackStitch> backs;
        QList<TFrenchKnot> knots;
        QList<TRhodePtr> rhodes;
        std::vector<std::tuple<quint32, double, int, int, int>> counts;
        int used = 0;
        QList<int> chars;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot s{model.FinalBitmap, model.QBitmap, model.DesignBackStitches, model.DesignFrenchKnots,
                   model.DesignRhodes, {}, store.used, store.flags};
        for (const auto &[k, v] : store.dict)
            s.counts.emplace_back(k.value, v.colorCount, v.quarterStitchesCount, v.backStitchesCount, v.symbolIndex);
        return s;
    }
};
