/*
 * Exports a colour legend as a CSV file or as an HTML file with one PNG symbol picture per row.
 * LegendRows turns the used colour list into display rows and picture names. WriteLegendHtml first
 * claims a picture folder beside the HTML file, marked with a marker file so later exports may
 * reuse and empty it, then renders the pictures and writes the page last. Every file goes through
 * SaveLegendFile, so a failed write leaves the earlier file intact.
 */
#include "palettes/legendexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "document/base/numeric.h"
#include "document/base/textcodec.h"
#include "document/symbols/characters.h"

namespace {

const QString InfoFile = QStringLiteral("SymbolFontCopyrightInfo.txt");

// With the series found and its marker not 0, 400 or 500, the series code is appended to the
// number: "310" and code "X" give "310-X", and an empty number gives "X" alone. The title is set
// whenever the series is found.
QString seriesNumber(const TColorInfo &info, int marker, const std::vector<TSeriesItem> &series, QString *title)
{
    TSeriesItem item;
    const bool found = FindColorSeriesById(series, marker, item);
    *title = found ? item.Title : QString();
    if (!found || marker == 0 || marker == 400 || marker == 500)
        return info.colorID;
    return info.colorID.isEmpty() ? item.Code : info.colorID + QLatin1Char('-') + item.Code;
}

QString hexOf(TColor32 key)
{
    const TColor c = KeyColor(key);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool isOwnFile(const QString &name)
{
    return name == LegendFolderMarker() || name == InfoFile ||
           (name.startsWith(QLatin1String("Symbol_")) && name.endsWith(QLatin1String(".png")));
}

// A folder we may fill: missing, empty, or one this export made that holds nothing of anyone else.
bool folderUsable(const QDir &dir)
{
    if (!dir.exists())
        return true;
    // Hidden and system entries count, so even a hidden foreign file makes the folder unusable.
    const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (all.isEmpty())
        return true;
    // A non-empty folder without the marker was not made by this export.
    if (!all.contains(LegendFolderMarker()))
        return false;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (files.size() != all.size())
        return false;  // a sub-folder is not ours
    return std::all_of(files.begin(), files.end(), isOwnFile);
}

// Pixel size at which the font's line (ascent + descent) is `cell` pixels high.
QFont cellFont(const QString &family, bool bold, int cell)
{
    QFont f(family);
    f.setBold(bold);
    // The font is measured at 100 pixels and scaled linearly: if its line is 120 pixels there, a
    // 24-pixel cell gets round(24 × 100 / 120) = 20 pixels. A zero line height falls back to a
    // pixel size equal to the cell.
    f.setPixelSize(100);
    const QFontMetricsF m(f);
    const double line = m.ascent() + m.descent();
    f.setPixelSize(std::max(1, int(num::Round(cell * 100.0 / (line > 0 ? line : 100.0)))));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// White text on black yields a grey mask whose brightness is the glyph's coverage of each pixel.
// The text rectangle is four times the image so it neither wraps nor clips; drawing still stops at
// the image edge.
QImage coverage(int w, int h, const QFont &font, const QString &text, int x, int y)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(x, y, w * 4, h * 4), Qt::AlignLeft | Qt::AlignTop, text);
    return img;
}

// The weights sum to 256, so the shift keeps the result in 0..255; white gives 1.0 and black 0.
float lum(QRgb px) { return float((77 * qRed(px) + 150 * qGreen(px) + 29 * qBlue(px)) >> 8) / 255.0f; }

int clampByte(double v) { return std::clamp(int(num::Round(v)), 0, 255); }

}  // namespace

QString LegendFolderMarker() { return QStringLiteral(".velmora-legend"); }

// Up to 15 significant digits without trailing zeros: 3 gives "3", 0.5 gives "0.5".
QString LegendCountText(double count) { return QString::number(count, 'g', 15); }

// Amounts from 1e8 upward, in either sign, use exponent form with 7 decimals; smaller ones get one
// decimal, so 12.34 gives "12.3".
QString LegendAmountText(double amount)
{
    if (std::fabs(amount) >= 1e8)
        return QString::number(amount, 'E', 7);
    return QString::number(amount, 'f', 1);
}

