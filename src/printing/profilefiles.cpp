/*
 * Moves one settings profile between the store and a JSON file. Export loads the profile into the
 * document and reads each value of ProfileValueTable present in the key, joining the members by
 * hand behind a byte-order mark. Import parses and type-checks the whole file into a list before
 * the store is opened, writes that list, then loads and writes the profile back through the
 * document. Both paths finish by reloading the profile that was current before. The remaining
 * helpers build editor item texts and file names and choose the target for a copy.
 */
#include "printing/profilefiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <cmath>

#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"

namespace {

const QString GeneralName = QStringLiteral("General");

bool isStandardTitle(const QString &title)
{
    // Surrounding blanks and case are ignored: " standard " matches.
    return title.trimmed().compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0;
}

// A JSON string literal with its quotes, escaped the way the JSON writer escapes.
QByteArray jsonString(const QString &text)
{
    // The text is written as a one-element compact array and the brackets are cut off, leaving the
    // quoted, escaped string: a"b gives ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonNumber(double d)
{
    // This is the shortest text that reads back as the same double: 0.1 gives "0.1" and 2.0 gives
    // "2".
    return QString::number(d, 'g', QLocale::FloatingPointShortest).toUtf8();
}

const ProfileValueInfo *findValue(const QList<ProfileValueInfo> &table, const QString &name)
{
    // Names match regardless of case and the first match wins. The pointer points into table, so
    // it is valid only while that list lives.
    for (const ProfileValueInfo &v : table)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// The member as the value's own type; false when the JSON type does not fit.
bool convertMember(const ProfileValueInfo &info, const QJsonValue &member, QVariant *out)
{
    switch (info.type) {
    case ProfileValueType::Boolean:
        if (member.isBool()) {
            *out = member.toBool();
            return true;
        }
        // Numbers are accepted as booleans only when they are exactly 0 or 1; 0.5 is refused.
        if (member.isDouble() && (member.toDouble() == 0.0 || member.toDouble() == 1.0)) {
            *out = member.toDouble() == 1.0;
            return true;
        }
        return false;
    case ProfileValueType::Integer: {
        if (member.isBool()) {
            *out = member.toBool() ? 1 : 0;
            return true;
        }
        if (!member.isDouble())
            return false;
        // Numbers are truncated toward zero and must fit in 32 bits: 3.9 gives 3, -3.9 gives -3,
        // and 3e9 is refused.
        const double t = std::trunc(member.toDouble());
        if (!std::isfinite(t) || t < -2147483648.0 || t > 2147483647.0)
            return false;
        *out = int(t);
        return true;
    }
    case ProfileValueType::Float:
        if (!member.isDouble() || !std::isfinite(member.toDouble()))
            return false;
        *out = member.toDouble();
        return true;
    case ProfileValueType::String:
        if (!member.isString())
            return false;
        *out = member.toString();
        return true;
    }
    return false;
}

QString keyPath(int number)
{
    return settingspath::profile(number);
}

}  // namespace

QString ProfileItemText(int number, const QString &title)
{
    // The number is zero-padded to two digits: 3 and "Default" give "03 - Default".
    return QStringLiteral("%1 - %2").arg(number, 2, 10, QLatin1Char('0')).arg(title);
}

int ProfileNumberOfItem(const QString &item)
{
    bool ok = false;
    // Only the first two characters are read: "03 - X" gives 3, and "ab" fails toInt and gives 0.
    const int n = item.left(2).toInt(&ok);
    return ok ? n : 0;
}

QString CleanProfileFileTitle(const QString &title)
{
    QString s = title.trimmed();
    for (QChar &c : s) {
        if (QStringLiteral("<>\":/\\|?*").contains(c))
            c = QLatin1Char('_');
        else if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    // Tabs are already blanks at this point, so they join the runs being collapsed: "a \t  b"
    // gives "a b".
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

QString ProfileFileName(int number, const QString &title)
{
    // For example, 5 and "My: Set" give "05 - My_ Set.json".
    return ProfileItemText(number, CleanProfileFileTitle(title)) + QStringLiteral(".json");
}

// Current 0 or a Standard title gives 1. Otherwise the search goes upward from the next number to
// 18, then downward to 1, taking the first non-Standard title; a current outside 1..18 starts at
// 1. Example: current 4, with 5 and 6 Standard and 7 titled "Mine", gives 7. When nothing is found
// the result is 1.
int FindCopyTargetProfile(int current, const std::function<QString(int)> &titleOf)
{
    if (current == 0 || isStandardTitle(titleOf(current)))
        return 1;
    const int start = current < 1 || current > 18 ? 1 : current;
    int found = 0;
    for (int n = start + 1; n <= 18 && !found; ++n)
        if (!isStandardTitle(titleOf(n)))
            found = n;
    for (int n = start - 1; n >= 1 && !found; --n)
        if (!isStandardTitle(titleOf(n)))
            found = n;
    if (!found || isStandardTitle(titleOf(found)))
        return 1;
    return found;
}

QByteArray ProfileJson(const SettingsKey &key)
{
    QList<QByteArray> members;
    // The General block is fixed text, carrying the JsonType "Profile" that ParseProfileJson
    // demands on import.
    members << "  " + jsonString(GeneralName) + ": {\n    \"schemaVersion\": 1,\n    \"JsonType\": \"Profile\",\n"
                                                  "    \"JsonApp\": \"VMD\"\n  }";
    // Members follow the order of ProfileValueTable; names that have no value in the key are
    // skipped.
    for (const ProfileValueInfo &v : ProfileValueTable()) {
        if (!key.valueExists(v.name))
            continue;
        QByteArray text;
        switch (v.type) {
        case ProfileValueType::Boolean: {
            bool b = false;
            // Booleans are written as 1 and 0; convertMember accepts these as well as true and
            // false.
            if (key.readBool(v.name, &b))
                text = b ? "1" : "0";
            break;
        }
        case ProfileValueType::Integer: {
            int i = 0;
            if (key.readInteger(v.name, &i))
                text = QByteArray::number(i);
            break;
        }
        case ProfileValueType::Float: {
            double d = 0;
            if (key.readFloat(v.name, &d))
                text = jsonNumber(d);
            break;
        }
        case ProfileValueType::String:
            // The quoted form is never empty, so a stored empty string is still written, as "".
            text = jsonString(key.readString(v.name));
            break;
        }
        // A value that its type cannot read is left out.
        if (!text.isEmpty())
            members << "  " + jsonString(v.name) + ": " + text;
    }
    // The text opens with the UTF-8 byte-order mark. Every member but the last gets a comma.
    QByteArray out("\xEF\xBB\xBF{\n");
    for (qsizetype i = 0; i < members.size(); ++i)
        out += members.at(i) + (i + 1 < members.size() ? ",\n" : "\n");
    out += "}\n";
    return out;
}

QString ParseProfileJson(const QByteArray &data, QList<ProfileImportValue> *values)
{
    // The list is cleared first, so every refusal below leaves it empty.
    values->clear();
    if (data.size() > MaxProfileFileSize)
        return QStringLiteral("Profil-Datei ist zu groß.");
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("Ungültige JSON-Datei.");
    const QJsonObject top = doc.object();
    QJsonValue general;
    // The General block is found regardless of case. When several keys match, the last one holding
    // an object wins; a match that is not an object is passed over.
    for (auto it = top.begin(); it != top.end(); ++it)
        if (it.key().compare(GeneralName, Qt::CaseInsensitive) == 0 && it.value().isObject())
            general = it.value();
    if (!general.isObject())
        return QStringLiteral("JSON hat keinen \"General\"-Block.");
    const QJsonValue type = general.toObject().value(QLatin1String("JsonType"));
    if (!type.isString() || type.toString().compare(QLatin1String("Profile"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("JSON ist kein Profile-Export.");

    const QList<ProfileValueInfo> table = ProfileValueTable();
    QList<ProfileImportValue> checked;
    // Every other member must name a known value and carry a fitting type. The first that fails
    // ends the parse with a message naming it (an unknown name is cut to 80 characters). Names
    // differing only in case produce separate entries, and the later one is written last.
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key().compare(GeneralName, Qt::CaseInsensitive) == 0)
            continue;
        const ProfileValueInfo *info = findValue(table, it.key());
        if (!info)
            return QStringLiteral("Unbekannter Profilwert: ") + it.key().left(80);
        QVariant v;
        if (!convertMember(*info, it.value(), &v))
            return QStringLiteral("Falscher Typ für Profilwert: ") + info->name;
        // Titles are as long as the editor allows.
        if (info->name == QLatin1String("ProfileTitle"))
            v = v.toString().trimmed().left(45);
        // The table's spelling is stored, not the file's, so "profiletitle" is written back as the
        // program names it.
        checked.append({info->name, v});
    }
    *values = checked;
    return QString();
}

void WriteProfileValues(SettingsKey &key, const QList<ProfileImportValue> &values)
{
    for (const ProfileImportValue &v : values) {
        // The switch dispatches on the QVariant type that convertMember produced; any other type
        // is written as a string.
        switch (v.value.typeId()) {
        case QMetaType::Bool:
            key.writeBool(v.name, v.value.toBool());
            break;
        case QMetaType::Int:
            key.writeInteger(v.name, v.value.toInt());
            break;
        case QMetaType::Double:
            key.writeFloat(v.name, v.value.toDouble());
            break;
        default:
            key.writeString(v.name, v.value.toString());
            break;
        }
    }
}

QString ExportProfile(TStitch &doc, int number, const QString &fileName)
{
    const int current = doc.ProfileNumber();
    QString message;
    // Loading the profile first completes it with defaults, so the file lists every value.
    doc.ReadProfileSettings(number);
    auto store = settingsstore::openUserStore();
    // Even when the store cannot be opened, the current profile is still reloaded below.
    if (!store) {
        message = QStringLiteral("Profil-Registry-Key konnte nicht geöffnet werden: ") + keyPath(number);
    } else {
        const QByteArray json = ProfileJson(SettingsKey(store, keyPath(number)));
        QSaveFile file(fileName);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // or short write leaves any existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            message = file.errorString();
    }
    doc.ReadProfileSettings(current);
    return message;
}

QString ImportProfile(TStitch &doc, int number, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() > MaxProfileFileSize)
        return QStringLiteral("Profil-Datei ist zu groß.");
    // At most one byte beyond the limit is read, so a file that grew after the size check still
    // fails ParseProfileJson's own size test.
    const QByteArray data = file.read(MaxProfileFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    QList<ProfileImportValue> values;
    // The whole file is checked before anything is written: a refused file changes nothing.
    const QString refused = ParseProfileJson(data, &values);
    if (!refused.isEmpty())
        return refused;
    // The store is opened only after the file has passed its checks, so a refused file never
    // touches it.
    auto store = settingsstore::openUserStore();
    if (!store)
        return QStringLiteral("Ziel-Profil-Registry-Key konnte nicht geöffnet werden: ") + keyPath(number);
    const int current = doc.ProfileNumber();
    SettingsKey key(store, keyPath(number));
    WriteProfileValues(key, values);
    QString message;
    // A failed flush is reported, but the profile is still loaded, written back and the current
    // profile restored.
    if (!key.flush())
        message = QStringLiteral("Ziel-Profil-Registry-Key konnte nicht geöffnet werden: ") + keyPath(number);
    // Loading and writing back completes the profile and stores each value in its own type.
    doc.ReadProfileSettings(number);
    doc.WriteProfileSettings(number);
    doc.ReadProfileSettings(current);
    return message;
}
