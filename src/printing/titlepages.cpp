/*
 * Draws the title, contents and info pages from a PrintContext that carries the painter, page
 * layout, document and design model. The title page puts its header, title, design picture,
 * comment lines, design-data lines and footer at fixed fractions of the page height. Its geometry
 * is worked out by free functions on plain numbers, apart from any painting. The title and
 * contents pages draw on the canvas already open. The info page claims its own page through
 * ensureBlankPage and closes it with FinishExtraPage.
 */
#include "printing/titlepages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "document/palettes/palettecatalogue.h"
#include "preview/realrenderer.h"
#include "printing/extrapagefoot.h"
#include "printing/pagepictures.h"

using namespace extrapages;
using num::RoundInt;
using num::Trunc;

// The picture's longer side must fit into A, 52.8% of the page height. The scale is A / longer in
// integer division, so it is 0 when the design is wider than A in pixels. Example: page 800 x
// 1000, 100 x 50 cells, factors 1: A = 528, scale 5, picture 500 x 250, left (800 - 500) / 2 =
// 150.
TitlePicture TitlePictureGeometry(int pageWidth, int pageHeight, int cellsX, int cellsY, double fx, double fy)
{
    TitlePicture t;
    const int A = RoundInt(0.528 * pageHeight);
    const int w = RoundInt(cellsX * fx), h = RoundInt(cellsY * fy);
    const int longer = std::max(w, h);
    t.scale = longer > 0 ? A / longer : 0;
    const int s = t.scale;
    // S is the side of a square that starts at 18.4% of the height; the picture is centred
    // vertically in it. With the numbers above, S = 500 and top = 184 + (500 - 250) / 2 = 309, so
    // a wide design sits lower than a tall one.
    const int S = RoundInt(s * std::max(cellsX * fx, cellsY * fy));
    const int left = RoundInt(pageWidth - s * fx * cellsX) / 2;
    const int top = RoundInt(0.184 * pageHeight) + (S - RoundInt(cellsY * s * fy)) / 2;
    t.rect = QRect(QPoint(left, top),
                   QPoint(left + RoundInt(cellsX * s * fx) - 1, top + RoundInt(cellsY * s * fy) - 1));
    return t;
}

// Starts from the scale times each cell factor, truncated. It shrinks an axis whose rendered side
// would pass 5000 pixels, clamps each axis to 5..50 and takes the smaller one. Example: scale 30,
// 300 cells across, fx 1: 9000 > 5000, so px = trunc(5000 / 300) = 16.
int TitleRenderPixelSize(int s, int cellsX, int cellsY, double fx, double fy)
{
    int px = int(Trunc(s * fx)), py = int(Trunc(s * fy));
    if (cellsX * px * fx > 5000)
        px = int(Trunc(5000 / (cellsX * fx)));
    if (cellsY * py * fy > 5000)
        py = int(Trunc(5000 / (cellsY * fy)));
    px = std::clamp(px, 5, 50);
    py = std::clamp(py, 5, 50);
    return std::min(px, py);
}

// Compares the picture's height/width ratio r with the area's ratio q. A relatively wider picture
// takes the full width, a taller one the full height, and both are anchored at the top-left.
// Example: 1200 x 800 into 600 x 600: r 0.667 <= q 1, giving 600 x 400. A zero or negative size
// gives an empty rectangle.
QRect FitContentsPicture(int w, int h, const QRect &area)
{
    if (w <= 0 || h <= 0)
        return {};
    const int L = area.left(), T = area.top(), R = area.right() + 1, B = area.bottom() + 1;
    const double r = double(h) / w, q = double(B - T) / (R - L);
    if (r <= q)
        return QRect(QPoint(L, T), QPoint(R - 1, T + RoundInt((R - L) * r) - 1));
    return QRect(QPoint(L, T), QPoint(L + RoundInt((B - T) / r) - 1, B - 1));
}

// sizeLines.value gives an empty string for a missing entry, so the result always has four lines.
// The first three always carry the "Aida " prefix; the fourth stays empty instead of reading "Aida
// " alone.
QStringList TitleDesignLines(const QString &paletteName, const QStringList &sizeLines)
{
    const QString aida = QStringLiteral("Aida ");
    QStringList lines;
    lines << paletteName + QStringLiteral(", ") + aida + sizeLines.value(0);
    lines << aida + sizeLines.value(1) << aida + sizeLines.value(2);
    const QString fourth = sizeLines.value(3);
    lines << (fourth.isEmpty() ? QString() : aida + fourth);
    return lines;
}

TitleFooter TitleFooterPlace(int pageHeight, int textBottom, int footerLineHeight)
{
    TitleFooter f;
    const int sub = RoundInt(0.88 * pageHeight), url = RoundInt(0.9 * pageHeight);
    f.subTitleTop = std::max(sub, textBottom);
    f.urlTop = f.subTitleTop + std::max(url - sub, footerLineHeight);
    return f;
}

