#pragma once
// The palette pop-up: every colour of the open design's palette as a cell of
// a large grid, labelled by the chosen view. A pick sets the draw colour (or
// the colour replace tool's new colour) and the window fades out.
#include <QTimer>
#include <QWidget>

#include "palettes/palettepopup.h"

class QComboBox;
class QScrollArea;
class PaletteGridWidget;

class TFPalette : public QWidget {
    Q_OBJECT
public:
    explicit TFPalette(QWidget *parent = nullptr);

    int WishedFormCoordinateLeft = 0;
    int WishedFormCoordinateTop = 50;
    int WishedFormCoordinateWidth = 1400;
    int WishedFormCoordinateHeight = 600;
    bool ColorReplacePalette = false;
    bool PaletteFadeOut = false;
    QTimer Timer1;
    QComboBox *ComboPaletteView = nullptr;
    QScrollArea *GridArea = nullptr;
    PaletteGridWidget *GridPalette = nullptr;

    // The placement the callers ask for on the screen the window shows on.
    void setWishedPlacement(const QRect &screen);
    // Shows the window, rebuilt from the design, fading in.
    void popUp();
    void startFadeOut();
    double alpha() const { return m_alpha; }
    PopupGridSize gridSize() const { return m_grid; }
    const QList<TSimpleColorInfo> &colors() const { return m_colors; }
    TPaletteView view() const { return m_view; }

    void FormShow();
    void FormDeactivate();
    void ComboPaletteViewChange();
    void PanelPaletteResize();
    void GridPaletteSelectCell(int column, int row);
    void Timer1Timer();

protected:
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    friend class PaletteGridWidget;
    QList<TSimpleColorInfo> m_colors;
    PopupGridSize m_grid;
    TPaletteView m_view = pvNone;
    TPaletteView m_viewSave = pvNone;
    int m_itemIndexSave = 0;
    int m_alpha = 255;
    bool m_deactivated = false;
};

// The program's one pop-up, made on first use.
TFPalette *FPalette();
// The main window's "Palette" button.
void InstallPalettePopupCommand();
