/*
 * Records drawing instead of rasterising it. RecordingTarget hands out one RecordingPage for each
 * newPage(), and each page owns a RecordingEngine that writes into that page's DrawnPage. The
 * engine takes the painter's current transform and pen colour from updateState() and applies them
 * to texts, pictures and lines as they arrive, so recorded positions are in page pixels. Every
 * primitive raises the page's item count, but only texts, pictures and lines are kept in detail. A
 * painter lives only until the next newPage() or finish(), and either call ends it first.
 */
#pragma once
// A page target whose pages record what is drawn on them instead of
// rasterising it: texts with their baseline point and font, pictures with
// their target rectangle, lines, and a count of everything. Tests read the
// printed result from it without a PDF reader.
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <vector>

#include "printing/pagetarget.h"

// One text item as it reached the engine. The baseline is the item's start point mapped through
// the painter's transform, so it is given in page pixels.
struct DrawnText {
    QString text;
    QPointF baseline;
    QFont font;
    QColor color;  // the pen's
};

struct DrawnPage {
    QList<DrawnText> texts;
    QList<QRectF> pictures;
    QList<QLineF> lines;
    int items = 0;  // everything drawn, texts and pictures included
};

// Holds its DrawnPage by reference, so that page must outlive the engine; RecordingPage keeps both
// together.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(DrawnPage &page) : QPaintEngine(QPaintEngine::AllFeatures), m_page(page) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Only transform and pen changes are kept; brush, clip and font changes are dropped, and the
    // font is read from each text item instead.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen().color();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        m_page.texts.append({item.text(), m_transform.map(p), item.font(), m_pen});
        ++m_page.items;
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        m_page.pictures.append(m_transform.mapRect(r));
        ++m_page.items;
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        m_page.pictures.append(m_transform.mapRect(r));
        ++m_page.items;
    }
    // Each line counts as one item, so a call that draws five lines adds five.
    void drawLines(const QLineF *lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            m_page.lines.append(m_transform.map(lines[i]));
        m_page.items += n;
    }
    void drawLines(const QLine *lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            m_page.lines.append(m_transform.map(QLineF(lines[i])));
        m_page.items += n;
    }
    // Rectangles, ellipses, paths, points and polygons are only counted, never recorded.
    void drawRects(const QRect *, int n) override { m_page.items += n; }
    void drawRects(const QRectF *, int n) override { m_page.items += n; }
    void drawEllipse(const QRectF &) override { ++m_page.items; }
    void drawEllipse(const QRect &) override { ++m_page.items; }
    void drawPath(const QPainterPath &) override { ++m_page.items; }
    void drawPoints(const QPointF *, int n) override { m_page.items += n; }
    void drawPoints(const QPoint *, int n) override { m_page.items += n; }
    // A polygon counts as one item, however many corners it has.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++m_page.items; }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { ++m_page.items; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++m_page.items; }

private:
    DrawnPage &m_page;
    QTransform m_transform;
    QColor m_pen;
};

class RecordingPage : public QPaintDevice {
public:
    // m_engine is built on drawn. This works because drawn is declared above the engine and is
    // therefore constructed before it.
    RecordingPage(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi), m_engine(drawn) {}
    ~RecordingPage() override = default;
    // m_engine is mutable, so this const getter can hand out a non-const engine.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    DrawnPage drawn;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        // The result is truncated: 2480 px at 300 dpi is 209.97 mm, which is reported as 209.
        case PdmWidthMM: return int(m_width * 25.4 / m_dpi);
        case PdmHeightMM: return int(m_height * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    int m_width, m_height, m_dpi;
    mutable RecordingEngine m_engine;
};

// A printer stand-in whose pages are recordings.
class RecordingTarget : public PageTarget {
public:
    RecordingTarget(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi) {}
    // The previous painter is ended before the next page is made, so its last drawing lands on its
    // own page. Pages are held through unique_ptr, so a growing vector never moves a page out from
    // under a live painter.
    QPainter &newPage() override
    {
        m_painter.reset();
        pages.push_back(std::make_unique<RecordingPage>(m_width, m_height, m_dpi));
        ++m_pages;
        m_painter = std::make_unique<QPainter>(pages.back().get());
        return *m_painter;
    }
    // Ends the last page's painter. It always reports success and leaves the message untouched.
    bool finish(QString *) override
    {
        m_painter.reset();
        return true;
    }
    // at() throws std::out_of_range for a page that was never started.
    const DrawnPage &page(int i) const { return pages.at(size_t(i))->drawn; }
    std::vector<std::unique_ptr<RecordingPage>> pages;

private:
    int m_width, m_height, m_dpi;
    std::unique_ptr<QPainter> m_painter;
};
