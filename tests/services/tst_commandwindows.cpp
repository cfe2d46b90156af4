// Every window the main window's commands open, read in a German session in
// each style: no English source text that the language files translate, no
// English message piece inside a German message, except the texts kept as
// they are, and every text whole.
#include "commandsweep.h"

class TestCommandWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { commandsweep::initCase(); }
    void cleanup() { visualstyle::SetActiveStyle(QStringLiteral("Windows")); }
    void checkerSeesEnglish() { commandsweep::checkerSeesEnglish(); }
    void checkerSeesCutTexts() { commandsweep::checkerSeesCutTexts(); }

    void innerWindows_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void innerWindows() { commandsweep::innerWindows(); }
    void colourTools_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void colourTools() { commandsweep::colourTools(); }
    void printerDialog_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void printerDialog() { commandsweep::printerDialog(); }
    void commandWindows_data() { commandsweep::commandWindows_data({QStringLiteral("de")}); }
    void commandWindows() { commandsweep::commandWindows(); }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCommandWindows)
#include "tst_commandwindows.moc"
