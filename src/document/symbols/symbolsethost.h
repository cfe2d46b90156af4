#pragma once
// What the symbol-set code needs from the layers above the document beyond the
// document observer: the modeless info box and the help pages. The main
// window installs one host; until then a silent default answers.
#include <QString>

class SymbolSetHost {
public:
    virtual ~SymbolSetHost() = default;

    // TFAsyncInfoBox.ShowMessageText, then show it and bring it to the front.
    virtual void ShowInfoMessage(const QString &text) {}
    // Opens the help page of a context number.
    virtual void ShowHelpContext(int context) {}
};

// Never null: the installed host or the silent default.
SymbolSetHost *symbolSetHost();
// nullptr restores the default. The caller keeps ownership.
void setSymbolSetHost(SymbolSetHost *host);
