/*
 * Gives read-only access to the motif library folder without touching the open design. It checks
 * names for new motif files, lists motif files and reads one design file into a Motif. The reader
 * builds the motif's cell and quarter rasters, its list of used colours and a preview image at two
 * pixels per cell. Quarter stitches and back stitches are painted over the cell colours.
 */
#include "editor/motiflibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "document/files/designfile.h"

namespace motiflib {

bool IsValidFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    if (name.isEmpty())
        return false;
    // Rejects any name that holds one of the forbidden characters.
    return std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

QString LibraryFileName(const QString &typed)
{
    QString name = typed;
    // The later of the last slash or backslash wins, so "a/b\\c" gives "c", and "dir/" gives an
    // empty, invalid name.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (!IsValidFileName(name) || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // The check is case-sensitive, so "Rose.VMC" becomes "Rose.VMC.vmc".
    if (!name.endsWith(QLatin1String(".vmc")))
        name += QStringLiteral(".vmc");
    return name;
}

QStringList ListMotifs(const QString &folder) { return ListMotifs(DataFolder{folder, {}}); }

QStringList ListMotifs(const DataFolder &folders)
{
    QStringList out;
    for (const QString &path : folders.files({QStringLiteral("*.vmc")})) {
        const QString name = QFileInfo(path).fileName();
        if (name.endsWith(QLatin1String(".vmc")))  // the extension as the program writes it
            out.append(name);
    }
    return out;
}

bool ReadMotif(const QString &path, Motif &motif, QString *error)
{
    vmcFile file;
    if (!ReadVMC(file, path, error))
        return false;
    // The motif is reset only after a successful read; on failure it keeps its old contents.
    motif = Motif();
    motif.width = file.width;
    motif.height = file.height;
    motif.background = Color32(TColor(quint32(file.bg))).value;
    // The title falls back to Title, and the description to Description, when the newer fields are
    // empty; Comment lines are joined with newlines.
    motif.title = file.DesignTitle.isEmpty() ? file.Title : file.DesignTitle;
    motif.description = file.Comment.isEmpty() ? file.Description : file.Comment.join(QLatin1Char('\n'));
    motif.palette = file.colorsname;
    motif.cells.resize(file.width, file.height, motif.background);
    motif.quarters.resize(2 * file.width, 2 * file.height, motif.background);
    // The preview is at least 2 by 2 pixels, even for a design with no cells.
    motif.preview = QImage(2 * std::max(1, file.width), 2 * std::max(1, file.height), QImage::Format_ARGB32);
    motif.preview.fill(motif.background);
    // Index -1 and any out-of-range index return false, so that cell stays background. Colours are
    // recorded in the order they are first met.
    auto keyOf = [&](qint32 index, TColor32 &key) {
        if (index < 0 || size_t(index) >= file.Colors.size())
            return false;
        key = file.Colors[size_t(index)].matchColor;
        if (!motif.colors.contains(key))
            motif.colors.append(key);
        return true;
    };
    auto previewValue = [](TColor32 key) { return Color32(KeyColor(key)).value; };
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x) {
            TColor32 key;
            if (!keyOf(file.pixel(x, y), key))
                continue;
            motif.cells.at(x, y) = KeyToCell(key);
            // Each cell fills its 2 by 2 preview block; i from 0 to 3 gives offsets (0,0), (1,0),
            // (0,1), (1,1).
            for (int i = 0; i < 4; ++i)
                motif.preview.setPixel(2 * x + (i & 1), 2 * y + (i >> 1), previewValue(key));
        }
    // Quarter data is used when it has at least 4·W·H entries; each quarter sets one preview pixel
    // over its cell colour.
    if (file.QuarterStitchesPixels.size() >= size_t(4) * size_t(file.width) * size_t(file.height))
        for (int y = 0; y < 2 * file.height; ++y)
            for (int x = 0; x < 2 * file.width; ++x) {
                TColor32 key;
                if (!keyOf(file.quarterPixel(x, y), key))
                    continue;
                motif.quarters.at(x, y) = KeyToCell(key);
                motif.preview.setPixel(x, y, previewValue(key));
            }
    motif.backStitches = file.BackStitches;
    // Back stitches are painted last, in half-cell coordinates, which match the preview's two
    // pixels per cell.
    QPainter p(&motif.preview);
    for (const TBackStitch &b : file.BackStitches) {
        p.setPen(QColor::fromRgb(Color32(b.Color).rgb()));
        p.drawLine(b.FromPoint, b.ToPoint);
    }
    return true;
}

}  // namespace motiflib
