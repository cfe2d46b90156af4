/*
 * SettingsKey pairs a shared QSettings store with a group path, and every lookup first resolves
 * the asked name to its stored spelling through storedName: an exact match wins, else a
 * case-insensitive one. Reads take the raw text and parse it. Writes reuse an existing spelling,
 * so a value never gains a second, differently cased copy. The settingsstore functions find and
 * open the machine-wide and user INI files, honouring overrides held in two file-level strings.
 * The Read...Def helpers fall back to the default and write it back, so after one read pass every
 * value exists in the key.
 */
#include "document/settings/settingsstore.h"

#include "document/base/textcodec.h"
#include "document/object/documentobserver.h"
#include "document/settings/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

QString settingspath::profile(int number)
{
    // The number is padded to at least two digits: 3 gives "Profile03", while 123 gives
    // "Profile123" because the field width is a minimum, not a limit.
    return QStringLiteral("8/General/Profiles/Profile%1").arg(number, 2, 10, QLatin1Char('0'));
}

namespace {

// Keeps a QSettings group open for the length of one lookup.
class GroupScope {
public:
    // beginGroup here and endGroup in the destructor restore the store's previous group on every
    // return path; copying is deleted so endGroup runs exactly once per scope.
    GroupScope(QSettings &s, const QString &group) : m_s(s) { m_s.beginGroup(group); }
    ~GroupScope() { m_s.endGroup(); }
    GroupScope(const GroupScope &) = delete;
    GroupScope &operator=(const GroupScope &) = delete;

private:
    QSettings &m_s;
};

QString variantText(const QVariant &v)
{
    // A hand-written INI value with bare commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Empty means no override; setUserStoreFile and setMachineStoreFile fill these.
QString g_userStoreFile;
QString g_machineStoreFile;

}  // namespace

SettingsKey::SettingsKey(std::shared_ptr<QSettings> store, QString group)
    : m_store(std::move(store)), m_group(std::move(group))
{
}

QString SettingsKey::storedName(const QString &name) const
{
    // A closed key or an empty name yields an empty result, which every caller treats as a missing
    // value.
    if (!m_store || name.isEmpty())
        return QString();
    GroupScope scope(*m_store, m_group);
    const QStringList keys = m_store->childKeys();
    for (const QString &k : keys)
        if (k == name)
            return k;
    // The exact pass runs first, so with keys "Width" and "width" a lookup of "width" gets
    // "width"; a lookup of "WIDTH" gets whichever comes first in childKeys order.
    for (const QString &k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

bool SettingsKey::valueExists(const QString &name) const
{
    return !storedName(name).isEmpty();
}

QStringList SettingsKey::valueNames() const
{
    if (!m_store)
        return {};
    QStringList keys;
    {
        // The group is closed again before sorting, because the sort needs only the copied names.
        GroupScope scope(*m_store, m_group);
        keys = m_store->childKeys();
    }
    // Numeric names come first, ascending by value, then the others by plain text: "10", "b", "2",
    // "a" become "2", "10", "a", "b". Equal values such as "02" and "2" fall back to text order.
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        bool aNum = false, bNum = false;
        const qlonglong av = a.toLongLong(&aNum);
        const qlonglong bv = b.toLongLong(&bNum);
        if (aNum != bNum)
            return aNum;
        if (aNum && av != bv)
            return av < bv;
        return a < b;
    });
    return keys;
}

QString SettingsKey::readString(const QString &name) const
{
    const QString stored = storedName(name);
    if (stored.isEmpty())
        return QString();
    // storedName returned a non-empty name, so m_store is known to be set here.
    return variantText(m_store->value(fullName(stored)));
}

bool SettingsKey::readInteger(const QString &name, int *value) const
{
    if (!valueExists(name))
        return false;
    // Trimming accepts spaces around a number in a hand-edited file.
    return textcodec::parseInt(readString(name).trimmed(), value);
}

bool SettingsKey::readFloat(const QString &name, double *value) const
{
    if (!valueExists(name))
        return false;
    double d = 0;
    // Infinite and NaN results count as unusable; *value is left untouched on any failure.
    if (!textcodec::parseFloat(readString(name).trimmed(), &d) || !std::isfinite(d))
        return false;
    *value = d;
    return true;
}

bool SettingsKey::readBool(const QString &name, bool *value) const
{
    if (!valueExists(name))
        return false;
    const QString text = readString(name).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    // Only after both words fail is the text tried as a number.
    int i = 0;
    if (!textcodec::parseInt(text, &i))
        return false;
    *value = i != 0;  // any non-zero number reads as true
    return true;
}

bool SettingsKey::readDate(const QString &name, QDateTime *value) const
{
    double days = 0;
    if (!readFloat(name, &days))
        return false;
    // Day numbers far outside the calendar are damage, not dates.
    if (days < -657434.0 || days > 2958466.0)
        return false;
    *value = textcodec::fromDayNumber(days);
    // *value is assigned before the check, so the caller sees the converted date even when false
    // is returned.
    return value->isValid();
}

void SettingsKey::writeRaw(const QString &name, const QString &text)
{
    if (!m_store || name.isEmpty())
        return;
    // An existing value keeps the spelling it was first written with.
    const QString stored = storedName(name);
    // Writing "LogoHeight" when "logoheight" is stored updates "logoheight" instead of adding a
    // second key.
    m_store->setValue(fullName(stored.isEmpty() ? name : stored), text);
}

void SettingsKey::writeString(const QString &name, const QString &value) { writeRaw(name, value); }
void SettingsKey::writeInteger(const QString &name, int value) { writeRaw(name, QString::number(value)); }
void SettingsKey::writeFloat(const QString &name, double value) { writeRaw(name, textcodec::formatFloat(value)); }
// Booleans go out as "1" and "0", which readBool takes through its integer path.
void SettingsKey::writeBool(const QString &name, bool value) { writeRaw(name, value ? QStringLiteral("1") : QStringLiteral("0")); }
void SettingsKey::writeDate(const QString &name, const QDateTime &value)
{
    writeFloat(name, textcodec::toDayNumber(value));
}

void SettingsKey::deleteValue(const QString &name)
{
    const QString stored = storedName(name);
    // A missing value is no error; nothing happens.
    if (!stored.isEmpty())
        m_store->remove(fullName(stored));
}

SettingsKey SettingsKey::subKey(const QString &name) const
{
    // The sub-key shares the same store object, so its writes and flushes go to the same file.
    return SettingsKey(m_store, m_group + QLatin1Char('/') + name);
}

bool SettingsKey::flush()
{
    if (!m_store)
        return false;
    // status() is read after sync, so it reports on the write just made.
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

QString settingsstore::machineStoreFile()
{
    // The order is: the override, then the environment variable, then the file beside the
    // executable.
    if (!g_machineStoreFile.isEmpty())
        return g_machineStoreFile;
    const QString env = qEnvironmentVariable("VELMORA_MACHINE_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-machine.ini"));
}

void settingsstore::setUserStoreFile(const QString &fileName) { g_userStoreFile = fileName; }
void settingsstore::setMachineStoreFile(const QString &fileName) { g_machineStoreFile = fileName; }

std::shared_ptr<QSettings> settingsstore::openMachineStore()
{
    const QString file = machineStoreFile();
    const QFileInfo info(file);
    // A missing or unreadable file gives null, which lets callers tell that no machine-wide
    // defaults exist.
    if (!info.isFile() || !info.isReadable())
        return nullptr;
    auto store = std::make_shared<QSettings>(file, QSettings::IniFormat);
    if (store->status() != QSettings::NoError)
        return nullptr;
    return store;
}

QString settingsstore::userStoreFile()
{
    if (!g_userStoreFile.isEmpty())
        return g_userStoreFile;
    // The probe is built only to learn the user-scope INI path.
    QSettings probe(QSettings::IniFormat, QSettings::UserScope, settingspath::Organization,
                    settingspath::Application);
    return probe.fileName();
}

QString settingsstore::userStoreWriteError()
{
    DocumentObserver *obs = documentObserver();
    const QString file = userStoreFile();
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    QString reason;
    // The reasons are tried in order: a write-protected file, a folder that does not exist, a
    // write-protected folder, and only then the generic access denial.
    if (info.exists() && !info.isWritable())
        reason = obs->TranslateText(QStringLiteral("the file is write-protected"));
    else if (!QFileInfo(folder).isDir())
        reason = obs->TranslateText(QStringLiteral("the folder \"%1\" could not be created")).arg(QDir::toNativeSeparators(folder));
    else if (!QFileInfo(folder).isWritable())
        reason = obs->TranslateText(QStringLiteral("the folder \"%1\" is write-protected")).arg(QDir::toNativeSeparators(folder));
    else
        reason = obs->TranslateText(QStringLiteral("access denied"));
    return obs->TranslateText(QStringLiteral("The settings could not be saved.")) + QLatin1Char(' ') +
           WriteFailedMessage(file, reason);
}

std::shared_ptr<QSettings> settingsstore::openUserStore()
{
    std::shared_ptr<QSettings> store;
    if (!g_userStoreFile.isEmpty())
        store = std::make_shared<QSettings>(g_userStoreFile, QSettings::IniFormat);
    else
        store = std::make_shared<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            settingspath::Organization, settingspath::Application);
    // Only the user's own file counts; system-wide copies must not leak in.
    store->setFallbacksEnabled(false);
    // Null is returned both on an access error and when the store reports it cannot be written.
    if (store->status() == QSettings::AccessError || !store->isWritable())
        return nullptr;
    return store;
}

