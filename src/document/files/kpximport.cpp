/*
 * Reads a chart file held whole in memory. KpxReader moves a cursor over the bytes, taking
 * zero-terminated cp1252 texts, big-endian words and raw runs, and throws KpxError when a value
 * would run past the end. parse reads a fixed preamble, then header keyword/value pairs, then data
 * sections, filling the TKPXFile directly and, when asked, logging lines to `trace`. ParseKPX
 * turns each exception into a translated message, and ReadKPXFile adds the file name; on failure
 * the fields parsed before the error stay in the TKPXFile.
 */
#include "document/files/kpximport.h"

#include <QCoreApplication>
#include <QFile>

#include "document/base/textcodec.h"
#include "document/object/documentobserver.h"

namespace {

// Reader messages reach the user whole in the user's language: each piece
// (the message and the name of the part it is about) is translated before use.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

// Thrown when the bytes end inside a value; the message is already translated and names the part
// and the byte offset.
struct KpxError {
    QString message;
};
// Thrown when parsing completes but no size or no cell data was found.
struct NotAChart {};

// Holds a pointer into the QByteArray's data rather than a copy, so the array must outlive the
// reader and every pointer `take` returns.
class KpxReader {
public:
    explicit KpxReader(const QByteArray &b) : p(b.constData()), n(b.size()) {}

