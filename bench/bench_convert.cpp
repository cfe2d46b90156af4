// Times the picture-conversion engine on photograph-like pictures and sets
// the figures beside the tools users know, run on the same pictures in the
// same run: ImageMagick's convert (-remap, -dither FloydSteinberg -remap,
// -colors 40) and pngquant. A missing peer is reported and skipped.
//
//   bench_convert [thread-table.csv]
//   bench_convert --pictures DIR   only writes the test pictures (in300.png, in1000.png, photo1000.png)
//
// The pictures: two made here (a smooth gradient under noise, 300 and 1000
// pixels square) and a real photograph enlarged to 1000 x 1000 (see
// bench/pictures/README.md). Their distinct colours spread differently, and
// the peers' colour caches, unlike the engine's searches, depend much on that.
//
// Each task is timed three ways: the engine inside this process, the probe
// (convert_probe beside this program) as a whole process reading and
// writing PNG files like the peers do, and each peer. The ratio is the
// probe's process time over the peer's; below 1 the engine is faster.
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>

#include "conversion/colorreduction.h"
#include "conversion/dithering.h"
#include "convertio.h"

namespace {

const char *const DefaultTable = VELMORA_SOURCE_DIR "/tools/data/dmc-stranded-cotton.csv";
const char *const Photograph = VELMORA_SOURCE_DIR "/bench/pictures/astronaut.png";
constexpr int Runs = 3;

// A diagonal gradient under soft coloured blobs and a few hard-edged shapes,
// with sensor-like noise: many distinct colours, like a photograph.
QImage PhotoLike(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    struct Blob {
        double x, y, r, cr, cg, cb;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 8; ++i)
        blobs.push_back({rng.bounded(1.0) * w, rng.bounded(1.0) * h, (0.1 + rng.bounded(0.3)) * std::min(w, h),
                         rng.bounded(256.0), rng.bounded(256.0), rng.bounded(256.0)});
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            double r = 30 + 190.0 * x / w, g = 50 + 150.0 * y / h, b = 220 - 180.0 * (x + y) / (w + h);
            for (const Blob &bl : blobs) {
                const double dx = x - bl.x, dy = y - bl.y;
                const double k = std::exp(-(dx * dx + dy * dy) / (2 * bl.r * bl.r));
                r += k * (bl.cr - r);
                g += k * (bl.cg - g);
                b += k * (bl.cb - b);
            }
            // A dark band and a bright disc with soft edges.
            const double band = 1 / (1 + std::exp((std::abs(y - 0.7 * h) - 0.05 * h) / 3.0));
            const double cx = x - 0.3 * w, cy = y - 0.3 * h;
            const double disc = 1 / (1 + std::exp((std::sqrt(cx * cx + cy * cy) - 0.12 * w) / 2.0));
            r = r * (1 - 0.8 * band) + disc * (250 - r);
            g = g * (1 - 0.8 * band) + disc * (245 - g);
            b = b * (1 - 0.8 * band) + disc * (230 - b);
            const auto noisy = [&](double v) { return uchar(std::clamp(int(v + rng.bounded(15) - 7), 0, 255)); };
            row[3 * x] = noisy(r);
            row[3 * x + 1] = noisy(g);
            row[3 * x + 2] = noisy(b);
        }
    }
    return img;
}

// The photograph enlarged to the benchmark's size: interpolation between
// the pixels of a real photograph, so its colours lie as a photograph's do.
QImage EnlargedPhotograph(int side)
{
    QImage photo(QString::fromUtf8(Photograph));
    if (photo.isNull())
        return photo;
    QImage enlarged = photo.convertToFormat(QImage::Format_RGB888)
                          .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB888);
    // Its sRGB profile stays behind: the peers read the pixels as sRGB anyway.
    enlarged.setColorSpace(QColorSpace());
    return enlarged;
}

struct Picture {
    QString name;  // file name in the temporary folder, also shown
    QImage image;
};

// Null images where the photograph cannot be read (reported by the caller).
QList<Picture> Pictures()
{
    return {{QStringLiteral("in300.png"), PhotoLike(300, 300, 7400)},
            {QStringLiteral("in1000.png"), PhotoLike(1000, 1000, 8100)},
            {QStringLiteral("photo1000.png"), EnlargedPhotograph(1000)}};
}

int DistinctColors(const QImage &img)
{
    std::vector<bool> seen(1 << 24);
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const uchar *p = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const size_t key = size_t(p[0]) | (size_t(p[1]) << 8) | (size_t(p[2]) << 16);
            if (!seen[key]) {
                seen[key] = true;
                ++n;
            }
        }
    }
    return n;
}

