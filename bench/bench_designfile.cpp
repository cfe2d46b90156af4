// Saving and loading a large design: 1000 x 1000 cells in 200 colours,
// quarter stitches, 20,000 back stitches and 5,000 French knots.
// Target: each under 150 ms in a Release build.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "headless.h"
#include "document/symbols/characters.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"

namespace {

// Members initialise in declaration order: the document first, then the colour store pointing at
// it, then the model pointing at the store. Reordering them would hand a null or unbuilt object to
// the next.
struct Design {
    std::unique_ptr<TStitch> doc = std::make_unique<TStitch>();
    StitchColorStore store{doc.get()};
    DesignModel model{&store};
    DesignFileHost host;

    // Builds a 300-character symbol set (U+0100 onwards), registers it under its name, and makes
    // it both the default and the shared character table.
    Design()
    {
        TCharacterInfo ci;
        ci.Name = QStringLiteral("Standard Art Symbols");
        for (int c = 0; c < 300; ++c)
            ci.characters.append(QChar(0x100 + c));
        doc->characters().add(ci.Name, ci);
        doc->defaultCharacters = ci.Name;
        doc->chars = std::make_shared<TCharacters>(ci.characters);
        doc->chars->setCharsName(ci.Name);
        doc->setColorsname(QStringLiteral("Bench"));
    }
};

// Takes a copy and returns the element at size/2; with seven rounds that is index 3, the middle
// value. An empty vector is never passed.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    // Test mode keeps standard locations away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    constexpr int W = 1000, H = 1000, Colours = 200;

    Design d;
    QRandomGenerator rng(42);
    std::vector<TColor32> keys;
    for (int i = 0; i < Colours; ++i) {
        TColorInfo c;
        c.colorPalette = QStringLiteral("Bench");
        c.colorID = QString::number(100 + i);
        c.colorName = QStringLiteral("Colour %1").arg(i);
        c.matchColor = ColorKey(TColor(rng.generate() & 0x00FFFFFF));
        c.orderID = i;
        c.symbolIndex = i;
        // add can refuse a duplicate random colour; only accepted keys go into keys. The colour
        // count printed is keys.size(), which can be under 200.
        if (d.doc->Colors.add(c.matchColor, c))
            keys.push_back(c.matchColor);
    }
    d.doc->ColorPalettes.add(QStringLiteral("Bench"), d.doc->Colors);
    d.model.setSize(W, H);
    // Patches of colour, as a converted picture has them.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            d.model.FinalBitmap.at(x, y) = KeyToCell(keys[size_t(((x / 23) * 7 + (y / 17) * 13) % keys.size())]);
    // Random quarter cells; repeats overwrite, so fewer than 50,000 end up set.
    for (int i = 0; i < 50000; ++i)
        d.model.QBitmap.at(int(rng.bounded(2 * W)), int(rng.bounded(2 * H))) =
            KeyToCell(keys[rng.bounded(int(keys.size()))]);
    for (int i = 0; i < 20000; ++i) {
        const QPoint a(int(rng.bounded(2 * W)), int(rng.bounded(2 * H)));
        d.model.DesignBackStitches.append(
            TBackStitch{a, a + QPoint(2, 2), KeyColor(keys[rng.bounded(int(keys.size()))]), 0});
    }
    for (int i = 0; i < 5000; ++i)
        d.model.DesignFrenchKnots.append(TFrenchKnot{QPoint(int(rng.bounded(2 * W)), int(rng.bounded(2 * H))),
                                                     KeyColor(keys[rng.bounded(int(keys.size()))]), 0});
    d.model.CalcColorUsage();

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Large.vmd"));
    std::vector<double> saves, loads, saveCpu, loadCpu;
    Design l;
    QString error;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer t;
        std::clock_t c0 = std::clock();
        t.start();
        // Time starts just before the save; the processor clock is read just before that.
        if (!SaveVMC(*d.doc, d.model, d.host, name, QRect(), nullptr, &error)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
        saves.push_back(t.nsecsElapsed() / 1e6);
        saveCpu.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
        // The main window keeps one model and makes a new document object for every open.
        l.doc = std::make_unique<TStitch>();
        // Assigning the new document destroyed the old one, so the store must be pointed at the
        // new document before anything uses it.
        l.store.setDocument(l.doc.get());
        // The loaded document gets the saved design's character sets before loading.
        l.doc->characters() = d.doc->characters();
        l.doc->defaultCharacters = d.doc->defaultCharacters;
        // Shrinks the model and empties both stitch lists, so each load starts from a small empty
        // model rather than the last round's data.
        l.model.setSize(50, 50);
        l.model.DesignBackStitches.clear();
        l.model.DesignFrenchKnots.clear();
        c0 = std::clock();
        t.restart();
        if (!LoadVMC(*l.doc, l.model, l.host, name, &error)) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(error));
            return 1;
        }
        loads.push_back(t.nsecsElapsed() / 1e6);
        loadCpu.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
        // The timing counts only if the loaded cells and used colours equal the saved ones;
        // otherwise the program exits with code 1.
        if (l.model.FinalBitmap != d.model.FinalBitmap || l.doc->usedColors() != d.doc->usedColors()) {
            std::fprintf(stderr, "loaded design differs\n");
            return 1;
        }
    }
    // File size in millions of bytes.
    std::printf("design %d x %d, %zu colours, %lld back stitches, %lld knots, file %.1f MB\n", W, H, keys.size(),
                qlonglong(d.model.DesignBackStitches.size()), qlonglong(d.model.DesignFrenchKnots.size()),
                QFileInfo(name).size() / 1e6);
    // The processor time shows the work itself when the machine is busy.
    std::printf("save: median %.1f ms (min %.1f, processor %.1f ms) target < 150 ms\n", median(saves),
                *std::min_element(saves.begin(), saves.end()), median(saveCpu));
    // The median shows typical time and the minimum the least disturbed run. Processor time is the
    // median of clock() differences.
    std::printf("load: median %.1f ms (min %.1f, processor %.1f ms) target < 150 ms\n", median(loads),
                *std::min_element(loads.begin(), loads.end()), median(loadCpu));
    return 0;
}
