// The chart view: cell sizes per zoom step, zoom captions, the visible window
// at the end of the scroll range, grid lines, back-stitch and knot pixels,
// quarter stitches and the stacking of the layers.
#include <QtTest>

#include <QScrollBar>

#include "document/base/numeric.h"
#include "editor/ui/chartview.h"

namespace {
constexpr quint32 Bg = 0xFFFFFFFFu;  // white background, as the rasters store it
constexpr quint32 Grey = 0xFF7F7F7Fu;

// A W x H design held by the test; cells and quarters as the rasters store them.
struct Fixture {
    int w, h;
    std::vector<quint32> cells, quarters;
    QList<TBackStitch> back;
    QList<TFrenchKnot> knots;
    QList<TRhodePtr> rhodes;
    Fixture(int w_, int h_) : w(w_), h(h_), cells(size_t(w_ * h_), Bg), quarters(size_t(4 * w_ * h_), Bg) {}
    void attach(ChartView &v)
    {
        ChartSource &s = v.source();
        s.FinalBitmap = {w, h, cells.data()};
        s.QBitmap = {2 * w, 2 * h, quarters.data()};
        s.backStitches = &back;
        s.frenchKnots = &knots;
        s.rhodes = &rhodes;
        s.gridLinesColor = TColor(0x00C0C0C0u);
        s.grid10LineColor = TColor(0x00400040u);
        v.setDesignSize(w, h);
    }
};

// A view of the given control size showing the fixture at a zoom index.
struct View {
    QWidget parent;
    ChartView *v;
    View(Fixture &f, QSize size, int zoomIndex)
    {
        v = new ChartView(&parent);
        v->ImageMain->setFixedSize(size);
        f.attach(*v);
        v->ImageResize();
        v->setZoomIndex(zoomIndex);
        v->drawGrid();
    }
    QImage shot() const { return v->ImageMain->composited(); }
};

quint32 px(const QImage &i, int x, int y) { return i.pixel(x, y); }
quint32 rgbOf(quint32 v) { return v & 0x00FFFFFFu; }
}  // namespace

class TestChartView : public QObject {
    Q_OBJECT
private slots:
    void init() { CellShape = 0; }

