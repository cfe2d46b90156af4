// The colour list's rules: the four sort orders and which colours the list
// holds as colours come into and go out of use.
#include <QtTest>

#include "editor/colorlist.h"

namespace {

// One test row's colour: its id, English name, stitch count and palette order. makeColors turns it
// into a dictionary entry.
struct Colour {
    QString id;
    QString name;
    double count;
    int order;
};

}  // namespace
// Q_DECLARE_METATYPE must stand at global scope, so the anonymous namespace is closed and reopened
// around it. It lets QList<Colour> serve as a QTest column type.
Q_DECLARE_METATYPE(Colour)
namespace {

// Gives a distinct non-zero key for each index: 0 gives 0x010101, 1 gives 0x020202, and so on.
TColor32 keyOf(int i) { return TColor32(quint32(0x010101 * (i + 1))); }

// Entry i of the list becomes the colour keyed keyOf(i), so a colour's position in the list also
// fixes its key.
TColorInfoDict makeColors(const QList<Colour> &list)
{
    TColorInfoDict d;
    for (int i = 0; i < list.size(); ++i) {
        TColorInfo info;
        info.colorID = list[i].id;
        info.colorNameEN = list[i].name;
        info.colorCount = list[i].count;
        info.orderID = list[i].order;
        d.add(keyOf(i), info);
    }
    return d;
}

// Maps each entry to its colour's id. A key missing from the dictionary shows as "?".
QStringList ids(const QList<TColorSymbols> &list, const TColorInfoDict &colors)
{
    QStringList out;
    for (const TColorSymbols &e : list) {
        const TColorInfo *info = colors.find(e.Color);
        out << (info ? info->colorID : QStringLiteral("?"));
    }
    return out;
}

// One entry per dictionary colour, with only the key set, in the dictionary's order. This is the
// unsorted input for the sort tests.
QList<TColorSymbols> entriesFor(const TColorInfoDict &colors)
{
    QList<TColorSymbols> list;
    for (const auto &[key, info] : colors) {
        TColorSymbols e;
        e.Color = key;
        list.append(e);
    }
    return list;
}

}  // namespace

class TestColorList : public QObject {
    Q_OBJECT
private slots:
    void sortOrders_data();
    void sortOrders();
    void sortKeepsMissingColoursLast();
    void buildFiltersByPaletteSeriesAndUse();
    void entriesFollowUse_data();
    void entriesFollowUse();
    void shownCountRoundsUp_data();
    void shownCountRoundsUp();
};

void TestColorList::sortOrders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<Colour>>("colours");
    // The ids in the order the sort must give.
    QTest::addColumn<QStringList>("expected");

    // Palette orders 1, 2 and 3 belong to b, c and a. In the rows below: "_x" sorts after the
    // letters because '_' has a higher code than 'Z'. "07" and "7" are both seven. Upper-case
    // "Ecru" comes before "ecru" by character code. The two counts of 1.25 fall back on palette
    // order, d (2) before b (5).
    QTest::newRow("palette order") << int(csPalette)
                                   << QList<Colour>{{"a", "", 0, 3}, {"b", "", 0, 1}, {"c", "", 0, 2}}
                                   << QStringList{"b", "c", "a"};
    // Upper-cased names by character codes; a colour without a name goes by its number.
    QTest::newRow("name") << int(csName)
                          << QList<Colour>{{"1", "beta", 0, 0}, {"2", "Alpha", 0, 1}, {"3", "gamma", 0, 2},
                                           {"4", "", 0, 3}, {"5", "_x", 0, 4}}
                          << QStringList{"4", "2", "1", "3", "5"};
    // Whole numbers by value before every other id; ids with letters by character codes.
    QTest::newRow("number mixed") << int(csNumber)
                                  << QList<Colour>{{"310", "", 0, 0}, {"B5200", "", 0, 1}, {"5", "", 0, 2},
                                                   {"ecru", "", 0, 3}, {"Ecru", "", 0, 4}, {"7", "", 0, 5},
                                                   {"07", "", 0, 6}, {"3865", "", 0, 7}, {"", "", 0, 8}}
                                  << QStringList{"5", "07", "7", "310", "3865", "", "B5200", "Ecru", "ecru"};
    // Exact counts, largest first: counts less than one apart are still ordered; ties by palette order.
    QTest::newRow("usage fractional") << int(csUsage)
                                      << QList<Colour>{{"a", "", 0.5, 0}, {"b", "", 1.25, 5}, {"c", "", 1.0, 1},
                                                       {"d", "", 1.25, 2}, {"e", "", 0, 3}, {"f", "", 12.75, 4}}
                                      << QStringList{"f", "d", "b", "c", "a", "e"};
}

