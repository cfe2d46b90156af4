#pragma once
// Draws design pages of the layout on any page canvas: frame, title line,
// cells with symbols, quarter stitches, grid with ruler, back stitches,
// Rhodes stitches, French knots and the page number.
#include <QPoint>
#include <QRect>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "document/base/types.h"
#include "printing/pagelayout.h"

class QPainter;
class QImage;
struct TSymbolVariantInfo;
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
    bool legendSize = false;  // "Key size corresponds to Design size": the logo ends at the design's right edge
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

// The design raster as a picture, one pixel per cell.
QImage DesignRasterImage(const DesignModel &model);

// The head lines "Title on design page" writes on the first design page:
// the title (else the file name without folder and extension), then the
// comment's first line with the palette, or the palette with the design's
// size line (cells cellFactorY as high as wide); and their font.
QStringList DesignHeadLines(const TStitch &doc, const DesignModel &model, double cellFactorY);
QFont DesignHeadFont(const TPreview &layout, bool exporting);
// The width a page picture needs inside its border for the options' head
// lines at their font's size: the widest line, and beside a line that
// reaches down to the logo, the logo and 1 mm between. 0 without head lines
// or on a printer.
int DesignHeadLinesRoom(const TPreview &layout, const LayoutOptions &o);

// Which pen a grid line of this row or column number gets.
enum class GridLineClass { Thick, Medium, Thin };
GridLineClass GridLineClassOf(int number);

class DesignPagePainter {
public:
    DesignPagePainter(QPainter &canvas, const TPreview &layout, const TStitch &doc, const DesignModel &model,
                      const DesignPageOptions &options);

    // The whole design page: opening steps, content, page end.
    void PrintDesignPage(const TMyPage &page);
    // The three phases, for a run that places the legend between them: the
    // frame or mystery background, the design pages' header and footer
    // pictures and the title line; the cells and layers; the page number and,
    // on the first page, the logo.
    void PrintOpeningSteps(const TMyPage &page);
    void PrintDesignContent(const TMyPage &page);
    void PrintPageEnd(const TMyPage &page);

    void PrintGridAndRuler(const TMyPage &page);
    void PrintBackStitchLine(const TMyPage &page, const TBackStitch &stitch, bool useGivenColor, TColor givenColor,
                             bool firstOfShape);
    void PrintFrenchKnot(const TMyPage &page, const TFrenchKnot &knot);
    void PrintColorFrame(const TMyPage &page, TColor color);
    // The frame continues the design's edge colours, blurred; picture: one pixel per cell.
    void PrintAmbientFrame(const TMyPage &page, const QImage &picture);
    void PrintMysteryBackground(const TMyPage &page);
    // Where the first page's logo goes (empty when no logo is printed); the
    // loaded picture goes to logo when given.
    QRect logoRect(const TMyPage &page, QImage *logo = nullptr) const;
    void PrintPageNumber(int n, int total);

    // Grid origin and page area (design pixels) of a page.
    QPoint gridOrigin(const TMyPage &page) const;
    QRect pageArea(const TMyPage &page) const;  // left, top, right, bottom in the four sides
    QPoint halfCellPoint(QPoint halfCells) const;
    // The design's right and bottom edges of the grid of a page (exclusive).
    QRect gridRect(const TMyPage &page) const;

private:
    void drawTitleLine(const TMyPage &page);
    // The two title lines of the first page (none unless "Title on design
    // page"), their font, and where the wider one ends, 1 mm added (the page's
    // left edge without title lines).
    QStringList titleLines() const;
    QFont titleFont() const;
    int titleLinesRight() const;
    void drawFullStitches(const TMyPage &page);
    void drawQuarterStitches(const TMyPage &page);
    bool seriesPasses(TColor key) const;
    TColor corrected(TColor c) const;
    // What a full or quarter cell of colour k (entry e, may be null) is filled with.
    TColor fillColor(TColor k, const TColorInfo *e) const;
    const TColorInfo *entryOf(TColor key) const;
    bool symbolFor(const TColorInfo *e, QString &symbol) const;
    void drawTextTopLeft(int x, int y, const QString &text);
    // The symbol-variant mark of entry e, when variants are printed, with
    // its top-left at `at`; background: what an automatic colour contrasts with.
    bool variantOf(const TColorInfo *e, TSymbolVariantInfo &variant) const;
    void drawVariant(const TColorInfo *e, const TSymbolVariantInfo &variant, QPoint at, int height, TColor background);

    QPainter &m_canvas;
    const TPreview &m_layout;
    const TStitch &m_doc;
    const DesignModel &m_model;
    const DesignPageOptions &m_opt;
    QPoint m_prevEnd{-1, -1};
    TColor m_prevColor;
    bool m_hasPrev = false;
};
