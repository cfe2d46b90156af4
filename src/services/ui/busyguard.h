#pragma once
// Long operations let pending events run so that their windows repaint and an
// Abort click gets through. Without care, a click on the main window during
// that time would start another command inside the running one (New during an
// export). While an operation is busy, user input reaches only the windows it
// names; other windows can ask whether one is running.
#include <QList>
#include <QPointer>
#include <QWidget>

class AppBusy {
public:
    // Marks the program busy for its lifetime; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // True while a long operation runs: command handlers return at once.
    static bool IsBusy();

    // Lets pending events run, delivering user input (mouse, keys, shortcuts,
    // close requests) only to the given windows and their children.
    static void ProcessEventsGuarded(const QList<QWidget *> &allowed);
};
