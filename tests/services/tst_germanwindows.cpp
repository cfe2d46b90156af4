// The settings dialog and the update window in German. With
// VELMORA_SCREENSHOT_DIR set, their pictures are saved there for a look.
#include <QtTest>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "document/settingsfixture.h"
#include "httptestserver.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/translationtext.h"
#include "services/ui/updateform.h"

namespace {

// Grabs a picture only when VELMORA_SCREENSHOT_DIR is set and not empty, so normal runs save
// nothing. A failed save fails the calling test through QVERIFY, which returns from this helper
// only.
void savePicture(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(w->grab().save(QDir(dir).filePath(name)));
}

}  // namespace

class TestGermanWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The translation manager is one shared instance, and Qt runs the slots in declaration
        // order. German set here stays in force for settingsDialog, languageMenu and updateWindow.
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        // The languages directory in the source tree must offer "de" before switching to it. An
        // empty LastLoadError then shows that the German file loaded.
        QVERIFY(tm->CheckLoadAvailableLanguages().contains("de"));
        tm->SetLanguageCode("de");
        QVERIFY(tm->LastLoadError().isEmpty());
    }

    void settingsDialog()
    {
        SettingsFixture fx;
        // The options dialog reads the global StitchDoc, so the document and its general settings
        // must exist before TFOptions is built.
        StitchDoc = std::make_unique<TStitch>();
        StitchDoc->ReadGeneralSettings();
        StitchDoc->SubTitle = "Created with BRANDEL Velmora";
        {
            TFOptions dlg;
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QString("Allgemeine Einstellungen"));
            QCOMPARE(dlg.PageControl1->tabText(2), QString("Druckeinstellungen"));
            QCOMPARE(dlg.ButtonDefault->text(), QString("Standard wiederherstellen"));
            QCOMPARE(dlg.ButtonCancel->text(), QString("Abbrechen"));
            QCOMPARE(dlg.EditSubTitle->text(), QString("Erstellt mit BRANDEL Velmora"));
            QCOMPARE(dlg.rgColorNamesLanguage->title(), QString("Farbnamen"));
            // Every visible text of the window has a German entry.
            const auto *tm = TTranslationManagerVcl::Instance();
            QStringList untranslated;
            for (QLabel *l : dlg.findChildren<QLabel *>()) {
                // Skipped labels are those without text, those showing a picture, and the two
                // named by objectName, whose text is not expected to have an entry.
                if (l->text().isEmpty() || !l->pixmap().isNull() || l->objectName() == "LPath" ||
                    l->objectName() == "LabelDpiInMm")
                    continue;
                QString core, suffix;
                // The lookup uses the text without its trailing punctuation, since that core is
                // what must have an entry.
                translation::SplitTrailingPunctuation(l->text(), &core, &suffix);
                if (!tm->HasEntry(core, true))
                    untranslated << l->text();
            }
            // On failure, the message lists every untranslated label text, separated by " | ".
            QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(" | ")));
            // The logo and banner picture dialog names its file type in German.
            QStringList filters;
            // ChoosePictureFile opens a modal file dialog and blocks in it. This zero-delay timer
            // fires inside that dialog's event loop, waits until it is the active modal widget,
            // records its name filters and rejects it. Without it the test would hang, and with it
            // the call returns an empty string.
            QTimer::singleShot(0, &dlg, [&] {
                QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
                auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                filters = fd->nameFilters();
                fd->reject();
            });
            QCOMPARE(dlg.ChoosePictureFile(), QString());
            QCOMPARE(filters, QStringList{"Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)"});
            // Each tab page is saved as its own picture: options-0.png, options-1.png and so on.
            for (int page = 0; page < dlg.PageControl1->count(); ++page) {
                dlg.PageControl1->setCurrentIndex(page);
                savePicture(&dlg, QStringLiteral("options-%1.png").arg(page));
            }
            // The three carried styles, for a look at each.
            dlg.PageControl1->setCurrentIndex(0);
            // Each style must read back under the same name. For "Windows10 Blue" the picture is
            // saved as style-Windows10-Blue.png, with blanks turned into dashes.
            for (const QString style : {"Windows10 Blue", "Windows10 SlateGray", "Iceberg Classico"}) {
                dlg.setStyleName(style);
                QCOMPARE(dlg.StyleName(), style);
                savePicture(&dlg, QStringLiteral("style-%1.png").arg(style).replace(' ', '-'));
            }
            // This leaves the dialog on the "Windows" style before it closes.
            dlg.setStyleName("Windows");
        }
        StitchDoc.reset();
    }

    void languageMenu()
    {
        auto *tm = TTranslationManagerVcl::Instance();
        QMainWindow win;
        QMenu *langs = win.menuBar()->addMenu("Languages");
        // The menu is built from the available languages with the current code marked. TranslateUI
        // on the next line then turns the English title "Languages" into German.
        tm->SetupLanguageMenu(langs, tm->CheckLoadAvailableLanguages(), tm->GetLanguageCode(), 24, 16);
        tm->TranslateUI(&win);
        QCOMPARE(langs->title(), QString("Sprachen"));
        QCOMPARE(langs->actions().at(0)->text(), QString("Deutsch"));
        QCOMPARE(langs->actions().at(1)->text(), QString("Englisch"));
        // The first language entry must carry an icon.
        QVERIFY(!langs->actions().at(0)->icon().isNull());
        win.show();
        // The popup needs a shown parent window. Waiting for it to be exposed keeps the grabbed
        // picture from being blank.
        langs->popup(win.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(langs));
        savePicture(langs, "languages.png");
        langs->hide();
    }

    void updateWindow()
    {
        // Two temporary directories are used: data serves as the settings' data path, and install
        // holds the installed version file, which states 8.0.0.
        QTemporaryDir data, install;
        QFile v(install.filePath("CurrentVersion.xml"));
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("<Velmora><ProgramRelease Major=\"8\" Minor=\"0\" Release=\"0\"/></Velmora>");
        v.close();
        HttpTestServer server;
        QVERIFY(server.listen());
        server.set("/DownloadInfo/UpdatesVMD.xml",
                   {200,
                    "<Updates><Installers><S Major=\"8\" Minor=\"1\" Release=\"2\" URL=\"\" Filename=\"\"/>"
                    "<S Major=\"9\" Minor=\"0\" Release=\"0\" URL=\"\" Filename=\"\"/></Installers></Updates>",
                    false});
        server.set("/DownloadInfo/UpdatePurchaseVMD.php",
                   {200, "<h2>Velmora 8.1.2</h2><p>Kostenloses Update mit Fehlerbehebungen.</p>", false});
        TFUpdate w;
        // The lambda captures the temporary directories and the server by reference. They are
        // declared before w, so they outlive it.
        w.SettingsProvider = [&] {
            TUpdateCheckSettings s;
            s.pathData = data.path();
            s.installPath = install.path();
            s.language = "de";
            s.server = QUrl(server.base());
            return s;
        };
        // Any plain message fails the test with its text. Saving the check date is stubbed to do
        // nothing.
        w.ShowPlainMessage = [](const QString &m) { QFAIL(qPrintable(m)); };
        w.SaveCheckForUpdatesDate = [](int) {};
        // The spy is attached before show() so that a CheckDone emitted during the check is not
        // missed.
        QSignalSpy done(&w, &TFUpdate::CheckDone);
        w.vforceShow = true;
        w.resize(720, 660);
        w.show();
        // This waits up to 60 seconds for the check to finish before reading the window's texts.
        QVERIFY(done.wait(60000));
        QCOMPARE(w.windowTitle(), QString("Brandel Update-Prüfung"));
        QCOMPARE(w.LabelStatus->text(), QString("Updates sind verfügbar, siehe unten."));
        QCOMPARE(w.ButtonCancel->text(), QString("Schließen"));
        QCOMPARE(w.ListView1->headerItem()->text(2), QString("Aktuell"));
        QCOMPARE(w.ListView1->topLevelItem(0)->text(0), QString("Programm"));
        QCOMPARE(w.ListView1->topLevelItem(0)->child(1)->text(3), QString("Groß"));
        // The page text may arrive after CheckDone, so it is polled rather than read once.
        QTRY_VERIFY_WITH_TIMEOUT(w.WebBrowser1->toPlainText().contains("Kostenloses Update"), 60000);
        savePicture(&w, "update.png");
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestGermanWindows)
#include "tst_germanwindows.moc"
