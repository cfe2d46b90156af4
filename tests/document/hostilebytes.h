#pragma once
// Damaged forms of a good input for the reader tests: every kind of cut, random
// byte changes from a fixed seed, and the shapes a hostile file takes. Each
// variant has a name that says how to rebuild it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <utility>

namespace hostile {

using Variant = std::pair<QString, QByteArray>;

// Cuts: every one of the first bytes (headers and first lines live there),
// then a spread over the rest, and the last byte.
inline QList<Variant> truncations(const QByteArray &good, int spread = 16)
{
    QList<Variant> out;
    const qsizetype n = good.size();
    QList<qsizetype> cuts;
    for (qsizetype c = 0; c < qMin<qsizetype>(n, 12); ++c)
        cuts << c;
    for (int i = 1; i <= spread; ++i)
        cuts << 12 + (n - 12) * i / (spread + 1);
    cuts << n - 1;
    qsizetype last = -1;
    std::sort(cuts.begin(), cuts.end());
    for (qsizetype c : cuts) {
        if (c <= last || c < 0 || c >= n)
            continue;
        last = c;
        out << Variant(QStringLiteral("cut at %1").arg(c), good.left(c));
    }
    return out;
}

// One to four bytes set to random values, `rounds` times, from a fixed seed.
inline QList<Variant> byteFlips(const QByteArray &good, int rounds, quint32 seed = 20261213)
{
    QList<Variant> out;
    if (good.isEmpty())
        return out;
    QRandomGenerator rng(seed);
    for (int round = 0; round < rounds; ++round) {
        QByteArray b = good;
        QString name = QStringLiteral("flip");
        const int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i) {
            const int at = int(rng.bounded(int(b.size())));
            const char value = char(rng.bounded(256));
            b[at] = value;
            name += QStringLiteral(" %1=%2").arg(at).arg(quint8(value));
        }
        out << Variant(name, b);
    }
    return out;
}

inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

// The inputs that are hostile whatever the format.
inline QList<Variant> generic(const QByteArray &good)
{
    return {
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("one NUL"), QByteArray(1, '\0')},
        {QStringLiteral("binary garbage"), randomBytes(4096, 7)},
        {QStringLiteral("NUL inside"), good.left(good.size() / 2) + QByteArray(16, '\0') + good.mid(good.size() / 2)},
        {QStringLiteral("very long line"), good + QByteArray(300000, 'A')},
        {QStringLiteral("very long line first"), QByteArray(300000, '9') + good},
        {QStringLiteral("twice"), good + good},
        {QStringLiteral("UTF-16 byte-order mark"), QByteArray("\xFF\xFE") + good},
        {QStringLiteral("only line ends"), QByteArray(20000, '\n')},
    };
}

// Every cut, flips and the generic cases.
inline QList<Variant> all(const QByteArray &good, int flipRounds = 16)
{
    return truncations(good) + byteFlips(good, flipRounds) + generic(good);
}

// A 32-bit little-endian word replaced by an absurd count or length at every
// aligned offset of the first `limit` bytes (and at the offsets one past).
inline QList<Variant> absurdWords(const QByteArray &good, qsizetype limit, qsizetype step = 4)
{
    QList<Variant> out;
    const quint32 values[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u};
    for (qsizetype at = 0; at + 4 <= qMin(limit, good.size()); at += step)
        for (quint32 v : values) {
            QByteArray b = good;
            for (int i = 0; i < 4; ++i)
                b[at + i] = char((v >> (8 * i)) & 0xFF);
            out << Variant(QStringLiteral("word %1 at %2").arg(v, 8, 16, QLatin1Char('0')).arg(at), b);
        }
    return out;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Name and bytes of every file under the folder, to compare before and after.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDir d(folder);
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : names)
        files.insert(n, readFile(d.filePath(n)));
    for (const QString &sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto inner = snapshot(d.filePath(sub));
        for (auto it = inner.cbegin(); it != inner.cend(); ++it)
            files.insert(sub + QLatin1Char('/') + it.key(), it.value());
    }
    return files;
}

}  // namespace hostile