// ---- reads with defaults -------------------------------------------------

void ReadStringDef(SettingsKey &reg, const QString &name, const QString &def, QString &value)
{
    // Only existence is checked, so an empty stored string is kept and not replaced by the
    // default.
    if (reg.valueExists(name)) {
        value = reg.readString(name);
        return;
    }
    value = def;
    reg.writeString(name, def);
}

void ReadIntegerDef(SettingsKey &reg, const QString &name, int def, int &value, int minValue, int maxValue)
{
    int v = 0;
    // An out-of-range value is overwritten: with range [1, 100] a stored 250 gives def, and def is
    // written back.
    if (reg.readInteger(name, &v) && v >= minValue && v <= maxValue) {
        value = v;
        return;
    }
    value = def;
    reg.writeInteger(name, def);
}

void ReadFloatDef(SettingsKey &reg, const QString &name, double def, double &value, double minValue, double maxValue)
{
    double v = 0;
    if (reg.readFloat(name, &v) && v >= minValue && v <= maxValue) {
        value = v;
        return;
    }
    value = def;
    reg.writeFloat(name, def);
}

void ReadColorDef(SettingsKey &reg, const QString &name, TColor def, TColor &value)
{
    int v = 0;
    // Colours are limited to 24 bits; the default written back is masked to the same range.
    if (reg.readInteger(name, &v) && v >= 0 && v <= 0xFFFFFF) {
        value = TColor(quint32(v));
        return;
    }
    value = def;
    reg.writeInteger(name, int(def.value & 0xFFFFFF));
}

void ReadBoolDef(SettingsKey &reg, const QString &name, bool def, bool &value)
{
    bool v = false;
    // Text that is neither a word readBool knows nor a number, such as "yes", makes the default be
    // used and stored.
    if (reg.readBool(name, &v)) {
        value = v;
        return;
    }
    value = def;
    reg.writeBool(name, def);
}

QString PeekStringDef(const SettingsKey &reg, const QString &name, const QString &def)
{
    // Peeking never writes, so it works on a const key and leaves missing values missing.
    return reg.valueExists(name) ? reg.readString(name) : def;
}

bool PeekBoolDef(const SettingsKey &reg, const QString &name, bool def)
{
    bool v = false;
    return reg.readBool(name, &v) ? v : def;
}
