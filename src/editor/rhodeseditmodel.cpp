/*
 * Converts between image pixels and half-cell points at the editor's zoom and finds the stitch an
 * eraser click hits.
 */
#include "editor/rhodeseditmodel.h"

#include <QRect>
#include <algorithm>

#include "document/base/numeric.h"
#include "editor/shapegeometry.h"

namespace rhodesedit {

QPoint pointAt(int x, int y, int zoom)
{
    // A zoom below MinZoom is raised to it; at zoom 20, pixel 25 gives 25 / 20 * 2 = 2.5, rounded
    // to 2.
    const double z = std::max(zoom, MinZoom);
    return QPoint(num::RoundInt(x / z * 2), num::RoundInt(y / z * 2));
}

QPoint screenOf(QPoint p, int zoom) { return QPoint(zoom * p.x() / 2, zoom * p.y() / 2); }

int stitchAt(const TRhode &shape, int x, int y, int zoom)
{
    const QRect square(QPoint(x - 2, y - 2), QPoint(x + 2, y + 2));
    for (int i = int(shape.stitches.size()) - 1; i >= 0; --i) {
        const TBackStitch &b = shape.stitches[i];
        if (ClipLineToRect(screenOf(b.FromPoint, zoom), screenOf(b.ToPoint, zoom), square))
            return i;
    }
    return -1;
}

}  // namespace rhodesedit
