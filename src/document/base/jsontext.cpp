/*
 * Builds, compares, parses and writes JSON values. A Value carries a type tag and one payload.
 * Arrays keep their items in m_items, and objects keep m_keys and m_items side by side, index for
 * index, in insertion order. Parser walks a QString recursively under a nesting limit and stops at
 * the first fault, reporting it with its offset. writeCompact and writePretty turn a Value back
 * into text, with numberText choosing between integer and float form. reindent spreads compact
 * text over lines without parsing it, and the last two functions add or drop a UTF-8 byte order
 * mark.
 */
#include "document/base/jsontext.h"

#include <QLocale>
#include <cmath>

#include "document/base/textcodec.h"

namespace jsontext {

// Each factory starts from a default Value, which is null, then sets the tag and the one payload
// that tag uses.
Value Value::boolean(bool b)
{
    Value v;
    v.m_type = Bool;
    v.m_bool = b;
    return v;
}

Value Value::number(double d)
{
    Value v;
    v.m_type = Number;
    v.m_number = d;
    return v;
}

Value Value::string(const QString &s)
{
    Value v;
    v.m_type = String;
    v.m_string = s;
    return v;
}

Value Value::array()
{
    Value v;
    v.m_type = Array;
    return v;
}

Value Value::object()
{
    Value v;
    v.m_type = Object;
    return v;
}

// Three numbers in one array. writePretty keeps an array of plain values on one line, so this
// prints as [r, g, b].
Value Value::triple(int r, int g, int b)
{
    Value v = array();
    v.append(number(r));
    v.append(number(g));
    v.append(number(b));
    return v;
}

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. A non-number, NaN or infinity returns
// false and leaves *out untouched.
bool Value::toInt64(qint64 *out) const
{
    if (m_type != Number || !std::isfinite(m_number))
        return false;
    const double t = std::trunc(m_number);
    // -2^63 is exact as a double and fits qint64, so it is allowed. 2^63 is the first value that
    // does not fit, hence >= rather than >.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return false;
    *out = static_cast<qint64>(t);
    return true;
}

// Returns the stored copy. Like the reference from insert, it may be invalidated by a later append
// or insert that grows the vector.
Value &Value::append(const Value &v)
{
    m_items.push_back(v);
    return m_items.back();
}

// Linear search. insert never checks for an existing key, so when a key repeats, the first
// occurrence wins. Any non-object gives nullptr.
const Value *Value::member(const QString &key) const
{
    if (m_type != Object)
        return nullptr;
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return &m_items[i];
    return nullptr;
}

Value &Value::insert(const QString &key, const Value &v)
{
    m_keys.push_back(key);
    m_items.push_back(v);
    return m_items.back();
}

// Walks from the back so that erasing an entry does not shift the ones not yet visited. Both
// vectors are erased at the same index to keep keys and items paired.
void Value::removeAll(const QString &key)
{
    for (size_t i = m_keys.size(); i-- > 0;)
        if (m_keys[i] == key) {
            m_keys.erase(m_keys.begin() + qsizetype(i));
            m_items.erase(m_items.begin() + qsizetype(i));
        }
}

// Objects compare keys in order, so the same members in a different order are unequal. Numbers use
// double ==, so NaN never equals itself.
bool Value::operator==(const Value &o) const
{
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Null: return true;
    case Bool: return m_bool == o.m_bool;
    case Number: return m_number == o.m_number;
    case String: return m_string == o.m_string;
    case Array: return m_items == o.m_items;
    case Object: return m_keys == o.m_keys && m_items == o.m_items;
    }
    return false;
}

namespace {

// Holds a reference to the text, so the text must outlive the parser. parse builds and runs it
// within one expression.
class Parser {
public:
    Parser(const QString &text, int maxDepth) : s(text), depth(maxDepth) {}

    ParseResult run()
    {
        ParseResult r;
        skipWs();
        if (!parseValue(r.value, 0)) {
            // pos is where parsing stopped, so "[1,x]" reports "invalid value at offset 3". On any
            // failure the partly built value is replaced by null.
            r.error = QStringLiteral("%1 at offset %2").arg(err).arg(pos);
            r.value = Value();
            return r;
        }
        skipWs();
        // A value followed by more text is refused: "1 2" fails at offset 2.
        if (pos != s.size()) {
            r.error = QStringLiteral("unexpected text after the JSON value at offset %1").arg(pos);
            r.value = Value();
            return r;
        }
        r.ok = true;
        return r;
    }

private:
    const QString &s;
    qsizetype pos = 0;
    int depth;
    QString err;

