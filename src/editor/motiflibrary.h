#pragma once
// The motif library: a folder of design files. Listing, the file-name rules
// for new motifs, and reading a motif for its preview and its stitches
// without touching the open design. Widget-free.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "document/design/designmodel.h"
#include "document/settings/datafolders.h"

namespace motiflib {

// Not empty and none of " * / : < > ? \ |.
bool IsValidFileName(const QString &name);
// The last part of what the user typed, as a file name inside the library:
// ".vmc" appended unless it already ends exactly so; empty when the name is
// not valid or would leave the folder ("." or "..").
QString LibraryFileName(const QString &typed);
// The motifs of the folder (extension exactly ".vmc"), sorted by name.
QStringList ListMotifs(const QString &folder);
// The user's motifs, then the shipped ones no user file of the same name hides.
QStringList ListMotifs(const DataFolder &folders);

struct Motif {
    int width = 0;
    int height = 0;
    quint32 background = 0xFFFFFFFFu;  // the motif's empty-cell value
    StitchRaster cells;                // width x height
    StitchRaster quarters;             // 2 width x 2 height
    QList<TBackStitch> backStitches;   // relative to the motif's top-left corner
    QList<TColor32> colors;            // used by cells and quarters, first met first
    QString title;
    QString description;
    QString palette;
    QImage preview;  // 2 x 2 pixels per cell, quarters and back stitches over them
};

// Reads a motif file; false with the reader's message.
bool ReadMotif(const QString &path, Motif &motif, QString *error);

}  // namespace motiflib
