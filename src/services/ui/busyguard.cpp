/*
 * A global counter marks the program busy. ProcessEventsGuarded lets pending events run through an
 * application-wide filter that drops user input aimed at any window outside an allowed list. Each
 * Scope adds one to the counter while it lives, so IsBusy is true while any scope exists,
 * including the one ProcessEventsGuarded holds during its own call. The filter is installed only
 * around a single processEvents call and is removed before it goes out of scope.
 */
#include "services/ui/busyguard.h"

#include <QApplication>
#include <QEvent>

namespace {

// The number of Scope objects now alive; any value above zero means busy.
int g_busyDepth = 0;

class InputFilter : public QObject {
public:
    explicit InputFilter(const QList<QWidget *> &allowed)
    {
        // Null entries are skipped. QPointer turns into null if a window is destroyed while events
        // run, and the `a &&` check below then passes over it.
        for (QWidget *w : allowed)
            if (w)
                m_allowed << QPointer<QWidget>(w);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events that are not user input, such as paint, timer and resize, always pass, so every
        // window keeps repainting.
        if (!isInput(event->type()))
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        // Input sent to objects that are not widgets passes, except Shortcut, which is swallowed
        // so actions cannot fire.
        if (!w)
            return event->type() == QEvent::Shortcut;  // actions and shortcuts of other windows
        const QWidget *top = w->window();
        for (const QPointer<QWidget> &a : m_allowed)
            if (a && (top == a->window() || a->isAncestorOf(w)))
                return false;
        // Returning true swallows the event.
        return true;
    }

private:
    static bool isInput(QEvent::Type t)
    {
        switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        // Close is counted as input, so a close request to a window that is not allowed is
        // dropped.
        case QEvent::Close:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
        }
    }
    QList<QPointer<QWidget>> m_allowed;
};

}  // namespace

AppBusy::Scope::Scope() { ++g_busyDepth; }
AppBusy::Scope::~Scope() { --g_busyDepth; }

bool AppBusy::IsBusy() { return g_busyDepth > 0; }

void AppBusy::ProcessEventsGuarded(const QList<QWidget *> &allowed)
{
    Scope busy;
    InputFilter filter(allowed);
    // The Scope is created first, so IsBusy is already true for any handler that runs during
    // processEvents.
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filter);
}
