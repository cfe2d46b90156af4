// The screen-area picker: the selection arithmetic, the picker window driven
// by the mouse and keys on a fake desktop, and the capture's ways out.
#include <QTest>

#include "conversion/screenselection.h"
#include "conversion/ui/screenshotpicker.h"

using namespace screenpick;

namespace {

// A desktop of two monitors, the second left of the primary one: each pixel
// tells its own position.
QImage fakeDesktop(const QSize &size)
{
    QImage d(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            d.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return d;
}

}  // namespace

class TestScreenPicker : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        RunScreenPicker = nullptr;
        ScreenGrabber() = DefaultScreenGrabber();
    }

    void selection_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("usable");
        QTest::newRow("top left to bottom right") << QPoint(10, 20) << QPoint(40, 60) << QRect(10, 20, 30, 40) << true;
        QTest::newRow("bottom right to top left") << QPoint(40, 60) << QPoint(10, 20) << QRect(10, 20, 30, 40) << true;
        QTest::newRow("crossed") << QPoint(40, 20) << QPoint(10, 60) << QRect(10, 20, 30, 40) << true;
        QTest::newRow("click") << QPoint(5, 5) << QPoint(5, 5) << QRect(5, 5, 0, 0) << false;
        QTest::newRow("line") << QPoint(5, 5) << QPoint(50, 5) << QRect(5, 5, 45, 0) << false;
    }
    void selection()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QRect, rect);
        QFETCH(bool, usable);
        QCOMPARE(SelectionRect(start, end), rect);
        QCOMPARE(SelectionUsable(SelectionRect(start, end)), usable);
    }

    void virtualScreen()
    {
        QCOMPARE(VirtualScreenRect({QRect(0, 0, 1920, 1080), QRect(-1280, -200, 1280, 1024)}),
                 QRect(-1280, -200, 3200, 1280));
        const QImage d = fakeDesktop(QSize(600, 300));
        const QImage part = CropSelection(d, QRect(300, 100, 20, 10));
        QCOMPARE(part.size(), QSize(20, 10));
        QCOMPARE(part.pixel(0, 0), d.pixel(300, 100));
        QCOMPARE(part.pixel(19, 9), d.pixel(319, 109));
        QVERIFY(CropSelection(d, QRect(3, 3, 0, 5)).isNull());
    }

    // Drags on the picker: a click keeps it open, the right button does
    // nothing, a real drag in any direction closes it with the rectangle.
    void pickerMouse()
    {
        const QImage d = fakeDesktop(QSize(400, 300));
        TfrmScreenShotPicker p(d, QRect(-100, 0, 400, 300), QStringLiteral("Drag"));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p, 20000));  // generous: CI machines may be loaded
        QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(p.isVisible());
        QTest::mousePress(&p, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseMove(&p, QPoint(100, 100));
        QTest::mouseRelease(&p, Qt::RightButton, {}, QPoint(100, 100));
        QVERIFY(p.isVisible());
        QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(120, 90));
        QTest::mouseMove(&p, QPoint(60, 40));
        QCOMPARE(p.SelectedRect(), QRect(60, 40, 60, 50));
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(!p.isVisible());
        QCOMPARE(p.result(), int(QDialog::Accepted));
        QCOMPARE(p.SelectedRect(), QRect(20, 30, 100, 60));
    }

    void pickerTimers()
    {
        // The countdown follows its ticks, one a second: the test ticks.
        TfrmScreenShotPicker q(fakeDesktop(QSize(50, 50)), QRect(0, 0, 50, 50), QStringLiteral("Info"));
        q.startTimers(20);
        QVERIFY(q.timersActive());
        QCOMPARE(q.infoText(), QStringLiteral("Info \u2013 20 s"));
        q.show();
        q.countdownTick();
        QCOMPARE(q.infoText(), QStringLiteral("Info \u2013 19 s"));
        for (int i = 0; i < 18; ++i)
            q.countdownTick();
        QCOMPARE(q.infoText(), QStringLiteral("Info \u2013 1 s"));
        QVERIFY(q.isVisible());
        q.countdownTick();
        QCOMPARE(q.infoText(), QStringLiteral("Info \u2013 0 s"));
        QVERIFY(!q.isVisible());
        QCOMPARE(q.result(), int(QDialog::Rejected));
        QVERIFY(!q.timersActive());

        // Escape stops the countdown.
        TfrmScreenShotPicker e(fakeDesktop(QSize(50, 50)), QRect(0, 0, 50, 50), QStringLiteral("Info"));
        e.startTimers(20);
        e.show();
        QTest::keyClick(&e, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
        QVERIFY(!e.timersActive());

        // Below one second counts as one, and the picker's own ticker ends it.
        TfrmScreenShotPicker p(fakeDesktop(QSize(50, 50)), QRect(0, 0, 50, 50), QStringLiteral("Info"));
        p.startTimers(0);
        QCOMPARE(p.infoText(), QStringLiteral("Info \u2013 1 s"));
        p.show();
        QTRY_VERIFY_WITH_TIMEOUT(!p.isVisible(), 60000);  // waits for the condition; a loaded machine may be slow
        QCOMPARE(p.result(), int(QDialog::Rejected));
        QVERIFY(!p.timersActive());
    }

    // The capture returns the pixels under the selection, also left of the
    // primary monitor, and hides the program's windows meanwhile.
    void captureThroughFakeDesktop()
    {
        const QImage d = fakeDesktop(QSize(500, 200));
        QWidget mainWindow;
        mainWindow.show();
        bool hiddenWhileGrabbing = false;
        ScreenGrabber().bounds = [] { return QRect(-200, 0, 500, 200); };
        ScreenGrabber().grab = [&] {
            hiddenWhileGrabbing = !mainWindow.isVisible();
            return d;
        };
        RunScreenPicker = [](TfrmScreenShotPicker &p) {
            p.show();
            QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(10, 20));
            QTest::mouseMove(&p, QPoint(40, 30));
            QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(40, 30));
            return p.result() == QDialog::Accepted;
        };
        const QImage shot = CaptureScreenRect(20, QStringLiteral("Drag"), false);
        QVERIFY(hiddenWhileGrabbing);
        QVERIFY(mainWindow.isVisible());
        QCOMPARE(shot.size(), QSize(30, 10));
        QCOMPARE(shot.pixel(0, 0), d.pixel(10, 20));
        QCOMPARE(shot.pixel(29, 9), d.pixel(39, 29));

        RunScreenPicker = [](TfrmScreenShotPicker &p) {
            QTest::keyClick(&p, Qt::Key_Escape);
            return p.result() == QDialog::Accepted;
        };
        QVERIFY(CaptureScreenRect(20, QStringLiteral("Drag"), false).isNull());

        // A desktop that gives no picture: a message, no picker.
        ScreenGrabber().grab = [] { return QImage(); };
        bool pickerShown = false;
        RunScreenPicker = [&](TfrmScreenShotPicker &) { return pickerShown = true; };
        QString error;
        QVERIFY(CaptureScreenRect(20, QStringLiteral("Drag"), false, &error).isNull());
        QVERIFY(!pickerShown);
        QVERIFY(!error.isEmpty());
        QVERIFY(mainWindow.isVisible());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestScreenPicker)
#include "tst_screenpicker.moc"
