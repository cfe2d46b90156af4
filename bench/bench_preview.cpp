// The realistic preview of a 300 x 300 design at a cell size of 14 pixels
// (a 4200 x 4200 picture): 60 thread colours in bands and blocks, a quarter
// stitch in every seventh cell, back stitches along the blocks and a knot in
// every tenth cell. Target: under one second. Prints time and memory.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "headless.h"
#include "document/files/designloader.h"
#include "document/palettes/palettefile.h"
#include "document/symbols/characters.h"
#include "document/symbols/characterscatalogue.h"
#include "document/object/stitch.h"
#include "preview/realrenderer.h"

namespace {

// Returns the process's peak resident memory in kB, read from the VmHWM line of Linux's
// /proc/self/status. It returns 0 where that file cannot be opened or holds no such line. For
// "VmHWM:   81234 kB", mid(6) and trimmed leave "81234 kB", and the first word gives 81234.
long peakMemoryKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    auto doc = std::make_unique<TStitch>();
    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/data");
    TCharacterSets sets;
    LoadCharacterFile(data + QStringLiteral("/characters/Default.chr"), sets);
    TColorPalettes palettes;
    QString error;
    // Both the symbol set and the thread palette must load. An empty set counts as a failure,
    // since the first set is taken below.
    if (sets.isEmpty() || !LoadPaletteJson(palettes, data + QStringLiteral("/palettes/DMC Stranded Cotton.json"), {}, &error)) {
        std::fprintf(stderr, "bench_preview: data folder not readable\n");
        return 1;
    }
    const TCharacterInfo symbols = sets.itemAt(0).second;
    doc->characters() = sets;
    doc->chars = std::make_shared<TCharacters>(symbols.characters);
    doc->ColorPalettes = palettes;
    doc->Colors = palettes.itemAt(0).second;
    doc->setColorsname(palettes.itemAt(0).first);
    doc->setCharMapping(cmDynamic);
    StitchColorStore store(doc.get());
    DesignModel model(&store);
    model.setSize(300, 300);
    std::vector<TColor32> keys;
    for (const auto &[key, info] : doc->Colors)
        keys.push_back(key);
    // Up to 60 colours, or the palette's size if it has fewer.
    const int colours = std::min<int>(60, int(keys.size()));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            // Bands 12 cells wide and 9 tall, each row of bands shifted by seven colours. With 60
            // colours, cell (25, 20) takes (2 + 2 * 7) % 60 = 16.
            const TColor32 k = keys[size_t(((x / 12) + (y / 9) * 7) % colours)];
            model.updatePixel(x, y, k, false);
            // The quarter-stitch layer is addressed at twice the cell resolution, so (2x + 1, 2y)
            // lies inside cell (x, y).
            if ((x + y) % 7 == 0)
                model.updateQPixel(2 * x + 1, 2 * y, keys[size_t((x + 3) % colours)], false);
            // Cell (5, 5) of every 10 x 10 block gets a knot: 30 x 30 = 900 knots.
            if (x % 10 == 5 && y % 10 == 5)
                model.frenchKnotAdd(TFrenchKnot{QPoint(2 * x + 1, 2 * y + 1), KeyColor(keys[1]), 0}, false);
        }
    // One back stitch along the top edge of each 12 x 9 block, 12 cells long (24 in its doubled
    // coordinates). 25 columns by 34 rows of blocks give 850 stitches.
    for (int y = 0; y < 300; y += 9)
        for (int x = 0; x < 300; x += 12)
            model.backStitchesAdd(TBackStitch{QPoint(2 * x, 2 * y), QPoint(2 * x + 24, 2 * y), KeyColor(keys[0]), 0}, false);
    const RealPreviewSource source = PreviewSourceOf(*doc, model, 0);

    RealPreviewRenderer renderer;
    renderer.RealPreviewPixelSize = 14;
    // BENCH_RUNS sets the count when it is a positive number. When it is unset or unreadable it
    // reads as 0, and the default of 5 runs is used.
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 5;
    std::vector<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        renderer.DrawBitmap(source);
        times.push_back(clock.nsecsElapsed() / 1000000);
    }
    // The first run also loads the textures and allocates the picture.
    const qint64 first = times.front();
    // After sorting, the front is the best run and the back the worst. With an even count, the
    // median is the upper of the two middle times.
    std::sort(times.begin(), times.end());
    std::printf("preview 300x300 cells at 14 px: picture %dx%d, first run %lld ms, best %lld ms, median %lld ms, "
                "worst %lld ms (target < 1000 ms); picture %lld MB, peak memory %ld MB\n",
                renderer.picture().width(), renderer.picture().height(), static_cast<long long>(first),
                static_cast<long long>(times.front()),
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
                static_cast<long long>(renderer.picture().sizeInBytes() / (1024 * 1024)), peakMemoryKb() / 1024);
    return 0;
}
