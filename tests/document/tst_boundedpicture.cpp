// The bounded picture reader: sound pictures read as they are, damaged and
// oversized ones refused before any decoder allocates for them.
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "allocationprobe.h"
#include "damagedpicture.h"
#include "document/base/boundedpicture.h"

using namespace boundedpicture;

namespace {

QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return data;
}

void putBigEndian(QByteArray &data, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// The IHDR's width and height (the CRC is left stale: the check runs before
// any decoder would look at it).
QByteArray withDeclaredSize(QByteArray png, quint32 w, quint32 h)
{
    const qsizetype at = png.indexOf("IHDR") + 4;
    putBigEndian(png, at, w);
    putBigEndian(png, at + 4, h);
    return png;
}

// A BMP header that declares W x H at 32 bits and holds no pixels.
QByteArray bmpHeader(qint32 w, qint32 h)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    auto le = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    le(2, 54);
    le(10, 54);
    le(14, 40);
    le(18, quint32(w));
    le(22, quint32(h));
    b[26] = 1;
    b[28] = 32;
    return b;
}

// A BMP put together by hand: 40-byte header, then Extra (masks), the
// palette and the pixel bytes as given.
QByteArray bmpFile(qint32 w, qint32 h, int bits, int compression, const QByteArray &extra, const QByteArray &palette,
                   const QByteArray &pixels)
{
    QByteArray b(54, '\0');
    auto le = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    const int pixelsAt = 54 + int(extra.size() + palette.size());
    le(2, quint32(pixelsAt + pixels.size()));
    le(10, quint32(pixelsAt));
    le(14, 40);
    le(18, quint32(w));
    le(22, quint32(h));
    b[26] = 1;
    b[28] = char(bits);
    le(30, quint32(compression));
    le(34, quint32(pixels.size()));
    le(46, quint32(palette.size() / 4));
    return b + extra + palette + pixels;
}

// 32 bits a pixel with colour masks, every pixel (30, 30, 90).
QByteArray maskedBmp(int w, int h)
{
    QByteArray pixels;
    for (int i = 0; i < w * h; ++i)
        pixels += QByteArray("\x5a\x1e\x1e\x00", 4);
    return bmpFile(w, h, 32, 3, QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00", 12), {}, pixels);
}

// Run-length coded, 8 bits a pixel, every pixel palette entry 0 (30, 30, 90):
// far fewer bytes than its rows would take uncoded.
QByteArray runLengthBmp(int w, int h)
{
    QByteArray pixels;
    for (int y = 0; y < h; ++y) {
        pixels += char(w);
        pixels += char(0);
        pixels += QByteArray("\x00\x00", 2);
    }
    pixels += QByteArray("\x00\x01", 2);
    return bmpFile(w, h, 8, 1, {}, QByteArray("\x5a\x1e\x1e\x00\xff\xff\xff\x00", 8), pixels);
}

// A GIF of four colours in stripes, written with a clear code before every
// two pixels so that the codes stay three bits wide (no compression).
QByteArray fourColourGif(int w, int h)
{
    QByteArray g("GIF89a");
    g += char(w & 0xFF);
    g += char(w >> 8);
    g += char(h & 0xFF);
    g += char(h >> 8);
    g += char(0x81);  // a global table of four colours
    g += char(0);
    g += char(0);
    g += QByteArray("\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", 12);
    g += QByteArray("\x2c\x00\x00\x00\x00", 5);
    g += char(w & 0xFF);
    g += char(w >> 8);
    g += char(h & 0xFF);
    g += char(h >> 8);
    g += char(0);
    g += char(2);  // minimum code size
    QByteArray codes;
    quint32 acc = 0;
    int bits = 0;
    const auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            codes += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0)
            put(4);
        put((i % w) / 10 % 4);
    }
    put(5);
    if (bits > 0)
        codes += char(acc & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray part = codes.mid(at, 255);
        g += char(part.size());
        g += part;
    }
    g += char(0);
    g += char(0x3B);
    return g;
}

}  // namespace

