// The stitch primitives keep counts, symbols, symbol flags and the used-colour
// count in step with the rasters and element lists.
#include <QtTest>

#include "designstore.h"

namespace {

// Tests that the stitch primitives of DesignModel keep a TestColorStore's per-colour counts,
// symbol indexes, symbol flags and used count correct, and tell a RecordingObserver about each
// change. Each test starts from init: a fresh store with three symbols and the keys A, B and C,
// and a 4 x 3 model. A test either checks exact numbers after painting, or takes a Snapshot and
// checks that a failing or undone call left everything equal. checkAgainstRecount compares the
// counts the primitives kept with those from a full CalcColorUsage. The observer's event strings
// fix the order in which notifications arrive.
constexpr quint32 A = 0x000000FF;  // red key
constexpr quint32 B = 0x0000FF00;
constexpr quint32 C = 0x00FF0000;

// Equality is the defaulted memberwise ==, so both rasters must match cell for cell. The three
// element lists are compared only by their sizes.
struct Snapshot {
    std::vector<std::pair<TColor32, TColorInfo>> colors;
    QList<int> flags;
    int used;
    StitchRaster cells, quarters;
    qsizetype backs, knots, rhodes;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snap(TestColorStore &s, const DesignModel &m)
{
    // The dictionary is copied into a vector, so later changes to the store cannot alter a
    // snapshot already taken.
    return {{s.dict.begin(), s.dict.end()}, s.flags, s.used, m.FinalBitmap, m.QBitmap,
            m.DesignBackStitches.size(), m.DesignFrenchKnots.size(), m.DesignRhodes.size()};
}

// The two diagonals are left with a default colour, and the Rhodes stitch carries the key itself.
// In quartersAndLinesCountInUnits, adding one raises colorCount by 5 and backStitchesCount by 10.
TRhodePtr rhode(quint32 key)
{
    auto r = std::make_shared<TRhode>();
    r->color = TColor(key);
    r->stitches = {TBackStitch{QPoint(0, 0), QPoint(4, 4), TColor(), 0},   // length 5
                   TBackStitch{QPoint(4, 0), QPoint(0, 4), TColor(), 0}};  // length 5
    return r;
}

// What the primitives kept must equal a full recount of the same stitches.
void checkAgainstRecount(TestColorStore &s, DesignModel &m)
{
    // The snapshot must come first, because CalcColorUsage rewrites the counts that are about to
    // be compared.
    const Snapshot before = snap(s, m);
    m.CalcColorUsage();
    QCOMPARE(s.used, before.used);
    for (const auto &[key, info] : before.colors) {
        const TColorInfo &now = s.dict.at(key);
        QCOMPARE(now.colorCount, info.colorCount);
        QCOMPARE(now.quarterStitchesCount, info.quarterStitchesCount);
        QCOMPARE(now.backStitchesCount, info.backStitchesCount);
        // Only whether a colour holds a symbol is compared, not which symbol it holds.
        QCOMPARE(now.symbolIndex >= 0, info.symbolIndex >= 0);
    }
    // Flags are compared by how many are set, so the check still holds if a recount hands out
    // different symbol slots.
    QCOMPARE(s.flags.count(1), before.flags.count(1));
}

}  // namespace

// Each slot runs after init, so every test sees a new store, observer and model.
class TestDesignModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paintingTakesAndReleasesColours();
    void outsideTheRasterNothingHappens();
    void repaintingWithTheSameColour();
    void quartersAndLinesCountInUnits();
    void addThenDeleteRestores_data();
    void addThenDeleteRestores();
    void fullSymbolSetLeavesDesignUnchanged();
    void freedSymbolServesTheNewColour();
    void paletteMappingOnlyMarksSymbols();
    void badArgumentsChangeNothing();
    void recountSkipsForeignColours();
    void zeroLengthLineDoesNotUseAColour();
    void symbolMessageHasSixLines();
    void pixelRunEqualsCellByCell_data();
    void pixelRunEqualsCellByCell();

private:
    // These raw pointers alias the owners below. Each init replaces the owners, which frees the
    // previous test's objects.
    TestColorStore *store = nullptr;
    RecordingObserver *observer = nullptr;
    DesignModel *model = nullptr;
    // Members are destroyed in reverse order, so the model goes before the observer and the store
    // it points at.
    std::unique_ptr<TestColorStore> storeOwner;
    std::unique_ptr<RecordingObserver> observerOwner;
    std::unique_ptr<DesignModel> modelOwner;
};

