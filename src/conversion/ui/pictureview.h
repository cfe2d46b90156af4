#pragma once
// A picture on a grey ground, drawn with nearest-neighbour sampling so that
// stitches and pixels stay sharp: either fitted into the widget keeping its
// proportions, or at a free scale and offset (the ghost viewer scrolls it).
#include <QImage>
#include <QPoint>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void setFitted(bool fitted);
    void setScale(double scale);
    double scale() const { return m_scale; }
    void setOffset(const QPoint &offset);
    QPoint offset() const { return m_offset; }
    // Where the picture is drawn, in widget coordinates.
    QRectF pictureRect() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
    bool m_fitted = true;
    double m_scale = 1.0;
    QPoint m_offset;
};
