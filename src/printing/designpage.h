#pragma once
// Draws design pages of the layout on any page canvas: frame, title line,
// cells with symbols, quarter stitches, grid with ruler, back stitches,
// Rhodes stitches, French knots and the page number.
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

#include "document/base/types.h"
#include "printing/pagelayout.h"

class QPainter;
class QImage;
class TStitch;
class DesignModel;

// The dialog's drawing choices for design pages.
struct DesignPageOptions {
    bool useColors = true;
    bool printGrid = true;
    bool printSymbols = true;
    bool printSymbolVariants = true;
    bool backStitches = true;
    bool rhodes = true;
    bool backSymbol = true;
    bool cmyk = false;
    bool useSymbolBackgroundColors = false;
    bool coloredSymbolsOnWhite = false;
    bool roundDiamonds = false;
    bool light = false;
    bool mysteryBackground = false;
    bool printRuler = true;
    bool designFrame = false;
    int colorFrameMode = 1;
    TColor designFrameColor = TColor::fromRgb(200, 200, 200);
    bool patternKeeper = false;
    bool designWithTitleCom = false;
    bool border = false;
    bool pageNumbers = true;
    int seriesFilter = -1;  // a colour-series marker, negative for all
    bool exporting = true;
    QString pageWord = QStringLiteral("Page");  // the caller hands in its translation
    // Called per back stitch (kind 0), Rhodes stitch (1) and French knot (2)
    // drawn, so a progress window can follow long pages; done == total ends a kind.
    std::function<void(int kind, int done, int total)> elementProgress;
};

// Which pen a grid line of this row or column number gets.
enum class GridLineClass { Thick, Medium, Thin };
GridLineClass GridLineClassOf(int number);

class DesignPagePainter {
public:
    DesignPagePainter(QPainter &canvas, const TPreview &layout, const TStitch &doc, const DesignModel &model,
                      const DesignPageOptions &options);

    // The whole design page: opening steps, content, page end.
    void PrintDesignPage(const TMyPage &page);
    // The three phases, for a run that places the legend between them. The
    // callbacks draw the design pages' header and footer pictures and the logo.
    void PrintOpeningSteps(const TMyPage &page, const std::function<void()> &headerFooter = {});
    void PrintDesignContent(const TMyPage &page);
    void PrintPageEnd(const TMyPage &page, const std::function<void()> &logo = {});

    void PrintGridAndRuler(const TMyPage &page);
    void PrintBackStitchLine(const TMyPage &page, const TBackStitch &stitch, bool useGivenColor, TColor givenColor,
                             bool firstOfShape);
    void PrintFrenchKnot(const TMyPage &page, const TFrenchKnot &knot);
    void PrintColorFrame(const TMyPage &page, TColor color);
    void PrintPageNumber(int n, int total);

    // Grid origin and page area (design pixels) of a page.
    QPoint gridOrigin(const TMyPage &page) const;
    QRect pageArea(const TMyPage &page) const;  // left, top, right, bottom in the four sides
    QPoint halfCellPoint(QPoint halfCells) const;

private:
    void drawTitleLine();
    void drawFullStitches(const TMyPage &page);
    void drawQuarterStitches(const TMyPage &page);
    bool seriesPasses(TColor key) const;
    TColor corrected(TColor c) const;
    const TColorInfo *entryOf(TColor key) const;
    bool symbolFor(const TColorInfo *e, QString &symbol) const;
    void drawTextTopLeft(int x, int y, const QString &text);

    QPainter &m_canvas;
    const TPreview &m_layout;
    const TStitch &m_doc;
    const DesignModel &m_model;
    const DesignPageOptions &m_opt;
    QPoint m_prevEnd{-1, -1};
    TColor m_prevColor;
    bool m_hasPrev = false;
};
