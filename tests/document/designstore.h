/*
 * TestColorStore implements DesignColorStore with plain public fields that a test sets or reads
 * directly: an ordered colour dictionary, a background key, the character mapping, a used-colour
 * count and one usage flag per symbol. RecordingObserver turns each DesignModelObserver callback
 * into a short text line in events, so a test can compare that list with what the model should
 * have reported and in which order.
 */
#pragma once
// A small colour store and a recording observer for tests of the stitch
// primitives, without the document object.
#include <QStringList>

#include "document/design/designmodel.h"

class TestColorStore : public DesignColorStore {
public:
    OrderedDict<TColor32, TColorInfo> dict;
    TColor32 bg{0xFFFFFFFFu};
    TCharMapping mapping = cmDynamic;
    int used = 0;
    QList<int> flags;

    // The number of symbols is fixed here: charsUsedCount returns the size of flags, and every
    // flag starts at zero.
    explicit TestColorStore(int symbols = 10) : flags(symbols, 0) {}
    // The colour ID is the key in lower-case hex, so 0xff0000 gives "ff0000"; the symbol index
    // defaults to -1.
    void addColor(quint32 key, int symbol = -1)
    {
        TColorInfo c;
        c.matchColor = TColor32(key);
        c.colorID = QString::number(key, 16);
        c.symbolIndex = symbol;
        dict.add(TColor32(key), c);
    }

    OrderedDict<TColor32, TColorInfo> &colors() override { return dict; }
    TColor32 backgroundColor() const override { return bg; }
    TCharMapping charMapping() const override { return mapping; }
    int usedColors() const override { return used; }
    void setUsedColors(int count) override { used = count; }
    int charsUsedCount() const override { return int(flags.size()); }
    int charUsed(int index) const override { return flags.at(index); }
    void setCharUsed(int index, int flag) override { flags[index] = flag; }
    void clearCharsUsed() override { flags.fill(0); }
};

class RecordingObserver : public DesignModelObserver {
public:
    QStringList events;
    // The colour is not recorded; painting cell 2,3 with a refresh gives "cell 2,3 paint refresh".
    void cellChanged(int x, int y, TColor32 c, bool erased, bool refresh) override
    {
        events << QStringLiteral("cell %1,%2 %3%4").arg(x).arg(y).arg(erased ? "erase" : "paint").arg(refresh ? " refresh" : "");
    }
    // Unlike cell events, the refresh flag is left out of the text.
    void quarterChanged(int x, int y, TColor32 c, bool erased, bool refresh) override
    {
        events << QStringLiteral("quarter %1,%2 %3").arg(x).arg(y).arg(erased ? "erase" : "paint");
    }
    void cellsChanged(const QRect &r) override
    {
        events << QStringLiteral("cells %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    void colorListChanged() override { events << QStringLiteral("list"); }
    // resort is ignored; only the key is written, in hex.
    void RemoveColorSymbol(TColor32 key, bool resort) override
    {
        events << QStringLiteral("remove %1").arg(key.value, 0, 16);
    }
    void AddColorSymbol(TColor32 key) override { events << QStringLiteral("add %1").arg(key.value, 0, 16); }
    void AddColorSymbolForUsage(TColor32 key) override { events << QStringLiteral("usage %1").arg(key.value, 0, 16); }
    void recountFinished() override { events << QStringLiteral("sorted"); }
    // The message is dropped, so tests can only see that a failure happened.
    void recountFailed(const QString &message) override { events << QStringLiteral("failed"); }
};
