#pragma once
// Windows of the document layer are translated by the translation manager,
// which lives in a layer above them; the main window installs a translator
// that forwards to it. Until then windows keep their English texts.
#include <functional>

class QWidget;

using WindowTranslator = std::function<void(QWidget *window)>;

// An empty function removes the installed translator.
void setWindowTranslator(WindowTranslator translator);
void translateWindow(QWidget *window);
