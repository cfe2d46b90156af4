#pragma once
// The two series-wide changes of the palette tools: one symbol variant for
// every entry of a colour series, and the realistic-preview shape and effect
// for every entry of a colour series.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QPushButton;
class QTreeWidget;
class TFPaletteEditor;
class TFPaletteTools;

class TFSymbolVariantChanger : public QDialog {
    Q_OBJECT
public:
    explicit TFSymbolVariantChanger(QWidget *parent = nullptr);
    QPointer<TFPaletteEditor> editor;
    QPointer<TFPaletteTools> tools;
    void BitBtnExecuteClick();

    QTreeWidget *ListViewAvailableSymbolVariants;
    QComboBox *cbColorSeries;
    QPushButton *BitBtnExecute, *BitBtnCancel, *BitBtnHelp;

protected:
    void showEvent(QShowEvent *e) override;
};

class TFRealPreSymbolsChange : public QDialog {
    Q_OBJECT
public:
    explicit TFRealPreSymbolsChange(QWidget *parent = nullptr);
    QPointer<TFPaletteEditor> editor;
    QPointer<TFPaletteTools> tools;
    void btnApplyChangesClick();

    QComboBox *cbRealPrevShape, *cbRealPrevEffect, *cbColorSeries;
    QPushButton *btnApplyChanges, *BitBtnClose, *BitBtnHelp;

protected:
    void showEvent(QShowEvent *e) override;
};

TFSymbolVariantChanger *FSymbolVariantChanger();
TFRealPreSymbolsChange *FRealPreSymbolsChange();
