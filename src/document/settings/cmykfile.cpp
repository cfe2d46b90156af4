/*
 * Reads and writes the colour corrections file. A small profile-file parser turns the bytes into
 * lower-cased sections and keys. ReadCmykFile takes the numbered colour sections up to the count
 * in "main", turns each "rgb" text into a colour key and stores the four percentages with the
 * colour they print as. WriteCmykFile numbers the table's entries afresh from 1 in table order and
 * hands the bytes to WriteUserFile.
 */
#include "document/settings/cmykfile.h"
#include "document/settings/datafolders.h"

#include "document/color/colorspace.h"
#include "document/base/textcodec.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace {

// Far more than any real correction table; a bigger file is not ours.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

using Section = QHash<QString, QString>;  // lower-case key -> value, first one wins

// A small profile-file parser: names without regard to case, the first of two
// equal sections or keys wins, as the system's profile functions have it.
QHash<QString, Section> parseIni(const QByteArray &bytes)
{
    QHash<QString, Section> sections;
    QHash<QString, bool> seen;
    Section *current = nullptr;
    bool skipping = false;
    // Splitting on '\n' alone still handles CRLF files, because trimmed() drops the trailing '\r'.
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without ']' takes the rest of the line as its name; "[Color1]" and "[
            // color1 ]" both give "color1".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
            // A repeated section is skipped as a whole: current stays null, so its keys are
            // dropped until the next header.
            skipping = seen.contains(name);
            seen.insert(name, true);
            current = skipping ? nullptr : &sections[name];
            continue;
        }
        if (!current || skipping)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with an empty name ("=5") carry no key; lines before the first
        // header were already dropped because current is null.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (!current->contains(key))
            current->insert(key, value);
    }
    return sections;
}

quint8 percentage(const Section &s, const char *key)
{
    int v = 0;
    // A missing or unparsable value reads as 0. Example: "300" gives 300 & 0xFF = 44.
    if (!textcodec::parseInt(s.value(QString::fromLatin1(key).toLower()), &v))
        return 0;
    return quint8(v & 0xFF);  // the lowest byte, as the file has always been read
}

}  // namespace

QString CmykRgbText(TColor32 key)
{
    const TColor c = KeyColor(key);
    // Red goes to the top byte: red 0x12, green 0x34, blue 0x0A give 0x12340A, printed as
    // "$12340A", padded with zeros to six digits.
    const quint32 rgb = (quint32(c.red()) << 16) | (quint32(c.green()) << 8) | quint32(c.blue());
    return QStringLiteral("$") + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

bool CmykKeyFromRgbText(const QString &text, TColor32 *key)
{
    int v = 0;
    if (!textcodec::parseInt(text.trimmed(), &v))
        return false;
    // Only the low 24 bits are used, so a larger number wraps into a colour instead of failing.
    const quint32 rgb = quint32(v);
    *key = ColorKey(TColor::fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
    return true;
}

QStringList ReadCmykFile(const QString &fileName, TCMYKTable &table)
{
    QStringList problems;
    QFile file(fileName);
    if (!file.exists())
        return problems;
    if (file.size() > MaxFileSize) {
        problems << QStringLiteral("%1 is too large to be a colour correction file").arg(fileName);
        return problems;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1 cannot be read: %2").arg(fileName, file.errorString());
        return problems;
    }
    // read() is capped as well, so a file that grew after the size check still yields at most
    // MaxFileSize bytes.
    const QHash<QString, Section> sections = parseIni(file.read(MaxFileSize));

    // The numbered sections present, in number order.
    static const QRegularExpression colorSection(QStringLiteral("^color([0-9]{1,9})$"));
    // QMap keeps the section numbers sorted, so entries enter the table in number order whatever
    // the hash order of the sections.
    QMap<int, QString> numbered;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QRegularExpressionMatch m = colorSection.match(it.key());
        if (m.hasMatch())
            numbered.insert(m.captured(1).toInt(), it.key());
    }
    int count = 0;
    const bool hasCount = sections.contains(QStringLiteral("main"))
                          && textcodec::parseInt(sections[QStringLiteral("main")].value(QStringLiteral("count")), &count);
    if (!hasCount) {
        if (!numbered.isEmpty())
            problems << QStringLiteral("%1: no valid count, every numbered section is read").arg(fileName);
        // Without a count every numbered section up to the highest is read; with one, higher
        // sections are ignored without a problem. Example: count=2 with color1, color2 and color5
        // reads the first two.
        count = numbered.isEmpty() ? 0 : numbered.lastKey();
    }

    for (auto it = numbered.cbegin(); it != numbered.cend() && it.key() <= count; ++it) {
        if (it.key() < 1)
            continue;
        const Section &s = sections[it.value()];
        TColor32 key;
        if (!CmykKeyFromRgbText(s.value(QStringLiteral("rgb")), &key)) {
            problems << QStringLiteral("%1: section color%2 has no valid rgb value").arg(fileName).arg(it.key());
            continue;
        }
        // The first entry of a colour wins, including entries already in the table before this
        // call.
        if (table.contains(key)) {
            problems << QStringLiteral("%1: section color%2 repeats a colour").arg(fileName).arg(it.key());
            continue;
        }
        TCMYK entry;
        entry.C = percentage(s, "CValue");
        entry.M = percentage(s, "MValue");
        entry.Y = percentage(s, "YValue");
        entry.K = percentage(s, "KValue");
        // The stored colour is derived from the percentages, not taken from the "rgb" key.
        entry.RGBColor = CmykToColor(entry.C, entry.M, entry.Y, entry.K);
        table.add(key, entry);
    }
    return problems;
}

bool WriteCmykFile(const QString &fileName, const TCMYKTable &table, QString *error)
{
    QByteArray out;
    out += "[main]\r\ncount=" + QByteArray::number(table.size()) + "\r\n";
    int i = 0;
    for (const auto &[key, entry] : table) {
        ++i;
        // Sections are renumbered 1..n in the table's order, so the count written above always
        // matches the sections that follow.
        out += "\r\n[color" + QByteArray::number(i) + "]\r\n";
        out += "rgb=" + CmykRgbText(key).toLatin1() + "\r\n";
        out += "CValue=" + QByteArray::number(entry.C) + "\r\n";
        out += "MValue=" + QByteArray::number(entry.M) + "\r\n";
        out += "YValue=" + QByteArray::number(entry.Y) + "\r\n";
        out += "KValue=" + QByteArray::number(entry.K) + "\r\n";
    }
    return WriteUserFile(fileName, out, error);
}
