// Makes the shipped stranded-cotton palette from the facts table
// tools/data/dmc-stranded-cotton.csv (number, English name, red, green, blue)
// through the program's own palette writer: series 0 "STD", symbol colours by
// the program's black/white rule at level 0, symbol index i for the i-th
// colour (all within the standard symbol set) with that symbol's code from
// data/characters/Default.chr.
//
// Usage: make_palette [facts.csv] [palettes folder] [Default.chr]
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "document/symbols/charactersfile.h"
#include "document/palettes/palettecolorrules.h"
#include "document/palettes/palettecsv.h"
#include "document/palettes/palettefile.h"

namespace {

// Prints the message with the tool's prefix and gives 1 as main's exit status.
int fail(const QString &message)
{
    std::fprintf(stderr, "make_palette: %s\n", qPrintable(message));
    return 1;
}

// The codes of the standard set in symbol order.
QList<int> standardCodes(const QString &path, QString *error)
{
    QStringList lines;
    QList<int> codes;
    // A read failure gives an empty list; main's size check then reports it together with the
    // error text.
    if (!ReadCharacterFileLines(path, &lines, error))
        return codes;
    // Entries begin after the first three lines; a line ReadEntryCode does not accept is skipped,
    // so the codes keep the file's order.
    for (qsizetype i = 3; i < lines.size(); ++i) {
        int code = 0;
        if (ReadEntryCode(lines[i], &code))
            codes << code;
    }
    return codes;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString source = QStringLiteral(VELMORA_SOURCE_DIR);
    // The three arguments are positional, so giving the third needs the first two; each missing
    // one falls back to the source tree.
    const QString facts = args.value(1, source + QStringLiteral("/tools/data/dmc-stranded-cotton.csv"));
    const QString folder = args.value(2, source + QStringLiteral("/data/palettes"));
    const QString chr = args.value(3, source + QStringLiteral("/data/characters/Default.chr"));

    QString error;
    const QList<int> codes = standardCodes(chr, &error);
    // At least 515 codes are required; an empty list from a failed read also ends here.
    if (codes.size() < 515)
        return fail(QStringLiteral("the standard symbol set has %1 codes: %2").arg(codes.size()).arg(error));

    QFile f(facts);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(facts));
    const QStringList lines = SplitTextLines(QString::fromUtf8(f.readAll()));
    // The first line must equal this header exactly.
    if (lines.value(0) != QLatin1String("number,name,red,green,blue"))
        return fail(QStringLiteral("unexpected header in %1").arg(facts));

    QList<TColorInfo> entries;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList fields = SplitQuotedFields(lines[n], QLatin1Char(','));
        bool okR = false, okG = false, okB = false;
        // A missing field is an empty string, which fails toInt, so the ok flags catch a short
        // line too.
        const int r = fields.value(2).toInt(&okR), g = fields.value(3).toInt(&okG), b = fields.value(4).toInt(&okB);
        if (fields.size() != 5 || !okR || !okG || !okB || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
            return fail(QStringLiteral("bad line %1: %2").arg(n + 1).arg(lines[n]));
        // i counts accepted colours, so the i-th colour takes symbol index i and the i-th code; a
        // colour past the last code stops the run.
        const int i = int(entries.size());
        if (i >= codes.size())
            return fail(QStringLiteral("more colours than symbols"));
        const TColor color = TColor::fromRgb(r, g, b);
        TColorInfo e;
        e.colorPalette = QStringLiteral("DMC");
        e.colorID = fields[0].trimmed();
        e.colorSeries = QStringLiteral("STD");
        e.colorSeriesMarker = 0;
        e.colorNameEN = fields[1].trimmed();
        // The match colour, both multi colours and the symbol background are all the thread's own
        // colour.
        e.matchColor = ColorKey(color);
        e.colorMulti1 = e.matchColor;
        e.colorMulti2 = e.matchColor;
        e.symbolBackgroundColor = e.matchColor;
        e.symbolColor = ColorKey(PaletteSymbolColor(color, 0));
        e.symbolVariantColor = AutoVariantColor;
        e.symbolIndex = i;
        e.symbolCode = quint16(codes[i]);
        e.orderID = i;
        e.colorRealPreviewPicIndex = 1;
        entries << e;
    }

    TPaletteGeneral general;
    general.fullName = QStringLiteral("DMC Stranded Cotton");
    general.ultraShortName = QStringLiteral("DMC");
    general.manufacturer = QStringLiteral("DMC");
    general.versionMajor = 1;
    general.versionMinor = 0;
    general.notes = QStringLiteral("Six-strand embroidery cotton, %1 colours; the colours are sRGB approximations.")
                        .arg(entries.size());
    // The writer reports failure by throwing PaletteError, which becomes an exit status of 1; on
    // success it gives the path written.
    try {
        const QString path = SavePaletteFile(folder, general.fullName, general, entries);
        std::printf("%s: %lld colours\n", qPrintable(path), static_cast<long long>(entries.size()));
    } catch (const PaletteError &e) {
        return fail(e.message());
    }
    return 0;
}
