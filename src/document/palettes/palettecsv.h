#pragma once
// The palette CSV form: a semicolon-separated text of a palette file that a
// spreadsheet can edit, both directions, and the backup of a palette file
// before a conversion replaces it. Errors are thrown as PaletteError with the
// texts the user sees.
#include <QString>
#include <QStringList>

#include "document/base/jsontext.h"
#include "document/palettes/palettefile.h"

// The 34 columns of the "Colors" section, in the order the export writes them.
const QStringList &PaletteCsvColumns();

// One line split into fields: ';' separates, '"' quotes, "" inside quotes is
// one quotation mark; a trailing ';' gives a last empty field.
QStringList SplitPaletteCsvLine(const QString &line);
// The same with another separator (the legacy palettes use ',').
QStringList SplitQuotedFields(const QString &line, QChar separator);
// The second unquoting: surrounding quotation marks dropped, "" made one.
QString UnquotePaletteCsvField(const QString &field);
// Lines split at CR LF, CR and LF; a final line break starts no further line.
QStringList SplitTextLines(const QString &text);
// A "General" value as the CSV holds it, turned back into JSON.
jsontext::Value PaletteCsvValueToJson(const QString &text);
// A "General" value as the CSV shows it.
QString PaletteCsvValueText(const jsontext::Value &value);

// The CSV text of a palette document (export), lines ending with CR LF.
QString PaletteCsvText(const jsontext::Value &root);
// Reads the palette file and writes the CSV beside it (extension ".csv").
// Returns the path written.
QString ConvertLegendToCsv(const QString &jsonPaletteFile);

// The palette document a CSV text describes, before the file-name members.
jsontext::Value PaletteFromCsvText(const QString &csvText, const PaletteReadOptions &options);
// The converted file's bytes: byte-order mark, compact text re-indented.
QByteArray FormatConvertedPaletteJson(const jsontext::Value &root);
// Reads the CSV and writes the palette file (destination blank: the CSV's
// path with ".json"). Returns the path written.
QString ConvertCsvToLegend(const QString &csvFile, const QString &destJsonFile, const PaletteReadOptions &options);

// Copies an existing palette file into "PalettesBackup" beside the palettes
// folder under the first free name (Name.json, Name_1.json, ...). Returns the
// backup's path, empty when there was nothing to back up.
QString BackupPaletteFile(const QString &destination, const QString &palettesPath);

// The path with its extension (from the last '.' of the file name) replaced.
QString ChangeFileExt(const QString &path, const QString &ext);
