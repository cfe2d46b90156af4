/*
 * ColorBox fills a framed panel with one colour, and its frame turns sunken and thicker when
 * marked. ColorWheel draws a hue and saturation disc with a marker at the current colour; mouse
 * picks set hue and saturation while keeping the current value, then emit changed. Stepper shows a
 * number beside two auto-repeating arrow buttons. Its arrows, the mouse wheel and the Up and Down
 * keys only emit stepped(up); the shown number changes only when the owner calls setValue.
 */
#include "palettes/ui/colorwidgets.h"

#include <QConicalGradient>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include "services/ui/fieldnames.h"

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
    emit colorChanged();
}

// The colour is painted whether or not the panel is enabled: a locked entry
// still shows its colours.
void ColorBox::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        // The painter is closed by the inner block before QFrame::paintEvent paints, so the frame
        // bevel is drawn over the fill.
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
    // Stops at every sixth of the circle run once round the hue range; fmod turns stop 6/6 back
    // into hue 0, so the ring closes on red.
    QConicalGradient hue(c, 0);
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsvF(std::fmod(i / 6.0, 1.0), 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(hue);
    p.drawEllipse(c, r, r);
    // A white-to-transparent overlay lowers the apparent saturation toward the centre, which is
    // pure white.
    QRadialGradient white(c, r);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(white);
    p.drawEllipse(c, r, r);
    const QColor cur(m_color.red(), m_color.green(), m_color.blue());
    // hsvHueF is -1 for grey colours, so it is clamped to 0; their saturation of 0 puts the marker
    // at the centre anyway.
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
    // Saturation is the distance from the centre over the radius, capped at 1 for clicks outside
    // the disc; at size 150, r is 71, so a click 35.5 away gives 0.5.
    const qreal sat = std::min(1.0, std::hypot(d.x(), d.y()) / r);
    // The y offset is negated because screen y grows downward. The angle is mapped to [-0.5, 0.5]
    // and negatives are wrapped, so a point straight below gives -0.25 and then 0.75.
    qreal hue = std::atan2(-d.y(), d.x()) / (2 * M_PI);
    if (hue < 0)
        hue += 1;
    const QColor cur(m_color.red(), m_color.green(), m_color.blue());
    // The current brightness is kept, except that black would make every pick black, so full value
    // is used instead.
    const qreal value = cur.valueF() > 0 ? cur.valueF() : 1.0;
    const QColor c = QColor::fromHsvF(hue, sat, value);
    m_color = TColor::fromRgb(c.red(), c.green(), c.blue());
    update();
    emit changed(m_color);
}

void ColorWheel::mousePressEvent(QMouseEvent *e) { pick(e->position()); }
void ColorWheel::mouseMoveEvent(QMouseEvent *e)
{
    // Moving only picks while a mouse button is held.
    if (e->buttons())
        pick(e->position());
}

Stepper::Stepper(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    m_shown = new QLabel(QStringLiteral("0"), this);
    m_shown->setObjectName(name + QStringLiteral("Value"));
    m_shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_shown->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Room for three digits, so the arrows keep their place while the value changes.
    m_shown->setMinimumWidth(m_shown->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 6);
    auto arrow = [this](Qt::ArrowType type, bool up) {
        auto *b = new QToolButton(this);
        b->setArrowType(type);
        // Holding an arrow repeats stepped; NoFocus keeps keyboard focus on the Stepper, so its
        // arrow keys keep working.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 12);
        connect(b, &QToolButton::clicked, this, [this, up] { emit stepped(up); });
        return b;
    };
    m_up = arrow(Qt::UpArrow, true);
    m_down = arrow(Qt::DownArrow, false);
    NameControl(QStringLiteral("Increase"), m_up);
    NameControl(QStringLiteral("Decrease"), m_down);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(m_shown, 1);
    l->addLayout(arrows);
}

void Stepper::setValue(int v)
{
    m_value = v;
    m_shown->setText(QString::number(v));
}

void Stepper::stepBy(int steps)
{
    // A disabled Stepper ignores wheel and key steps.
    if (!isEnabled())
        return;
    for (int i = 0; i < std::abs(steps); ++i)
        emit stepped(steps > 0);
}

void Stepper::wheelEvent(QWheelEvent *e)
{
    // Deltas come in units of 120 per notch and are truncated: 240 gives two up steps, while a
    // touchpad delta of 60 gives none.
    const int notches = e->angleDelta().y() / 120;
    stepBy(notches);
    e->accept();
}

void Stepper::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Up)
        stepBy(1);
    else if (e->key() == Qt::Key_Down)
        stepBy(-1);
    else
        QWidget::keyPressEvent(e);
}
