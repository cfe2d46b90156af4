/*
 * Holds one installed translator in a function-local static; translateWindow calls it only while
 * it is non-empty.
 */
#include "document/ui/windowtranslator.h"

namespace {
WindowTranslator &installed()
{
    static WindowTranslator translator;
    return translator;
}
}  // namespace

void setWindowTranslator(WindowTranslator translator) { installed() = std::move(translator); }

void translateWindow(QWidget *window)
{
    if (installed())
        installed()(window);
}
