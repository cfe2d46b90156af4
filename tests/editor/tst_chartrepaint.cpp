// Partial repaints of the real window's chart: a changed cell touches only its
// own rectangle (in the view bitmap and on screen), and after a stroke, an undo
// and a redo the view shows exactly what a full redraw shows.
#include <QtTest>
#include <QMouseEvent>
#include <QPaintEvent>
#include <cmath>

#include "editor/ui/chartview.h"
#include "mainfixture.h"

namespace {
TColor32 K(int i) { return MainFixture::key(i); }

constexpr quint32 Sentinel = 0xFF123456u;

QPoint cellPoint(ChartView &c, int x, int y)
{
    return {(x - c.firstColumn()) * c.CellWidth + 1, (y - c.firstRow()) * c.CellHeight + 1};
}

void mouse(ChartView &c, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), c.ImageMain->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(c.ImageMain, &e);
}

// A stroke through the real view: press at the first cell, move over the
// others, release at the last.
void stroke(ChartView &c, const QList<QPoint> &cells)
{
    mouse(c, QEvent::MouseButtonPress, cellPoint(c, cells.first().x(), cells.first().y()), Qt::LeftButton);
    for (qsizetype i = 1; i < cells.size(); ++i)
        mouse(c, QEvent::MouseMove, cellPoint(c, cells[i].x(), cells[i].y()), Qt::LeftButton);
    mouse(c, QEvent::MouseButtonRelease, cellPoint(c, cells.last().x(), cells.last().y()), Qt::NoButton);
}

// What the screen shows now equals what a full redraw of every layer shows.
bool equalsFullRedraw(ChartView &c)
{
    const QImage shown = c.ImageMain->composited();
    c.drawBitmapOnImage();
    c.drawSymbolsLayer();
    const QImage full = c.ImageMain->composited();
    return shown == full;
}

// A picture with every pixel opaque, as the screen shows it.
QImage opaque(const QImage &img)
{
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

// A picture as the screen shows it at a whole-number scale: each pixel a
// square of screen pixels.
QImage onScreen(const QImage &img, qreal dpr)
{
    const int n = int(std::lround(dpr));
    if (n <= 1)
        return img;
    QImage out(img.size() * n, img.format());
    for (int y = 0; y < out.height(); ++y) {
        const auto *src = reinterpret_cast<const quint32 *>(img.constScanLine(y / n));
        auto *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = src[x / n];
    }
    return out;
}

// Records the rectangles the view is asked to paint.
struct PaintLog : QObject {
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};
}  // namespace