namespace {

// The alpha is dropped, so every cell is filled opaque.
QColor cellColor(quint32 raw) { return QColor(qRed(raw), qGreen(raw), qBlue(raw)); }

void drawTitleCells(PrintContext &ctx, const TitlePicture &t)
{
    QPainter &c = *ctx.canvas;
    const StitchRaster &r = ctx.model->FinalBitmap;
    const double s = t.scale, fx = ctx.cellFactorX, fy = ctx.cellFactorY;
    const int left = t.rect.left(), top = t.rect.top();
    c.save();
    c.setPen(Qt::NoPen);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Both corners come from truncated positions of x and x + 1, so neighbouring cells
            // share edges and leave no gaps with fractional factors or scales.
            const QPoint a(int(Trunc(x * s * fx + left)), int(Trunc(y * s * fy + top)));
            const QPoint b(int(Trunc((x + 1) * s * fx + left)), int(Trunc((y + 1) * s * fy + top)));
            c.fillRect(QRect(a, QSize(b.x() - a.x(), b.y() - a.y())), cellColor(r.at(x, y)));
        }
    c.restore();
}

void drawTitlePicture(PrintContext &ctx, const TitlePicture &t)
{
    const StitchRaster &r = ctx.model->FinalBitmap;
    const double s = t.scale, fx = ctx.cellFactorX, fy = ctx.cellFactorY;
    // The target spans the same truncated extent that drawTitleCells fills, so both picture kinds
    // cover the same area.
    const QRect target(QPoint(t.rect.left(), t.rect.top()),
                       QPoint(int(Trunc(r.width * s * fx + t.rect.left())), int(Trunc(r.height * s * fy + t.rect.top()))));
    RealPreviewRenderer renderer;
    renderer.RealPreviewPixelSize = TitleRenderPixelSize(t.scale, r.width, r.height, fx, fy);
    renderer.DrawBitmap(PreviewSourceOf(*ctx.doc, *ctx.model, fy != 1.0 ? 1 : 0));
    DrawPictureOnWhite(*ctx.canvas, renderer.picture(), target);
}

// The title page alone completes the output only when no other page kind is selected.
bool otherPageKindChecked(const LayoutOptions &o)
{
    return o.design || o.legend || o.stitchList || o.info || o.contents || o.labels || o.colorSeriesMap;
}

}  // namespace

void PrintTitlePage(PrintContext &ctx)
{
    // The whole page is skipped unless the title page is selected and the canvas, layout, document
    // and model are all present.
    if (!ctx.options.title || !ctx.canvas || !ctx.layout || !ctx.doc || !ctx.model)
        return;
    QPainter &c = *ctx.canvas;
    const TPreview &l = *ctx.layout;
    const int H = l.pageheightReal, W = l.pagewidthReal;
    c.setBackground(Qt::white);
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 28, true));
    c.setPen(kHeadingBlue);
    CentredText(c, W, RoundInt(0.13 * H), ctx.doc->PrintSettings.TitlePageHeader);
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 20, true));
    CentredText(c, W, RoundInt(0.71 * H), ctx.tr(ctx.doc->Title));

    // The geometry is computed before the header/footer pictures and logo are drawn, and the
    // design picture is painted over them.
    const TitlePicture t = TitlePictureGeometry(W, H, ctx.model->width(), ctx.model->height(), ctx.cellFactorX,
                                                ctx.cellFactorY);
    const PagePictureSettings pictures = PagePicturesOf(ctx);
    DrawHeaderFooterPicture(c, l, pictures, false);
    DrawLogoCenter(c, l, pictures, RoundInt(0.125 * H));
    if (ctx.realOnTitlePage)
        drawTitlePicture(ctx, t);
    else
        drawTitleCells(ctx, t);

    // Comment and data lines start at 74.8% of the height, one body line height apart.
    const int C = RoundInt(0.748 * H);
    const QFont body = PageFont(ctx, QStringLiteral("Calibri"), 11);
    c.setFont(body);
    c.setPen(Qt::black);
    const int L1 = TextHeight(body, c.device());
    // At most three comment lines are printed; the rest are dropped.
    const int n = std::min<int>(ctx.doc->comment.size(), 3);
    for (int i = 0; i < n; ++i)
        CentredText(c, W, C + i * L1, ctx.doc->comment.at(i));
    const QStringList data = TitleDesignLines(GetFullPaletteNameWithoutVersion(ctx.doc->colorsname()),
                                              ctx.designSizeLines);
    int lines = n;
    for (int i = 0; i < data.size(); ++i) {
        CentredText(c, W, C + n * L1 + i * L1, data.at(i));
        if (!data.at(i).isEmpty())
            lines = n + i + 1;
    }

    const QFont foot = PageFont(ctx, QStringLiteral("Calibri"), 11, true);
    c.setFont(foot);
    c.setPen(kFooterBlue);
    const TitleFooter f = TitleFooterPlace(H, C + lines * L1, TextHeight(foot, c.device()));
    CentredText(c, W, f.subTitleTop, ctx.tr(ctx.doc->SubTitle));
    CentredText(c, W, f.urlTop, ctx.tr(ctx.doc->PrintSettings.Url));
    c.setPen(Qt::black);
    // Marks the page ready when the title is the only page kind, so the caller can end the output
    // there.
    ctx.pageReady = !otherPageKindChecked(ctx.options);
}

