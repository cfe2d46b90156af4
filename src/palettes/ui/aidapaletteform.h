#pragma once
// "AIDA Palette": the Aida symbol table as a grid of coloured symbol cells.
#include <QDialog>

#include "palettes/aidacolors.h"

class QTableWidget;
class QPainter;

class TFAidaPalette : public QDialog {
    Q_OBJECT
public:
    explicit TFAidaPalette(QWidget *parent = nullptr);

    QTableWidget *DrawGridAidaSymbols = nullptr;
    const QList<TAidySymbolInfo> &items() const { return FItems; }

    void LoadItems();
    void FormShow();
    void DrawGridAidaSymbolsDrawCell(QPainter &canvas, int column, int row, const QRect &rect, bool selected) const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<TAidySymbolInfo> FItems;
};

TFAidaPalette *FAidaPalette();
// The main window's hidden "Button1" shows it.
void InstallAidaPaletteCommand();