std::vector<LegendRow> LegendRows(const TUsedColors &list, const TColorDictionary &colors, const TCharacters *chars,
                                  const LegendFactors &factors)
{
    // Fetched once for all rows, not once per row.
    const std::vector<TSeriesItem> series = GetAllColorSeries();
    std::vector<LegendRow> rows;
    rows.reserve(size_t(list.size()));
    for (const TMyColor &e : list) {
        // A colour missing from the dictionary still gets a row, built from a default TColorInfo.
        const TColorInfo *found = colors.find(e.Color);
        const TColorInfo info = found ? *found : TColorInfo();
        LegendRow r;
        r.color = e.Color;
        r.hex = hexOf(e.Color);
        r.palette = info.colorPalette;
        r.plainNumber = info.colorID;
        r.number = seriesNumber(info, e.colorSeriesMarker, series, &r.series);
        r.name = e.Name;
        r.symbol = UsedColorSymbol(chars, info.symbolIndex);
        // Two colours on one symbol must not overwrite each other's picture, so the colour is part of the name.
        r.pictureName = QStringLiteral("Symbol_%1%2_%3.png")
                            .arg(info.symbolIndex + 1, 4, 10, QLatin1Char('0'))
                            .arg(e.symbolVariant, 2, 10, QLatin1Char('0'))
                            .arg(r.hex.mid(1));
        r.count = e.Count;
        r.countText = LegendCountText(e.Count);
        r.amountText = LegendAmountText(CalcColorAmount(e.Count, e.ColorType, factors.baseLen, factors.len, factors.backlen));
        r.symbolFont = info.symbolFont;
        r.symbolWeight = info.symbolWeight;
        r.symbolVariant = e.symbolVariant;
        r.symbolColor = Color32(KeyColor(e.SymbolColor));
        r.symbolVariantColor = Color32(KeyColor(e.symbolVariantColor));
        rows.push_back(r);
    }
    return rows;
}

QString LegendFolderName(const QString &fileName)
{
    // completeBaseName drops only the last suffix; spaces are removed and then only '-', digits
    // and codes 65..122 are kept, so "My Design (2).vmd" gives "Symbols_MyDesign2".
    QString base = QFileInfo(fileName).completeBaseName();
    base.remove(QLatin1Char(' '));
    QString out = QStringLiteral("Symbols_");
    for (const QChar ch : base) {
        const ushort u = ch.unicode();
        if (u == '-' || (u >= '0' && u <= '9') || (u >= 65 && u <= 122))
            out += ch;
    }
    return out;
}

QString PrepareLegendFolder(const QString &fileName, QString *error)
{
    const QDir parent = QFileInfo(fileName).absoluteDir();
    const QString stem = LegendFolderName(fileName);
    // Tries the stem, then stem_2 up to stem_999; a plain file of that name or a folder holding
    // foreign content is skipped.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        QDir dir(parent.filePath(name));
        if (QFileInfo(dir.path()).exists() && !QFileInfo(dir.path()).isDir())
            continue;
        if (!folderUsable(dir))
            continue;
        if (!dir.exists() && !parent.mkdir(name)) {
            *error = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(dir.path()));
            return QString();
        }
        // Pictures of an earlier export are deleted so that stale symbols do not remain.
        // Sub-folders cannot be present here, since folderUsable rejects them.
        for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
            if (f != LegendFolderMarker())
                dir.remove(f);
        // Opening for writing creates or empties the marker, claiming the folder for later
        // exports.
        QFile marker(dir.filePath(LegendFolderMarker()));
        if (!marker.open(QIODevice::WriteOnly)) {
            *error = marker.errorString();
            return QString();
        }
        // The name is relative to the HTML file's folder, which is how the page refers to the
        // pictures.
        return name;
    }
    *error = QStringLiteral("No free folder name for the symbol pictures.");
    return QString();
}