    bool atEnd() const { return pos >= n; }
    // `pos` is still the start of the value that did not fit, because every read checks before it
    // advances.
    [[noreturn]] void incomplete(const char *what) const
    {
        throw KpxError{tr_("The file ends inside %1 (at byte %2).").arg(tr_(what)).arg(pos)};
    }
    void need(qint64 count, const char *what) const
    {
        // Written as `count > n - pos` so that no sum can overflow; a negative count is refused
        // too. Example: n = 10, pos = 8, need(4) fails because 4 > 2.
        if (count < 0 || count > n - pos)
            incomplete(what);
    }
    // Text up to a zero byte. Running out of bytes exactly at the start gives
    // the empty text that ends a section; running out inside it is damage.
    QString zstring(const char *what)
    {
        if (pos >= n)
            return QString();
        const char *start = p + pos;
        // The search is bounded to the remaining bytes, so a text missing its zero byte is damage
        // rather than a read past the end.
        const void *zero = std::memchr(start, 0, size_t(n - pos));
        if (!zero)
            incomplete(what);
        const qsizetype len = static_cast<const char *>(zero) - start;
        // Also steps over the zero byte: "ABC" then zero at pos 0 gives len 3 and pos 4. A zero
        // byte at the cursor gives an empty text, which also ends a section.
        pos += len + 1;
        return textcodec::fromCp1252(start, len);
    }
    quint16 bword(const char *what)
    {
        need(2, what);
        // High byte first: bytes 0x01 0x02 give 258.
        const quint16 v = quint16((quint8(p[pos]) << 8) | quint8(p[pos + 1]));
        pos += 2;
        return v;
    }
    const quint8 *take(qint64 count, const char *what)
    {
        need(count, what);
        const auto *d = reinterpret_cast<const quint8 *>(p + pos);
        pos += count;
        return d;
    }

private:
    const char *p;
    qsizetype n;
    qsizetype pos = 0;
};

// Upper-case, zero-padded to `digits`: hex(255, 4) is "00FF".
QString hex(quint32 v, int digits) { return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper(); }

// `recognised` turns true at the first header keyword of a chart; a file that
// fails before it is no chart at all rather than a damaged one.
void parse(KpxReader &r, TKPXFile &f, QStringList *trace, bool &recognised)
{
    // Set only by a DATA section; checked at the end together with the size.
    bool hasCells = false;
    const auto log = [&](const QString &line) {
        if (trace)
            trace->append(line);
    };
    // The preamble keeps only the file type and version; the two header texts are logged and
    // dropped.
    f.filetype = r.zstring("the file type");
    log(f.filetype);
    log(r.zstring("the file header"));
    f.version = r.bword("the version");
    log(QString::number(f.version));
    log(r.zstring("the file header"));

    for (;;) {
        // A keyword not listed here consumes no value, so the next zero-terminated text is read as
        // the next keyword.
        const QString key = r.zstring("a header keyword");
        if (key.isEmpty() || key == QLatin1String("ENDHEADER"))
            break;
        static const QStringList known = {"WIDTH", "HEIGHT", "COLORS", "BACKCOLOR", "FONT", "COLORTABEL"};
        // Once true it stays true, so a later error counts as damage instead of "not a chart".
        recognised = recognised || known.contains(key);
        if (key == QLatin1String("WIDTH")) {
            f.imagewidth = r.bword("the width");
            log(QStringLiteral("WIDTH: %1").arg(f.imagewidth));
        } else if (key == QLatin1String("HEIGHT")) {
            f.imageheight = r.bword("the height");
            log(QStringLiteral("HEIGHT: %1").arg(f.imageheight));
        } else if (key == QLatin1String("COLORS")) {
            f.colorscount = r.bword("the colour count");
            log(QStringLiteral("COLORS: %1").arg(f.colorscount));
        } else if (key == QLatin1String("BACKCOLOR")) {
            f.backcolor = r.bword("the background colour");
            log(QStringLiteral("BACKCOLOR: %1").arg(f.backcolor));
        } else if (key == QLatin1String("FONT")) {
            f.FontSettings.FontName = r.zstring("the font name");
            f.FontSettings.SetFontStyleForKpx(r.bword("the font style"));
            log(QStringLiteral("fontname: ") + f.FontSettings.FontName);
            log(QStringLiteral("fontstyle: %1").arg(f.FontSettings.GetFontStyleForKpx()));
        } else if (key == QLatin1String("COLORTABEL")) {
            f.colortablename = r.zstring("the palette name");
            log(QStringLiteral("COLORTABEL: ") + f.colortablename);
        }
    }
    // The marker's text is logged but not checked.
    log(QStringLiteral("BEGINDATA: ") + r.zstring("the data marker"));

    for (;;) {
        const QString key = r.zstring("a data keyword");
        if (key.isEmpty() || key == QLatin1String("END") || key == QLatin1String("ENDDATA"))
            break;
        if (key == QLatin1String("PALETTE")) {
            // Uses the count from the COLORS header, four bytes per entry; the first three are
            // high, middle and low, so 0x12 0x34 0x56 gives 0x123456, and the fourth is ignored.
            const quint8 *d = r.take(qint64(f.colorscount) * 4, "the palette");
            for (int i = 0; i < f.colorscount; ++i) {
                const quint8 *e = d + i * 4;
                const TColor c(quint32(e[0]) * 65536u + quint32(e[1]) * 256u + e[2]);
                f.Palette.insert(i, c);
                log(hex(c.value, 8));
            }
        } else if (key == QLatin1String("STICKCOL")) {
            // Ten-byte records: flag, character, grey, padding, three colour bytes, one unused
            // byte, and a colour number.
            const quint8 *d = r.take(qint64(f.colorscount) * 10, "the colour table");
            for (int i = 0; i < f.colorscount; ++i) {
                const quint8 *e = d + i * 10;
                TPixelInfo info;
                info.isWhite = e[0] != 0;
                info.aChar = e[1];
                info.aGrayCol = e[2];
                // The record keeps its colour word-aligned: one byte of padding before it.
                info.aRgbColor = TColor(quint32(e[4]) | (quint32(e[5]) << 8) | (quint32(e[6]) << 16));
                // Little-endian here, unlike the big-endian header words.
                info.aColNumber = quint16(e[8] | (e[9] << 8));
                f.Colors.insert(i, info);
                // Decoded only for the log line.
                const QChar ch = textcodec::fromCp1252(reinterpret_cast<const char *>(e + 1), 1).at(0);
                log(hex(info.aRgbColor.value, 8) + QLatin1Char(' ') + QString::number(info.aChar) +
                    QLatin1Char('-') + ch + QLatin1Char(' ') + QString::number(info.aGrayCol) + QLatin1Char(' ') +
                    hex(info.aColNumber, 4) + (info.isWhite ? QStringLiteral(" white") : QString()));
            }
        } else if (key == QLatin1String("DATA")) {
            // Widened to qint64 so that 65535 × 65535 cannot overflow. Cells are row by row: with
            // w = 3, cell (1, 2) is byte 2 × 3 + 1 = 7. The size in effect is whatever WIDTH and
            // HEIGHT were read before this section.
            const qint64 w = f.imagewidth, h = f.imageheight;
            const quint8 *d = r.take(w * h, "the cells");
            hasCells = true;
            f.Pixels.reserve(qsizetype(w * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    f.Pixels.insert(QPoint(x, y), d[y * w + x]);
        } else if (key == QLatin1String("CHARACTERS")) {
            f.characters = r.zstring("the symbol characters");
            log(QStringLiteral("characters: ") + f.characters);
        }
    }
    // Any file parses as keywords and values; only a chart has a size and cells.
    // A design file read this way would otherwise "open" as an empty chart.
    if (f.imagewidth == 0 || f.imageheight == 0 || !hasCells)
        throw NotAChart{};
}

}  // namespace

// Returns true only when parse completes. A KpxError before any known header keyword means the
// bytes were never a chart; after one, the detail is appended to the damage message. Running out
// of memory, for example while reserving the cells, is reported as too large.
bool ParseKPX(const QByteArray &bytes, TKPXFile &file, QString *error, QStringList *trace)
{
    KpxReader r(bytes);
    bool recognised = false;
    try {
        parse(r, file, trace, recognised);
        return true;
    } catch (const KpxError &e) {
        if (!recognised) {
            if (error)
                *error = documentObserver()->TranslateText(QStringLiteral("This is not a chart file: it has no chart size or no cells."));
        } else if (error) {
            *error = documentObserver()->TranslateText(QStringLiteral("The chart file is damaged. %1")).arg(e.message);
        }
    } catch (const NotAChart &) {
        if (error)
            *error = documentObserver()->TranslateText(QStringLiteral("This is not a chart file: it has no chart size or no cells."));
    } catch (const std::bad_alloc &) {
        if (error)
            *error = documentObserver()->TranslateText(QStringLiteral("The chart file is too large to be read."));
    }
    return false;
}

bool ReadKPXFile(const QString &filename, TKPXFile &file, QString *error, QStringList *trace)
{
    // The open failure uses Qt's own error text; a parse failure is prefixed with the file name.
    QFile in(filename);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    QString why;
    if (!ParseKPX(bytes, file, &why, trace)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(filename, why);
        return false;
    }
    return true;
}
