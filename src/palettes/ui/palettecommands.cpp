/*
 * Registers the main window's palette commands, and first installs the legend, colour-replace,
 * palette-popup and Aida-palette commands. New and edit both open the shared palette editor; edit
 * does so only after a palette file has been chosen. A PaletteError from the editor becomes an
 * error message instead of leaving the command. Change character picks a new symbol for the
 * current drawing colour.
 */
#include "palettes/ui/palettecommands.h"

#include "document/object/stitch.h"
#include "document/palettes/palettefile.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/aidapaletteform.h"
#include "palettes/ui/changecharacterform.h"
#include "palettes/ui/colorreplaceform.h"
#include "palettes/ui/palettepopupform.h"
#include "palettes/ui/choosepaletteform.h"
#include "palettes/ui/legendcommands.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"

namespace {

void openEditor(TFMain &window, const QString &name)
{
    try {
        // The new-palette command passes an empty name here.
        FPaletteEditor()->execute(name);
    } catch (const PaletteError &e) {
        window.showError(e.message());
    }
}

}  // namespace

void InstallPaletteCommands()
{
    InstallLegendCommands();
    InstallColorReplaceCommands();
    InstallPalettePopupCommand();
    InstallAidaPaletteCommand();
    RegisterMainCommand(QStringLiteral("MenuNewPalette"), [](TFMain &window) { openEditor(window, QString()); });
    RegisterMainCommand(QStringLiteral("MenuEditPalette"), [](TFMain &window) {
        TFChoosePalette *chooser = FChoosePalette();
        // vmView is passed as the chooser's mode. A cancel or an empty file name opens nothing.
        if (chooser->execute(vmView) != QDialog::Accepted)
            return;
        const QString name = chooser->selectedFileName();
        if (!name.isEmpty())
            openEditor(window, name);
    });
    RegisterMainCommand(QStringLiteral("MenuChangecharacter"), [](TFMain &window) {
        const TColorInfo *info = window.drawColorInfo();
        // Nothing to change without a drawing colour, or when its info reports no colours.
        if (!info || info->colorCount <= 0)
            return;
        TFChangeCharacter *chooser = FChangeCharacter();
        // The used list comes from the design and used symbols are not allowed, unlike the palette
        // editor's own chooser, which accepts them.
        chooser->setCharacters(nullptr);
        chooser->setInitialSymbolIndex(info->symbolIndex);
        chooser->PrepareUsedListFromDesign();
        chooser->setAllowUsedSymbols(false);
        if (chooser->exec() == QDialog::Accepted)
            window.ChangeDrawColorSymbol(chooser->SelectedSymbolIndex());
    });
}
