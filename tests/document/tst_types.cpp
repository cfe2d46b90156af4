// The built-in tables and the small record operations every file format relies on.
#include <QtTest>

#include "document/base/types.h"

class TestTypes : public QObject {
    Q_OBJECT
private slots:
    // Ids are looked up in the thread table only. Id 9 is a gap in the numbering, and 500 belongs
    // to a table that only GetAllColorSeries includes.
    void seriesById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("maker");
        QTest::newRow("UD standard") << 400 << true << "STD" << "UD";
        QTest::newRow("DMC satin") << 8 << true << "SAT" << "DMC";
        QTest::newRow("gap") << 9 << false << "" << "";
        QTest::newRow("diamond not in thread table") << 500 << false << "" << "";
        QTest::newRow("negative") << -1 << false << "" << "";
    }
    void seriesById()
    {
        QFETCH(int, id);
        QFETCH(bool, found);
        TSeriesItem item;
        QCOMPARE(FindColorSeriesById(GetColorSeriesList(), id, item), found);
        if (found) {
            QTEST(item.Code, "code");
            QTEST(item.Manufact, "maker");
        }
    }

    void seriesTables()
    {
        const auto thread = GetColorSeriesList();
        // The combined list of 42 is the 34 thread series plus the 8 returned for true.
        QCOMPARE(thread.size(), size_t(34));
        QCOMPARE(GetColorSeriesList(true).size(), size_t(8));
        QCOMPARE(GetAllColorSeries().size(), size_t(42));
        TSeriesItem item;
        // Codes repeat across makers: the first row in table order wins, ignoring case.
        QVERIFY(FindColorSeriesByCode(thread, QStringLiteral("met"), item));
        // The lower-case "met" matches the first row in table order whose code is equal ignoring
        // case, here the row with ID 2.
        QCOMPARE(item.ID, 2);
        // Map colours restart the shared sequence for each maker.
        QVERIFY(FindColorSeriesById(thread, 410, item));
        QCOMPARE(item.MapColor.value, 0x444444u);
        QVERIFY(FindColorSeriesById(thread, 34, item));
        QCOMPARE(item.MapColor.value, 0xFF0000u);
        // Id 501 is found through the combined table, which the thread table lacks.
        QVERIFY(FindColorSeriesById(GetAllColorSeries(), 501, item));
        QCOMPARE(item.Code, QStringLiteral("AB"));
    }

    // Ids 1 to 18 exist and map to symbol code 1279 + id, so 1 gives 1280 and 18 gives 1297. Ids 0
    // and 19 fall outside the range. DrawAbove varies by id.
    void symbolVariants_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("above");
        QTest::newRow("0") << 0 << false << 0 << false;
        QTest::newRow("19") << 19 << false << 0 << false;
        QTest::newRow("1") << 1 << true << 1280 << true;
        QTest::newRow("5 below") << 5 << true << 1284 << false;
        QTest::newRow("14 below") << 14 << true << 1293 << false;
        QTest::newRow("18") << 18 << true << 1297 << true;
    }
    void symbolVariants()
    {
        QFETCH(int, id);
        QFETCH(bool, found);
        TSymbolVariantInfo info;
        // The value -7 is a marker: after a failed lookup it must still be there.
        info.ID = -7;
        QCOMPARE(FindSymbolVariant(id, info), found);
        if (!found) {
            QCOMPARE(info.ID, -7);  // untouched
            return;
        }
        QTEST(int(info.SymbolCode), "code");
        QTEST(info.DrawAbove, "above");
        // The test expects the same DarkColor2 for every id it finds.
        QCOMPARE(info.DarkColor2.value, 0x000088FFu);
    }

    // The CSV and KPX style codes are checked one call after another, each step starting from the
    // style the previous step left. Bold reads back as CSV 10 and KPX 1, and bold with italic
    // reads back as CSV 1 and KPX 0.
    void fontStyleCodes()
    {
        TFontSettings f;
        f.FontStyle = fsBold;
        f.SetFontStyleForCsv(5);
        QCOMPARE(f.FontStyle, unsigned(fsBold));
        QCOMPARE(f.GetFontStyleForCsv(), quint16(10));
        QCOMPARE(f.GetFontStyleForKpx(), quint16(1));
        f.FontStyle = fsBold | fsItalic;
        QCOMPARE(f.GetFontStyleForCsv(), quint16(1));
        QCOMPARE(f.GetFontStyleForKpx(), quint16(0));
        f.SetFontStyleForKpx(1);
        QCOMPARE(f.FontStyle, unsigned(fsBold));
        f.SetFontStyleForCsv(1);
        QCOMPARE(f.FontStyle, unsigned(fsNone));
        // SetFontStyle is case-sensitive: "B" gives bold and "b" gives no style.
        f.SetFontStyle(QStringLiteral("B"));
        QCOMPARE(f.FontStyle, unsigned(fsBold));
        f.SetFontStyle(QStringLiteral("b"));
        QCOMPARE(f.FontStyle, unsigned(fsNone));
    }

    // With the flag false, or without it, 111 gives 1. With the flag true, 121 is kept and 7 gives
    // 101. The names follow the same flag.
    void stitchKinds()
    {
        QCOMPARE(GetStitchKind(111), 1);
        QCOMPARE(GetStitchKind(false, 111), 1);
        QCOMPARE(GetStitchKind(true, 121), 121);
        QCOMPARE(GetStitchKind(true, 7), 101);
        QCOMPARE(GetStitchKindName(true, 111), QStringLiteral("Crystal"));
        QCOMPARE(GetStitchKindName(true, 5), QStringLiteral("Diamond"));
        QCOMPARE(GetStitchKindName(false, 121), QStringLiteral("Cross"));
        QCOMPARE(GetRealPreviewTemplates().size(), size_t(1));
    }

    // Clone clears the original flag and copies the stitch list, so editing the copy's stitches
    // leaves the source untouched.
    void rhodeClone()
    {
        TRhode original;
        original.width = 2;
        original.name = QStringLiteral("Square");
        original.original = true;
        original.stitches.append({QPoint(0, 0), QPoint(4, 4), TColor(1), 0});
        const TRhodePtr copy = original.Clone();
        QVERIFY(!copy->original);
        QVERIFY(copy->sameShape(original));
        copy->stitches[0].ToPoint = QPoint(2, 2);
        QCOMPARE(original.stitches[0].ToPoint, QPoint(4, 4));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestTypes)
#include "tst_types.moc"
