#pragma once
// The colour bookkeeping of the open design as the stitch primitives see it:
// the design's colours, the background value, the symbol mapping and the
// symbol flags, with the symbol set the design uses.
#include <memory>

#include "document/characters.h"
#include "document/designmodel.h"

class DesignColors : public DesignColorStore {
public:
    OrderedDict<TColor32, TColorInfo> &colors() override { return Colors; }
    TColor32 backgroundColor() const override { return Color32(BackGroundColor); }
    TCharMapping charMapping() const override { return CharMapping; }
    int usedColors() const override { return fusedColors; }
    void setUsedColors(int count) override { fusedColors = count; }
    int charsUsedCount() const override { return chars ? int(chars->CharsUsed.size()) : 0; }
    int charUsed(int index) const override
    {
        return chars && index >= 0 && index < chars->CharsUsed.size() ? chars->CharsUsed[index] : 0;
    }
    void setCharUsed(int index, int flag) override
    {
        if (chars && index >= 0 && index < chars->CharsUsed.size())
            chars->CharsUsed[index] = flag;
    }
    void clearCharsUsed() override
    {
        if (chars)
            chars->clearCharsused();
    }

    OrderedDict<TColor32, TColorInfo> Colors;
    TColor BackGroundColor{0x00FFFFFFu};
    TCharMapping CharMapping = cmByPalette;
    int fusedColors = 0;
    std::unique_ptr<TCharacters> chars;
    QString PaletteName;
};
