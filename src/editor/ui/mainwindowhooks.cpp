/*
 * Keeps one hook table for the whole process; the real-preview command calls its opener only when
 * it is registered.
 */
#include "editor/ui/mainwindowhooks.h"

#include "editor/ui/mainform.h"

MainWindowHooks &mainWindowHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}

void TFMain::MenuRealPreviewClick()
{
    if (mainWindowHooks().showRealPreview)
        mainWindowHooks().showRealPreview(*this);
}
