// Makes the large example design the program ships: an alpine lake of
// 90 x 90 stitches in full crosses, quarter stitches, back stitches, French
// knots and Rhodes stitches, in threads of the stranded-cotton palette,
// written by the program's own design writer. The saving date is fixed, so
// that running it again gives the same bytes.
//
// Usage: make_example [data folder]
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "document/palettes/palettefile.h"
#include "document/symbols/characters.h"
#include "document/symbols/characterscatalogue.h"
#include "scene.h"

namespace {

// The palette is selected and its colours fetched by this name, so it must equal the name the
// palette JSON file gives it.
const QString PaletteName = QStringLiteral("DMC Stranded Cotton v1.0");

int fail(const QString &message)
{
    std::fprintf(stderr, "make_example: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument, if given, is the data folder; otherwise the data folder of the source
    // tree compiled in through VELMORA_SOURCE_DIR is used.
    const QDir data(app.arguments().value(1, QStringLiteral(VELMORA_SOURCE_DIR "/data")));
    QString error;

    // The store is built on the document and the model on the store; declared first, the document
    // outlives both.
    auto doc = std::make_unique<TStitch>();
    StitchColorStore store(doc.get());
    DesignModel model(&store);

    TColorPalettes palettes;
    if (!LoadPaletteJson(palettes, data.filePath(QStringLiteral("palettes/DMC Stranded Cotton.json")), {}, &error))
        return fail(error);
    TCharacterSets sets;
    // The loader reports no error here; an empty set list is the only failure this tool checks
    // for.
    LoadCharacterFile(data.filePath(QStringLiteral("characters/Default.chr")), sets);
    if (sets.isEmpty())
        return fail(QStringLiteral("no symbol set in ") + data.filePath(QStringLiteral("characters")));
    // The first set found becomes the default symbols, copied into the shared character table
    // below.
    const TCharacterInfo symbols = sets.itemAt(0).second;
    doc->characters() = sets;
    doc->defaultCharacters = symbols.Name;
    doc->ColorPalettes = palettes;
    doc->setColorsname(PaletteName);
    doc->Colors = palettes.at(PaletteName);
    doc->chars = std::make_shared<TCharacters>(symbols.characters);
    doc->chars->setCharsName(symbols.Name);
    doc->chars->setFontSettings(symbols.FontSettings);

    // Maps each palette thread number to its colour key; a number listed twice keeps the last key
    // inserted.
    QHash<QString, TColor32> thread;
    for (const auto &[key, info] : doc->Colors)
        thread.insert(info.colorID, key);
    const Scene scene = DrawAlpineLake();
    // A thread the palette lacks stops the run through qFatal rather than leaving a stitch out of
    // the design.
    auto key = [&](const QString &id) {
        if (!thread.contains(id))
            qFatal("thread %s is not in the palette", qPrintable(id));
        return thread.value(id);
    };

    model.setSize(scene.width, scene.height);
    for (int y = 0; y < scene.height; ++y)
        for (int x = 0; x < scene.width; ++x)
            if (const QString id = scene.cell(x, y); !id.isEmpty())
                model.updatePixel(x, y, key(id), false);
    // Quarters lie row by row on a grid twice as fine each way: in the 90 x 90 scene, quarter (3,
    // 2) is at 2 * 180 + 3 = 363.
    for (int qy = 0; qy < 2 * scene.height; ++qy)
        for (int qx = 0; qx < 2 * scene.width; ++qx)
            if (const QString id = scene.quarters[size_t(qy * 2 * scene.width + qx)]; !id.isEmpty())
                model.updateQPixel(qx, qy, key(id), false);
    for (const SceneLine &l : scene.lines)
        model.backStitchesAdd(TBackStitch{l.from, l.to, KeyColor(key(l.thread)), 0}, false);
    for (const SceneKnot &k : scene.knots)
        model.frenchKnotAdd(TFrenchKnot{k.at, KeyColor(key(k.thread)), 0}, false);
    for (const SceneRhodes &r : scene.rhodes) {
        // A star of straight stitches through the middle of the block, laid
        // round it: corner to corner for a square, over the diamond inside it.
        auto shape = std::make_shared<TRhode>();
        shape->width = shape->height = r.cells;
        shape->color = KeyColor(key(r.thread));
        // The block's corner in half-cell points: the sun's star at cell (63, 18) starts at (126,
        // 36).
        const QPoint o = 2 * r.cell;
        // n spans the block in half cells and h is half of n; for the three-cell sun n = 6.
        const int n = 2 * r.cells, h = r.cells;
        auto stitch = [&](int fx, int fy, int tx, int ty) {
            shape->stitches.append(TBackStitch{o + QPoint(fx, fy), o + QPoint(tx, ty), TColor(), 0});
        };
        // For a two-cell blossom h = 2: stitches (0,2)-(4,2), (1,1)-(3,3), (2,0)-(2,4), then
        // (3,1)-(1,3), four in all, each through the centre (2,2).
        if (r.diamond) {
            for (int t = 0; t <= h; ++t)
                stitch(t, h - t, 2 * h - t, h + t);
            for (int t = 1; t < h; ++t)
                stitch(h + t, t, h - t, 2 * h - t);
        } else {
            // Each half-cell hole on the top edge is joined to its opposite on the bottom, then
            // the right edge's inner holes to the left's: n = 6 gives 7 + 5 = 12 stitches.
            for (int k = 0; k <= n; ++k)
                stitch(k, 0, n - k, n);
            for (int k = 1; k < n; ++k)
                stitch(n, k, 0, n - k);
        }
        model.RhodeAdd(shape, false);
    }

    doc->Title = QStringLiteral("Alpine Lake");
    doc->comment = QStringList{QStringLiteral("A lake below snowy peaks in a round frame: shaded full crosses,"),
                               QStringLiteral("quarter stitches round the frame, back-stitch outlines and birds,"),
                               QStringLiteral("French-knot and Rhodes flowers, a Rhodes star on the sun."),
                               QStringLiteral("An example design of Velmora.")};

    DesignFileHost host;
    vmcFile file;
    if (!BuildVmcFile(*doc, model, host, QRect(), nullptr, file, &error))
        return fail(error);
    // Set after the file is built, so that this fixed value is the one written.
    file.SaveDateTime = QStringLiteral("01.06.2026 12:00:00");
    const QString path = data.filePath(QStringLiteral("Examples/DMC/Alpine Lake.vmd"));
    if (!WriteVmcFile(path, file, &error))
        return fail(error);
    std::printf("%s: %d x %d stitches, %d colours, %lld back stitches, %lld French knots, %lld Rhodes stitches\n",
                qPrintable(path), scene.width, scene.height, doc->usedColors(),
                static_cast<long long>(model.DesignBackStitches.size()),
                static_cast<long long>(model.DesignFrenchKnots.size()), static_cast<long long>(model.DesignRhodes.size()));
    return 0;
}
