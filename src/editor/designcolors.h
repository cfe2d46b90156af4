#pragma once
// The colour bookkeeping of the open design as the stitch primitives see it,
// taken from the one document object: its colours, background value, symbol
// mapping, used-colour count and the symbol set's "in use" flags.
#include "document/characters.h"
#include "document/designmodel.h"
#include "document/stitch.h"

class DesignColors : public DesignColorStore {
public:
    OrderedDict<TColor32, TColorInfo> &colors() override { return StitchDoc ? StitchDoc->Colors : m_none; }
    TColor32 backgroundColor() const override { return StitchDoc ? StitchDoc->BackGroundColor : TColor32(0xFFFFFFFFu); }
    TCharMapping charMapping() const override { return StitchDoc ? StitchDoc->CharMapping() : cmByPalette; }
    int usedColors() const override { return StitchDoc ? StitchDoc->usedColors() : 0; }
    void setUsedColors(int count) override
    {
        if (StitchDoc)
            StitchDoc->setUsedColors(count);
    }
    int charsUsedCount() const override { return chars() ? int(chars()->CharsUsed.size()) : 0; }
    int charUsed(int index) const override
    {
        return chars() && index >= 0 && index < chars()->CharsUsed.size() ? chars()->CharsUsed[index] : 0;
    }
    void setCharUsed(int index, int flag) override
    {
        if (chars() && index >= 0 && index < chars()->CharsUsed.size())
            chars()->CharsUsed[index] = flag;
    }
    void clearCharsUsed() override
    {
        if (chars())
            chars()->clearCharsused();
    }

    // The symbol set in use, or null.
    TCharacters *chars() const { return StitchDoc ? StitchDoc->chars.get() : nullptr; }
    // The symbol character of a design colour; null when it has none.
    QChar symbolOf(const TColorInfo &info) const
    {
        return chars() && info.symbolIndex >= 0 ? chars()->SafeGetChar(info.symbolIndex + 1) : QChar();
    }

private:
    OrderedDict<TColor32, TColorInfo> m_none;
};
