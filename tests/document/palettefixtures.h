/*
 * Gives the palette tests fixture files in folders they choose, a one-entry palette file built as
 * JSON text, and any TColorInfo field read as text, so a test can name a field and compare what
 * was parsed with what was written.
 */
#pragma once
// Small helpers shared by the palette tests: files in temporary folders and
// entry fields by name.
#include <QDir>
#include <QFile>
#include <QString>

#include "document/base/types.h"

// Creates the parent folders first, and stops the whole test run with qFatal if the file cannot be
// opened or not every byte is written.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

// Returns an empty array on failure, so a missing file and an empty one look alike.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A palette file of one entry whose members are the given JSON text.
inline QByteArray paletteWithEntry(const QByteArray &entryMembers, const QByteArray &general = "\"fullName\": \"T\"")
{
    // Pastes the text in unchecked, which lets tests build broken JSON on purpose;
    // paletteWithEntry("\"colorID\": \"1\"") gives {"General": {"fullName": "T"}, "Colors":
    // [{"colorID": "1"}]}.
    return "{\"General\": {" + general + "}, \"Colors\": [{" + entryMembers + "}]}";
}

// Three decimal channels joined by commas with no spaces, the form entryField uses for every
// colour field.
inline QString rgbText(TColor32 key)
{
    const TColor c = KeyColor(key);
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The entry field of that name as text (colours as "r,g,b").
inline QString entryField(const TColorInfo &e, const QString &field)
{
    // Field names are matched exactly, with case.
    if (field == QLatin1String("colorPalette")) return e.colorPalette;
    if (field == QLatin1String("colorID")) return e.colorID;
    if (field == QLatin1String("colorSeries")) return e.colorSeries;
    if (field == QLatin1String("colorName")) return e.colorName;
    // Numeric fields are written as decimal text through QString::number.
    if (field == QLatin1String("active")) return QString::number(e.active);
    if (field == QLatin1String("colorSeriesMarker")) return QString::number(e.colorSeriesMarker);
    if (field == QLatin1String("colorIsMulti")) return QString::number(e.colorIsMulti);
    if (field == QLatin1String("matchColor")) return rgbText(e.matchColor);
    if (field == QLatin1String("colorMulti1")) return rgbText(e.colorMulti1);
    if (field == QLatin1String("colorMulti2")) return rgbText(e.colorMulti2);
    if (field == QLatin1String("symbolColor")) return rgbText(e.symbolColor);
    if (field == QLatin1String("symbolBackgroundColor")) return rgbText(e.symbolBackgroundColor);
    if (field == QLatin1String("symbolVariantColor")) return rgbText(e.symbolVariantColor);
    if (field == QLatin1String("symbolFont")) return e.symbolFont;
    if (field == QLatin1String("symbolWeight")) return QString::number(e.symbolWeight);
    if (field == QLatin1String("symbolCode")) return QString::number(e.symbolCode);
    if (field == QLatin1String("symbolVariant")) return QString::number(e.symbolVariant);
    if (field == QLatin1String("symbolIndex")) return QString::number(e.symbolIndex);
    if (field == QLatin1String("orderID")) return QString::number(e.orderID);
    if (field == QLatin1String("colorEffectGlitter")) return QString::number(e.colorEffectGlitter);
    // An unknown name stops the test run; the return below only satisfies the return type.
    qFatal("unknown field %s", qPrintable(field));
    return {};
}
