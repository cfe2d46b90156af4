/*
 * CropView keeps the picture, a crop rectangle in picture pixels and a zoom. Drawing and
 * hit-testing map between picture and widget coordinates through origin, which centres the zoomed
 * picture in the widget. A press records the handle under the mouse, the press point and the
 * rectangle. Moves then call MoveCrop or ResizeCrop from wizardmath with the picture bounds and
 * the planned size, and emit selectionChanged. While fitted, each resize recomputes the zoom from
 * the visible room and emits zoomChanged.
 */
#include "conversion/ui/cropview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "conversion/wizardmath.h"

using namespace wizardmath;

CropView::CropView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

void CropView::setPicture(const QImage &picture)
{
    m_picture = picture;
    // A new picture selects all of itself and returns to fitted, without emitting
    // selectionChanged. The zoom itself follows only at the next resize.
    m_selection = QRectF(0, 0, picture.width(), picture.height());
    m_fitted = true;
    update();
}

void CropView::setSelection(const QRectF &rect)
{
    m_selection = rect;
    update();
    emit selectionChanged(m_selection);
}

void CropView::setZoom(double zoom)
{
    // Fitted is decided before clamping, by exact equality with fitZoom. Any other zoom stops the
    // view from following resizes.
    m_fitted = zoom == fitZoom();
    m_zoom = std::clamp(zoom, 0.01, 16.0);
    growToPicture();
    update();
}

// Inside a scroll area the view is at least as large as the zoomed picture,
// so that scroll bars reach every part of it and the handles stay in reach.
void CropView::growToPicture()
{
    if (m_picture.isNull())
        return;
    // For example, 1000x500 pixels at zoom 0.5 gives a minimum of 508x258, while small pictures
    // keep the 200x150 floor.
    setMinimumSize(std::max(200, int(std::ceil(m_picture.width() * m_zoom)) + 8),
                   std::max(150, int(std::ceil(m_picture.height() * m_zoom)) + 8));
}

void CropView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const QSize room = visibleRoom();
    // The room must exceed the 8-pixel margin that fitZoom subtracts. Otherwise the fit zoom would
    // be zero or negative.
    if (m_fitted && !m_picture.isNull() && room.width() > 8 && room.height() > 8) {
        m_zoom = std::clamp(fitZoom(), 0.01, 16.0);
        growToPicture();
        emit zoomChanged(m_zoom);
    }
}

QSize CropView::visibleRoom() const
{
    // The scroll area's viewport when the view sits in one, else the view itself.
    const QWidget *p = parentWidget();
    // The viewport is recognised by the object name Qt gives a QScrollArea's viewport.
    return p && p->objectName() == QLatin1String("qt_scrollarea_viewport") ? p->size() : size();
}

double CropView::fitZoom() const
{
    if (m_picture.isNull())
        return 1;
    const QSize room = visibleRoom();
    // For example, a room of 608x408 and a picture of 1200x400 give min(600/1200, 400/400) = 0.5.
    return std::min(double(room.width() - 8) / m_picture.width(), double(room.height() - 8) / m_picture.height());
}

QPointF CropView::origin() const
{
    // The origin goes negative when the zoomed picture is larger than the widget.
    return QPointF((width() - m_picture.width() * m_zoom) / 2, (height() - m_picture.height() * m_zoom) / 2);
}

QPointF CropView::toPicture(const QPointF &p) const
{
    return (p - origin()) / m_zoom;
}

QRectF CropView::selectionOnScreen() const
{
    const QPointF o = origin();
    return QRectF(o + m_selection.topLeft() * m_zoom, m_selection.size() * m_zoom);
}

int CropView::handleAt(const QPointF &p) const
{
    // The result is a mask of the edges within 6 screen pixels. Each edge counts only within the
    // span of the other axis widened by the grip, and corners set two bits. It is 0 inside away
    // from every edge, and -1 outside.
    const QRectF r = selectionOnScreen();
    constexpr double grip = 6;
    int h = 0;
    const bool inY = p.y() > r.top() - grip && p.y() < r.bottom() + grip;
    const bool inX = p.x() > r.left() - grip && p.x() < r.right() + grip;
    if (inY && std::abs(p.x() - r.left()) <= grip)
        h |= HandleLeft;
    if (inY && std::abs(p.x() - r.right()) <= grip)
        h |= HandleRight;
    if (inX && std::abs(p.y() - r.top()) <= grip)
        h |= HandleTop;
    if (inX && std::abs(p.y() - r.bottom()) <= grip)
        h |= HandleBottom;
    if (h)
        return h;
    return r.contains(p) ? 0 : -1;
}

void CropView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (m_picture.isNull())
        return;
    const QPointF o = origin();
    // Smoothing is used only when shrinking, so enlarged pixels stay sharp squares.
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 1);
    p.drawImage(QRectF(o, QSizeF(m_picture.size()) * m_zoom), m_picture);
    const QRectF s = selectionOnScreen();
    // Darken what is cut away.
    QPainterPath outside;
    outside.addRect(QRectF(o, QSizeF(m_picture.size()) * m_zoom));
    QPainterPath inside;
    inside.addRect(s);
    // The picture area minus the selection is darkened at alpha 110.
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 110));
    QPen dash(QColor(255, 255, 0), 1, Qt::DashLine);
    // A solid black line under a yellow dashed one keeps the border visible on light and dark
    // pictures alike.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(s);
    p.setPen(dash);
    p.drawRect(s);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The corner squares are only drawn; grabbing goes by the edge test in handleAt.
    for (const QPointF &c : {s.topLeft(), s.topRight(), s.bottomLeft(), s.bottomRight()})
        p.drawRect(QRectF(c - QPointF(3, 3), QSizeF(6, 6)));
}

void CropView::mousePressEvent(QMouseEvent *e)
{
    // A press outside the rectangle leaves the handle at -1, so the following moves only set the
    // cursor.
    m_handle = handleAt(e->position());
    m_pressed = toPicture(e->position());
    m_pressedRect = m_selection;
}

void CropView::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF pos = toPicture(e->position());
    if (!(e->buttons() & Qt::LeftButton) || m_handle < 0) {
        const int h = handleAt(e->position());
        const bool horiz = h > 0 && (h & (HandleLeft | HandleRight));
        const bool vert = h > 0 && (h & (HandleTop | HandleBottom));
        // Left-top and right-bottom corners get the falling diagonal, and the other two corners
        // the rising one.
        setCursor(h == 0 ? Qt::SizeAllCursor
                  : horiz && vert ? (((h & HandleLeft) != 0) == ((h & HandleTop) != 0) ? Qt::SizeFDiagCursor
                                                                                       : Qt::SizeBDiagCursor)
                  : horiz ? Qt::SizeHorCursor
                  : vert  ? Qt::SizeVerCursor
                          : Qt::ArrowCursor);
        return;
    }
    // Resizing passes the current rectangle and the absolute mouse position, so it needs no
    // press-relative offset.
    const QRectF bounds(0, 0, m_picture.width(), m_picture.height());
    // A move counts from where the drag began, so that small steps of the
    // mouse add up instead of each rounding to no pixel.
    if (m_handle == 0)
        m_selection = MoveCrop(m_pressedRect, pos - m_pressed, bounds, m_planned);
    else
        m_selection = ResizeCrop(m_selection, m_handle, pos, bounds, m_planned);
    update();
    emit selectionChanged(m_selection);
}

void CropView::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing any button ends the drag.
    m_handle = -1;
}
