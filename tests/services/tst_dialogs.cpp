// About box and chart-kind choice.
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include "services/ui/aboutbox.h"
#include "services/ui/appmodeform.h"
#include "services/ui/translationmanagervcl.h"

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void versionText_data()
    {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "8.0.0.925" << "v8.0.0.925";
        QTest::newRow("none") << "" << "Version n.a.";
        QTest::newRow("blank") << "  " << "Version n.a.";
    }
    void versionText()
    {
        QFETCH(QString, fileVersion);
        QFETCH(QString, expected);
        QCOMPARE(TAboutBox::VersionText(fileVersion), expected);
    }

    void aboutShowsBuildVersion()
    {
        TAboutBox box;
        box.show();
        // The expected text joins "v" and the VELMORA_VERSION macro by string-literal
        // concatenation, so the box must show the version the build was made with.
        QCOMPARE(box.ProductVersion->text(), QStringLiteral("v" VELMORA_VERSION));
        QCOMPARE(box.windowTitle(), QString("Info"));
        QCOMPARE(box.ProductTitle1->text(), QString("BRANDEL Velmora"));
    }

    // The notices speak the session's language, the names stay as they are;
    // a box kept open for the whole run follows a change of language.
    void aboutBoxFollowsTheLanguage()
    {
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        // The guard sets English back however the test ends, so a failed comparison does not leave
        // the next tests in a German session.
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode("en"); });
        TAboutBox box;
        // The English notice is taken from the new box before any switch, as the expected text for
        // the "en" round.
        const QString notice = box.ProductInfo->text();
        // German comes first, so the "en" round proves that the same box, shown again, goes back
        // to English rather than keeping the German notice.
        for (const char *language : {"de", "en"}) {
            tm->SetLanguageCode(language);
            box.show();
            QCOMPARE(box.ProductInfo->text(),
                     QString(language) == "de" ? QString("Alle Rechte vorbehalten. Dieses Programm darf ohne Erlaubnis "
                                                         "des Verlags weder kopiert noch weitergegeben werden.")
                                               : notice);
            QCOMPARE(box.ProductTitle1->text(), QString("BRANDEL Velmora"));
            QCOMPARE(box.ProductCopyright->text(), QString("Copyright \u00A9 2026 BRANDEL Media-Verlag"));
            QCOMPARE(box.OKButton->text(), QString("OK"));
            box.hide();
        }
    }

    // exec gives 1 for OK and 2 for Cancel or Esc; shape is what ChosenCellShape reports, 0 for
    // stitches and 1 for knitting, even when the dialog was cancelled.
    void chartKind_data()
    {
        QTest::addColumn<bool>("knitting");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("shape");
        QTest::newRow("stitches ok") << false << "ok" << 1 << 0;
        QTest::newRow("knitting ok") << true << "ok" << 1 << 1;
        QTest::newRow("cancel") << true << "cancel" << 2 << 1;
        QTest::newRow("escape") << false << "escape" << 2 << 0;
    }
    void chartKind()
    {
        QFETCH(bool, knitting);
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(int, shape);
        TFAppMode dlg;
        // Stitches is checked on a new dialog, so the stitches rows show only that OK or Esc
        // leaves it so.
        QVERIFY(dlg.RStitches->isChecked());
        // exec blocks in its own event loop, so the choice and the closing action are queued with
        // a zero timer to run inside it.
        QTimer::singleShot(0, this, [&] {
            (knitting ? dlg.RKnitting : dlg.RStitches)->setChecked(true);
            if (action == "ok")
                dlg.ButtonOK->click();
            else if (action == "cancel")
                dlg.ButtonCancel->click();
            else
                QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(dlg.ChosenCellShape(), shape);
        // The choice stays for the next use.
        QTimer::singleShot(0, this, [&] { dlg.ButtonCancel->click(); });
        dlg.exec();
        QCOMPARE(dlg.RKnitting->isChecked(), knitting);
    }

    void chartKindTranslated()
    {
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        tm->SetLanguageCode("de");
        TFAppMode dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Anwendungsmodus"));
        QCOMPARE(dlg.RKnitting->text(), QString("Stricken"));
        tm->SetLanguageCode("en");
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
