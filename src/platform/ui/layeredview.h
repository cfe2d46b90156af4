#pragma once
// The layered image view: a widget showing a LayerStack at its top-left,
// unscaled, with mouse presses going to the rubber band, to layers that take
// mouse events and then to the view's own handlers.
#include <QCursor>
#include <QImage>
#include <QWidget>

#include "platform/layerstack.h"

class LayeredImageView : public QWidget {
    Q_OBJECT
public:
    explicit LayeredImageView(QWidget *parent = nullptr);

    LayerStack &layers() { return m_stack; }
    const LayerStack &layers() const { return m_stack; }
    // The view bitmap (the base of the stack).
    QImage &bitmap() { return m_stack.base(); }

    // The cursor shown outside the rubber band's handles.
    void setToolCursor(const QCursor &c)
    {
        m_toolCursor = c;
        setCursor(c);
    }

    // Repaint after the bitmap or the layers changed.
    void changed() { update(); }
    // Repaint after the pixels in r changed. The pending rectangles grow into
    // one, so that thousands of changed cells never build a fragmented region.
    void changed(const QRect &r)
    {
        if (r.isEmpty())
            return;
        m_pending = m_pending.united(r);
        update(m_pending);
    }
    // What the screen shows (base and layers), for tests and snapshots.
    QImage composited() const { return m_stack.composite(); }

signals:
    void resized();
    // Every press, move and release over the view, with the layer that took
    // the press (or null).
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y, Layer *layer);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y, Layer *layer);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y, Layer *layer);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    RubberbandLayer *rubberAt(QPoint p) const;

    LayerStack m_stack;
    QImage m_frame;
    QRect m_pending;
    QCursor m_toolCursor;
    RubberbandLayer *m_dragging = nullptr;
    Layer *m_pressed = nullptr;
};
