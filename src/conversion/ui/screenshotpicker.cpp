/*
 * Captures a screen area chosen by dragging. CaptureScreenRect hides the program's windows, grabs
 * every screen into one image and shows it full-size in a frameless, topmost picker. A left-button
 * drag selects a rectangle there; a usable release accepts, while Escape or the end of the
 * countdown rejects. The accepted selection is cropped from the grab and optionally copied to the
 * clipboard. ScreenGrabber holds a replaceable pair of bounds and grab functions, and
 * RunScreenPicker, when set, runs the picker instead of exec.
 */
#include "conversion/ui/screenshotpicker.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "conversion/screenselection.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

std::function<bool(TfrmScreenShotPicker &)> RunScreenPicker;

TfrmScreenShotPicker::TfrmScreenShotPicker(const QImage &Desktop, const QRect &Bounds, const QString &AInfoText,
                                           QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmScreenShotPicker"));
    // The picker has no title bar: its title and the instructions tell a
    // screen reader what it is and how to use it.
    setWindowTitle(TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Select screen area")));
    setAccessibleDescription(AInfoText);
    // paintEvent covers the whole window, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // The window covers the grabbed area and its background is drawn at 0,0, so selection
    // coordinates are also coordinates in the desktop image that CropSelection cuts from.
    setGeometry(Bounds);
    FBackground = Desktop.convertToFormat(QImage::Format_RGB32);
    FInfoBaseText = FInfoText = AInfoText;
    // The countdown counts the ticker's seconds rather than reading the clock,
    // so what it shows and when it ends follow from the ticks alone.
    FTicker.setTimerType(Qt::PreciseTimer);
    FTicker.setInterval(1000);
    connect(&FTicker, &QTimer::timeout, this, &TfrmScreenShotPicker::countdownTick);
}

void TfrmScreenShotPicker::startTimers(int timeoutSec)
{
    // A timeout of zero or less still gives one second.
    FSecondsLeft = std::max(1, timeoutSec);
    FTicker.start();
    UpdateInfoText();
}

void TfrmScreenShotPicker::StopTimers()
{
    FTicker.stop();
}

// With a 3-second timeout the text shows 3, then 2, 1 and 0, and the third tick rejects.
void TfrmScreenShotPicker::countdownTick()
{
    // Ignores a timeout that arrives after the ticker has been stopped.
    if (!FTicker.isActive())
        return;
    FSecondsLeft = std::max(0, FSecondsLeft - 1);
    UpdateInfoText();
    if (FSecondsLeft == 0) {
        StopTimers();
        reject();
    }
}

void TfrmScreenShotPicker::UpdateInfoText()
{
    FInfoText = QStringLiteral("%1 \u2013 %2 s").arg(FInfoBaseText).arg(FSecondsLeft);
    // Only the top strip, where the text is drawn, is repainted.
    update(0, 0, width(), 60);
}

void TfrmScreenShotPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Black covers any part of the window the background image does not reach.
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, FBackground);
    if (!FSelectedRect.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        // A 2-pixel white frame with a black line just inside stays visible on both light and dark
        // screens.
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(FSelectedRect);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(FSelectedRect.adjusted(1, 1, -1, -1));
    }
    if (!FInfoText.isEmpty()) {
        QFont f = font();
        f.setPointSize(12);
        f.setBold(true);
        p.setFont(f);
        const int tw = p.fontMetrics().horizontalAdvance(FInfoText);
        const int x = (width() - tw) / 2, y = 20 + p.fontMetrics().ascent();
        p.setPen(Qt::black);
        // The black copy one pixel down and right is a shadow behind the yellow text.
        p.drawText(x + 1, y + 1, FInfoText);
        p.setPen(Qt::yellow);
        p.drawText(x, y, FInfoText);
    }
}

void TfrmScreenShotPicker::keyPressEvent(QKeyEvent *event)
{
    // The countdown is stopped before rejecting so no later tick acts on a finished picker.
    if (event->key() == Qt::Key_Escape) {
        StopTimers();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmScreenShotPicker::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    FSelecting = true;
    FStartPt = FCurrentPt = event->position().toPoint();
    UpdateSelection();
}

void TfrmScreenShotPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!FSelecting)
        return;
    FCurrentPt = event->position().toPoint();
    UpdateSelection();
}

void TfrmScreenShotPicker::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press made in this window is ignored.
    if (event->button() != Qt::LeftButton || !FSelecting)
        return;
    FSelecting = false;
    FCurrentPt = event->position().toPoint();
    UpdateSelection();
    // An unusable selection stays drawn and the picker stays open for another drag while the
    // countdown goes on.
    if (screenpick::SelectionUsable(FSelectedRect)) {
        StopTimers();
        accept();
    }
}

