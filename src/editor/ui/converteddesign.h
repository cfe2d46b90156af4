#pragma once
// What a finished picture conversion hands to the main window: the stitches
// (one pixel per cell, each a colour of the named palette), the pictures kept
// with the design and the conversion settings stored in the document.
#include <QImage>
#include <QString>

struct ConvertedDesign {
    QImage Result;       // one pixel per cell
    QImage Resized;      // the picture at one pixel per cell, before colour mapping
    QImage Ghost;        // the cropped, adjusted picture, already limited in size
    double Grid = 0;     // mm
    bool ShapeRound = false;
    QString Palette;
    QString SymbolSet;
    int SeriesMarker = -1;  // -1: none chosen
    int ColorCompareMethod = 0;
    int DitherMethod = 0;
    int DitherStrength = 7;
    int DitherThreshold = 10;
    int DitherBrightDarkSoft = 1;
    // A design re-opened on the colour page keeps its grid, thread lengths,
    // title, comment and file name, and its ghost layer stays as it was.
    bool Reopen = false;
};
