#pragma once
// The fonts the program prints with, made available as its start does: the
// stand-ins for the faces pages are laid out in, and its own symbol fonts.
// Texts on pages are then measured the same whatever fonts the machine has.
#include <QStringList>
#include <stdexcept>

#include "document/symbols/symbolfonts.h"
#include "platform/printfaces.h"

// True when "Arial" is mapped and both symbol fonts loaded. In the program's
// order: the stand-ins first.
inline bool UseProgramFonts()
{
    if (!LoadPrintFaces().contains(QStringLiteral("Arial")))
        return false;
    try {
        LoadFontFromResource(SymbolFontFamily());
        LoadFontFromResource(SymbolFontFamilyBold());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}
