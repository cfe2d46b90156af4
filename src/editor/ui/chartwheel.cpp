// Scrolling the chart with the mouse wheel.
#include <QScrollBar>
#include <QWheelEvent>

#include "editor/ui/chartview.h"

namespace {
constexpr int Notch = 120;       // one wheel step in eighths of a degree
constexpr int CellsPerNotch = 3;  // as far as a text view scrolls lines
}  // namespace

bool ChartView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageMain && event->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(event);
        wheelScroll(w->angleDelta(), w->modifiers().testFlag(Qt::ShiftModifier));
        w->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ChartView::wheelScroll(QPoint angleDelta, bool sideways)
{
    // Shift turns the wheel sideways; some desktops already deliver it as x.
    int delta = angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    const bool horizontal = sideways || angleDelta.y() == 0;
    if (delta == 0)
        return;
    int &rest = horizontal ? m_wheelRest.rx() : m_wheelRest.ry();
    if ((rest > 0) != (delta > 0))
        rest = 0;  // a change of direction drops what was left over
    rest += delta;
    const int notches = rest / Notch;
    if (notches == 0)
        return;
    rest -= notches * Notch;
    QScrollBar *bar = horizontal ? HScroll : VScroll;
    if (bar->isEnabled())
        bar->setValue(bar->value() - notches * CellsPerNotch);
}