    bool fail(const char *msg)
    {
        err = QString::fromLatin1(msg);
        return false;
    }
    void skipWs()
    {
        while (pos < s.size()) {
            const char16_t c = s[pos].unicode();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++pos;
        }
    }
    // Needs the exact word. "tru" or "nul" fails even though parseValue has already set out; run
    // discards it.
    bool literal(const char *word)
    {
        const QLatin1String w(word);
        if (QStringView(s).mid(pos, w.size()) != w)
            return fail("invalid literal");
        pos += w.size();
        return true;
    }

    // level rises only when an object or array is entered. With maxDepth 1, "[1]" parses but
    // "[[1]]" reaches level 2 and fails.
    bool parseValue(Value &out, int level)
    {
        if (pos >= s.size())
            return fail("unexpected end of text");
        const char16_t c = s[pos].unicode();
        switch (c) {
        case '{': return parseObject(out, level + 1);
        case '[': return parseArray(out, level + 1);
        case '"': {
            QString str;
            if (!parseString(str))
                return false;
            out = Value::string(str);
            return true;
        }
        case 't':
            out = Value::boolean(true);
            return literal("true");
        case 'f':
            out = Value::boolean(false);
            return literal("false");
        case 'n':
            out = Value();
            return literal("null");
        default:
            return parseNumber(out);
        }
    }

