#pragma once
// Small colour controls of the palette editor: a clickable colour box that
// can be marked as the selected one, a hue and saturation wheel, and a
// stepper: a pair of arrow buttons beside the value they move.
#include <QFrame>

#include "document/base/colortypes.h"

class ColorBox : public QFrame {
    Q_OBJECT
public:
    explicit ColorBox(const QString &name, QWidget *parent = nullptr);
    TColor color() const { return m_color; }
    void setColor(TColor c);
    // The lowered bevel of the selected panel.
    void setMarked(bool on);
    bool marked() const { return m_marked; }

signals:
    void clicked();
    void colorChanged();

protected:
    void mousePressEvent(QMouseEvent *) override { emit clicked(); }
    void paintEvent(QPaintEvent *e) override;

private:
    TColor m_color;
    bool m_marked = false;
};

class ColorWheel : public QWidget {
    Q_OBJECT
public:
    explicit ColorWheel(QWidget *parent = nullptr);
    TColor color() const { return m_color; }
    // Shows the colour without reporting a change.
    void setColor(TColor c);
    QSize sizeHint() const override { return {180, 180}; }

signals:
    void changed(TColor color);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void pick(const QPointF &p);
    TColor m_color;
};

class QLabel;
class QToolButton;

// Up and down arrows with the value they change shown beside them. A click
// is one step; the owner computes the new value and shows it, since a step
// may move the value by more than one (or not at all at a limit).
class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(const QString &name, QWidget *parent = nullptr);
    int value() const { return m_value; }
    void setValue(int v);
    // As many steps as a click of an arrow; the sign gives the direction.
    void stepBy(int steps);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void stepped(bool up);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int m_value = 0;
    QLabel *m_shown;
    QToolButton *m_up;
    QToolButton *m_down;
};
