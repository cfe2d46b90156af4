// Shared helpers: colour names, fabric counts, file dates, picture scaling, rich text.
#include <QtTest>
#include <QTemporaryDir>
#include <QTextDocument>

#include "document/base/types.h"
#include "document/base/utils.h"

namespace {

// Returns an ARGB32 image filled with one colour. It is used both as a source picture and as a
// canvas whose untouched pixels can be checked afterwards.
QImage argb(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

}  // namespace

class TestUtils : public QObject {
    Q_OBJECT
private slots:
    // QStandardPaths test mode points writable standard locations at test folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Language 0 tries English, then German. Language 1 tries German, then English. Language 2
    // tries French, then German. Any other value, and a case with no usable name, gives the colour
    // number. French is therefore never used for language 0.
    void colorDisplayName_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("fr");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0: English") << 0 << "Red" << "Rot" << "Rouge" << "Red";
        QTest::newRow("0: no English") << 0 << "" << "Rot" << "Rouge" << "Rot";
        QTest::newRow("0: French only") << 0 << "" << "" << "Rouge" << "321";
        QTest::newRow("1: German") << 1 << "Red" << "Rot" << "" << "Rot";
        QTest::newRow("1: English only") << 1 << "Red" << "" << "" << "Red";
        QTest::newRow("2: French") << 2 << "Red" << "Rot" << "Rouge" << "Rouge";
        QTest::newRow("2: German only") << 2 << "" << "Rot" << "" << "Rot";
        QTest::newRow("2: no names") << 2 << "" << "" << "" << "321";
        QTest::newRow("3: always the number") << 3 << "Red" << "Rot" << "Rouge" << "321";
        QTest::newRow("-1: always the number") << -1 << "Red" << "Rot" << "Rouge" << "321";
    }
    void colorDisplayName()
    {
        QFETCH(int, language);
        QFETCH(QString, en);
        QFETCH(QString, de);
        QFETCH(QString, fr);
        QFETCH(QString, expected);
        TColorInfo info;
        info.colorID = QStringLiteral("321");
        info.colorNameEN = en;
        info.colorNameDE = de;
        info.colorNameFR = fr;
        QCOMPARE(GetColorDisplayName(info, language), expected);
    }

    void fabricCountRoundTrip()
    {
        // The table has FabricCountRows entries. The index form of the lookups is 1-based, so row
        // i holds counts[i] at index i + 1.
        const int counts[FabricCountRows] = {9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 25};
        for (int i = 0; i < FabricCountRows; ++i) {
            const double grid = GetGridOfFabricCount(counts[i], false);
            QCOMPARE(GetGridOfFabricCount(i + 1, true), grid);
            QCOMPARE(GetFabricCountOfGrid(grid, false), counts[i]);
            QCOMPARE(GetFabricCountOfGrid(grid, true), i + 1);
            // The tag sits in the sixth decimal; the value cut to five is 25.4 / count.
            QVERIFY(std::abs(grid - 25.4 / counts[i]) < 0.00002);
        }
    }

