/*
 * Reads outside a raster fall back to the background colour, which is white when the model has no
 * store. Pixel runs are written inside one CellBatch that lasts until the function returns.
 */
#include "editor/designundotarget.h"

TColor32 DesignUndoTarget::backgroundColor() const
{
    return m_model.store() ? m_model.store()->backgroundColor() : TColor32(0xFFFFFFFFu);
}

quint32 DesignUndoTarget::finalPixel(int x, int y) const
{
    return m_model.FinalBitmap.contains(x, y) ? m_model.FinalBitmap.at(x, y) : backgroundColor().value;
}

quint32 DesignUndoTarget::quarterPixel(int x, int y) const
{
    return m_model.QBitmap.contains(x, y) ? m_model.QBitmap.at(x, y) : backgroundColor().value;
}

void DesignUndoTarget::updatePixelRuns(const std::vector<PixelRun> &runs)
{
    DesignModel::CellBatch batch(m_model);
    for (const PixelRun &r : runs)
        m_model.updatePixelRun(r.x, r.y, r.length, r.color);
}
