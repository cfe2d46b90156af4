// Rounding, text encoding, number/date formats and the two colour layouts.
#include <QtTest>
#include <clocale>

#include "document/base/colortypes.h"
#include "document/base/numeric.h"
#include "document/base/ordereddict.h"
#include "document/base/textcodec.h"

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every number the program prints must ignore a German locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // LC_ALL first switches every C category, LC_NUMERIC included, to German. The next call
        // puts only LC_NUMERIC back to C, so the asprintf check in numbers() expects a point while
        // the other categories stay German. If the German locale is not installed, setlocale
        // returns null and the call has no effect.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        std::setlocale(LC_NUMERIC, "C");
    }

    // num::Round sends halves to the nearest even integer: 0.5 gives 0, 1.5 and 2.5 both give 2,
    // and -2.5 gives -2. Values off the half, such as 2.51 or -0.49, go to the nearest integer as
    // usual.
    void round_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("0.5 to even") << 0.5 << qint64(0);
        QTest::newRow("1.5 to even") << 1.5 << qint64(2);
        QTest::newRow("2.5 to even") << 2.5 << qint64(2);
        QTest::newRow("-2.5 to even") << -2.5 << qint64(-2);
        QTest::newRow("2.51") << 2.51 << qint64(3);
        QTest::newRow("-0.49") << -0.49 << qint64(0);
    }
    void round()
    {
        QFETCH(double, x);
        QFETCH(qint64, expected);
        QCOMPARE(num::Round(x), expected);
    }

    // MulDiv computes a*b/c rounded to nearest, with halves away from zero: 5*1/2 = 2.5 gives 3,
    // -5*1/2 gives -3, and 4/3 gives 1. In the no-overflow row the product 2000000000*3 =
    // 6000000000 lies beyond the int range, yet the expected 1500000000 is exact. A zero divisor
    // yields -1.
    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 10 << 6 << 3 << 20;
        QTest::newRow("half up") << 5 << 1 << 2 << 3;
        QTest::newRow("half away negative") << -5 << 1 << 2 << -3;
        QTest::newRow("below half") << 4 << 1 << 3 << 1;
        QTest::newRow("no overflow") << 2000000000 << 3 << 4 << 1500000000;
        QTest::newRow("divide by zero") << 1 << 1 << 0 << -1;
    }
    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(num::MulDiv(a, b, c), expected);
    }

    // Unlike num::Round, RoundToDecimals sends halves away from zero: 2.5 goes to 3, and -1.25
    // goes to -1.3 at one digit. 1.25 is exact in binary, so it is a true half. 1.005 is stored
    // slightly below 1.005, so at two digits it falls to 1.00.
    void roundToDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("expected");
        QTest::newRow("-1.5") << -1.5 << 0 << -2.0;
        QTest::newRow("1.5") << 1.5 << 0 << 2.0;
        QTest::newRow("2.5 away from zero") << 2.5 << 0 << 3.0;
        QTest::newRow("1.005 binary below half") << 1.005 << 2 << 1.0;
        QTest::newRow("1.25 to 1") << 1.25 << 1 << 1.3;
        QTest::newRow("-1.25 to 1") << -1.25 << 1 << -1.3;
    }
    void roundToDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, expected);
        QCOMPARE(num::RoundToDecimals(value, digits), expected);
    }

    // cp1252() checks every row in both directions, so each mapping must round-trip. Bytes such as
    // 0x80 and 0x93 map to code points far outside Latin-1. Byte 0x81 is carried as U+0081 so that
    // it survives the trip.
    void cp1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("\u20AC");
        QTest::newRow("quotes") << QByteArray("\x93\x94") << QStringLiteral("\u201C\u201D");
        QTest::newRow("umlaut") << QByteArray("\xE4\xFC") << QStringLiteral("\u00E4\u00FC");
        QTest::newRow("undefined 0x81 round-trips") << QByteArray("\x81") << QStringLiteral("\u0081");
        QTest::newRow("y diaeresis") << QByteArray("\x9F") << QStringLiteral("\u0178");
    }
    void cp1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(textcodec::fromCp1252(bytes), text);
        QCOMPARE(textcodec::toCp1252(text), bytes);
    }
    // A character with no cp1252 byte is written as a single question mark. This direction loses
    // information, so it is tested apart from the round-trip rows.
    void cp1252Unmappable() { QCOMPARE(textcodec::toCp1252(QStringLiteral("\u4E2D")), QByteArray("?")); }

    // Each text must come from formatFloat and parse back to the identical double. It must also
    // equal the C library's %g output. %g keeps six significant digits, which 3.52777 just fills,
    // and it prints 3.0 with no fractional part.
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("point") << 2.5 << QStringLiteral("2.5");
        QTest::newRow("grid") << 3.52777 << QStringLiteral("3.52777");
        QTest::newRow("integer") << 3.0 << QStringLiteral("3");
        QTest::newRow("negative") << -0.125 << QStringLiteral("-0.125");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(textcodec::formatFloat(value), text);
        double back = 0;
        QVERIFY(textcodec::parseFloat(text, &back));
        QCOMPARE(back, value);
        QCOMPARE(QString::asprintf("%g", value), text);  // C library under LC_NUMERIC=C
    }
    // A leading $ marks hexadecimal. The value is held in 32 bits, so $FFFFFFFF comes back as -1.
    // Trailing junk and an empty string are refused, and the value is compared only when parsing
    // succeeds.
    void intSyntax_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "123" << true << 123;
        QTest::newRow("hex") << "$C0C0C0" << true << 0xC0C0C0;
        QTest::newRow("hex full") << "$FFFFFFFF" << true << -1;
        QTest::newRow("garbage") << "12a" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void intSyntax()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int v = 0;
        QCOMPARE(textcodec::parseInt(text, &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    // File dates are day.month.year with a 24-hour time, each field zero-padded, and an ISO-style
    // date is refused. Day numbers count whole days from the first date used here, with the time
    // as a fraction: two days later at noon gives 2 + 0.5 = 2.5. A huge day number gives an
    // invalid QDateTime.
    void dates()
    {
        const QDateTime dt(QDate(2024, 3, 7), QTime(14, 5, 9));
        QCOMPARE(textcodec::formatFileDate(dt), QStringLiteral("07.03.2024 14:05:09"));
        QCOMPARE(textcodec::parseFileDate(QStringLiteral("07.03.2024 14:05:09")), dt);
        QVERIFY(!textcodec::parseFileDate(QStringLiteral("2024-03-07")).isValid());
        QCOMPARE(textcodec::toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        QCOMPARE(textcodec::toDayNumber(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
        QCOMPARE(textcodec::fromDayNumber(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
        QVERIFY(!textcodec::fromDayNumber(1e300).isValid());
    }

    // The three columns hold one colour in three layouts. win keeps red in the low byte
    // (0x000000FF). argb puts red high under an opaque FF alpha (0xFFFF0000). cell uses the argb
    // order with a zero top byte. The mixed row shows the byte swap: 0x00123456 becomes
    // 0xFF563412.
    void colourLayouts_data()
    {
        QTest::addColumn<quint32>("win");
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<quint32>("cell");
        QTest::newRow("red") << 0x000000FFu << 0xFFFF0000u << 0x00FF0000u;
        QTest::newRow("blue") << 0x00FF0000u << 0xFF0000FFu << 0x000000FFu;
        QTest::newRow("mixed") << 0x00123456u << 0xFF563412u << 0x00563412u;
        QTest::newRow("white thread") << 0x00FFFFFFu << 0xFFFFFFFFu << 0x00FFFFFFu;
    }
    void colourLayouts()
    {
        QFETCH(quint32, win);
        QFETCH(quint32, argb);
        QFETCH(quint32, cell);
        QCOMPARE(Color32(TColor(win)).value, argb);
        QCOMPARE(WinColor(TColor32(argb)).value, win);
        // ColorKey's own value is never compared. It only has to reach the cell layout through
        // KeyToCell and come back unchanged through CellToKey.
        const TColor32 key = ColorKey(TColor(win));
        QCOMPARE(KeyToCell(key), cell);
        QCOMPARE(CellToKey(cell), key);
        // A white thread cell is not the opaque white background.
        QVERIFY(KeyToCell(key) != 0xFFFFFFFFu);
    }

    // OrderedDict keeps insertion order. add refuses an existing key and returns false, leaving
    // the value alone. remove closes the gap. set appends a new key and updates an existing key in
    // place. So after adding 3, 1 and 2, removing 3, and setting 4 and then 1, iteration gives 1,
    // 2, 4, with key 4 at index 2.
    void orderedDict()
    {
        OrderedDict<TColor32, int> d;
        QVERIFY(d.add(TColor32(3), 30));
        QVERIFY(d.add(TColor32(1), 10));
        QVERIFY(d.add(TColor32(2), 20));
        QVERIFY(!d.add(TColor32(1), 99));  // duplicate keeps the first
        QCOMPARE(d.at(TColor32(1)), 10);
        QVERIFY(d.remove(TColor32(3)));
        d.set(TColor32(4), 40);
        d.set(TColor32(1), 11);
        std::vector<quint32> order;
        for (const auto &[k, v] : d)
            order.push_back(k.value);
        QCOMPARE(order, (std::vector<quint32>{1, 2, 4}));
        QCOMPARE(d.indexOf(TColor32(4)), 2);
        QCOMPARE(d.at(TColor32(1)), 11);
        // at on a missing key throws std::out_of_range rather than inserting a default.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.at(TColor32(9)));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