    void fabricCountEdges_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // 25.4 / 14 cut to five decimals is 1.81428, and the tag 0.000001 marks it as a table
        // value. Count 14 is the sixth entry, so the index is 6.
        QTest::newRow("14 count tagged") << 1.814281 << 14 << 6;
        // Without the tag in the sixth decimal the same width is not recognised, and both lookups
        // return 0.
        QTest::newRow("14 count untagged") << 1.81428 << 0 << 0;
        QTest::newRow("free 2.5") << 2.5 << 0 << 0;
        // The value is tagged, but 2.0 mm matches no count in the table.
        QTest::newRow("tagged but no row") << 2.000001 << 0 << 0;
        QTest::newRow("negative tagged") << -1.814281 << 0 << 0;
        QTest::newRow("tag 1.0000001 rounds to zero digit") << 1.0000001 << 0 << 0;
    }
    void fabricCountEdges()
    {
        QFETCH(double, grid);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(GetFabricCountOfGrid(grid, false), count);
        QCOMPARE(GetFabricCountOfGrid(grid, true), index);
    }

    void gridOfFabricCount()
    {
        // Count 17 is not in the table, and indices 0 and 13 lie outside 1 to 12, so all three
        // give 0. Index 12 is count 25, and 25.4 / 25 = 1.016, plus the tag.
        QCOMPARE(GetGridOfFabricCount(14, false), 1.81428 + 0.000001);
        QCOMPARE(GetGridOfFabricCount(17, false), 0.0);
        QCOMPARE(GetGridOfFabricCount(0, true), 0.0);
        QCOMPARE(GetGridOfFabricCount(13, true), 0.0);
        QCOMPARE(GetGridOfFabricCount(12, true), 1.016 + 0.000001);
    }

    void roundingAndUnits()
    {
        // Halves round away from zero. 1.005 is stored just below itself in binary, so at two
        // decimals it gives 1.0.
        QCOMPARE(RoundToDecimals(-1.5, 0), -2.0);
        QCOMPARE(RoundToDecimals(1.5, 0), 2.0);
        QCOMPARE(RoundToDecimals(1.005, 2), 1.0);
        QCOMPARE(InchToMm(1.0f), 25.4f);
        QCOMPARE(InchToMm(0.5f), 12.7f);
    }

    void fileDate()
    {
        QTemporaryDir dir;
        // A missing file gives the zero date 30.12.1899 in the same day.month.year
        // hour:minute:second form as real dates.
        QCOMPARE(GetFileDateText(dir.filePath("missing.vmd")), QStringLiteral("30.12.1899 00:00:00"));
        QFile f(dir.filePath("a.vmd"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        const QDateTime when(QDate(2024, 3, 7), QTime(14, 5, 9));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(GetFileDateText(f.fileName()), QStringLiteral("07.03.2024 14:05:09"));
    }

    // The picture is enlarged by replication: every destination pixel shows the
    // source pixel whose column and row edges enclose it, equal rows and runs included.
    void fitBitmapCompareReplicates()
    {
        // 4 x 3 with two equal rows (a band) and runs of equal pixels.
        const QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
        const QRgb pixels[3][4] = {{R, R, G, B}, {R, R, G, B}, {W, B, B, R}};
        QImage src(4, 3, QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                src.setPixel(x, y, pixels[y][x]);
        QImage dst = argb(20, 20, 0xFF123456);
        const TColor32 back(0xFF808080);
        // The target is 15 x 14 starting at (2, 1). Pixels outside it must keep the canvas colour,
        // and the uncovered rows inside it must get the background colour.
        QVERIFY(FitBitmapCompare(src, dst, src.rect(), QRect(2, 1, 15, 14), back));
        // 15 x 14 holds 4 x 3 at 15 x MulDiv(15, 3, 4) = 15 x 11, 1 row down (3 div 2).
        const int x0 = 2, y0 = 1 + 1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                QRgb expected = 0xFF123456;
                if (x >= 2 && x < 17 && y >= 1 && y < 15) {
                    expected = back.value;
                    if (y >= y0 && y < y0 + 11) {
                        // Column edges 0, 4, 8, 11, 15 and row edges 0, 4, 7, 11 (halves away from zero).
                        const int xs[] = {4, 8, 11, 15}, ys[] = {4, 7, 11};
                        // Example: at x - x0 = 9, the value 9 passes edges 4 and 8 but not 11, so
                        // i = 2 and the column shows G.
                        int i = 0, j = 0;
                        while (x - x0 >= xs[i])
                            ++i;
                        while (y - y0 >= ys[j])
                            ++j;
                        expected = pixels[j][i];
                    }
                }
                QVERIFY2(dst.pixel(x, y) == expected, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
    }

    // A 10 x 10 picture fills the full 25 width and 25 rows, centred (40 - 25) div 2 = 7 rows
    // down. Rows 7 to 31 are red, and the rows above and below get the white background.
    void fitBitmapCompareGeometry()
    {
        const QImage src = argb(10, 10, 0xFFFF0000);
        QImage dst = argb(25, 40, 0xFF000000);
        QVERIFY(FitBitmapCompare(src, dst, src.rect(), dst.rect(), TColor32(0xFFFFFFFF)));
        QCOMPARE(dst.pixel(0, 6), 0xFFFFFFFFu);
        QCOMPARE(dst.pixel(0, 7), 0xFFFF0000u);
        QCOMPARE(dst.pixel(24, 31), 0xFFFF0000u);
        QCOMPARE(dst.pixel(24, 32), 0xFFFFFFFFu);
        // Shrinking is refused and draws nothing.
        QImage small = argb(8, 8, 0xFF000000);
        // An 8 x 8 target is smaller than the 10 x 10 picture, so the call returns false and the
        // canvas keeps its black.
        QVERIFY(!FitBitmapCompare(src, small, src.rect(), small.rect(), TColor32(0xFFFFFFFF)));
        QCOMPARE(small.pixel(3, 3), 0xFF000000u);
        // Empty pictures and rectangles outside the picture.
        QImage none;
        // A null picture, or a source rectangle lying outside the picture, also returns false.
        QVERIFY(!FitBitmapCompare(none, dst, QRect(0, 0, 1, 1), dst.rect(), TColor32(0)));
        QVERIFY(!FitBitmapCompare(src, dst, QRect(50, 50, 5, 5), dst.rect(), TColor32(0)));
    }

    void makeOpaque()
    {
        QImage img(3, 1, QImage::Format_ARGB32);
        img.setPixel(0, 0, qRgba(64, 32, 16, 128));
        img.setPixel(1, 0, qRgba(10, 20, 30, 0));
        img.setPixel(2, 0, qRgba(1, 2, 3, 255));
        QImage copy = img;
        // With TColor32(0), each channel is divided by alpha and scaled to 255, and a fully
        // transparent pixel keeps its channels at full alpha. Example: 64 * 255 / 128 = 127.5,
        // which gives 128.
        MakeOpaque(img, TColor32(0));
        QCOMPARE(img.pixel(0, 0), qRgba(128, 64, 32, 255));
        QCOMPARE(img.pixel(1, 0), qRgba(10, 20, 30, 255));
        QCOMPARE(img.pixel(2, 0), qRgba(1, 2, 3, 255));
        // With 0x00ABCDEF, every pixel below full alpha becomes that colour at full alpha, and
        // only the opaque pixel is kept.
        MakeOpaque(copy, TColor32(0x00ABCDEF));
        QCOMPARE(copy.pixel(0, 0), 0xFFABCDEFu);
        QCOMPARE(copy.pixel(1, 0), 0xFFABCDEFu);
        QCOMPARE(copy.pixel(2, 0), qRgba(1, 2, 3, 255));
        // Un-premultiplying never overflows a channel.
        QImage over(1, 1, QImage::Format_ARGB32);
        over.setPixel(0, 0, qRgba(200, 0, 0, 100));
        MakeOpaque(over, TColor32(0));
        // 200 * 255 / 100 = 510 is clamped to 255.
        QCOMPARE(over.pixel(0, 0), qRgba(255, 0, 0, 255));
    }

    void resample()
    {
        QImage src(2, 2, QImage::Format_ARGB32);
        src.setPixel(0, 0, 0xFFFF0000);
        src.setPixel(1, 0, 0xFF00FF00);
        src.setPixel(0, 1, 0xFF0000FF);
        src.setPixel(1, 1, 0xFFFFFFFF);
        QImage dst = argb(6, 6, 0xFF000000);
        // The target is first cleared to the background colour. The 2 x 2 picture is then enlarged
        // into 4 x 4 at (1, 1), so each source pixel covers a 2 x 2 block: red at (1..2, 1..2),
        // green from x = 3, white at (4, 4).
        ResampleInto(src, dst, src.rect(), QRect(1, 1, 4, 4), true, true, TColor32(0xFF808080));
        QCOMPARE(dst.pixel(0, 0), 0xFF808080u);  // cleared first
        QCOMPARE(dst.pixel(1, 1), 0xFFFF0000u);
        QCOMPARE(dst.pixel(2, 2), 0xFFFF0000u);
        QCOMPARE(dst.pixel(3, 2), 0xFF00FF00u);
        QCOMPARE(dst.pixel(4, 4), 0xFFFFFFFFu);

        // A flat picture stays flat through both kernels, enlarged or reduced.
        const QImage flat = argb(9, 7, 0xFF336699);
        // A flat picture must come out exactly flat from both kernels, whether enlarged (20 x 30)
        // or reduced (3 x 2).
        for (const QSize size : {QSize(20, 30), QSize(3, 2)}) {
            QImage a = argb(size.width(), size.height(), 0);
            ResampleInto(flat, a, flat.rect(), a.rect(), false, false, TColor32(0));
            QImage b = argb(size.width(), size.height(), 0);
            ResampleIntoGaussian(flat, b, flat.rect(), b.rect(), false);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    QCOMPARE(a.pixel(x, y), 0xFF336699u);
                    QCOMPARE(b.pixel(x, y), 0xFF336699u);
                }
        }
        // The sinc kernel keeps a sharp edge sharper than the Gaussian does.
        QImage edge = argb(8, 1, 0xFF000000);
        for (int x = 4; x < 8; ++x)
            edge.setPixel(x, 0, 0xFFFFFFFF);
        QImage s = argb(32, 1, 0), g = argb(32, 1, 0);
        ResampleInto(edge, s, edge.rect(), s.rect(), false, false, TColor32(0));
        ResampleIntoGaussian(edge, g, edge.rect(), g.rect(), false);
        QVERIFY(qRed(s.pixel(14, 0)) <= qRed(g.pixel(14, 0)));
        QCOMPARE(qRed(s.pixel(0, 0)), 0);
        QCOMPARE(qRed(s.pixel(31, 0)), 255);
    }

    void richText()
    {
        TRichTextDocument doc;
        // Rich text must survive a store-and-reload round trip, and the bold run must still appear
        // as font-weight in the HTML.
        SetRichEditText(doc, QStringLiteral("<p>Hello <b>world</b></p>"));
        QCOMPARE(doc.toPlainText(), QStringLiteral("Hello world"));
        const QString stored = GetRichEditText(doc);
        TRichTextDocument again;
        SetRichEditText(again, stored);
        QCOMPARE(again.toPlainText(), QStringLiteral("Hello world"));
        QVERIFY(again.toHtml().contains(QStringLiteral("font-weight")));

        // Text without markup is taken as plain text, so the newline is kept and the "<" stays a
        // literal character.
        SetRichEditText(doc, QStringLiteral("line 1\nline 2 with a < sign"));
        QCOMPARE(doc.toPlainText(), QStringLiteral("line 1\nline 2 with a < sign"));
    }

    void richTextLoadsNoFiles()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath("secret.png");
        QVERIFY(argb(4, 4, 0xFFFF0000).save(png));
        TRichTextDocument doc;
        // Both the absolute file URL and the name relative to the base URL must not resolve to
        // images, even after layout asks for them.
        doc.setBaseUrl(QUrl::fromLocalFile(dir.path() + "/"));
        const QUrl url = QUrl::fromLocalFile(png);
        SetRichEditText(doc, QStringLiteral("<p>x<img src=\"%1\"><img src=\"secret.png\"></p>")
                                 .arg(url.toString()));
        QVERIFY(!doc.resource(QTextDocument::ImageResource, url).isValid());
        QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl("secret.png")).isValid());
        doc.size();  // lays the document out, which asks for the pictures

        // A picture carried inside the text is still shown.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(argb(2, 2, 0xFF00FF00).save(&buffer, "PNG"));
        const QUrl inline_("data:image/png;base64," + bytes.toBase64());
        // An image carried in a data: URL inside the text must still resolve.
        QVERIFY(doc.resource(QTextDocument::ImageResource, inline_).isValid());
    }

    void freeBitmapList()
    {
        auto list = std::make_unique<QList<QImage>>(QList<QImage>{argb(1, 1, 0), argb(2, 2, 0)});
        // FreeBitmapList releases the list and leaves the pointer null, so a second call receives
        // null and returns without effect.
        FreeBitmapList(list);
        QVERIFY(!list);
        FreeBitmapList(list);  // a missing list is fine
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
