// The symbol set in use: positions, the info box past the end, status texts,
// symbol colours and the bitmap cache per font size.
#include <QtTest>

#include "document/symbols/characters.h"
#include "document/symbols/symbolfonts.h"
#include "symbolsetfixtures.h"

namespace {

// Letters cycle from A to Z, so every position of a long set has a known code.
QString letters(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(char16_t(0x41 + i % 26)));
    return s;
}

// Pixels that are not fully transparent, and whether all of them have `rgb`.
int inkPixels(const QImage &img, QRgb rgb, bool *allOfColour)
{
    // A pixel value of 0 is fully transparent and is skipped; the first pixel of any other colour
    // clears *allOfColour.
    int n = 0;
    *allOfColour = true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == 0u)
                continue;
            ++n;
            if (p != rgb)
                *allOfColour = false;
        }
    return n;
}

}  // namespace

class TestCharacters : public QObject {
    Q_OBJECT
private slots:
    void create()
    {
        TCharacters chars(letters(515));
        QCOMPARE(chars.CharsUsed.size(), 515);
        // A new set has one zero flag per symbol and one empty bitmap dictionary for each font
        // size from 4 to 11.
        QVERIFY(std::all_of(chars.CharsUsed.begin(), chars.CharsUsed.end(), [](int f) { return f == 0; }));
        QCOMPARE(chars.dic.keys(), QList<int>({4, 5, 6, 7, 8, 9, 10, 11}));
        for (const auto &d : chars.dic)
            QVERIFY(d.isEmpty());
        chars.CharsUsed[3] = 1;
        // Clearing zeroes the flags but keeps one flag per symbol.
        chars.clearCharsused();
        QCOMPARE(chars.CharsUsed.size(), 515);
        QCOMPARE(chars.CharsUsed[3], 0);
    }

