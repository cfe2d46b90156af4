#pragma once
// The colour panel beside the chart: the design's colours with their
// symbols, numbers, series and stitch counts, the sort and filter choices,
// the selected drawing colour and the background colour.
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <functional>

#include "document/base/colortypes.h"
#include "document/base/types.h"

class DesignColors;
class DesignModel;
class QLabel;
class QPainter;
class QRadioButton;
class QComboBox;
class QRect;
class QTableWidget;
class QWidget;

class ColorPanel : public QObject {
    Q_OBJECT
public:
    ColorPanel(QWidget *parent, DesignColors *colors);

    QWidget *panel() const { return m_panel; }
    QTableWidget *GridColors = nullptr;
    QRadioButton *RAllColors = nullptr;
    QRadioButton *RUsedColors = nullptr;
    QComboBox *ComboSort = nullptr;
    QComboBox *cbColorSeries = nullptr;
    QWidget *pnlSelectedColorPreview = nullptr;
    QLabel *imgCurrentPxSymbol = nullptr;
    QLabel *CurrentPxIdLabel = nullptr;
    QLabel *CurrentPxNameLabel = nullptr;
    QLabel *PBackGround = nullptr;

    // The rows of GridColors, row i is entry i.
    QList<TColorSymbols> ColorSymbolList;

    void setColors(DesignColors *colors) { m_colors = colors; }

    // Rebuilds the list from the design, its palette and the filters, then refreshes.
    void CreateColorSymbols();
    void arrColorsSort();
    void ComboSortChange();
    int GetSelectedSeriesMarker() const;
    void LoadAvailableSeriesIntoCombo(bool SelectStar);
    // Row count from the list, re-sort, repaint and the colour panels; no rebuild.
    void gridColorsRefresh();
    void UpdateColorPanels();
    void PaintSelectedColorPreview(const QString &Symbol, const QString &ColorID, const QString &Name,
                                   TColor SymbolColor, TColor SymbolVariantColor, const QString &SymbolFont,
                                   int SymbolWeight, int SymbolVariant, int SeriesMarker, TColor Color);
    void GridColorsDrawCell(QPainter &canvas, int column, int row, const QRect &rect) const;
    // A press on a row: its colour becomes the draw colour. Rows outside the list do nothing.
    void GridColorsMouseDown(int row);
    // Highlights the row of a colour without changing the draw colour.
    void selectColorRow(TColor32 key);

    // A colour got its first stitch or lost its last one.
    void AddColorSymbol(TColor32 key);
    void AddColorSymbolForUsage(TColor32 key) { AddColorSymbol(key); }
    void RemoveColorSymbol(TColor32 key, bool Sort);

    // "Draw all Palette Colors into Design": after a Yes, one full stitch of
    // every listed colour in list order, cell by cell from the top-left, not
    // recorded for undo. Ends when the list or the design runs out.
    void AddAllPaletteColorsClick(DesignModel &model);
    // The Yes/No/Cancel question; 6 is Yes. Replaceable for tests.
    std::function<int(const QString &)> askYesNoCancel;

    // The document's drawing colour: whoever sets it (the list, the pipette),
    // the panels show it.
    TColor32 drawColor() const;
    void setDrawColor(TColor32 key);
    // A picture of a colour with its symbol centred on it (the colour-replace wells).
    QPixmap PaintSymbolImage(TColor32 key, QSize size) const;

    std::function<void(const QString &)> onUsedColorsText;
    // Runs at the end of every refresh of the colour panels.
    std::function<void()> onPanelsUpdated;

signals:
    void drawColorChanged(TColor32 key);

private:
    QChar symbolChar(int symbolIndex) const;
    bool allColors() const;

    QWidget *m_panel = nullptr;
    DesignColors *m_colors = nullptr;
    TColor32 m_drawColor;
};
