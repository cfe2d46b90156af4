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
