/*
 * A word-wrapping label whose preferred width is its designed width, widened to fit its longest
 * word plus margins, frame and indent. Its height is the wrapped height at that width.
 */
#include "platform/ui/wrappedcaption.h"

#include <QRegularExpression>

#include <algorithm>

WrappedCaption::WrappedCaption(const QString &text, int width, QWidget *parent) : QLabel(text, parent), m_width(width)
{
    setWordWrap(true);
}

QSize WrappedCaption::sizeHint() const
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    int word = 0;
    for (const QString &w : text().split(space, Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().size(0, w).width());
    const QMargins m = contentsMargins();
    const int width = std::max(m_width, word + m.left() + m.right() + 2 * (margin() + frameWidth()) + std::max(0, indent()));
    return {width, heightForWidth(width)};
}
