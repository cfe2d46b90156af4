// The bounded picture reader: sound pictures read as they are, damaged and
// oversized ones refused before any decoder allocates for them.
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "allocationprobe.h"
#include "damagedpicture.h"
#include "document/base/boundedpicture.h"
#include "picturefiles.h"

using namespace boundedpicture;
using picturefiles::bmpFile;
using picturefiles::encoded;

namespace {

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

// 32 bits a pixel with colour masks, every pixel (30, 30, 90).
QByteArray maskedBmp(int w, int h)
{
    QByteArray pixels;
    for (int i = 0; i < w * h; ++i)
        pixels += QByteArray("\x5a\x1e\x1e\x00", 4);
    return bmpFile(w, h, 32, 3, QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00", 12), {}, pixels);
}

// A palette of (30, 30, 90), red, green and blue.
QByteArray fourColours() { return QByteArray("\x5a\x1e\x1e\x00\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00", 16); }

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

// Run-length coded, 4 bits a pixel, in colours 0-3 of (30, 30, 90), red,
// green, blue: rows of runs and rows of pixels as they are, in turn.
QByteArray runLength4Bmp(int w, int h)
{
    QByteArray pixels;
    for (int y = 0; y < h; ++y) {
        if (y % 2) {
            pixels += char(w);
            pixels += char(0x12);
        } else {
            pixels += char(0);
            pixels += char(w);
            for (int x = 0; x < w; x += 2)
                pixels += char(((x + y) % 4) << 4 | ((x + y + 1) % 4));
            while (pixels.size() % 2)
                pixels += char(0);
        }
        pixels += QByteArray("\x00\x00", 2);
    }
    pixels += QByteArray("\x00\x01", 2);
    return bmpFile(w, h, 4, 2, {}, fourColours(), pixels);
}

QImage gradient()
{
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    return img;
}

QImage noise()
{
    QImage img(40, 30, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, seed >> 8);
        }
    return img;
}

QByteArray jpegOf(const QImage &img, int quality, bool progressive)
{
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    QImageWriter writer(&b, "JPEG");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(img) ? jpeg : QByteArray();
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
        QTest::newRow("run-length bmp without its end code")
            << runLengthBmp(24, 16).chopped(2) << int(Fault::Damaged) << QSize(24, 16)
            << QStringLiteral("its run-length data ends before its end code.");
        const QImage picture = QImage::fromData(png);
        QTest::newRow("top-down bmp") << picturefiles::topDownBmp(picture, 24) << int(Fault::None) << QSize(24, 16)
                                      << QString();
        QTest::newRow("top-down bmp of 8000 x 8000")
            << bmpHeader(8000, -8000) << int(Fault::TooBig) << QSize(8000, 8000) << QString();
        QTest::newRow("icon") << encoded(picture, "ICO") << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("cursor") << picturefiles::cursorFile(picture) << int(Fault::None) << QSize(24, 16)
                                << QString();
        QTest::newRow("icon holding a png") << picturefiles::iconFile(png, 24, 16) << int(Fault::None)
                                            << QSize(24, 16) << QString();
        // The icon reader hands its PNG to the PNG decoder as it is.
        QTest::newRow("icon holding a png claiming 1.9 GB")
            << picturefiles::iconFile(damagedpicture::damagedPng(), 24, 16) << int(Fault::Damaged) << QSize()
            << QStringLiteral("a part of 1895825");
        // The entry says 256 at most; the PNG's own header holds its size.
        QTest::newRow("icon holding a png of 100000 x 100000")
            << picturefiles::iconFile(withDeclaredSize(png, 100000, 100000), 0, 0) << int(Fault::TooBig)
            << QSize(100000, 100000) << QString();
        QTest::newRow("icon cut inside its picture")
            << encoded(picture, "ICO").chopped(10) << int(Fault::Damaged) << QSize()
            << QStringLiteral("a part of %1 bytes is declared where %2 bytes are left.")
                   .arg(encoded(picture, "ICO").size() - 22)
                   .arg(encoded(picture, "ICO").size() - 32);
        QTest::newRow("bmp with colour masks") << maskedBmp(24, 16) << int(Fault::None) << QSize(24, 16) << QString();
        QTest::newRow("bmp of width 0") << bmpHeader(0, 16) << int(Fault::Unreadable) << QSize() << QString();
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
    // missing rows grey or black (run-length ones: colour 0): every cut is
    // refused, whatever the decoder makes of it. A whole one reads, also with
    // bytes after its end.
    void cutPictures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        // Cuts that still hold the whole picture: a GIF without its closing byte.
        QTest::addColumn<int>("wholeCuts");
        const QImage img = gradient();
        const QSize size = img.size();
        QTest::newRow("baseline jpeg") << jpegOf(img, 90, false) << size << 0;
        QTest::newRow("progressive jpeg") << jpegOf(img, 90, true) << size << 0;
        QTest::newRow("bmp") << encoded(img, "BMP") << size << 0;
        QTest::newRow("8-bit bmp") << encoded(img.convertToFormat(QImage::Format_Indexed8), "BMP") << size << 0;
        QTest::newRow("1-bit bmp") << encoded(img.convertToFormat(QImage::Format_Mono), "BMP") << size << 0;
        QTest::newRow("32-bit bmp with masks") << maskedBmp(40, 30) << size << 0;
        QTest::newRow("top-down bmp") << picturefiles::topDownBmp(img, 24) << size << 0;
        QTest::newRow("4-bit run-length bmp") << runLength4Bmp(40, 30) << size << 0;
        QTest::newRow("ImageMagick's run-length bmp") << picturefiles::fixture(QStringLiteral("magick-rle8.bmp"))
                                                      << QSize(24, 16) << 0;
        QTest::newRow("icon") << encoded(img, "ICO") << size << 0;
        QTest::newRow("Pillow's icon holding a png") << picturefiles::fixture(QStringLiteral("pillow.ico"))
                                                     << QSize(24, 16) << 0;
        // Noise at full quality: coded data with many 0xFF bytes (each followed by 0x00).
        const QByteArray noisy = jpegOf(noise(), 100, false);
        QVERIFY(noisy.contains(QByteArray("\xff\x00", 2)));
        QTest::newRow("noisy jpeg") << noisy << size << 0;
        for (const char *name : {"cjpeg-arithmetic.jpg", "cjpeg-progressive-arithmetic.jpg", "cjpeg-restart.jpg"})
            QTest::newRow(name) << picturefiles::fixture(QString::fromLatin1(name)) << QSize(24, 16) << 0;
        QTest::newRow("png") << encoded(img, "PNG") << size << 0;
        QTest::newRow("gif") << fourColourGif(40, 30) << size << 1;
    }
    void cutPictures()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(int, wholeCuts);
        const Result whole = Read(data);
        QVERIFY2(whole.ok(), qPrintable(whole.detail));
        QCOMPARE(whole.image.size(), size);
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

