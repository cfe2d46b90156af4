// The option buttons and cursors each of the 23 tools sets up.
#include <QtTest>

#include "editor/tooloptions.h"

// Checks, mode by mode, the chart cursor, colour-list cursor, pen button, tolerance state and fill
// menu that ToolOptionsFor gives, from a table whose size is tied to the mode count at compile
// time. The table keeps the fill mode and last flag fixed, so the fill texts and menu items are
// checked apart in hints. Declaring these enums as metatypes lets QTest hold them in data columns
// and compare them with QTEST.
Q_DECLARE_METATYPE(TMode)
Q_DECLARE_METATYPE(PenButton)
Q_DECLARE_METATYPE(FillFactorMenu)

class TestToolOptions : public QObject {
    Q_OBJECT
private slots:
    void table_data()
    {
        QTest::addColumn<TMode>("mode");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("listCursor");
        QTest::addColumn<PenButton>("pen");
        QTest::addColumn<bool>("tolerance");
        QTest::addColumn<FillFactorMenu>("fill");
        using P = PenButton;
        using F = FillFactorMenu;
        // Its fields are pushed into the columns above in the same order they are declared.
        struct Row {
            TMode m;
            int c, lc;
            P p;
            bool t;
            F f;
        };
        const Row rows[] = {
            {modNone, 0, 0, P::Disabled, false, F::None},
            {modSelection, 0, 0, P::Disabled, false, F::None},
            {modCursor, 3, 0, P::Disabled, false, F::None},
            {modDraw, 1, 0, P::PenMenu, false, F::None},
            {modQDraw, 1, 0, P::PenMenu, false, F::None},
            {modErase, 6, 0, P::PenMenu, false, F::None},
            {modPipette, 2, 2, P::Disabled, false, F::None},
            {modReplaceColor, 0, 0, P::Disabled, false, F::None},
            {modFill, 4, 0, P::Disabled, true, F::None},
            {modHighlight, 0, 0, P::Disabled, false, F::None},
            {modBackStitch, 0, 0, P::Disabled, false, F::None},
            {modOutline, 0, 0, P::Disabled, false, F::None},
            {modLine, 0, 0, P::PenMenu, false, F::None},
            {modRectangle, 0, 0, P::PenMenu, false, F::Rectangle},
            {modCircle, 0, 0, P::PenMenu, false, F::Circle},
            {modInlineBorder, 0, 0, P::OnePixelFixed, false, F::OutlineBorder},
            {modOutlineBorder, 0, 0, P::OnePixelFixed, false, F::OutlineBorder},
            {modInsert, 0, 0, P::Disabled, false, F::None},
            {modFrenchKnot, 0, 0, P::Disabled, false, F::None},
            {modRhode, 0, 0, P::Disabled, false, F::None},
            {modColorReplace, 0, 0, P::Disabled, false, F::None},
            {modFillErase, 4, 0, P::Disabled, true, F::None},
            {modDrawReplace, 1, 0, P::PenMenu, true, F::None},
        };
        // A mode added to TMode without a row here stops the build, since the array must hold
        // exactly TModeCount rows.
        static_assert(sizeof(rows) / sizeof(rows[0]) == TModeCount);
        // Each row is named by the mode's integer value, so a failing row shows its mode as a
        // number.
        for (const Row &r : rows)
            QTest::newRow(QByteArray::number(int(r.m)).constData()) << r.m << r.c << r.lc << r.p << r.t << r.f;
    }
    void table()
    {
        QFETCH(TMode, mode);
        // fillNone and false are fixed here, so the fill hint and item only vary in hints.
        const ToolOptions o = ToolOptionsFor(mode, fillNone, false);
        QTEST(o.chartCursor, "cursor");
        QTEST(o.colorListCursor, "listCursor");
        QTEST(o.pen, "pen");
        QTEST(o.toleranceEnabled, "tolerance");
        QTEST(o.fillMenu, "fill");
    }

    void hints()
    {
        // Before any fill mode was chosen the rectangle reads as empty.
        QCOMPARE(ToolOptionsFor(modRectangle, fillNone, false).fillHint, QStringLiteral("Empty rectangle"));
        // With fillFull a circle reads as filled and takes menu item 1.
        QCOMPARE(ToolOptionsFor(modCircle, fillFull, false).fillHint, QStringLiteral("Filled circle"));
        QCOMPARE(ToolOptionsFor(modCircle, fillFull, false).fillItem, 1);
        // For the border tools the last argument picks the corner text: true gives sharp here,
        // false gives round for the inline border below.
        const ToolOptions sharp = ToolOptionsFor(modOutlineBorder, fillFull, true);
        QCOMPARE(sharp.fillHint, QStringLiteral("Corner sharp"));
        QCOMPARE(sharp.fillItem, 1);
        QCOMPARE(ToolOptionsFor(modInlineBorder, fillFull, false).fillHint, QStringLiteral("Corner round"));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestToolOptions)
#include "tst_tooloptions.moc"