void TestColorList::sortOrders()
{
    QFETCH(int, mode);
    QFETCH(QList<Colour>, colours);
    QFETCH(QStringList, expected);
    const TColorInfoDict colors = makeColors(colours);
    QList<TColorSymbols> list = entriesFor(colors);
    SortColorSymbols(list, mode, colors, 0);
    QCOMPARE(ids(list, colors), expected);
    // Sorting again, from the reversed order, gives the same list: the order is total.
    std::reverse(list.begin(), list.end());
    SortColorSymbols(list, mode, colors, 0);
    QCOMPARE(ids(list, colors), expected);
}

void TestColorList::sortKeepsMissingColoursLast()
{
    const TColorInfoDict colors = makeColors({{"2", "", 0, 1}, {"1", "", 0, 0}});
    QList<TColorSymbols> list = entriesFor(colors);
    TColorSymbols stray;
    // A key that is not in the dictionary, placed first. The number sort must still move it behind
    // both known colours.
    stray.Color = TColor32(0xABCDEF);
    list.prepend(stray);
    SortColorSymbols(list, csNumber, colors, 0);
    QCOMPARE(ids(list, colors), (QStringList{"1", "2", "?"}));
}

void TestColorList::buildFiltersByPaletteSeriesAndUse()
{
    // Five design colours; 0 and 2 have stitches; 3 is inactive in the palette,
    // 4 is missing from it, 1 and 2 are of series 7.
    TColorInfoDict colors = makeColors({{"a", "", 2, 0}, {"b", "", 0, 1}, {"c", "", 1, 2}, {"d", "", 3, 3},
                                        {"e", "", 1, 4}});
    // Colour a gets symbol index 4, which the chars function below turns into 'A' + 4 = 'E', and
    // weight 3.
    colors.at(keyOf(0)).symbolIndex = 4;
    colors.at(keyOf(0)).symbolWeight = 3;
    TColorInfoDict palette = colors;
    palette.at(keyOf(1)).colorSeriesMarker = 7;
    palette.at(keyOf(2)).colorSeriesMarker = 7;
    palette.at(keyOf(3)).active = 0;
    palette.remove(keyOf(4));
    // Bitmaps are made only for colours with stitches (a, c, d, e). b gets an empty one.
    TSymbolBitmapDict size9;
    for (int i = 0; i < 5; ++i)
        size9.add(keyOf(i), colors.at(keyOf(i)).colorCount > 0 ? std::make_shared<QImage>(9, 17, QImage::Format_ARGB32)
                                                               : TSymbolBitmap());
    // Maps a symbol index to a character: 0 is 'A'.
    const TSymbolCharFn chars = [](int index) { return QChar(u'A' + index); };

    // Series −1 with all colours on gives a, b, c. d is inactive and e is absent from the palette,
    // so both are dropped; b stays although it is unused.
    QList<TColorSymbols> all = BuildColorSymbols(colors, &palette, -1, true, size9, chars);
    QCOMPARE(ids(all, colors), (QStringList{"a", "b", "c"}));
    QCOMPARE(all[0].Symbol, QChar(u'E'));
    QCOMPARE(all[0].SymbolWeight, 3);
    QVERIFY(all[0].SymbolBitmap);
    QVERIFY(all[1].Symbol.isNull());  // no symbol index: empty fields
    QCOMPARE(all[1].SymbolWeight, 0);
    QVERIFY(!all[1].SymbolBitmap);

    // Listing used colours only drops b, which has no stitches.
    QCOMPARE(ids(BuildColorSymbols(colors, &palette, -1, false, size9, chars), colors), (QStringList{"a", "c"}));
    QCOMPARE(ids(BuildColorSymbols(colors, &palette, 7, true, size9, chars), colors), (QStringList{"b", "c"}));
    QCOMPARE(ids(BuildColorSymbols(colors, &palette, 7, false, size9, chars), colors), (QStringList{"c"}));
    // Without a palette, no colour is listed.
    QVERIFY(BuildColorSymbols(colors, nullptr, -1, true, size9, chars).isEmpty());
}