// Best of Runs wall times in milliseconds.
double BestMs(const std::function<void()> &f)
{
    double best = DBL_MAX;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Best process time of a command, or a negative value when it is missing or
// fails (ends with another exit code than the one expected).
double ProcessMs(const QString &program, const QStringList &args, int expectedExit = 0)
{
    if (program.isEmpty())
        return -1;
    bool ok = true;
    const double ms = BestMs([&] {
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != expectedExit) {
            if (ok)
                std::fprintf(stderr, "  (%s failed: %s)\n", qPrintable(QFileInfo(program).fileName()),
                             p.readAll().left(300).constData());
            ok = false;
        }
    });
    return ok ? ms : -1;
}

struct Peer {
    QString name;
    QString program;
    QStringList args;
};

// Target: the largest ratio to the peer's time the task may take.
void Report(const char *task, double target, double engineMs, double probeMs, const QList<Peer> &peers)
{
    std::printf("  %-38s engine %8.1f ms   probe process %8.1f ms   (target ratio %.2f)\n", task, engineMs, probeMs,
                target);
    const auto mark = [target](double ratio) { return ratio <= target ? "met" : "MISSED"; };
    for (const Peer &peer : peers) {
        const double ms = ProcessMs(peer.program, peer.args);
        if (ms < 0) {
            std::printf("      %-44s not available\n", qPrintable(peer.name));
            continue;
        }
        const double probeRatio = probeMs > 0 ? probeMs / ms : 0.0, engineRatio = engineMs / ms;
        std::printf("      %-44s %8.1f ms   ratio probe/peer %.2f %-6s  engine/peer %.2f %s\n", qPrintable(peer.name), ms,
                    probeRatio, mark(probeRatio), engineRatio, mark(engineRatio));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--pictures") == 0) {
        // Lets the probe and the peers be run by hand on the very pictures timed here.
        for (const Picture &picture : Pictures()) {
            const QString file = QDir(QString::fromLocal8Bit(argv[2])).filePath(picture.name);
            if (!picture.image.save(file)) {
                std::fprintf(stderr, "bench_convert: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        return 0;
    }
    const QString tablePath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromUtf8(DefaultTable);
    TColorPalettes palettes;
    QString error;
    if (!convertio::ReadThreadTable(tablePath, QStringLiteral("threads"), palettes, error)) {
        std::fprintf(stderr, "bench_convert: %s\n", qPrintable(error));
        return 1;
    }
    const TColorList palette = convertio::PaletteColors(*palettes.find(QStringLiteral("threads")));

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_convert: no temporary folder\n");
        return 1;
    }
    QImage strip(int(palette.size()), 1, QImage::Format_RGB888);
    for (int i = 0; i < palette.size(); ++i)
        strip.setPixelColor(i, 0, QColor(palette[i].red(), palette[i].green(), palette[i].blue()));
    const QString palPng = dir.filePath(QStringLiteral("palette.png"));
    strip.save(palPng);

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    const QString pngquant = QStandardPaths::findExecutable(QStringLiteral("pngquant"));
    QString probe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("convert_probe"));
    if (!QFileInfo(probe).isExecutable())
        probe.clear();
    double load = 0;
    if (QFile f(QStringLiteral("/proc/loadavg")); f.open(QIODevice::ReadOnly))
        load = f.readAll().split(' ').value(0).toDouble();
    std::printf("palette: %lld colours from %s\nthread pool: %d threads; load average %.1f; best of %d runs\n",
                qlonglong(palette.size()), qPrintable(tablePath), QThreadPool::globalInstance()->maxThreadCount(), load,
                Runs);
    if (convert.isEmpty())
        std::printf("ImageMagick's convert is not installed: its figures are left out\n");
    if (pngquant.isEmpty())
        std::printf("pngquant is not installed: its figures are left out\n");
    if (probe.isEmpty())
        std::printf("convert_probe is not built beside this program: no process times\n");

    // What any run of the probe costs before it converts a pixel: loading
    // Qt's libraries and starting up (it is refused at once for lack of
    // arguments). A small picture's process time can go no lower.
    if (!probe.isEmpty())
        std::printf("probe process start-up alone (refused at once): %.1f ms\n", ProcessMs(probe, {}, 2));

    for (const Picture &each : Pictures()) {
        const QImage &picture = each.image;
        if (picture.isNull()) {
            std::printf("\n%s: cannot read %s, left out\n", qPrintable(each.name), Photograph);
            continue;
        }
        const QString in = dir.filePath(each.name);
        const QString out = dir.filePath(QStringLiteral("out.png"));
        picture.save(in);
        std::printf("\npicture %s, %d x %d, %d distinct colours\n", qPrintable(each.name), picture.width(),
                    picture.height(), DistinctColors(picture));
        const auto probeMs = [&](const QStringList &args) {
            return ProcessMs(probe, QStringList{args[0], in, out} + args.mid(1));
        };
        const QString pal = tablePath;

        for (const bool de : {true, false}) {
            ColorReduction r;
            r.ConversionPalette = palette;
            const double ms = BestMs([&] {
                QImage a = picture, b;
                r.MapPictureToFullPalette(a, b, de);
            });
            QStringList args{QStringLiteral("map"), QStringLiteral("--palette"), pal};
            if (de)
                args << QStringLiteral("--de2000");
            Report(de ? "full mapping onto 454, CIEDE2000" : "full mapping onto 454, fast distance", de ? 0.25 : 0.5, ms,
                   probeMs(args),
                   {{QStringLiteral("convert +dither -remap"), convert,
                     {in, QStringLiteral("+dither"), QStringLiteral("-remap"), palPng, out}}});
        }

        for (const int method : {0, 1}) {
            ColorReduction r;
            r.BuildConversionPalette(palettes, QStringLiteral("threads"), -1);
            r.WishedColors = 40;
            TColorUpdateSettings s;
            s.Method = method;
            const double ms = BestMs([&] { r.ApplyColorReduction(picture, s); });
            const QStringList args{QStringLiteral("reduce"), QStringLiteral("--palette"), pal, QStringLiteral("--wished"),
                                   QStringLiteral("40"), QStringLiteral("--method"), QString::number(method)};
            QList<Peer> peers;
            if (method == 0) {
                peers = {{QStringLiteral("convert +dither -colors 40"), convert,
                          {in, QStringLiteral("+dither"), QStringLiteral("-colors"), QStringLiteral("40"), out}},
                         {QStringLiteral("pngquant --nofs 40"), pngquant,
                          {QStringLiteral("--force"), QStringLiteral("--nofs"), QStringLiteral("--output"), out,
                           QStringLiteral("40"), in}}};
            } else {
                peers = {{QStringLiteral("convert -dither FloydSteinberg -colors 40"), convert,
                          {in, QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"), QStringLiteral("-colors"),
                           QStringLiteral("40"), out}},
                         {QStringLiteral("pngquant 40 (Floyd-Steinberg)"), pngquant,
                          {QStringLiteral("--force"), QStringLiteral("--output"), out, QStringLiteral("40"), in}}};
            }
            Report(method ? "reduce to 40, Floyd-Steinberg" : "reduce to 40, no dithering", 0.5, ms, probeMs(args), peers);
        }

        for (const bool de : {false, true}) {
            ColorReduction r;
            r.ConversionPalette = palette;
            QImage a = picture, mapped;
            r.MapPictureToFullPalette(a, mapped, de);
            r.ReducedPalette = palette;
            DitherSoftenBrightDark = true;
            const double ms = BestMs([&] {
                QImage result;
                r.DitherPictureToReducedPalette(picture, result, de, 1);
            });
            QStringList args{QStringLiteral("dither"), QStringLiteral("--palette"), pal};
            if (de)
                args << QStringLiteral("--de2000");
            const double serialMs = BestMs([&] {
                QImage result = picture;
                TDitherSettings settings;
                settings.DitheringStrength = r.DitheringStrength;
                settings.DitheringThreshold = r.DitheringThreshold;
                settings.MaxDeltaOfMappedColors = r.MaxDeltaOfMappedColors;
                TDitherRun one;
                one.MaxThreads = 1;
                DitherBitmapToPalette(result, palette, de, 1, settings, one);
            });
            std::printf("  (dithering on one thread %.1f ms: the row wavefront gains x%.1f)\n", serialMs, serialMs / ms);
            Report(de ? "Floyd-Steinberg onto 454, CIEDE2000" : "Floyd-Steinberg onto 454, fast distance", 0.5, ms,
                   probeMs(args),
                   {{QStringLiteral("convert -dither FloydSteinberg -remap"), convert,
                     {in, QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"), QStringLiteral("-remap"), palPng,
                      out}}});
        }
    }
    return 0;
}
