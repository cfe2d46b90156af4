// The question, info and progress boxes, and the busy guard of event-pumping places.
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "services/ui/asyncinfoboxform.h"
#include "services/ui/busyguard.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/showprogressform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Posts a full click so that it only arrives while events are processed.
void postClick(QWidget *w)
{
    // Press and release are posted, not sent, so they wait in the queue until something processes
    // events: the progress box's step, or a later processEvents.
    const QPointF p = QRectF(w->rect()).center();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

}  // namespace

class TestBoxes : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Pointing the manager at the temporary folder makes the de.json written in initTestCase the
    // only German file the box can use.
    void setLanguage(const QString &code)
    {
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(dir.path());
        tm->SetLanguageCode(code);
    }

private slots:
    void initTestCase()
    {
        QFile f(dir.filePath("de.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "Save changes" has no question mark: questionTranslated expects "Änderungen speichern?",
        // so the message is found with its punctuation split off and put back after translation.
        f.write("{\"Warning\":\"Warnung\",\"Yes\":\"Ja\",\"No\":\"Nein\",\"Cancel\":\"Abbrechen\","
                "\"Save changes\":\"Änderungen speichern\",\"Abort\":\"Abbruch\"}");
    }

    // Each row pairs a way of ending the box with the value MessageDlgYesNoCancel must return;
    // Escape and the title-bar close are expected to give the same value as Cancel.
    void yesNoCancel_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes") << "yes" << 6;
        QTest::newRow("no") << "no" << 7;
        QTest::newRow("cancel") << "cancel" << 2;
        QTest::newRow("escape") << "escape" << 2;
        QTest::newRow("title-bar close") << "close" << 2;
    }
    void yesNoCancel()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        setLanguage("en");
        QStringList texts;
        // A zero timer fires only once the modal box runs its own event loop, so the lambda finds
        // the box shown, reads its texts and ends it; a failed QVERIFY there leaves only the
        // lambda.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFMessageDlg *>(QApplication::activeModalWidget());
            QVERIFY(d);
            texts << d->windowTitle() << d->BYes->text() << d->BNo->text() << d->BCancel->text()
                  << d->LMessage->text();
            if (action == "yes")
                d->BYes->click();
            else if (action == "no")
                d->BNo->click();
            else if (action == "cancel")
                d->BCancel->click();
            else if (action == "escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        });
        QCOMPARE(MessageDlgYesNoCancel("Save changes?"), expected);
        QCOMPARE(texts, (QStringList{"Warning", "Yes", "No", "Cancel", "Save changes?"}));
    }

    void questionTranslated()
    {
        setLanguage("de");
        QStringList texts;
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFMessageDlg *>(QApplication::activeModalWidget());
            QVERIFY(d);
            texts << d->windowTitle() << d->BYes->text() << d->BNo->text() << d->BCancel->text()
                  << d->LMessage->text();
            d->BNo->click();
        });
        // The English text is looked up once more when the box is shown.
        QCOMPARE(MessageDlgYesNoCancel("Save changes?"), 7);
        QCOMPARE(texts, (QStringList{"Warnung", "Ja", "Nein", "Abbrechen", "Änderungen speichern?"}));
        // Later tests expect English texts, so the language is set back.
        setLanguage("en");
    }

    void progressAbortFlag()
    {
        TFShowProgress box;
        box.ResetAbort();
        box.SetLabel("Exporting");
        box.SetMax(10);
        box.show();
        QVERIFY(!box.IsAborted());
        // A click before the first step is seen at the first poll after it.
        postClick(box.BitBtn1);
        // The posted click still waits in the queue; SetPosition processes events, so the abort is
        // seen there.
        QVERIFY(!box.IsAborted());
        box.SetPosition(1);
        QVERIFY(box.IsAborted());
        QCOMPARE(box.ProgressStatus->value(), 1);
        box.ResetAbort();
        QVERIFY(!box.IsAborted());
        // A direct click() needs no event loop, so the flag is set at once.
        box.BitBtn1->click();
        QVERIFY(box.IsAborted());
        box.hide();
        box.show();  // showing again clears the request
        QVERIFY(!box.IsAborted());
        QCOMPARE(box.LabelProgressInfo->text(), QString("Exporting"));
    }

    void progressHoldsBackOtherWindows()
    {
        QWidget other;
        auto *command = new QPushButton("New", &other);
        other.show();
        int commandRuns = 0;
        connect(command, &QPushButton::clicked, this, [&] { ++commandRuns; });

        TFShowProgress box;
        box.show();
        bool busySeen = false;
        // The timer can fire only inside SetPosition's event processing, so it records whether the
        // app is busy during the step. The click posted to the other window's button is expected
        // to be dropped there, while the box's own abort button still works.
        QTimer::singleShot(0, this, [&] { busySeen = AppBusy::IsBusy(); });
        postClick(command);
        postClick(box.BitBtn1);
        box.SetPosition(5);
        QVERIFY(busySeen);
        QCOMPARE(commandRuns, 0);
        QVERIFY(box.IsAborted());
        QVERIFY(!AppBusy::IsBusy());

        // Outside the long operation the window answers again.
        postClick(command);
        // With no busy scope left, the posted click now reaches the button.
        QCoreApplication::processEvents();
        QCOMPARE(commandRuns, 1);
    }

    void busyScopesNest()
    {
        QVERIFY(!AppBusy::IsBusy());
        {
            // Scopes nest: leaving the inner one keeps the app busy until the outer one ends.
            AppBusy::Scope a;
            {
                AppBusy::Scope b;
                QVERIFY(AppBusy::IsBusy());
            }
            QVERIFY(AppBusy::IsBusy());
        }
        QVERIFY(!AppBusy::IsBusy());
    }

    void infoBox()
    {
        QWidget main;
        TFAsyncInfoBox box(&main);
        // Setting the message does not show the box; show() is needed for that.
        box.ShowMessageText("Symbols missing");
        QVERIFY(!box.isVisible());
        QCOMPARE(box.lbInfoText->text(), QString("Symbols missing"));
        box.show();
        QVERIFY(box.isVisible());
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        box.BitBtnClose->click();
        QVERIFY(!box.isVisible());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
