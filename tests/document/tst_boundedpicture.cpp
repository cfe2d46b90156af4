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
        QTest::newRow("png of 100000 x 100000") << withDeclaredSize(png, 100000, 100000) << int(Fault::TooBig)
                                                << QSize(100000, 100000) << QString();
        QTest::newRow("png of one pixel more") << withDeclaredSize(png, 50000001, 1) << int(Fault::TooBig)
                                               << QSize(50000001, 1) << QString();
        QTest::newRow("bmp of 8000 x 8000") << bmpHeader(8000, 8000) << int(Fault::TooBig) << QSize(8000, 8000)
                                              << QString();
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

    // A JPEG cut anywhere before its end marker decodes without an error,
    // its missing rows grey: every cut is refused, whatever the decoder
    // makes of it. A whole one reads, also with bytes after its end and with
    // a thumbnail (markers of its own) inside a segment.
    void jpegCuts_data()
    {
        QTest::addColumn<bool>("progressive");
        QTest::newRow("baseline") << false;
        QTest::newRow("progressive") << true;
    }
    void jpegCuts()
    {
        QFETCH(bool, progressive);
        QImage img(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        QByteArray jpeg;
        {
            QBuffer b(&jpeg);
            b.open(QIODevice::WriteOnly);
            QImageWriter writer(&b, "JPEG");
            writer.setQuality(90);
            writer.setProgressiveScanWrite(progressive);
            QVERIFY(writer.write(img));
        }
        QVERIFY(jpeg.endsWith("\xff\xd9"));
        const Result whole = Read(jpeg);
        QVERIFY2(whole.ok(), qPrintable(whole.detail));
        QCOMPARE(whole.image.size(), QSize(40, 30));
        QVERIFY(Read(jpeg + QByteArray(300, '\0')).ok());
        // An application segment holding a small JPEG of its own right after the start.
        const QByteArray thumb = encoded(img.scaled(8, 6), "JPEG");
        QByteArray segment("\xff\xe1", 2);
        segment += char((thumb.size() + 2) >> 8);
        segment += char((thumb.size() + 2) & 0xFF);
        segment += thumb;
        const Result withThumb = Read(jpeg.left(2) + segment + jpeg.mid(2));
        QVERIFY2(withThumb.ok(), qPrintable(withThumb.detail));
        QCOMPARE(withThumb.image.size(), QSize(40, 30));
        int accepted = 0;
        QStringList details;
        for (qsizetype n = 1; n < jpeg.size(); ++n) {
            const Result cut = Read(jpeg.left(n));
            if (cut.ok())
                ++accepted;
            else if (cut.fault == Fault::Damaged && !details.contains(cut.detail))
                details << cut.detail;
        }
        QCOMPARE(accepted, 0);
        QVERIFY2(details.contains(QStringLiteral("it ends before its end marker.")), qPrintable(details.join('|')));
        // With the thumbnail the cut just before the big picture's end marker is still refused.
        const QByteArray thumbed = jpeg.left(2) + segment + jpeg.mid(2);
        const Result lastCut = Read(thumbed.left(thumbed.size() - 2));
        QCOMPARE(lastCut.fault, Fault::Damaged);
        QCOMPARE(lastCut.detail, QStringLiteral("it ends before its end marker."));
        QCOMPARE(lastCut.error, QStringLiteral("The picture is damaged."));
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

QTEST_MAIN(TestBoundedPicture)
#include "tst_boundedpicture.moc"
