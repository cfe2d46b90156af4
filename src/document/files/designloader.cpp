/*
 * Converts between the open document (a TStitch with its DesignModel rasters) and the in-memory
 * design file image, and imports kpx files. For saving, BuildVmcFile fills a vmcFile from the
 * document, cropping to a rectangle when a raster is passed, numbering colours by orderID and
 * installing cell sources that turn raster cells into colour positions while the file is written;
 * SaveVMC then writes the file and puts the ghost picture either inside it or in a PNG beside it.
 * LoadVMC and ReadKPX read a file, reset the host's GUI, fill the rasters, rebuild colours and the
 * symbol set, then call CalcColorUsage before host.designLoaded. StitchColorStore forwards colour
 * and symbol-use queries to the document.
 */
#include "document/files/designloader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>

#include "document/symbols/characters.h"
#include "document/color/colorspace.h"
#include "document/files/kpximport.h"
#include "document/object/stitch.h"
#include "document/base/textcodec.h"
#include "document/object/documentobserver.h"

// ---------------------------------------------------------------- colour store

OrderedDict<TColor32, TColorInfo> &StitchColorStore::colors() { return m_doc->Colors; }
TColor32 StitchColorStore::backgroundColor() const { return m_doc->BackGroundColor; }
TCharMapping StitchColorStore::charMapping() const { return m_doc->CharMapping(); }
int StitchColorStore::usedColors() const { return m_doc->usedColors(); }
void StitchColorStore::setUsedColors(int count) { m_doc->setUsedColors(count); }
// With no symbol set the count is 0; charUsed and setCharUsed do not check for one, so callers
// keep the index below charsUsedCount.
int StitchColorStore::charsUsedCount() const { return m_doc->chars ? int(m_doc->chars->CharsUsed.size()) : 0; }
int StitchColorStore::charUsed(int index) const { return m_doc->chars->CharsUsed.at(index); }
void StitchColorStore::setCharUsed(int index, int flag) { m_doc->chars->CharsUsed[index] = flag; }
void StitchColorStore::clearCharsUsed()
{
    // Without a symbol set there is nothing to clear, so the call does nothing.
    if (m_doc->chars)
        m_doc->chars->clearCharsused();
}

namespace {

// Text goes through the document observer, so messages follow its language.
QString tr(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

// Window colour in a file to the opaque background value of the rasters.
TColor32 backgroundFromFile(int bg) { return Color32(TColor(quint32(bg))); }

// The symbol set a loaded design gets: the named one, or the default set for
// the old built-in names and for names that are not loaded.
const TCharacterInfo *symbolSetFor(const TStitch &doc, const QString &name)
{
    // Names are compared case-insensitively. The two built-in names skip the lookup and go
    // straight to the default set; the result is null only when the default set is not loaded
    // either, which callers report with missingSymbolSet.
    const bool builtIn = name.compare(QLatin1String("Standard Art Symbole"), Qt::CaseInsensitive) == 0 ||
                         name.compare(QLatin1String("Standard Symbole"), Qt::CaseInsensitive) == 0;
    if (!builtIn)
        if (const TCharacterInfo *ci = doc.characters().find(name))
            return ci;
    return doc.characters().find(doc.defaultCharacters);
}

QString missingSymbolSet(const TStitch &doc)
{
    return tr("The default symbol set \"%1\" is not loaded.").arg(doc.defaultCharacters);
}

// The host's choice wins; otherwise the first colour in dictionary order with a nonzero colorCount
// is used, so CalcColorUsage must run first. With no used colour the draw colour stays as it was.
void chooseFirstUsedColor(TStitch &doc, const DesignFileHost &host)
{
    if (const std::optional<TColor32> c = host.firstUsedColor()) {
        doc.setDrawcolor(*c);
        return;
    }
    for (const auto &[key, info] : doc.Colors)
        if (info.colorCount > 0) {
            doc.setDrawcolor(key);
            return;
        }
}

// Elements keep their place relative to the saved rectangle. Positions read
// from a damaged file may lie anywhere, so the move saturates instead of overflowing.
QPoint moved(QPoint p, QPoint shift)
{
    // The difference is formed in 64 bits and then bounded: p.x = INT_MIN + 1 with shift.x = 4
    // gives INT_MIN - 3, which clamps to INT_MIN.
    const auto clampInt = [](qint64 v) { return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX))); };
    return QPoint(clampInt(qint64(p.x()) - shift.x()), clampInt(qint64(p.y()) - shift.y()));
}

