#pragma once
// How long the process has been running, for the start-up time the program
// reports once its main window is on screen.
#include <QtGlobal>
#include <functional>

class QWidget;

// Milliseconds since the process was started (from the kernel's record of the
// start where there is one, else since this library was loaded).
qint64 MillisecondsSinceProcessStart();

// Calls done once, after the first paint of the window has been handed to the
// window system; the argument is MillisecondsSinceProcessStart() at that point.
void WhenFirstShown(QWidget *window, std::function<void(qint64)> done);
