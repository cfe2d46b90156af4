#pragma once
// The document's colour store with the two look-ups the window needs beside
// it: the symbol set in use and a colour's symbol character.
#include "document/symbols/characters.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"

class DesignColors : public StitchColorStore {
public:
    // The symbol set in use, or null.
    TCharacters *chars() const { return StitchDoc ? StitchDoc->chars.get() : nullptr; }
    // The symbol character of a design colour; null when it has none.
    QChar symbolOf(const TColorInfo &info) const
    {
        return chars() && info.symbolIndex >= 0 ? chars()->SafeGetChar(info.symbolIndex + 1) : QChar();
    }
};