// Steps: "+i" colour i gets its first stitch, "-i" loses its last one.
void TestColorList::entriesFollowUse_data()
{
    // In allColors mode the list's rows are fixed and entries only gain or lose their bitmap.
    // Otherwise rows come and go with use.
    QTest::addColumn<bool>("allColors");
    QTest::addColumn<QStringList>("start");  // ids listed at start
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");  // ids after the steps, "*" marks a bitmap

    QTest::newRow("used: new colour appended at the end") << false << QStringList{"a*", "c*"} << QStringList{"+1"}
                                                          << QStringList{"a*", "c*", "b*"};
    QTest::newRow("used: last stitch removes the row") << false << QStringList{"a*", "c*"} << QStringList{"-0"}
                                                       << QStringList{"c*"};
    QTest::newRow("used: in, out and in again") << false << QStringList{"a*"}
                                                << QStringList{"+2", "-0", "+0", "-2"} << QStringList{"a*"};
    QTest::newRow("used: second add keeps one row") << false << QStringList{} << QStringList{"+1", "+1"}
                                                    << QStringList{"b*"};
    QTest::newRow("used: removing an unlisted colour") << false << QStringList{"a*"} << QStringList{"-2"}
                                                       << QStringList{"a*"};
    QTest::newRow("all: row stays and loses its bitmap") << true << QStringList{"a*", "b", "c*"}
                                                         << QStringList{"-0"} << QStringList{"a", "b", "c*"};
    QTest::newRow("all: row gains its bitmap, nothing appended") << true << QStringList{"a", "b", "c"}
                                                                 << QStringList{"+1", "+1"}
                                                                 << QStringList{"a", "b*", "c"};
    QTest::newRow("all: colour outside the list stays out") << true << QStringList{"a", "b"} << QStringList{"+2"}
                                                            << QStringList{"a", "b"};
}

void TestColorList::entriesFollowUse()
{
    QFETCH(bool, allColors);
    QFETCH(QStringList, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    TColorInfoDict colors = makeColors({{"a", "", 0, 0}, {"b", "", 0, 1}, {"c", "", 0, 2}});
    // Maps an id's first letter to its colour index: 'a' is 0, 'b' 1, 'c' 2.
    auto indexOf = [](const QString &id) { return int(id.at(0).unicode() - u'a'); };
    QList<TColorSymbols> list;
    for (const QString &s : start) {
        TColorSymbols e;
        e.Color = keyOf(indexOf(s));
        if (s.endsWith(u'*'))
            e.SymbolBitmap = std::make_shared<QImage>(9, 17, QImage::Format_ARGB32);
        list.append(e);
    }
    for (const QString &step : steps) {
        // The digit after the sign is the colour's index, so "-0" is colour a.
        const int i = step.mid(1).toInt();
        TColorInfo &info = colors.at(keyOf(i));
        if (step.startsWith(u'+')) {
            // Symbol index and symbol colour are set on the colour before the add, so the check
            // below can see that the entry took them.
            info.symbolIndex = i;
            info.symbolColor = TColor32(0x123456);
            AddColorSymbolEntry(list, keyOf(i), info, allColors,
                                std::make_shared<QImage>(9, 17, QImage::Format_ARGB32), QChar(u'0' + i));
            // Looks up the entry after the add. In allColors mode a colour outside the list gets
            // none, so the fields are checked only when an entry is found.
            const auto it = std::find_if(list.cbegin(), list.cend(), [&](const TColorSymbols &e) { return e.Color == keyOf(i); });
            if (it != list.cend()) {
                QCOMPARE(it->Symbol, QChar(u'0' + i));
                QCOMPARE(it->SymbolColor, TColor32(0x123456));
            }
        } else {
            RemoveColorSymbolEntry(list, keyOf(i), allColors);
        }
    }
    QStringList got;
    // Each entry gives its id, with "*" appended when it holds a bitmap, to match the expected
    // strings.
    for (const TColorSymbols &e : list)
        got << colors.at(e.Color).colorID + (e.SymbolBitmap ? QStringLiteral("*") : QString());
    QCOMPARE(got, expected);
}

void TestColorList::shownCountRoundsUp_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<qint64>("shown");
    QTest::newRow("zero") << 0.0 << qint64(0);
    // Any fraction rounds up: 0.25 shows as 1 and 12.75 as 13, while whole counts stay as they
    // are.
    QTest::newRow("quarter") << 0.25 << qint64(1);
    QTest::newRow("half") << 0.5 << qint64(1);
    QTest::newRow("whole") << 12.0 << qint64(12);
    QTest::newRow("fraction above whole") << 12.75 << qint64(13);
}

void TestColorList::shownCountRoundsUp()
{
    QFETCH(double, count);
    QFETCH(qint64, shown);
    // ShownColorCount gives the whole count shown for a stitch count that may be fractional.
    QCOMPARE(ShownColorCount(count), shown);
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestColorList)
#include "tst_colorlist.moc"