class TestChartRepaint : public QObject {
    Q_OBJECT
private slots:
    // One changed cell rewrites only its own pixels in the view bitmap and the
    // symbols layer, and the window repaints only its rectangle.
    void singleCellTouchesOnlyItsRectangle_data()
    {
        QTest::addColumn<int>("zoomIndex");
        QTest::addColumn<bool>("quarter");
        QTest::newRow("zoom 8, full stitch") << 6 << false;
        QTest::newRow("zoom 16, quarter stitch") << 10 << true;
        QTest::newRow("zoom 40, full stitch") << 14 << false;
    }
    void singleCellTouchesOnlyItsRectangle()
    {
        QFETCH(int, zoomIndex);
        QFETCH(bool, quarter);
        MainFixture f;
        TFMain &w = *f.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChartView &c = w.chart();
        w.setVisibility(true, true);
        c.setZoomIndex(zoomIndex);
        QVERIFY(c.symbols);
        w.design().updatePixel(4, 4, K(1), true);  // a symbol already drawn next to the changed cell
        QCoreApplication::processEvents();
        QImage &view = c.ImageMain->bitmap();
        view.fill(Sentinel);
        c.symbols->bitmap().fill(Sentinel);
        PaintLog log;
        c.ImageMain->installEventFilter(&log);
        if (quarter)
            w.design().updateQPixel(2 * 3 + 1, 2 * 4, K(2), true);
        else
            w.design().updatePixel(3, 4, K(2), true);
        QCoreApplication::processEvents();
        const QRect cell((3 - c.firstColumn()) * c.CellWidth, (4 - c.firstRow()) * c.CellHeight, c.CellWidth,
                         c.CellHeight);
        int changedInside = 0;
        for (const QImage *img : {&view, &c.symbols->bitmap()})
            for (int y = 0; y < img->height(); ++y)
                for (int x = 0; x < img->width(); ++x) {
                    const bool inside = cell.contains(x, y);
                    const bool untouched = img->pixel(x, y) == Sentinel;
                    if (!inside && !untouched)
                        QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) outside the cell was repainted").arg(x).arg(y)));
                    changedInside += inside && !untouched;
                }
        QVERIFY(changedInside > 0);
        QVERIFY(!log.painted.isEmpty());
        QVERIFY(cell.contains(log.painted.boundingRect()));
    }

    // After a stroke, its undo and its redo, the partially repainted view equals
    // a full redraw; symbols shown, at a zoom that shows quarter symbols too.
    void strokesEqualFullRedraw_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("pensize");
        QTest::newRow("draw, pen 1") << int(modDraw) << 1;
        QTest::newRow("draw, pen 4") << int(modDraw) << 4;
        QTest::newRow("quarter draw") << int(modQDraw) << 1;
        QTest::newRow("erase, pen 2") << int(modErase) << 2;
        QTest::newRow("line, pen 3") << int(modLine) << 3;
        QTest::newRow("fill") << int(modFill) << 1;
        QTest::newRow("fill eraser") << int(modFillErase) << 1;
    }
    void strokesEqualFullRedraw()
    {
        QFETCH(int, mode);
        QFETCH(int, pensize);
        MainFixture f;
        TFMain &w = *f.w;
        ChartView &c = w.chart();
        w.setVisibility(true, true);
        c.setZoomIndex(10);  // 16 pixels per cell
        // Something to erase and stitches of other colours around the stroke.
        for (int x = 1; x < 9; ++x)
            w.design().updatePixel(x, 3, K(x % 3), true);
        w.design().updateQPixel(9, 9, K(3), true);
        QVERIFY(equalsFullRedraw(c));
        StitchDoc->setPensize(pensize);
        StitchDoc->setDrawcolor(K(4));
        w.setToolMode(TMode(mode));
        const QList<QPoint> path = {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {7, 6}};
        const std::vector<quint32> before = w.design().FinalBitmap.pixels;
        const std::vector<quint32> qbefore = w.design().QBitmap.pixels;
        if (TMode(mode) == modFill) {
            stroke(c, {path.first()});
        } else if (TMode(mode) == modFillErase) {
            stroke(c, {QPoint(3, 3)});
        } else if (TMode(mode) == modLine) {
            stroke(c, {path.first()});
            stroke(c, {path.last()});
        } else {
            stroke(c, path);
        }
        QVERIFY(w.design().FinalBitmap.pixels != before || w.design().QBitmap.pixels != qbefore);
        QVERIFY(equalsFullRedraw(c));
        w.Undo1Click();
        QCOMPARE(w.design().FinalBitmap.pixels, before);
        QVERIFY(equalsFullRedraw(c));
        w.Redo1Click();
        QVERIFY(equalsFullRedraw(c));
        QVERIFY(f.errors.isEmpty());
    }

    // A scroll step moves the pixels still shown and draws only the uncovered
    // strips: after steps in every direction, a jump and a step at the design's
    // end, the view equals a full redraw, and the screen shows that view.
    void scrollEqualsFullRedraw_data()
    {
        QTest::addColumn<int>("zoomIndex");
        QTest::newRow("zoom 8") << 6;
        QTest::newRow("zoom 40") << 14;
    }
    void scrollEqualsFullRedraw()
    {
        QFETCH(int, zoomIndex);
        MainFixture f;
        TFMain &w = *f.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CreateNewTemplate(240, 180);
        ChartView &c = w.chart();
        w.setVisibility(true, true);
        c.setZoomIndex(zoomIndex);
        QVERIFY(c.symbols);
        // Stitches of several colours spread over the design, quarter stitches
        // and knots that straddle cell borders.
        for (int y = 0; y < 180; y += 3)
            for (int x = (y / 3) % 4; x < 240; x += 4)
                w.design().updatePixel(x, y, K((x + y) % 5), false);
        for (int i = 0; i < 240; i += 7)
            w.design().updateQPixel(2 * i + 1, (3 * i) % 360, K(i % 4), false);
        for (int i = 1; i < 120; i += 9)
            w.design().frenchKnotAdd(TFrenchKnot{QPoint(2 * i, 3 * i / 2), KeyColor(K(i % 3)), 0}, false);
        c.drawBitmapOnImage();
        c.drawSymbolsLayer();
        QCoreApplication::processEvents();
        const QList<QPoint> steps = {{3, 0}, {0, 3}, {-2, 0}, {0, -1}, {4, 5}, {-3, -2}, {60, 0}, {0, 40}};
        for (const QPoint &d : steps) {
            c.setFirstColumn(c.firstColumn() + d.x());
            c.setFirstRow(c.firstRow() + d.y());
            QCoreApplication::processEvents();
            const QImage screen = opaque(c.ImageMain->grab().toImage());
            QVERIFY2(equalsFullRedraw(c), qPrintable(QStringLiteral("after a step by %1, %2").arg(d.x()).arg(d.y())));
            // At a screen scale each picture pixel covers a square of screen pixels.
            const QImage full = onScreen(opaque(c.ImageMain->composited().copy(c.ImageMain->rect())), screen.devicePixelRatio());
            QCOMPARE(screen.size(), full.size());
            QVERIFY(screen == full);
        }
        // To the design's last column and row, where the visible part shrinks.
        c.setFirstColumn(239);
        c.setFirstRow(179);
        QCoreApplication::processEvents();
        QVERIFY(equalsFullRedraw(c));
        c.setFirstColumn(237);
        c.setFirstRow(176);
        QVERIFY(equalsFullRedraw(c));
        QVERIFY(f.errors.isEmpty());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestChartRepaint)
#include "tst_chartrepaint.moc"