void TfrmScreenShotPicker::UpdateSelection()
{
    FPrevRect = FSelectedRect;
    FSelectedRect = screenpick::SelectionRect(FStartPt, FCurrentPt);
    // Repaints the old and the new rectangle together, widened by 4 pixels, so the frame's pen,
    // which reaches past the rectangle's edge, leaves no trace.
    const QRect dirty = FPrevRect.isEmpty() ? FSelectedRect : FPrevRect.united(FSelectedRect);
    update(dirty.adjusted(-4, -4, 4, 4));
}

DesktopGrabber &ScreenGrabber()
{
    // Created once and returned by non-const reference, so callers can replace the grabber.
    static DesktopGrabber grabber = DefaultScreenGrabber();
    return grabber;
}

DesktopGrabber DefaultScreenGrabber()
{
    return DesktopGrabber{
        [] {
            QList<QRect> monitors;
            // The bounds come from VirtualScreenRect applied to every monitor's geometry.
            for (QScreen *s : QGuiApplication::screens())
                monitors << s->geometry();
            return screenpick::VirtualScreenRect(monitors);
        },
        [] {
            // Give the compositor time to take our windows off the screen.
            QEventLoop wait;
            QTimer::singleShot(200, &wait, &QEventLoop::quit);
            wait.exec();
            QList<QRect> monitors;
            for (QScreen *s : QGuiApplication::screens())
                monitors << s->geometry();
            const QRect all = screenpick::VirtualScreenRect(monitors);
            if (all.isEmpty())
                return QImage();
            QImage desktop(all.size(), QImage::Format_RGB32);
            desktop.fill(Qt::black);
            QPainter p(&desktop);
            bool any = false;
            for (QScreen *s : QGuiApplication::screens()) {
                const QPixmap shot = s->grabWindow(0);
                if (shot.isNull())
                    continue;
                any = true;
                // Each screen is placed at its offset from the virtual rectangle's corner. If that
                // rectangle starts at (-1920, 0), a screen at (0, 0) is drawn at (1920, 0).
                // Screens whose grab fails stay black.
                p.drawPixmap(QRect(s->geometry().topLeft() - all.topLeft(), s->geometry().size()), shot);
            }
            p.end();
            // A null image when no screen could be grabbed.
            return any ? desktop : QImage();
        },
    };
}

namespace {

// Hides the program's visible windows and shows them again on every way out.
// Hiding them is no closing of a form: the main window's show handler must
// not run again when it comes back.
class WindowsAside {
public:
    WindowsAside()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("TfrmScreenShotPicker")) {
                m_hidden << w;
                // The flag is set before hiding, so the main window's show handler is still
                // suspended when the window comes back.
                if (auto *main = qobject_cast<TFMain *>(w))
                    main->FormShowSuspended = true;
                w->hide();
            }
        // Lets the hides take effect before the grab that follows.
        QApplication::processEvents();
    }
    ~WindowsAside()
    {
        QWidget *main = nullptr;
        // QPointer skips windows deleted while they were hidden.
        for (const QPointer<QWidget> &w : m_hidden)
            if (w) {
                w->show();
                if (auto *m = qobject_cast<TFMain *>(w.data()))
                    m->FormShowSuspended = false;
                // Only the first visible QMainWindow is raised and activated, so focus returns to
                // it.
                if (!main && w->inherits("QMainWindow"))
                    main = w;
            }
        if (main) {
            main->raise();
            main->activateWindow();
        }
    }

private:
    QList<QPointer<QWidget>> m_hidden;
};

}  // namespace

QImage CaptureScreenRect(int ATimeoutSec, const QString &AInfoText, bool ACopyToClipboard, QString *error)
{
    QImage result;
    // Built first, so its destructor shows the windows again on every return below.
    WindowsAside aside;
    const QRect bounds = ScreenGrabber().bounds();
    const QImage desktop = ScreenGrabber().grab();
    if (desktop.isNull() || bounds.isEmpty()) {
        // An error text is written only when the caller passed somewhere to put it.
        if (error)
            *error = TTranslationManagerVcl::Instance()->TranslateText(
                QStringLiteral("This desktop does not allow screen capture, so no area can be picked."));
        return result;
    }
    TfrmScreenShotPicker picker(desktop, bounds, AInfoText);
    picker.startTimers(ATimeoutSec);
    const bool ok = RunScreenPicker ? RunScreenPicker(picker) : picker.exec() == QDialog::Accepted;
    // Stopped again here, since RunScreenPicker may end without touching the timer.
    picker.StopTimers();
    if (ok) {
        result = screenpick::CropSelection(desktop, picker.SelectedRect());
        // Only a non-null crop is put on the clipboard.
        if (ACopyToClipboard && !result.isNull())
            QGuiApplication::clipboard()->setImage(result);
    }
    return result;
}
