// The undo stack: every recorded edit undoes to exactly the design before it
// and redoes to exactly the design after it.
#include <QtTest>
#include <functional>

#include "editor/actions.h"
#include "fakeundotarget.h"

namespace {

// Keys of the thread colours that FakeDesignParts adds, so painting with them finds an entry in
// the store.
const TColor32 kRed = ColorKey(TColor(0x0000FF));
const TColor32 kBlue = ColorKey(TColor(0xFF0000));
const TColor32 kWhiteThread = ColorKey(TColor(0xFFFFFF));

// setup builds the state before the "before" snapshot. edit changes the design and records the
// step, so the test can compare both snapshots with undo and redo.
struct Case {
    const char *name;
    std::function<void(FakeDesign &)> setup;
    // Changes the design as the tool does and records it (or lets the action perform it).
    std::function<void(FakeDesign &, TActions &)> edit;
};

void paint(FakeDesign &d, QPoint p, TColor32 c) { d.updatePixel(p.x(), p.y(), c, false); }
void paintQ(FakeDesign &d, QPoint p, TColor32 c) { d.updateQPixel(p.x(), p.y(), c, false); }
// A background cell is returned as the background colour itself; any other cell is converted back
// to its key. This lets recorded old colours be painted back as they were.
TColor32 keyAt(const FakeDesign &d, QPoint p)
{
    const quint32 v = d.finalPixel(p.x(), p.y());
    return v == d.bg ? TColor32(d.bg) : CellToKey(v);
}
TColor32 qKeyAt(const FakeDesign &d, QPoint p)
{
    const quint32 v = d.quarterPixel(p.x(), p.y());
    return v == d.bg ? TColor32(d.bg) : CellToKey(v);
}

// A 1 by 1 Rhodes stitch made of two crossing diagonals; index tells copies apart when two are
// added.
TRhodePtr rhode(int index)
{
    auto r = std::make_shared<TRhode>();
    r->width = 1;
    r->height = 1;
    r->color = TColor(0x0000FF);
    r->index = index;
    r->stitches = {{QPoint(0, 0), QPoint(2, 2), TColor(0x0000FF), 0}, {QPoint(2, 0), QPoint(0, 2), TColor(0x0000FF), 1}};
    return r;
}

// Built once and shared by undoRedo_data and undoRedo, which refer to cases by position.
const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"draw over empty and coloured cells",
         [](FakeDesign &d) { paint(d, {1, 1}, kBlue); },
         [](FakeDesign &d, TActions &a) {
             CellColors cross;
             // Each cell's old key is recorded before it is painted, because undo paints those
             // keys back.
             for (QPoint p : {QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)}) {
                 cross.add(p, keyAt(d, p));
                 paint(d, p, kRed);
             }
             a.actionDraw(modDraw, cross, kRed, {}, TColor32(d.bg), {});
         }},
        {"draw clears quarters under the cross",
         [](FakeDesign &d) {
             paintQ(d, {2, 2}, kBlue);
             paintQ(d, {3, 3}, kWhiteThread);
         },
         [](FakeDesign &d, TActions &a) {
             CellColors cross, quarters;
             cross.add({1, 1}, keyAt(d, {1, 1}));
             paint(d, {1, 1}, kRed);
             // Quarter coordinates are at double resolution, so quarters (2, 2) and (3, 3) lie in
             // cell (1, 1) under the new cross.
             for (QPoint q : {QPoint(2, 2), QPoint(3, 3)}) {
                 quarters.add(q, qKeyAt(d, q));
                 paintQ(d, q, TColor32(d.bg));
             }
             a.actionDraw(modDraw, cross, kRed, quarters, TColor32(d.bg), {});
         }},
        {"quarter stroke clears a cross and merges four quarters",
         [](FakeDesign &d) {
             paint(d, {0, 0}, kBlue);
             paintQ(d, {2, 0}, kRed);
             paintQ(d, {3, 0}, kRed);
             paintQ(d, {2, 1}, kRed);
         },
         [](FakeDesign &d, TActions &a) {
             CellColors cross, quarters, merged;
             cross.add({0, 0}, keyAt(d, {0, 0}));
             paint(d, {0, 0}, TColor32(d.bg));
             quarters.add({0, 0}, qKeyAt(d, {0, 0}));
             paintQ(d, {0, 0}, kRed);
             // The fourth quarter of cell (1, 0) completes it: its quarters go, a cross comes.
             quarters.add({3, 1}, qKeyAt(d, {3, 1}));
             for (QPoint q : {QPoint(2, 0), QPoint(3, 0), QPoint(2, 1), QPoint(3, 1)}) {
                 if (!quarters.contains(q))
                     quarters.add(q, qKeyAt(d, q));
                 paintQ(d, q, TColor32(d.bg));
             }
             merged.add({1, 0}, keyAt(d, {1, 0}));
             paint(d, {1, 0}, kRed);
             a.actionDraw(modQDraw, cross, kRed, quarters, TColor32(d.bg), merged);
         }},
        {"fill over cells of several colours",
         [](FakeDesign &d) {
             paint(d, {0, 0}, kBlue);
             paint(d, {1, 0}, kWhiteThread);
             paintQ(d, {4, 0}, kBlue);
         },
         [](FakeDesign &d, TActions &a) {
             CellColors cells, quarters;
             for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0)}) {
                 cells.add(p, keyAt(d, p));
                 paint(d, p, kRed);
             }
             quarters.add({4, 0}, qKeyAt(d, {4, 0}));
             paintQ(d, {4, 0}, TColor32(d.bg));
             a.actionFill(cells, kRed, quarters, TColor32(d.bg));
         }},
        {"line over quarters performs itself",
         [](FakeDesign &d) {
             paintQ(d, {0, 0}, kBlue);
             paint(d, {2, 0}, kWhiteThread);
         },
         [](FakeDesign &, TActions &a) { a.actionLine({{0, 0}, {1, 0}, {2, 0}, {1, 0}}, kRed); }},
        {"erase cells, quarters and elements at their positions",
         [](FakeDesign &d) {
             paint(d, {0, 0}, kBlue);
             paintQ(d, {5, 5}, kRed);
             // Six back stitches with indexes 0 to 5, so deleting by position shifts later ones.
             for (int i = 0; i < 6; ++i)
                 d.backStitchesAdd({QPoint(i, 0), QPoint(i, 2), TColor(0x0000FF), i}, false);
             d.RhodeAdd(rhode(0), false);
             d.RhodeAdd(rhode(1), false);
             d.frenchKnotAdd({QPoint(3, 3), TColor(0xFF0000), 0}, false);
         },
         [](FakeDesign &d, TActions &a) {
             CellColors cross, quarters;
             cross.add({0, 0}, keyAt(d, {0, 0}));
             paint(d, {0, 0}, TColor32(d.bg));
             quarters.add({5, 5}, qKeyAt(d, {5, 5}));
             paintQ(d, {5, 5}, TColor32(d.bg));
             // Removed at 5 and then at 3: the positions each had when it went.
             QList<TBackStitch> backs;
             // Deleting 5 before 3 keeps 3's position unchanged; each removed stitch keeps the
             // index it had at the moment it went, which undo must reinsert in reverse.
             for (int pos : {5, 3}) {
                 TBackStitch b = d.backs[pos];
                 b.Index = pos;
                 backs.append(b);
                 d.backStitchesDelete(pos, false);
             }
             // The erased Rhodes stitch object itself goes into the action, so undo can put the
             // same pointer back.
             TRhodePtr r = d.rhodes[1];
             r->index = 1;
             d.RhodeDelete(1, false);
             TFrenchKnot k = d.knots[0];
             k.Index = 0;
             d.frenchKnotDelete(0, false);
             a.actionErase(cross, quarters, backs, {r}, {k}, TColor32(d.bg));
         }},
        {"outline of back stitches",
         [](FakeDesign &d) { d.backStitchesAdd({QPoint(0, 0), QPoint(2, 0), TColor(1), 0}, false); },
         [](FakeDesign &d, TActions &a) {
             // Indexes 1 and 2 follow the stitch already at 0.
             QList<TBackStitch> outline{{QPoint(0, 0), QPoint(0, 2), TColor(2), 1}, {QPoint(0, 2), QPoint(2, 2), TColor(2), 2}};
             for (const auto &b : outline)
                 d.backStitchesAdd(b, false);
             a.actionOutline(outline, kRed);
         }},
        {"replace colour of cells and back stitches",
         [](FakeDesign &d) {
             paint(d, {0, 0}, kBlue);
             paint(d, {1, 0}, kBlue);
             d.backStitchesAdd({QPoint(0, 0), QPoint(2, 0), KeyColor(kBlue), 0}, false);
         },
         [](FakeDesign &d, TActions &a) {
             paint(d, {0, 0}, kRed);
             paint(d, {1, 0}, kRed);
             TBackStitch b = d.backs[0];
             b.Color = KeyColor(kRed);
             // Delete and insert at 0 keeps the recoloured stitch at the same list position.
             d.backStitchesDelete(0, false);
             d.backStitchesInsert(0, b, false);
             // The action gets the recoloured cells, the recoloured stitch, then the old and new
             // colour.
             a.actionReplaceColor({{0, 0}, {1, 0}}, {d.backs[0]}, kBlue, kRed);
         }},
        {"one back stitch",
         [](FakeDesign &) {},
         [](FakeDesign &d, TActions &a) {
             TBackStitch b{QPoint(0, 0), QPoint(4, 4), TColor(0x0000FF), 0};
             d.backStitchesAdd(b, true);
             a.actionDrawBackStitch(b);
         }},
        {"one Rhodes stitch",
         [](FakeDesign &d) { d.RhodeAdd(rhode(0), false); },
         [](FakeDesign &d, TActions &a) {
             TRhodePtr r = rhode(1);
             d.RhodeAdd(r, true);
             a.actionDrawRhode(*r);
         }},
        {"one French knot",
         [](FakeDesign &) {},
         [](FakeDesign &d, TActions &a) {
             TFrenchKnot k{QPoint(1, 1), TColor(0x0000FF), 0};
             d.frenchKnotAdd(k, true);
             a.actionDrawFrenchKnot(k);
         }},
    };
    return all;
}

