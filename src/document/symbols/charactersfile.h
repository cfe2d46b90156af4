#pragma once
// Symbol-set files (".chr"): Windows-1252 text with CR LF line ends.
//   line 1  title            line 2  description
//   line 3  font line: font name, "B" or nothing, character set number
//   line 4+ one entry per symbol, in symbol order: the font character code,
//           or (read at start-up only) "id,code,..." with four or more fields.
// The start-up catalogue, the palette conversion and the symbol-set editor all
// read and write these files through the functions here.
#include <QList>
#include <QString>
#include <QStringList>

// Entries a usable symbol set has; "Default.chr" must have this many different codes.
inline constexpr int RequiredCharacterCount = 515;
// The font a set falls back to when its font line names none.
inline const QString DefaultSymbolFontName = QStringLiteral("BrandelArtSymbols200");
// Largest ".chr" file read: far more than the longest set, small enough to refuse junk.
inline constexpr qint64 MaxCharacterFileSize = 4 * 1024 * 1024;

// Trim as the file readers do: blanks and control characters at both ends.
QString TrimBlanks(const QString &s);

// Comma text: fields separated by commas and by blanks; a field in double quotes
// may hold both ("" inside quotes is one quote).
QStringList SplitCommaText(const QString &text);

// The start-up rule for one entry line; false when the line gives no code.
bool ReadEntryCode(const QString &line, int *code);

// The character a code stands for when a set is loaded: 128-159 as the byte in
// Windows-1252, 160 as U+023D, 173 as U+023E, any other code as that UTF-16 unit.
QChar CodeToChar(int code);
// The editor's rule: the same without the two special cases.
QChar EditorCodeToChar(int code);

// The codes the editor offers, ascending: 34-126, 161-172, 174-570, 572-584, 1024-1095.
QList<int> AvailableSymbolCodes();

// The font line as the start-up reader takes it.
struct TChrFontLine {
    QString fontName;   // DefaultSymbolFontName when missing or empty
    bool bold = false;  // field 2 is "B" without regard to case
    int charset = 0;    // 0 when missing or not a number
};
TChrFontLine ParseFontLine(const QString &line);

// Reads a ".chr" file as Windows-1252 lines (CR LF, LF or CR; a final line end
// adds no empty line). A file that cannot be read, is larger than
// MaxCharacterFileSize or holds NUL bytes (not a text file) gives false and a
// message that names it.
bool ReadCharacterFileLines(const QString &fileName, QStringList *lines, QString *error);
// Writes the lines, each ending in CR LF, in Windows-1252, replacing the file only
// when the whole write succeeded.
bool WriteCharacterFileLines(const QString &fileName, const QStringList &lines, QString *error);

// A symbol set as the editor opens and saves it.
struct TSymbolSetText {
    QString title;
    QString description;
    QStringList fontFields;  // line 3 as comma text
    QList<int> codes;        // in symbol order; 160 and 173 read as 573 and 574
};
// The editor's reader: every line after the third must be a whole number.
// On any fault it gives false with a message naming the file (and the line),
// and `set` is left as it was.
bool ReadSymbolSetText(const QString &fileName, TSymbolSetText *set, QString *error);
// The editor's writer: title, description, font name + "," + "B" or nothing + ",53", codes.
bool WriteSymbolSetText(const QString &fileName, const QString &title, const QString &description,
                        const QString &fontName, bool bold, const QList<int> &codes, QString *error);
