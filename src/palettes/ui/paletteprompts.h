#pragma once
// The message boxes, questions and file dialogs of the palette windows, in one
// place so that tests can answer them. Texts arrive translated.
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "document/object/documentobserver.h"

class QWidget;

struct PalettePrompts {
    // A plain message box.
    std::function<void(QWidget *parent, const QString &text)> message;
    // An error message (failed reading or writing).
    std::function<void(QWidget *parent, const QString &text)> error;
    // A warning with Yes and No; true for Yes.
    std::function<bool(QWidget *parent, const QString &text)> askYesNo;
    // A confirmation with OK and Cancel; true for OK.
    std::function<bool(QWidget *parent, const QString &text)> askOkCancel;
    // A warning with Yes, No and Cancel.
    std::function<YesNoCancel(QWidget *parent, const QString &text)> askYesNoCancel;
    // File dialogs; empty when cancelled.
    std::function<QString(QWidget *parent, const QString &folder, const QString &filter)> openFile;
    std::function<QString(QWidget *parent, const QString &proposed, const QString &filter)> saveFile;
    // The colour dialog; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget *parent, const QColor &current)> chooseColor;
};

// The prompts in use; the defaults show the program's boxes and dialogs.
PalettePrompts &palettePrompts();
// Puts the default prompts back.
void resetPalettePrompts();
// The translation of an English text.
QString trPal(const QString &text);
// The window the palette windows belong to (the main window), so that they
// live and die with it.
QWidget *paletteWindowsParent();
