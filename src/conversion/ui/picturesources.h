#pragma once
// The main window's further picture sources for a conversion: a pixel-art
// picture file through the grid finder, an area of the screen, the
// clipboard's picture and a picture made by the AI image service. Each ends
// in the picture wizard or changes nothing.
#include <QImage>
#include <functional>

class QWidget;
class TFMain;

// Registers the four commands; called with the other conversion commands.
void InstallPictureSourceCommands();

// The picture-type question; true for OK, PseudoPixelArt the choice. Tests
// answer it instead of the dialog.
extern std::function<bool(QWidget *parent, bool &PseudoPixelArt)> AskPictureType;

// The grid finder on the picture, then the wizard with its result.
void PixelArtRoad(TFMain &window, const QImage &picture, const QString &fileName = QString());
