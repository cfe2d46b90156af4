#pragma once
// The catalogue of symbol sets, rebuilt at every run of the main window's set-up:
// "Default.chr" is checked, every other set with too few entries is completed
// from it (after a copy into "CharactersBackup"), then every set is loaded.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "document/base/ordereddict.h"
#include "document/base/types.h"
#include "document/settings/datafolders.h"

// The loaded symbol sets by name (TStitch.characters).
using TCharacterSets = OrderedDict<QString, TCharacterInfo>;

// A symbol-set error whose message is shown to the user as it stands.
class ECharacterSetError : public std::runtime_error {
public:
    explicit ECharacterSetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One entry of "Default.chr" that completes other sets: the line as written and its code.
struct TReferenceEntry {
    QString line;
    int code = 0;
};

// The folder the backup copies go to: beside the symbol-set folder.
QString CharactersBackupPath(const QString &charactersPath);

// The entries of "Default.chr", each code once, in file
// order. Throws ECharacterSetError when the file is missing, unreadable or too short.
QList<TReferenceEntry> ReadReferenceEntries(const QString &charactersPath);

// Checks "Default.chr" (throws ECharacterSetError when it fails) and completes the other sets.
void CheckDefaultCharacterSet(const QString &charactersPath);

// Completes one set to RequiredCharacterCount entries from the reference entries.
// Throws ECharacterSetError when the file cannot be read, backed up, completed or written;
// the file is then left as it was.
void CompleteCharacterFile(const QString &fileName, const QList<TReferenceEntry> &reference,
                           const QString &backupPath);

// Reads one set into the catalogue; a name already there gets " (1)", " (2)" ...
// Throws ECharacterSetError when the file cannot be read.
void LoadCharacterFile(const QString &fileName, TCharacterSets &characters);

// Adds the codes of the valid entry lines (from the fourth line on) to `codes`.
void CollectCharIds(const QStringList &lines, QSet<int> &codes);

// Checks and completes the sets, then replaces `characters` by every "*.chr" of the
// folder, in name order. A set that cannot be read is skipped; its message (naming
// the file) is shown through the info box and returned. A failing "Default.chr"
// check throws ECharacterSetError and leaves `characters` as it was.
QStringList LoadCharacterSets(const QString &charactersPath, TCharacterSets &characters);
// The same over the user's and the shipped symbol-set folder: "Default.chr" and
// every set are read from the user's folder when it holds the file, else from
// the shipped one; only the user's sets are completed (the shipped folder is
// never written), their backups going beside the user's folder.
QStringList LoadCharacterSets(const DataFolder &folders, TCharacterSets &characters);
// The same for StitchDoc: its symbol-set folders into its characters.
QStringList LoadCharacterSets();
