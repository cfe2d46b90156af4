#pragma once
// The colour panel beside the chart: the design's colours with their
// symbols, numbers, series and stitch counts, the selected drawing colour and
// the background colour.
#include <QColor>
#include <QObject>
#include <QStringList>
#include <functional>

#include "document/colortypes.h"
#include "document/types.h"

class DesignColors;
class QLabel;
class QRadioButton;
class QComboBox;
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
    QLabel *pnlSelectedColorPreview = nullptr;
    QLabel *PBackGround = nullptr;

    void setColors(DesignColors *colors) { m_colors = colors; }
    // Rebuilds the rows from the design's colours (all or only the used ones).
    void gridColorsRefresh();
    void UpdateColorPanels();
    TColor32 drawColor() const { return m_drawColor; }
    void setDrawColor(TColor32 key);

    // Draws a colour's symbol into a cell picture (set by the window).
    std::function<QChar(const TColorInfo &)> symbolOf;
    std::function<void(const QString &)> onUsedColorsText;

signals:
    void drawColorChanged(TColor32 key);

private:
    QWidget *m_panel = nullptr;
    DesignColors *m_colors = nullptr;
    TColor32 m_drawColor;
    QList<TColor32> m_rows;
};
