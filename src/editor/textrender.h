#pragma once
// A line of text turned into stitches: rendered without antialiasing, one
// pixel per cell, so every pixel is either the ground or the thread colour.
#include <QFont>
#include <QImage>
#include <QString>

#include "document/design/designmodel.h"

// The text on a transparent ground, glyph pixels exactly `colour` and
// opaque; its size is the text's extent. A transparent ground keeps a white
// thread apart from the ground.
QImage RenderTextPicture(const QString &text, QFont font, QColor colour);
// The picture as cells: transparent pixels empty (the background value),
// every other pixel a stitch of the thread colour `key`.
StitchRaster TextPictureToCells(const QImage &picture, TColor32 key, quint32 background);
