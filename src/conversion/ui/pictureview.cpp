/*
 * Stores a picture with a fitted mode, scale and offset, and every setter repaints. pictureRect
 * turns those settings into the rectangle that painting draws into and that callers can query.
 * Resizes are passed on through the resized signal.
 */
#include "conversion/ui/pictureview.h"

#include <QPainter>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(100, 80);
}

void PictureView::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureView::setFitted(bool fitted)
{
    m_fitted = fitted;
    update();
}

void PictureView::setScale(double scale)
{
    m_scale = scale;
    update();
}

void PictureView::setOffset(const QPoint &offset)
{
    m_offset = offset;
    update();
}

QRectF PictureView::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    if (!m_fitted)
        return QRectF(m_offset, QSizeF(m_picture.width() * m_scale, m_picture.height() * m_scale));
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // A 200x100 picture in a 400x400 widget fits as 400x200 at (0,100).
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The grey fill also covers the area outside the picture and the whole view when there is no
    // picture.
    p.fillRect(rect(), QColor(0xA0, 0xA0, 0xA0));
    if (m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(pictureRect(), m_picture);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}
