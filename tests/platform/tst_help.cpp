// Help pages by context number and language.
#include <QtTest>
#include <QTemporaryDir>

#include "platform/help.h"

// Test class built around a temporary help folder holding English and German pages; initTestCase
// points the help module at it, and the tests that change the folder, viewer or URL opener set
// them back before they return.
class TestHelp : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes a small HTML file at a path relative to the temporary folder, creating its language
    // subfolder first.
    void page(const QString &rel)
    {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(rel)).path());
        QFile f(dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<p>x</p>");
    }

private slots:
    void initTestCase()
    {
        // There is no German page for 295 and no French pages at all, which the fallback rows
        // below rely on.
        page("en/index.html");
        page("en/3700.html");
        page("en/295.html");
        page("de/3700.html");
        page("de/index.html");
        help::SetHelpFolder(dir.path());
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("expected");
        // Expected paths are relative to the temporary folder. The "../en" row checks that a
        // language code with path parts does not reach another folder and still ends at the
        // English index.
        QTest::newRow("own language") << "de" << 3700 << "de/3700.html";
        QTest::newRow("English page when missing") << "de" << 295 << "en/295.html";
        QTest::newRow("language index for unknown context") << "de" << 1 << "de/index.html";
        QTest::newRow("unknown language") << "fr" << 3700 << "en/3700.html";
        QTest::newRow("code with path parts") << "../en" << 1 << "en/index.html";
    }
    void resolve()
    {
        QFETCH(QString, lang);
        QFETCH(int, context);
        QFETCH(QString, expected);
        help::SetHelpLanguage(lang);
        // Compares against an absolute path, so PageForContext must return absolute file paths.
        QCOMPARE(help::PageForContext(context), QFileInfo(dir.filePath(expected)).absoluteFilePath());
    }

    void showsPagesInViewer()
    {
        QString shown;
        // The stub viewer keeps the last page it was given and reports success, so no real viewer
        // opens.
        help::SetPageViewer([&](const QString &page) {
            shown = page;
            return true;
        });
        help::SetHelpLanguage("de");
        QVERIFY(help::ShowHelpContext(3700));
        QVERIFY(shown.endsWith("de/3700.html"));
        QVERIFY(help::ShowHelpIndex());
        QVERIFY(shown.endsWith("de/index.html"));
        help::SetHelpLanguage("fr");
        QVERIFY(help::ShowHelpIndex());
        QVERIFY(shown.endsWith("en/index.html"));
        // With a folder that has no pages, both calls must fail without calling the viewer, which
        // clearing shown first lets the test check.
        help::SetHelpFolder(dir.filePath("missing"));
        shown.clear();
        QVERIFY(!help::ShowHelpContext(3700));
        QVERIFY(!help::ShowHelpIndex());
        QVERIFY(shown.isEmpty());
        help::SetHelpFolder(dir.path());
        help::SetPageViewer({});
        QVERIFY(!help::ShowHelpContext(3700));  // no viewer, no desktop file opener either
    }

    void resolveLanguage_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // An empty folder column points at the temporary folder itself; the "DE" row expects the
        // code in lower case.
        QTest::newRow("own pages") << "" << "DE" << "de";
        QTest::newRow("English fallback") << "" << "fr" << "en";
        QTest::newRow("no pages at all") << "missing" << "de" << "";
    }
    void resolveLanguage()
    {
        QFETCH(QString, folder);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QCOMPARE(help::ResolveLanguage(dir.filePath(folder), lang), expected);
    }

    void homePageGoesToBrowser()
    {
        QUrl opened;
        // The stub opener records the URL and returns false, so the test checks that OpenHomePage
        // passes the failure on and uses an https address.
        help::SetUrlOpener([&](const QUrl &u) {
            opened = u;
            return false;
        });
        QVERIFY(!help::OpenHomePage());
        QCOMPARE(opened.scheme(), QStringLiteral("https"));
        help::SetUrlOpener({});
    }

    void shippedPagesExist()
    {
        // Uses the pages in the source tree: each listed context must resolve to its own page in
        // both languages, not to a fallback.
        help::SetHelpFolder(VELMORA_SOURCE_DIR "/data/help");
        for (const char *lang : {"en", "de"}) {
            help::SetHelpLanguage(lang);
            for (int context : {295, 3700, 3710, 3720, 3730, 3740, 3745, 3750, 3760, 5100, 5200, 5300, 5400})
                QVERIFY2(help::PageForContext(context).endsWith(QStringLiteral("%1/%2.html").arg(lang).arg(context)),
                         qPrintable(QString::number(context)));
        }
        help::SetHelpFolder(dir.path());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestHelp)
#include "tst_help.moc"
