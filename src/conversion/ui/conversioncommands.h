#pragma once
// The main window's picture-conversion command "Convert Picture to
// Template ...", registered with the main window's command registry. Call
// once at program start, before the main window is created.
#include <QString>
#include <functional>

class TFMain;
class TFWizzard;

void InstallConversionCommands();

// Runs the wizard; tests drive it instead of the modal loop. True for OK.
extern std::function<bool(TFWizzard &)> RunConversionWizard;

// The picture file to design, as the command does after its open dialog.
void WizzardDesignFromPicture(TFMain &window, const QString &PicFileName, bool IsPixelArt);
