// The faces printed pages are laid out in resolve to the program's own
// metric-compatible stand-ins, whatever fonts the machine's fontconfig holds
// (the test entry gives it DejaVu only, unless VELMORA_TEST_FONTS names
// another set), and missing stand-ins leave the faces to the system.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/printfaces.h"

namespace {
int infoMessages = 0;
QtMessageHandler previousHandler = nullptr;
void countInfo(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg && message.startsWith(QStringLiteral("Printed texts in")))
        ++infoMessages;
    previousHandler(type, context, message);
}
}  // namespace

class TestPrintFaces : public QObject {
    Q_OBJECT
private slots:
    // Runs before anything is loaded: without the stand-ins' files no face is
    // mapped, a file holding another family under a stand-in's name is not
    // taken for it, and the missing stand-ins are logged once.
    void missingStandInsLeaveFacesToTheSystem()
    {
        QTemporaryDir empty;
        QTemporaryDir impostor;
        QVERIFY(empty.isValid() && impostor.isValid());
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                            impostor.filePath(QStringLiteral("LiberationSans-Regular.ttf"))));
        previousHandler = qInstallMessageHandler(countInfo);
        const QStringList none = LoadPrintFaces({empty.path()});
        const QStringList fromImpostor = LoadPrintFaces({impostor.path()});
        const QStringList noFolders = LoadPrintFaces({});
        qInstallMessageHandler(previousHandler);
        QCOMPARE(none, QStringList());
        QCOMPARE(fromImpostor, QStringList());
        QCOMPARE(noFolders, QStringList());
        QCOMPARE(infoMessages, 1);
        for (const PrintFace &face : PrintFaces())
            QCOMPARE(QFont::substitutes(face.name), QStringList());
        // No font set of the test entry holds Carlito, so nothing else can give it.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Calibri"))).family() == QStringLiteral("Carlito"), false);
    }

    // Each face resolves to its stand-in with the stand-in's exact metrics, in
    // every style, once the program has loaded its fonts; a second load maps
    // nothing twice.
    void facesResolveToTheirStandIns_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("ascent");
        QTest::addColumn<int>("descent");
        QTest::addColumn<int>("width");  // of "Velmora Ag 0123" at 20 px
        auto row = [](const char *name, const char *face, bool bold, bool italic, const char *family, const char *style,
                      int ascent, int descent, int width) {
            QTest::newRow(name) << QString::fromLatin1(face) << bold << italic << QString::fromLatin1(family)
                                << QString::fromLatin1(style) << ascent << descent << width;
        };
        row("Arial", "Arial", false, false, "Liberation Sans", "Regular", 18, 4, 152);
        row("Arial bold", "Arial", true, false, "Liberation Sans", "Bold", 18, 4, 159);
        row("Arial italic", "Arial", false, true, "Liberation Sans", "Italic", 18, 4, 153);
        row("Arial bold italic", "Arial", true, true, "Liberation Sans", "Bold Italic", 18, 4, 160);
        row("Times New Roman", "Times New Roman", false, false, "Liberation Serif", "Regular", 18, 4, 141);
        row("Courier New", "Courier New", false, false, "Liberation Mono", "Regular", 17, 6, 180);
        row("Calibri", "Calibri", false, false, "Carlito", "Regular", 19, 5, 138);
        row("Calibri bold", "Calibri", true, false, "Carlito", "Bold", 19, 5, 140);
    }
    void facesResolveToTheirStandIns()
    {
        QFETCH(QString, face);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, family);
        QFETCH(QString, style);
        QFETCH(int, ascent);
        QFETCH(int, descent);
        QFETCH(int, width);
        const QStringList mapped = LoadPrintFaces();
        QFont font(face);
        font.setBold(bold);
        font.setItalic(italic);
        font.setPixelSize(20);
        const QFontInfo info(font);
        const QFontMetrics fm(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.styleName(), style);
        QCOMPARE(info.pixelSize(), 20);
        QCOMPARE(fm.ascent(), ascent);
        QCOMPARE(fm.descent(), descent);
        QCOMPARE(fm.height(), ascent + descent);
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("Velmora Ag 0123")), width);
        QCOMPARE(mapped, QStringList({QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                      QStringLiteral("Courier New"), QStringLiteral("Calibri")}));
        QCOMPARE(QFont::substitutes(face), QStringList(family.toLower()));  // Qt keeps substitutes in lower case
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPrintFaces)
#include "tst_printfaces.moc"
