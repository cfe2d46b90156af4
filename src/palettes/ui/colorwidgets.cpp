#include "palettes/ui/colorwidgets.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

ColorBox::ColorBox(const QString &name, QWidget *parent) : QFrame(parent)
{
    setObjectName(name);
    setMinimumSize(40, 28);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setColor(TColor(0x808080));
}

void ColorBox::setColor(TColor c)
{
    m_color = c;
    update();
}

// The colour is painted whether or not the panel is enabled: a locked entry
// still shows its colours.
void ColorBox::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(m_color.red(), m_color.green(), m_color.blue()));
    }
    QFrame::paintEvent(e);
}

void ColorBox::setMarked(bool on)
{
    m_marked = on;
    setFrameStyle(QFrame::Panel | (on ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(on ? 3 : 2);
}

ColorWheel::ColorWheel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorPickerGTK1"));
    setMinimumSize(150, 150);
}

void ColorWheel::setColor(TColor c)
{
    m_color = c;
    update();
}

void ColorWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = std::min(width(), height()) / 2.0 - 4;
    const QPointF c(width() / 2.0, height() / 2.0);
    QConicalGradient hue(c, 0);
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsvF(std::fmod(i / 6.0, 1.0), 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(hue);
    p.drawEllipse(c, r, r);
    QRadialGradient white(c, r);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(white);
    p.drawEllipse(c, r, r);
    const QColor cur(m_color.red(), m_color.green(), m_color.blue());
    const qreal a = qDegreesToRadians(std::max(0.0f, cur.hsvHueF()) * 360.0);
    const QPointF m(c.x() + std::cos(a) * r * cur.hsvSaturationF(), c.y() - std::sin(a) * r * cur.hsvSaturationF());
    p.setBrush(cur);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(m, 6, 6);
}

void ColorWheel::pick(const QPointF &pos)
{
    const qreal r = std::min(width(), height()) / 2.0 - 4;
    const QPointF d = pos - QPointF(width() / 2.0, height() / 2.0);
    const qreal sat = std::min(1.0, std::hypot(d.x(), d.y()) / r);
    qreal hue = std::atan2(-d.y(), d.x()) / (2 * M_PI);
    if (hue < 0)
        hue += 1;
    const QColor cur(m_color.red(), m_color.green(), m_color.blue());
    const qreal value = cur.valueF() > 0 ? cur.valueF() : 1.0;
    const QColor c = QColor::fromHsvF(hue, sat, value);
    m_color = TColor::fromRgb(c.red(), c.green(), c.blue());
    update();
    emit changed(m_color);
}

void ColorWheel::mousePressEvent(QMouseEvent *e) { pick(e->position()); }
void ColorWheel::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons())
        pick(e->position());
}

Stepper::Stepper(const QString &name, QWidget *parent) : QSpinBox(parent)
{
    setObjectName(name);
    setRange(-32768, 32767);
    setValue(0);
    setFixedWidth(60);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (v == 0)
            return;
        {
            const QSignalBlocker block(this);
            setValue(0);
        }
        emit stepped(v > 0);
    });
}
