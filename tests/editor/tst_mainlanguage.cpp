// The main window after a language switch: texts built from the document
// (status bar) follow at once, not at the next edit.
#include <QtTest>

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
        tm->SetLanguageCode("de");
        QVERIFY(f.w->statusPanel(3).startsWith(QStringLiteral("Verwendete Farben: ")));
        QVERIFY(f.w->statusPanel(5).contains(QStringLiteral("je Variante")));
        QVERIFY(f.w->statusPanel(6).startsWith(QStringLiteral("Größe: ")));
        QVERIFY(f.w->statusPanel(6).contains(QStringLiteral("Raster: ")));

        tm->SetLanguageCode("en");
        QVERIFY(f.w->statusPanel(3).startsWith(QStringLiteral("Used Colors: ")));
        QVERIFY(f.w->statusPanel(6).startsWith(QStringLiteral("Size: ")));
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(TestMainLanguage)
#include "tst_mainlanguage.moc"