    void knittingCellHeights_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("knitHeight");
        QTest::addColumn<QString>("caption");
        const int heights[15] = {1, 2, 3, 4, 4, 5, 6, 7, 8, 10, 11, 13, 14, 20, 28};
        const char *captions[15] = {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "250%",
                                    "300%", "350%", "400%", "450%", "500%", "700%", "1000%"};
        for (int i = 0; i < 15; ++i)
            QTest::addRow("step %d", i) << i << ChartView::ZoomSteps[i] << heights[i] << QString::fromLatin1(captions[i]);
    }
    void knittingCellHeights()
    {
        QFETCH(int, index);
        QFETCH(int, zoom);
        QFETCH(int, knitHeight);
        QFETCH(QString, caption);
        Fixture f(20, 20);
        View view(f, {200, 150}, 0);
        QString shown;
        QObject::connect(view.v, &ChartView::zoomCaptionChanged, [&](const QString &c, int) { shown = c; });

        view.v->setZoomIndex(index);
        QCOMPARE(view.v->zoom(), zoom);
        QCOMPARE(view.v->CellWidth, zoom);
        QCOMPARE(view.v->CellHeight, zoom);
        QCOMPARE(shown, caption);
        QCOMPARE(ChartView::ZoomCaption(zoom), caption);

        CellShape = 1;
        view.v->SetCellWidthAndHeight(zoom);
        QCOMPARE(view.v->CellWidth, zoom);
        QCOMPARE(view.v->CellHeight, knitHeight);
        QCOMPARE(CellFactorY(), 0.7);
    }

    void zoomStepsStopAtTheEnds()
    {
        Fixture f(10, 10);
        View view(f, {100, 100}, 14);
        view.v->ButtonZoomIncClick();
        QCOMPARE(view.v->zoom(), 40);
        view.v->setZoomIndex(0);
        view.v->ButtonZoomDecClick();
        QCOMPARE(view.v->zoom(), 2);
    }

    // Scrolled to the last column and row, one cell shows and grey beyond it.
    void endOfScrollRange()
    {
        Fixture f(30, 20);
        f.cells[size_t(19 * 30 + 29)] = 0x00FF0000u;  // last cell red
        View view(f, {160, 120}, 6);                   // 8 px per cell
        QCOMPARE(view.v->visibleColumns(), 21);        // 161 div 8 + 1
        QCOMPARE(view.v->visibleRows(), 16);           // 120 div 8 + 1
        view.v->setFirstColumn(view.v->HScroll->maximum());
        view.v->setFirstRow(view.v->VScroll->maximum());
        QCOMPARE(view.v->firstColumn(), 29);
        QCOMPARE(view.v->firstRow(), 19);
        QCOMPARE(view.v->visibleColumns(), 1);
        QCOMPARE(view.v->visibleRows(), 1);
        const QImage s = view.shot();
        QCOMPARE(rgbOf(px(s, 3, 3)), 0x00FF0000u);
        QCOMPARE(px(s, 9, 3), Grey);
        QCOMPARE(px(s, 3, 9), Grey);
    }

    // The grid tile starts at the first visible cell: at 2 px per cell every
    // second pixel is a line, darker on the first visible column and then
    // every tenth.
    void gridAtZoom2AndAfterScrolling()
    {
        Fixture f(40, 30);
        View view(f, {120, 80}, 0);  // 2 px per cell
        const quint32 thin = 0x00C0C0C0u, thick = 0x00400040u;
        QImage s = view.shot();
        QCOMPARE(px(s, 0, 5), thick);
        QCOMPARE(px(s, 2, 5), thin);
        QCOMPARE(px(s, 3, 5), Bg);
        QCOMPARE(px(s, 20, 5), thick);
        QCOMPARE(px(s, 5, 0), thick);
        QCOMPARE(px(s, 5, 20), thick);
        QCOMPARE(view.v->gridBitmap.size(), QSize(20, 20));
        // The layer covers only the design: 40 - 0 columns at 2 px = 80 px.
        QCOMPARE(px(s, 81, 5), Grey);

        view.v->setFirstColumn(3);
        s = view.shot();
        QCOMPARE(px(s, 0, 5), thick);  // design column 3 is now the first visible one
        QCOMPARE(px(s, 20, 5), thick); // column 13
        QCOMPARE(px(s, 6, 5), thin);
        QCOMPARE(px(s, 72, 5), thin);   // (40 - 3) x 2 = 74 px of grid
        QCOMPARE(px(s, 74, 5), Grey);

        view.v->setGridVisible(false);
        QVERIFY(!view.v->GridLayer);
        QVERIFY(view.v->gridBitmap.isNull());
        view.v->setGridVisible(true);
        QVERIFY(view.v->GridLayer);
    }

    // Back stitches from half-cell points by integer division, 5 px wide;
    // the back-stitch layer lies under the quarter stitches.
    void backStitchPixels()
    {
        Fixture f(20, 20);
        f.back.append({QPoint(1, 2), QPoint(9, 2), TColor(0x000000FFu), 0});  // red, horizontal
        View view(f, {200, 200}, 1);                                          // 3 px per cell
        view.v->setGridVisible(false);
        view.v->drawBackStitchLayer(true);
        // y = (3 * 2) div 2 = 3; x from (3 * 1) div 2 = 1 to (3 * 9) div 2 = 13.
        QImage s = view.shot();
        const quint32 red = 0xFFFF0000u;
        QCOMPARE(px(s, 5, 3), red);
        QCOMPARE(px(s, 5, 1), red);   // 5 px wide: rows 1..5
        QCOMPARE(px(s, 5, 5), red);
        QCOMPARE(px(s, 5, 6), Bg);
        QCOMPARE(px(s, 5, 0), Bg);

        // After scrolling one column: x shifts by one cell (3 px).
        view.v->setFirstColumn(1);
        s = view.shot();
        QCOMPARE(px(s, 2, 3), red);
        QCOMPARE(px(s, 9, 3), red);

        // A quarter stitch covers the back stitch.
        view.v->setFirstColumn(0);
        f.quarters[size_t(1 * 40 + 2)] = 0x000000FFu;  // quarter (2, 1): pixels x 3..4, y 1..2
        view.v->drawBitmapOnImage();
        s = view.shot();
        QCOMPARE(rgbOf(px(s, 3, 2)), 0x000000FFu);
        QCOMPARE(px(s, 3, 3), red);
        QVERIFY(view.v->ImageMain->layers().indexOf(view.v->BackStitchesLayer) <
                view.v->ImageMain->layers().indexOf(view.v->QStitchesLayer));

        // A back stitch of the background colour is invisible.
        f.back[0].Color = TColor(0x00FFFFFFu);
        view.v->drawBackStitches(true);
        s = view.shot();
        QCOMPARE(px(s, 8, 3), Bg);

        // Hiding back stitches frees both layers.
        view.v->setBackStitchesVisible(false);
        QVERIFY(!view.v->BackStitchesLayer);
        QVERIFY(!view.v->TempLayer);
    }

    void highlightGreysOtherColours()
    {
        QCOMPARE(HighlightGrey(TColor32(0x00FFFFFFu)).value, 0x00FFFFFFu);
        QCOMPARE(HighlightGrey(TColor32(0x00000000u)).value, 0x00C0C0C0u);
        Fixture f(10, 10);
        f.back.append({QPoint(0, 2), QPoint(10, 2), TColor(0x000000FFu), 0});
        View view(f, {100, 100}, 6);
        view.v->setGridVisible(false);
        view.v->source().highlight = true;
        view.v->source().HighlightBitmap = view.v->source().FinalBitmap;
        view.v->source().QHighlightBitmap = view.v->source().QBitmap;
        view.v->source().drawColor = TColor(0x00FF0000u);
        view.v->drawBackStitchLayer(true);
        const int g = 255 / 12 + 192;
        QCOMPARE(rgbOf(px(view.shot(), 20, 8)), quint32(g << 16 | g << 8 | g));
        view.v->source().drawColor = TColor(0x000000FFu);
        view.v->drawBackStitches(true);
        QCOMPARE(px(view.shot(), 20, 8), 0xFFFF0000u);
    }

    // At 3 px per cell two quarter columns share 3 pixels (1 and 2 pixels).
    void quarterLayerAtZoom3()
    {
        Fixture f(4, 4);
        f.quarters[0] = 0x00FF0000u;  // quarter (0, 0)
        f.quarters[1] = 0x0000FF00u;  // quarter (1, 0)
        View view(f, {60, 60}, 1);
        view.v->setGridVisible(false);
        const QImage s = view.shot();
        QCOMPARE(rgbOf(px(s, 0, 0)), 0x00FF0000u);
        QCOMPARE(rgbOf(px(s, 1, 0)), 0x00FF0000u);
        QCOMPARE(rgbOf(px(s, 2, 0)), 0x0000FF00u);
        QCOMPARE(px(s, 3, 0), Bg);
        QCOMPARE(px(s, 12, 0), Grey);  // outside the 4-cell design
    }

    void frenchKnotDisc()
    {
        Fixture f(10, 10);
        f.knots.append({QPoint(3, 3), TColor(0x0000FF00u), 0});  // centre of cell (1, 1)
        View view(f, {100, 100}, 6);                             // 8 px: centre at (12, 12), r = 4
        view.v->setGridVisible(false);
        const QImage s = view.shot();
        QCOMPARE(rgbOf(px(s, 12, 12)), 0x0000FF00u);
        QCOMPARE(px(s, 8, 8), Bg);
        QCOMPARE(px(s, 16, 12), Bg);
    }

    // Symbols from 8 pixels per cell on, on a layer no larger than the view.
    void symbolsLayerOnlyFromZoom8()
    {
        Fixture f(500, 500);
        std::fill(f.cells.begin(), f.cells.end(), 0x00112233u);
        View view(f, {200, 100}, 5);
        int drawn = 0;
        view.v->source().drawSymbol = [&](quint32, QImage &img) {
            ++drawn;
            img.setPixel(img.width() / 2, img.height() / 2, 0xFF000000u);
            return true;
        };
        view.v->setSymbolsVisible(true);
        QVERIFY(!view.v->symbols);  // zoom 7
        view.v->setZoomIndex(14);     // 40 px per cell
        QVERIFY(view.v->symbols);
        QVERIFY(view.v->symbols->bitmap().width() <= view.v->ImageMain->bitmap().width());
        QVERIFY(view.v->symbols->bitmap().height() <= view.v->ImageMain->bitmap().height());
        QCOMPARE(px(view.shot(), 20, 20), 0xFF000000u);
        QCOMPARE(drawn, 1);  // one picture per colour, reused for every cell
        view.v->setSymbolsVisible(false);
        QVERIFY(!view.v->symbols);
    }

    // The selection frame snaps to whole cells and keeps to the design.
    void selectionFrame()
    {
        Fixture f(30, 20);
        View view(f, {200, 160}, 6);  // 8 px per cell
        view.v->CreateSelectionRubber();
        QCOMPARE(view.v->SelectionRect, QRect(0, 0, 10, 10));
        QCOMPARE(view.v->Rubber->location(), (LayerRect{0, 0, 81, 81}));
        RubberbandLayer *rb = view.v->Rubber;
        rb->beginDrag({40, 40});   // inside: move
        rb->dragTo({61, 43});      // 21 px right: 2 cells
        rb->endDrag();
        QCOMPARE(view.v->SelectionRect, QRect(2, 0, 10, 10));
        QCOMPARE(rb->location(), (LayerRect{16, 0, 97, 81}));
        QVERIFY(view.v->RubberResized);
        rb->beginDrag({96, 40});   // right edge
        rb->dragTo({500, 40});     // past the design: the frame may reach beyond it
        rb->endDrag();
        QCOMPARE(view.v->SelectionRect, QRect(2, 0, 60, 10));
        view.v->setFirstColumn(2);  // scrolling moves the frame with the cells
        QCOMPARE(rb->location().left, 0);
        view.v->FreeSelectionRubber();
        QVERIFY(!view.v->Rubber);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestChartView)
#include "tst_chartview.moc"
