/*
 * Composites a view in software. Free combine functions decide per pixel how a layer covers what
 * lies below; BitmapLayer stretches its bitmap onto its location and applies its rule a row at a
 * time; RubberbandLayer draws the selection frame, turns presses and moves into new locations, and
 * keeps its child layer on the same rectangle. LayerStack copies the base bitmap into the output
 * and renders visible layers bottom to top over it. Clip rectangles are intersected with the
 * output at each level, so a layer writes only inside the redrawn area.
 */
#include "platform/layerstack.h"

#include <algorithm>

quint32 CombineCopyNonZero(quint32 src, quint32 dst)
{
    return src != 0 ? src : dst;
}

quint32 CombineCopyNonBackground(quint32 src, quint32 dst, quint32 background)
{
    return src != background ? src : dst;
}

quint32 BlendWithMasterAlpha(quint32 src, quint32 dst, int masterAlpha)
{
    // Effective alpha is the source alpha scaled by the clamped master alpha with rounding: source
    // alpha 255 and master 128 give (255*128+127)/255 = 128. Zero at either end returns dst
    // untouched.
    const int a = (int(src >> 24) * qBound(0, masterAlpha, 255) + 127) / 255;
    if (a == 0)
        return dst;
    const int inv = 255 - a;
    // Each colour channel is a rounded weighted mean: s=255, d=0, a=128 give (32640+127)/255 =
    // 128.
    auto ch = [&](int shift) {
        const int s = int((src >> shift) & 0xFF);
        const int d = int((dst >> shift) & 0xFF);
        return quint32((s * a + d * inv + 127) / 255) << shift;
    };
    const int da = int(dst >> 24);
    // The result alpha is a plus the remaining share of the destination alpha, so an opaque
    // destination stays opaque: 128 + (255*127+127)/255 = 255.
    const quint32 alpha = quint32(a + (da * inv + 127) / 255) << 24;
    return alpha | ch(16) | ch(8) | ch(0);
}

quint32 CombineBlendNonBackground(quint32 src, quint32 dst, quint32 background, int masterAlpha)
{
    return src == background ? dst : BlendWithMasterAlpha(src, dst, masterAlpha);
}

// ---------------------------------------------------------------------------

void BitmapLayer::setSize(int w, int h, quint32 fill)
{
    // Negative sizes clamp to 0, giving a null image; the bitmap is reallocated only on a change
    // of size or format, and clear runs in every case so the layer counts as only cleared.
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (m_bitmap.width() != w || m_bitmap.height() != h || m_bitmap.format() != QImage::Format_ARGB32)
        m_bitmap = QImage(w, h, QImage::Format_ARGB32);
    clear(fill);
}

void BitmapLayer::clear(quint32 value)
{
    if (!m_bitmap.isNull())
        m_bitmap.fill(value);
    // Recorded even for a null bitmap, so transparent() can decide without reading pixels.
    m_onlyCleared = true;
    m_clearValue = value;
}

bool BitmapLayer::transparent() const
{
    // True only while the bitmap holds nothing but the clear value and that value is what the rule
    // treats as see-through, e.g. CopyNonZero cleared to 0; an Opaque layer is never skipped.
    if (!m_onlyCleared)
        return false;
    switch (m_combine) {
    case CombineRule::Opaque: return false;
    case CombineRule::CopyNonZero: return m_clearValue == 0;
    case CombineRule::CopyNonBackground:
    case CombineRule::BlendNonBackground: return m_clearValue == m_background;
    }
    return false;
}

void BitmapLayer::renderOnto(QImage &dst, const QRect &clip) const
{
    const int bw = m_bitmap.width(), bh = m_bitmap.height();
    const int lw = m_location.width(), lh = m_location.height();
    if (transparent() || bw <= 0 || bh <= 0 || lw <= 0 || lh <= 0)
        return;
    // The full layer rectangle is cut to the redrawn part and to dst, so the scan-line pointers
    // below stay inside dst.
    const QRect target = QRect(m_location.left, m_location.top, lw, lh).intersected(clip).intersected(dst.rect());
    if (target.isEmpty())
        return;
    const bool unscaled = (bw == lw && bh == lh);
    if (unscaled) {
        // The common case: one bitmap pixel per view pixel.
        const int n = target.width();
        // Offset of the first visible column inside the bitmap when the location starts left of
        // the clip.
        const int sx0 = target.left() - m_location.left;
        for (int y = target.top(); y <= target.bottom(); ++y) {
            const auto *src = reinterpret_cast<const quint32 *>(m_bitmap.constScanLine(y - m_location.top)) + sx0;
            auto *out = reinterpret_cast<quint32 *>(dst.scanLine(y)) + target.left();
            combineRow(src, out, n);
        }
        return;
    }
    // Source column of every target column, computed once per call.
    std::vector<quint32> row(size_t(target.width()));
    std::vector<int> srcX(size_t(target.width()));
    for (int x = 0; x < target.width(); ++x)
        srcX[size_t(x)] = int(qint64(target.left() + x - m_location.left) * bw / lw);
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const int sy = int(qint64(y - m_location.top) * bh / lh);
        const auto *src = reinterpret_cast<const quint32 *>(m_bitmap.constScanLine(sy));
        for (int x = 0; x < target.width(); ++x)
            row[size_t(x)] = src[srcX[size_t(x)]];
        combineRow(row.data(), reinterpret_cast<quint32 *>(dst.scanLine(y)) + target.left(), target.width());
    }
}

