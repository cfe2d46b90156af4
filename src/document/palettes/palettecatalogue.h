#pragma once
// The palette catalogue the program builds at every start-over: legacy text
// palettes (".ctb") converted into palette files and moved aside, then every
// palette file of the palettes folder read into the palette dictionary.
#include <QString>
#include <QStringList>
#include <vector>

#include "document/palettes/palettefile.h"
#include "document/settings/datafolders.h"

class TStitch;

struct PaletteCatalogueSettings {
    QString palettesPath;         // the palettes folder that may be written: legacy palettes are converted here
    QString shippedPalettesPath;  // read after it and never written; a file of palettesPath hides its namesake here
    QString charactersPath;  // the symbol-set folder, where "Default.chr" lies
    PaletteReadOptions read;
};

// Rebuilds `palettes` from the palettes folders, palettesPath first (of two
// files with the same palette name the first read wins). Returns one message per file
// that could not be converted or read (each names the file); those files are
// skipped and everything else loads. A legacy palette whose conversion failed
// stays where it is.
QStringList LoadPalettes(TColorPalettes &palettes, const PaletteCatalogueSettings &settings);
// The same for the document: its folders and reading settings, into its ColorPalettes.
QStringList LoadPalettes(TStitch &doc);
PaletteCatalogueSettings PaletteCatalogueSettingsOf(const TStitch &doc);
// One palette file into the document's ColorPalettes by the start-up rules.
bool LoadPaletteJson(TStitch &doc, const QString &fileName, QString *error = nullptr);
// A palette file just saved, into the document's ColorPalettes at once: it
// replaces the palette of the same name, so every palette list offers it
// without a restart. False with the reason when the file cannot be read.
bool RefreshSavedPalette(TStitch &doc, const QString &fileName, QString *error = nullptr);

// Symbol id to symbol code, from the "id,code,..." lines of a symbol-set file.
std::vector<int> ReadCharIdMap(const QString &defaultChrPath);
// The map of "Default.chr" in the symbol-set folder, read once per process.
const std::vector<int> &LoadCharIdMap(const QString &charactersPath);
// Entry `id` of the map, 0 outside it.
int MapCharIdToSymbol(const std::vector<int> &map, int id);

// Converts one legacy palette into "<name>.json" in targetFolder and returns
// that path. An existing palette file of that name is first copied into
// "PalettesBackup" beside the folder. Throws PaletteError.
QString ConvertCtbPaletteToJson(const QString &sourceFile, const QString &targetFolder,
                                const std::vector<int> &charIdMap, int bwDecisionLevel);

// The display names of all palette files in the folder, each once, sorted
// without regard to case. Files that cannot be read or are no JSON object are
// left out; a file without "General" is listed under its file name as v1.0.
QStringList GetListOfAvailablePalettes(const QString &palettesPath);
// The same over the user's and the shipped palettes folder.
QStringList GetListOfAvailablePalettes(const DataFolder &palettesFolders);
// "Name v1.0" -> "Name"; a name whose last word does not start with 'v' is returned whole.
QString GetFullPaletteNameWithoutVersion(const QString &keyName);
