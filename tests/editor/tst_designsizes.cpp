// The design-size texts: heads by fabric count or millimetres, the
// alternatives at 12, 14 and 16 count without the design's own count, and
// the heights of knitting charts, whose cells are 0.7 as high as wide.
#include <QtTest>

#include "document/base/utils.h"
#include "editor/designsizes.h"

// Each private slot is one test. A slot with a _data twin runs once per row that the twin adds,
// and QFETCH reads that row's columns by name.
class TestDesignSizes : public QObject {
    Q_OBJECT
private slots:
    // The rows give the cells across and down, the grid in millimetres per cell, the cell height
    // as a fraction of the width, and the full expected line. In "rounded head", 10 cells of 1.234
    // mm are 12.34 mm, so 1.23 cm and 12.34 / 25.4 = 0.486, shown as 0.49 inch. In the knitting
    // row, 40 × 2.5 mm is 10 cm (3.94 inch) and 4 × 2.5 × 0.7 mm is 7 mm (0.28 inch).
    void sizeLine_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<QString>("line");
        QTest::newRow("millimetres") << 10 << 10 << 2.54 << 1.0 << "2.54mm (2.54x2.54cm/1x1inch) 10x10px";
        // A grid taken from GetGridOfFabricCount heads the line as a count, not in millimetres. 10
        // cells at 10 per inch make 1 inch, which is 2.54 cm.
        QTest::newRow("tagged count") << 10 << 10 << GetGridOfFabricCount(10, false) << 1.0
                                      << "10ct (2.54x2.54cm/1x1inch) 10x10px";
        QTest::newRow("rounded head") << 10 << 10 << 1.234 << 1.0 << "1.23mm (1.23x1.23cm/0.49x0.49inch) 10x10px";
        // 4 rows of 2.5 x 1.75 mm cells are 7 mm high, as printed.
        QTest::newRow("knitting chart") << 40 << 4 << 2.5 << 0.7 << "2.5mm (10x0.7cm/3.94x0.28inch) 40x4px";
        // At 10 count, 10 rows of 0.7-high cells are 7 cell widths, so 0.7 inch, and 0.7 × 2.54 =
        // 1.778, shown as 1.78 cm.
        QTest::newRow("knitting at a count") << 10 << 10 << GetGridOfFabricCount(10, false) << 0.7
                                             << "10ct (2.54x1.78cm/1x0.7inch) 10x10px";
    }
    void sizeLine()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, grid);
        QFETCH(double, cellHeight);
        QFETCH(QString, line);
        QCOMPARE(designsizes::SizeLine(w, h, grid, cellHeight, true), line);
        // With false the pixel part is left off. The expected text is the same line cut at its
        // last space, so everything else must match word for word.
        QCOMPARE(designsizes::SizeLine(w, h, grid, cellHeight, false), line.left(line.lastIndexOf(QLatin1Char(' '))));
    }

    void statusText_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<QString>("text");
        // 40 × 2.5 = 100 mm across and 4 × 2.5 = 10 mm down. The millimetres on the status bar are
        // whole numbers.
        QTest::newRow("square cells") << 40 << 4 << 2.5 << 1.0 << "Size: 40x4px/100x10mm, Gitter: 2.5mm";
        QTest::newRow("knitting chart") << 40 << 4 << 2.5 << 0.7 << "Size: 40x4px/100x7mm, Gitter: 2.5mm";
        // 10 rows of 0.7 mm: exactly 7, not a hair above it.
        QTest::newRow("knitting, whole millimetres") << 10 << 10 << 1.0 << 0.7 << "Size: 10x10px/10x7mm, Gitter: 1mm";
        // 3 rows × 1 mm × 0.7 is 2.1 mm, which is rounded up to 3 mm. The width stays 3 mm.
        QTest::newRow("knitting, rounded up") << 3 << 3 << 1.0 << 0.7 << "Size: 3x3px/3x3mm, Gitter: 1mm";
    }
    void statusText()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, grid);
        QFETCH(double, cellHeight);
        QFETCH(QString, text);
        // The lambda hands every text back unchanged, so the result holds the untranslated word
        // "Gitter".
        QCOMPARE(designsizes::StatusText(w, h, grid, cellHeight, [](const QString &t) { return t; }), text);
    }

    void alternatives_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<QStringList>("heads");
        // The design's own count is left out of 12, 14 and 16. The two counts that remain come
        // first and the third head is empty. An 18-count grid or a millimetre grid keeps all
        // three.
        QTest::newRow("14 count") << GetGridOfFabricCount(14, false) << QStringList{"12ct", "16ct", ""};
        QTest::newRow("12 count") << GetGridOfFabricCount(12, false) << QStringList{"14ct", "16ct", ""};
        QTest::newRow("18 count") << GetGridOfFabricCount(18, false) << QStringList{"12ct", "14ct", "16ct"};
        QTest::newRow("millimetres") << 2.5 << QStringList{"12ct", "14ct", "16ct"};
    }
    void alternatives()
    {
        QFETCH(double, grid);
        QFETCH(QStringList, heads);
        // Entry 0 is the design's own line with pixels. Entries 1 to 3 are the alternatives,
        // checked only by their first word.
        const auto lines = designsizes::SizesInfo(20, 10, grid, 1.0);
        QCOMPARE(lines[0], designsizes::SizeLine(20, 10, grid, 1.0, true));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines[size_t(i) + 1].section(QLatin1Char(' '), 0, 0), heads[i]);
    }

    void ceilMm_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<qint64>("whole");
        // Computed in double, 4 × 2.5 × 0.7 lands just above 7. CeilMm must still give 7, yet
        // 7.001 gives 8.
        QTest::newRow("a hair above 7") << 4 * 2.5 * 0.7 << qint64(7);
        QTest::newRow("a little above 7") << 7.001 << qint64(8);
        QTest::newRow("whole") << 100.0 << qint64(100);
    }
    void ceilMm()
    {
        QFETCH(double, mm);
        QFETCH(qint64, whole);
        QCOMPARE(designsizes::CeilMm(mm), whole);
    }

    // Every line of a knitting chart states its flat height.
    void alternativesOfAKnittingChart()
    {
        const auto lines = designsizes::SizesInfo(40, 4, 2.5, 0.7);
        QCOMPARE(lines[0], QStringLiteral("2.5mm (10x0.7cm/3.94x0.28inch) 40x4px"));
        QCOMPARE(lines[1], designsizes::SizeLineAtCount(40, 4, 12, 0.7));
        // 40 cells at 14 per inch are 2.857 inch, which is 7.26 cm. 4 rows of 0.7 make 2.8 cell
        // widths, so 0.2 inch or 0.508 cm, shown as 0.51.
        QCOMPARE(designsizes::SizeLineAtCount(40, 4, 14, 0.7), QStringLiteral("14ct (7.26x0.51cm/2.86x0.2inch)"));
    }

    // A count the fabric table lacks has no grid.
    void unknownCount()
    {
        // With a zero grid every length comes out zero, and the head is written in millimetres.
        QVERIFY(designsizes::SizeLineAtCount(10, 10, 99, 1.0).startsWith(QStringLiteral("0mm (0x0cm")));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestDesignSizes)
#include "tst_designsizes.moc"
