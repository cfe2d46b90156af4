#pragma once
// The main window's picture-conversion command "Convert Picture to
// Template ...", registered with the main window's command registry. Call
// once at program start, before the main window is created.
#include <QImage>
#include <QString>
#include <functional>

class TFMain;
class TFWizzard;
struct ConvertedDesign;

void InstallConversionCommands();

// Runs the wizard; tests drive it instead of the modal loop. True for OK.
extern std::function<bool(TFWizzard &)> RunConversionWizard;

// The picture file to design, as the command does after its open dialog.
// With OptionalBitmap, that picture (only copied) is used instead of the file.
void WizzardDesignFromPicture(TFMain &window, const QString &PicFileName, bool IsPixelArt,
                              const QImage *OptionalBitmap = nullptr);

// Reads a picture file for a conversion: its declared size is checked before
// decoding; errors are shown on the window. False when nothing was read.
bool LoadConversionPicture(TFMain &window, const QString &fileName, QImage &picture);

// The open windows' filter: the picture kinds the reader opens.
QString PictureFileFilter();

// The wizard's result as the main window builds a design from it: pictures,
// palette, symbols and colour settings. Grid and shape are the caller's.
ConvertedDesign ConvertedDesignFromWizard(TFWizzard &wizard);
