#pragma once
// Where every page of a print or page-picture run goes: page geometry in
// target pixels, sizes of cells, legend cells and bands, and the page table.
// The options come in a plain struct so the layout needs no dialog.
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "document/base/types.h"
#include "document/settings/printsettings.h"

enum TPrintStitches {
    psCrossStitchOnly,
    psBackStitchOnly,
    psBoth,
    psBookHeader,
    psBookFooter,
    psStitchList,
    psContents,
    psLabels,
    psColorSeriesMap
};

struct TMyPage {
    TPrintStitches PrintStitches = psBoth;
    int pageNum = 0;
    bool keysOnly = false;
    bool hasKeys = false;
    bool isLeft = false;
    bool isTop = false;
    int xOffcetPx = 0;
    int yOffcetPx = 0;
    int cellsX = 0;
    int cellsY = 0;
    int cellXFirst = 0;
    int cellXLast = 0;
    int cellYFirst = 0;
    int cellYLast = 0;
    int keyOffset = 0;
    int keycount = 0;
    int keycols = 0;
    int keyFirst = 0;
    int KeyRestart = 0;
    bool LastLegendPage = false;
};

// A page position (column, row); positions sort by row, then column: the
// order in which pages are numbered and produced.
struct PagePos : QPoint {
    PagePos() = default;
    PagePos(const QPoint &p) : QPoint(p) {}
    PagePos(int column, int row) : QPoint(column, row) {}
    friend bool operator<(const PagePos &a, const PagePos &b)
    {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    }
};
using PageTable = QMap<PagePos, TMyPage>;

// Everything the layout reads: the dialog's choices, the profile's print
// settings and the few facts it needs about the design.
struct LayoutOptions {
    // Target. Export: pictures of exportWidth x exportHeight at dpi. Printer:
    // the printable area in device pixels at printerDpiX/Y.
    bool exportMode = true;
    int dpi = 300;
    int exportWidth = 2480;
    int exportHeight = 3508;
    int jpegGrid100 = 3000;  // export cell size in hundredths of a pixel
    // Cell proportions: 1 x 1, knitting charts 1 x 0.7 (the height shrinks).
    double cellFactorX = 1.0, cellFactorY = 1.0;
    int printerWidthPx = 0;
    int printerHeightPx = 0;
    int printerDpiX = 600;
    int printerDpiY = 600;
    double gridMm = 2.54;  // printer cell size

    // Page content switches.
    bool design = true;
    bool legend = true;
    bool title = false;
    bool stitchList = false;
    bool info = false;
    bool contents = false;
    bool labels = false;
    bool colorSeriesMap = false;
    bool backStitchesSeparate = false;
    bool border = false;
    TBorderRect borderMm;  // mm
    bool pageNumbers = true;
    bool designWithTitleCom = false;
    bool legendSize = false;        // "Key size corresponds to Design size"
    bool showLegendPicture = false;
    bool patternKeeper = false;
    // The first design page's head lines (DesignHeadLines), written while
    // designWithTitleCom is set: a fitted page picture makes room for them.
    QStringList headLines;
    bool simpleLegend = false;
    bool keysWithNames = true;
    bool printRuler = true;
    bool rulerOnEveryPage = false;
    bool designFrame = false;
    TLegendPosition position = pBottom;

    // Sizes from the profile.
    int legendSymbolSize = 5;  // mm
    int legendDistanceMm = 5;
    int frameMm = 0;
    double logoHeightMm = 0;   // 0: no logo
    double logoAspect = 0;     // logo picture height / width
    int thickLines = 3, mediumLines = 2, thinLines = 1;  // export px; printer 1/100 mm
    int backstitchLines = 50;  // 1/100 mm
    int symbolSize = 80;       // percent of the cell
    int labelGridHor = 3, labelGridVert = 8;

    // The design.
    int imageWidth = 0;
    int imageHeight = 0;
    int usedColors = 0;
    bool hasBackLayer = false;  // back stitches, Rhodes or French knots
    int stitchStepsEntries = 0;
};

class TPreview {
public:
    // Recomputes everything from the options. Returns an empty string, or the
    // message why no layout was made (a page too small for one cell or key).
    QString calc(const LayoutOptions &o);

    PageTable mypages;
    bool RulerOnEveryPage = false;

    int pagewidth = 0, pageheight = 0;
    int pagewidthReal = 0, pageheightReal = 0;
    int pagewidthmm = 0, pageheightmm = 0;
    int pixelsPerInchX = 0, pixelsPerInchY = 0;
    double pixelsPerMmX = 0, pixelsPerMmY = 0;
    QRect inlineBorderPX;  // left, top, right, bottom widths in the four sides
    int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;

    double gridX = 0, gridY = 0;
    double gridWidthPx = 0, gridHeightPx = 0;
    double cellFactorX = 1.0, cellFactorY = 1.0;  // the options' cell proportions
    double ThickLinesPx = 0, MediumLinesPx = 0, ThinLinesPx = 0;
    int BackStitchLinesPx = 0;
    int SymbolSizePX = 0;
    int titleHeightPx = 0, CommentHeightPx = 0;
    int titleHeightLegendPx = 0, CommentHeightLegendPx = 0;
    int LogoHeightPrevPx = 0, LogoWidthPrevPx = 0;
    int RulerBorderPx = 0, RulerBorderRightBottomPx = 0;
    int LegendDistance = 0;
    int keyWidthPx = 0, keyHeightPx = 0;
    int keyPictureSizeXPx = 0, keyPictureSizeYPx = 0;
    int keyColsPerLegendPage = 0, keyRowsPerPage = 0;
    int hpages = 0, vpages = 0, hpagesreal = 0, totalpages = 0;
    int pageNumber = 0;
    // Set by calc when used colours exist but not one legend row fits where
    // the legend goes: the message names what did not fit; empty otherwise.
    QString legendProblem;
    // Why: not one legend cell fits across the room the legend gets, or not
    // one row of cells (with its header) fits down. A legend cell is drawn
    // whole or not at all, so then the legend is left out.
    bool legendTooNarrow = false, legendTooLow = false;
    int stitchesColCountPerPage = 0, stitchesRowCountPerPage = 0, stitchesPagesCount = 0;

    int headHeight() const;
    int legendHeadHeight() const;

private:
    void geometry(const LayoutOptions &o);
    void sizes(const LayoutOptions &o);
    int firstPageKeys(const LayoutOptions &o, const TMyPage &p) const;
    int columnZeroKeys(const LayoutOptions &o, const TMyPage &p) const;
    int furtherColumnKeys(const LayoutOptions &o, const TMyPage &p, int left) const;
    int legendRowWidth(const LayoutOptions &o) const;
    int legendPageKeys(const LayoutOptions &o) const;
    int legendRoomAcross(const LayoutOptions &o) const;
    bool legendRoomDown(const LayoutOptions &o, const TMyPage &first, int needed) const;
    void allocateLegend(const LayoutOptions &o, TPrintStitches kind, int needed, int keyCounter, int &H, int &V);
    void addExtraPages(const LayoutOptions &o, int H, int V);
    void filter(const LayoutOptions &o);
};