void TestDesignModel::init()
{
    // The argument sets the number of symbols; the flags list checked below has three entries.
    storeOwner = std::make_unique<TestColorStore>(3);
    observerOwner = std::make_unique<RecordingObserver>();
    store = storeOwner.get();
    observer = observerOwner.get();
    store->addColor(A);
    store->addColor(B);
    store->addColor(C);
    // The model is built after the three colours are in the store.
    modelOwner = std::make_unique<DesignModel>(store, observer);
    model = modelOwner.get();
    // Valid cells are x 0..3 and y 0..2, and the quarter raster is twice as large in each
    // direction (8 x 6).
    model->setSize(4, 3);
}

void TestDesignModel::paintingTakesAndReleasesColours()
{
    // This is the first use of A. It takes the lowest free symbol (0), sets flag 0 and raises used
    // to 1. The observer then sees the colour added, the cell repainted and the list refreshed.
    model->updatePixel(1, 1, TColor32(A), true);
    QCOMPARE(model->FinalBitmap.at(1, 1), 0x00FF0000u);  // stored with red and blue exchanged
    QCOMPARE(store->dict.at(TColor32(A)).colorCount, 1.0);
    QCOMPARE(store->dict.at(TColor32(A)).symbolIndex, 0);
    QCOMPARE(store->flags, QList<int>({1, 0, 0}));
    QCOMPARE(store->used, 1);
    QCOMPARE(observer->events, QStringList({"add ff", "cell 1,1 paint refresh", "list"}));

    // B takes symbol 1 here. Repainting (1,1) with B then removes A's only cell, so A drops to
    // count 0, loses its symbol, flag 0 clears and used stays at 1.
    model->updatePixel(2, 1, TColor32(B), false);
    model->updatePixel(1, 1, TColor32(B), false);
    QCOMPARE(store->dict.at(TColor32(A)).colorCount, 0.0);
    QCOMPARE(store->dict.at(TColor32(A)).symbolIndex, -1);
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 2.0);
    QCOMPARE(store->flags, QList<int>({0, 1, 0}));
    QCOMPARE(store->used, 1);
    checkAgainstRecount(*store, *model);

    observer->events.clear();
    // The first erase lowers B from 2 to 1. The second erase finds the cell already at background.
    model->updatePixel(1, 1, store->bg, true);
    model->updatePixel(1, 1, store->bg, true);  // erasing an empty cell repaints, counts nothing
    // The background value is stored in the cell as it is.
    QCOMPARE(model->FinalBitmap.at(1, 1), 0xFFFFFFFFu);
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 1.0);
    QCOMPARE(observer->events, QStringList({"cell 1,1 erase refresh", "list", "cell 1,1 erase refresh", "list"}));
    checkAgainstRecount(*store, *model);
}

void TestDesignModel::outsideTheRasterNothingHappens()
{
    const Snapshot before = snap(*store, *model);
    // Each point is one step past one edge of the 4 x 3 raster.
    for (QPoint p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 3), QPoint(0, -1)})
        model->updatePixel(p.x(), p.y(), TColor32(A), true);
    // x = 8 is one past the quarter raster's width of 8.
    model->updateQPixel(8, 0, TColor32(A), true);
    QVERIFY(snap(*store, *model) == before);
    QVERIFY(observer->events.isEmpty());
}

