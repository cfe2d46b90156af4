/*
 * Draws the color series map page: the design again, each stitch in the map color of the color
 * series its color belongs to, with a legend of the series in use. SeriesMapColorOf resolves one
 * stitch color. CollectSeriesLegend walks the stitches in the order forEachStitchColor gives and
 * keeps each series once, in first-seen order. PrintColorSeriesMap lays out the title, map and
 * legend inside the page's borders, draws full and quarter cells, lines, knots, frame and ticks,
 * then passes the page to FinishExtraPage.
 */
#include "printing/seriesmap.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include "document/base/numeric.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "printing/extrapagefoot.h"
#include "printing/labelpages.h"
#include "printing/pagepictures.h"

using namespace extrapages;
using num::RoundInt;
using num::Trunc;

TColor SeriesMapColorOf(const TStitch &doc, const std::vector<TSeriesItem> &series, TColor key)
{
    // Silver is used when a color is missing from the document's list or its series marker names
    // no known series.
    const TColor silver = TColor::fromRgb(192, 192, 192);
    const TColorInfo *e = doc.Colors.find(ColorKey(key));
    if (!e)
        return silver;
    TSeriesItem item;
    if (!FindColorSeriesById(series, e->colorSeriesMarker, item))
        return silver;
    return KeyColor(item.MapColor);
}

namespace {

// The keys of every stitch in legend order, each handed to `visit`.
template <typename F> void forEachStitchColor(const TStitch &doc, const DesignModel &model, F visit)
{
    // The order is full stitches then quarter stitches, row by row, followed by back stitches,
    // rhodes (null entries skipped) and French knots. A color is visited once per stitch,
    // duplicates included.
    const quint32 bg = doc.BackGroundColor.value;
    for (const StitchRaster *r : {&model.FinalBitmap, &model.QBitmap})
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x)
                if (r->at(x, y) != bg)
                    visit(KeyColor(CellToKey(r->at(x, y))));
    for (const TBackStitch &b : model.DesignBackStitches)
        visit(KeyColor(ColorKey(b.Color)));
    for (const TRhodePtr &rh : model.DesignRhodes)
        if (rh)
            visit(KeyColor(ColorKey(rh->color)));
    for (const TFrenchKnot &k : model.DesignFrenchKnots)
        visit(KeyColor(ColorKey(k.Color)));
}

}  // namespace

QList<TSeriesLegendItem> CollectSeriesLegend(const TStitch &doc, const DesignModel &model,
                                             const std::vector<TSeriesItem> &series)
{
    QList<TSeriesLegendItem> list;
    QHash<int, int> index;
    forEachStitchColor(doc, model, [&](TColor key) {
        const TColorInfo *e = doc.Colors.find(ColorKey(key));
        // Marker 0 means the color has no series. The index keeps only the first stitch seen for
        // each marker.
        if (!e || e->colorSeriesMarker == 0 || index.contains(e->colorSeriesMarker))
            return;
        TSeriesItem item;
        if (!FindColorSeriesById(series, e->colorSeriesMarker, item))
            return;
        index.insert(e->colorSeriesMarker, int(list.size()));
        list.append({e->colorSeriesMarker, item});
    });
    return list;
}

namespace {

QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

struct MapGeometry {
    // z is pixels per design cell and (ox, oy) is the map's top-left corner. at() takes half-cell
    // coordinates, hence z / 2: at z = 10, the point (4, 6) lands at (ox + 20, oy + 30).
    double z = 1;
    int ox = 0, oy = 0;
    QPoint at(double hx, double hy) const { return QPoint(ox + RoundInt(hx * z / 2), oy + RoundInt(hy * z / 2)); }
};

}  // namespace