    bool parseObject(Value &out, int level)
    {
        if (level > depth)
            return fail("nesting too deep");
        ++pos;
        out = Value::object();
        skipWs();
        // The empty object is taken here. After a comma the loop demands a quote, so "{\"a\":1,}"
        // fails with "member name expected".
        if (pos < s.size() && s[pos] == QLatin1Char('}')) {
            ++pos;
            return true;
        }
        for (;;) {
            skipWs();
            if (pos >= s.size() || s[pos] != QLatin1Char('"'))
                return fail("member name expected");
            QString key;
            if (!parseString(key))
                return false;
            skipWs();
            if (pos >= s.size() || s[pos] != QLatin1Char(':'))
                return fail("':' expected");
            ++pos;
            skipWs();
            Value v;
            if (!parseValue(v, level))
                return false;
            // Duplicate names are all kept, in order of appearance.
            out.insert(key, v);
            skipWs();
            if (pos >= s.size())
                return fail("unexpected end of text");
            if (s[pos] == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            if (s[pos] == QLatin1Char('}')) {
                ++pos;
                return true;
            }
            return fail("',' or '}' expected");
        }
    }

    bool parseArray(Value &out, int level)
    {
        if (level > depth)
            return fail("nesting too deep");
        ++pos;
        out = Value::array();
        skipWs();
        // An array ending in a comma, "[1,]", sends ']' to parseNumber and fails as "invalid
        // value".
        if (pos < s.size() && s[pos] == QLatin1Char(']')) {
            ++pos;
            return true;
        }
        for (;;) {
            skipWs();
            Value v;
            if (!parseValue(v, level))
                return false;
            out.append(v);
            skipWs();
            if (pos >= s.size())
                return fail("unexpected end of text");
            if (s[pos] == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            if (s[pos] == QLatin1Char(']')) {
                ++pos;
                return true;
            }
            return fail("',' or ']' expected");
        }
    }

    static int hexDigit(char16_t c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Starts on the opening quote. Raw control characters below 0x20 are refused, and a backslash
    // as the last character ends as "unterminated string".
    bool parseString(QString &out)
    {
        ++pos;  // opening quote
        out.clear();
        while (pos < s.size()) {
            const char16_t c = s[pos].unicode();
            ++pos;
            if (c == '"')
                return true;
            if (c < 0x20)
                return fail("control character in string");
            if (c != '\\') {
                out.append(QChar(c));
                continue;
            }
            if (pos >= s.size())
                break;
            const char16_t e = s[pos].unicode();
            ++pos;
            switch (e) {
            case '"': out.append(QLatin1Char('"')); break;
            case '\\': out.append(QLatin1Char('\\')); break;
            case '/': out.append(QLatin1Char('/')); break;
            case 'b': out.append(QChar(8)); break;
            case 'f': out.append(QChar(12)); break;
            case 'n': out.append(QChar(10)); break;
            case 'r': out.append(QChar(13)); break;
            case 't': out.append(QChar(9)); break;
            case 'u': {
                if (pos + 4 > s.size())
                    return fail("incomplete \\u escape");
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = hexDigit(s[pos + i].unicode());
                    if (d < 0)
                        return fail("invalid \\u escape");
                    code = code * 16 + d;
                }
                pos += 4;
                out.append(QChar(char16_t(code)));
                break;
            }
            default:
                return fail("invalid escape in string");
            }
        }
        return fail("unterminated string");
    }

    // Follows the JSON number grammar. A leading 0 consumes only itself, so "01" stops after the 0
    // and the caller reports unexpected text. A fraction or exponent needs at least one digit.
    bool parseNumber(Value &out)
    {
        const qsizetype start = pos;
        auto digit = [&](qsizetype p) { return p < s.size() && s[p] >= QLatin1Char('0') && s[p] <= QLatin1Char('9'); };
        if (pos < s.size() && s[pos] == QLatin1Char('-'))
            ++pos;
        if (!digit(pos))
            return fail("invalid value");
        if (s[pos] == QLatin1Char('0'))
            ++pos;
        else
            while (digit(pos))
                ++pos;
        if (pos < s.size() && s[pos] == QLatin1Char('.')) {
            ++pos;
            if (!digit(pos))
                return fail("invalid number");
            while (digit(pos))
                ++pos;
        }
        if (pos < s.size() && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
            ++pos;
            if (pos < s.size() && (s[pos] == QLatin1Char('+') || s[pos] == QLatin1Char('-')))
                ++pos;
            if (!digit(pos))
                return fail("invalid number");
            while (digit(pos))
                ++pos;
        }
        bool ok = false;
        // The C locale fixes '.' as the decimal point whatever the user's locale. A number too
        // large for a finite double, such as 1e400, is refused.
        const double d = QLocale::c().toDouble(QStringView(s).mid(start, pos - start), &ok);
        if (!ok || !std::isfinite(d))
            return fail("number out of range");
        out = Value::number(d);
        return true;
    }
};

void writeString(QString &out, const QString &s, bool asciiOnly)
{
    out.append(QLatin1Char('"'));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        const char16_t c = ch.unicode();
        // A surrogate outside a pair has no UTF-8 form: it is kept as an escape.
        bool loneSurrogate = false;
        if (ch.isHighSurrogate())
            loneSurrogate = !(i + 1 < s.size() && s[i + 1].isLowSurrogate());
        else if (ch.isLowSurrogate())
            loneSurrogate = !(i > 0 && s[i - 1].isHighSurrogate());
        switch (c) {
        case '"': out.append(QLatin1String("\\\"")); continue;
        case '\\': out.append(QLatin1String("\\\\")); continue;
        case 8: out.append(QLatin1String("\\b")); continue;
        case 9: out.append(QLatin1String("\\t")); continue;
        case 10: out.append(QLatin1String("\\n")); continue;
        case 12: out.append(QLatin1String("\\f")); continue;
        case 13: out.append(QLatin1String("\\r")); continue;
        default: break;
        }
        if (c < 32 || (asciiOnly && c > 127) || loneSurrogate) {
            static const char hex[] = "0123456789ABCDEF";
            out.append(QLatin1String("\\u"));
            for (int shift = 12; shift >= 0; shift -= 4)
                out.append(QLatin1Char(hex[(c >> shift) & 15]));
        } else
            out.append(ch);
    }
    out.append(QLatin1Char('"'));
}

// No whitespace anywhere. Object members keep their stored order, duplicates included.
void writeCompact(QString &out, const Value &v, bool asciiOnly)
{
    switch (v.type()) {
    case Value::Null: out.append(QLatin1String("null")); break;
    case Value::Bool: out.append(v.toBool() ? QLatin1String("true") : QLatin1String("false")); break;
    case Value::Number: out.append(numberText(v.toDouble())); break;
    case Value::String: writeString(out, v.toString(), asciiOnly); break;
    case Value::Array:
        out.append(QLatin1Char('['));
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out.append(QLatin1Char(','));
            writeCompact(out, v.at(i), asciiOnly);
        }
        out.append(QLatin1Char(']'));
        break;
    case Value::Object:
        out.append(QLatin1Char('{'));
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out.append(QLatin1Char(','));
            writeString(out, v.keyAt(i), asciiOnly);
            out.append(QLatin1Char(':'));
            writeCompact(out, v.valueAt(i), asciiOnly);
        }
        out.append(QLatin1Char('}'));
        break;
    }
}