void TestDesignModel::repaintingWithTheSameColour()
{
    model->updatePixel(0, 0, TColor32(A), false);  // symbol 0
    model->updatePixel(1, 0, TColor32(B), false);  // symbol 1
    model->updatePixel(0, 0, TColor32(C), false);  // A loses symbol 0, C takes it
    model->updatePixel(1, 0, TColor32(B), false);  // B's only cell: released and taken again
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 1.0);
    QCOMPARE(store->dict.at(TColor32(B)).symbolIndex, 1);
    // A has no cells left, so only B and C count as used.
    QCOMPARE(store->used, 2);
    model->updatePixel(0, 0, store->bg, false);  // frees symbol 0
    model->updatePixel(1, 0, TColor32(B), false);
    QCOMPARE(store->dict.at(TColor32(B)).symbolIndex, 0);  // the first free symbol
    checkAgainstRecount(*store, *model);
}

void TestDesignModel::quartersAndLinesCountInUnits()
{
    // These are the four quarters of cell (0,0). At 0.25 each, they add up to colorCount 1.0.
    for (QPoint q : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        model->updateQPixel(q.x(), q.y(), TColor32(A), false);
    QCOMPARE(store->dict.at(TColor32(A)).colorCount, 1.0);
    QCOMPARE(store->dict.at(TColor32(A)).quarterStitchesCount, 4);
    QCOMPARE(model->FinalBitmap.at(0, 0), store->bg.value);  // quarters never touch full cells

    // This line adds 1.0 to the colour count and 2 to the back-stitch count.
    model->backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 2), TColor(B), 0}, false);
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 1.0);
    QCOMPARE(store->dict.at(TColor32(B)).backStitchesCount, 2);
    // The Rhodes stitch adds 5 and 10, which gives 6 and 12.
    model->RhodeAdd(rhode(B), false);
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 6.0);
    QCOMPARE(store->dict.at(TColor32(B)).backStitchesCount, 12);
    // A French knot counts 1.0 for its colour.
    model->frenchKnotAdd(TFrenchKnot{QPoint(3, 3), TColor(C), 0}, false);
    QCOMPARE(store->dict.at(TColor32(C)).colorCount, 1.0);
    // All three colours now have stitches: A in quarters, B in lines and C in a knot.
    QCOMPARE(store->used, 3);
    checkAgainstRecount(*store, *model);
}

void TestDesignModel::addThenDeleteRestores_data()
{
    // kind 0 is a back stitch, 1 a French knot and 2 a Rhodes stitch. Each kind runs with B both
    // unused and already used.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("colourInUse");
    for (bool inUse : {false, true}) {
        QTest::addRow("back stitch%s", inUse ? ", colour in use" : "") << 0 << inUse;
        QTest::addRow("French knot%s", inUse ? ", colour in use" : "") << 1 << inUse;
        QTest::addRow("Rhodes stitch%s", inUse ? ", colour in use" : "") << 2 << inUse;
    }
}

void TestDesignModel::addThenDeleteRestores()
{
    QFETCH(int, kind);
    QFETCH(bool, colourInUse);
    // The A cell and A line give the list a prior entry. The optional B cell decides whether
    // deleting the new B element must free B's symbol or leave it held.
    model->updatePixel(0, 0, TColor32(A), false);
    if (colourInUse)
        model->updatePixel(1, 0, TColor32(B), false);
    model->backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 0), TColor(A), 0}, false);
    const Snapshot before = snap(*store, *model);
    switch (kind) {
    case 0:
        // Inserting at index 0 must put the new stitch ahead of the existing A line, which ToPoint
        // confirms.
        model->backStitchesInsert(0, TBackStitch{QPoint(1, 1), QPoint(5, 4), TColor(B), 0}, true);
        QCOMPARE(model->DesignBackStitches[0].ToPoint, QPoint(5, 4));
        checkAgainstRecount(*store, *model);
        model->backStitchesDelete(0, true);
        break;
    case 1:
        model->frenchKnotAdd(TFrenchKnot{QPoint(1, 1), TColor(B), 0}, true);
        checkAgainstRecount(*store, *model);
        model->frenchKnotDelete(0, true);
        break;
    default: {
        const TRhodePtr r = rhode(B);
        model->RhodeInsert(0, r, true);
        checkAgainstRecount(*store, *model);
        model->RhodeDelete(0, true);
        // Only the local r still owns the Rhodes stitch once it has been deleted from the list.
        QCOMPARE(r.use_count(), 1);  // the list let go; the caller still holds it
        break;
    }
    }
    // Add followed by delete must give back the snapshot exactly: counts, flags, used and rasters.
    QVERIFY(snap(*store, *model) == before);
}

