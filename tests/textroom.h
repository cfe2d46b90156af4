#pragma once
// The room a style gives a text inside a widget, measured as the widget
// paints it, so that a test asks whether a text shows whole with whatever
// font, style and scale the run has.
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace textroom {

// The width a header gives a section's title: the section less the style's
// margins (and its sort arrow); the header shortens a title wider than that.
inline int headerTitle(const QHeaderView *h, int section)
{
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.orientation = h->orientation();
    opt.section = section;
    opt.text = h->model() ? h->model()->headerData(section, h->orientation()).toString() : QString();
    opt.textAlignment = h->defaultAlignment();
    opt.rect = h->orientation() == Qt::Horizontal ? QRect(0, 0, h->sectionSize(section), h->height())
                                                   : QRect(0, 0, h->width(), h->sectionSize(section));
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() == section)
        opt.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                          : QStyleOptionHeader::SortUp;
    return h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width();
}

}  // namespace textroom