// Lines end in CR LF, and each level indents two spaces. A negative level is clamped to zero.
const QLatin1String kEol("\r\n");

void newLine(QString &out, int level)
{
    out.append(kEol);
    out.append(QString(2 * qMax(level, 0), QLatin1Char(' ')));
}

bool isPlain(const Value &v) { return !v.isArray() && !v.isObject(); }

void writePretty(QString &out, const Value &v, int level)
{
    if (v.isArray()) {
        // flat means every item is a scalar. Such an array stays on one line with ", " between
        // items, so [1, 2, 3]. Otherwise each item goes on its own line.
        bool flat = true;
        for (qsizetype i = 0; i < v.size() && flat; ++i)
            flat = isPlain(v.at(i));
        out.append(QLatin1Char('['));
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out.append(flat ? QLatin1String(", ") : QLatin1String(","));
            if (!flat)
                newLine(out, level + 1);
            writePretty(out, v.at(i), level + 1);
        }
        if (!flat && v.size())
            newLine(out, level);
        out.append(QLatin1Char(']'));
    } else if (v.isObject()) {
        // Objects always put one member per line. An empty object or array prints as {} or [] with
        // no line break. Pretty strings are never ASCII-only.
        out.append(QLatin1Char('{'));
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out.append(QLatin1Char(','));
            newLine(out, level + 1);
            writeString(out, v.keyAt(i), false);
            out.append(QLatin1String(": "));
            writePretty(out, v.valueAt(i), level + 1);
        }
        if (v.size())
            newLine(out, level);
        out.append(QLatin1Char('}'));
    } else {
        writeCompact(out, v, false);
    }
}

}  // namespace

ParseResult parse(const QString &text, int maxDepth) { return Parser(text, maxDepth).run(); }

// Skips a leading byte order mark. Invalid UTF-8 reaches the parser as replacement characters
// rather than as an error.
ParseResult parseUtf8(const QByteArray &bytes, int maxDepth) { return parse(fromUtf8SkipBom(bytes), maxDepth); }

// Whole numbers below 1e15 in magnitude print without a fraction: 3.0 gives "3" and -0.0 gives
// "0". Larger or fractional values go to textcodec::formatFloat.
QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return textcodec::formatFloat(d);
}

QString compact(const Value &v, bool asciiOnly)
{
    QString out;
    writeCompact(out, v, asciiOnly);
    return out;
}

// Works on characters and tracks only whether it is inside a string, so brackets and commas in
// strings are left alone and an escaped quote does not end one. Whitespace outside strings is
// copied, so input is expected as compact() writes it. Unlike pretty, every bracket breaks the
// line: "[]" becomes "[", an indented empty line, then "]". A scalar array puts one item per line.
QString reindent(const QString &compactText)
{
    QString out;
    out.reserve(compactText.size() * 2);
    int level = 0;
    bool inString = false;
    for (qsizetype i = 0; i < compactText.size(); ++i) {
        const QChar c = compactText[i];
        if (inString) {
            out.append(c);
            if (c == QLatin1Char('\\') && i + 1 < compactText.size())
                out.append(compactText[++i]);  // the escaped character travels with its backslash
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        switch (c.unicode()) {
        case '"':
            inString = true;
            out.append(c);
            break;
        case '{':
        case '[':
            out.append(c);
            newLine(out, ++level);
            break;
        case ',':
            out.append(c);
            newLine(out, level);
            break;
        case '}':
        case ']':
            newLine(out, --level);
            out.append(c);
            break;
        case ':': out.append(QLatin1String(": ")); break;
        default: out.append(c);
        }
    }
    return out;
}

QString pretty(const Value &v)
{
    QString out;
    writePretty(out, v, 0);
    return out;
}

QByteArray utf8WithBom(const QString &text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

// Only one leading mark is removed; the rest is decoded as UTF-8.
QString fromUtf8SkipBom(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

}  // namespace jsontext
