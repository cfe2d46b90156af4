/*
 * Turns a line of text into stitch cells in two steps: RenderTextPicture draws it without
 * antialiasing into an ARGB picture sized to the text's advance and line height, and
 * TextPictureToCells maps that picture one pixel per cell, giving every non-transparent pixel the
 * thread key and every other cell the background value.
 */
#include "editor/textrender.h"

#include <QFontMetrics>
#include <QPainter>

QImage RenderTextPicture(const QString &text, QFont font, QColor colour)
{
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32);
    // Empty text has zero width and yields a null image, which is returned as is.
    if (img.isNull())
        return img;
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(colour);
    // Drawing at the ascent puts the top of the line at row 0.
    p.drawText(0, fm.ascent(), text);
    p.end();
    return img;
}

StitchRaster TextPictureToCells(const QImage &picture, TColor32 key, quint32 background)
{
    StitchRaster cells;
    cells.resize(picture.width(), picture.height(), background);
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0)
                cells.at(x, y) = KeyToCell(key);
    }
    return cells;
}
