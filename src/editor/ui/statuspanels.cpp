#include "editor/ui/statuspanels.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int PanelGap = 3;
}

StatusPanel::StatusPanel(int nominal, const QString &reserve, QWidget *parent)
    : QLabel(parent), m_nominal(nominal), m_reserve(reserve)
{
    setFrameShape(QFrame::StyledPanel);
    setContentsMargins(3, 0, 3, 0);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void StatusPanel::setElides(bool on)
{
    m_elides = on;
    updateGeometry();
}

// Wide enough for the whole text (or the reserve), at least a few characters.
static QSize wholeTextSize(const StatusPanel *panel, const QSize &labelHint, const QString &reserve)
{
    QSize s = labelHint;
    const QMargins m = panel->contentsMargins();
    const int chrome = m.left() + m.right() + 2 * panel->frameWidth() + 2 * panel->margin();
    // A few characters' room even while empty, so that an empty panel still reads as one.
    int least = panel->fontMetrics().averageCharWidth() * 4;
    if (!reserve.isEmpty())
        least = std::max(least, panel->fontMetrics().horizontalAdvance(reserve));
    s.setWidth(std::max(s.width(), least + chrome));
    return s;
}

QSize StatusPanel::minimumSizeHint() const
{
    // A note panel needs no more than the few characters' room: it shortens its text.
    return wholeTextSize(this, m_elides ? QSize(0, QLabel::sizeHint().height()) : QLabel::sizeHint(), m_reserve);
}

QSize StatusPanel::sizeHint() const
{
    QSize s = wholeTextSize(this, QLabel::sizeHint(), m_reserve);
    s.setWidth(std::max(s.width(), m_nominal));
    return s;
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    const QRect room = contentsRect();
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter p(this);
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

QString StatusPanel::shownText() const
{
    return m_elides ? fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()) : text();
}

bool StatusPanel::event(QEvent *event)
{
    // A shortened note is said whole where the pointer rests on it.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void StatusPanel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

StatusPanelLayout::StatusPanelLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

StatusPanelLayout::~StatusPanelLayout() { qDeleteAll(m_items); }

void StatusPanelLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *StatusPanelLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *StatusPanelLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int StatusPanelLayout::rowHeight() const
{
    int h = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            h = std::max(h, item->sizeHint().height());
    return h;
}

QSize StatusPanelLayout::sizeHint() const
{
    int w = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            w += item->sizeHint().width() + PanelGap;
    return {std::max(0, w - PanelGap), rowHeight()};
}

QSize StatusPanelLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            w = std::max(w, item->minimumSize().width());
    return {w, rowHeight()};
}

int StatusPanelLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void StatusPanelLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int height = arrange(rect, true);
    // The status bar asks for the height at a width a little wider than it
    // then gives the panels (the room of its size grip is not taken off):
    // where that hides a further row, the panels' minimum height makes the
    // bar tall enough for it, and lets it shrink again once it is not needed.
    if (QWidget *panels = parentWidget(); panels && panels->minimumHeight() != height)
        panels->setMinimumHeight(height);
}

// One row at the nominal widths when they fit; otherwise each panel as wide
// as its text, wrapping into further rows. Returns the height used.
int StatusPanelLayout::arrange(const QRect &rect, bool apply) const
{
    const int rowH = rowHeight();
    const bool nominal = sizeHint().width() <= rect.width();
    int x = rect.x(), y = rect.y();
    bool rowStarted = false;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        int w = std::min(nominal ? item->sizeHint().width() : item->minimumSize().width(), rect.width());
        if (rowStarted && x + w > rect.x() + rect.width()) {
            x = rect.x();
            y += rowH + PanelGap;
        }
        // A note panel fills what is left of its row where that is too narrow for its text.
        const auto *panel = dynamic_cast<const StatusPanel *>(item->widget());
        if (panel && panel->elides() && !nominal)
            w = std::max(w, std::min(item->sizeHint().width(), rect.x() + rect.width() - x));
        if (apply)
            item->setGeometry(QRect(x, y, w, rowH));
        x += w + PanelGap;
        rowStarted = true;
    }
    return y - rect.y() + rowH;
}
