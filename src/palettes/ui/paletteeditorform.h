#pragma once
// "Palette Editor": opens a palette file or starts a new palette, lists its
// entries with sort and filters, edits one entry at a time and saves the
// file. The data and rules live in PaletteEditorModel; the window shows them.
#include <QDialog>
#include <QImage>
#include <QTimer>

#include "palettes/paletteeditormodel.h"

class ColorBox;
class ColorWheel;
class PickView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class Stepper;
class TCharacters;

class TFPaletteEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFPaletteEditor(QWidget *parent = nullptr);

    PaletteEditorModel model;
    QList<TColorInfo> &Palette() { return model.Palette; }

    // Opens the editor modally on a palette file of the palettes folder, or on
    // a new palette when the name is empty. Read errors throw PaletteError
    // before the window opens.
    void execute(const QString &palettefilename);
    // Fills the window from the model and shows it without waiting (tests and execute).
    void prepare(const QString &palettefilename);

    // Commands.
    void actNew();
    void actDuplicate();
    void actEdit();
    void actDelete();
    void actOK();
    void actCancel();
    void actUp();
    void actDown();
    void ButtonMoveToBottomClick();
    bool actSave();
    bool actSaveAs();
    void BExitClick();
    void BitBtnToolsClick();
    void ComboSortChange();
    // After other windows changed entries: rows, list and buttons follow.
    void paletteChangedOutside();

    // Entry controls.
    void fillColorValues(int row);
    TColorInfo CollectEntryFromControls() const;
    void SelectColorPanel(ColorBox *panel);
    ColorBox *SelectedColorPanel() const;
    void SetMainColor(TColor c);
    void SetSelectedPanelColor(TColor c);
    void setRGBFromPick(TColor c);
    void UpdateMoveButtonsAndFiltersEnabled();
    void GridSelectCell(int row);
    void ApplyFilter();
    void stepColor(Stepper *which, bool up);
    void ERGBChange();
    void CheckColorWarning(int except);
    void CheckSymbolWarning(int row);
    void CheckNumberWarning(int row);

    // Palette data.
    QLineEdit *EPaletteFullName, *EPaletteVersionMajor, *EPaletteVersionMinor, *EPaletteFileName;
    QLineEdit *EPaletteManufacturer, *EPaletteUltraShortName, *EPaletteNotes;
    QLabel *lbJsonType, *lbJsonApp;
    // List.
    QComboBox *ComboSort, *cbFilterListBySeries;
    QCheckBox *cbFilterActiveOnly;
    QTableWidget *Grid;
    QPushButton *BInsertNew, *BDuplicate, *BEdit, *BDelete, *BOK, *BCancel;
    QToolButton *BUp, *BDown, *ButtonMoveToBottom;
    QPushButton *BSave, *BSaveAs, *BExit, *BHelp, *BitBtnTools;
    // Entry.
    QGroupBox *GroupColor, *GroupBoxColSettings, *GroupSymbol, *GroupWheel;
    ColorBox *PanelColor, *PanelColorMulti1, *PanelColorMulti2;
    QLineEdit *ERGB;
    Stepper *udBrightness, *udRed, *udGreen, *udBlue;
    QCheckBox *cbActive, *cbMultiColor;
    QLineEdit *EColorEN, *EColorDE, *EColorFR, *ENumber;
    QComboBox *cbColorSeries, *ComboBoxSymbol, *ComboBoxSymboVariant, *cbRealPrevShape, *cbRealPrevEffect;
    QToolButton *btnChangeSymbol;
    QLabel *lbSymbolFont, *ImageRealPreviewDemo;
    ColorBox *PanelSymbolColor, *PanelSymbolBackgroundColor, *PanelSymbolVariantColor;
    QToolButton *btnAutoSetSymbolColor, *btnAutoSetSymbolBackgroundColor, *btnAutoSetSymbolVariantColor;
    QToolButton *btnChangeSymbolColor, *btnChangeSymbolBackgroundColor, *btnChangeSymbolVariantColor;
    QLabel *LabelWarningSymbol, *LabelWarningColorAndSeries, *LabelWarningRGB, *LabelWarningColorNumberEmpty;
    QTabWidget *PageControl;
    ColorWheel *ColorPickerGTK1;
    QPushButton *btnOpenColorDialog;
    // Picture page.
    PickView *Image;
    QScrollArea *ImageScroll;
    QToolButton *ButtonCircle, *ButtonRectangle;
    QSpinBox *CursorSize;
    QLabel *lbPictureFileName;
    QPushButton *Button1, *btnTakeScreenShot;
    void loadPicture(const QString &fileName);
    void showPicture(const QImage &picture, const QString &caption);
    void btnTakeScreenShotClick();
    // The capture of a screen area: the screen-area picker (ScreenAreaCapture).
    std::function<QImage()> captureScreen;

    QString messagePaletteSaved, messagePaletteChangedSave, messageNewPalette,
        messagePaletteEmpty, messageNotValidInteger;

    // Draws one list cell (the grid's delegate calls it).
    void drawCell(class QPainter &p, int row, int column, const QRect &rect) const;
    void drawSymbolItem(class QPainter &p, const QRect &rect, int index) const;
    void drawVariantItem(class QPainter &p, const QRect &rect, int index) const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void buildPaletteData(class QBoxLayout *into);
    QWidget *buildList();
    QWidget *buildEntry();
    QWidget *buildWheelPage();
    QWidget *buildPicturePage();
    void fillStaticCombos();
    void fillSymbolCombo();
    void bindEntryControls();
    void showModelFields();
    void syncGrid();
    void fitListColumns();
    void updateStateControls();
    void refreshList();
    bool askSaveTarget();
    bool confirmClose();
    // An open entry edit ends through OK's checks; false while it stays open.
    bool finishEntryEdit();
    // Whether the open entry holds values that OK has not taken yet.
    bool hasUnconfirmedEntry() const;
    void rememberEntryAtEditStart();
    bool saveWithMessages(bool alwaysAsk);
    const TCharacters *chars() const;
    DataFolder palettesFolder() const;
    void UpdateMultiColorPanels();
    void ShowSelectedPanelColor();
    // The steppers show the selected panel's red, green and blue, and its brightness.
    void showStepperValues();
    void SetSelectedPanelRGB(int r, int g, int b);
    void SelectSeriesOfEntry(const TColorInfo &e);
    void autoVariantColor();
    void markChanged();

    bool m_filling = false;     // controls are being filled from the model
    TColorInfo m_entryAtEditStart;  // the controls' values when the entry edit began
    QTimer TimerRequestRefresh;
};

TFPaletteEditor *FPaletteEditor();

// The screen-area picker the program's screenshot commands share. It belongs
// to the conversion commands, which install it; nothing installed gives no picture.
std::function<QImage()> &ScreenAreaCapture();
