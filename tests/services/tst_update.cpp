// Update check: version comparison, list reading, and the window against a local server.
#include <QtTest>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include "document/settings/settingsstore.h"
#include "httptestserver.h"
#include "services/ui/translationmanagervcl.h"
#include "services/updatecheck.h"
#include "services/ui/updateform.h"

using namespace updatecheck;

namespace {

// Splits dotted text into major, minor and release; a missing or non-numeric part becomes 0,
// because QStringList::value gives an empty string past the end and toInt turns that into 0, so
// "8.1" yields 8.1.0. The name is always "Velmora", and the URL is empty unless given.
TVersionInfo ver(const QString &text, const QString &url = {})
{
    const QStringList p = text.split(u'.');
    TVersionInfo v;
    v.Name = "Velmora";
    v.Major = p.value(0).toInt();
    v.Minor = p.value(1).toInt();
    v.Release = p.value(2).toInt();
    v.URL = url;
    return v;
}

// Builds an update list with one element per version inside Installers, after an unrelated Other
// element. Element names are numbered Setup0, Setup1 and so on, and URL and Filename carry the
// same index, so the second entry of {"8.0.1", "9.0.0"} has URL "u1" and Filename "f1", as
// readList checks.
QByteArray listXml(const QStringList &versions)
{
    QByteArray xml = "<?xml version=\"1.0\"?><Updates><Other/><Installers>";
    int n = 0;
    for (const QString &v : versions) {
        const QStringList p = v.split(u'.');
        // The first arg fills every %1 with the running index. The three-string arg then fills the
        // lowest remaining placeholders, %2 to %4, with major, minor and release.
        xml += QStringLiteral("<Setup%1 Major=\"%2\" Minor=\"%3\" Release=\"%4\" URL=\"u%1\" Filename=\"f%1\" Extra=\"x\"/>")
                   .arg(n++).arg(p.value(0), p.value(1), p.value(2)).toUtf8();
    }
    return xml + "</Installers></Updates>";
}

// Truncates and replaces the whole file. A failed open makes QVERIFY record the failure and return
// from this helper only; the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Both temporary folders live for the whole run and are shared by every test function, so a file
// one test leaves in data or install is seen by the next.
class TestUpdate : public QObject {
    Q_OBJECT
    QTemporaryDir data, install;

    // A window set up against the given server with the installed version 8.0.925.
    void prepare(TFUpdate &w, const QString &server, int timeoutMs = 5000)
    {
        // Written anew on each prepare. The rows and page address that shownCheck expects carry
        // 8.0.925, the version written here.
        writeFile(install.filePath("CurrentVersion.xml"),
                  "<?xml version=\"1.0\"?><Velmora><ProgramRelease Major=\"8\" Minor=\"0\" Release=\"925\"/></Velmora>");
        // The lambda copies server and timeoutMs, and reaches data and install through this, so
        // the test object must outlive the window. The language here, "de", is what the page
        // request carries, whatever the interface language is.
        w.SettingsProvider = [=, this] {
            TUpdateCheckSettings s;
            s.pathData = data.path();
            s.installPath = install.path();
            s.language = "de";
            s.server = QUrl(server);
            s.timeoutMs = timeoutMs;
            return s;
        };
    }

private slots:
    // Test mode makes QStandardPaths give test locations instead of the user's own. Both folders
    // must exist before any test writes into them.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(data.isValid() && install.isValid());
    }

