#pragma once
// Windows-1252 text and C-locale numbers and dates, as the program's files use them.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace textcodec {

// Bytes 0x80-0x9F map through the 1252 table; the five undefined bytes map to
// the C1 control of the same value so that decoding and encoding round-trip.
QString fromCp1252(const QByteArray &bytes);
QString fromCp1252(const char *data, qsizetype size);
// Characters outside 1252 become '?'.
QByteArray toCp1252(const QString &text);
// The 1252 byte of one character, or -1 when it has none.
int cp1252Byte(QChar c);

// Numbers always with '.' whatever the user's locale.
QString formatFloat(double value);               // shortest round-trip form, like FloatToStr
bool parseFloat(const QString &text, double *value);
bool parseInt(const QString &text, int *value);  // decimal, or hexadecimal after '$'

// "dd.MM.yyyy HH:mm:ss", 24-hour clock.
QString formatFileDate(const QDateTime &dt);
QDateTime parseFileDate(const QString &text);    // invalid QDateTime when the text is not a date

// Day numbers counted from 30.12.1899, the time of day as the fraction.
double toDayNumber(const QDateTime &dt);
QDateTime fromDayNumber(double days);

}  // namespace textcodec
