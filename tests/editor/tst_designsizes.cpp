// The design-size texts: heads by fabric count or millimetres, the
// alternatives at 12, 14 and 16 count without the design's own count.
#include <QtTest>

#include "document/base/utils.h"
#include "editor/designsizes.h"

class TestDesignSizes : public QObject {
    Q_OBJECT
private slots:
    void sizeLine_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<QString>("line");
        QTest::newRow("millimetres") << 2.54 << "2.54mm (2.54x2.54cm/1x1inch) 10x10px";
        QTest::newRow("tagged count") << GetGridOfFabricCount(10, false) << "10ct (2.54x2.54cm/1x1inch) 10x10px";
        QTest::newRow("rounded head") << 1.234 << "1.23mm (1.23x1.23cm/0.49x0.49inch) 10x10px";
    }
    void sizeLine()
    {
        QFETCH(double, grid);
        QFETCH(QString, line);
        QCOMPARE(designsizes::SizeLine(10, 10, grid, true), line);
        QCOMPARE(designsizes::SizeLine(10, 10, grid, false), line.left(line.lastIndexOf(QLatin1Char(' '))));
    }

    void alternatives_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<QStringList>("heads");
        QTest::newRow("14 count") << GetGridOfFabricCount(14, false) << QStringList{"12ct", "16ct", ""};
        QTest::newRow("12 count") << GetGridOfFabricCount(12, false) << QStringList{"14ct", "16ct", ""};
        QTest::newRow("18 count") << GetGridOfFabricCount(18, false) << QStringList{"12ct", "14ct", "16ct"};
        QTest::newRow("millimetres") << 2.5 << QStringList{"12ct", "14ct", "16ct"};
    }
    void alternatives()
    {
        QFETCH(double, grid);
        QFETCH(QStringList, heads);
        const auto lines = designsizes::SizesInfo(20, 10, grid);
        QCOMPARE(lines[0], designsizes::SizeLine(20, 10, grid, true));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines[size_t(i) + 1].section(QLatin1Char(' '), 0, 0), heads[i]);
    }

    // A count the fabric table lacks has no grid.
    void unknownCount() { QVERIFY(designsizes::SizeLineAtCount(10, 10, 99).startsWith(QStringLiteral("0mm (0x0cm"))); }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestDesignSizes)
#include "tst_designsizes.moc"
