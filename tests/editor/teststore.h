#pragma once
// A small document for editing tests: a design model with a few thread colours.
#include "document/designmodel.h"

struct TestStore : DesignColorStore {
    OrderedDict<TColor32, TColorInfo> cols;
    TColor32 bg{0xFFFFFFFFu};
    TCharMapping mapping = cmDynamic;
    int used = 0;
    std::vector<int> chars = std::vector<int>(10, 0);

    OrderedDict<TColor32, TColorInfo> &colors() override { return cols; }
    TColor32 backgroundColor() const override { return bg; }
    TCharMapping charMapping() const override { return mapping; }
    int usedColors() const override { return used; }
    void setUsedColors(int c) override { used = c; }
    int charsUsedCount() const override { return int(chars.size()); }
    int charUsed(int i) const override { return chars[size_t(i)]; }
    void setCharUsed(int i, int f) override { chars[size_t(i)] = f; }
    void clearCharsUsed() override { std::fill(chars.begin(), chars.end(), 0); }

    TColor32 addColor(quint32 win, int series = 0)
    {
        TColorInfo info;
        info.matchColor = ColorKey(TColor(win));
        info.colorSeriesMarker = series;
        info.colorID = QString::number(win, 16);
        cols.add(info.matchColor, info);
        return info.matchColor;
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
        std::vector<int> chars;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot s{model.FinalBitmap, model.QBitmap, model.DesignBackStitches, model.DesignFrenchKnots,
                   model.DesignRhodes, {}, store.used, store.chars};
        for (const auto &[k, v] : store.cols)
            s.counts.emplace_back(k.value, v.colorCount, v.quarterStitchesCount, v.backStitchesCount, v.symbolIndex);
        return s;
    }
};
