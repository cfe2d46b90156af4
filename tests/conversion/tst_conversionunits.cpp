// Arithmetic of the grid unit lists (new-design dialog, wizard) and of the
// ghost picture viewer's zoom and scroll bars.
#include <QTest>

#include "conversion/ghostzoom.h"
#include "conversion/gridunits.h"
#include "document/base/utils.h"

class TestConversionUnits : public QObject {
    Q_OBJECT
private slots:
    void chooseUnit_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("count");  // fabric count the grid is tagged with, 0 for none
        // Index 0 is millimetres: it is editable and resets to a 3.00 grid at position 300. The
        // other indexes are fabric counts: they are fixed, and their position is the grid x 100
        // truncated, so 14 ct gives grid 1.81 and position 181.
        QTest::newRow("mm restarts at 3.00") << 0 << 300 << true << 0;
        QTest::newRow("9 ct") << 1 << 282 << false << 9;
        QTest::newRow("14 ct") << 6 << 181 << false << 14;
        QTest::newRow("25 ct") << 12 << 102 << false << 25;
    }
    void chooseUnit()
    {
        QFETCH(int, index);
        QFETCH(int, position);
        QFETCH(bool, editable);
        QFETCH(int, count);
        const gridunits::UnitChoice c = gridunits::ChooseUnit(index);
        QCOMPARE(c.Position, position);
        QCOMPARE(c.Editable, editable);
        // GetFabricCountOfGrid reads the count a grid was tagged with, and a plain millimetre grid
        // gives 0.
        QCOMPARE(GetFabricCountOfGrid(c.Grid, false), count);
        if (count == 0)
            QCOMPARE(c.Grid, 3.0);
        // The list position found again from the grid handed on.
        QCOMPARE(gridunits::UnitIndexOfGrid(c.Grid), index);
        QCOMPARE(gridunits::UnitItems().value(index), index == 0 ? QStringLiteral("mm") : QStringLiteral("%1 ct").arg(count));
    }

    void gridTextAndPosition()
    {
        QCOMPARE(gridunits::GridText(3.0), QStringLiteral("3.00"));
        QCOMPARE(gridunits::GridText(GetGridOfFabricCount(14, false)), QStringLiteral("1.81"));
        // 2.999 x 100 = 299.9 is cut to 299, not rounded to 300.
        QCOMPARE(gridunits::PositionOfGrid(2.999), 299);  // truncated, not rounded
        // A bare 1.81 carries no count tag, so unlike the grid made from 14 ct it maps back to
        // index 0.
        QCOMPARE(gridunits::UnitIndexOfGrid(1.81), 0);    // an untagged size is millimetres
    }

    void fitPosition_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // Positions map to the factor (position + 2) / 100. Here 753 / 2000 = 0.3765 is cut to
        // 0.37, giving position 35. The range runs from 1 (3%) to 500 (502%), and an empty picture
        // falls back to 98 (100%).
        QTest::newRow("2000 x 1000 in 753 x 544") << QSize(753, 544) << QSize(2000, 1000) << 35 << "37.0%";
        QTest::newRow("needs below 0.03") << QSize(753, 544) << QSize(60000, 100) << 1 << "3.0%";
        QTest::newRow("small picture, capped") << QSize(753, 544) << QSize(10, 10) << 500 << "502.0%";
        QTest::newRow("exact fit") << QSize(400, 300) << QSize(400, 300) << 98 << "100.0%";
        QTest::newRow("empty picture shows 1:1") << QSize(753, 544) << QSize(0, 0) << 98 << "100.0%";
    }
    void fitPosition()
    {
        QFETCH(QSize, view);
        QFETCH(QSize, picture);
        QFETCH(int, position);
        QFETCH(QString, text);
        const int p = ghostzoom::FitPosition(view.width(), view.height(), picture.width(), picture.height());
        QCOMPARE(p, position);
        QCOMPARE(ghostzoom::ZoomText(ghostzoom::FactorOfPosition(p)), text);
    }

    void scroll_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("newPosition");
        // The bar is enabled only when the scaled picture exceeds the view; 2000 x 0.37 = 740 fits
        // in 753, so the bar is disabled and reset to 0. Once enabled, the maximum is the scaled
        // size and the position is held to at most maximum - view, so 1900 becomes 2000 - 753 =
        // 1247. The scaled size 1001 x 0.5 = 500.5 gives a maximum of 500.
        QTest::newRow("fits: disabled, back to 0") << 2000 << 0.37 << 753 << 40 << false << 0 << 0;
        QTest::newRow("fits exactly") << 753 << 1.0 << 753 << 0 << false << 0 << 0;
        QTest::newRow("larger, position kept") << 2000 << 1.0 << 753 << 100 << true << 2000 << 100;
        QTest::newRow("past the end comes back") << 2000 << 1.0 << 753 << 1900 << true << 2000 << 1247;
        QTest::newRow("rounded maximum") << 1001 << 0.5 << 300 << 0 << true << 500 << 0;
    }
    void scroll()
    {
        QFETCH(int, picture);
        QFETCH(double, factor);
        QFETCH(int, view);
        QFETCH(int, position);
        QFETCH(bool, enabled);
        QFETCH(int, maximum);
        QFETCH(int, newPosition);
        const ghostzoom::ScrollState s = ghostzoom::Scroll(picture, factor, view, position);
        QCOMPARE(s.Enabled, enabled);
        QCOMPARE(s.Maximum, maximum);
        QCOMPARE(s.Position, newPosition);
        // The page step is checked only while scrolling is possible, and then it must equal the
        // view size.
        if (enabled)
            QCOMPARE(s.PageStep, view);
    }

    void factors()
    {
        // Position 1 is the lowest zoom, factor 0.03.
        QCOMPARE(ghostzoom::FactorOfPosition(1), 0.03);
        QCOMPARE(ghostzoom::ZoomText(ghostzoom::FactorOfPosition(98)), QStringLiteral("100.0%"));
        QCOMPARE(ghostzoom::ZoomText(ghostzoom::FactorOfPosition(500)), QStringLiteral("502.0%"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestConversionUnits)
#include "tst_conversionunits.moc"
