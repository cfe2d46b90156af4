#include "platform/ui/layeredview.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

LayeredImageView::LayeredImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_stack.setBaseSize(1, 1, 0xFF7F7F7Fu);
}

void LayeredImageView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    m_pending = QRect();
    const QRect r = e->rect();
    const QRect area = r.intersected(m_stack.base().rect());
    if (area != r)
        p.fillRect(r, QColor(127, 127, 127));
    if (area.isEmpty())
        return;
    // Composited in bands of rows, so that the base, every layer and the frame
    // meet in the cache once instead of each streaming through memory.
    constexpr int Band = 16;
    for (int top = area.top(); top <= area.bottom(); top += Band) {
        const QRect band(area.left(), top, area.width(), std::min(Band, area.bottom() + 1 - top));
        m_stack.composite(m_frame, band);
        // Stored cell values carry alpha 0; on screen every pixel is opaque.
        for (int y = band.top(); y <= band.bottom(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(m_frame.scanLine(y)) + band.left();
            for (int x = 0; x < band.width(); ++x)
                row[x] |= 0xFF000000u;
        }
    }
    // Every pixel is opaque now: shown as RGB32, the frame is copied, not blended.
    const QImage opaque(m_frame.constBits(), m_frame.width(), m_frame.height(), m_frame.bytesPerLine(),
                        QImage::Format_RGB32);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), opaque, area);
}

void LayeredImageView::resizeEvent(QResizeEvent *)
{
    emit resized();
    update();
}

RubberbandLayer *LayeredImageView::rubberAt(QPoint p) const
{
    for (int i = m_stack.count() - 1; i >= 0; --i) {
        auto *rb = dynamic_cast<RubberbandLayer *>(m_stack.at(i));
        if (rb && rb->visible() && rb->mouseEvents() && rb->hitTest(p))
            return rb;
    }
    return nullptr;
}

void LayeredImageView::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // A press on the floating picture first lets its handler attach it to
    // the frame, then the frame takes the drag.
    Layer *layer = m_stack.layerAt(p);
    if (layer && !dynamic_cast<RubberbandLayer *>(layer) && layer->onMouseDown)
        layer->onMouseDown(layer, e->button(), e->modifiers(), p.x(), p.y());
    if (auto *rb = rubberAt(p)) {
        m_dragging = rb;
        rb->beginDrag(p);
        layer = rb;
    }
    m_pressed = layer;
    emit mousePressed(e->button(), e->modifiers(), p.x(), p.y(), layer);
}

void LayeredImageView::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (m_dragging && m_stack.indexOf(m_dragging) >= 0) {
        m_dragging->dragTo(p);
        update();
    } else if (!m_dragging) {
        if (auto *rb = rubberAt(p)) {
            static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::SizeAllCursor, Qt::SizeHorCursor,
                Qt::SizeVerCursor, Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
                Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
            setCursor(shapes[rb->dragStateAt(p)]);
        } else {
            setCursor(m_toolCursor);
        }
    }
    emit mouseMoved(e->buttons(), e->modifiers(), p.x(), p.y(), m_stack.indexOf(m_pressed) >= 0 ? m_pressed : nullptr);
}

void LayeredImageView::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (m_dragging && m_stack.indexOf(m_dragging) >= 0)
        m_dragging->endDrag();
    m_dragging = nullptr;
    Layer *layer = m_stack.indexOf(m_pressed) >= 0 ? m_pressed : nullptr;
    m_pressed = nullptr;
    emit mouseReleased(e->button(), e->modifiers(), p.x(), p.y(), layer);
}