void PrintContents(PrintContext &ctx)
{
    // There is no check of the options here; the page draws whenever canvas and layout exist.
    if (!ctx.canvas || !ctx.layout)
        return;
    QPainter &c = *ctx.canvas;
    const TPreview &l = *ctx.layout;
    int L = l.borderLeft, T = l.borderTop;
    const int R = L + l.pagewidth;
    int B = T + l.pageheight;
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 28, true));
    c.setPen(kHeadingBlue);
    TextAt(c, L, T, ctx.tr(QStringLiteral("Contents")));
    c.setPen(Qt::black);
    // The picture area starts 24 mm below the heading's top and ends 12 mm above the page's foot.
    // A missing overview or a collapsed area leaves only the heading.
    T = RoundInt(T + 24 * l.pixelsPerMmY);
    B = RoundInt(B - 12 * l.pixelsPerMmY);
    if (ctx.layoutPreview.isNull() || R <= L || B <= T)
        return;
    const QRect fit = FitContentsPicture(ctx.layoutPreview.width(), ctx.layoutPreview.height(),
                                         QRect(QPoint(L, T), QPoint(R - 1, B - 1)));
    DrawPictureOnWhite(c, ctx.layoutPreview, QRect(fit.topLeft(), fit.bottomRight() + QPoint(1, 1)));
}

namespace {

// Picture export writes the info text as plain lines, one below the other.
void writePlainLines(QPainter &c, const QTextDocument &doc, const QRect &r)
{
    // Each block is split at U+2028, which QTextDocument uses for line breaks inside a block.
    // Drawing stops at the first line that would cross the bottom, and the trimmed lines lose
    // their indentation.
    int y = r.top();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QStringList lines = b.text().split(QChar(0x2028));
        for (const QString &raw : lines) {
            const int h = QFontMetrics(c.font(), c.device()).height();
            if (y + h > r.bottom() + 1)
                return;
            TextAt(c, r.left(), y, raw.trimmed());
            y += h;
        }
    }
}

}  // namespace

void PrintInfoPage(PrintContext &ctx)
{
    // A page needs either a canvas or a newPage callback, because ensureBlankPage makes one when
    // needed.
    if (!ctx.options.info || (!ctx.canvas && !ctx.newPage) || !ctx.layout || !ctx.doc)
        return;
    // The entry set here supplies xOffcetPx, the page's left edge used for the heading and the
    // text rectangle.
    ctx.current = FirstEntryOf(ctx, psBookFooter);
    QPainter &c = ctx.ensureBlankPage();
    const TPreview &l = *ctx.layout;
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 28, true));
    c.setPen(kHeadingBlue);
    const int x0 = ctx.current.xOffcetPx;
    TextAt(c, x0, l.borderTop, ctx.tr(QStringLiteral("Info")));
    c.setPen(Qt::black);
    // The text keeps 5 mm from each side, starts 18 mm below the top border and ends 28 mm above
    // the bottom.
    const QRect text(QPoint(RoundInt(x0 + 5 * l.pixelsPerMmX), RoundInt(l.borderTop + 18 * l.pixelsPerMmY)),
                     QPoint(RoundInt(x0 + l.pagewidth - 5 * l.pixelsPerMmX) - 1,
                            RoundInt(l.borderTop + l.pageheight - 28 * l.pixelsPerMmY) - 1));
    TRichTextDocument info;
    SetRichEditText(info, ctx.doc->PrintSettings.BookInfo);
    // An empty rectangle skips the text, but the page is still finished.
    if (text.width() > 0 && text.height() > 0) {
        if (ctx.designPage.exporting) {
            c.setFont(PageFont(ctx, QStringLiteral("Arial"), 14));
            writePlainLines(c, info, text);
        } else {
            // Laid out at the page's own resolution and cut at the rectangle.
            info.documentLayout()->setPaintDevice(c.device());
            // A fixed width with height -1 lets the layout grow freely; drawContents clips what
            // falls below the rectangle.
            info.setPageSize(QSizeF(text.width(), -1));
            c.save();
            c.translate(text.topLeft());
            info.drawContents(&c, QRectF(0, 0, text.width(), text.height()));
            c.restore();
        }
    }
    FinishExtraPage(ctx);
}
