// The layer stack under the chart view: combine rules, stacking order,
// stretching and the rubber band's drag protocol.
#include <QtTest>

#include "platform/ui/layeredview.h"
#include "platform/layerstack.h"

namespace {
// Colours are ARGB with the alpha in the top byte, and all four are fully opaque. A composite
// pixel equal to Grey therefore means the base showed through unchanged.
constexpr quint32 Grey = 0xFF7F7F7Fu;
constexpr quint32 White = 0xFFFFFFFFu;
constexpr quint32 Red = 0xFFFF0000u;
constexpr quint32 Blue = 0xFF0000FFu;

// Reads the pixel as a 32-bit ARGB value, so it compares directly with the constants above.
quint32 px(const QImage &img, int x, int y) { return img.pixel(x, y); }

// Adds a layer on top of the stack and gives it a w by h bitmap filled with one value. It places
// the layer over the same rectangle at the origin, so each bitmap pixel covers exactly one
// composite pixel.
BitmapLayer *addFilled(LayerStack &s, int w, int h, quint32 fill, CombineRule rule)
{
    auto *l = s.add();
    l->setSize(w, h, fill);
    l->setLocation({0, 0, w, h});
    l->setCombine(rule);
    return l;
}
}  // namespace

class TestLayerStack : public QObject {
    Q_OBJECT
private slots:
    void combineRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<quint32>("src");
        QTest::addColumn<quint32>("expected");
        // Each row puts a 4 by 4 layer filled with src, with White as its background, over a Grey
        // base and reads the middle pixel.
        const int nz = int(CombineRule::CopyNonZero), nb = int(CombineRule::CopyNonBackground);
        QTest::newRow("non-zero: zero is transparent") << nz << 0u << Grey;
        // The copy rule looks at the whole 32-bit value, so an alpha of 0 does not make the pixel
        // transparent. The value lands in the composite unchanged, alpha included.
        QTest::newRow("non-zero: black with alpha 0 is still non-zero") << nz << 0x00000001u << 0x00000001u;
        QTest::newRow("non-zero: opaque black copies") << nz << 0xFF000000u << 0xFF000000u;
        QTest::newRow("non-background: background is transparent") << nb << White << Grey;
        // White with a zero alpha byte differs from the opaque White background, because the
        // comparison covers all 32 bits. The pixel is therefore copied.
        QTest::newRow("non-background: white thread cell is not background") << nb << 0x00FFFFFFu << 0x00FFFFFFu;
        QTest::newRow("non-background: colour copies") << nb << Red << Red;
        // Opaque copies every pixel, even zero, and so hides the base entirely.
        QTest::newRow("opaque: copies everything") << int(CombineRule::Opaque) << 0u << 0u;
    }
    void combineRules()
    {
        QFETCH(int, rule);
        QFETCH(quint32, src);
        QFETCH(quint32, expected);
        LayerStack s;
        s.setBaseSize(4, 4, Grey);
        auto *l = addFilled(s, 4, 4, src, CombineRule(rule));
        // For the CopyNonZero and Opaque rows the White background plays no part in the expected
        // value.
        l->setBackground(White);
        QCOMPARE(px(s.composite(), 2, 2), expected);
    }

    // A layer only cleared to its transparent value is left out of the
    // composite; drawing into it after the clear, or a background that no
    // longer matches the clear value, brings it back.
    void clearedLayersAreSkippedOnlyWhileTransparent()
    {
        LayerStack s;
        s.setBaseSize(4, 4, Grey);
        // Filled with its own background White, the layer contributes nothing and the base Grey
        // shows.
        auto *l = addFilled(s, 4, 4, White, CombineRule::CopyNonBackground);
        l->setBackground(White);
        QCOMPARE(px(s.composite(), 1, 1), Grey);
        // Writes straight into the bitmap's memory, without any setter, so the composite must pick
        // up changes made this way.
        reinterpret_cast<quint32 *>(l->bitmap().scanLine(1))[1] = Red;
        QCOMPARE(px(s.composite(), 1, 1), Red);
        // Only the written pixel changes; the rest is still background and stays Grey.
        QCOMPARE(px(s.composite(), 2, 2), Grey);
        l->clear(White);
        QCOMPARE(px(s.composite(), 1, 1), Grey);
        l->setBackground(Blue);
        // With Blue as background, the White left by the clear is no longer transparent and covers
        // the base.
        QCOMPARE(px(s.composite(), 1, 1), White);
    }

    void blendStrengths_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("channel");
        // Red 255 over mid grey 127 on the red channel; 0 over 127 on blue.
        QTest::newRow("0 keeps the chart") << 0 << 127;
        // The rows follow (src * alpha + base * (255 - alpha) + 127) / 255 on the red channel. At
        // 50 this is (12750 + 26035 + 127) / 255 = 152; at 128 it is (32640 + 16129 + 127) / 255 =
        // 191.
        QTest::newRow("50 of 255") << 50 << (255 * 50 + 127 * 205 + 127) / 255;
        QTest::newRow("half") << 128 << (255 * 128 + 127 * 127 + 127) / 255;
        QTest::newRow("full") << 255 << 255;
    }
    void blendStrengths()
    {
        QFETCH(int, alpha);
        QFETCH(int, channel);
        LayerStack s;
        s.setBaseSize(3, 1, Grey);
        auto *l = addFilled(s, 3, 1, Red, CombineRule::BlendNonBackground);
        l->setBackground(White);
        l->setMasterAlpha(alpha);
        // Pixel 1 is set to the background, so the rule must leave it out and show the base Grey,
        // not a weak blend of White.
        l->bitmap().setPixel(1, 0, White);  // background stays out of the blend
        const QImage out = s.composite();
        QCOMPARE(qRed(out.pixel(0, 0)), channel);
        // Red has 0 blue, so the blue channel is the base's share only. At alpha 50 that is (127 *
        // 205 + 127) / 255 = 102.
        QCOMPARE(qBlue(out.pixel(0, 0)), (127 * (255 - alpha) + 127) / 255);
        QCOMPARE(out.pixel(1, 0), Grey);
        // The result is opaque whatever the strength.
        QCOMPARE(qAlpha(out.pixel(0, 0)), 255);
    }

    // Layers are drawn bottom to top; reordering changes which colour wins.
    void stacking()
    {
        LayerStack s;
        s.setBaseSize(2, 2, Grey);
        auto *red = addFilled(s, 2, 2, Red, CombineRule::CopyNonZero);
        auto *blue = addFilled(s, 2, 2, Blue, CombineRule::CopyNonZero);
        QCOMPARE(s.indexOf(red), 0);
        // Blue was added second, so it sits above red and wins at every pixel.
        QCOMPARE(px(s.composite(), 0, 0), Blue);

        s.bringToFront(red);
        QCOMPARE(s.indexOf(red), 1);
        QCOMPARE(px(s.composite(), 0, 0), Red);

        s.sendToBack(red);
        QCOMPARE(s.indexOf(red), 0);
        QCOMPARE(s.indexOf(blue), 1);
        QCOMPARE(px(s.composite(), 0, 0), Blue);

        // A hidden layer is skipped, so red below it shows.
        blue->setVisible(false);
        QCOMPARE(px(s.composite(), 0, 0), Red);

        auto *third = s.add();
        QCOMPARE(s.indexOf(third), 2);  // new layers go on top
        // Removing blue closes the gap: third moves down from index 2 to index 1.
        s.remove(blue);
        QCOMPARE(s.count(), 2);
        QCOMPARE(s.indexOf(blue), -1);
        QCOMPARE(s.indexOf(third), 1);
        // Null pointers passed to remove and sendToBack are ignored and leave the count at 2.
        s.remove(nullptr);  // ignored
        s.sendToBack(nullptr);
        QCOMPARE(s.count(), 2);
    }

    // A bitmap stretched onto a larger location repeats pixels (nearest
    // neighbour); 2 source columns onto 3 pixels give blocks of 1 and 2.
    void stretchNearestNeighbour()
    {
        LayerStack s;
        s.setBaseSize(6, 2, Grey);
        auto *l = s.add();
        l->setSize(2, 1, Red);
        // Source column 0 is Red and column 1 is Blue. The location is 3 by 2 because LayerRect
        // holds left, top, right, bottom.
        l->bitmap().setPixel(1, 0, Blue);
        l->setLocation({0, 0, 3, 2});
        const QImage out = s.composite();
        QCOMPARE(px(out, 0, 0), Red);
        // Column 0 maps to pixels 0 and 1 and column 1 to pixel 2; the single source row fills
        // both rows 0 and 1.
        QCOMPARE(px(out, 1, 0), Red);
        QCOMPARE(px(out, 2, 0), Blue);
        QCOMPARE(px(out, 2, 1), Blue);
        // Pixel 3 lies right of the layer's location and keeps the base.
        QCOMPARE(px(out, 3, 0), Grey);

        // A layer partly outside the view is clipped, not wrapped.
        l->setLocation({-1, 0, 2, 1});
        // The location now runs from -1 to 2. Pixel -1 (Red) is dropped, pixel 0 shows Red and
        // pixel 1 shows Blue, and row 1 lies below the layer's bottom.
        const QImage moved = s.composite();
        QCOMPARE(px(moved, 0, 0), Red);
        QCOMPARE(px(moved, 1, 0), Blue);
        QCOMPARE(px(moved, 0, 1), Grey);
    }

    void mouseHits()
    {
        LayerStack s;
        s.setBaseSize(10, 10, Grey);
        auto *a = addFilled(s, 10, 10, Red, CombineRule::Opaque);
        auto *b = s.add();
        // b has no bitmap size set, yet its location from (5, 5) to (10, 10) is still hit at (6,
        // 6).
        b->setLocation({5, 5, 10, 10});
        QCOMPARE(s.layerAt({6, 6}), nullptr);  // no layer takes mouse events yet
        a->setMouseEvents(true);
        b->setMouseEvents(true);
        // Where layers overlap, the topmost one taking mouse events is returned; at (1, 1) only a
        // lies under the point.
        QCOMPARE(s.layerAt({6, 6}), b);
        QCOMPARE(s.layerAt({1, 1}), a);
        b->setVisible(false);
        // Hidden layers are passed over, so the point falls through to a.
        QCOMPARE(s.layerAt({6, 6}), a);
    }

    void rubberDrag_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("expected");  // left, top, right, bottom as x, y, w, h
        // The frame starts at left 10, top 10, right 41, bottom 41. Moving by (5, 7) shifts all
        // four sides, and dragging the right edge by 10 takes right from 41 to 51. Dragging the
        // top-left corner to (5, 8) changes only left and top, and dragging the bottom edge by -10
        // brings bottom to 31.
        QTest::newRow("move") << QPoint(20, 20) << QPoint(25, 27) << int(RubberbandLayer::dsMove) << QRect(15, 17, 46, 48);
        QTest::newRow("right edge") << QPoint(40, 25) << QPoint(50, 25) << int(RubberbandLayer::dsSizeR) << QRect(10, 10, 51, 41);
        QTest::newRow("top-left corner") << QPoint(10, 10) << QPoint(5, 8) << int(RubberbandLayer::dsSizeTL) << QRect(5, 8, 41, 41);
        QTest::newRow("bottom edge") << QPoint(25, 40) << QPoint(25, 30) << int(RubberbandLayer::dsSizeB) << QRect(10, 10, 41, 31);
    }
    void rubberDrag()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, state);
        QFETCH(QRect, expected);
        LayerStack s;
        s.setBaseSize(100, 100, Grey);
        auto *child = s.add();
        // The rubber band is added after child, so it lies above it.
        auto *rb = s.add<RubberbandLayer>();
        rb->setLocation({10, 10, 41, 41});
        rb->setChildLayer(child);
        int calls = 0;
        // The handler's third argument is the proposed new frame, left untouched here; old is the
        // frame at the start of the drag.
        rb->onResizing = [&](RubberbandLayer *, const LayerRect &old, LayerRect &, RubberbandLayer::DragState ds) {
            ++calls;
            QCOMPARE(old, (LayerRect{10, 10, 41, 41}));
            QCOMPARE(int(ds), state);
        };
        // The state at the starting point must be the same one the handler later receives.
        QCOMPARE(int(rb->dragStateAt(from)), state);
        rb->beginDrag(from);
        rb->dragTo(to);
        rb->endDrag();
        // One dragTo between beginDrag and endDrag gives exactly one call to the handler.
        QCOMPARE(calls, 1);
        const LayerRect want{expected.x(), expected.y(), expected.width(), expected.height()};
        QCOMPARE(rb->location(), want);
        QCOMPARE(child->location(), want);  // the floating picture follows the frame
        // (90, 90) lies outside the frame in every row, so no drag would start there.
        QCOMPARE(int(rb->dragStateAt({90, 90})), int(RubberbandLayer::dsNone));
    }

    // The resize handler may snap the new frame.
    void rubberSnapAndRemoveChild()
    {
        LayerStack s;
        s.setBaseSize(100, 100, Grey);
        auto *child = s.add();
        auto *rb = s.add<RubberbandLayer>();
        rb->setLocation({0, 0, 41, 41});
        rb->setChildLayer(child);
        rb->onResizing = [](RubberbandLayer *, const LayerRect &, LayerRect &n, RubberbandLayer::DragState) {
            // From (20, 20) to (37, 29) the frame moves to left 17, top 9. The handler rounds
            // these down to multiples of 8, giving 16 and 8, and makes the frame 9 wide and high,
            // so right is 25 and bottom is 17.
            n.left = n.left / 8 * 8;
            n.top = n.top / 8 * 8;
            n.right = n.left + 9;
            n.bottom = n.top + 9;
        };
        rb->beginDrag({20, 20});
        rb->dragTo({37, 29});
        QCOMPARE(rb->location(), (LayerRect{16, 8, 25, 17}));
        // Removing the child from the stack also clears the rubber band's reference to it.
        s.remove(child);
        QCOMPARE(rb->childLayer(), nullptr);
    }

    // The frame is drawn with the stipple colours and the handles in their fill.
    void rubberRender()
    {
        LayerStack s;
        s.setBaseSize(40, 40, Grey);
        auto *rb = s.add<RubberbandLayer>();
        rb->setLocation({10, 10, 31, 31});
        rb->setHandleFill(Red);
        QImage out = s.composite();
        // The corner handle takes the handle fill, while the inside of the frame leaves the base
        // visible.
        QCOMPARE(px(out, 10, 10), Red);       // corner handle centre
        QCOMPARE(px(out, 20, 20), Grey);      // inside stays
        // Stipple white, white, black, black from the corner, between the handles.
        QCOMPARE(px(out, 14, 10), White);
        QCOMPARE(px(out, 15, 10), White);
        QCOMPARE(px(out, 16, 10), 0xFF000000u);
        // One step shifts the stipple along by a pixel, so pixel 15 takes the black that pixel 16
        // had.
        rb->advanceStipple();
        out = s.composite();
        QCOMPARE(px(out, 15, 10), 0xFF000000u);  // the ants have marched one step
    }

    void viewWidget()
    {
        LayeredImageView v;
        // The widget is sized 50 by 40, but the composite follows the stack's base size of 51 by
        // 41.
        v.resize(50, 40);
        v.layers().setBaseSize(51, 41, Grey);
        auto *l = v.layers().add();
        l->setSize(10, 10, Red);
        l->setLocation({0, 0, 10, 10});
        const QImage shown = v.composited();
        QCOMPARE(shown.size(), QSize(51, 41));
        QCOMPARE(px(shown, 5, 5), Red);
        QCOMPARE(px(shown, 20, 20), Grey);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestLayerStack)
#include "tst_layerstack.moc"
