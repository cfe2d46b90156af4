// Changing the symbol of the drawing colour ("Change character ..."): the
// symbol chooser is a window of the palettes library and reaches the main
// window through the command registry; the design side of the change is here.
#include <QAction>

#include "document/object/stitch.h"
#include "editor/designcolors.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

const TColorInfo *TFMain::drawColorInfo() const
{
    return StitchDoc ? m_colors->colors().find(StitchDoc->drawcolor()) : nullptr;
}

void TFMain::updateChangeCharacterEnabled()
{
    const TColorInfo *info = drawColorInfo();
    m_actions->setEnabled(QStringLiteral("MenuChangecharacter"), info && info->colorCount > 0);
}

bool TFMain::ChangeDrawColorSymbol(int newIndex)
{
    if (!StitchDoc)
        return false;
    const TColor32 key = StitchDoc->drawcolor();
    TColorInfo *info = m_colors->colors().find(key);
    TCharacters *chars = m_colors->chars();
    if (!info || info->colorCount <= 0 || !chars || newIndex < 0 || newIndex >= chars->fcharacterslist.size())
        return false;
    const int old = info->symbolIndex;
    info->symbolIndex = newIndex;
    for (TColorSymbols &e : m_colorPanel->ColorSymbolList) {
        if (e.Color != key)
            continue;
        e.Symbol = chars->SafeGetChar(newIndex + 1);
        e.SymbolColor = info->symbolColor;
        e.SymbolVariantColor = info->symbolVariantColor;
        if (old >= 0 && old < chars->CharsUsed.size())
            chars->CharsUsed[old] = std::max(0, chars->CharsUsed[old] - 1);
        if (newIndex < chars->CharsUsed.size())
            ++chars->CharsUsed[newIndex];
        break;
    }
    // Fresh symbol pictures for every cached size; the list's entries share them.
    for (auto it = chars->dic.begin(); it != chars->dic.end(); ++it)
        if (const TSymbolBitmap *have = it->find(key); have && *have)
            it->set(key, chars->CharToBitmap(key, it.key()));
    const TSymbolBitmap *bitmap9 = chars->dic.contains(9) ? chars->dic[9].find(key) : nullptr;
    for (TColorSymbols &e : m_colorPanel->ColorSymbolList)
        if (e.Color == key && bitmap9)
            e.SymbolBitmap = *bitmap9;
    m_colorPanel->gridColorsRefresh();
    UpdateColorPanels();
    m_chart->invalidateSymbolCache();
    m_chart->drawSymbolsLayer();
    // Not an undo step, but still an edit: unmarked, the new symbol would be
    // dropped on close without a question and never reach the file.
    if (newIndex != old)
        StitchDoc->Change();
    return true;
}
