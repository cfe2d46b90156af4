#pragma once
// Commands of the main window whose windows live in libraries above the
// editor. Each such library registers a handler per command name once at
// program start, before the main window is created; the main window makes a
// registered command available and runs its handler when it is triggered.
// Errors thrown by a handler are shown like those of every other command.
#include <QString>
#include <QStringList>
#include <functional>

class QImage;
class TFMain;

using MainCommandHandler = std::function<void(TFMain &window)>;

// Registers (or replaces) the handler of a command of the main window's command table.
void RegisterMainCommand(const QString &name, MainCommandHandler handler);
// The handler of a command; empty when none is registered.
MainCommandHandler MainCommandHandlerOf(const QString &name);
QStringList RegisteredMainCommands();

// What the New command's dialog hands back for the new empty design.
struct NewDesignRequest {
    int Width = 50;
    int Height = 50;
    double Grid = 3.0;  // mm; a fabric-count grid carries its tag
    bool Knitting = false;
    bool ShapeRound = false;
    QString Palette;
    QString Symbols;
};
// Shows the new-design dialog; false when the user cancelled it.
using NewDesignDialog = std::function<bool(TFMain &window, NewDesignRequest &request)>;
void RegisterNewDesignDialog(NewDesignDialog dialog);
NewDesignDialog RegisteredNewDesignDialog();

// Shows a picture of the design modally (the design settings' extract commands).
using PictureViewer = std::function<void(TFMain &window, const QImage &picture)>;
void RegisterPictureViewer(PictureViewer viewer);
PictureViewer RegisteredPictureViewer();

// Re-opens the picture wizard on its colour page for the open design.
void RegisterWizardRecall(MainCommandHandler handler);
MainCommandHandler RegisteredWizardRecall();
