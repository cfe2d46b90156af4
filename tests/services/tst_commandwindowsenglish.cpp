// Every window the main window's commands open, read in an English session
// in each style: every text whole.
#include "commandsweep.h"

// Hands each test to commandsweep with "en" as the only session code, so every sweep runs in
// English alone; the class keeps no state and checks nothing itself.
class TestCommandWindowsEnglish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { commandsweep::initCase(); }
    // Puts the Windows style back after each test, so a style one sweep switched to does not carry
    // into the next.
    void cleanup() { visualstyle::SetActiveStyle(QStringLiteral("Windows")); }

    void innerWindows_data() { commandsweep::sessions({QStringLiteral("en")}); }
    void innerWindows() { commandsweep::innerWindows(); }
    void colourTools_data() { commandsweep::sessions({QStringLiteral("en")}); }
    void colourTools() { commandsweep::colourTools(); }
    void printerDialog_data() { commandsweep::sessions({QStringLiteral("en")}); }
    void printerDialog() { commandsweep::printerDialog(); }
    void commandWindows_data() { commandsweep::commandWindows_data({QStringLiteral("en")}); }
    void commandWindows() { commandsweep::commandWindows(); }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCommandWindowsEnglish)
#include "tst_commandwindowsenglish.moc"
