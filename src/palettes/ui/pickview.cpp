/*
 * Draws the picture at its own size on grey and, while the pointer rests on it, an outline around
 * the pointer whose colour cycles. Each mouse move restarts a 20 ms timer that advances the phase
 * modulo 12 and repaints. Leaving the widget, or moving past the picture's right or bottom edge,
 * hides the outline. The owner supplies size, wheel and pick handling through the std::function
 * members.
 */
#include "palettes/ui/pickview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

PickView::PickView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image"));
    setMouseTracking(true);
    setEnabled(false);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 12;
        update();
    });
}

QColor PickView::phaseColor(int phase)
{
    static const QColor colors[7] = {{1, 2, 3},       {26, 68, 97},    {42, 109, 156}, {75, 153, 207},
                                     {139, 189, 224}, {198, 222, 240}, {247, 250, 253}};
    // Any phase, negative too, is brought into 0..11, and 7..11 mirror back onto 5..1, so -3 gives
    // 9 and then index 3.
    phase = ((phase % 12) + 12) % 12;
    return colors[phase <= 6 ? phase : 12 - phase];
}

void PickView::setPicture(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    setFixedSize(m_picture.size());
    setEnabled(!m_picture.isNull());
    update();
}

void PickView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::gray);
    p.drawImage(0, 0, m_picture);
    if (m_hidden || !m_timer.isActive())
        return;
    // h is half the cursor size by integer division: size 9 gives h 4 and an 8-pixel box.
    const int h = (cursorSize ? cursorSize() : 0) / 2;
    const QRect box(m_last.x() - h, m_last.y() - h, 2 * h, 2 * h);
    p.setPen(QPen(phaseColor(m_phase), 1));
    p.setBrush(Qt::NoBrush);
    if (cursorCircle)
        p.drawEllipse(box);
    else
        p.drawRect(box);
}

void PickView::mouseMoveEvent(QMouseEvent *e)
{
    m_timer.stop();
    const QPoint pos = e->position().toPoint();
    if (pos.x() >= m_picture.width() || pos.y() >= m_picture.height()) {
        m_hidden = true;
        update();
        return;
    }
    m_hidden = false;
    m_last = pos;
    m_phase = (m_phase + 1) % 12;
    m_timer.start();
    update();
}

void PickView::mouseReleaseEvent(QMouseEvent *e)
{
    if (picked)
        picked(int(e->position().x()), int(e->position().y()));
}

void PickView::leaveEvent(QEvent *)
{
    m_timer.stop();
    m_hidden = true;
    update();
}

void PickView::wheelEvent(QWheelEvent *e)
{
    // The timer is held while the size changes and restarted only if it was running.
    const bool running = m_timer.isActive();
    m_timer.stop();
    if (wheelSize)
        wheelSize(e->angleDelta().y());
    e->accept();
    if (running)
        m_timer.start();
}