    // Each row gives the installed version, the published list, the expected best free and best
    // paid versions (empty when none) and the status text. In "highest minor wins", 8.1.0 beats
    // 8.0.931, so minor is compared before release. A higher major always lands in paid, as
    // 9.0.100 in the fourth row shows.
    void compare_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QString>("free");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("status");
        QTest::newRow("highest minor wins") << "8.0.925" << QStringList{"8.0.930", "8.1.0", "8.0.931"} << "8.1.0" << ""
                                            << "Free";
        QTest::newRow("empty list") << "8.0.925" << QStringList{} << "" << "" << "None";
        QTest::newRow("older and equal") << "8.0.925" << QStringList{"7.9.999", "8.0.925", "8.0.924"} << "" << ""
                                         << "None";
        QTest::newRow("higher major with lower minor") << "8.0.925" << QStringList{"9.0.100"} << "" << "9.0.100"
                                                       << "Payed";
        QTest::newRow("highest major wins") << "8.2.5" << QStringList{"9.3.0", "10.0.0", "9.5.3"} << "" << "10.0.0"
                                            << "Payed";
        QTest::newRow("both") << "8.0.925" << QStringList{"8.0.926", "9.1.0"} << "8.0.926" << "9.1.0"
                              << "FreeAndPayed";
        QTest::newRow("from 0.0.0") << "0.0.0" << QStringList{"0.0.1", "1.0.0"} << "0.0.1" << "1.0.0"
                                    << "FreeAndPayed";
    }
    // The expected texts are empty whenever the found flag is false, so bestFree and bestPaid are
    // read only when their flag is set.
    void compare()
    {
        QFETCH(QString, installed);
        QFETCH(QStringList, published);
        QFETCH(QString, free);
        QFETCH(QString, paid);
        QFETCH(QString, status);
        std::vector<TVersionInfo> list;
        for (const QString &v : published)
            list.push_back(ver(v));
        const TUpdateComparison r = Compare(ver(installed), list);
        QCOMPARE(r.foundNewFreeVersion ? r.bestFree.VersionText() : QString(), free);
        QCOMPARE(r.foundNewPayedVersion ? r.bestPaid.VersionText() : QString(), paid);
        QCOMPARE(r.Status(), status);
    }

    // With two equal candidates the first in list order is kept, told apart here by URL: "a" over
    // "b" for free, "c" over "d" for paid.
    void equalVersionsKeepFirst()
    {
        const TUpdateComparison r =
            Compare(ver("8.0.925"), {ver("8.0.930", "a"), ver("8.0.930", "b"), ver("9.0.0", "c"), ver("9.0.0", "d")});
        QCOMPARE(r.bestFree.URL, QString("a"));
        QCOMPARE(r.bestPaid.URL, QString("c"));
    }

    // A count of -1 means the input must be refused. The refused rows cover a Setup outside
    // Installers, a non-integer Minor, a missing Release, truncated XML and an HTML page.
    void readList_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("count");  // -1: refused
        QTest::newRow("entries in order") << listXml({"8.0.1", "9.0.0"}) << 2;
        QTest::newRow("no entries") << listXml({}) << 0;
        QTest::newRow("no Installers") << QByteArray("<Updates><Setup Major=\"8\"/></Updates>") << -1;
        QTest::newRow("not an integer")
            << QByteArray("<U><Installers><S Major=\"8\" Minor=\"x\" Release=\"1\"/></Installers></U>") << -1;
        QTest::newRow("missing attribute") << QByteArray("<U><Installers><S Major=\"8\" Minor=\"1\"/></Installers></U>")
                                           << -1;
        QTest::newRow("broken xml") << QByteArray("<U><Installers>") << -1;
        QTest::newRow("html error page") << QByteArray("<html><body>Not found</body></html>") << -1;
    }
    // An accepted input leaves error empty. A refused one sets error and leaves the list empty,
    // hence qMax(count, 0) as the expected size.
    void readList()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, count);
        std::vector<TVersionInfo> list;
        QString error;
        QCOMPARE(ReadUpdateList(xml, &list, &error), count >= 0);
        QCOMPARE(int(list.size()), qMax(count, 0));
        QCOMPARE(error.isEmpty(), count >= 0);
        // Only the two-entry row checks content: the second entry keeps document order and its URL
        // and Filename attributes.
        if (count == 2) {
            QCOMPARE(list[1].VersionText(), QString("9.0.0"));
            QCOMPARE(list[1].URL, QString("u1"));
            QCOMPARE(list[1].Filename, QString("f1"));
        }
    }

    // A file without ProgramRelease still reads successfully and gives 0.0.0, while a missing file
    // is refused. The shipped data/CurrentVersion.xml must match VELMORA_VERSION, so changing one
    // means changing the other.
    void installedVersion()
    {
        TVersionInfo v;
        QString error;
        const QString file = install.filePath("iv.xml");
        writeFile(file, "<Velmora><Other/></Velmora>");
        QVERIFY(ReadInstalledVersion(file, &v, &error));
        QCOMPARE(v.VersionText(), QString("0.0.0"));
        writeFile(file, "<Velmora><ProgramRelease Major=\"8\" Minor=\"1\" Release=\"2\"/></Velmora>");
        QVERIFY(ReadInstalledVersion(file, &v, &error));
        QCOMPARE(v.VersionText(), QString("8.1.2"));
        QVERIFY(!ReadInstalledVersion(install.filePath("missing.xml"), &v, &error));
        // The file the program ships with is readable.
        QVERIFY(ReadInstalledVersion(QStringLiteral(VELMORA_SOURCE_DIR "/data/CurrentVersion.xml"), &v, &error));
        QCOMPARE(v.VersionText(), QStringLiteral(VELMORA_VERSION));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://updates.example.org/" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("http localhost") << "http://localhost/" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:81/" << true;
        QTest::newRow("plain http elsewhere") << "http://updates.example.org/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("default server") << DefaultServer() << true;
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(IsAllowedUrl(QUrl(url)), allowed);
    }

    // Both stores are pointed at files in a fresh folder, and with neither file present the
    // default applies. The machine file sets the server, and the user file then wins over it. The
    // user key is spelled "updateserver" yet still matches.
    void serverSetting()
    {
        QTemporaryDir dir;
        settingsstore::setMachineStoreFile(dir.filePath("machine.ini"));
        settingsstore::setUserStoreFile(dir.filePath("user.ini"));
        QCOMPARE(ConfiguredServer(), DefaultServer());
        writeFile(dir.filePath("machine.ini"), "[8]\nGeneral\\UpdateServer=https://machine.example/\n");
        QCOMPARE(ConfiguredServer(), QString("https://machine.example/"));
        writeFile(dir.filePath("user.ini"), "[8]\nGeneral\\updateserver=https://user.example/u/\n");
        QCOMPARE(ConfiguredServer(), QString("https://user.example/u/"));
        // Empty paths undo the redirection so later tests use the regular stores again.
        settingsstore::setMachineStoreFile(QString());
        settingsstore::setUserStoreFile(QString());
    }

    // The page path is appended to the server's own path, so "/sub" stays even without a trailing
    // slash. The query order is Language, Program, Version, UpdateStatus.
    void pageAddress()
    {
        const QUrl page = PageUrl(QUrl("https://u.example.org/sub"), "de", ver("8.0.925"), "Free");
        QCOMPARE(page.toString(), QString("https://u.example.org/sub/DownloadInfo/UpdatePurchaseVMD.php"
                                          "?Language=de&Program=VMD&Version=8.0.925&UpdateStatus=Free"));
        // A server URL ending in a slash gives no doubled slash before DownloadInfo.
        QCOMPARE(ListUrl(QUrl("https://u.example.org/")).toString(),
                 QString("https://u.example.org/DownloadInfo/UpdatesVMD.xml"));
    }

    // The shown check against a server: status, rows, page, copy removed.
    void shownCheck_data()
    {
        // Each expected row is the name, new version, installed version and a size word joined by
        // spaces: "Small" for a free update, "Big" for a paid one. pageStatus is the UpdateStatus
        // the page request must carry.
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("pageStatus");
        QTest::newRow("free update") << QStringList{"8.0.930", "8.1.0", "8.0.931"} << "Updates are available, see below."
                                     << QStringList{"Velmora 8.1.0 8.0.925 Small"} << "Free";
        QTest::newRow("nothing new") << QStringList{} << "No Updates found." << QStringList{} << "None";
        QTest::newRow("free and paid") << QStringList{"8.0.926", "9.1.0"} << "Updates are available, see below."
                                       << QStringList{"Velmora 8.0.926 8.0.925 Small", "Velmora 9.1.0 8.0.925 Big"}
                                       << "FreeAndPayed";
    }
    void shownCheck()
    {
        QFETCH(QStringList, published);
        QFETCH(QString, statusText);
        QFETCH(QStringList, rows);
        QFETCH(QString, pageStatus);
        // The interface language is English so the status and message texts below compare as
        // English, while the page request still carries "de" from prepare.
        TTranslationManagerVcl::Instance()->SetLanguageCode("en");
        HttpTestServer server;
        QVERIFY(server.listen());
        // The third field is false for a normal answer; the offline "hang" row sets it true.
        server.set("/DownloadInfo/UpdatesVMD.xml", {200, listXml(published), false});
        server.set("/DownloadInfo/UpdatePurchaseVMD.php", {200, "<p>Thank you for using <b>Velmora</b></p>", false});
        TFUpdate w;
        prepare(w, server.base());
        QStringList messages;
        // Both callbacks are replaced by capturing lambdas, so no message box opens and the saved
        // day count is recorded instead of stored.
        w.ShowPlainMessage = [&](const QString &m) { messages << m; };
        int dateSaved = 0;
        w.SaveCheckForUpdatesDate = [&](int days) { dateSaved = days; };
        QSignalSpy done(&w, &TFUpdate::CheckDone);
        w.vforceShow = true;
        w.show();
        // CheckDone marks the end of the list check; the page may still be loading, hence the QTRY
        // on the browser text below.
        QVERIFY(done.wait(60000));
        QCOMPARE(messages, QStringList{});
        QCOMPARE(w.LabelStatus->text(), statusText);
        QVERIFY(w.PanelUpdate->isVisible());
        QStringList shown;
        // Rows sit under top-level groups, each titled "Program", and every row starts checked.
        for (int g = 0; g < w.ListView1->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = w.ListView1->topLevelItem(g);
            QCOMPARE(group->text(0), QString("Program"));
            for (int i = 0; i < group->childCount(); ++i) {
                QTreeWidgetItem *r = group->child(i);
                QCOMPARE(r->checkState(0), Qt::Checked);
                shown << QStringList{r->text(0), r->text(1), r->text(2), r->text(3)}.join(' ');
            }
        }
        QCOMPARE(shown, rows);
        // The downloaded copy of the list in the data folder must be gone once the check is done.
        QVERIFY(!QFile::exists(data.filePath("WebUpdates.xml")));
        QTRY_VERIFY_WITH_TIMEOUT(w.WebBrowser1->toPlainText().contains("Thank you for using Velmora"), 60000);
        // The list is requested first and the page last; the page query carries "de" and 8.0.925
        // from prepare.
        QCOMPARE(server.requests.first(), QString("/DownloadInfo/UpdatesVMD.xml"));
        QCOMPARE(server.requests.last(), "/DownloadInfo/UpdatePurchaseVMD.php?Language=de&Program=VMD&Version=8.0.925"
                                         "&UpdateStatus=" + pageStatus);
        // The date is saved once the window closes, with 7 days when updates were listed. A value
        // of 0 means the callback did not run or ran with 0.
        w.close();
        QCOMPARE(dateSaved, rows.isEmpty() ? 0 : 7);
    }

    void offline_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nobody listening") << "closed";
        QTest::newRow("no answer in time") << "hang";
        QTest::newRow("server error") << "500";
        QTest::newRow("answer too large") << "large";
        QTest::newRow("plain http to another host") << "insecure";
    }
    // Each kind makes the list download fail a different way. Every case must end with exactly one
    // plain message, the status still at "Searching for Updates...", the old copy removed and no
    // date saved.
    void offline()
    {
        QFETCH(QString, kind);
        HttpTestServer server;
        QVERIFY(server.listen());
        QString base = server.base();
        if (kind == "closed") {
            // The second server listens only inside this block. It is destroyed at the block's
            // end, so nothing answers at the address taken from it.
            HttpTestServer gone;
            QVERIFY(gone.listen());
            base = gone.base();
        } else if (kind == "hang") {
            server.set("/DownloadInfo/UpdatesVMD.xml", {200, {}, true});
        } else if (kind == "500") {
            server.set("/DownloadInfo/UpdatesVMD.xml", {500, "oops", false});
        } else if (kind == "large") {
            // A 3 MiB answer is expected to be treated as a failed connection.
            server.set("/DownloadInfo/UpdatesVMD.xml", {200, QByteArray(3 * 1024 * 1024, 'x'), false});
        } else {
            // Plain http to a non-loopback host, the same case the "plain http elsewhere" address
            // row expects refused.
            base = "http://updates.example.org/";
        }
        // An old copy from an earlier run goes too.
        writeFile(data.filePath("WebUpdates.xml"), "old");
        TFUpdate w;
        // A 500 ms time limit lets the hanging server be given up long before the 60 s wait ends.
        prepare(w, base, 500);
        QStringList messages;
        w.ShowPlainMessage = [&](const QString &m) { messages << m; };
        bool dateSaved = false;
        w.SaveCheckForUpdatesDate = [&](int) { dateSaved = true; };
        QSignalSpy done(&w, &TFUpdate::CheckDone);
        w.vforceShow = true;
        w.show();
        // A hanging server is given up after the check's own time limit: without
        // it the wait below would run out.
        QVERIFY(done.wait(60000));
        QCOMPARE(messages, QStringList{"Connection through Internet failed"});
        QCOMPARE(w.LabelStatus->text(), QString("Searching for Updates..."));
        QVERIFY(!QFile::exists(data.filePath("WebUpdates.xml")));
        w.close();
        QVERIFY(!dateSaved);
    }

    // A page with status 200 that is not a list must give the status text below and the warning
    // matched by ignoreMessage, and no plain message, unlike a failed connection. QtTest also
    // fails the test if the expected warning never appears.
    void badListIsReported()
    {
        HttpTestServer server;
        QVERIFY(server.listen());
        server.set("/DownloadInfo/UpdatesVMD.xml", {200, "<html>maintenance</html>", false});
        TFUpdate w;
        prepare(w, server.base());
        QStringList messages;
        w.ShowPlainMessage = [&](const QString &m) { messages << m; };
        QSignalSpy done(&w, &TFUpdate::CheckDone);
        // Set before show so the warning printed during the check is caught.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Update list not compared.*"));
        w.vforceShow = true;
        w.show();
        QVERIFY(done.wait(60000));
        QCOMPARE(w.LabelStatus->text(), QString("The list of updates could not be read."));
        QVERIFY(!QFile::exists(data.filePath("WebUpdates.xml")));
        QVERIFY(messages.isEmpty());
    }

    // The silent check opens the window only when it found something.
    void silentCheck()
    {
        // 8.0.999 is newer than the installed 8.0.925, so the silent check has something to show.
        HttpTestServer server;
        QVERIFY(server.listen());
        server.set("/DownloadInfo/UpdatesVMD.xml", {200, listXml({"8.0.999"}), false});
        TFUpdate w;
        prepare(w, server.base());
        int dateSaved = 0;
        w.SaveCheckForUpdatesDate = [&](int days) { dateSaved = days; };
        w.vforceShow = false;
        // The window opens modally; answer it from inside its own loop.
        bool wasModal = false;
        // The timer fires every 20 ms and runs inside the window's own modal loop. It records
        // whether the window was modal and then rejects it, so the DoDownload call below can
        // return.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (w.isVisible()) {
                wasModal = w.isModal();
                w.reject();
            }
        });
        closer.start(20);
        // DoDownload starts the check directly instead of show, with vforceShow false.
        w.DoDownload();
        QTRY_COMPARE_WITH_TIMEOUT(dateSaved, 7, 60000);
        QVERIFY(wasModal);
        closer.stop();

        // With an empty list the second window must never appear. The first lambda stays connected
        // but only checks w, which is hidden by now.
        server.set("/DownloadInfo/UpdatesVMD.xml", {200, listXml({}), false});
        TFUpdate quiet;
        prepare(quiet, server.base());
        QSignalSpy done2(&quiet, &TFUpdate::CheckDone);
        bool quietShown = false;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (quiet.isVisible()) {
                quietShown = true;
                quiet.reject();
            }
        });
        closer.start(20);
        quiet.DoDownload();
        QVERIFY(done2.wait(60000));
        // A window opened after the check would open from the events it posted.
        QCoreApplication::processEvents();
        QVERIFY(!quietShown);
        QVERIFY(!quiet.isVisible());
        closer.stop();
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
