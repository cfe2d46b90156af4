#pragma once
// A JSON value that keeps its members in document order (repeated names
// included), with a strict parser and the text writers of the palette files.
// QJsonObject sorts its keys, which the palette formats cannot live with.
#include <QByteArray>
#include <QString>
#include <vector>

namespace jsontext {

class Value {
public:
    enum Type { Null, Bool, Number, String, Array, Object };

    Value() = default;
    static Value null() { return Value(); }
    static Value boolean(bool b);
    static Value number(double d);
    static Value string(const QString &s);
    static Value array();
    static Value object();
    static Value triple(int r, int g, int b);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Null; }
    bool isBool() const { return m_type == Bool; }
    bool isNumber() const { return m_type == Number; }
    bool isString() const { return m_type == String; }
    bool isArray() const { return m_type == Array; }
    bool isObject() const { return m_type == Object; }

    bool toBool() const { return m_bool; }
    double toDouble() const { return m_number; }
    const QString &toString() const { return m_string; }
    // The number truncated toward zero; false when it lies beyond 64 bits.
    bool toInt64(qint64 *out) const;

    // Arrays.
    qsizetype size() const { return m_type == Object ? qsizetype(m_keys.size()) : qsizetype(m_items.size()); }
    const Value &at(qsizetype i) const { return m_items[size_t(i)]; }
    Value &append(const Value &v);

    // Objects: members in document order; lookups find the first of a name.
    const QString &keyAt(qsizetype i) const { return m_keys[size_t(i)]; }
    const Value &valueAt(qsizetype i) const { return m_items[size_t(i)]; }
    const Value *member(const QString &key) const;
    bool contains(const QString &key) const { return member(key) != nullptr; }
    Value &insert(const QString &key, const Value &v);  // appends, even when the name exists
    void removeAll(const QString &key);

    bool operator==(const Value &o) const;

private:
    Type m_type = Null;
    bool m_bool = false;
    double m_number = 0.0;
    QString m_string;
    std::vector<Value> m_items;  // array elements or member values
    std::vector<QString> m_keys; // member names of an object
};

struct ParseResult {
    bool ok = false;
    Value value;
    QString error;  // what is wrong and where (character offset)
};

// Strict JSON (RFC 8259). Nesting deeper than maxDepth is rejected so that a
// hostile file cannot exhaust the stack.
ParseResult parse(const QString &text, int maxDepth = 200);
// UTF-8 bytes; a leading byte-order mark is skipped.
ParseResult parseUtf8(const QByteArray &bytes, int maxDepth = 200);

// The number as JSON writes it: integers without a point, others in their
// shortest round-trip form.
QString numberText(double d);

// Compact text without any whitespace. With asciiOnly every character below
// 32 or above 127 is written as \uXXXX (upper-case digits, one per UTF-16
// unit), except those with a short escape (\b \t \n \f \r).
QString compact(const Value &v, bool asciiOnly = true);

// The palette conversion's layout: a line break (CR LF) and 2 blanks per depth
// after every opening bracket and comma, and before every closing bracket,
// ": " after every colon, all outside strings; strings are copied untouched.
QString reindent(const QString &compactText);

// The palette editor's layout: CR LF line breaks, 2 blanks per level, arrays
// that hold only plain values on one line ([255, 128, 0]), "{}" and "[]" for
// empty containers, characters beyond ASCII written as they are, no line
// break after the last bracket.
QString pretty(const Value &v);

// The UTF-8 byte-order mark followed by the text in UTF-8.
QByteArray utf8WithBom(const QString &text);
// The text of UTF-8 bytes without a leading byte-order mark.
QString fromUtf8SkipBom(const QByteArray &bytes);

}  // namespace jsontext