void registerUnknownPalette(TStitch &doc)
{
    // A palette already known under this name is never replaced; only a new name is added with the
    // document's colours.
    if (!doc.ColorPalettes.contains(doc.colorsname()))
        doc.ColorPalettes.add(doc.colorsname(), doc.Colors);
}

}  // namespace

// ---------------------------------------------------------------- saving

bool BuildVmcFile(TStitch &doc, DesignModel &model, const DesignFileHost &host, QRect rectangle,
                  const StitchRaster *bitmap, vmcFile &f, QString *error)
{
    // Without a raster the whole FinalBitmap is saved and the rectangle is ignored.
    const StitchRaster &cells = bitmap ? *bitmap : model.FinalBitmap;
    // Left and top inclusive, right and bottom exclusive, kept within the raster.
    int left = 0, top = 0, right = cells.width, bottom = cells.height;
    if (bitmap) {
        // Example on a 12 x 12 raster with the rectangle (5, 5, 10 x 10): left 5, top 5, right
        // min(15, 12) = 12, bottom 12, so a 7 x 7 design. Right and bottom are bounded below by
        // left and top, so the size is never negative.
        left = qBound(0, rectangle.left(), cells.width);
        top = qBound(0, rectangle.top(), cells.height);
        right = qBound(left, rectangle.left() + rectangle.width(), cells.width);
        bottom = qBound(top, rectangle.top() + rectangle.height(), cells.height);
    }
    const TCharacters *chars = doc.chars.get();
    // Without a symbol set the colours get weight 1 and charset 0.
    const quint16 weight = chars ? chars->FontSettings().GetFontStyleForCsv() : 1;
    // Only the low byte of the charset is kept.
    const quint16 charset = chars ? quint16(quint8(chars->ffontcharset)) : 0;

    InitVmcForSave(f);
    f.colorsname = doc.colorsname();
    if (chars) {
        f.CharsName = chars->CharsName();
        f.FontSettings = chars->FontSettings();
    }
    f.fontCharset = charset;
    f.usedColors = doc.usedColors();
    f.width = right - left;
    f.height = bottom - top;
    f.stitchLen = doc.len;
    f.stitchBaseLen = doc.baseLen;
    // The file stores the background with red and blue swapped and the top byte cleared.
    f.bg = qint32(SwapRedBlue(doc.BackGroundColor.value) & 0x00FFFFFFu);
    f.stitchBackLen = doc.backlen;
    f.designGrid = doc.designGrid;
    f.SaveDateTime = textcodec::formatFileDate(QDateTime::currentDateTime());
    f.colorCompareMethod = doc.colorCompareMethod;
    f.ditherMethod = doc.ditherMethod;
    f.ditherStrength = doc.ditherStrength;
    f.ditherThreshold = doc.ditherThreshold;
    f.ditherBrightDarkSoft = doc.ditherBrightDarkSoft;
    f.shapeRound = doc.DiamondShapeRound ? 1 : 0;
    f.origPictureAvailable = doc.origPictureAvailable;
    f.ghostPictureAvailable = 0;  // the ghost picture travels beside the design
    // The picture sizes are written back into the document as well, so document and file agree
    // after the save.
    const QImage orig = host.OriginalDownsizedBitmap();
    if (!orig.isNull() && doc.origPictureAvailable > 0) {
        doc.origPictureWidth = orig.width();
        doc.origPictureHeight = orig.height();
        f.OrigPicture = orig;
    } else {
        // A flag without its picture would make the file promise what it does not hold.
        doc.origPictureWidth = doc.origPictureHeight = 0;
        f.origPictureAvailable = 0;
    }
    const QImage ghost = host.GhostBitmap();
    if (!ghost.isNull() && doc.ghostPictureAvailable > 0) {
        doc.ghostPictureWidth = ghost.width();
        doc.ghostPictureHeight = ghost.height();
        f.GhostBitmapPicture = ghost;
    } else {
        doc.ghostPictureWidth = doc.ghostPictureHeight = 0;
    }
    f.origPictureWidth = doc.origPictureWidth;
    f.origPictureHeight = doc.origPictureHeight;
    f.ghostPictureWidth = doc.ghostPictureWidth;
    f.ghostPictureHeight = doc.ghostPictureHeight;

    // Colours in saved order; their position is what the cells refer to.
    std::vector<TColorInfo> order;
    order.reserve(size_t(doc.Colors.size()));
    // Each document record gets its key as matchColor, so the copies can find their record again
    // after sorting. The stable sort keeps dictionary order among equal orderIDs.
    for (auto &[key, info] : doc.Colors) {
        info.matchColor = key;
        order.push_back(info);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const TColorInfo &a, const TColorInfo &b) { return a.orderID < b.orderID; });
    QHash<quint32, qint32> ordOfCell;
    ordOfCell.reserve(qsizetype(order.size()));
    f.Colors.clear();
    f.Colors.reserve(order.size());
    // Position i becomes Ord both in the document and in the file, and ordOfCell maps the raster
    // value of each colour to it. Example: orderIDs 3, 1, 2 get positions 2, 0, 1.
    for (size_t i = 0; i < order.size(); ++i) {
        TColorInfo c = order[i];
        doc.Colors.at(c.matchColor).Ord = int(i);
        ordOfCell.insert(KeyToCell(c.matchColor), qint32(i));
        c.Ord = int(i);
        // Series and palette names are rewritten to the forms stored in the file: "Default"
        // becomes the document's palette name and an empty palette becomes "Default".
        if (c.colorSeries == QLatin1String("Standard"))
            c.colorSeries = QStringLiteral("STD");
        if (c.colorPalette == QLatin1String("Default"))
            c.colorPalette = doc.colorsname();
        else if (c.colorPalette.isEmpty())
            c.colorPalette = QStringLiteral("Default");
        c.symbolFontCharSet = charset;
        c.symbolWeight = weight;
        c.colorRealPreviewPicIndex = GetStitchKind(false, 1);
        f.Colors.push_back(std::move(c));
    }

    // The cells are turned into colour positions while the file is written.
    struct CellOrder {
        QHash<quint32, qint32> ordOfCell;
        quint32 bg;
    };
    // The map is shared, so it lives as long as either cell source does.
    auto order_ = std::make_shared<CellOrder>(CellOrder{std::move(ordOfCell), doc.BackGroundColor.value});
    // The source holds the raster by reference, so the raster must outlive every use of the
    // vmcFile's cell sources.
    const auto source = [order_](const StitchRaster &src, int l, int t, int r) -> VmcCellSource {
        const int w = r - l;
        return [order_, &src, l, t, w](qint32 *out, qint64 first, qint64 count) {
            // Starting the cache at the background value means the first coloured cell always gets
            // a lookup; after that, a run of one colour needs a single hash lookup.
            quint32 lastCell = order_->bg;
            qint32 lastOrd = -1;
            // Cell numbers count within the cropped width: with w = 7, first = 15 gives x = 1, y =
            // 2.
            int x = int(first % w), y = int(first / w);
            const quint32 *row = src.pixels.data() + size_t(t + y) * size_t(src.width) + size_t(l);
            for (qint64 i = 0; i < count; ++i) {
                const quint32 cell = row[x];
                // The read position moves on before the cell is classified, so the row pointer is
                // already correct when the loop continues.
                if (++x == w) {
                    x = 0;
                    ++y;
                    row += src.width;
                }
                if (cell == order_->bg) {
                    out[i] = -1;
                    continue;
                }
                if (cell != lastCell) {
                    const auto it = order_->ordOfCell.constFind(cell);
                    // A cell whose colour is not in the table stops the write with false.
                    if (it == order_->ordOfCell.cend())
                        return false;
                    lastCell = cell;
                    lastOrd = *it;
                }
                out[i] = lastOrd;
            }
            return true;
        };
    };
    f.Pixels.clear();
    f.QuarterStitchesPixels.clear();
    // A design of width 0 gets no cell source.
    f.PixelSource = f.width > 0 ? source(cells, left, top, right) : VmcCellSource();
    // Quarters come from QBitmap, which has the size of the design.
    if (f.width > 0 && 2 * right <= model.QBitmap.width && 2 * bottom <= model.QBitmap.height)
        f.QuarterSource = source(model.QBitmap, 2 * left, 2 * top, 2 * right);
    else
        f.QuarterSource = VmcCellSource();

    // Stitch and knot positions are in half-cell units, so the shift is twice the corner: with
    // left = 5 a point at x = 10 becomes 0.
    const QPoint shift(2 * left, 2 * top);
    // A QRect built from two points includes both corners, so stitches ending on the right or
    // bottom edge line are kept.
    const QRect halfCells(QPoint(2 * left, 2 * top), QPoint(2 * right, 2 * bottom));  // bounds included
    f.BackStitches.clear();
    // A back stitch is kept only when both ends lie in the rectangle; knots and Rhodes are shifted
    // without this test.
    for (const TBackStitch &b : model.DesignBackStitches)
        if (halfCells.contains(b.FromPoint) && halfCells.contains(b.ToPoint))
            f.BackStitches.append(TBackStitch{moved(b.FromPoint, shift), moved(b.ToPoint, shift), b.Color, 0});
    f.DesignTitle = doc.Title;
    f.Comment = doc.comment;
    f.frenchKnots.clear();
    for (const TFrenchKnot &k : model.DesignFrenchKnots)
        f.frenchKnots.append(TFrenchKnot{moved(k.Center, shift), k.Color, 0});
    f.Rhodes.clear();
    for (const TRhodePtr &r : model.DesignRhodes) {
        // Rhodes are cloned, so moving their stitches leaves the document's own Rhodes unchanged.
        TRhodePtr copy = r->Clone();
        for (TBackStitch &l : copy->stitches) {
            l.FromPoint = moved(l.FromPoint, shift);
            l.ToPoint = moved(l.ToPoint, shift);
        }
        f.Rhodes.append(copy);
    }
    return true;
}

