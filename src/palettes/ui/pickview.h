#pragma once
// The picture of the palette editor's "Color from Picture" page at its own
// size, with the animated outline of the picking cursor under the pointer.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

class PickView : public QWidget {
    Q_OBJECT
public:
    explicit PickView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    bool cursorCircle = true;
    // The cursor size comes from the editor's stepper.
    std::function<int()> cursorSize;
    std::function<void(int delta)> wheelSize;
    // A release on the picture at a picture pixel.
    std::function<void(int x, int y)> picked;
    void stopAnimation() { m_timer.stop(); }
    bool outlineShown() const { return !m_hidden && m_timer.isActive(); }
    int phase() const { return m_phase; }
    // The outline colour of an animation phase.
    static QColor phaseColor(int phase);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    QImage m_picture;
    QPoint m_last{-1000, -1000};
    bool m_hidden = true;
    int m_phase = 0;
    QTimer m_timer;
};