QImage CreateSymbolPng(int w, int h, const QString &fontName, int fontWeight, const QString &symbol, TColor32 symbolColor,
                       int symbolVariant, TColor32 variantColor)
{
    TSymbolVariantInfo variant;
    // Variant numbers below 1, or ones FindSymbolVariant does not know, draw the symbol alone.
    const bool hasVariant = symbolVariant >= 1 && FindSymbolVariant(symbolVariant, variant);
    // For h = 24 the margin is 1, the symbol's line height is 22, and it is drawn at x = 1 + 1 = 2
    // and y = 1 - 2 = -1.
    const int m = std::max(1, int(num::Round(h / 20.0)));
    const QImage sLayer = coverage(w, h, cellFont(fontName, fontWeight == 10, std::max(h - 2, 8)), symbol,
                                   m + int(num::Round(h * 0.04)), m - int(num::Round(h * 0.1)));
    QImage vLayer;
    if (hasVariant)
        vLayer = coverage(w, h, cellFont(QStringLiteral("BrandelArtSymbols200"), false, int(num::Round(h * 1.25))),
                          QString(QChar(variant.SymbolCode)), m + int(num::Round(h * -0.03)), m - int(num::Round(h * 0.27)));
    QImage out(w, h, QImage::Format_ARGB32);
    const float S[3] = {float(symbolColor.red()), float(symbolColor.green()), float(symbolColor.blue())};
    const float V[3] = {float(variantColor.red()), float(variantColor.green()), float(variantColor.blue())};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float aS = lum(sLayer.pixel(x, y));
            const float aV = hasVariant ? lum(vLayer.pixel(x, y)) : 0.0f;
            float a = aS;
            float rgb[3] = {S[0], S[1], S[2]};
            if (hasVariant) {
                const bool above = variant.DrawAbove;
                // The usual "over" rule: the upper layer's coverage plus the lower one's share of
                // what is left, so an upper coverage of 1 gives a = 1.
                a = above ? aV + aS * (1 - aV) : aS + aV * (1 - aS);
                for (int k = 0; k < 3; ++k)
                    rgb[k] = a == 0 ? 0.0f
                             : above ? (V[k] * aV + S[k] * aS * (1 - aV)) / a
                                     : (S[k] * aS + V[k] * aV * (1 - aS)) / a;
            }
            if (a == 0)
                rgb[0] = rgb[1] = rgb[2] = 0.0f;
            // The image is ARGB32, not premultiplied, so the straight colour and the alpha are
            // stored as they are.
            out.setPixel(x, y, qRgba(clampByte(rgb[0]), clampByte(rgb[1]), clampByte(rgb[2]), clampByte(a * 255.0)));
        }
    }
    return out;
}

QImage LegendSymbolPicture(const LegendRow &row, bool symbolSeparate)
{
    // When the page shows colour and symbol in separate cells, the picture is drawn black with a
    // grey variant, since the colour has its own cell.
    if (symbolSeparate)
        return CreateSymbolPng(24, 24, row.symbolFont, row.symbolWeight, row.symbol, TColor32(0xFF000000u), row.symbolVariant,
                               TColor32(0xFFB0B0B0u));
    return CreateSymbolPng(24, 24, row.symbolFont, row.symbolWeight, row.symbol, row.symbolColor, row.symbolVariant,
                           row.symbolVariantColor);
}

namespace {

// A field that holds the separator, a quote or a line break is quoted, quotes doubled.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString esc(const QString &t) { return t.toHtmlEscaped(); }

// Folder and file name are percent-encoded separately so the '/' between them survives, then
// HTML-escaped for the attribute.
QString imgSrc(const QString &folder, const QString &picture)
{
    const QString path = QString::fromLatin1(QUrl::toPercentEncoding(folder) + '/' + QUrl::toPercentEncoding(picture));
    return esc(path);
}

}  // namespace

QString SaveLegendFile(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // file untouched. An empty string means success; otherwise the result is the error text.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size() || !f.commit())
        return f.errorString();
    return QString();
}

