// A PDF file appears under its name only whole: the check of a written file,
// and the PDF page target on a device, on a disk that fills up, in a run that
// is given up, and replacing an older file.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "filesizelimit.h"
#include "printing/pagetarget.h"
#include "printing/pdffile.h"

namespace {

// A picture no compression makes small, so that a page's file is large.
QImage noise(int side)
{
    // Checks PdfFileComplete against a PDF written in memory and against damaged copies of it,
    // then checks PdfPageTarget. On /dev/full the first page throws, and nothing is created beside
    // the device. For a file, new or replacing an older one, with writes limited by FileSizeLimit
    // or with the run abandoned, the chosen name ends up holding either the whole new PDF or
    // exactly what was there before. Pages carry text and incompressible noise so that the files
    // grow large, and folders are listed with hidden and system entries so that any leftover
    // shows.
    QImage image(side, side, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed start makes every call with the
            // same side give the same picture; >> 8 keeps the upper 24 bits for the colour.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

void drawPage(QPainter &p, int index)
{
    // Pages are labelled from 1, so index 0 prints Page 1.
    p.drawText(QPointF(20, 40), QStringLiteral("Page %1").arg(index + 1));
    p.drawImage(QPointF(20, 60), noise(120));
}

QByteArray wholePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        drawPage(p, 0);
    }
    // The painter and then the writer are destroyed at the inner brace, which ends the page and
    // completes the PDF before the buffer is read.
    return buffer.data();
}

bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    // False when the file cannot be opened or when fewer bytes are written than given.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file reads as "(none)", which no test writes, so it stays apart from
    // an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file would show.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class TestPdfFile : public QObject {
    Q_OBJECT
private slots:
    void wholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const QByteArray pdf = wholePdf();
        // The noise page takes the PDF past 10000 bytes, and the cross-reference markers the
        // damaged rows are built from have to be present.
        QVERIFY(pdf.size() > 10000);
        QVERIFY(pdf.contains("\nxref\n") && pdf.contains("startxref"));
        const qsizetype middle = pdf.size() / 2;
        QTest::newRow("as written") << pdf << true;
        QTest::newRow("line ends after the marker") << pdf + "\r\n\n" << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut in the middle") << pdf.left(middle) << false;
        // Cutting three bytes past the start of the last %%EOF leaves only %%E.
        QTest::newRow("marker cut") << pdf.left(pdf.lastIndexOf("%%EOF") + 3) << false;
        // Dropping 100 bytes from the middle shifts every later offset.
        QTest::newRow("bytes lost in between") << pdf.left(middle) + pdf.mid(middle + 100) << false;
        QTest::newRow("no PDF header") << pdf.mid(1) << false;
        // Everything before the last startxref, so each row below ends the file with its own
        // offset.
        const QByteArray beforeOffset = pdf.left(pdf.lastIndexOf("startxref"));
        QTest::newRow("offset at the header") << beforeOffset + "startxref\n0\n%%EOF\n" << false;
        // The table keyword starts one byte after that newline; adding 6 lands past xref and its
        // line end, inside the table's entries.
        QTest::newRow("offset into the table") << beforeOffset + "startxref\n" +
                                                      QByteArray::number(pdf.lastIndexOf("\nxref") + 6) + "\n%%EOF\n"
                                               << false;
        QTest::newRow("offset not a number") << beforeOffset + "startxref\nxref\n%%EOF\n" << false;
        QTest::newRow("offset past the end")
            << beforeOffset + "startxref\n99999999\n%%EOF\n" << false;
    }
    void wholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.pdf"));
        QVERIFY(writeBytes(file, bytes));
        QString error;
        QCOMPARE(PdfFileComplete(file, &error), whole);
        // An error text is given exactly when the file is not whole.
        QCOMPARE(error.isEmpty(), whole);
    }

    // A device cannot be replaced by a file and its writes cannot be checked:
    // the job fails at its first page and the device stays what it was.
    void deviceIsNoPdfFile()
    {
        const QString device = QStringLiteral("/dev/full");
        if (!QFileInfo(device).exists())
            QSKIP("no /dev/full here");
        // Names starting with full are listed before and after, to show that nothing was made
        // beside the device.
        const QStringList before = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("full*")}, QDir::AllEntries | QDir::System);
        PdfPageTarget target(device, 400, 600, 72);
        bool thrown = false;
        try {
            target.newPage();
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        QVERIFY(thrown);
        // The target is abandoned after the throw, and finish still reports a failure afterwards.
        target.abandon();
        QString error;
        QVERIFY(!target.finish(&error));
        QVERIFY(!QFileInfo(device).isFile());
        QCOMPARE(QDir(QStringLiteral("/dev")).entryList({QStringLiteral("full*")}, QDir::AllEntries | QDir::System), before);
    }

    // What is under the chosen name afterwards: the whole new PDF, or the
    // older file untouched (none when there was none); nothing else stays
    // in the folder.
    void fileUnderTheChosenName_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("fillsUp");
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << false << false << false << true;
        QTest::newRow("replaces an older file") << true << false << false << true;
        QTest::newRow("disk fills up") << false << true << false << false;
        QTest::newRow("disk fills up, older file kept") << true << true << false << false;
        QTest::newRow("run given up, older file kept") << true << false << true << false;
        QTest::newRow("run given up") << false << false << true << false;
    }
    void fileUnderTheChosenName()
    {
        QFETCH(bool, older);
        QFETCH(bool, fillsUp);
        QFETCH(bool, givenUp);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plan.pdf"));
        // An uncommon mode on the older file, checked after a replace to show that the new PDF
        // keeps the older file's permissions.
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ReadGroup;
        if (older) {
            QVERIFY(writeBytes(file, "older"));
            QVERIFY(QFile::setPermissions(file, mode));
        }
        bool ok = false;
        {
            PdfPageTarget target(file, 400, 600, 72);
            target.setTitle(QStringLiteral("Plan"));
            // Declared after target, full is destroyed first when the block ends, so the target's
            // destructor runs with the limit lifted.
            std::unique_ptr<FileSizeLimit> full;
            if (fillsUp)
                full = std::make_unique<FileSizeLimit>(8192);
            for (int page = 0; page < 3; ++page)
                drawPage(target.newPage(), page);
            // All three pages count as started, whether or not their writes succeed.
            QCOMPARE(target.pagesStarted(), 3);
            QString error;
            if (givenUp) {
                target.abandon();
            } else {
                ok = target.finish(&error);
                // Error text is given exactly when finish fails.
                QCOMPARE(error.isEmpty(), ok);
            }
        }
        QCOMPARE(ok, written);
        // Nothing but plan.pdf, when it exists, is left in the folder.
        QCOMPARE(filesIn(dir.path()), QFileInfo::exists(file) ? QStringList{QStringLiteral("plan.pdf")} : QStringList());
        if (written) {
            QString error;
            QVERIFY2(PdfFileComplete(file, &error), qPrintable(error));
            // (?!s) keeps /Type /Pages, the page tree, out of the count, so only the three page
            // objects match.
            static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
            QCOMPARE(QString::fromLatin1(fileBytes(file)).count(page), 3);
            if (older)
                QCOMPARE(QFile::permissions(file), mode);
        } else {
            // Without a whole new file, the name holds the older five bytes or nothing at all.
            QCOMPARE(fileBytes(file), older ? QByteArray("older") : QByteArray("(none)"));
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPdfFile)
#include "tst_pdffile.moc"
