#pragma once
// "Adjust Print Color": a corrected print colour per design colour, typed as
// four CMYK percentages. Changes apply to the program's corrections only on
// Ok, together with the file; Cancel leaves both as they were.
#include <QDialog>
#include <QFont>
#include <array>

#include "palettes/cmykrows.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QPushButton;
class QPainter;

class TFCMYK : public QDialog {
    Q_OBJECT
public:
    explicit TFCMYK(QWidget *parent = nullptr);

    // Fills the grid from the open design and the current corrections.
    void prepare();
    const QList<TCMYKColor> &rows() const { return m_rows; }
    const TCMYKTable &pending() const { return m_table; }

    // Paints one cell of the grid.
    void GridColorsDrawCell(QPainter &canvas, int column, int row, const QRect &rect) const;

    QTableWidget *GridColors = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BHelp = nullptr;

private:
    void fitColumns(const QFont &cellFont);
    void cellChanged(QTableWidgetItem *item);
    void BOKClick();

    QList<TCMYKColor> m_rows;
    TCMYKTable m_table;
    bool m_filling = false;
    QFont m_symbolFont;
    QFont m_textFont;
    std::array<QLabel *, 5> m_headings{};
};

// The command of the main window's Tools menu.
void InstallCmykCommand();
