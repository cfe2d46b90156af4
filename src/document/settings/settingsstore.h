#pragma once
// The program's settings live in two INI stores: a machine-wide one written by
// the build or the installation (data folders and defaults, read only) and the
// user's own. Keys are grouped like registry keys ("8/General",
// "8/General/Profiles/Profile00"); value names are matched without regard to
// case, as registry value names are.
#include "document/base/colortypes.h"

#include <QDateTime>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>

namespace settingspath {
inline const QString Organization = QStringLiteral("BRANDEL Media-Verlag");
inline const QString Application = QStringLiteral("Velmora");
inline const QString Base = QStringLiteral("8/General");
inline const QString LastFiles = QStringLiteral("8/General/LastFiles");
inline const QString Languages = QStringLiteral("8/General/Languages");
QString profile(int number);  // "8/General/Profiles/Profile00" ...
}  // namespace settingspath

// One group of one store, opened for reading and writing values.
class SettingsKey {
public:
    SettingsKey() = default;
    SettingsKey(std::shared_ptr<QSettings> store, QString group);

    bool isOpen() const { return bool(m_store); }
    const QString &group() const { return m_group; }

    bool valueExists(const QString &name) const;
    // The stored spelling of a value name, or empty when there is none.
    QString storedName(const QString &name) const;
    // Value names sorted: numeric names by value first, then the others by text.
    QStringList valueNames() const;

    // Raw text of a value; empty when missing.
    QString readString(const QString &name) const;
    // False when the value is missing or not of the asked type.
    bool readInteger(const QString &name, int *value) const;
    bool readFloat(const QString &name, double *value) const;
    bool readBool(const QString &name, bool *value) const;
    bool readDate(const QString &name, QDateTime *value) const;

    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);
    void writeFloat(const QString &name, double value);
    void writeBool(const QString &name, bool value);
    void writeDate(const QString &name, const QDateTime &value);
    void deleteValue(const QString &name);

    // A key below this one (relative name, "/" separated).
    SettingsKey subKey(const QString &name) const;

    // Writes pending changes to disk; false when the store could not be written.
    bool flush();

private:
    void writeRaw(const QString &name, const QString &text);
    QString fullName(const QString &stored) const { return m_group + QLatin1Char('/') + stored; }

    std::shared_ptr<QSettings> m_store;
    QString m_group;
};

// Where the two stores are. The machine-wide file is named by the environment
// variable VELMORA_MACHINE_SETTINGS, else "velmora-machine.ini" beside the program.
namespace settingsstore {
QString machineStoreFile();
// An override for tests; empty restores the normal user-scope file.
void setUserStoreFile(const QString &fileName);
void setMachineStoreFile(const QString &fileName);
// Null when the machine-wide file is missing or unreadable.
std::shared_ptr<QSettings> openMachineStore();
// Null when the user store can be neither read nor created.
std::shared_ptr<QSettings> openUserStore();
QString userStoreFile();
// The message of settings that could not be written: the user's settings file
// and, as far as the file system tells, why.
QString userStoreWriteError();
}  // namespace settingsstore

// Reads with a default. The Read... helpers write the default back when the
// value is missing or unusable (not a number, or outside [minValue, maxValue]);
// the Peek... helpers never write.
void ReadStringDef(SettingsKey &reg, const QString &name, const QString &def, QString &value);
void ReadIntegerDef(SettingsKey &reg, const QString &name, int def, int &value,
                    int minValue = std::numeric_limits<int>::min(), int maxValue = std::numeric_limits<int>::max());
void ReadFloatDef(SettingsKey &reg, const QString &name, double def, double &value,
                  double minValue = -std::numeric_limits<double>::max(),
                  double maxValue = std::numeric_limits<double>::max());
void ReadColorDef(SettingsKey &reg, const QString &name, TColor def, TColor &value);
void ReadBoolDef(SettingsKey &reg, const QString &name, bool def, bool &value);
QString PeekStringDef(const SettingsKey &reg, const QString &name, const QString &def);
bool PeekBoolDef(const SettingsKey &reg, const QString &name, bool def);