void PrintColorSeriesMap(PrintContext &ctx)
{
    // Nothing is drawn unless the option is on, a painter or a page callback exists, and layout,
    // document and model are all present.
    if (!ctx.options.colorSeriesMap || (!ctx.canvas && !ctx.newPage) || !ctx.layout || !ctx.doc || !ctx.model)
        return;
    const TPreview &l = *ctx.layout;
    const TStitch &doc = *ctx.doc;
    const DesignModel &model = *ctx.model;
    // ctx.current is set before the page is begun; xOffcetPx is read from it below.
    ctx.current = FirstEntryOf(ctx, psColorSeriesMap);
    QPainter &c = ctx.ensureBlankPage();
    // Pen, brush and font changes are confined between save and restore, so they do not carry into
    // FinishExtraPage.
    c.save();
    const std::vector<TSeriesItem> series = GetAllColorSeries();
    const QList<TSeriesLegendItem> legend = CollectSeriesLegend(doc, model, series);
    auto mmX = [&](double mm) { return std::max(1, RoundInt(mm * l.pixelsPerMmX)); };
    auto mmY = [&](double mm) { return std::max(1, RoundInt(mm * l.pixelsPerMmY)); };

    const double xo = ctx.current.xOffcetPx;
    c.setFont(PageFont(ctx, QStringLiteral("Calibri"), 28, true));
    c.setPen(kHeadingBlue);
    TextAt(c, RoundInt(xo), l.borderTop, ctx.tr(QStringLiteral("Color Series Map")));
    // The content box is inset 5 mm at each side, begins 18 mm below the top border to leave room
    // for the title, and ends 28 mm above the page bottom.
    const QRect C(QPoint(RoundInt(xo + 5 * l.pixelsPerMmX), RoundInt(l.borderTop + 18 * l.pixelsPerMmY)),
                  QPoint(RoundInt(xo + l.pagewidth - 5 * l.pixelsPerMmX),
                         RoundInt(l.borderTop + l.pageheight - 28 * l.pixelsPerMmY)));
    // C, Lg and M hold their right and bottom edges as coordinates (QRect::right/bottom).
    const int b = mmX(4), g = mmX(2);
    // A row is the box size plus 1.2 mm, with at least 5 mm. At 11.8 px/mm: b = 47, and 14 + 47 =
    // 61 beats 59, so rh = 61.
    const int rh = std::max(mmY(1.2) + b, mmY(5));
    const int legendHeight = int(legend.size()) * rh;
    // The legend fills the bottom of the box and the map takes the rest above it, less a 3 mm gap.
    const int lgTop = C.bottom() - legendHeight;
    int mTop = C.top(), mBottom = lgTop - mmY(3);
    // When the legend leaves no room, the map still gets 10 mm and overlaps the legend.
    if (mTop >= mBottom)
        mBottom = mTop + mmY(10);
    const int mW = C.right() - C.left(), mH = mBottom - mTop;
    const int iw = std::max(1, model.width()), ih = std::max(1, model.height());
    MapGeometry m;
    // The scale is the smaller of the two fit ratios and never below 1 pixel per cell. Example: a
    // 2000 x 1500 area and a 200 x 100 design give min(10, 15) = 10, so the map is 2000 x 1000,
    // centred 250 pixels down.
    m.z = std::max(1.0, std::min(double(mW) / iw, double(mH) / ih));
    const int Wm = RoundInt(model.width() * m.z), Hm = RoundInt(model.height() * m.z);
    m.ox = C.left() + (mW - Wm) / 2;
    m.oy = mTop + (mH - Hm) / 2;
    const QRect R(m.ox, m.oy, Wm, Hm);
    // Frame, tick and line widths are 0.2, 1.5 and 0.5 mm, each at least 1 pixel.
    const int fw = std::max(RoundInt(l.pixelsPerMmX * 0.2), 1);
    const int tl = std::max(RoundInt(l.pixelsPerMmX * 1.5), 1);
    const int lw = std::max(RoundInt(l.pixelsPerMmX * 0.5), 1);

    // The light gray ground shows through wherever no stitch is drawn.
    c.fillRect(R, QColor(238, 238, 238));
    const quint32 bg = doc.BackGroundColor.value;
    auto fill = [&](int l0, int t0, int r0, int b0, quint32 raw) {
        c.fillRect(QRect(l0, t0, r0 - l0, b0 - t0), qc(SeriesMapColorOf(doc, series, KeyColor(CellToKey(raw)))));
    };
    const StitchRaster &F = model.FinalBitmap;
    for (int y = 0; y < F.height; ++y)
        for (int x = 0; x < F.width; ++x)
            if (F.at(x, y) != bg)
                fill(m.ox + RoundInt(x * m.z), m.oy + RoundInt(y * m.z), m.ox + RoundInt((x + 1) * m.z),
                     m.oy + RoundInt((y + 1) * m.z), F.at(x, y));
    const StitchRaster &Q = model.QBitmap;
    // Each full cell is split at its rounded midpoint into four quarters of the double-size
    // quarter raster: q & 1 picks the column, q >> 1 the row. Quarter 3 of cell (2, 1) is (5, 3);
    // quarters outside the raster are skipped.
    for (int y = 0; y < F.height; ++y)
        for (int x = 0; x < F.width; ++x) {
            const int xs[3] = {m.ox + RoundInt(x * m.z), m.ox + RoundInt(x * m.z + m.z / 2),
                               m.ox + RoundInt((x + 1) * m.z)};
            const int ys[3] = {m.oy + RoundInt(y * m.z), m.oy + RoundInt(y * m.z + m.z / 2),
                               m.oy + RoundInt((y + 1) * m.z)};
            for (int q = 0; q < 4; ++q) {
                const int qx = 2 * x + (q & 1), qy = 2 * y + (q >> 1);
                if (qx >= Q.width || qy >= Q.height || Q.at(qx, qy) == bg)
                    continue;
                fill(xs[q & 1], ys[q >> 1], xs[(q & 1) + 1], ys[(q >> 1) + 1], Q.at(qx, qy));
            }
        }
    auto line = [&](const TBackStitch &s, TColor color) {
        QPen pen(qc(SeriesMapColorOf(doc, series, color)), lw);
        c.setPen(pen);
        c.drawLine(m.at(s.FromPoint.x(), s.FromPoint.y()), m.at(s.ToPoint.x(), s.ToPoint.y()));
    };
    for (const TBackStitch &s : model.DesignBackStitches)
        line(s, s.Color);
    for (const TRhodePtr &r : model.DesignRhodes)
        if (r)
            for (const TBackStitch &s : r->stitches)
                line(s, r->color);
    // A knot is a square about half a cell wide, centred on its point. At z = 10, ks = 5 and the
    // square runs from p - 2 to p + 1, which is 4 pixels.
    const int ks = RoundInt(m.z / 2) > 0 ? RoundInt(m.z / 2) : 1;
    for (const TFrenchKnot &k : model.DesignFrenchKnots) {
        const QPoint p = m.at(k.Center.x(), k.Center.y());
        c.fillRect(QRect(QPoint(p.x() - ks / 2, p.y() - ks / 2), QPoint(p.x() + ks / 2 - 1, p.y() + ks / 2 - 1)),
                   qc(SeriesMapColorOf(doc, series, k.Color)));
    }
    c.setPen(QPen(Qt::black, fw));
    c.setBrush(Qt::NoBrush);
    c.drawRect(R);
    c.setPen(QPen(Qt::black, 1));
    // Ticks mark every 10 cells outward along the top and left edges, from 0 up to the last
    // multiple of 10 within the size.
    for (int j = 0; j <= model.width(); j += 10)
        c.drawLine(m.ox + RoundInt(j * m.z), m.oy, m.ox + RoundInt(j * m.z), m.oy - tl);
    for (int i = 0; i <= model.height(); i += 10)
        c.drawLine(m.ox, m.oy + RoundInt(i * m.z), m.ox - tl, m.oy + RoundInt(i * m.z));

    c.setFont(PageFont(ctx, QStringLiteral("Arial"), 10));
    // The metrics are built for the painter's device, so text heights match on a printer and on a
    // picture.
    const QFontMetrics fm(c.font(), c.device());
    for (int k = 0; k < legend.size(); ++k) {
        const TSeriesItem &item = legend.at(k).Item;
        const QRect box(C.left(), lgTop + k * rh, b, b);
        c.setPen(QPen(Qt::black, 1));
        c.setBrush(qc(KeyColor(item.MapColor)));
        c.drawRect(box);
        c.setBrush(Qt::NoBrush);
        const QString text = item.Manufact + QStringLiteral("  ") + item.Code + QStringLiteral("  ") + item.Title;
        // The text is centred vertically on the box when the font is shorter than the box;
        // otherwise it starts at the box top.
        TextAt(c, box.left() + b + g, box.top() + std::max(0, (b - fm.height()) / 2), text);
    }
    c.restore();
    // The page is handed on only after restore has brought back the painter's earlier pen, brush
    // and font.
    FinishExtraPage(ctx);
}
