#pragma once
// Shared by the conversion probe and its benchmark: reading a thread table
// (CSV with a header line naming red, green and blue columns) and reading a
// picture the way the wizard sees it (transparent parts on white, 24 bits).
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QTextStream>

#include "document/color/colorsearch.h"
#include "document/palettes/palettecsv.h"
#include "document/palettes/palettefile.h"

namespace convertio {

// The largest picture the conversion takes, in pixels.
constexpr qint64 MaxPicturePixels = 50000000;

// Reads the table as one palette named Name into Palettes. An optional
// "series" column gives each colour's series marker (0 otherwise).
inline bool ReadThreadTable(const QString &path, const QString &name, TColorPalettes &palettes, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot open the palette %1").arg(path);
        return false;
    }
    QTextStream in(&f);
    const QStringList header = SplitQuotedFields(in.readLine(), QLatin1Char(','));
    const auto column = [&](const char *n) {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int cr = column("red"), cg = column("green"), cb = column("blue"), cs = column("series");
    if (cr < 0 || cg < 0 || cb < 0) {
        error = QStringLiteral("%1: the header names no red, green and blue columns").arg(path);
        return false;
    }
    TPaletteColors colors;
    int line = 1;
    while (!in.atEnd()) {
        ++line;
        const QString text = in.readLine();
        if (text.trimmed().isEmpty())
            continue;
        const QStringList fields = SplitQuotedFields(text, QLatin1Char(','));
        int rgb[3];
        const int cols[3] = {cr, cg, cb};
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            rgb[k] = cols[k] < fields.size() ? fields[cols[k]].trimmed().toInt(&ok) : -1;
            if (!ok || rgb[k] < 0 || rgb[k] > 255) {
                error = QStringLiteral("%1: bad colour in line %2").arg(path).arg(line);
                return false;
            }
        }
        TColorInfo info;
        info.colorPalette = name;
        if (cs >= 0 && cs < fields.size())
            info.colorSeriesMarker = fields[cs].trimmed().toInt();
        const TColor32 key = ColorKey(TColor::fromRgb(rgb[0], rgb[1], rgb[2]));
        info.matchColor = key;
        colors.add(key, info);  // a repeated colour keeps its first entry
    }
    if (colors.isEmpty()) {
        error = QStringLiteral("%1 holds no colours").arg(path);
        return false;
    }
    palettes.set(name, colors);
    return true;
}

// The picture in 24 bits, transparent parts laid on white.
inline bool ReadPicture(const QString &path, QImage &picture, QString &error)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels) {
        error = QStringLiteral("%1 has more than %2 pixels").arg(path).arg(MaxPicturePixels);
        return false;
    }
    QImage img = reader.read();
    if (img.isNull()) {
        error = QStringLiteral("cannot read the picture %1: %2").arg(path, reader.errorString());
        return false;
    }
    if (qint64(img.width()) * img.height() > MaxPicturePixels) {
        error = QStringLiteral("%1 has more than %2 pixels").arg(path).arg(MaxPicturePixels);
        return false;
    }
    if (img.hasAlphaChannel()) {
        QImage white(img.size(), QImage::Format_RGB888);
        white.fill(Qt::white);
        QPainter p(&white);
        p.drawImage(0, 0, img);
        p.end();
        picture = white;
    } else {
        picture = img.convertToFormat(QImage::Format_RGB888);
    }
    return true;
}

inline TColorList PaletteColors(const TPaletteColors &palette)
{
    TColorList out;
    for (const auto &item : palette)
        out.append(KeyColor(item.first));
    return out;
}

}  // namespace convertio
