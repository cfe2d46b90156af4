// Renders a design file as the realistic preview window would and writes the
// picture: preview_probe DESIGN OUT.png [--pixel 14]
// Prints one line of figures; exits 2 when the design cannot be read.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "headless.h"
#include "probedesign.h"

#include "document/object/stitch.h"
#include "preview/picturewriter.h"
#include "preview/realrenderer.h"

namespace {

// Returns the process's peak resident memory in kB, taken from the "VmHWM:" line of
// /proc/self/status. For example, "VmHWM:   123456 kB" gives 123456. It returns 0 when the file or
// line is missing, which prints as 0 MB.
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

// Bad command lines exit with 1, kept apart from 2 for an unreadable design and 3 for render or
// write failures.
int usage()
{
    std::fprintf(stderr, "usage: preview_probe DESIGN OUT.png [--pixel N]\n");
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must run before the application object below is constructed.
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    int pixel = 14;
    // indexOf gives -1 when --pixel is absent, and position 0 is the program itself, so only
    // positive positions count. A trailing --pixel yields an empty value, which fails toInt.
    const int at = int(args.indexOf(QStringLiteral("--pixel")));
    if (at > 0) {
        bool ok = false;
        pixel = args.value(at + 1).toInt(&ok);
        if (!ok || pixel <= 0)
            return usage();
    }

    ProbeDesign probe;
    if (!probe.openNamed("preview_probe", args[1]))
        return 2;
    TStitch *doc = probe.doc.get();
    DesignModel &model = probe.model;

    RealPreviewRenderer renderer;
    // The pixel size comes from the design's cell dimensions and the requested pixel. The zoom
    // maximum is never below 5.
    const PreviewPixelSize size = PixelSizeRule(model.width(), model.height(), pixel);
    renderer.RealPreviewPixelSize = size.size;
    renderer.zoomMaximum = std::max(5, size.maximum);
    QElapsedTimer clock;
    clock.start();
    try {
        renderer.DrawBitmap(PreviewSourceOf(*doc, model, 0));
    } catch (const PreviewMemoryError &e) {
        std::fprintf(stderr, "preview_probe: not enough memory for %d x %d pixels\n", e.width, e.height);
        return 3;
    }
    // Only DrawBitmap is timed; saving the picture is not included.
    const qint64 ms = clock.elapsed();
    QString error;
    if (!SaveGraphicFile(args[2], renderer.picture(), 0, 100, &error)) {
        std::fprintf(stderr, "preview_probe: cannot write %s: %s\n", qPrintable(args[2]), qPrintable(error));
        return 3;
    }
    // Prints the renderer's actual pixelSize, not the requested --pixel value.
    std::printf("design %dx%d cells, pixel %d, picture %dx%d px, render %lld ms, peak memory %ld MB\n", model.width(),
                model.height(), renderer.pixelSize, renderer.picture().width(), renderer.picture().height(),
                static_cast<long long>(ms), peakMemoryKb() / 1024);
    return 0;
}
