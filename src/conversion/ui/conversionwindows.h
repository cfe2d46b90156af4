#pragma once
// The conversion windows that the main window's own commands open: the
// new-design dialog of New, the picture viewer of the design settings, the
// ghost picture window of "Shadow On/Off", the picture-type question and the
// wizard re-opened on its colour page. Each lives as a child of the main
// window, so that it keeps what the user chose between showings.
#include <functional>

class TFDlgPicType;
class TFGhost;
class TFMain;
class TFNewImage;
class TFShowPicture;

// Registers the windows with the main window's command hooks; called by
// InstallConversionCommands.
void InstallConversionWindows();

// The session's instances (created on first use).
TFNewImage &NewImageDialog(TFMain &window);
TFShowPicture &PictureViewerWindow(TFMain &window);
TFGhost &GhostWindow(TFMain &window);
TFDlgPicType &PictureTypeDialog(TFMain &window);

// Re-opens the wizard on its colour page for the open design and, after
// "Finish", replaces the design's stitches by the new result.
void WizzardReopenPage4(TFMain &window);

// Tests run the modal windows through these instead of their event loops.
extern std::function<bool(TFNewImage &)> RunNewImageDialog;
extern std::function<void(TFShowPicture &)> RunPictureViewer;