bool SaveVMC(TStitch &doc, DesignModel &model, const DesignFileHost &host, const QString &filename,
             QRect rectangle, const StitchRaster *bitmap, QString *error)
{
    // The ghost picture is saved only when the host reports it loaded.
    const QImage ghost = host.GhostLoaded() ? host.GhostBitmap() : QImage();
    QString png;
    bool inside = false;
    if (!ghost.isNull()) {
        const QFileInfo fi(filename);
        // The PNG sits in the design file's folder under its complete base name: "a/design.v.vmc"
        // gives "a/design.v.png".
        png = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".png"));
        // The user keeps a picture of that name: the ghost picture goes into the design file instead.
        inside = !host.mayWriteGhostPicture(png);
    }
    vmcFile f;
    if (!BuildVmcFile(doc, model, host, rectangle, bitmap, f, error))
        return false;
    // BuildVmcFile set ghostPictureAvailable to 0, so it is turned on here only for a picture
    // carried inside the file.
    if (inside) {
        f.ghostPictureAvailable = 1;
        f.GhostBitmapPicture = ghost;
        f.ghostPictureWidth = ghost.width();
        f.ghostPictureHeight = ghost.height();
    }
    // The design file is written before the PNG; if the PNG then fails, the design file stays
    // written and the error reports the PNG.
    if (!WriteVmcFile(filename, f, error))
        return false;
    if (!ghost.isNull() && !inside) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The picture is encoded in memory first so it can go through a save file like the design.
        buffer.open(QIODevice::WriteOnly);
        ghost.save(&buffer, "PNG");
        if (!WriteFileSafely(png, bytes, error))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- loading

