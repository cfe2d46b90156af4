#pragma once
// Pointer positions on the chart view turned into cells, quarter cells,
// half-cell points and design pixels. Divisions truncate toward zero, so a
// pointer just left of or above the view still gives the first visible cell.
#include <QPoint>
#include <algorithm>

struct ChartGeometry {
    int cellWidth = 8;
    int cellHeight = 8;
    int hScroll = 0;  // first visible column
    int vScroll = 0;  // first visible row

    // At the smallest knitting zoom a cell can be one pixel high; halves are then one pixel.
    int halfW() const { return std::max(1, cellWidth / 2); }
    int halfH() const { return std::max(1, cellHeight / 2); }

    QPoint cellAt(int x, int y) const
    {
        return QPoint(x / std::max(1, cellWidth) + hScroll, y / std::max(1, cellHeight) + vScroll);
    }
    QPoint quarterAt(int x, int y) const { return QPoint(x / halfW() + 2 * hScroll, y / halfH() + 2 * vScroll); }
    QPoint halfCellPointAt(int x, int y) const
    {
        return QPoint((x + cellWidth / 4) / halfW() + 2 * hScroll, (y + cellHeight / 4) / halfH() + 2 * vScroll);
    }
    QPoint designPixelAt(int x, int y) const { return QPoint(hScroll * cellWidth + x, vScroll * cellHeight + y); }
    // Where a half-cell point of an element lies in design pixels.
    QPoint designPixelOf(QPoint halfCell) const
    {
        return QPoint(halfCell.x() * cellWidth / 2, halfCell.y() * cellHeight / 2);
    }
};
