#pragma once
// The crop view of the picture wizard's first page: the picture at a zoom
// with the crop rectangle drawn over it. Dragging inside moves the
// rectangle, dragging an edge or corner resizes it (with the fixed aspect
// when one is set). The rectangle is kept in picture pixels.
#include <QImage>
#include <QRectF>
#include <QWidget>

class CropView : public QWidget {
    Q_OBJECT
public:
    explicit CropView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    QRectF selection() const { return m_selection; }
    void setSelection(const QRectF &rect);
    // The planned design size in mm whose aspect a fixed rectangle keeps;
    // empty for a free rectangle.
    void setPlanned(const QSizeF &planned) { m_planned = planned; }
    QSizeF planned() const { return m_planned; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which the whole picture fits the view.
    double fitZoom() const;

    QSize sizeHint() const override { return {600, 420}; }

signals:
    void selectionChanged(const QRectF &rect);
    // The view followed a change of its size while fitted.
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointF toPicture(const QPointF &p) const;
    QRectF selectionOnScreen() const;
    QPointF origin() const;
    int handleAt(const QPointF &p) const;
    void growToPicture();
    QSize visibleRoom() const;

    QImage m_picture;
    QRectF m_selection;
    QSizeF m_planned;
    double m_zoom = 1;
    // Until the user zooms, the whole picture stays in view as the window is sized.
    bool m_fitted = true;
    int m_handle = -1;  // 0 moving, else the edges being dragged
    QPointF m_pressed;       // where the drag began, in picture pixels
    QRectF m_pressedRect;    // the rectangle then
};