void BitmapLayer::combineRow(const quint32 *src, quint32 *out, int n) const
{
    switch (m_combine) {
    case CombineRule::Opaque:
        std::copy_n(src, n, out);
        break;
    // Written as selects, not conditional stores, so that the compiler can
    // run them several pixels at a time: the composite of a full view is hot.
    case CombineRule::CopyNonZero:
        for (int x = 0; x < n; ++x)
            out[x] = src[x] != 0 ? src[x] : out[x];
        break;
    case CombineRule::CopyNonBackground: {
        const quint32 bg = m_background;
        for (int x = 0; x < n; ++x)
            out[x] = src[x] != bg ? src[x] : out[x];
        break;
    }
    case CombineRule::BlendNonBackground:
        for (int x = 0; x < n; ++x)
            out[x] = CombineBlendNonBackground(src[x], out[x], m_background, m_masterAlpha);
        break;
    }
}

// ---------------------------------------------------------------------------

void RubberbandLayer::setLocation(const LayerRect &r)
{
    // The child follows every location change, whether set directly or by a drag.
    m_location = r;
    if (m_child)
        m_child->setLocation(r);
}

void RubberbandLayer::setChildLayer(Layer *child)
{
    // The frame does not own the child; LayerStack::remove clears this pointer when the child
    // leaves the stack.
    m_child = child;
    if (m_child)
        m_child->setLocation(m_location);
}

RubberbandLayer::DragState RubberbandLayer::dragStateAt(QPoint p) const
{
    const int l = m_location.left, t = m_location.top;
    // Right and bottom are exclusive in LayerRect, so r and b are the last pixels inside the
    // frame.
    const int r = m_location.right - 1, b = m_location.bottom - 1;
    const int mx = (l + r) / 2, my = (t + b) / 2;
    // One pixel of slack beyond the drawn handle: with the default size 3, a press within 4 pixels
    // of a handle centre hits it.
    const int hs = m_handleSize + 1;
    auto near = [&](int x, int y) { return std::abs(p.x() - x) <= hs && std::abs(p.y() - y) <= hs; };
    // Corners are tested before edge midpoints and the interior, so on a frame small enough for
    // handles to overlap the corner wins.
    if (near(l, t))
        return dsSizeTL;
    if (near(r, t))
        return dsSizeTR;
    if (near(l, b))
        return dsSizeBL;
    if (near(r, b))
        return dsSizeBR;
    if (near(mx, t))
        return dsSizeT;
    if (near(mx, b))
        return dsSizeB;
    if (near(l, my))
        return dsSizeL;
    if (near(r, my))
        return dsSizeR;
    if (p.x() >= l && p.x() <= r && p.y() >= t && p.y() <= b)
        return dsMove;
    return dsNone;
}

void RubberbandLayer::beginDrag(QPoint p)
{
    m_drag = dragStateAt(p);
    m_dragStart = p;
    m_dragStartLocation = m_location;
}

void RubberbandLayer::dragTo(QPoint p)
{
    if (m_drag == dsNone)
        return;
    // Offsets are measured from the press point and applied to the starting location, so each call
    // recomputes from the start instead of adding to the last result.
    const int dx = p.x() - m_dragStart.x(), dy = p.y() - m_dragStart.y();
    LayerRect n = m_dragStartLocation;
    switch (m_drag) {
    case dsMove:
        n = {n.left + dx, n.top + dy, n.right + dx, n.bottom + dy};
        break;
    case dsSizeL: n.left += dx; break;
    case dsSizeT: n.top += dy; break;
    case dsSizeR: n.right += dx; break;
    case dsSizeB: n.bottom += dy; break;
    case dsSizeTL: n.left += dx; n.top += dy; break;
    case dsSizeTR: n.right += dx; n.top += dy; break;
    case dsSizeBL: n.left += dx; n.bottom += dy; break;
    case dsSizeBR: n.right += dx; n.bottom += dy; break;
    case dsNone: break;
    }
    // Dragging an edge past the opposite one flips the rectangle instead of giving it a negative
    // size: moving the left edge of 10..20 by +15 gives 20..25.
    if (n.right < n.left)
        std::swap(n.left, n.right);
    if (n.bottom < n.top)
        std::swap(n.top, n.bottom);
    const LayerRect old = m_location;
    if (onResizing)
        onResizing(this, old, n, m_drag);
    setLocation(n);
}

