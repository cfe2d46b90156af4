#pragma once
// What the pages beside the design share: fonts in page units, texts placed by
// their top-left corner or centred, the page number and the footer line.
#include <QFont>
#include <QString>

#include "printing/printcontext.h"

class QPainter;
class QPaintDevice;

namespace extrapages {

inline const QColor kHeadingBlue(54, 95, 145);
inline const QColor kFooterBlue(79, 130, 190);

// A font of `points` as the page needs it (points on a printer, a pixel height on pictures).
QFont PageFont(const PrintContext &ctx, const QString &family, double points, bool bold = false);
// A font of `points` set directly: points x pixelsPerInch / 72 pixels on a picture.
QFont DirectPointFont(const PrintContext &ctx, const QString &family, double points, bool bold = false);

void TextAt(QPainter &canvas, int x, int y, const QString &text);
// Centred across the whole page at top y.
void CentredText(QPainter &canvas, int pageWidth, int y, const QString &text);
int TextHeight(const QFont &font, QPaintDevice *device, const QString &text = QStringLiteral("Ag"));

// The page number n/m (when page numbers are on) and, with withFooter, the footer line.
void PrintPageNumber(PrintContext &ctx, int n, bool withFooter);
void PrintCopyrightFooter(PrintContext &ctx);
void PrintCopyrightFooter(PrintContext &ctx, QPainter &canvas);
// The foot every extra page ends with: subtitle and address, the header and
// footer pictures, the right-hand logo and the copyright line; the page is then taken.
void FinishExtraPage(PrintContext &ctx);
// Sub-title and web address in footer blue at the left of the foot (info and series map pages).
void PrintSubTitleAndUrl(PrintContext &ctx);

// Where pages beside the design begin: the first entry of that kind, the
// current page record otherwise.
TMyPage FirstEntryOf(const PrintContext &ctx, TPrintStitches kind);

}  // namespace extrapages
