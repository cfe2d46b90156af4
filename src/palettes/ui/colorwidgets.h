#pragma once
// Small colour controls of the palette editor: a clickable colour box that
// can be marked as the selected one, a hue and saturation wheel, and a
// stepper whose every click is read as one step up or down.
#include <QFrame>
#include <QSpinBox>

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

// A spin box that goes back to 0 after every step and reports the direction.
class Stepper : public QSpinBox {
    Q_OBJECT
public:
    explicit Stepper(const QString &name, QWidget *parent = nullptr);

signals:
    void stepped(bool up);
};
