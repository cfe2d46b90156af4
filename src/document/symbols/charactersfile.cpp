/*
 * Reads, writes and parses the text format of symbol-set files. Bytes are decoded as CP1252 and
 * split into lines at CR, LF or CRLF. Three header lines come first (title, description, and a
 * comma font line of name, "B" and charset), then one entry per line. Reading refuses files over
 * MaxCharacterFileSize and files containing NUL bytes. Writing encodes each line as CP1252 ending
 * in CRLF and hands the result to WriteUserFile. ReadEntryCode and CodeToChar serve the loader,
 * while ReadSymbolSetText and WriteSymbolSetText serve the editor's stricter one-code-per-line
 * form.
 */
#include "document/symbols/charactersfile.h"
#include "document/settings/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/object/documentobserver.h"
#include "document/base/textcodec.h"

namespace {

// Every character up to U+0020, control characters included, counts as blank.
bool isBlank(QChar c) { return c.unicode() <= u' '; }

QString fileLabel(const QString &fileName) { return QFileInfo(fileName).fileName(); }

// Message templates are translated before their file names and numbers go in.
QString tr(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // Empty lines are kept, and a final line with no line break is kept too. For example,
        // "a\r\n\r\nb" gives "a", "", "b".
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

}  // namespace

QString TrimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QStringList SplitCommaText(const QString &text)
{
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(text.at(p)) && text.at(p) != QChar(0))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString field;
        // A doubled quote inside quotes gives one quote character. For example, "a""b",c gives a"b
        // and c.
        if (text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        field.append(u'"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(text.at(p++));
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(text.at(p)) && text.at(p) != u',')
                ++p;
            field = text.mid(start, p - start);
        }
        fields.append(field);
        skipBlanks();
        // A comma at the very end adds a last empty field, so "x," gives "x" and "". Two commas in
        // a row also give an empty field between them.
        if (p < n && text.at(p) == u',') {
            if (p + 1 == n)
                fields.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

bool ReadEntryCode(const QString &line, int *code)
{
    const QString t = TrimBlanks(line);
    if (t.isEmpty())
        return false;
    // A line of four or more comma fields takes its code from the second field. For example, "A,
    // 65, x, y" gives 65.
    if (t.contains(u',')) {
        const QStringList fields = t.split(u',');
        if (fields.size() > 3)
            return textcodec::parseInt(TrimBlanks(fields.at(1)), code);
    }
    // A comma line of three fields or fewer is read whole, and so fails.
    return textcodec::parseInt(t, code);
}

QChar EditorCodeToChar(int code)
{
    // Codes 128..159 are taken as CP1252 bytes. Any other code becomes the UTF-16 unit of its low
    // 16 bits.
    if (code >= 128 && code <= 159) {
        const char byte = char(code);
        return textcodec::fromCp1252(&byte, 1).at(0);
    }
    return QChar(char16_t(code & 0xFFFF));
}

QChar CodeToChar(int code)
{
    // Codes 160 and 173 give the characters of 573 and 574, the same codes ReadSymbolSetText turns
    // them into.
    if (code == 160)
        return QChar(char16_t(0x023D));
    if (code == 173)
        return QChar(char16_t(0x023E));
    return EditorCodeToChar(code);
}

QList<int> AvailableSymbolCodes()
{
    QList<int> codes;
    codes.reserve(587);
    // The ranges are inclusive: 93 + 12 + 397 + 13 + 72 = 587 codes, matching the reserve. 160,
    // 173 and 571 are left out.
    const int ranges[][2] = {{34, 126}, {161, 172}, {174, 570}, {572, 584}, {1024, 1095}};
    for (const auto &r : ranges)
        for (int c = r[0]; c <= r[1]; ++c)
            codes.append(c);
    return codes;
}

TChrFontLine ParseFontLine(const QString &line)
{
    const QStringList f = SplitCommaText(line);
    TChrFontLine out;
    // A missing or empty name falls back to DefaultSymbolFontName. Only "B", in either case, means
    // bold. A missing or non-numeric charset keeps the default.
    out.fontName = !f.isEmpty() && !f.at(0).isEmpty() ? f.at(0) : DefaultSymbolFontName;
    out.bold = f.size() > 1 && f.at(1).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
    int cs = 0;
    if (f.size() > 2 && textcodec::parseInt(f.at(2), &cs))
        out.charset = cs;
    return out;
}

bool ReadCharacterFileLines(const QString &fileName, QStringList *lines, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("The symbol set file \"%1\" cannot be read: %2")
                         .arg(fileLabel(fileName), file.errorString());
        return false;
    }
    // The size is checked again after reading one byte past the limit, so a file that grew after
    // the first check still fails.
    if (file.size() > MaxCharacterFileSize) {
        if (error)
            *error = tr("The symbol set file \"%1\" is too large to be a symbol set.").arg(fileLabel(fileName));
        return false;
    }
    const QByteArray bytes = file.read(MaxCharacterFileSize + 1);
    if (bytes.size() > MaxCharacterFileSize || file.error() != QFileDevice::NoError) {
        if (error)
            *error = tr("The symbol set file \"%1\" cannot be read: %2")
                         .arg(fileLabel(fileName), file.errorString());
        return false;
    }
    // A NUL byte marks the file as not text.
    if (bytes.contains('\0')) {
        if (error)
            *error = tr("The file \"%1\" is not a symbol set file: it is not a text file.").arg(fileLabel(fileName));
        return false;
    }
    *lines = splitLines(textcodec::fromCp1252(bytes));
    return true;
}

bool WriteCharacterFileLines(const QString &fileName, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        bytes += textcodec::toCp1252(l);
        // Every line, the last included, ends in CRLF.
        bytes += "\r\n";
    }
    return WriteUserFile(fileName, bytes, error);
}

bool ReadSymbolSetText(const QString &fileName, TSymbolSetText *set, QString *error)
{
    QStringList lines;
    if (!ReadCharacterFileLines(fileName, &lines, error))
        return false;
    TSymbolSetText out;
    out.title = lines.value(0);
    out.description = lines.value(1);
    out.fontFields = SplitCommaText(lines.value(2));
    for (qsizetype i = 3; i < lines.size(); ++i) {
        int code = 0;
        // Unlike ReadEntryCode, each entry line must be a whole number. The error gives the
        // 1-based line number and at most 40 characters of the line.
        if (!textcodec::parseInt(lines.at(i), &code)) {
            if (error)
                *error = tr("The symbol set file \"%1\" cannot be opened: line %2 (\"%3\") is not a symbol code.")
                             .arg(fileLabel(fileName), QString::number(i + 1), lines.at(i).left(40));
            return false;
        }
        // The editor keeps these two characters under the codes it offers for them.
        if (code == 160)
            code = 573;
        else if (code == 173)
            code = 574;
        out.codes.append(code);
    }
    *set = out;
    return true;
}

bool WriteSymbolSetText(const QString &fileName, const QString &title, const QString &description,
                        const QString &fontName, bool bold, const QList<int> &codes, QString *error)
{
    // The font line is the name, then "B" or nothing, then a fixed third field of 53.
    QStringList lines{title, description, fontName + QLatin1Char(',') + (bold ? QStringLiteral("B") : QString()) +
                                              QStringLiteral(",53")};
    lines.reserve(codes.size() + 3);
    for (int c : codes)
        lines.append(QString::number(c));
    return WriteCharacterFileLines(fileName, lines, error);
}
