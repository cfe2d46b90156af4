/*
 * Checks that the dithering progress window, once put into its waiting state, is visible,
 * non-modal, stays on top at a fixed 290 × 100 size, and takes its title and label from the
 * language of each data row, while its bar runs from 0 up to the maximum passed in.
 */
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "conversion/ui/ditheringprogressform.h"
#include "services/ui/translationmanagervcl.h"

class TestDitheringProgress : public QObject {
    Q_OBJECT
private slots:
    void showsWaitingInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("en") << "en" << "Color Conversion" << "Wait";
        QTest::newRow("de") << "de" << "Farbumwandlung" << "Bitte warten";
    }
    void showsWaitingInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, label);
        // The translation manager is one shared instance, so each row sets both the languages
        // directory and the code before constructing the form it checks.
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        tm->SetLanguageCode(language);
        TFDitheringProgress w;
        // 480 is the maximum the bar must take; the bar's value must still be 0.
        w.ShowWaiting(480);
        QVERIFY(w.isVisible());
        QVERIFY(!w.isModal());
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.size(), QSize(290, 100));
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.Label1->text(), label);
        QCOMPARE(w.ProgressBar1->maximum(), 480);
        QCOMPARE(w.ProgressBar1->value(), 0);
        w.close();
        QVERIFY(!w.isVisible());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestDitheringProgress)
#include "tst_ditheringprogress.moc"
