// The Rhodes catalogue file: round trip, the attribute forms, damaged files
// (reported, with the shapes before the fault kept) and the shipped catalogue.
#include <QTemporaryDir>
#include <QtTest>

#include "document/files/rhodescatalogue.h"
#include "palettefixtures.h"

namespace {

// One valid shape named First. Every damaged file puts it before the fault, so damagedFiles can
// check that it is kept.
const QByteArray kGoodShape =
    "<rhode name=\"First\" width=\"1\" height=\"1\" original=\"False\"><stitches>"
    "<stitch fromx=\"0\" fromy=\"0\" tox=\"2\" toy=\"2\"/></stitches></rhode>";

// Wraps the given shape elements in the XML declaration and the rhodes root element.
QByteArray catalogueOf(const QByteArray &shapes) { return "<?xml version=\"1.0\"?><rhodes>" + shapes + "</rhodes>"; }

}  // namespace

class TestRhodesCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }

    // The name mixes all five XML special characters with ß to test escaping. Stitch ends reach
    // (6,4), twice the width and height, which is the bound shippedCatalogue checks. b has no
    // name, no stitches and the default original.
    void roundTrip()
    {
        auto a = std::make_shared<TRhode>();
        a->name = QStringLiteral("Stern <\"&'> ß");
        a->width = 3;
        a->height = 2;
        a->original = true;
        for (int i = 0; i < 3; ++i) {
            TBackStitch s;
            s.FromPoint = QPoint(i, 0);
            s.ToPoint = QPoint(6 - i, 4);
            a->stitches.append(s);
        }
        auto b = std::make_shared<TRhode>();
        b->width = 1;
        b->height = 1;
        const QList<TRhodePtr> shapes{a, b};

        QString error;
        QVERIFY(SaveRhodesCatalogue(dir.path(), shapes, &error));
        const QByteArray bytes = readBytes(RhodesCataloguePath(dir.path()));
        // The writer emits a UTF-8 declaration, LF line ends, two-space indent, and "True" for
        // original.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rhodes>\n  <rhode name="));
        QVERIFY(bytes.contains("width=\"3\" height=\"2\" original=\"True\">\n    <stitches>\n"
                               "      <stitch fromx=\"0\" fromy=\"0\" tox=\"6\" toy=\"4\"/>"));

        QList<TRhodePtr> read;
        QVERIFY2(LoadRhodesCatalogue(dir.path(), read, &error), qPrintable(error));
        QCOMPARE(read.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // sameShape is checked together with original, which is compared separately.
            QVERIFY(read[i]->sameShape(*shapes[i]));
            QCOMPARE(read[i]->original, shapes[i]->original);
        }
        // Formatting what was read must reproduce the saved bytes exactly.
        QCOMPARE(FormatRhodesXml(read), bytes);
    }

    // original accepts 1 and 0 and true and false in any case, but not "yes". width must be a
    // plain integer, so "two" and "2.0" fail. The element is named shape, and reading it still
    // succeeds.
    void attributeForms_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("width");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("isOriginal");
        QTest::newRow("1 is true") << QByteArray("1") << QByteArray("2") << true << true;
        QTest::newRow("small false") << QByteArray("false") << QByteArray("2") << true << false;
        QTest::newRow("capital TRUE") << QByteArray("TRUE") << QByteArray("2") << true << true;
        QTest::newRow("0 is false") << QByteArray("0") << QByteArray("2") << true << false;
        QTest::newRow("yes is no truth value") << QByteArray("yes") << QByteArray("2") << false << false;
        QTest::newRow("width not a number") << QByteArray("True") << QByteArray("two") << false << false;
        QTest::newRow("width with a point") << QByteArray("True") << QByteArray("2.0") << false << false;
    }
    void attributeForms()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, width);
        QFETCH(bool, ok);
        QList<TRhodePtr> read;
        QString error;
        const QByteArray xml = catalogueOf("<shape width=\"" + width + "\" height=\"2\" original=\"" + original +
                                           "\"><stitches/></shape>");
        QCOMPARE(ReadRhodesXml(xml, read, &error), ok);
        QCOMPARE(read.size(), ok ? 1 : 0);
        if (ok) {
            // The shape has no name attribute and an empty stitches element, so it reads with an
            // empty name and no stitches.
            QTEST(read[0]->original, "isOriginal");
            QCOMPARE(read[0]->stitches.size(), 0);
            QCOMPARE(read[0]->name, QString());
        } else {
            QVERIFY(!error.isEmpty());
        }
    }

    // A fault stops the reading; the shapes before it stay.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Cutting to 200 bytes leaves the second shape's tag unfinished.
        QTest::newRow("not well-formed") << catalogueOf(kGoodShape + "<rhode width=\"1\"").left(200);
        QTest::newRow("width missing") << catalogueOf(kGoodShape + "<rhode height=\"1\" original=\"True\"><stitches/></rhode>");
        QTest::newRow("original missing") << catalogueOf(kGoodShape + "<rhode width=\"1\" height=\"1\"><stitches/></rhode>");
        QTest::newRow("no stitches element") << catalogueOf(kGoodShape + "<rhode width=\"1\" height=\"1\" original=\"1\"/>");
        QTest::newRow("line without toy")
            << catalogueOf(kGoodShape + "<rhode width=\"1\" height=\"1\" original=\"1\"><stitches>"
                                        "<stitch fromx=\"0\" fromy=\"0\" tox=\"1\"/></stitches></rhode>");
        QTest::newRow("garbage after the shapes") << catalogueOf(kGoodShape) + "<junk";
    }
    // The file goes into its own "bad" folder, since the loader takes a folder. The error must
    // name rhodes.xml, and only First survives.
    void damagedFiles()
    {
        QFETCH(QByteArray, xml);
        writeBytes(dir.filePath(QStringLiteral("bad/rhodes.xml")), xml);
        QList<TRhodePtr> read;
        QString error;
        QVERIFY(!LoadRhodesCatalogue(dir.filePath(QStringLiteral("bad")), read, &error));
        QVERIFY2(error.contains(QLatin1String("rhodes.xml")), qPrintable(error));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0]->name, QStringLiteral("First"));
    }

    // A missing catalogue counts as success with no shapes, and so does a root element with no
    // children.
    void missingOrEmptyFile()
    {
        QList<TRhodePtr> read;
        QString error;
        QVERIFY(LoadRhodesCatalogue(dir.filePath(QStringLiteral("nowhere")), read, &error));
        QVERIFY(read.isEmpty());
        QVERIFY(ReadRhodesXml(catalogueOf(""), read, &error));
        QVERIFY(read.isEmpty());
    }

    // Every shipped shape must be original, named and non-empty, with every stitch end inside
    // 0..2*width by 0..2*height.
    void shippedCatalogue()
    {
        QList<TRhodePtr> read;
        QString error;
        QVERIFY2(LoadRhodesCatalogue(QStringLiteral(VELMORA_SOURCE_DIR "/data/rhodes"), read, &error), qPrintable(error));
        QVERIFY(read.size() >= 4);
        for (const TRhodePtr &r : read) {
            QVERIFY(r->original);
            QVERIFY(!r->name.isEmpty());
            QVERIFY(!r->stitches.isEmpty());
            for (const TBackStitch &s : r->stitches)
                for (const QPoint &p : {s.FromPoint, s.ToPoint})
                    QVERIFY(p.x() >= 0 && p.x() <= 2 * r->width && p.y() >= 0 && p.y() <= 2 * r->height);
        }
    }
};

#include "testmain.h"
// Runs the test class without a GUI application object.
VELMORA_TEST_GUILESS_MAIN(TestRhodesCatalogue)
#include "tst_rhodescatalogue.moc"
