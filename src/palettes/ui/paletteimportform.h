#pragma once
// "Import Data from other Palette": symbols, colours and names of matching
// entries (same colour number and series) merged into the editor's palette.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;
class TFPaletteEditor;

class TFPaletteImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFPaletteImportDlg(QWidget *parent = nullptr);
    QPointer<TFPaletteEditor> editor;
    void btnImportFromOtherPaletteClick();

    QCheckBox *cbImportSymbolSetting, *cbImportRgbValues, *cbImportNameEN, *cbImportNameDE, *cbImportNameFR;
    QPushButton *btnImportFromOtherPalette, *BitBtnClose;

protected:
    void showEvent(QShowEvent *e) override;
};

TFPaletteImportDlg *FPaletteImportDlg();
