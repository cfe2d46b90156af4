#include "services/translationtext.h"

namespace translation {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

// Reads one JSON object whose members map texts to texts. Written by hand
// because the manager needs the members in file order with duplicates kept,
// which QJsonObject does not give.
class FlatJsonReader {
public:
    explicit FlatJsonReader(const QString &text) : s(text) {}

    bool read(Entries *out)
    {
        skipWs();
        if (!expect(u'{'))
            return fail(QStringLiteral("the file does not hold a JSON object"));
        skipWs();
        if (peek() == u'}') {
            ++i;
        } else {
            for (;;) {
                skipWs();
                QString key;
                if (!readString(&key))
                    return false;
                skipWs();
                if (!expect(u':'))
                    return fail(QStringLiteral("':' expected"));
                skipWs();
                QString value;
                bool isText = false;
                if (!readValue(0, &value, &isText))
                    return false;
                if (isText)
                    out->emplace_back(key, value);
                skipWs();
                if (peek() == u',') {
                    ++i;
                    continue;
                }
                if (expect(u'}'))
                    break;
                return fail(QStringLiteral("',' or '}' expected"));
            }
        }
        skipWs();
        if (i != s.size())
            return fail(QStringLiteral("text after the JSON object"));
        return true;
    }

    QString error;

private:
    const QString &s;
    qsizetype i = 0;

    QChar peek() const { return i < s.size() ? s.at(i) : QChar(); }
    bool expect(char16_t c)
    {
        if (peek() != QChar(c))
            return false;
        ++i;
        return true;
    }
    bool fail(const QString &what)
    {
        if (error.isEmpty())
            error = QStringLiteral("%1 at character %2").arg(what).arg(i);
        return false;
    }
    void skipWs()
    {
        while (i < s.size()) {
            const char16_t c = s.at(i).unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++i;
        }
    }

    bool readString(QString *out)
    {
        if (!expect(u'"'))
            return fail(QStringLiteral("text in quotes expected"));
        out->clear();
        while (i < s.size()) {
            const QChar c = s.at(i++);
            if (c == u'"')
                return true;
            if (c.unicode() < 0x20)
                return fail(QStringLiteral("control character inside a text"));
            if (c != u'\\') {
                out->append(c);
                continue;
            }
            if (i >= s.size())
                break;
            const char16_t e = s.at(i++).unicode();
            switch (e) {
            case u'"': out->append(u'"'); break;
            case u'\\': out->append(u'\\'); break;
            case u'/': out->append(u'/'); break;
            case u'b': out->append(u'\b'); break;
            case u'f': out->append(u'\f'); break;
            case u'n': out->append(u'\n'); break;
            case u'r': out->append(u'\r'); break;
            case u't': out->append(u'\t'); break;
            case u'u': {
                if (s.size() - i < 4)
                    return fail(QStringLiteral("incomplete \\u escape"));
                bool ok = false;
                const uint code = s.mid(i, 4).toUInt(&ok, 16);
                if (!ok)
                    return fail(QStringLiteral("bad \\u escape"));
                out->append(QChar(char16_t(code)));
                i += 4;
                break;
            }
            default:
                return fail(QStringLiteral("unknown escape"));
            }
        }
        return fail(QStringLiteral("text not closed"));
    }

    bool readLiteral(const char *word)
    {
        const QLatin1StringView w(word);
        if (QStringView(s).mid(i).startsWith(w)) {
            i += w.size();
            return true;
        }
        return fail(QStringLiteral("unknown value"));
    }

    bool readNumber(QString *out)
    {
        const qsizetype start = i;
        auto digits = [&] {
            const qsizetype b = i;
            while (i < s.size() && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9')
                ++i;
            return i > b;
        };
        expect(u'-');
        if (!digits())
            return fail(QStringLiteral("bad number"));
        if (expect(u'.') && !digits())
            return fail(QStringLiteral("bad number"));
        if (peek() == u'e' || peek() == u'E') {
            ++i;
            if (peek() == u'+' || peek() == u'-')
                ++i;
            if (!digits())
                return fail(QStringLiteral("bad number"));
        }
        *out = s.mid(start, i - start);
        return true;
    }

    // Nested values are checked but not kept; the depth is bounded so that a
    // hostile file cannot exhaust the stack.
    bool readValue(int depth, QString *out, bool *isText)
    {
        if (depth > 64)
            return fail(QStringLiteral("values nested too deeply"));
        *isText = false;
        const QChar c = peek();
        if (c == u'"') {
            *isText = true;
            return readString(out);
        }
        if (c == u't') {
            *isText = true;
            *out = QStringLiteral("true");
            return readLiteral("true");
        }
        if (c == u'f') {
            *isText = true;
            *out = QStringLiteral("false");
            return readLiteral("false");
        }
        if (c == u'n')
            return readLiteral("null");
        if (c == u'-' || (c >= u'0' && c <= u'9')) {
            *isText = true;
            return readNumber(out);
        }
        if (c == u'[' || c == u'{') {
            const char16_t close = c == u'[' ? u']' : u'}';
            ++i;
            skipWs();
            if (expect(close))
                return true;
            for (;;) {
                skipWs();
                QString dummy;
                bool t = false;
                if (close == u'}') {
                    if (!readString(&dummy))
                        return false;
                    skipWs();
                    if (!expect(u':'))
                        return fail(QStringLiteral("':' expected"));
                    skipWs();
                }
                if (!readValue(depth + 1, &dummy, &t))
                    return false;
                skipWs();
                if (expect(u','))
                    continue;
                if (expect(close))
                    return true;
                return fail(QStringLiteral("unfinished list or object"));
            }
        }
        return fail(QStringLiteral("value expected"));
    }
};

}  // namespace

QString NormalizeLangCode(const QString &code)
{
    qsizetype b = 0, e = code.size();
    while (b < e && isBlankOrControl(code.at(b)))
        ++b;
    while (e > b && isBlankOrControl(code.at(e - 1)))
        --e;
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
        if (i + 1 < t.size() && t.at(i + 1) == u'&') {
            ++i;  // a literal ampersand
            continue;
        }
        if (i + 1 < t.size()) {
            *accel = t.at(i + 1);
            t.remove(i, 1);
        }
        break;
    }
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return t;
}

QString RestoreAccelerator(const QString &text, QChar accel)
{
    QString t = text;
    t.replace(QStringLiteral("&"), QStringLiteral("&&"));
    if (accel.isNull())
        return t;
    const QChar want = foldAscii(accel);
    qsizetype pos = 0;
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
    t.insert(pos, u'&');
    return t;
}

bool ParseLanguageFile(const QByteArray &bytes, Entries *entries, QString *error)
{
    entries->clear();
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    FlatJsonReader reader(text);
    Entries found;
    if (!reader.read(&found)) {
        if (error)
            *error = reader.error;
        return false;
    }
    *entries = std::move(found);
    return true;
}

}  // namespace translation