// The symbol is found before anything is written: a full symbol set leaves
// the rasters, lists, counts and flags as they were.
void TestDesignModel::fullSymbolSetLeavesDesignUnchanged()
{
    // Only two symbol slots exist, and A and B fill both.
    store->flags = QList<int>(2, 0);
    model->updatePixel(0, 0, TColor32(A), false);
    model->updatePixel(1, 0, TColor32(B), false);
    const Snapshot before = snap(*store, *model);
    // Each primitive is called with true as its last argument and must throw for C, which needs a
    // third symbol.
    QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought, model->updatePixel(2, 2, TColor32(C), true));
    QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought, model->updateQPixel(2, 2, TColor32(C), true));
    QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought,
                             model->backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 0), TColor(C), 0}, true));
    QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought, model->frenchKnotAdd(TFrenchKnot{QPoint(0, 0), TColor(C), 0}, true));
    QVERIFY_THROWS_EXCEPTION(ESymbolsNotEnought, model->RhodeAdd(rhode(C), true));
    QVERIFY(snap(*store, *model) == before);
    // A colour that already has stitches still paints.
    model->updatePixel(3, 2, TColor32(A), false);
    // A already holds a symbol, so a second A cell raises its count from 1 to 2.
    QCOMPARE(store->dict.at(TColor32(A)).colorCount, 2.0);
}

void TestDesignModel::freedSymbolServesTheNewColour()
{
    // Two slots exist. C can only get one because A's single cell is overwritten, which frees A's
    // slot first.
    store->flags = QList<int>(2, 0);
    model->updatePixel(0, 0, TColor32(A), false);
    model->updatePixel(1, 0, TColor32(B), false);
    model->updatePixel(0, 0, TColor32(C), false);  // A's only cell: its symbol goes to C
    QCOMPARE(store->dict.at(TColor32(C)).symbolIndex, 0);
    QCOMPARE(store->dict.at(TColor32(A)).symbolIndex, -1);
    QCOMPARE(store->used, 2);
    checkAgainstRecount(*store, *model);
}

void TestDesignModel::paletteMappingOnlyMarksSymbols()
{
    // In palette mapping, symbol indexes are set in the dictionary beforehand and are not handed
    // out by the model.
    store->mapping = cmByPalette;
    store->dict.at(TColor32(A)).symbolIndex = 2;
    store->dict.at(TColor32(B)).symbolIndex = 7;  // beyond the set: no flag to mark
    model->updatePixel(0, 0, TColor32(A), false);
    model->updatePixel(1, 0, TColor32(B), false);
    QCOMPARE(store->flags, QList<int>({0, 0, 1}));
    // Erasing A's only cell clears flag 2 but leaves A's preset index at 2.
    model->updatePixel(0, 0, store->bg, false);
    QCOMPARE(store->dict.at(TColor32(A)).symbolIndex, 2);
    QCOMPARE(store->flags, QList<int>({0, 0, 0}));
    // B still counts as used, even though it has no flag.
    QCOMPARE(store->used, 1);
    checkAgainstRecount(*store, *model);
}

