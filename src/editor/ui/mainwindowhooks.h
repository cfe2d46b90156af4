#pragma once
// Windows of the subsystems above the editor that the main window's commands
// open. The editor cannot include them, so each window library registers its
// opener at start-up; a command whose opener is missing stays disabled.
#include <functional>

class TFMain;

struct MainWindowHooks {
    // Shows the realistic preview of the open design, modally.
    std::function<void(TFMain &)> showRealPreview;
};

MainWindowHooks &mainWindowHooks();
