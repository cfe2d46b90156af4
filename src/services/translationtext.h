#pragma once
// Text rules of the translation manager that need no window: language codes,
// trailing punctuation, menu accelerators and the language-file reader.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <utility>
#include <vector>

namespace translation {

// Trims blanks and control characters at both ends and lowers the case.
QString NormalizeLangCode(const QString &code);

// Removes blanks and control characters at the end only.
QString TrimRight(const QString &text);

// "Files : ..." -> core "Files", suffix ":...". A single "." is no ending.
void SplitTrailingPunctuation(const QString &text, QString *core, QString *suffix);

// Removes the accelerator marker and turns "&&" into "&". accel is the
// character after the marker, or a null QChar when the caption has none.
QString StripAccelerator(const QString &caption, QChar *accel);

// Doubles every "&" and puts the marker before the first character that
// matches accel (ASCII letters folded), or at the start when none matches.
QString RestoreAccelerator(const QString &text, QChar accel);

// Entries of a language file in file order. A file that is not one JSON
// object gives false and an error text; members whose value is null, an
// object or an array are no translations and are left out.
using Entries = std::vector<std::pair<QString, QString>>;
bool ParseLanguageFile(const QByteArray &bytes, Entries *entries, QString *error);

// Largest language file read; anything bigger is refused unread.
constexpr qint64 kMaxLanguageFileSize = 8 * 1024 * 1024;

}  // namespace translation
