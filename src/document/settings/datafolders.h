#pragma once
// Shipped data and the user's own files live apart. The shipped folders (named
// by the machine-wide settings; in an installed copy they belong to the system)
// are only ever read. What the user creates or changes goes to a folder of the
// same name under the user's data folder. Catalogues read both, the user's file
// of a name standing in front of the shipped file of that name.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct DataFolder {
    QString user;     // where files are written; created when the first one is
    QString shipped;  // only read

    // The files of both folders that match the patterns (case ignored), as full
    // paths: the user's files first, then the shipped files no user file of the
    // same name (case ignored) hides; each part in name order.
    QStringList files(const QStringList &patterns) const;
    // Where a file of this name is read: the user's file when there is one,
    // else the shipped one (which need not exist).
    QString readPath(const QString &name) const;
    // Where a file of this name is written: always the user's folder.
    QString writePath(const QString &name) const;
    // Where a file read from `path` is saved: a file of the shipped folder gets
    // the user's copy of the same name; any other path stays as it is.
    QString writePathFor(const QString &path) const;
    // Whether a file of this name exists in either folder.
    bool exists(const QString &name) const;
};

// Whether two names lead to the same folder.
bool SameFolder(const QString &a, const QString &b);
// Whether the path is the folder itself or lies anywhere below it; an empty
// folder holds nothing.
bool InsideFolder(const QString &path, const QString &folder);
// A folder the user typed: a leading "~" stands for the home folder.
QString ExpandHomeFolder(const QString &folder);

// The user's folder of this name under the user's data folder, ending with "/";
// empty when the user's data folder is not known.
QString UserDataSubFolder(const QString &appDataPath, const QString &name);
// The user's data folder the desktop names (XDG), ending with "/".
QString DefaultUserDataFolder();

// Writes the bytes as the whole file, creating its folder. The old file stays
// whole when anything fails; the result is then false and `error` says which
// file could not be written and why.
bool WriteUserFile(const QString &path, const QByteArray &bytes, QString *error);
// The message of a failed write: the file and the reason.
QString WriteFailedMessage(const QString &path, const QString &reason);
