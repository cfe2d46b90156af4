#pragma once
// Title, contents and info pages.
#include <QRect>

#include "printing/printcontext.h"

// Each draws only when its page is selected; they set or clear ctx.pageReady.
void PrintTitlePage(PrintContext &ctx);
void PrintContents(PrintContext &ctx);
void PrintInfoPage(PrintContext &ctx);

// The design picture of the title page: whole pixels per cell and where it goes.
struct TitlePicture {
    int scale = 0;  // pixels per cell
    QRect rect;     // left, top, right, bottom as page coordinates (right and bottom exclusive)
};
TitlePicture TitlePictureGeometry(int pageWidth, int pageHeight, int cellsX, int cellsY, double cellFactorX,
                                  double cellFactorY);
// Rendering pixels per cell of the realistic title picture: 5 to 50, at most 5000 pixels a side.
int TitleRenderPixelSize(int scale, int cellsX, int cellsY, double cellFactorX, double cellFactorY);
// The contents page's layout picture of w x h fitted into the area, anchored top-left.
QRect FitContentsPicture(int w, int h, const QRect &area);
// The four design-data lines of the title page from the main window's design-size lines.
QStringList TitleDesignLines(const QString &paletteName, const QStringList &sizeLines);

// Tops of the title page's sub-title and web address lines: near the page's
// foot, or right below the comment and size lines where those reach down
// there (a landscape page is low), so no line is printed over another.
struct TitleFooter {
    int subTitleTop = 0;
    int urlTop = 0;
};
TitleFooter TitleFooterPlace(int pageHeight, int textBottom, int footerLineHeight);
