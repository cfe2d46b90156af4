#pragma once
// What the symbol-set code needs from the layers above the document: texts in
// the user's language, the open design's colours, the main window's status bar
// and colour list, and the modeless info box. The main window installs one host;
// until then a silent default answers (English texts, no colours, no windows).
#include <QList>
#include <QString>

#include "document/colortypes.h"

class QWidget;
struct TColorInfo;

class SymbolSetHost {
public:
    virtual ~SymbolSetHost() = default;

    virtual QString TranslateText(const QString &text) const { return text; }
    virtual void TranslateUI(QWidget *form) {}

    // The colours of the open design (StitchDoc.Colors) in their order.
    virtual QList<TColor32> DesignColorKeys() const { return {}; }
    // The record of one design colour; nullptr when the design has no such colour.
    virtual const TColorInfo *DesignColor(TColor32 key) const { return nullptr; }

    // Status-bar panel of the main window (1: symbol-set name, 5: symbol count).
    virtual void SetStatusPanelText(int panel, const QString &text) {}
    // TFMain.CreateColorSymbols: rebuild the colour list after the symbol cache changed.
    virtual void CreateColorSymbols() {}
    // TFAsyncInfoBox.ShowMessageText, then show it and bring it to the front.
    virtual void ShowInfoMessage(const QString &text) {}

    // StitchDoc.CharactersPath: the symbol-set folder.
    virtual QString CharactersPath() const { return {}; }
    // Opens the help page of a context number.
    virtual void ShowHelpContext(int context) {}
};

// Never null: the installed host or the silent default.
SymbolSetHost *symbolSetHost();
// nullptr restores the default. The caller keeps ownership.
void setSymbolSetHost(SymbolSetHost *host);
