// Symbols and texts in a chart cell: placement, the black-symbol rule, the
// variant mark, and the font-height fit.
#include <QtTest>
#include <QPainter>

#include "document/symbols/celldraw.h"
#include "document/color/colorspace.h"
#include "document/symbols/symbolfonts.h"

namespace {

// Any pixel that differs from this white counts as drawn ink in the checks below.
const QRgb Background = qRgb(255, 255, 255);

QImage blank(int w, int h)
{
    // ARGB32 lets pixel() return exact opaque values, so they compare equal to qRgb() results.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Background);
    return img;
}

// Every colour in the picture apart from the background.
QSet<QRgb> inkColours(const QImage &img)
{
    QSet<QRgb> set;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != Background)
                set.insert(img.pixel(x, y));
    return set;
}

// The symbol font family registered in initTestCase; the style defaults to fsNone.
TFontSettings symbolFont(unsigned style = fsNone)
{
    TFontSettings f;
    f.FontName = SymbolFontFamily();
    f.FontStyle = style;
    return f;
}

}  // namespace

class TestCellDraw : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test draws with SymbolFontFamily(), so registration has to succeed first.
        QVERIFY(RegisterSymbolFonts());
    }

    void fitFontHeight()
    {
        QImage img = blank(50, 50);
        QPainter p(&img);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Nothing fits into no width: the search stops at 1.
        QCOMPARE(FitFontHeight(p, QStringLiteral("WWWW"), 0, 20, &font), 1);
        QCOMPARE(p.font().pixelSize(), 1);
        // No font pointer, a negative width and a start height of 0 still give the floor of 1.
        QCOMPARE(FitFontHeight(p, QStringLiteral("W"), -5, 0), 1);
        // A roomy width keeps the start height.
        QCOMPARE(FitFontHeight(p, QStringLiteral("ab"), 1000, 17, &font), 17);
        // Otherwise the first height at which the text fits.
        const int h = FitFontHeight(p, QStringLiteral("WWWWWWWW"), 40, 30, &font);
        QVERIFY(h > 1 && h < 30);
        // Height h fits and h + 1 does not, so the result is the largest fitting height below the
        // start height of 30.
        font.setPixelSize(h);
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("WWWWWWWW")) <= 40);
        font.setPixelSize(h + 1);
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("WWWWWWWW")) > 40);
    }

    void blackSymbolIsDrawnAsColour2_data()
    {
        QTest::addColumn<quint32>("fontColor");
        QTest::addColumn<QRgb>("drawn");
        // Font colours 0, 1 and a value with the high byte 0xFF all come out as qRgb(2, 0, 0); 2
        // and 3 keep their value; TColor keeps red in the low byte, so 0x00FF0000 is blue.
        QTest::newRow("black") << quint32(0) << qRgb(2, 0, 0);
        QTest::newRow("$000001") << quint32(1) << qRgb(2, 0, 0);
        QTest::newRow("system colour") << quint32(0xFF000005) << qRgb(2, 0, 0);
        QTest::newRow("$000002 stays") << quint32(2) << qRgb(2, 0, 0);
        QTest::newRow("$000003 stays") << quint32(3) << qRgb(3, 0, 0);
        QTest::newRow("blue") << quint32(0x00FF0000) << qRgb(0, 0, 255);
    }
    void blackSymbolIsDrawnAsColour2()
    {
        QFETCH(quint32, fontColor);
        QFETCH(QRgb, drawn);
        QImage img = blank(60, 40);
        QPainter p(&img);
        // Column 1 and row 0 with a 20 x 20 cell put the cell at x 20..39; the mark colour is red
        // and variant 0 draws no mark.
        DrawCellSymbol(1, 0, 20, 20, TColor(0x00FFFFFF), QStringLiteral("A"), TColor(fontColor),
                       TColor(0x000000FF), p, 0, symbolFont());
        p.end();
        // Hard-edged, in one colour, inside its own cell only.
        QCOMPARE(inkColours(img), QSet<QRgb>{drawn});
        // The x bounds are column 1 times the cell width of 20, up to the next cell.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != Background)
                    QVERIFY(x >= 20 && x < 40);
    }

    void variantMark_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("marked");
        // Variants 0, negative values and 19 draw no mark; 1, 5 and 18 draw one in the red mark
        // colour.
        QTest::newRow("none") << 0 << false;
        QTest::newRow("negative") << -3 << false;
        QTest::newRow("unknown") << 19 << false;
        QTest::newRow("corner dot, above") << 1 << true;
        QTest::newRow("edge bar, below") << 5 << true;
        QTest::newRow("tick, above") << 18 << true;
    }
    void variantMark()
    {
        QFETCH(int, variant);
        QFETCH(bool, marked);
        QImage img = blank(24, 24);
        QPainter p(&img);
        DrawCellSymbol(0, 0, 24, 24, TColor(0x00FFFFFF), QStringLiteral("o"), TColor(0),
                       TColor(0x000000FF), p, variant, symbolFont());
        p.end();
        const QSet<QRgb> colours = inkColours(img);
        QCOMPARE(colours.contains(qRgb(255, 0, 0)), marked);
        // The symbol itself is always there, in black drawn as qRgb(2, 0, 0).
        QVERIFY(colours.contains(qRgb(2, 0, 0)));
    }

    // Every mark shows, inside its cell, at small and large cells.
    void everyMarkInsideItsCell_data()
    {
        QTest::addColumn<int>("H");
        QTest::newRow("12") << 12;
        QTest::newRow("20") << 20;
        QTest::newRow("36") << 36;
    }
    void everyMarkInsideItsCell()
    {
        QFETCH(int, H);
        // Column v of the sheet shows variant v: the top row the mark alone, cut from the middle
        // cell, the bottom row the mark with an "S"; column 0 stays blank.
        QImage sheet = blank(19 * H, 2 * H);
        QPainter sp(&sheet);
        for (int v = 1; v <= 18; ++v) {
            // The mark alone, in the middle cell of a 3 x 3 block.
            QImage img = blank(3 * H, 3 * H);
            QPainter p(&img);
            // An empty text draws only the mark.
            DrawCellSymbol(1, 1, H, H, TColor(0x00FFFFFF), QString(), TColor(0), TColor(0x000000FF), p, v,
                           symbolFont());
            p.end();
            int inside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == qRgb(255, 0, 0)) {
                        QVERIFY2(x >= H && x < 2 * H && y >= H && y < 2 * H,
                                 qPrintable(QStringLiteral("mark %1 at %2,%3").arg(v).arg(x).arg(y)));
                        ++inside;
                    }
            // Each variant from 1 to 18 must leave at least one red pixel in its cell.
            QVERIFY2(inside > 0, qPrintable(QString::number(v)));
            sp.drawImage(v * H, 0, img.copy(H, H, H, H));
            DrawCellSymbol(v, 1, H, H, TColor(0x00FFFFFF), QStringLiteral("S"), TColor(0), TColor(0x000000FF), sp,
                           v, symbolFont());
        }
        sp.end();
        // When VELMORA_SYMBOL_SHEET names a folder, the sheet is saved there four times enlarged
        // as marks<H>.png; otherwise nothing is written.
        const QString dir = qEnvironmentVariable("VELMORA_SYMBOL_SHEET");
        if (!dir.isEmpty())
            sheet.scaled(sheet.size() * 4).save(QDir(dir).filePath(QStringLiteral("marks%1.png").arg(H)));
    }

    void automaticVariantColour()
    {
        // On white the automatic colour is the dark one of the first pair.
        TSymbolVariantInfo info;
        // Variant 2 has to be in the variant table for its colours to be looked up.
        QVERIFY(FindSymbolVariant(2, info));
        // The expected colour comes from the same contrast function, for a white background.
        const TColor32 expected = GetContrastSymbolColor(ColorToColor32(TColor(0x00FFFFFF)), info, 0);
        QImage img = blank(30, 30);
        QPainter p(&img);
        DrawCellSymbol(0, 0, 30, 30, TColor(0x00FFFFFF), QStringLiteral("o"), TColor(0),
                       TColor(AutoVariantColor.value), p, 2, symbolFont());
        p.end();
        // pixel() returns an opaque value, so the alpha byte is set on the expected colour before
        // comparing.
        QVERIFY(inkColours(img).contains(expected.rgb() | 0xFF000000u));
        // Ignoring alpha, the chosen colour is the variant's DarkColor1.
        QCOMPARE(expected.rgb() & 0x00FFFFFFu, Color32(info.DarkColor1).rgb() & 0x00FFFFFFu);
    }

    void symbolPlacement_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("sw");
        QTest::addColumn<int>("sh");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("mark");
        // x = trunc((W - sw) / 2 + W / 40 + 0.5), y = trunc((H - sh) / 2 - H / 10 + 0.5)
        QTest::newRow("20") << 20 << 20 << 18 << 18 << QPoint(2, 0) << QPoint(1, 1 - 5);
        QTest::newRow("10 small font") << 10 << 10 << 6 << 8 << QPoint(2, 0) << QPoint(1, 1 - 2);
        // y = trunc(1 - 4 + 0.5) = trunc(-2.5) = -2, where flooring would give -3.
        QTest::newRow("negative y truncates toward zero") << 40 << 40 << 38 << 38 << QPoint(2, -2)
                                                          << QPoint(2, 2 - 10);
        // A symbol wider than its cell starts left of it: x = trunc(-4 + 0.3 + 0.5) = trunc(-3.2)
        // = -3.
        QTest::newRow("wide symbol") << 12 << 12 << 20 << 10 << QPoint(-3, 0) << QPoint(1, 1 - 3);
    }
    void symbolPlacement()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(int, sw);
        QFETCH(int, sh);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, mark);
        // The first two arguments shift both results unchanged; the mark origin depends only on
        // the cell height.
        QCOMPARE(CellSymbolOrigin(100, 200, W, H, sw, sh), origin + QPoint(100, 200));
        QCOMPARE(CellSymbolMarkOrigin(100, 200, H), mark + QPoint(100, 200));
    }

    void textPlacement_data()
    {
        QTest::addColumn<int>("H");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<QPoint>("text");
        QTest::addColumn<QPoint>("mark");
        // d = max(1, round(H / 20)) with halves to even
        QTest::newRow("H 10, d at least 1") << 10 << 0.0 << 0.0 << QPoint(1 + 0, 1 - 1) << QPoint(1, 1 - 3);
        QTest::newRow("H 20") << 20 << 0.0 << 0.0 << QPoint(1 + 1, 1 - 2) << QPoint(1, 1 - 5);
        QTest::newRow("H 30, d 1.5 to 2") << 30 << 0.0 << 0.0 << QPoint(2 + 1, 2 - 3) << QPoint(2, 2 - 8);
        QTest::newRow("H 50, d 2.5 to 2") << 50 << 10.0 << -20.0 << QPoint(2 + 7, 2 + 5) << QPoint(2 + 5, 2 - 3);
        QTest::newRow("H 70, d 3.5 to 4") << 70 << -10.0 << 50.0 << QPoint(4 - 4, 4 - 42) << QPoint(4 - 7, 4 - 53);
    }
    void textPlacement()
    {
        QFETCH(int, H);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        QFETCH(QPoint, text);
        QFETCH(QPoint, mark);
        QCOMPARE(CellTextOrigin(0, 0, H, offsetX, offsetY), text);
        QCOMPARE(CellTextMarkOrigin(0, 0, H, offsetX, offsetY), mark);
        // A non-zero cell position moves the text origin by exactly that position.
        QCOMPARE(CellTextOrigin(40, 60, H, offsetX, offsetY), text + QPoint(40, 60));
    }

    void textIsDrawnInItsCell()
    {
        QImage img = blank(90, 30);
        QPainter p(&img);
        // Column 1 with width 30 spans x 30..59; the text is blue and variant 0, so no red mark
        // may appear.
        DrawCellText(1, 0, 30, 30, TColor(0x00FFFFFF), QStringLiteral("DejaVu Sans"), 10, QStringLiteral("7"),
                     TColor(0x00FF0000), TColor(0x000000FF), p, 0, 0, 0);
        p.end();
        // left starts past the image and right at -1, so right >= 0 proves that some ink was
        // drawn.
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != Background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= 0);
        // The text starts at least three pixels inside the left edge of its cell and ends before
        // the next cell.
        QVERIFY(left >= 30 + 3 && right < 60);
        QVERIFY(!inkColours(img).contains(qRgb(255, 0, 0)));
    }

    void cellHeightFont()
    {
        // For each height, both fonts must come within one pixel of it in ascent plus descent,
        // with the flag false for the symbol font and true for DejaVu Sans.
        for (int h : {8, 10, 13, 24, 40}) {
            const QFontMetrics symbol(CellHeightFont(SymbolFontFamily(), false, h));
            QVERIFY(std::abs(symbol.ascent() + symbol.descent() - h) <= 1);
            const QFontMetrics text(CellHeightFont(QStringLiteral("DejaVu Sans"), true, h));
            QVERIFY(std::abs(text.ascent() + text.descent() - h) <= 1);
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCellDraw)
#include "tst_celldraw.moc"
