#pragma once
// Printed pages and pictures are laid out in Windows faces ("Arial",
// "Calibri"): the positions of their texts assume those faces' metrics. A
// Linux desktop rarely has them, and fontconfig's choice of a stand-in
// depends on what happens to be installed (DejaVu Sans is a good deal taller
// than Arial). So the program loads free families made to the same metrics
// itself and maps the Windows names onto them; a page then measures the same
// on every machine. A machine that has the Windows face itself keeps it: it
// measures the same.
#include <QList>
#include <QString>
#include <QStringList>

struct PrintFace {
    QString name;      // the face pages are laid out in, e.g. "Arial"
    QString family;    // its metric-compatible stand-in, e.g. "Liberation Sans"
    QString fileStem;  // the stand-in's files: <stem>-Regular.ttf, -Bold, -Italic, -BoldItalic
};

// The faces the program prints in and their stand-ins, in the order they are loaded.
const QList<PrintFace> &PrintFaces();

// Where the stand-ins' files are looked for, first match wins: a "fonts"
// folder beside the installed program's data, then Debian's folders of
// fonts-liberation2, fonts-liberation and fonts-crosextra-carlito.
QStringList PrintFaceFolders();

// Adds the stand-ins' files found in folders to this process's fonts and maps
// each face name onto its stand-in (QFont substitution). A face is mapped when
// the regular file of its stand-in loaded and holds that family; the other
// styles are loaded when present. A face whose stand-in is missing is left to
// what the system offers, and that is logged once per process. A file is
// loaded once however often this runs. Returns the names of the faces mapped
// so far, in PrintFaces() order. Needs the application object of a GUI program;
// without one it does nothing and returns an empty list.
QStringList LoadPrintFaces(const QStringList &folders = PrintFaceFolders());