void TestDesignModel::badArgumentsChangeNothing()
{
    model->updatePixel(0, 0, TColor32(A), false);
    model->backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 0), TColor(A), 0}, false);
    const Snapshot before = snap(*store, *model);
    // This key was never added to the store, so it is rejected before anything is written.
    QVERIFY_THROWS_EXCEPTION(EColorNotInDesign, model->updatePixel(0, 0, TColor32(0x123456), true));
    QVERIFY_THROWS_EXCEPTION(EColorNotInDesign,
                             model->backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(2, 0), TColor(0x123456), 0}, true));
    // There is one back stitch, so index 1 is out of range. There are no knots, so index 0 is too.
    // Index -1 and insert position 5 are also out of range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model->backStitchesDelete(1, true));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model->frenchKnotDelete(0, true));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model->RhodeDelete(-1, true));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             model->backStitchesInsert(5, TBackStitch{QPoint(0, 0), QPoint(2, 0), TColor(A), 0}, true));
    QVERIFY(snap(*store, *model) == before);
}

void TestDesignModel::recountSkipsForeignColours()
{
    // These writes go straight into the rasters and list, bypassing the primitives, so only the
    // recount sees them.
    model->FinalBitmap.at(0, 0) = KeyToCell(TColor32(A));
    model->FinalBitmap.at(1, 0) = KeyToCell(TColor32(0x00123456));
    model->QBitmap.at(0, 0) = KeyToCell(TColor32(0x00654321));
    model->QBitmap.at(1, 0) = KeyToCell(TColor32(B));
    model->DesignFrenchKnots.append(TFrenchKnot{QPoint(0, 0), TColor(0x00777777), 0});
    model->CalcColorUsage();
    // A full cell counts 1.0 and B's single quarter counts 0.25. Keys not in the store, in cells,
    // quarters or knots, add nothing.
    QCOMPARE(store->dict.at(TColor32(A)).colorCount, 1.0);
    QCOMPARE(store->dict.at(TColor32(B)).colorCount, 0.25);
    QCOMPARE(store->used, 2);
    QCOMPARE(store->flags.count(1), 2);
    // The recount reports usage per colour and ends with a sorted event.
    QVERIFY(observer->events.endsWith(QStringLiteral("sorted")));
    QVERIFY(observer->events.contains(QStringLiteral("usage ff")));
    // A foreign cell is simply overwritten by painting.
    model->updatePixel(1, 0, TColor32(C), false);
    QCOMPARE(store->used, 3);
}

void TestDesignModel::zeroLengthLineDoesNotUseAColour()
{
    // A line from (2,2) to itself gives A no count and no symbol.
    model->backStitchesAdd(TBackStitch{QPoint(2, 2), QPoint(2, 2), TColor(A), 0}, false);
    QCOMPARE(store->used, 0);
    QCOMPARE(store->dict.at(TColor32(A)).symbolIndex, -1);
    checkAgainstRecount(*store, *model);
    // Deleting it must not push used below zero.
    model->backStitchesDelete(0, false);
    QCOMPARE(store->used, 0);
}

void TestDesignModel::symbolMessageHasSixLines()
{
    // The message's lines are separated by CR LF.
    const QStringList lines = ESymbolsNotEnought::Error().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.first(), QStringLiteral("More colors can not be added to the design!"));
    QCOMPARE(lines.last(), QStringLiteral("You can change Mapping mode at \"Tools->General Settings...\""));
}

void TestDesignModel::pixelRunEqualsCellByCell_data()
{
    QTest::addColumn<QString>("row");  // row 1 before: '.' empty, A B C colours, X a foreign colour
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("length");
    QTest::addColumn<QChar>("color");  // '.' erases
    QTest::addColumn<int>("symbols");
    // symbols is the size of the symbol set given to both sides.
    QTest::newRow("mixed cells, first use") << "AAB." << 0 << 4 << QChar('C') << 3;
    QTest::newRow("erase") << "A.AB" << 0 << 4 << QChar('.') << 3;
    QTest::newRow("same colour") << "BBBB" << 1 << 3 << QChar('B') << 3;
    QTest::newRow("same colour, one cell of it") << "B.A." << 0 << 2 << QChar('B') << 3;
    // The run from -2 with length 12 is clipped to cells 0..3 of the 4-wide raster.
    QTest::newRow("clipped, freed symbol reused") << "AA.." << -2 << 12 << QChar('B') << 1;
    QTest::newRow("foreign colour overwritten") << "XXA." << 0 << 3 << QChar('C') << 3;
    // A and B fill both slots, so C fails on both paths. The snapshots must still match after the
    // throw.
    QTest::newRow("full symbol set") << "AB.." << 2 << 2 << QChar('C') << 2;
    // x = 4 lies wholly outside, so neither path changes anything and no rectangle event is
    // expected.
    QTest::newRow("outside") << "A..." << 4 << 3 << QChar('B') << 3;
}

