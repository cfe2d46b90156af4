#pragma once
// Commands of the main window whose windows live in libraries above the
// editor. Each such library registers a handler per command name once at
// program start, before the main window is created; the main window makes a
// registered command available and runs its handler when it is triggered.
// Errors thrown by a handler are shown like those of every other command.
#include <QString>
#include <QStringList>
#include <functional>

class TFMain;

using MainCommandHandler = std::function<void(TFMain &window)>;

// Registers (or replaces) the handler of a command of the main window's command table.
void RegisterMainCommand(const QString &name, MainCommandHandler handler);
// The handler of a command; empty when none is registered.
MainCommandHandler MainCommandHandlerOf(const QString &name);
QStringList RegisteredMainCommands();
