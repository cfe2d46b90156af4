#pragma once
// A caption that wraps its text into lines of a designed width, and is wider
// only where one word of its text needs more (a word is never broken, so a
// narrower caption would cut it). Its height is that of its lines at its own
// width, also where a layout sets it in a wider column.
#include <QLabel>

class WrappedCaption : public QLabel {
public:
    WrappedCaption(const QString &text, int width, QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

private:
    int m_width;
};
