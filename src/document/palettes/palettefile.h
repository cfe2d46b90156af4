#pragma once
// Palette files: one thread palette per JSON file in the palettes folder.
// One writer (the palette editor's save, the legacy conversion, the data
// generators) and two readers: the start-up catalogue, which never fails
// loudly and keeps the first entry of a colour, and the palette editor's,
// which reports every structural fault and keeps all entries.
#include <QList>
#include <QString>
#include <stdexcept>

#include "document/base/jsontext.h"
#include "document/base/ordereddict.h"
#include "document/base/types.h"

// A palette as the catalogue holds it: colour key (the TColor value, top byte
// 0) to entry, in file order.
using TPaletteColors = OrderedDict<TColor32, TColorInfo>;
// Palette display name ("%s v%d.%d") to palette.
using TColorPalettes = OrderedDict<QString, TPaletteColors>;

// An error of a palette file or a palette conversion, with the text to show.
class PaletteError : public std::runtime_error {
public:
    explicit PaletteError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The settings the readers apply to what they read.
struct PaletteReadOptions {
    TCharMapping charMapping = cmByPalette;
    int colorNameLanguage = 0;  // 0 English, 1 German, 2 French
    int bwDecisionLevel = 0;
};

// The palette's description ("General").
struct TPaletteGeneral {
    QString fileName;
    QString fullName;
    QString ultraShortName;
    QString manufacturer;
    int versionMajor = 0;
    int versionMinor = 0;
    QString JsonType = QStringLiteral("Palette");
    QString JsonApp = QStringLiteral("VMD");
    QString notes;
    bool operator==(const TPaletteGeneral &) const = default;
};

// A palette as the editor holds it: the description and the entries in file order.
struct TPaletteDocument {
    TPaletteGeneral general;
    QList<TColorInfo> entries;
};

// A version field's text as the writer stores it: the integer, 0 when it is none.
int PaletteVersionFromText(const QString &text);

// "%s v%d.%d"
QString PaletteDisplayName(const QString &fullName, int major, int minor);

// A file name typed by a user, reduced to a plain name inside its folder: no
// folders, no "." or "..". Empty when nothing usable is left.
QString PlainFileName(const QString &text);

// The file name a user's file-name text gives inside the palettes folder:
// reduced to a plain name (no folders, no ".."), then given the extension
// ".json" in place of another one ("Silk 2.5" -> "Silk 2.json"). Empty when
// nothing usable is left.
QString PaletteFileNameFor(const QString &fileNameText);

// The document the writer formats: "General" and the entries sorted by orderID.
jsontext::Value PaletteJsonDocument(const TPaletteGeneral &general, const QList<TColorInfo> &entries);
// The file's bytes: byte-order mark, the document in the editor's layout.
QByteArray FormatPaletteJson(const TPaletteGeneral &general, const QList<TColorInfo> &entries);
// Writes the palette into the palettes folder under PaletteFileNameFor(fileNameText);
// "fileName" holds that name. Returns the path written. Throws PaletteError.
QString SavePaletteFile(const QString &palettesFolder, const QString &fileNameText, const TPaletteGeneral &general,
                        const QList<TColorInfo> &entries);
// Writes bytes through a save file (write aside, then replace). Throws PaletteError.
void WriteFileWhole(const QString &path, const QByteArray &bytes);

// The editor's reader. Throws PaletteError with the texts the editor shows.
TPaletteDocument ReadPaletteForEditor(const QString &path, const PaletteReadOptions &options);

// The start-up reader applied to one file: the palette is added to `palettes`
// unless its display name is there already. Returns false with the reason
// when the file cannot be read; a duplicate name is not an error (`duplicate`
// says so).
bool LoadPaletteJson(TColorPalettes &palettes, const QString &fileName, const PaletteReadOptions &options,
                     QString *error = nullptr, bool *duplicate = nullptr);

// The entry-member rules every reader shares.
namespace palettejson {
bool ReadTriple(const jsontext::Value *v, TColor32 *color);
QString ReadText(const jsontext::Value &obj, const char *key, const QString &def);
int ReadInt(const jsontext::Value &obj, const char *key, int def);
}  // namespace palettejson
