/*
 * Converts between Windows-1252 bytes and QString through one 32-entry table for bytes 0x80-0x9F,
 * and formats and parses numbers and file dates with the C locale so the user's locale never
 * changes them. Integers accept decimal or '$'-prefixed hexadecimal, and values up to 32 bits are
 * folded into int as bit patterns. Day numbers count whole days from a fixed local-time epoch,
 * with the time of day as the fraction; fromDayNumber inverts toDayNumber to the nearest
 * millisecond.
 */
#include "document/base/textcodec.h"

#include <QLocale>
#include <cmath>

namespace textcodec {
namespace {

// Unicode code points of bytes 0x80-0x9F; 0 marks the five bytes 1252 leaves undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Built once on first use; only its date is read, so the day count depends on calendar dates
// alone.
const QDateTime &epoch()
{
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    return e;
}

}  // namespace

QString fromCp1252(const char *data, qsizetype size)
{
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // Bytes below 0x80 and from 0xA0 up equal their code points; a zero table entry falls
        // through, so an undefined byte keeps its own value, e.g. 0x81 (entry 1 is zero) becomes
        // U+0081.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QString fromCp1252(const QByteArray &bytes) { return fromCp1252(bytes.constData(), bytes.size()); }

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Linear search of the table; the second test maps the C1 control of an undefined byte back to
    // that byte, e.g. U+0081 gives 0x81, mirroring fromCp1252.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
        if (kHigh[i] == 0 && u == 0x80 + i)
            return u;
    }
    // Any other character has no byte, including a C1 control whose byte the table gives to
    // another character, e.g. U+0080.
    return -1;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = cp1252Byte(c);
        // Each UTF-16 unit is encoded alone, so a surrogate pair becomes two '?' bytes.
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

QString formatFloat(double value)
{
    // The shortest form has the fewest digits that read back to the same double; 'g' switches to
    // exponent form for very large or very small magnitudes.
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

bool parseFloat(const QString &text, double *value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && value)
        *value = v;
    return ok;
}

bool parseInt(const QString &text, int *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    // Base 16 after the '$', e.g. "$FFFFFFFF" gives 4294967295, which passes the range check below
    // and ends as -1.
    if (t.startsWith(QLatin1Char('$'))) {
        v = t.mid(1).toLongLong(&ok, 16);
    } else if (t.startsWith(QLatin1String("-$"))) {
        // A second sign ("-$-8000000000000000") is no number, and negating it could overflow.
        v = t.mid(2).toLongLong(&ok, 16);
        if (ok && v >= 0)
            v = -v;
        else
            ok = false;
    } else {
        v = t.toLongLong(&ok, 10);
    }
    // Hexadecimal values up to $FFFFFFFF are 32-bit patterns, as in the registry.
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
        return false;
    // Values above 2147483647 are reinterpreted as 32-bit patterns, so 0x80000000 becomes
    // -2147483648; decimal text up to 4294967295 is folded the same way.
    if (value)
        *value = static_cast<int>(static_cast<quint32>(v));
    return true;
}

QString formatFileDate(const QDateTime &dt)
{
    return QLocale::c().toString(dt, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QDateTime parseFileDate(const QString &text)
{
    return QLocale::c().toDateTime(text.trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

double toDayNumber(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    // Negative for dates before the epoch.
    const qint64 days = epoch().date().daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward within the day, as stored dates do.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromDayNumber(double days)
{
    // Non-finite or very large day numbers give an invalid QDateTime.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return QDateTime();
    const double whole = std::trunc(days);
    // The fraction is taken as its absolute value, matching toDayNumber's sign rule: -1.25 gives
    // the day before the epoch at 06:00.
    const double frac = std::fabs(days - whole);
    const QDate d = epoch().date().addDays(static_cast<qint64>(whole));
    const int ms = static_cast<int>(std::nearbyint(frac * 86400000.0));
    // Clamped so a fraction that rounds up to a full day stays at 23:59:59.999 instead of wrapping
    // to midnight of the same date.
    return QDateTime(d, QTime(0, 0).addMSecs(std::min(ms, 86399999)), Qt::LocalTime);
}

}  // namespace textcodec
