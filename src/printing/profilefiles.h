#pragma once
// Profile files: one settings profile as a JSON file (UTF-8 with a byte-order
// mark, two-space indentation), a "General" block first and then one member per
// profile value. The import takes only the profile values the program knows,
// each with its own JSON type, and checks the whole file before it writes
// anything, so a refused file leaves every stored profile as it was.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class SettingsKey;
class TStitch;

// Files larger than this are refused unread; a complete profile is a few kilobytes.
inline constexpr qint64 MaxProfileFileSize = 1024 * 1024;

// "%.2d - %s": the item text of a profile in the editor's target list.
QString ProfileItemText(int number, const QString &title);
// The profile number formed by the first two characters of an item; 0 when there is none.
int ProfileNumberOfItem(const QString &item);
// The title as a file name part: trimmed, characters that file names cannot
// hold replaced by "_", tabs by blanks, runs of blanks made single.
QString CleanProfileFileTitle(const QString &title);
QString ProfileFileName(int number, const QString &title);
// The profile the copy proposes as its target, from the current profile and the titles.
int FindCopyTargetProfile(int current, const std::function<QString(int)> &titleOf);

// The JSON text of the values stored in a profile key (every value of the profile table that is present).
QByteArray ProfileJson(const SettingsKey &key);

struct ProfileImportValue {
    QString name;    // the program's own spelling
    QVariant value;  // bool, int, double or QString by the value's type
};
// Parses and checks a profile file; an empty message means success.
QString ParseProfileJson(const QByteArray &data, QList<ProfileImportValue> *values);
// Writes checked values into a profile key in the program's own value types.
void WriteProfileValues(SettingsKey &key, const QList<ProfileImportValue> &values);

// The export and import as the editor runs them: profile `number` is loaded
// (completing it with defaults), written to or read from the file, and the
// current profile is loaded again in every case. Empty on success, else the message.
QString ExportProfile(TStitch &doc, int number, const QString &fileName);
QString ImportProfile(TStitch &doc, int number, const QString &fileName);
