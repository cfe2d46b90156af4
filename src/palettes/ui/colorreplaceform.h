#pragma once
// "Color Replace and Reduction Tool": for the draw colour of the main window
// it suggests the nearest palette colours, proposes a replacement and
// replaces the colour in the whole design; its Automatic page merges the
// least used colours one after another on a timer until told to stop.
#include <QTimer>
#include <QWidget>
#include <array>

#include "palettes/colorreplacemodel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QFrame;
class TFMain;

class TFColorReplace : public QWidget, private AutoReduceHost {
    Q_OBJECT
public:
    explicit TFColorReplace(QWidget *parent = nullptr);

    // The colour list's choices: the palette colours replacements come from.
    TColorList PaletteForReplace;
    bool ColorToReplaceIsGiven = false;

    void setColorAndSuggestReplacements(TColor32 colorToReplace);
    void loadPaletteColorsForReplace();
    void resetPanelColors();
    int getColorCount(TColor32 key) const;
    QString getColorNumber(TColor32 key) const;
    TColor32 getFontColor(TColor32 key) const;
    // A colour picked in the palette pop-up on the tool's behalf.
    void userColorPicked(TColor32 key);

    // Opens the tool on a page (0 Manual, 1 Automatic) for the draw colour.
    void openOnPage(int page);
    void FormShow();
    void BitBtnReplaceToLeftClick();
    void BitBtnReplaceToRightClick();
    void BitBtnAutoReplaceClick();
    void BitBtnStopClick();
    void slotClick(int slot);
    void lbColorUserClick();
    bool autoReduceRunning() const { return m_autoTimer.isActive(); }

    // Messages of the tool; a message box unless a test records them.
    std::function<void(const QString &)> messageHook;

    QLabel *lbOrigColor = nullptr;
    QLabel *lbNewColor = nullptr;
    QLabel *lbColorUser = nullptr;
    std::array<QLabel *, 8> lbColor{};
    QTabWidget *PageControl1 = nullptr;
    QPushButton *BitBtnReplaceToLeft = nullptr;
    QPushButton *BitBtnReplaceToRight = nullptr;
    QPushButton *BitBtnAutoReplace = nullptr;
    QPushButton *BitBtnStop = nullptr;
    QPushButton *BitBtnShowPalette = nullptr;
    QPushButton *BitBtnClose = nullptr;
    QSpinBox *SpinEditMaxColorDifference = nullptr;
    QSpinBox *SpinEditAutoReduceLimit = nullptr;
    QComboBox *cbColorSeries = nullptr;
    QRadioButton *rbCompModeFast = nullptr;
    QRadioButton *rbCompModeDE20 = nullptr;
    QRadioButton *rbPaletteUsedOnly = nullptr;
    QRadioButton *rbPaletteFull = nullptr;
    QRadioButton *rbSelectedAreaIncluded = nullptr;
    QRadioButton *rbSelectedAreaExcluded = nullptr;

    // Panel colours: whether a panel holds a colour and which.
    bool hasNewColor() const { return m_hasNew; }
    TColor32 newColor() const { return m_new; }
    TColor32 origColor() const { return m_orig; }
    bool slotFilled(int i) const { return m_slotFilled[size_t(i)]; }
    TColor32 slotColor(int i) const { return m_slot[size_t(i)]; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // AutoReduceHost through the main window's colour list.
    int rowCount() const override;
    int currentRow() const override;
    TColor32 drawColor() const override;
    int colorCount(TColor32 key) const override { return getColorCount(key); }
    bool hasCandidate() const override { return m_hasCandidate; }
    void replaceByCandidate() override { replace(false); }
    void selectRow(int row) override;

    void placeOnScreen();
    void autoReduceTick();
    void endAutoReduce();
    void replace(bool newByOriginal);
    void recompute();
    void pageChanged();
    void showPage();  // the manual or the automatic page, brought up to date
    void enterAutomaticMode();
    void leaveAutomaticMode();
    bool automaticPage() const;
    int seriesNumber() const;
    bool replacementSelected() const;
    void paintPanel(QLabel *label, bool filled, TColor32 key);
    void fitColorPanels();
    QString idAmountText(TColor32 key) const;
    void showMessage(const QString &text);
    TFMain *main() const;

    QList<QFrame *> m_lockPanels;
    bool m_stop = false;
    bool m_placed = false;
    bool m_hasCandidate = false;
    TColor32 m_orig;
    bool m_hasNew = false;
    TColor32 m_new;
    std::array<bool, 8> m_slotFilled{};
    std::array<TColor32, 8> m_slot{};
    bool m_hasUser = false;
    TColor32 m_user;
    QTimer m_autoTimer;
};

TFColorReplace *FColorReplace();
// The main window's two buttons of the tool.
void InstallColorReplaceCommands();
