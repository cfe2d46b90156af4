/*
 * Holds a picture and paints it scaled to the widget with its aspect ratio kept, centred and
 * unsmoothed; a null picture paints nothing.
 */
#include "conversion/ui/fitpictureview.h"

#include <QPainter>

FitPictureView::FitPictureView(QWidget *parent) : QWidget(parent)
{
    // With the Ignored policy the picture's size never drives the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(50, 50);
}

void FitPictureView::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void FitPictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    // A 200x100 picture in a 300x300 widget fits as 300x150 at (0,75).
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(target, m_picture);
}
