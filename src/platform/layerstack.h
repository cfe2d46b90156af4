#pragma once
// A stack of bitmap layers over a base bitmap, composited in software.
//
// The chart view shows the design as a base bitmap with transparent-by-rule
// layers on top (grid, symbols, back stitches, quarter stitches, ghost
// picture, tool previews) and a rubber-band frame for the selection. Layers
// are reordered at run time, so the stack is a plain ordered list that owns
// its layers. Everything here is widget-free so that it can be tested
// without a window; LayeredImageView shows it.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

// Integer rectangle with exclusive right and bottom, as the chart code uses it.
struct LayerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool operator==(const LayerRect &) const = default;
};

// How a layer's pixels are put over what lies below.
enum class CombineRule {
    Opaque,              // every pixel replaces the pixel below
    CopyNonZero,         // a pixel whose 32-bit value is 0 is transparent
    CopyNonBackground,   // a pixel equal to the background value is transparent
    BlendNonBackground,  // background pixels transparent, others blended with the master alpha
};

quint32 CombineCopyNonZero(quint32 src, quint32 dst);
quint32 CombineCopyNonBackground(quint32 src, quint32 dst, quint32 background);
quint32 CombineBlendNonBackground(quint32 src, quint32 dst, quint32 background, int masterAlpha);
// src over dst with the given weight 0..255 (the source's own alpha scales it).
quint32 BlendWithMasterAlpha(quint32 src, quint32 dst, int masterAlpha);

class LayerStack;

class Layer {
public:
    virtual ~Layer() = default;

    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool mouseEvents() const { return m_mouseEvents; }
    void setMouseEvents(bool m) { m_mouseEvents = m; }
    const LayerRect &location() const { return m_location; }
    virtual void setLocation(const LayerRect &r) { m_location = r; }

    // Puts the layer onto the composite; clip is the part of dst being redrawn.
    virtual void renderOnto(QImage &dst, const QRect &clip) const = 0;
    // Whether a press at view point p belongs to this layer.
    virtual bool hitTest(QPoint p) const { return m_location.contains(p.x(), p.y()); }

    // Pressed with the mouse (only layers with mouse events get it).
    std::function<void(Layer *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseDown;

protected:
    bool m_visible = true;
    bool m_mouseEvents = false;
    LayerRect m_location;
};

class BitmapLayer : public Layer {
public:
    // Writable access counts as drawing: a layer only cleared since is left
    // out of the composite when its clear value is its transparent value.
    QImage &bitmap()
    {
        m_onlyCleared = false;
        return m_bitmap;
    }
    const QImage &bitmap() const { return m_bitmap; }
    bool transparent() const;
    // Sizes the bitmap (ARGB32) and fills it with value.
    void setSize(int w, int h, quint32 fill = 0);
    void clear(quint32 value);

    CombineRule combine() const { return m_combine; }
    void setCombine(CombineRule r) { m_combine = r; }
    quint32 background() const { return m_background; }
    void setBackground(quint32 v) { m_background = v; }
    int masterAlpha() const { return m_masterAlpha; }
    void setMasterAlpha(int a) { m_masterAlpha = qBound(0, a, 255); }

    // The bitmap is stretched onto the location, nearest neighbour.
    void renderOnto(QImage &dst, const QRect &clip) const override;

private:
    void combineRow(const quint32 *src, quint32 *out, int n) const;

    QImage m_bitmap;
    bool m_onlyCleared = false;
    quint32 m_clearValue = 0;
    CombineRule m_combine = CombineRule::Opaque;
    quint32 m_background = 0xFFFFFFFFu;
    int m_masterAlpha = 255;
};

// The selection frame: a stippled rectangle with eight sizing handles. It can
// carry a child layer (the floating picture) that moves and sizes with it.
class RubberbandLayer : public Layer {
public:
    enum DragState { dsNone, dsMove, dsSizeL, dsSizeT, dsSizeR, dsSizeB, dsSizeTL, dsSizeTR, dsSizeBL, dsSizeBR };

    void setLocation(const LayerRect &r) override;

    Layer *childLayer() const { return m_child; }
    void setChildLayer(Layer *child);

    void setFrameStipple(std::vector<quint32> colours) { m_stipple = std::move(colours); }
    const std::vector<quint32> &frameStipple() const { return m_stipple; }
    // Moves the stipple pattern on by one step (the marching ants).
    void advanceStipple() { ++m_stipplePhase; }
    int stipplePhase() const { return m_stipplePhase; }
    void setHandleFill(quint32 c) { m_handleFill = c; }
    quint32 handleFill() const { return m_handleFill; }
    int handleSize() const { return m_handleSize; }

    // Which drag a press at p would start; dsNone outside frame and handles.
    DragState dragStateAt(QPoint p) const;
    bool hitTest(QPoint p) const override { return dragStateAt(p) != dsNone; }

    // Drag protocol used by the view: begin, move (any number of times), end.
    void beginDrag(QPoint p);
    void dragTo(QPoint p);
    void endDrag() { m_drag = dsNone; }
    DragState dragState() const { return m_drag; }

    // Called before a drag changes the location; the handler may change newLocation.
    std::function<void(RubberbandLayer *sender, const LayerRect &oldLocation, LayerRect &newLocation, DragState)> onResizing;

    void renderOnto(QImage &dst, const QRect &clip) const override;

private:
    Layer *m_child = nullptr;
    std::vector<quint32> m_stipple{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u};
    int m_stipplePhase = 0;
    quint32 m_handleFill = 0xFFFFFFFFu;
    int m_handleSize = 3;
    DragState m_drag = dsNone;
    QPoint m_dragStart;
    LayerRect m_dragStartLocation;
};

class LayerStack {
public:
    LayerStack() = default;
    LayerStack(const LayerStack &) = delete;
    LayerStack &operator=(const LayerStack &) = delete;

    // The base bitmap (the view bitmap), drawn first and unscaled at (0, 0).
    QImage &base() { return m_base; }
    const QImage &base() const { return m_base; }
    void setBaseSize(int w, int h, quint32 fill);

    // New layers go on top; the stack owns them.
    template <class T = BitmapLayer> T *add()
    {
        auto layer = std::make_unique<T>();
        T *raw = layer.get();
        m_layers.push_back(std::move(layer));
        return raw;
    }
    void remove(Layer *layer);            // frees it; a null or unknown layer is ignored
    void sendToBack(Layer *layer);        // lowest layer, just above the base
    void bringToFront(Layer *layer);      // topmost layer
    int indexOf(const Layer *layer) const;  // -1 when not in the stack
    int count() const { return int(m_layers.size()); }
    Layer *at(int i) const { return m_layers[size_t(i)].get(); }

    // Topmost visible layer taking mouse events at p, or null.
    Layer *layerAt(QPoint p) const;

    // Base plus visible layers, bottom to top, restricted to clip.
    void composite(QImage &out, const QRect &clip) const;
    QImage composite() const;

private:
    QImage m_base;
    std::vector<std::unique_ptr<Layer>> m_layers;
};