void RubberbandLayer::renderOnto(QImage &dst, const QRect &clip) const
{
    const QRect area = clip.intersected(dst.rect());
    auto put = [&](int x, int y, quint32 c) {
        if (area.contains(x, y))
            reinterpret_cast<quint32 *>(dst.scanLine(y))[x] = c;
    };
    const int l = m_location.left, t = m_location.top;
    const int r = m_location.right - 1, b = m_location.bottom - 1;
    // An empty location draws nothing.
    if (r < l || b < t)
        return;
    // The stipple runs round the frame so that it marches when the phase moves on.
    const int n = m_stipple.empty() ? 1 : int(m_stipple.size());
    auto stipple = [&](int i) {
        if (m_stipple.empty())
            return 0xFF000000u;
        // The double modulo keeps the index in 0..n-1 even when the sum is negative.
        return m_stipple[size_t(((i + m_stipplePhase) % n + n) % n)];
    };
    int i = 0;
    // The index runs clockwise from the top-left corner without repeating corner pixels, so the
    // pattern is continuous round the frame.
    for (int x = l; x <= r; ++x, ++i)
        put(x, t, stipple(i));
    for (int y = t + 1; y <= b; ++y, ++i)
        put(r, y, stipple(i));
    for (int x = r - 1; x >= l; --x, ++i)
        put(x, b, stipple(i));
    for (int y = b - 1; y > t; --y, ++i)
        put(l, y, stipple(i));

    const int mx = (l + r) / 2, my = (t + b) / 2;
    const int hs = m_handleSize;
    // Handles are drawn after the frame and cover it: each is 2*hs+1 pixels square with a
    // one-pixel black border and m_handleFill inside.
    const QPoint handles[] = {{l, t}, {mx, t}, {r, t}, {r, my}, {r, b}, {mx, b}, {l, b}, {l, my}};
    for (const QPoint &h : handles) {
        for (int y = h.y() - hs; y <= h.y() + hs; ++y)
            for (int x = h.x() - hs; x <= h.x() + hs; ++x) {
                const bool edge = (x == h.x() - hs || x == h.x() + hs || y == h.y() - hs || y == h.y() + hs);
                put(x, y, edge ? 0xFF000000u : m_handleFill);
            }
    }
}

// ---------------------------------------------------------------------------

void LayerStack::setBaseSize(int w, int h, quint32 fill)
{
    // After this call the base is at least 1x1.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (m_base.width() != w || m_base.height() != h || m_base.format() != QImage::Format_ARGB32)
        m_base = QImage(w, h, QImage::Format_ARGB32);
    m_base.fill(fill);
}

void LayerStack::remove(Layer *layer)
{
    const int i = indexOf(layer);
    if (i < 0)
        return;
    // A rubber band still carrying the removed layer is detached first, so it never moves a freed
    // layer.
    for (auto &l : m_layers)
        if (auto *rb = dynamic_cast<RubberbandLayer *>(l.get()); rb && rb->childLayer() == layer)
            rb->setChildLayer(nullptr);
    m_layers.erase(m_layers.begin() + i);
}

void LayerStack::sendToBack(Layer *layer)
{
    const int i = indexOf(layer);
    if (i <= 0)
        return;
    // Rotating [0, i+1) moves element i to index 0 and shifts the layers below it up by one,
    // keeping their order.
    std::rotate(m_layers.begin(), m_layers.begin() + i, m_layers.begin() + i + 1);
}

void LayerStack::bringToFront(Layer *layer)
{
    const int i = indexOf(layer);
    if (i < 0 || i == count() - 1)
        return;
    // Rotating [i, end) moves element i to the end and shifts the layers above it down by one.
    std::rotate(m_layers.begin() + i, m_layers.begin() + i + 1, m_layers.end());
}

int LayerStack::indexOf(const Layer *layer) const
{
    if (!layer)
        return -1;
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].get() == layer)
            return int(i);
    return -1;
}

Layer *LayerStack::layerAt(QPoint p) const
{
    // Searched from the top, so the layer drawn last, the one seen at p, wins.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if ((*it)->visible() && (*it)->mouseEvents() && (*it)->hitTest(p))
            return it->get();
    return nullptr;
}

void LayerStack::composite(QImage &out, const QRect &clip) const
{
    // The output is reallocated to the base size when it differs, which discards its earlier
    // content.
    if (out.size() != m_base.size() || out.format() != QImage::Format_ARGB32)
        out = QImage(m_base.size(), QImage::Format_ARGB32);
    const QRect area = clip.intersected(out.rect());
    if (area.isEmpty())
        return;
    // Only the clipped part of the base is copied; pixels outside it keep whatever out already
    // held.
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(reinterpret_cast<const quint32 *>(m_base.constScanLine(y)) + area.left(), area.width(),
                    reinterpret_cast<quint32 *>(out.scanLine(y)) + area.left());
    for (const auto &l : m_layers)
        if (l->visible())
            l->renderOnto(out, area);
}

QImage LayerStack::composite() const
{
    // The whole image is the clip, so every pixel of the new image is written.
    QImage out(m_base.size(), QImage::Format_ARGB32);
    composite(out, out.rect());
    return out;
}
