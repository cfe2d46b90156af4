#include <QtTest>

#include "conversion/mmcq.h"

namespace {

// One row of pixels from colours given as 0xBBGGRR window values.
QImage Row(const QList<quint32> &colors)
{
    QImage img(int(colors.size()), 1, QImage::Format_RGB888);
    for (int i = 0; i < colors.size(); ++i) {
        const TColor c(colors[i]);
        img.setPixelColor(i, 0, QColor(c.red(), c.green(), c.blue()));
    }
    return img;
}

quint32 Rgb(int r, int g, int b) { return TColor::fromRgb(r, g, b).value; }

}  // namespace

class TestMmcq : public QObject {
    Q_OBJECT
private slots:
    void quantize_data()
    {
        QTest::addColumn<QList<quint32>>("pixels");
        QTest::addColumn<int>("maxColors");
        QTest::addColumn<QList<quint32>>("expected");
        const quint32 a = Rgb(10, 0, 0), b = Rgb(20, 0, 0), c = Rgb(30, 0, 0);
        QTest::newRow("one colour gives none") << QList<quint32>{a, a, a} << 2 << QList<quint32>{};
        QTest::newRow("no pixels gives none") << QList<quint32>{} << 4 << QList<quint32>{};
        // n distinct colours below the maximum: the last single-colour box is dropped.
        QTest::newRow("3 colours, max 10, gives 2") << QList<quint32>{a, b, c} << 10 << QList<quint32>{b, c};
        QTest::newRow("cut on red at count div 2") << QList<quint32>{c, a, b} << 2 << QList<quint32>{a, Rgb(25, 0, 0)};
        QTest::newRow("max 1: truncated mean") << QList<quint32>{Rgb(0, 0, 0), Rgb(1, 1, 1)} << 1
                                              << QList<quint32>{Rgb(0, 0, 0)};
        QTest::newRow("max 0: mean of all") << QList<quint32>{a, b, c, c} << 0 << QList<quint32>{b};
        QTest::newRow("max -3: mean of all") << QList<quint32>{a, b} << -3 << QList<quint32>{Rgb(15, 0, 0)};
        // Pixels repeat; distinct colours weigh the same whatever they cover.
        QTest::newRow("counts do not weigh") << QList<quint32>{a, a, a, a, a, a, c} << 1 << QList<quint32>{b};
    }
    void quantize()
    {
        QFETCH(QList<quint32>, pixels);
        QFETCH(int, maxColors);
        QFETCH(QList<quint32>, expected);
        TMMCQ q(maxColors);
        const TColorList result = q.QuantizeByBitmap(pixels.isEmpty() ? QImage() : Row(pixels));
        QList<quint32> got;
        for (const TColor &col : result)
            got.append(col.value);
        QCOMPARE(got, expected);
    }

    // Five distinct colours with a maximum of exactly five: each its own box.
    void exactColoursAtTheMaximum()
    {
        const QList<quint32> five{Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
        TMMCQ q(5);
        const TColorList result = q.QuantizeByBitmap(Row(five));
        QCOMPARE(result.size(), 5);
        QSet<quint32> got;
        for (const TColor &c : result)
            got.insert(c.value);
        QCOMPARE(got, QSet<quint32>(five.begin(), five.end()));
    }

    // Boxes of equal volume are cut in the order they were made.
    void equalVolumesInOrderMade()
    {
        // Two clusters of equal spread on red: the first box made is the low half.
        const QList<quint32> px{Rgb(0, 0, 0), Rgb(2, 0, 0), Rgb(100, 0, 0), Rgb(102, 0, 0)};
        TMMCQ q(3);
        const TColorList result = q.QuantizeByBitmap(Row(px));
        // After the first cut: {0,2} and {100,102}, volume 3 each. The first is cut.
        QCOMPARE(result.size(), 3);
        QCOMPARE(result[0].value, Rgb(101, 0, 0));
        QCOMPARE(result[1].value, Rgb(0, 0, 0));
        QCOMPARE(result[2].value, Rgb(2, 0, 0));
    }

    void cutChannel_data()
    {
        QTest::addColumn<QList<quint32>>("pixels");
        QTest::addColumn<int>("channel");  // 0 red, 1 green, 2 blue
        // Red and green ranges 40, blue 10: red wins the tie.
        QTest::newRow("red before green")
            << QList<quint32>{Rgb(0, 40, 10), Rgb(40, 0, 0), Rgb(20, 20, 5), Rgb(10, 30, 0)} << 0;
        // Green and blue 40, red 10: green wins.
        QTest::newRow("green before blue")
            << QList<quint32>{Rgb(10, 0, 40), Rgb(0, 40, 0), Rgb(5, 30, 20), Rgb(0, 10, 30)} << 1;
        QTest::newRow("blue widest") << QList<quint32>{Rgb(0, 0, 0), Rgb(1, 1, 90), Rgb(2, 2, 50)} << 2;
    }
    void cutChannel()
    {
        QFETCH(QList<quint32>, pixels);
        QFETCH(int, channel);
        TColorBox box;
        for (quint32 p : pixels)
            box.Pixels.push_back(TColor(p));
        box.UpdateColorRanges();
        const auto halves = box.MedianCut();
        const auto value = [channel](TColor c) { return channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue(); };
        QCOMPARE(halves.first.Pixels.size(), pixels.size() / 2);
        QCOMPARE(halves.second.Pixels.size(), pixels.size() - pixels.size() / 2);
        int lowMax = 0, highMin = 255;
        for (TColor c : halves.first.Pixels)
            lowMax = std::max(lowMax, value(c));
        for (TColor c : halves.second.Pixels)
            highMin = std::min(highMin, value(c));
        QVERIFY(lowMax <= highMin);
        // Bounds come from each half's own colours.
        TColorBox again = halves.second;
        again.UpdateColorRanges();
        QCOMPARE(again.RMin, halves.second.RMin);
        QCOMPARE(again.BMax, halves.second.BMax);
    }

    void volume()
    {
        TColorBox box;
        box.Pixels = {TColor::fromRgb(5, 5, 5)};
        box.UpdateColorRanges();
        QCOMPARE(box.Volume(), 1);
        box.Pixels.push_back(TColor::fromRgb(6, 7, 5));
        box.UpdateColorRanges();
        QCOMPARE(box.Volume(), 2 * 3 * 1);
        TColorBox empty;
        empty.UpdateColorRanges();
        QCOMPARE(empty.RMin, quint8(255));
        QCOMPARE(empty.RMax, quint8(0));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestMmcq)
#include "tst_mmcq.moc"
