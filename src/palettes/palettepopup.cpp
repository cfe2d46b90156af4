/*
 * Computes the palette pop-up's content and geometry without widgets: the series' colours in
 * sorted order, the column-major grid, the alpha steps of the fade, and a placement kept on the
 * screen. No state is shared; each function works only from its arguments.
 */
#include "palettes/palettepopup.h"

#include <algorithm>

#include "document/base/utils.h"
#include "editor/colorlist.h"

PopupGridSize PopupGridFor(int gridWidth, int entries)
{
    PopupGridSize g;
    // 26 pixels are held back and each column takes PopupColumnWidth + 1 = 65, so a width of 287
    // gives 261 / 65 = 4 columns.
    g.columns = std::max(1, (gridWidth - 26) / (PopupColumnWidth + 1));
    // Rounds up: 10 entries in 4 columns need 3 rows.
    g.rows = entries <= 0 ? 1 : (entries + g.columns - 1) / g.columns;
    return g;
}

int PopupEntryAt(int column, int row, int rowCount, int entries)
{
    if (column < 0 || row < 0 || row >= rowCount)
        return -1;
    // Column-major: with 3 rows, column 1 row 2 is entry 5.
    const int i = column * rowCount + row;
    return i < entries ? i : -1;
}

QList<TSimpleColorInfo> PopupColors(const TColorDictionary &colors, int series, int sortMode, int nameLanguage)
{
    QList<const TColorInfo *> infos;
    QList<TColor32> keys;
    for (const auto &[key, info] : colors) {
        if (series != -1 && info.colorSeriesMarker != series)
            continue;
        infos << &info;
        keys << key;
    }
    QList<int> order(infos.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting indices keeps infos and keys paired, and the stable sort leaves colours that compare
    // equal in dictionary order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ColorInfoLess(*infos[a], *infos[b], sortMode, nameLanguage);
    });
    QList<TSimpleColorInfo> out;
    out.reserve(order.size());
    for (int i : order) {
        TSimpleColorInfo e;
        e.color = keys[i];
        e.symbolColor = infos[i]->symbolColor;
        e.symbolVariantColor = infos[i]->symbolVariantColor;
        e.colorName = GetColorDisplayName(*infos[i], nameLanguage);
        e.orderID = infos[i]->orderID;
        out << e;
    }
    return out;
}

int PopupFadeTick(int alpha, bool fadeOut, bool &finished)
{
    finished = false;
    if (fadeOut) {
        // Steps of 10: a fade-out from 255 passes 245 … 15, 5, and at 5 it finishes and returns
        // 255.
        if (alpha <= 10) {
            finished = true;
            return 255;
        }
        return alpha - 10;
    }
    // A fade-in from 0 reaches 250 after 25 ticks; the next tick sees it above 244 and finishes at
    // 255.
    if (alpha > 244) {
        finished = true;
        return 255;
    }
    return alpha + 10;
}

QRect PopupPlacementOnScreen(const QRect &wished, const QRect &screen)
{
    QRect r = wished;
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    // The rectangle is shrunk first, so the upper clamp bound is never below the lower one.
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() - r.height() + 1));
    return r;
}

QRect PopupWishedPlacement(const QRect &screen)
{
    // On a screen narrower than 1450 the left edge falls before the screen's;
    // PopupPlacementOnScreen then moves it back.
    return QRect(screen.left() + screen.width() - 1400 - 50, screen.top() + 50, 1400, screen.height() - 130);
}