// The row path gives the same rasters, counts, symbols and colour events as
// changing the cells one by one; the observer hears one rectangle for them.
void TestDesignModel::pixelRunEqualsCellByCell()
{
    QFETCH(QString, row);
    QFETCH(int, x);
    QFETCH(int, length);
    QFETCH(QChar, color);
    QFETCH(int, symbols);
    // Declaration order builds the store and observer before the model that points at them.
    struct Side {
        TestColorStore store;
        RecordingObserver observer;
        DesignModel model{&store, &observer};
        explicit Side(int n) : store(n) {}
    };
    Side one(symbols), many(symbols);
    // '.' maps to 0xFFFFFFFF, the value an erased cell holds in paintingTakesAndReleasesColours.
    auto key = [&](QChar c) {
        return c == 'A' ? TColor32(A) : c == 'B' ? TColor32(B) : c == 'C' ? TColor32(C) : TColor32(0xFFFFFFFFu);
    };
    for (Side *s : {&one, &many}) {
        for (quint32 k : {A, B, C})
            s->store.addColor(k);
        s->model.setSize(4, 3);
        for (int i = 0; i < row.size(); ++i)
            if (row[i] != '.' && row[i] != 'X')
                s->model.updatePixel(i, 1, key(row[i]), false);
        // 'X' cells are written straight into the raster after painting, so the store never counts
        // that key.
        for (int i = 0; i < row.size(); ++i)
            if (row[i] == 'X')
                s->model.FinalBitmap.at(i, 1) = 0x00123456u;
        // Set-up events are dropped, so only the operation under test is compared.
        s->observer.events.clear();
    }
    const TColor32 newColor = key(color);
    bool oneFailed = false, manyFailed = false;
    // The cell-by-cell loop stops at the first throw. The run must throw in the same cases and
    // leave the same partly changed state.
    try {
        for (int i = x; i < x + length; ++i)
            one.model.updatePixel(i, 1, newColor, false);
    } catch (const ESymbolsNotEnought &) {
        oneFailed = true;
    }
    try {
        many.model.updatePixelRun(x, 1, length, newColor);
    } catch (const ESymbolsNotEnought &) {
        manyFailed = true;
    }
    QCOMPARE(manyFailed, oneFailed);
    QVERIFY(snap(many.store, many.model) == snap(one.store, one.model));
    QStringList colourEvents, cellEvents;
    // Per-cell paint notifications are separated from colour events. The run is expected to
    // replace them with one rectangle.
    for (const QString &e : one.observer.events)
        (e.startsWith("cell") ? cellEvents : colourEvents) << e;
    QStringList runColourEvents = many.observer.events;
    // For example, x = -2 with length 12 clips to x 0, width 4, giving "cells 0,1 4x1".
    const QRect clipped = QRect(x, 1, length, 1).intersected(QRect(0, 0, 4, 3));
    // The rectangle event is expected last, and only when the per-cell path touched at least one
    // cell.
    if (!cellEvents.isEmpty())
        QCOMPARE(runColourEvents.takeLast(), QStringLiteral("cells %1,1 %2x1").arg(clipped.x()).arg(clipped.width()));
    QCOMPARE(runColourEvents, colourEvents);
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestDesignModel)
#include "tst_designmodel.moc"