bool LoadVMC(TStitch &doc, DesignModel &model, DesignFileHost &host, const QString &filename, QString *error)
{
    vmcFile f;
    // Files older than version 9 need the level while they are read, so it is set before ReadVMC.
    f.bwDecisionLevel = doc.BwDecisionLevel;
    if (!ReadVMC(f, filename, error))
        return false;
    // The symbol set is resolved before anything in the document changes, so both failures here
    // leave the open design untouched.
    const TCharacterInfo *symbolSet = symbolSetFor(doc, f.CharsName);
    if (!symbolSet) {
        if (error)
            *error = missingSymbolSet(doc);
        return false;
    }
    const TCharacterInfo symbols = *symbolSet;
    const int v = f.version();

    host.ResetGUI();
    // The white placeholder takes the model's size as it is before setSize below; a picture from
    // the file replaces it.
    QImage orig(model.width(), model.height(), QImage::Format_ARGB32);
    orig.fill(0xFFFFFFFFu);
    if (f.OrigPictureRead)
        orig = f.OrigPicture;
    host.setOriginalDownsizedBitmap(orig);
    if (f.GhostPictureRead)
        host.setGhostBitmap(f.GhostBitmapPicture);
    // Title and comment exist from version 5 on; the comment lines are appended to what the
    // document holds.
    if (v >= 5) {
        doc.Title = f.DesignTitle;
        doc.comment.append(f.Comment);
    }

    // A grid of 0 falls back to the document's default.
    doc.designGrid = f.designGrid != 0.0 ? f.designGrid : doc.GridSizeDefault;
    // Files before version 8 carry no dither settings, so fixed values are used and both picture
    // flags are cleared.
    if (v >= 8) {
        doc.colorCompareMethod = f.colorCompareMethod;
        doc.ditherMethod = f.ditherMethod;
        doc.ditherStrength = f.ditherStrength;
        doc.ditherThreshold = f.ditherThreshold;
        doc.ditherBrightDarkSoft = f.ditherBrightDarkSoft;
        doc.origPictureAvailable = f.origPictureAvailable;
        doc.ghostPictureAvailable = f.ghostPictureAvailable;
    } else {
        doc.colorCompareMethod = 0;
        doc.ditherMethod = 0;
        doc.ditherStrength = 7;
        doc.ditherThreshold = 10;
        doc.ditherBrightDarkSoft = 1;
        doc.origPictureAvailable = 0;
        doc.ghostPictureAvailable = 0;
    }
    doc.DiamondShapeRound = false;

    // Keys keep the top byte 0, so a damaged colour value cannot break the rasters.
    const TColor32 bg = backgroundFromFile(f.bg);
    doc.BackGroundColor = bg;
    model.setSize(f.width, f.height);
    // cellOf turns a file colour position into the raster value of that colour.
    std::vector<quint32> cellOf(f.Colors.size());
    for (size_t i = 0; i < f.Colors.size(); ++i)
        cellOf[i] = KeyToCell(f.Colors[i].matchColor);
    const auto fill = [&](StitchRaster &raster, const std::vector<qint16> &indexes) {
        // Only as many cells as both sides hold are filled, so index arrays of the wrong length
        // cannot overrun; indexes outside -1 to the colour count leave their cell as it is.
        const size_t n = std::min(raster.pixels.size(), indexes.size());
        for (size_t i = 0; i < n; ++i) {
            const qint32 c = indexes[i];
            if (c == -1)
                raster.pixels[i] = bg.value;
            else if (c >= 0 && size_t(c) < cellOf.size())
                raster.pixels[i] = cellOf[size_t(c)];
        }
    };
    fill(model.FinalBitmap, f.Pixels);
    fill(model.QBitmap, f.QuarterStitchesPixels);
    // Stitches, knots and Rhodes are appended to what the model holds; Rhodes are cloned so the
    // model does not share them with the file object.
    model.DesignBackStitches.append(f.BackStitches);
    model.DesignFrenchKnots.append(f.frenchKnots);
    for (const TRhodePtr &r : f.Rhodes)
        model.DesignRhodes.append(r->Clone());

    doc.setColorsname(f.colorsname);
    doc.Colors.clear();
    // This value marks that no draw colour is chosen yet, so the first colour added from the file
    // becomes the draw colour.
    const TColor32 noColorYet(0x00FFFFFF);
    doc.setDrawcolor(noColorYet);
    for (TColorInfo c : f.Colors) {
        // The key is normalised through KeyColor and ColorKey before the duplicate test.
        c.matchColor = ColorKey(KeyColor(c.matchColor));
        if (TColorInfo *existing = doc.Colors.find(c.matchColor)) {
            // Of two records of one colour the first stays, unless only the second has a symbol.
            if (c.symbolIndex != -1 && existing->symbolIndex == -1)
                *existing = c;
            continue;
        }
        doc.Colors.add(c.matchColor, c);
        if (doc.drawcolor() == noColorYet)
            doc.setDrawcolor(c.matchColor);
    }
    // When a palette of that name is loaded, its colours missing from the file are added after the
    // file's; otherwise the file's colours are registered as that palette.
    if (const TColorDictionary *palette = doc.ColorPalettes.find(f.colorsname)) {
        for (const auto &[key, info] : *palette)
            if (!doc.Colors.contains(key))
                doc.Colors.add(key, info);
    } else {
        registerUnknownPalette(doc);
    }

    // The document gets its own symbol set built from a copy of the chosen one.
    doc.chars = std::make_shared<TCharacters>(symbols.characters);
    doc.setColorsname(f.colorsname);
    TFontSettings font = f.FontSettings;
    // Several older symbol font names all map to one font.
    for (const char *old : {"BrandelArtSymbols200", "BrandelStitchSymbols", "BrandelArtSymbols110", "BrandelArtSymbols"})
        if (font.FontName.compare(QLatin1String(old), Qt::CaseInsensitive) == 0)
            font.FontName = QStringLiteral("BrandelArtSymbols200");
    doc.chars->setFontSettings(font);
    doc.len = f.stitchLen;
    doc.backlen = f.stitchBackLen;
    doc.baseLen = f.stitchBaseLen;
    doc.chars->setCharsName(f.CharsName);
    // Only the low byte of the stored charset is used.
    doc.chars->ffontcharset = f.fontCharset & 0xFF;

    // Colour usage is counted before choosing the draw colour, which depends on colorCount.
    model.CalcColorUsage();
    chooseFirstUsedColor(doc, host);
    host.designLoaded();
    return true;
}