// Compares element lists by value, Rhodes stitches by shape (redo of a placed
// Rhodes stitch adds a fresh copy, so only its shape must match).
bool sameDesign(const FakeDesign &d, const FakeDesign::Snapshot &s, bool rhodeIdentity)
{
    // Counts, used colours and symbol flags are left out here; only the rasters and element lists
    // are compared.
    const auto now = d.snapshot();
    if (now.fin != s.fin || now.q != s.q || now.backs != s.backs || now.knots != s.knots ||
        now.rhodes.size() != s.rhodes.size())
        return false;
    // With rhodeIdentity the pointers must be equal; otherwise sameShape alone decides.
    for (qsizetype i = 0; i < s.rhodes.size(); ++i)
        if (rhodeIdentity ? now.rhodes[i] != s.rhodes[i] : !now.rhodes[i]->sameShape(*s.rhodes[i]))
            return false;
    return true;
}

}  // namespace

class TestActions : public QObject {
    Q_OBJECT
private slots:
    void undoRedo_data()
    {
        // Rows are named after the cases and carry only their index into cases().
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases()[size_t(i)].name) << i;
    }
    void undoRedo()
    {
        QFETCH(int, index);
        const Case &c = cases()[size_t(index)];
        FakeDesign d;
        c.setup(d);
        const auto before = d.snapshot();
        TActions actions(d);
        c.edit(d, actions);
        const auto after = d.snapshot();
        // An edit that changed nothing would let undo and redo pass without testing anything.
        QVERIFY(!(before == after));
        // Position is the index of the last applied step: 0 after one record, -1 with none.
        QCOMPARE(actions.Position(), 0);
        QVERIFY(d.undoEnabled && !d.redoEnabled);

        const int marks = d.unsavedMarks;
        actions.Undo();
        // The first undo must restore the very Rhodes objects; after redo adds fresh copies, only
        // their shape can match.
        QVERIFY(sameDesign(d, before, true));
        // Undo must mark the design as unsaved at least once more.
        QVERIFY(d.unsavedMarks > marks);
        QVERIFY(!d.undoEnabled && d.redoEnabled);
        actions.Redo();
        QVERIFY(sameDesign(d, after, false));
        actions.Undo();
        QVERIFY(sameDesign(d, before, false));
    }

    void stackStates()
    {
        FakeDesign d;
        TActions a(d);
        // Undo and redo on an empty stack do nothing and leave Position at -1.
        a.Undo();  // empty: nothing
        a.Redo();
        QCOMPARE(a.Position(), -1);
        for (int i = 0; i < 3; ++i)
            d.frenchKnotAdd({QPoint(i, i), TColor(1), i}, false), a.actionDrawFrenchKnot({QPoint(i, i), TColor(1), i});
        a.Undo();
        a.Undo();
        a.Undo();
        // A fourth undo after three steps stays at -1.
        a.Undo();  // all undone: nothing more
        QCOMPARE(a.Position(), -1);
        QVERIFY(!d.undoEnabled && d.redoEnabled);
        // Recording after everything was undone drops the three redo steps, so Count becomes 1.
        d.frenchKnotAdd({QPoint(9, 9), TColor(1), 0}, false);
        a.actionDrawFrenchKnot({QPoint(9, 9), TColor(1), 0});
        QCOMPARE(a.Count(), 1);
        QCOMPARE(a.Position(), 0);
        QVERIFY(d.undoEnabled && !d.redoEnabled);
        a.Redo();  // at the end: nothing
        QCOMPARE(a.Position(), 0);
        // Reset empties the stack and turns off both buttons.
        a.Reset();
        QCOMPARE(a.Position(), -1);
        QCOMPARE(a.Count(), 0);
        QVERIFY(!d.undoEnabled && !d.redoEnabled);
    }

    void failingConstructorLeavesStack()
    {
        FakeDesign d;
        TActions a(d);
        a.actionDrawFrenchKnot({QPoint(0, 0), TColor(1), 0});
        d.frenchKnotAdd({QPoint(0, 0), TColor(1), 0}, false);
        // The factory throws inside record; the exception comes out of record, and the stack keeps
        // its one step and position.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 a.record([]() -> std::unique_ptr<TUndoAction> { throw std::runtime_error("no symbols"); }));
        QCOMPARE(a.Position(), 0);
        QCOMPARE(a.Count(), 1);
    }

    void erasedRhodesSurviveTheStack()
    {
        FakeDesign d;
        TRhodePtr r = rhode(0);
        d.RhodeAdd(r, false);
        {
            TActions a(d);
            d.RhodeDelete(0, false);
            a.actionErase({}, {}, {}, {r}, {}, TColor32(d.bg));
            a.Undo();
        }
        // The stack is gone; the object back in the design is still alive and the same.
        QCOMPARE(d.rhodes.size(), 1);
        // The same pointer as the test's r: undo put back the erased object, not a copy.
        QCOMPARE(d.rhodes[0], r);
        QCOMPARE(d.rhodes[0]->stitches.size(), 2);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestActions)
#include "tst_actions.moc"