    void safeGetChar_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("box");
        // Positions count from 1: 1 and 515 give the first and last letters, 0 and negatives give
        // a zero character silently, and 516 gives zero and shows an info box.
        QTest::newRow("first") << 1 << int('A') << false;
        QTest::newRow("last") << 515 << int(letters(515).back().unicode()) << false;
        QTest::newRow("no symbol") << 0 << 0 << false;
        QTest::newRow("negative") << -5 << 0 << false;
        QTest::newRow("past the end") << 516 << 0 << true;
    }
    void safeGetChar()
    {
        QFETCH(int, index);
        QFETCH(bool, box);
        // The fake host records info messages, status panel texts and colour-list rebuilds, so the
        // set's effects on the window can be checked.
        FakeSymbolSetHost host;
        TCharacters chars(letters(515));
        QTEST(int(chars.SafeGetChar(index).unicode()), "expected");
        QCOMPARE(host.infoMessages.size(), box ? 1 : 0);
        if (box) {
            // The info text is split on CRLF into six lines.
            const QStringList lines = host.infoMessages[0].split("\r\n");
            QCOMPARE(lines.size(), 6);
            QCOMPARE(lines[3], QStringLiteral("We strongly suggest to only use our Original \"Standard Art Symbols\" for maximum number of colors."));
            chars.SafeGetChar(index);
            QCOMPARE(host.infoMessages.size(), 2);  // shown again every time
        }
    }

    void charsNamePanels()
    {
        FakeSymbolSetHost host;
        TCharacters chars(letters(515));
        chars.setCharsName(QStringLiteral("Standard Art Symbols"));
        QCOMPARE(chars.CharsName(), QStringLiteral("Standard Art Symbols"));
        QCOMPARE(host.panels[1], QStringLiteral("Symbols: Standard Art Symbols"));
        QCOMPARE(host.panels[5], QStringLiteral("Symbols: 7210 (515 per Variant)"));
    }

    void symbolTextColor_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<quint32>("text");
        // Lightness is (max + min) / 2 of the channels: up to 128 the text is white, from 129 it
        // is 0x000001 rather than pure black.
        QTest::newRow("lightness 128") << 0x00FF0101u << 0xFFFFFFu;  // (255 + 1) / 2
        QTest::newRow("lightness 129") << 0x00FF0303u << 0x000001u;  // (255 + 3) / 2
        QTest::newRow("black") << 0u << 0xFFFFFFu;
        QTest::newRow("white") << 0x00FFFFFFu << 0x000001u;
    }
    void symbolTextColor()
    {
        QFETCH(quint32, color);
        QTEST(TCharacters::SymbolTextColor(TColor32(color)).value, "text");
    }

    void bitmapCachePerSize_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        QTest::newRow("symbol font") << SymbolFontFamily() << false;
        QTest::newRow("system font, bold") << "DejaVu Sans" << true;
    }
    void bitmapCachePerSize()
    {
        QFETCH(QString, font);
        QFETCH(bool, bold);
        // Loading from the resource returns the family name it registered.
        QCOMPARE(LoadFontFromResource(SymbolFontFamily()), SymbolFontFamily());
        FakeSymbolSetHost host;
        StitchDocScope doc;
        // The arguments are the colour, the zero-based symbol index (0 is 'A', 22 is 'W') and the
        // stitch count.
        doc.addColor(0x000000FF, 0, 3);     // red, in use, symbol 'A'
        doc.addColor(0x00FFFFFF, 22, 0.25); // white, in use (a quarter stitch), symbol 'W'
        doc.addColor(0x00123456, 1, 0);     // no stitches
        TCharacters chars(letters(30));
        TFontSettings fs;
        fs.FontName = font;
        fs.FontStyle = bold ? fsBold : fsNone;
        chars.setFontSettings(fs);
        QCOMPARE(chars.ffontname, font);
        // Setting the font rebuilds the bitmaps and asks the host for one colour-list rebuild.
        QCOMPARE(host.colorListRebuilds, 1);

        for (int size = 4; size <= 11; ++size) {
            const TSymbolBitmapDict &d = chars.dic[size];
            // Every size has a key for each design colour, the unused one included, but that one
            // has a null bitmap.
            QCOMPARE(d.keys(), StitchDoc->Colors.keys());
            QVERIFY(!d.value(TColor32(0x00123456)));
            // Each symbol is drawn in its SymbolTextColor as an opaque QRgb: white on red and
            // 0x000001 on white.
            for (const auto &[key, expected] : {std::pair{0x000000FFu, 0xFFFFFFFFu}, std::pair{0x00FFFFFFu, 0xFF010000u}}) {
                const TSymbolBitmap bmp = d.value(TColor32(key));
                QVERIFY(bmp);
                QCOMPARE(bmp->format(), QImage::Format_ARGB32);
                // Bitmap height is 2 * size - 1: 7 pixels at size 4, 21 at size 11.
                QCOMPARE(bmp->height(), 2 * size - 1);
                QVERIFY(bmp->width() > 0);
                bool exact = false;
                QVERIFY2(inkPixels(*bmp, expected, &exact) > 0, qPrintable(QString::number(size)));
                QVERIFY2(exact, "symbols are drawn without antialiasing");
            }
        }
        // A bigger size draws a bigger symbol.
        bool exact = false;
        // Both counts use red's bitmap; only the return values are compared.
        QVERIFY(inkPixels(*chars.dic[11].value(TColor32(0xFF)), 0xFFFFFFFFu, &exact) >
                inkPixels(*chars.dic[4].value(TColor32(0xFF)), 0xFFFFFFFFu, &exact));

        // Rebuild starts over from the design's colours.
        StitchDoc->Colors.at(TColor32(0x00123456)).colorCount = 1;
        const TSymbolBitmap old = chars.dic[9].value(TColor32(0xFF));
        chars.Rebuild();
        QVERIFY(chars.dic[9].value(TColor32(0x00123456)));
        QVERIFY(chars.dic[9].value(TColor32(0xFF)) != old);
        QCOMPARE(host.colorListRebuilds, 2);

        // A colour that is not in the design throws instead of returning an empty bitmap.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, chars.CharToBitmap(TColor32(0x00ABCDEF), 9));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCharacters)
#include "tst_characters.moc"
