#pragma once
// "Change Symbol": every symbol of the symbol set in a grid; symbols already
// taken are grey, and the caller decides whether they may be chosen.
#include <QDialog>
#include <QList>

#include "document/base/types.h"
#include "palettes/symbolchoice.h"

class QLabel;
class QPushButton;
class TCharacters;

// The grid of symbol cells, 35 x 22 cells of 23 pixels.
class SymbolGrid : public QWidget {
    Q_OBJECT
public:
    explicit SymbolGrid(QWidget *parent = nullptr);
    static constexpr int CellSize = 23;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Draws the symbols of `chars` by the rules of `choice`.
    void setSource(const TCharacters *chars, const SymbolChoice *choice);
    QRect cellRect(int index) const;
    QSize sizeHint() const override;

signals:
    void cellSelected(int index);
    void cellActivated(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int indexAt(const QPoint &p) const;
    const TCharacters *m_chars = nullptr;
    const SymbolChoice *m_choice = nullptr;
    int m_current = 0;
};

class TFChangeCharacter : public QDialog {
    Q_OBJECT
public:
    explicit TFChangeCharacter(QWidget *parent = nullptr);

    // The symbol set shown; the document's set when none is given.
    void setCharacters(const TCharacters *chars) { m_chars = chars; }
    const TCharacters *characters() const;

    void PrepareUsedListFromDesign();
    void PrepareUsedListFromPalette(const QList<TColorInfo> *palette);
    bool IsSymbolUsed(int index) const { return m_choice.isSymbolUsed(index); }

    int InitialSymbolIndex() const { return m_choice.initialSymbolIndex; }
    void setInitialSymbolIndex(int v) { m_choice.initialSymbolIndex = v; }
    bool AllowUsedSymbols() const { return m_choice.allowUsedSymbols; }
    void setAllowUsedSymbols(bool v) { m_choice.allowUsedSymbols = v; }
    int SelectedSymbolIndex() const { return FSelectedSymbolIndex; }
    bool SelectedSymbolUsed() const { return FSelectedSymbolUsed; }

    SymbolGrid *Grid;
    QLabel *LabelChangeCharInfo;
    QPushButton *BOK;
    QPushButton *BCancel;
    QPushButton *BHelp;

    void GridSelectCell(int index);
    void BOKClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void refreshSymbolCount();
    const TCharacters *m_chars = nullptr;
    SymbolChoice m_choice;
    int FSelectedSymbolIndex = 0;
    bool FSelectedSymbolUsed = false;
};

// The one symbol chooser, created on first use beside the main window.
TFChangeCharacter *FChangeCharacter();
