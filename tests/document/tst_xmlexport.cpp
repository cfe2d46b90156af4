// The XML wrapper of a design file decodes to the same bytes.
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "document/files/designfile.h"
#include "document/files/xmlexport.h"

class TestXmlExport : public QObject {
    Q_OBJECT
private slots:
    void decodesToTheSameBytes_data();
    void decodesToTheSameBytes();
    void missingDesignWritesNothing();
    void xmlNameBesideTheDesign();
};

void TestXmlExport::decodesToTheSameBytes_data()
{
    QTest::addColumn<int>("size");
    // Sizes around one line: 56 bytes give 19 groups and 76 characters with padding, 57 fill one
    // line exactly, and 58 give 80 characters, so a 76-character line and a 4-character line; 0
    // gives an empty payload.
    for (int n : {0, 1, 56, 57, 58, 5000})  // 57 bytes make exactly one 76-character line
        QTest::addRow("%d bytes", n) << n;
}

void TestXmlExport::decodesToTheSameBytes()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    QByteArray design(size, Qt::Uninitialized);
    // Seeding with the row's size makes each row's bytes the same on every run, so a failure can
    // be reproduced.
    QRandomGenerator rng(size);
    for (char &c : design)
        c = char(rng.bounded(256));
    // The name holds a non-ASCII letter, an ampersand and angle brackets, so the FileName element
    // only reads back equal if the writer escapes and encodes them.
    const QString designFile = dir.filePath(QStringLiteral("Rosé & <Co>.vmd"));
    QVERIFY(WriteFileSafely(designFile, design, nullptr));
    const QString xmlFile = DesignXmlFileName(designFile);
    QVERIFY(WriteFileSafely(xmlFile, "old", nullptr));  // an existing file is replaced
    QString error;
    QVERIFY2(WriteDesignXml(designFile, xmlFile, &error), qPrintable(error));

    QFile f(xmlFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // 12 is the length of "<BinaryData>", so the payload starts just after the opening tag.
    const qsizetype from = xml.indexOf("<BinaryData>") + 12;
    const QByteArray base64 = xml.mid(from, xml.indexOf("</BinaryData>") - from);
    // Each line but the last must be 76 characters plus the '\r' that splitting on '\n' leaves
    // behind, which makes 77; the last may be shorter.
    const QList<QByteArray> lines = base64.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size()) {
            QVERIFY(lines[i].endsWith('\r'));
            QCOMPARE(lines[i].size(), 77);
        } else {
            QVERIFY(lines[i].size() <= 76);
        }
    }
    // The raw payload is compared only after its CRLF breaks are removed.
    QCOMPARE(QByteArray::fromBase64(QByteArray(base64).replace("\r\n", "")), design);

    // This second check goes through a real XML parser, so escaping and the element nesting are
    // tested as well as the raw bytes.
    QXmlStreamReader reader(xml);
    QStringList path;
    QString fileName, binary;
    // A stack of element names tracks where the reader is, and text is taken only directly under
    // BRANDEL_Data/Info/FileName or BRANDEL_Data/BinaryData. The binary text is appended because
    // the reader may deliver it as several character tokens.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            path << reader.name().toString();
        else if (reader.isEndElement())
            path.removeLast();
        else if (reader.isCharacters() && path == QStringList{"BRANDEL_Data", "Info", "FileName"})
            fileName = reader.text().toString();
        else if (reader.isCharacters() && path == QStringList{"BRANDEL_Data", "BinaryData"})
            binary += reader.text().toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(fileName, QStringLiteral("Rosé & <Co>.vmd"));
    // Line breaks are still in the parsed text here; fromBase64 in its default mode passes over
    // them.
    QCOMPARE(QByteArray::fromBase64(binary.toLatin1()), design);
}

void TestXmlExport::missingDesignWritesNothing()
{
    QTemporaryDir dir;
    const QString xmlFile = dir.filePath(QStringLiteral("gone.xml"));
    QString error;
    // A design that does not exist must make the call fail, fill in the error and leave no XML
    // file behind.
    QVERIFY(!WriteDesignXml(dir.filePath(QStringLiteral("gone.vmd")), xmlFile, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(xmlFile));
}

void TestXmlExport::xmlNameBesideTheDesign()
{
    QCOMPARE(DesignXmlFileName(QStringLiteral("/a/b/Rose.vmd")), QStringLiteral("/a/b/Rose.xml"));
    // Only the last suffix of the file name changes; dots in folder names and earlier dots in the
    // base name stay as they are.
    QCOMPARE(DesignXmlFileName(QStringLiteral("/a/b.c/Rose.2.vmd")), QStringLiteral("/a/b.c/Rose.2.xml"));
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestXmlExport)
#include "tst_xmlexport.moc"
