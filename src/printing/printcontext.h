#pragma once
// The state one print or page-picture run shares with its page renderers:
// where the current page is drawn, the layout, the document, the dialog's
// choices and the legend's running counters. The run owns it; renderers read
// it and advance the counters.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "palettes/usedcolors.h"
#include "printing/designpage.h"
#include "printing/pagelayout.h"
#include "printing/stitchsteps.h"

class QPainter;
class TStitch;
class DesignModel;

struct PrintContext {
    // Where the current page is drawn; replaced by newPage().
    QPainter *canvas = nullptr;
    TPreview *layout = nullptr;
    const TStitch *doc = nullptr;
    const DesignModel *model = nullptr;

    LayoutOptions options;          // what the layout was computed from
    DesignPageOptions designPage;   // drawing choices of design pages
    QImage finalBitmap;             // the design raster, one pixel per cell

    // Starts the next page (printer page or page picture) and returns its canvas.
    std::function<QPainter &()> newPage;
    // Lets the interface repaint during long pages (the progress window's step).
    std::function<void()> step;

    bool pageReady = true;  // the current page is blank, or nothing else follows it
    int pageCounter = 0;    // page-table entries visited, 1-based while visiting
    TMyPage current;        // the page-table entry being drawn

    TUsedColors printUsedColors;  // sorted for the legend by the run
    int legendIndex = 0;          // next legend row to place
    double sumLength = 0.0;       // thread length of the legend rows so far (cm)
    double sumPixel = 0.0;        // stitches of the legend rows so far

    // --- Read by the title, contents, info, labels, stitch-steps and series-map pages ---
    // The translation manager's lookup for the pages' own texts; unset: the English text.
    std::function<QString(const QString &)> translate;
    bool realOnTitlePage = false;          // "Real Preview on Title Page"
    double cellFactorX = 1.0;              // cell proportions: 1 x 1, knitting charts 1 x 0.7
    double cellFactorY = 1.0;
    QStringList designSizeLines;           // the main window's four design-size lines
    QImage layoutPreview;                  // the page-layout overview the contents page shows
    bool labelsWithNames = false;          // labels carry the colour name
    QList<TStitchListItem> stitchSteps;    // the stitch steps list of the layout
    // Labels: the paper in millimetres and the printer's unprintable margins
    // (left, top, right, bottom); an empty paper size means the page picture itself, no margins.
    double paperWidthMm = 0, paperHeightMm = 0;
    double printMarginLeftMm = 0, printMarginTopMm = 0, printMarginRightMm = 0, printMarginBottomMm = 0;
    QString tr(const QString &text) const { return translate ? translate(text) : text; }

    // Starts a new page when the current one already holds something.
    QPainter &ensureBlankPage()
    {
        if (!pageReady && newPage)
            canvas = &newPage();
        pageReady = true;
        return *canvas;
    }

    // Legend blocks: "Separate Symbols" of the legend, and the reduced copy of
    // the picture the design was converted from (shown above a side legend).
    bool separateSymbolsLegend = false;
    QImage originalPicture;
};
