#include "printing/extrapagefoot.h"

#include <QFontMetrics>
#include <QPainter>

#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "printing/pagepictures.h"
#include "printing/printunits.h"

using num::RoundInt;

namespace extrapages {

QFont PageFont(const PrintContext &ctx, const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    // The exporting flag and the layout's resolution decide how points become a canvas size.
    printunits::SetCanvasFontSize(font, points, ctx.designPage.exporting, ctx.layout->pixelsPerMmX,
                                  ctx.layout->pixelsPerInchX);
    return font;
}

QFont DirectPointFont(const PrintContext &ctx, const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    // On pictures, 12 points at 300 pixels per inch gives 50 pixels, and the size is at least 1.
    if (ctx.designPage.exporting)
        font.setPixelSize(std::max(1, RoundInt(points * ctx.layout->pixelsPerInchX / 72.0)));
    else
        font.setPointSizeF(points);
    return font;
}

void TextAt(QPainter &canvas, int x, int y, const QString &text)
{
    // drawText places text on its baseline, so adding the ascent turns y into the top of the text.
    canvas.drawText(QPoint(x, y + QFontMetrics(canvas.font(), canvas.device()).ascent()), text);
}

void CentredText(QPainter &canvas, int pageWidth, int y, const QString &text)
{
    const int w = QFontMetrics(canvas.font(), canvas.device()).horizontalAdvance(text);
    TextAt(canvas, (pageWidth - w) / 2, y, text);
}

// The text argument is not measured; the result is the font's line height on that device.
int TextHeight(const QFont &font, QPaintDevice *device, const QString &text)
{
    (void)text;
    // Point sizes grow with the device's resolution: measure where the text is drawn.
    return QFontMetrics(font, device).height();
}

void PrintPageNumber(PrintContext &ctx, int n, bool withFooter)
{
    QPainter &c = *ctx.canvas;
    const TPreview &l = *ctx.layout;
    // With page numbers off, only the footer can still be drawn.
    if (ctx.options.pageNumbers) {
        c.setFont(PageFont(ctx, QStringLiteral("Arial"), 12));
        c.setPen(Qt::black);
        const QString text = ctx.tr(QStringLiteral("Page")) + QStringLiteral(": %1/%2").arg(n).arg(l.pageNumber);
        const QFontMetrics fm(c.font(), c.device());
        const int cx = fm.horizontalAdvance(text), cy = fm.height();
        // pagewidthReal - (pagewidthReal + cx) / 2 centres the text: a page 2480 wide with text
        // 200 wide gives x 1140. The text's middle sits 5 mm above the bottom border.
        TextAt(c, l.pagewidthReal - (l.pagewidthReal + cx) / 2,
               l.pageheightReal - RoundInt(5 * l.pixelsPerMmX) - l.borderBottom - cy / 2, text);
    }
    if (withFooter)
        PrintCopyrightFooter(ctx);
}

void PrintCopyrightFooter(PrintContext &ctx)
{
    if (ctx.canvas)
        PrintCopyrightFooter(ctx, *ctx.canvas);
}

void PrintCopyrightFooter(PrintContext &ctx, QPainter &c)
{
    if (!ctx.doc)
        return;
    const TPreview &l = *ctx.layout;
    const QString &text = ctx.doc->PrintSettings.CopyRightText;
    if (text.isEmpty())
        return;
    c.setFont(PageFont(ctx, QStringLiteral("Arial"), 7));
    c.setPen(Qt::black);
    const QFontMetrics fm(c.font(), c.device());
    const int cx = fm.horizontalAdvance(text), cy = fm.height();
    // Export pictures get a fixed 2-pixel offset; printers get 2 mm in device pixels.
    const int d = ctx.designPage.exporting ? 2 : RoundInt(2 * l.pixelsPerMmX);
    TextAt(c, l.pagewidthReal - (l.pagewidthReal + cx) / 2, l.pageheightReal + d - cy - l.borderBottom, text);
}

void PrintSubTitleAndUrl(PrintContext &ctx)
{
    QPainter &c = *ctx.canvas;
    const TPreview &l = *ctx.layout;
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 11, true));
    c.setPen(kFooterBlue);
    const int x = RoundInt(0.1 * l.pagewidthReal);
    // Positions are fractions of the page: 10 % from the left, and 88.9 % and 91 % down.
    TextAt(c, x, RoundInt(0.889 * l.pageheightReal), ctx.tr(ctx.doc->SubTitle));
    TextAt(c, x, RoundInt(0.91 * l.pageheightReal), ctx.doc->PrintSettings.Url);
    // The pen goes back to black so later drawing is not in footer blue.
    c.setPen(Qt::black);
}

TMyPage FirstEntryOf(const PrintContext &ctx, TPrintStitches kind)
{
    for (const TMyPage &p : ctx.layout->mypages)
        if (p.PrintStitches == kind)
            return p;
    // When no record of that kind exists, the current page record is returned.
    return ctx.current;
}

}  // namespace extrapages

void extrapages::FinishExtraPage(PrintContext &ctx)
{
    using namespace extrapages;
    QPainter &c = *ctx.canvas;
    const TPreview &l = *ctx.layout;
    PrintSubTitleAndUrl(ctx);
    const PagePictureSettings pictures = PagePicturesOf(ctx);
    DrawHeaderFooterPicture(c, l, pictures, false);
    // The logo sits at 13 % of the page height, rounded half up.
    DrawLogoRight(c, l, pictures, int(num::Trunc(0.13 * l.pageheightReal + 0.5)));
    PrintCopyrightFooter(ctx);
    // Cleared only after every piece of the foot has been drawn.
    ctx.pageReady = false;
}