    // A JPEG cut anywhere and closed with an end marker is whole to a walk
    // of its parts; the decoder fills what the scans lack with grey. Each is
    // refused as damaged, unless what was cut off held nothing the picture
    // needed (then it reads exactly as the whole file).
    void closedJpegs_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("baseline") << jpegOf(gradient(), 90, false);
        QTest::newRow("progressive") << jpegOf(gradient(), 90, true);
        QTest::newRow("noisy") << jpegOf(noise(), 100, false);
        QTest::newRow("restart markers") << picturefiles::fixture(QStringLiteral("cjpeg-restart.jpg"));
    }
    void closedJpegs()
    {
        QFETCH(QByteArray, data);
        const QImage whole = Read(data).image;
        QVERIFY(!whole.isNull());
        int refused = 0;
        for (qsizetype n = 2; n < data.size() - 2; ++n) {
            const Result r = Read(picturefiles::closedAt(data, n));
            if (r.ok()) {
                QVERIFY2(r.image == whole, qPrintable(QStringLiteral("closed after %1 bytes").arg(n)));
            } else {
                QCOMPARE(r.fault, Fault::Damaged);
                ++refused;
            }
        }
        QVERIFY(refused > data.size() / 2);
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

    // Where a closed JPEG stops: between two scans of a progressive one (the
    // walk of its parts sees that), or inside the only scan of a baseline one
    // (the decoder sees that).
    void closedJpegDetails()
    {
        const QByteArray progressive = jpegOf(gradient(), 90, true);
        const qsizetype secondScan = progressive.indexOf("\xff\xda", progressive.indexOf("\xff\xda") + 2);
        QVERIFY(secondScan > 0);
        QCOMPARE(Read(picturefiles::closedAt(progressive, secondScan)).detail,
                 QStringLiteral("its scans end before the picture is complete."));
        // The same with arithmetic coding, a frame header of its own.
        const QByteArray arithmetic = picturefiles::fixture(QStringLiteral("cjpeg-progressive-arithmetic.jpg"));
        QCOMPARE(Read(picturefiles::closedAt(arithmetic, arithmetic.lastIndexOf("\xff\xda"))).detail,
                 QStringLiteral("its scans end before the picture is complete."));
        const QByteArray baseline = jpegOf(gradient(), 90, false);
        const qsizetype scan = baseline.indexOf("\xff\xda");
        const Result half = Read(picturefiles::closedAt(baseline, scan + (baseline.size() - scan) / 2));
        QCOMPARE(half.fault, Fault::Damaged);
        QCOMPARE(half.detail, QStringLiteral("its coded data ends before the picture is complete."));
        QCOMPARE(half.declared, QSize(40, 30));
        // Cut before the first scan: a frame without pixels.
        QCOMPARE(Read(picturefiles::closedAt(baseline, scan)).detail,
                 QStringLiteral("its scans end before the picture is complete."));
        // A colour component that no scan carries: one scan per component, the last left out.
        const QByteArray separate = picturefiles::fixture(QStringLiteral("cjpeg-separate-scans.jpg"));
        const qsizetype lastScan = separate.lastIndexOf("\xff\xda");
        QVERIFY(lastScan > separate.indexOf("\xff\xda"));
        QVERIFY(Read(separate).ok());
        QCOMPARE(Read(picturefiles::closedAt(separate, lastScan)).detail,
                 QStringLiteral("its scans end before the picture is complete."));
        // A sequential scan carries its components whole: the decoder passes
        // over spectral fields that say otherwise (here: only coefficient 0).
        QByteArray oddFields = baseline;
        oddFields[scan + 5 + 2 * oddFields.at(scan + 4) + 1] = 0;
        const Result odd = Read(oddFields);
        QVERIFY2(odd.ok(), qPrintable(odd.detail));
        QCOMPARE(odd.image, Read(baseline).image);
    }

    // Rows stored top down (a negative height), at each depth: the same
    // pixels as stored bottom up.
    void topDownBmp_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("8 bits") << 8;
        QTest::newRow("24 bits") << 24;
        QTest::newRow("32 bits") << 32;
    }
    void topDownBmp()
    {
        QFETCH(int, bits);
        QImage picture(5, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                picture.setPixel(x, y, qRgb(x * 50, y * 100, 200 - x * 30 - y * 5));
        const QByteArray data = picturefiles::topDownBmp(picture, bits);
        const Result r = Read(data);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.declared, QSize(5, 3));
        QCOMPARE(r.image.convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(Read(data.chopped(1)).detail,
                 QStringLiteral("it holds %1 of the %2 bytes its rows need.").arg(data.size() - 1).arg(data.size()));
    }

    // Run-length coded rows, bottom row first, 6 x 2 pixels in colours 0-3:
    // runs, pixels as they are (padded to whole words), jumps, row ends and
    // the end code. Expected: the rows top first, "." where a jump leaves a
    // pixel unset; or the fault.
    void runLength_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QString>("rows");
        const auto codes = [](std::initializer_list<int> bytes) {
            QByteArray b;
            for (int v : bytes)
                b += char(v);
            return b;
        };
        QTest::newRow("runs") << 8 << codes({4, 1, 2, 2, 0, 0, 6, 3, 0, 0, 0, 1}) << "333333 111122";
        QTest::newRow("three as they are, padded")
            << 8 << codes({0, 3, 1, 2, 3, 0, 3, 0, 0, 0, 6, 2, 0, 0, 0, 1}) << "222222 123000";
        // The padding byte is not the decoder's: whatever it holds, the next code follows it.
        QTest::newRow("three as they are, padded with 16")
            << 8 << codes({0, 3, 1, 2, 0, 16, 3, 3, 0, 0, 6, 2, 0, 0, 0, 1}) << "222222 120333";
        QTest::newRow("four as they are") << 8 << codes({0, 4, 1, 2, 3, 1, 2, 0, 0, 0, 6, 2, 0, 0, 0, 1})
                                          << "222222 123100";
        QTest::newRow("jump to the row above")
            << 8 << codes({2, 1, 0, 2, 0, 1, 4, 3, 0, 0, 0, 1}) << "..3333 11....";
        QTest::newRow("4-bit runs") << 4 << codes({6, 0x12, 0, 0, 6, 0x33, 0, 0, 0, 1}) << "333333 121212";
        QTest::newRow("4-bit: five as they are, padded")
            << 4 << codes({0, 5, 0x12, 0x31, 0x20, 0, 1, 0, 0, 0, 6, 0x22, 0, 0, 0, 1}) << "222222 123120";
        QTest::newRow("4-bit: three as they are")
            << 4 << codes({0, 3, 0x12, 0x30, 3, 0x11, 0, 0, 6, 0, 0, 0, 0, 1}) << "000000 123111";
        QTest::newRow("no end code") << 8 << codes({4, 1, 2, 2, 0, 0, 6, 3, 0, 0}) << "damaged";
        // A literal that holds the bytes of an end code is no end code.
        QTest::newRow("end code only inside pixels")
            << 8 << codes({0, 4, 0, 1, 0, 1, 2, 2, 0, 0, 6, 3, 0, 0}) << "damaged";
        QTest::newRow("pixels beyond the data") << 8 << codes({6, 1, 0, 0, 0, 8, 1, 2}) << "damaged";
        QTest::newRow("jump cut short") << 8 << codes({2, 1, 0, 2, 0}) << "damaged";
        QTest::newRow("4-bit pixels beyond the data") << 4 << codes({0, 5, 0x12, 0x31, 0x20}) << "damaged";
    }
    void runLength()
    {
        QFETCH(int, bits);
        QFETCH(QByteArray, codes);
        QFETCH(QString, rows);
        const Result r = Read(bmpFile(6, 2, bits, bits == 8 ? 1 : 2, {}, fourColours(), codes));
        if (rows == QLatin1String("damaged")) {
            QCOMPARE(r.fault, Fault::Damaged);
            QCOMPARE(r.detail, QStringLiteral("its run-length data ends before its end code."));
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.detail));
        const QList<QRgb> colours = {qRgb(30, 30, 90), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        const QStringList expected = rows.split(QLatin1Char(' '));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                if (expected[y][x] != QLatin1Char('.'))
                    QVERIFY2(r.image.pixel(x, y) == colours[expected[y][x].digitValue()],
                             qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }

    // What other programs write reads as their own decoders read it, pixel
    // for pixel (the CMYK JPEG within the rounding of its colour conversion).
    void otherWriters_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("ImageMagick's run-length bmp") << "magick-rle8.bmp" << "source.png" << 0;
        QTest::newRow("ImageMagick's icon") << "magick.ico" << "source.png" << 0;
        QTest::newRow("Pillow's icon holding a png") << "pillow.ico" << "source.png" << 0;
        QTest::newRow("arithmetic-coded jpeg") << "cjpeg-arithmetic.jpg" << "cjpeg-arithmetic.ppm" << 0;
        QTest::newRow("progressive arithmetic-coded jpeg")
            << "cjpeg-progressive-arithmetic.jpg" << "cjpeg-progressive-arithmetic.ppm" << 0;
        QTest::newRow("jpeg with restart markers") << "cjpeg-restart.jpg" << "cjpeg-restart.ppm" << 0;
        QTest::newRow("jpeg with a scan per component")
            << "cjpeg-separate-scans.jpg" << "cjpeg-separate-scans.ppm" << 0;
        QTest::newRow("cmyk jpeg") << "magick-cmyk.jpg" << "source.png" << 12;
    }
    void otherWriters()
    {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QFETCH(int, tolerance);
        const Result r = Read(picturefiles::fixture(file));
        QVERIFY2(r.ok(), qPrintable(r.error + QLatin1Char(' ') + r.detail));
        const QImage expected = QImage::fromData(picturefiles::fixture(reference)).convertToFormat(QImage::Format_RGB32);
        const QImage image = r.image.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(24, 16));
        QCOMPARE(expected.size(), QSize(24, 16));
        int worst = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb a = image.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst)));
    }

    // Every kind the open windows offer opens a small file of that kind; the
    // kinds the reader cannot open from their bytes are not offered.
    void offeredKinds()
    {
        const QStringList patterns = PictureFilePatterns();
        for (const char *kind : {"*.bmp", "*.cur", "*.gif", "*.ico", "*.jpeg", "*.jpg", "*.png"})
            QVERIFY2(patterns.contains(QLatin1String(kind)), kind);
        for (const char *kind : {"*.mng", "*.tga", "*.icns"})
            QVERIFY2(!patterns.contains(QLatin1String(kind)), kind);
        for (const QString &pattern : patterns) {
            const Result r = Read(picturefiles::sampleOf(pattern.mid(2).toLatin1()));
            QVERIFY2(r.ok(), qPrintable(pattern + QLatin1Char(' ') + r.error + QLatin1Char(' ') + r.detail));
            QCOMPARE(r.image.size(), QSize(12, 8));
            QVERIFY2(qGray(r.image.pixel(1, 4)) < 40 && qGray(r.image.pixel(10, 4)) > 215, qPrintable(pattern));
        }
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
