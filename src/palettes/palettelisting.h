#pragma once
// What the palette chooser lists and checks: one row per palette file of the
// palettes folder with its palette name and version, whether two files share
// a name and version, and whether a palette may be saved under a name.
#include <QList>
#include <QString>
#include <QStringList>

#include "document/settings/datafolders.h"

struct PaletteListRow {
    QString fileName;     // with extension, without folder
    QString fullName;     // as read
    QString versionText;  // "%d.%d"
};

struct PaletteListing {
    QList<PaletteListRow> rows;
    bool doubleNames = false;  // two files share a palette name (without case) and version
    QStringList skipped;       // one message per file that could not be read
};

// The palette files ("*.json") of the folder, by file name. A file that is no
// JSON or has no "General" is left out silently; one that cannot be read or is
// no palette document is left out with a message naming it.
PaletteListing ReadPaletteListing(const QString &palettesFolder);
// The user's palette files first, then the shipped ones no user file hides.
PaletteListing ReadPaletteListing(const DataFolder &palettesFolders);
// "%d.%d" of the two version texts, each trimmed, anything but an integer counting 0.
QString PaletteVersionText(const QString &major, const QString &minor);
// The first row whose "name vMajor.Minor" equals the design's palette name
// without case; -1 when none does.
int PreselectPaletteRow(const QList<PaletteListRow> &rows, const QString &designPaletteName);
// Another file (file name compared without case) carries the palette name and
// version; names are trimmed and compared without case. An empty name never conflicts.
bool PaletteNameVersionTaken(const QList<PaletteListRow> &rows, const QString &fileText, const QString &nameText,
                             const QString &versionText);
