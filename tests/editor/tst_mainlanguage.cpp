// The main window after a language switch: texts built from the document
// (status bar) follow at once, not at the next edit.
#include <QAction>
#include <QComboBox>
#include <QtTest>

#include "editor/ui/mainactions.h"
#include "mainfixture.h"
#include "services/ui/translationmanagervcl.h"

class TestMainLanguage : public QObject {
    Q_OBJECT
private slots:
    void statusBarFollowsLanguageSwitch()
    {
        MainFixture f;
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        // As a click in the languages menu does it.
        tm->TranslateUI(f.w.get(), true);
        tm->SetLanguageCode("de");
        tm->TranslateUI(f.w.get());
        auto *sort = f.w->findChild<QComboBox *>(QStringLiteral("ComboSort"));
        QVERIFY(sort);
        QCOMPARE(sort->itemText(0), QStringLiteral("nach Palette"));
        // The status bar's hint of a tool-bar button.
        QCOMPARE(f.w->commands().action("ButtonSave")->statusTip(), QStringLiteral("Speichern"));
        QVERIFY(f.w->statusPanel(3).startsWith(QStringLiteral("Verwendete Farben: ")));
        QVERIFY(f.w->statusPanel(5).contains(QStringLiteral("je Variante")));
        QVERIFY(f.w->statusPanel(6).startsWith(QStringLiteral("Größe: ")));
        QVERIFY(f.w->statusPanel(6).contains(QStringLiteral("Gitter: ")));

        tm->TranslateUI(f.w.get(), true);
        tm->SetLanguageCode("en");
        tm->TranslateUI(f.w.get());
        QCOMPARE(sort->itemText(0), QStringLiteral("by palette"));
        QVERIFY(f.w->statusPanel(3).startsWith(QStringLiteral("Used Colors: ")));
        QVERIFY(f.w->statusPanel(6).startsWith(QStringLiteral("Size: ")));
        QVERIFY(f.w->statusPanel(6).contains(QStringLiteral("Grid: ")));
        QVERIFY(f.errors.isEmpty());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainLanguage)
#include "tst_mainlanguage.moc"
