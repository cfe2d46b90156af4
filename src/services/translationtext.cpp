/*
 * Widget-free text helpers for translation. They normalize language codes, trim, split trailing
 * punctuation off a caption into core and suffix, and remove and restore menu accelerator markers.
 * They also read a JSON language file into an ordered list of key and text pairs. Each helper
 * works on copies and hands results back through return values or out-parameters.
 */
#include "services/translationtext.h"

#include "document/base/jsontext.h"

namespace translation {

namespace {

// Everything up to and including U+0020 counts, so tab, newline and NUL are trimmed, but a
// no-break space is not.
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII a to z are raised, so 'e' matches 'E' while accented letters only match
    // themselves.
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}
}  // namespace

QString NormalizeLangCode(const QString &code)
{
    qsizetype b = 0, e = code.size();
    while (b < e && isBlankOrControl(code.at(b)))
        ++b;
    while (e > b && isBlankOrControl(code.at(e - 1)))
        --e;
    // For example, " DE\n" becomes "de".
    return code.mid(b, e - b).toLower();
}

QString TrimRight(const QString &text)
{
    qsizetype e = text.size();
    while (e > 0 && isBlankOrControl(text.at(e - 1)))
        --e;
    return text.left(e);
}

void SplitTrailingPunctuation(const QString &text, QString *core, QString *suffix)
{
    static const QString endings[] = {QStringLiteral("..."), QStringLiteral(":"), QStringLiteral(";"),
                                      QStringLiteral("!"), QStringLiteral("?")};
    QString t = TrimRight(text);
    QString suf;
    // Repeats until no ending matches. Each pass strips one ending from the right and prepends it,
    // so the suffix keeps its order. For example, "Save as ...:" gives ":" first and then "...",
    // leaving core "Save as" and suffix "...:".
    for (bool found = true; found;) {
        found = false;
        for (const QString &end : endings) {
            if (t.endsWith(end)) {
                t = TrimRight(t.left(t.size() - end.size()));
                suf.prepend(end);
                found = true;
                break;
            }
        }
    }
    *core = t;
    *suffix = suf;
}

QString StripAccelerator(const QString &caption, QChar *accel)
{
    *accel = QChar();
    QString t = caption;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) != u'&')
            continue;
        // "&&" is a literal ampersand; the search goes on past it.
        if (i + 1 < t.size() && t.at(i + 1) == u'&') {
            ++i;  // a literal ampersand
            continue;
        }
        // The first single "&" is the marker: it is removed and the next character recorded. For
        // example, "&&Save &As" gives accel 'A' and then "&Save As". A lone "&" at the very end is
        // kept.
        if (i + 1 < t.size()) {
            *accel = t.at(i + 1);
            t.remove(i, 1);
        }
        break;
    }
    // Halved only after the marker is gone, so a literal "&&" never becomes a marker.
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return t;
}

QString RestoreAccelerator(const QString &text, QChar accel)
{
    QString t = text;
    // Doubled first so literal ampersands survive as "&&" next to the single marker.
    t.replace(QStringLiteral("&"), QStringLiteral("&&"));
    if (accel.isNull())
        return t;
    const QChar want = foldAscii(accel);
    qsizetype pos = 0;
    // The scan runs on the doubled text; stepping i once here and once in the loop header skips
    // both characters of a pair.
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Skip the ampersands doubled above; they are no candidates.
        if (t.at(i) == u'&') {
            ++i;
            continue;
        }
        if (foldAscii(t.at(i)) == want) {
            pos = i;
            break;
        }
    }
    // If nothing matches, pos stays 0 and the marker goes first. For example, "Save As" with accel
    // 'a' folds to 'A', matches the 'a' at index 1, and gives "S&ave As".
    t.insert(pos, u'&');
    return t;
}

bool ParseLanguageFile(const QByteArray &bytes, Entries *entries, QString *error)
{
    // The shared JSON reader keeps members in file order with repeated names,
    // so a later duplicate can win. Numbers and true/false count as their
    // text; null, lists and objects are ignored.
    entries->clear();
    const jsontext::ParseResult parsed = jsontext::parseUtf8(bytes, 64);
    QString problem;
    if (!parsed.ok)
        problem = parsed.error;
    else if (!parsed.value.isObject())
        problem = QStringLiteral("the file does not hold a JSON object");
    if (!problem.isEmpty()) {
        // error may be null; the failure is still reported by the return value.
        if (error)
            *error = problem;
        return false;
    }
    const jsontext::Value &root = parsed.value;
    for (qsizetype i = 0; i < root.size(); ++i) {
        const jsontext::Value &v = root.valueAt(i);
        // Repeated keys are each kept, in file order.
        if (v.isString())
            entries->emplace_back(root.keyAt(i), v.toString());
        else if (v.isNumber())
            entries->emplace_back(root.keyAt(i), jsontext::numberText(v.toDouble()));
        else if (v.isBool())
            entries->emplace_back(root.keyAt(i), v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return true;
}

}  // namespace translation
