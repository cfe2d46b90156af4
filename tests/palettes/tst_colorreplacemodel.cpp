// The widget-free rules of the colour replace tool, the palette pop-up and
// the Aida table.
#include <QtTest>

#include "palettes/aidacolors.h"
#include "palettes/colorreplacemodel.h"
#include "palettes/palettepopup.h"

namespace {

// Builds the dictionary key for an RGB colour, so that keys made by the tests compare equal to the
// keys that ColorKey yields for returned colours.
TColor32 key(int r, int g, int b) { return ColorKey(TColor::fromRgb(r, g, b)); }

// The count is a double so that tests can give fractional usage, such as a quarter stitch (0.25);
// the name is derived from the ID and is never checked.
TColorInfo info(const QString &id, double count, int series = 0, int order = 0)
{
    TColorInfo i;
    i.colorID = id;
    i.colorName = QStringLiteral("Name ") + id;
    i.colorCount = count;
    i.colorSeriesMarker = series;
    i.orderID = order;
    return i;
}

// The colour list as the reduction sees it: rows sorted by usage, most used first.
class FakeList : public AutoReduceHost {
public:
    // Row index equals list position, most used first, so the last row holds the least used
    // colour.
    QList<TColor32> rows;
    QHash<quint32, int> counts;
    QHash<quint32, TColor32> merges;  // colour -> its proposal, when it has one
    // -1 means nothing is selected; drawColor then returns a default TColor32 and hasCandidate is
    // false.
    int row = -1;
    // Records each selectRow and replaceByCandidate call in order; tests compare it exactly, so
    // any extra call fails them.
    QStringList log;

    int rowCount() const override { return int(rows.size()); }
    int currentRow() const override { return row; }
    TColor32 drawColor() const override { return row >= 0 ? rows[row] : TColor32(); }
    int colorCount(TColor32 k) const override { return counts.value(k.value); }
    bool hasCandidate() const override { return row >= 0 && merges.contains(rows[row].value); }
    // Mimics a real merge: the source colour's count moves onto its target, its row disappears,
    // and RowAfterReplacement picks the row that continues the walk.
    void replaceByCandidate() override
    {
        const TColor32 from = rows[row];
        const TColor32 to = merges.value(from.value);
        log << QStringLiteral("merge %1>%2").arg(from.value).arg(to.value);
        // take removes the source entry, so its count is added only once; a target without an
        // entry starts from 0 through operator[].
        counts[to.value] += counts.take(from.value);
        // Taken before removeAt, while the size still includes the removed row. Example: 12 rows
        // with row 10 selected gives 12 - 10 - 1 = 1.
        const int fromBottom = int(rows.size()) - row - 1;
        rows.removeAt(row);
        row = RowAfterReplacement(int(rows.size()), fromBottom, rows, from);
    }
    void selectRow(int r) override
    {
        row = r;
        log << QStringLiteral("select %1").arg(r);
    }
};

}  // namespace

