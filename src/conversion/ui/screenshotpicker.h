#pragma once
// The screen-area picker: the program's windows step aside, the desktop is
// frozen into a picture, and a borderless window over all monitors lets the
// user drag a rectangle while a countdown runs.
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>

class TfrmScreenShotPicker : public QDialog {
    Q_OBJECT
public:
    // Desktop: the frozen picture; Bounds: where the picker lies on the
    // virtual screen (the picture is shown unscaled at its origin).
    TfrmScreenShotPicker(const QImage &Desktop, const QRect &Bounds, const QString &AInfoText,
                         QWidget *parent = nullptr);

    QRect SelectedRect() const { return FSelectedRect; }
    QString infoText() const { return FInfoText; }
    // Starts the countdown; below one second counts as one second.
    void startTimers(int timeoutSec);
    void StopTimers();
    bool timersActive() const { return FTicker.isActive(); }
    // One second of the countdown has passed: the ticker calls it every
    // second, tests call it themselves. At zero the picker closes as cancelled.
    void countdownTick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void UpdateSelection();
    void UpdateInfoText();

    QImage FBackground;
    bool FSelecting = false;
    QPoint FStartPt, FCurrentPt;
    QRect FSelectedRect, FPrevRect;
    QTimer FTicker;
    QString FInfoBaseText, FInfoText;
    int FSecondsLeft = 1;
};

// Where the desktop picture comes from; tests install a fake one.
struct DesktopGrabber {
    // The virtual screen's bounds and its picture; a null picture when the
    // desktop refuses capture.
    std::function<QRect()> bounds;
    std::function<QImage()> grab;
};
DesktopGrabber &ScreenGrabber();
// The real desktop through the platform's screen grab.
DesktopGrabber DefaultScreenGrabber();

// Runs the picker modally; tests drive it instead. True for OK.
extern std::function<bool(TfrmScreenShotPicker &)> RunScreenPicker;

// The chosen part of the screen, or a null picture when the user cancelled,
// the time ran out or nothing was selected. Error receives a message when
// the desktop gave no picture at all.
QImage CaptureScreenRect(int ATimeoutSec, const QString &AInfoText, bool ACopyToClipboard, QString *error = nullptr);