class TestBoundedPicture : public QObject {
    Q_OBJECT
private slots:
    void pictures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("detail");
        const QByteArray png = damagedpicture::pngWithText();
        QTest::newRow("sound png") << png << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("sound bmp") << encoded(QImage::fromData(png), "BMP")
                                   << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("text part of 1.9 GB")
            << damagedpicture::damagedPng() << int(Fault::Damaged) << QSize()
            << QStringLiteral("a part of 1895825");
        QTest::newRow("last part one byte too long")
            << [&] {
                   QByteArray d = png;
                   const qsizetype at = d.lastIndexOf("IEND") - 4;
                   putBigEndian(d, at, 1);
                   return d;
               }()
            << int(Fault::Damaged) << QSize() << QStringLiteral("a part of 1 bytes is declared where 0 bytes are left.");
        QTest::newRow("cut inside a part") << png.left(png.size() - 6) << int(Fault::Damaged) << QSize()
                                           << QStringLiteral("it ends inside a part.");
        // Cut exactly before its end part: every part is whole, the end is missing.
        QTest::newRow("no end part") << png.left(png.size() - 12) << int(Fault::Damaged) << QSize()
                                     << QStringLiteral("it ends before its end part.");
        QTest::newRow("bytes after the end part") << png + QByteArray(2, '\0') + "trailing bytes\x89PNG"
                                                  << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("no header first") << [&] {
            QByteArray d = png;
            d.replace(d.indexOf("IHDR"), 4, "ABCD");
            return d;
        }() << int(Fault::Damaged) << QSize() << QStringLiteral("it does not begin with its header.");
        QTest::newRow("zero width") << withDeclaredSize(png, 0, 16) << int(Fault::Damaged) << QSize()
                                    << QStringLiteral("its header declares 0 x 16 pixels.");
        QTest::newRow("width beyond a PNG's range") << withDeclaredSize(png, 0x80000000u, 16) << int(Fault::Damaged)
                                                    << QSize() << QStringLiteral("its header declares 2147483648 x 16 pixels.");
        QTest::newRow("png of 100000 x 100000") << withDeclaredSize(png, 100000, 100000) << int(Fault::TooBig)
                                                << QSize(100000, 100000) << QString();
        QTest::newRow("png of one pixel more") << withDeclaredSize(png, 50000001, 1) << int(Fault::TooBig)
                                               << QSize(50000001, 1) << QString();
        QTest::newRow("bmp of 8000 x 8000") << bmpHeader(8000, 8000) << int(Fault::TooBig) << QSize(8000, 8000)
                                              << QString();
        QTest::newRow("run-length bmp") << runLengthBmp(24, 16) << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("bmp with colour masks") << maskedBmp(24, 16) << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("bmp of 0 bits a pixel") << bmpFile(24, 16, 0, 0, {}, {}, QByteArray(64, '\0'))
                                               << int(Fault::Unreadable) << QSize() << QString();
        QTest::newRow("no picture") << QByteArray("hello, world") << int(Fault::Unreadable) << QSize() << QString();
        QTest::newRow("empty") << QByteArray() << int(Fault::Unreadable) << QSize() << QString();
    }
    // Each refused within a few megabytes: no block near the declared size.
    void pictures()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, fault);
        QFETCH(QSize, size);
        QFETCH(QString, detail);
        Result r;
        const allocprobe::Figures used = allocprobe::measure([&] { r = Read(data); });
        QCOMPARE(int(r.fault), fault);
        QCOMPARE(r.image.isNull(), fault != int(Fault::None));
        if (fault == int(Fault::None)) {
            QCOMPARE(r.image.size(), size);
            QCOMPARE(r.image.pixel(3, 2), qRgb(30, 30, 90));
            QVERIFY(r.error.isEmpty());
        } else {
            QVERIFY(!r.error.isEmpty());
            if (size.isValid())
                QCOMPARE(r.declared, size);
        }
        QVERIFY2(r.detail.startsWith(detail), qPrintable(r.detail));
        if (used.measured) {
            QVERIFY2(used.largest < 4 * 1024 * 1024, qPrintable(QString::number(used.largest)));
            QVERIFY2(used.total < 16 * 1024 * 1024, qPrintable(QString::number(used.total)));
        }
    }

    // A picture cut anywhere before its end decodes without an error, its
    // missing rows grey or black: every cut is refused, whatever the decoder
    // makes of it. A whole one reads, also with bytes after its end.
    void cutPictures_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Cuts that still hold the whole picture: a GIF without its closing byte.
        QTest::addColumn<int>("wholeCuts");
        QImage img(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        for (bool progressive : {false, true}) {
            QByteArray jpeg;
            QBuffer b(&jpeg);
            b.open(QIODevice::WriteOnly);
            QImageWriter writer(&b, "JPEG");
            writer.setQuality(90);
            writer.setProgressiveScanWrite(progressive);
            QVERIFY(writer.write(img));
            QTest::newRow(progressive ? "progressive jpeg" : "baseline jpeg") << jpeg << 0;
        }
        QTest::newRow("bmp") << encoded(img, "BMP") << 0;
        QTest::newRow("8-bit bmp") << encoded(img.convertToFormat(QImage::Format_Indexed8), "BMP") << 0;
        QTest::newRow("1-bit bmp") << encoded(img.convertToFormat(QImage::Format_Mono), "BMP") << 0;
        QTest::newRow("32-bit bmp with masks") << maskedBmp(40, 30) << 0;
        // Noise at full quality: coded data with many 0xFF bytes (each followed by 0x00).
        QImage noise(40, 30, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                noise.setPixel(x, y, seed >> 8);
            }
        QByteArray noisy;
        {
            QBuffer b(&noisy);
            b.open(QIODevice::WriteOnly);
            QVERIFY(noise.save(&b, "JPEG", 100));
        }
        QVERIFY(noisy.contains(QByteArray("\xff\x00", 2)));
        QTest::newRow("noisy jpeg") << noisy << 0;
        QTest::newRow("png") << encoded(img, "PNG") << 0;
        QTest::newRow("gif") << fourColourGif(40, 30) << 1;
    }
    void cutPictures()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, wholeCuts);
        const Result whole = Read(data);
        QVERIFY2(whole.ok(), qPrintable(whole.detail));
        QCOMPARE(whole.image.size(), QSize(40, 30));
        QVERIFY(Read(data + QByteArray(300, '\0')).ok());
        int accepted = 0;
        for (qsizetype n = 1; n < data.size(); ++n)
            if (Read(data.left(n)).ok())
                ++accepted;
        QCOMPARE(accepted, wholeCuts);
        const Result cut = Read(data.left(data.size() / 2));
        QCOMPARE(cut.fault, Fault::Damaged);
        QCOMPARE(cut.error, QStringLiteral("The picture is damaged."));
    }

    // The messages of cut pictures, and a JPEG with a thumbnail (markers of
    // its own) inside a segment, which is read and cut like any other.
    void cutDetails()
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(qRgb(10, 200, 30));
        const QByteArray jpeg = encoded(img, "JPEG");
        QCOMPARE(Read(jpeg.left(jpeg.size() - 2)).detail, QStringLiteral("it ends before its end marker."));
        const QByteArray thumb = encoded(img.scaled(8, 6), "JPEG");
        QByteArray segment("\xff\xe1", 2);
        segment += char((thumb.size() + 2) >> 8);
        segment += char((thumb.size() + 2) & 0xFF);
        segment += thumb;
        const QByteArray thumbed = jpeg.left(2) + segment + jpeg.mid(2);
        const Result withThumb = Read(thumbed);
        QVERIFY2(withThumb.ok(), qPrintable(withThumb.detail));
        QCOMPARE(withThumb.image.size(), QSize(40, 30));
        QCOMPARE(Read(thumbed.left(thumbed.size() - 2)).detail, QStringLiteral("it ends before its end marker."));
        QCOMPARE(Read(thumbed.left(2 + segment.size() - 10)).detail, QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.").arg(thumb.size() + 2).arg(segment.size() - 12));
        // An empty comment segment (its length only) is sound.
        const Result emptyComment = Read(jpeg.left(2) + QByteArray("\xff\xfe\x00\x02", 4) + jpeg.mid(2));
        QVERIFY2(emptyComment.ok(), qPrintable(emptyComment.detail));
        const QByteArray bmp = encoded(img, "BMP");
        QCOMPARE(Read(bmp.left(bmp.size() - 1)).detail,
                 QStringLiteral("it holds %1 of the %2 bytes its rows need.").arg(bmp.size() - 1).arg(bmp.size()));
        const QByteArray gif = fourColourGif(40, 30);
        QCOMPARE(Read(gif.left(gif.size() - 2)).detail, QStringLiteral("it ends inside a part."));
        // Whole blocks without the closing byte: the picture is all there.
        const Result noTrailer = Read(gif.left(gif.size() - 1));
        QVERIFY2(noTrailer.ok(), qPrintable(noTrailer.detail));
        QCOMPARE(noTrailer.image.pixel(39, 29), Read(gif).image.pixel(39, 29));
    }

    // The texts callers translate: a fixed few.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("damaged") << damagedpicture::damagedPng() << QStringLiteral("The picture is damaged.");
        QTest::newRow("too big") << bmpHeader(8000, 8000) << QStringLiteral("The picture is too big.");
        QTest::newRow("unreadable") << QByteArray("hello") << QStringLiteral("The picture cannot be read.");
    }
    void messages()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QCOMPARE(Read(data).error, error);
        QCOMPARE(ReadHeader(data).error, error);
    }

    // Files: a missing one, one above the file limit without reading it, and
    // the pixel limit a caller sets.
    void files()
    {
        QTemporaryDir dir;
        QCOMPARE(ReadFile(dir.filePath(QStringLiteral("none.png"))).fault, Fault::Missing);
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damagedpicture::pngWithText());
        f.close();
        QCOMPARE(ReadFile(good).image.size(), QSize(24, 16));
        Options small;
        small.maxPixels = 24 * 16 - 1;
        QCOMPARE(ReadFile(good, small).fault, Fault::TooBig);
        small.maxPixels = 24 * 16;
        QVERIFY(ReadFile(good, small).ok());
        // The limit itself is still read (these bytes are no picture).
        const QString limit = dir.filePath(QStringLiteral("limit.png"));
        QFile l(limit);
        QVERIFY(l.open(QIODevice::WriteOnly));
        QVERIFY(l.resize(MaxFileBytes));
        l.close();
        QCOMPARE(ReadFile(limit).fault, Fault::Unreadable);
        QFile::remove(limit);
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        QFile h(huge);
        QVERIFY(h.open(QIODevice::WriteOnly));
        QVERIFY(h.resize(MaxFileBytes + 1));
        h.close();
        const allocprobe::Figures used = allocprobe::measure([&] { QCOMPARE(ReadFile(huge).fault, Fault::TooBig); });
        if (used.measured)
            QVERIFY(used.total < 1024 * 1024);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestBoundedPicture)
#include "tst_boundedpicture.moc"