class TestColorReplaceModel : public QObject {
    Q_OBJECT
private slots:
    void paletteColours_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("expected");
        // series -1 means every series; "used" keeps only colours whose count in the picture is
        // above 0, here colours 1 (0.25) and 2 (3).
        QTest::newRow("used, every series") << -1 << false << 2;
        QTest::newRow("all, every series") << -1 << true << 4;
        QTest::newRow("all, series 5") << 5 << true << 1;
        // Colour 4 is the only member of series 5, and it is unused, so nothing remains.
        QTest::newRow("used, series 5") << 5 << false << 0;
    }
    void paletteColours()
    {
        QFETCH(int, series);
        QFETCH(bool, all);
        QFETCH(int, expected);
        TColorDictionary palette, colors;
        palette.add(key(1, 0, 0), info("1", 0));
        palette.add(key(2, 0, 0), info("2", 0));
        palette.add(key(3, 0, 0), info("3", 0));
        palette.add(key(4, 0, 0), info("4", 0, 5));
        colors.add(key(1, 0, 0), info("1", 0.25));  // a quarter stitch counts as used
        colors.add(key(2, 0, 0), info("2", 3));
        colors.add(key(3, 0, 0), info("3", 0));
        colors.add(key(4, 0, 0), info("4", 0, 5));
        QCOMPARE(LoadPaletteColorsForReplace(palette, colors, series, all).size(), expected);
    }

    // A colour used 5 times, its nearest used 3 times, the next 7 times: the
    // 3-times colour is suggested but the 7-times one is proposed.
    void suggestionAndProposal()
    {
        TColorDictionary colors;
        // a is 3 red steps from c and b is 10, so a is nearest and b is second; far is distant and
        // has a count of 0.
        const TColor32 c = key(100, 100, 100), a = key(103, 100, 100), b = key(110, 100, 100), far = key(200, 0, 0);
        colors.add(c, info("C", 5));
        colors.add(a, info("A", 3));
        colors.add(b, info("B", 7));
        colors.add(far, info("F", 0));
        const TColorList palette = {KeyColor(c), KeyColor(a), KeyColor(b), KeyColor(far)};
        // The fourth argument selects CIEDE2000 (see below), the fifth automatic mode, and the
        // last is the maximum difference, which manual mode ignores.
        const ReplaceSuggestions manual = SuggestReplacements(c, palette, colors, false, false, 0);
        QCOMPARE(manual.nearestSlots.size(), 3);  // the colour itself and the padding are no suggestion
        QCOMPARE(ColorKey(manual.nearestSlots[0].first), a);
        QCOMPARE(ColorKey(manual.nearestSlots[1].first), b);
        QCOMPARE(ColorKey(manual.nearestSlots[2].first), far);  // unused colours are suggested
        QVERIFY(manual.hasCandidate);
        // a is used 3 times, fewer than c's 5, so the proposal skips it and goes to b, used 7
        // times.
        QCOMPARE(ColorKey(manual.candidate.first), b);

        // Automatic: the proposal must lie within the maximum difference, inclusive.
        const double db = manual.nearestSlots[1].second;
        // The limit is exactly b's distance and b is still proposed, because the bound is
        // inclusive.
        QVERIFY(SuggestReplacements(c, palette, colors, false, true, db).hasCandidate);
        // Just below b's distance nothing qualifies: a is used too rarely and far lies further
        // away.
        QVERIFY(!SuggestReplacements(c, palette, colors, false, true, db - 0.05).hasCandidate);
        // The slots do not depend on the difference.
        QCOMPARE(SuggestReplacements(c, palette, colors, false, true, 0).nearestSlots.size(), 3);
        // CIEDE2000 finds the same order here.
        QCOMPARE(ColorKey(SuggestReplacements(c, palette, colors, true, false, 0).candidate.first), b);
    }

    // The proposal must be used at least as often as the colour it replaces;
    // a quarter stitch counts as a whole one.
    void proposalUsedAtLeastAsOften_data()
    {
        QTest::addColumn<double>("nearestCount");
        QTest::addColumn<bool>("proposed");
        QTest::newRow("less often") << 4.0 << false;
        QTest::newRow("as often") << 5.0 << true;
        // 4.25 counts as 5, which equals c's count, so a is proposed.
        QTest::newRow("as often, rounded up") << 4.25 << true;
        QTest::newRow("more often") << 6.0 << true;
    }
    void proposalUsedAtLeastAsOften()
    {
        QFETCH(double, nearestCount);
        QFETCH(bool, proposed);
        TColorDictionary colors;
        const TColor32 c = key(10, 10, 10), a = key(12, 10, 10);
        colors.add(c, info("C", 5));
        colors.add(a, info("A", nearestCount));
        // The same count rule must hold in both modes; a maximum difference of 8 is given so that,
        // in automatic mode, the count alone decides.
        for (const bool automatic : {false, true}) {
            const ReplaceSuggestions s =
                SuggestReplacements(c, {KeyColor(c), KeyColor(a)}, colors, false, automatic, 8);
            QCOMPARE(s.hasCandidate, proposed);
            if (proposed)
                QCOMPARE(ColorKey(s.candidate.first), a);
            QCOMPARE(s.nearestSlots.size(), 1);  // suggested whatever its amount
        }
    }

    void rowAfterReplacement_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fromBottom");
        QTest::addColumn<int>("replacedAt");  // row of the list that still holds the replaced colour, or -1
        QTest::addColumn<int>("expected");
        // Without the replaced colour in the list, the result keeps the distance from the bottom:
        // 5 - 1 - 0 = 4.
        QTest::newRow("same distance from the bottom") << 5 << 0 << -1 << 4;
        // The replaced colour is still in row 4, so the walk goes to the row above it, 3.
        QTest::newRow("replaced colour still listed: the row above") << 5 << 0 << 4 << 3;
        // 3 - 1 - 7 = -5, which is clamped to row 0.
        QTest::newRow("clamped at the top") << 3 << 7 << -1 << 0;
        // The row above row 0 would be -1, so the result stays at 0.
        QTest::newRow("replaced colour still in the top row: stays there") << 3 << 2 << 0 << 0;
        QTest::newRow("empty list") << 0 << 0 << -1 << -1;
    }
    void rowAfterReplacement()
    {
        QFETCH(int, rows);
        QFETCH(int, fromBottom);
        QFETCH(int, replacedAt);
        QFETCH(int, expected);
        // Rows hold the values 1..rows, which never equal the replaced value 999 unless a row is
        // set to it.
        QList<TColor32> colors;
        for (int i = 0; i < rows; ++i)
            colors << TColor32(quint32(i + 1));
        const TColor32 replaced(999);
        if (replacedAt >= 0)
            colors[replacedAt] = replaced;
        QCOMPARE(RowAfterReplacement(rows, fromBottom, colors, replaced), expected);
    }

    // Twelve colours; the least used has no candidate and is passed over, the
    // next is merged, and the walk ends at ten rows.
    void reductionOrderAndEnd()
    {
        FakeList list;
        // Counts run from 12 down to 1, so row 11 (colour 111) is the least used, and every count
        // is within the limit of 10.
        for (int i = 0; i < 12; ++i) {
            list.rows << TColor32(quint32(100 + i));
            list.counts[quint32(100 + i)] = 12 - i;  // usage-sorted, most used first
        }
        list.merges[110] = TColor32(100);
        list.merges[109] = TColor32(101);
        list.merges[108] = TColor32(102);
        // The walk starts at the bottom row. 111 has no merge, so round 1 only selects row 10.
        // Round 2 merges 110 and leaves row 12 - 10 - 1 = 1 from the bottom, row 9 of 11 (colour
        // 109). Round 3 merges 109 and leaves row 8 of 10.
        list.row = 11;
        int rounds = 0;
        // A round that returns false ends the loop, so rounds counts only the rounds that did
        // something.
        while (AutoReduceRound(list, 10, false))
            ++rounds;
        QCOMPARE(list.log, QStringList({"select 10", "merge 110>100", "merge 109>101"}));
        // The walk stops at ten rows even though row 8 (colour 108, used 4 times) still has a
        // merge proposed.
        QCOMPARE(list.rowCount(), 10);
        QCOMPARE(rounds, 3);
    }

    void reductionStops_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("row");
        // Every case returns false before selecting or merging, so the log stays empty.
        QTest::newRow("stop requested") << 100 << true << 11;
        // The drawn colour is used once, above a limit of 0.
        QTest::newRow("draw colour above the limit") << 0 << false << 11;
        // Row 0 has no candidate and no row above it to move to.
        QTest::newRow("top row without candidate") << 100 << false << 0;
    }
    void reductionStops()
    {
        QFETCH(int, limit);
        QFETCH(bool, stop);
        QFETCH(int, row);
        FakeList list;
        for (int i = 0; i < 12; ++i) {
            list.rows << TColor32(quint32(100 + i));
            list.counts[quint32(100 + i)] = 1;
        }
        list.row = row;
        QVERIFY(!AutoReduceRound(list, limit, stop));
        QVERIFY(list.log.isEmpty());
    }

    // The limit is inclusive: a colour used exactly as often as the limit is
    // still merged; one above it ends the reduction.
    void reductionLimitInclusive_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("merged");
        // Each colour is used 3 times, so 111 is merged when the limit is 3 but not when it is 2.
        QTest::newRow("count at the limit") << 3 << true;
        QTest::newRow("count above the limit") << 2 << false;
    }
    void reductionLimitInclusive()
    {
        QFETCH(int, limit);
        QFETCH(bool, merged);
        FakeList list;
        for (int i = 0; i < 12; ++i) {
            list.rows << TColor32(quint32(100 + i));
            list.counts[quint32(100 + i)] = 3;
        }
        list.merges[111] = TColor32(110);
        list.row = 11;
        QCOMPARE(AutoReduceRound(list, limit, false), merged);
        QCOMPARE(list.log, merged ? QStringList{"merge 111>110"} : QStringList());
    }

    void popupGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // 300 colours fill 20 full columns of 15, and the 21st column is left empty.
        QTest::newRow("1395 wide, 300 colours") << 1395 << 300 << 21 << 15;
        QTest::newRow("narrow") << 50 << 7 << 1 << 7;
        // Even an empty palette gets one row.
        QTest::newRow("empty palette") << 400 << 0 << 5 << 1;
    }
    void popupGrid()
    {
        QFETCH(int, width);
        QFETCH(int, entries);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const PopupGridSize g = PopupGridFor(width, entries);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.rows, rows);
    }

    void popupCellsRunDownColumns()
    {
        const PopupGridSize g = PopupGridFor(1395, 300);
        // Entries run down each column: index = column * rows + row, so (1, 0) gives 15 and (19,
        // 14) gives 19 * 15 + 14 = 299.
        QCOMPARE(PopupEntryAt(0, 1, g.rows, 300), 1);
        QCOMPARE(PopupEntryAt(1, 0, g.rows, 300), 15);
        QCOMPARE(PopupEntryAt(19, 14, g.rows, 300), 299);
        for (int r = 0; r < g.rows; ++r)
            QCOMPARE(PopupEntryAt(20, r, g.rows, 300), -1);  // the 21st column is hatched
        // With no entries, even cell (0, 0) is empty.
        QCOMPARE(PopupEntryAt(0, 0, 1, 0), -1);
    }

    void popupFade()
    {
        // The third argument is set by PopupFadeTick when its fade is done; each loop counts calls
        // until then.
        bool finished = false;
        int alpha = 10, ticks = 0;
        do {
            alpha = PopupFadeTick(alpha, false, finished);
            ++ticks;
        } while (!finished);
        // With false, 25 ticks take the alpha from 10 to 255.
        QCOMPARE(ticks, 25);
        QCOMPARE(alpha, 255);
        ticks = 0;
        do {
            alpha = PopupFadeTick(alpha, true, finished);
            ++ticks;
        } while (!finished);
        // With true, starting from 255, 26 ticks pass before it reports done, and the alpha ends
        // at 255 again.
        QCOMPARE(ticks, 26);
        QCOMPARE(alpha, 255);
    }

    void popupKeptOnScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        // Each expected rectangle ends 80 pixels above the screen's bottom, for example 50 + 950 =
        // 1080 - 80 and 50 + 638 = 768 - 80.
        QTest::newRow("wide screen: as wished") << QRect(0, 0, 1920, 1080) << QRect(470, 50, 1400, 950);
        QTest::newRow("narrow screen: moved and shrunk") << QRect(0, 0, 1024, 768) << QRect(0, 50, 1024, 638);
        // The screen's x offset of 1920 carries through, so placement is relative to the given
        // screen and not to the origin.
        QTest::newRow("second screen to the right") << QRect(1920, 0, 1280, 1024) << QRect(1920, 50, 1280, 894);
    }
    void popupKeptOnScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        const QRect wished = PopupWishedPlacement(screen);
        const QRect placed = PopupPlacementOnScreen(wished, screen);
        QCOMPARE(placed, expected);
        QVERIFY(screen.contains(placed));
    }

    void popupColoursFilterAndOrder()
    {
        TColorDictionary colors;
        // Arguments are ID, count, series and orderID; count and orderID rank "4", "100", "30" the
        // same way here.
        colors.add(key(1, 0, 0), info("30", 2, 0, 2));
        colors.add(key(2, 0, 0), info("4", 9, 1, 0));
        colors.add(key(3, 0, 0), info("100", 2.5, 0, 1));
        auto ids = [&](int series, int mode) {
            QStringList out;
            for (const TSimpleColorInfo &e : PopupColors(colors, series, mode, 0))
                out << colors.find(e.color)->colorID;
            return out;
        };
        QCOMPARE(ids(-1, 0), QStringList({"4", "100", "30"}));
        // Mode 2 puts "30" before "100", an order that neither count nor orderID gives here.
        QCOMPARE(ids(-1, 2), QStringList({"4", "30", "100"}));
        QCOMPARE(ids(-1, 3), QStringList({"4", "100", "30"}));
        // Series 0 drops "4", which is in series 1.
        QCOMPARE(ids(0, 0), QStringList({"100", "30"}));
    }

    void aidaTable()
    {
        const QList<TAidySymbolInfo> t = GetAidySymbolInfos();
        // The table's IDs must equal their positions, so an entry can be looked up by index.
        QCOMPARE(t.size(), 1225);
        for (int i = 0; i < t.size(); ++i)
            QCOMPARE(t[i].ID, i);
        // These counts add up to 1225, so the blocks cover the whole table.
        const int perBackground[10] = {128, 129, 113, 129, 97, 129, 129, 129, 113, 129};
        int start = 0;
        // Entries are grouped in blocks by background, in AidaColors order; each block's first
        // entry lies where the previous blocks' counts end.
        for (int b = 0; b < 10; ++b) {
            QCOMPARE(t[start].BackgroundColor, AidaColors[b]);
            int n = 0;
            for (const TAidySymbolInfo &e : t)
                n += e.BackgroundColor == AidaColors[b] ? 1 : 0;
            QCOMPARE(n, perBackground[b]);
            start += n;
        }
        struct Row { int id; quint16 code; quint32 symbol, background; };
        // Spot checks of code and colours at block edges, such as 127/128 where the second block
        // begins.
        const Row rows[] = {{0, 1360, 0xFFD94D, 0xFFFFFF},   {15, 1375, 0xFFD94D, 0xFFFFFF},
                            {16, 1360, 0x00AA00, 0xFFFFFF},  {127, 1375, 0x00A5FF, 0xFFFFFF},
                            {128, 1360, 0xFFFFFF, 0xFFD94D}, {144, 1360, 0xFFD94D, 0xFFD94D},
                            {145, 1360, 0x00FFFF, 0xFFD94D}, {1079, 1360, 0xE22B8A, 0xE22B8A},
                            {1224, 1360, 0x00A5FF, 0x00A5FF}};
        for (const Row &r : rows) {
            QCOMPARE(t[r.id].SymbolCode, r.code);
            QCOMPARE(t[r.id].SymbolColor.value, r.symbol);
            QCOMPARE(t[r.id].BackgroundColor.value, r.background);
        }
        // One plain cell per colour but white; left-out pairs in neither role.
        for (int c = 0; c < 10; ++c) {
            int plain = 0;
            for (const TAidySymbolInfo &e : t)
                plain += e.SymbolColor == AidaColors[c] && e.BackgroundColor == AidaColors[c] ? 1 : 0;
            QCOMPARE(plain, c == 0 ? 0 : 1);
        }
        for (const TAidySymbolInfo &e : t) {
            // An index stays -1 when the colour is not in AidaColors.
            int s = -1, b = -1;
            for (int i = 0; i < 10; ++i) {
                if (AidaColors[i] == e.SymbolColor)
                    s = i;
                if (AidaColors[i] == e.BackgroundColor)
                    b = i;
            }
            QVERIFY(!AidaPairLeftOut(s, b));
        }
        // Left-out pairs depend on their order: (9, 7) and (8, 6) are left out, while (0, 4) is
        // allowed.
        QVERIFY(AidaPairLeftOut(9, 7) && AidaPairLeftOut(8, 6) && !AidaPairLeftOut(0, 4));
    }

    void aidaGeometry_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<int>("shift");
        QTest::newRow("23 pixels") << 23 << -32 << -3;
        QTest::newRow("5 pixels") << 5 << -11 << -1;
    }
    void aidaGeometry()
    {
        QFETCH(int, height);
        QFETCH(int, fontHeight);
        QFETCH(int, shift);
        QCOMPARE(AidaGlyphFontHeight(height), fontHeight);
        QCOMPARE(AidaGlyphShift(height), shift);
        // 1225 entries take 28 rows, and an empty table still takes one row.
        QCOMPARE(AidaGridRows(1225), 28);
        QCOMPARE(AidaGridRows(0), 1);
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestColorReplaceModel)
#include "tst_colorreplacemodel.moc"