bool ReadKPX(TStitch &doc, DesignModel &model, DesignFileHost &host, const QString &filename, QString *error)
{
    TKPXFile k;
    if (!ReadKPXFile(filename, k, error))
        return false;
    // kpx designs always use the default symbol set.
    const TCharacterInfo *symbolSet = doc.characters().find(doc.defaultCharacters);
    if (!symbolSet) {
        if (error)
            *error = missingSymbolSet(doc);
        return false;
    }
    const TCharacterInfo symbols = *symbolSet;

    host.ResetGUI();
    const TColor32 bg = backgroundFromFile(k.backcolor);
    doc.BackGroundColor = bg;
    model.setSize(k.imagewidth, k.imageheight);
    QImage orig(model.width(), model.height(), QImage::Format_ARGB32);
    orig.fill(0xFFFFFFFFu);
    host.setOriginalDownsizedBitmap(orig);
    // A cell with no pixel entry, or whose entry names an unknown colour, becomes background.
    for (int y = 0; y < k.imageheight; ++y)
        for (int x = 0; x < k.imagewidth; ++x) {
            const auto px = k.Pixels.constFind(QPoint(x, y));
            const auto it = px != k.Pixels.cend() ? k.Colors.constFind(*px) : k.Colors.cend();
            model.FinalBitmap.at(x, y) = it != k.Colors.cend() ? KeyToCell(ColorKey(it->aRgbColor)) : bg.value;
        }

    doc.setColorsname(k.colortablename);
    doc.Colors.clear();
    // The first colour in k.Colors order becomes the draw colour, even when a later duplicate key
    // is skipped.
    bool first = true;
    for (const TPixelInfo &p : std::as_const(k.Colors)) {
        const TColor32 key = ColorKey(p.aRgbColor);
        if (first) {
            doc.setDrawcolor(key);
            first = false;
        }
        if (doc.Colors.contains(key))
            continue;
        TColorInfo c;
        c.colorSeries.clear();
        c.symbolFont.clear();
        c.symbolWeight = 0;
        c.matchColor = key;
        // The symbol byte is decoded as one cp1252 character; symbolIndex is its position in
        // k.characters plus one, so a character not in the set gives 0.
        const QChar ch = textcodec::fromCp1252(reinterpret_cast<const char *>(&p.aChar), 1).at(0);
        c.symbolIndex = int(k.characters.indexOf(ch)) + 1;
        c.colorEffectGlitter = 0;
        c.colorRealPreviewPicIndex = GetStitchKind(false, 1);
        c.active = 1;
        doc.Colors.add(key, c);
    }
    registerUnknownPalette(doc);

    doc.chars = std::make_shared<TCharacters>(symbols.characters);
    doc.chars->setFontSettings(k.FontSettings);

    model.CalcColorUsage();
    host.designLoaded();
    return true;
}

// True for an empty name or a kpx suffix in any case ("a.KPX" gives true, "a.vmc" false): such
// names cannot be saved as a design file.
bool SaveNeedsDesignFileName(const QString &filename)
{
    return filename.isEmpty() || QFileInfo(filename).suffix().compare(QLatin1String("kpx"), Qt::CaseInsensitive) == 0;
}