QByteArray LegendCsv(const std::vector<LegendRow> &rows)
{
    // The header and each row end with ';' and CRLF; the number and name are quoted as needed,
    // while the count and amount texts go in unquoted.
    QString text = QStringLiteral("Number;Name;Pixel;Amount;\r\n");
    for (const LegendRow &r : rows)
        text += csvField(r.plainNumber) + QLatin1Char(';') + csvField(r.name) + QLatin1Char(';') + r.countText +
                QLatin1Char(';') + r.amountText + QStringLiteral(";\r\n");
    // The text is encoded through textcodec::toCp1252 instead of UTF-8.
    return textcodec::toCp1252(text);
}

QString LegendHtml(const std::vector<LegendRow> &rows, const QString &folder, bool symbolSeparate)
{
    QStringList l = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Legend</title>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<style>"),
        QStringLiteral("table, td, th { border: 1px solid black; font-family: Verdana, Arial, Helvetica, sans-serif; }"),
        QStringLiteral("#collapseTable { border-collapse: collapse; }"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table width=\"90%\" align=\"center\" cellpadding=\"4\" cellspacing=\"0\"  id=\"collapseTable\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td><strong>Color</strong></td>"),
    };
    // In separate mode a Symbol column follows the colour cell; otherwise the picture sits on the
    // colour cell's background.
    if (symbolSeparate)
        l << QStringLiteral("<td><strong>Symbol</strong></td>");
    for (const char *h : {"Palette", "Number", "Series", "Name", "Pixel", "Bags"})
        l << QStringLiteral("<td><strong>%1</strong></td>").arg(QLatin1String(h));
    l << QStringLiteral("</tr>");
    for (const LegendRow &r : rows) {
        const QString img = QStringLiteral("<img src=\"%1\">").arg(imgSrc(folder, r.pictureName));
        l << QStringLiteral("<tr>");
        if (symbolSeparate)
            l << QStringLiteral("<td align=\"center\" bgcolor=\"%1\">&nbsp;</td>").arg(r.hex)
              << QStringLiteral("<td align=\"center\">%1</td>").arg(img);
        else
            l << QStringLiteral("<td align=\"center\" bgcolor=\"%1\">%2</td>").arg(r.hex, img);
        // Every text cell is HTML-escaped; the hex colour and the image tag are built without esc.
        for (const QString &v : {r.palette, r.number, r.series, r.name, r.countText, r.amountText})
            l << QStringLiteral("<td>") + esc(v) + QStringLiteral("</td>");
        l << QStringLiteral("</tr>");
    }
    l << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    // Lines are joined with CRLF, and a final CRLF ends the page.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString WriteLegendCsv(const QString &fileName, const std::vector<LegendRow> &rows)
{
    return SaveLegendFile(fileName, LegendCsv(rows));
}

QString WriteLegendHtml(const QString &fileName, const std::vector<LegendRow> &rows, bool symbolSeparate,
                        const QString &installPath)
{
    QString error;
    // The folder is claimed before anything is written, so a failure here leaves no pictures and
    // no page.
    const QString folder = PrepareLegendFolder(fileName, &error);
    if (folder.isEmpty())
        return error;
    const QDir dir(QFileInfo(fileName).absoluteDir().filePath(folder));
    const QString info = QDir(installPath).filePath(InfoFile);
    if (!installPath.isEmpty() && QFileInfo::exists(info)) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(dir.filePath(InfoFile));
        QFile::copy(info, dir.filePath(InfoFile));  // the notice is a courtesy; a failed copy does not stop the export
    }
    for (const LegendRow &r : rows) {
        const QString path = dir.filePath(r.pictureName);
        // Rows that share a picture name get the picture of the first such row.
        if (QFileInfo::exists(path))
            continue;  // the cross and back-stitch rows of one colour share their picture
        if (!LegendSymbolPicture(r, symbolSeparate).save(path, "PNG"))
            return QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(path));
    }
    // The page is written last, in UTF-8 to match its meta charset, and only after every picture
    // was saved.
    return SaveLegendFile(fileName, LegendHtml(rows, folder, symbolSeparate).toUtf8());
}
