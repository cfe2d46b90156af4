// Maps photograph-like pictures onto a thread palette with both colour
// distances, serially and on the thread pool, and times ImageMagick's
// -remap on the same picture and palette for comparison.
//
//   bench_colormap [palette.csv]
// The CSV holds number, name, red, green, blue with one header line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "convertio.h"
#include "document/color/colorsearch.h"

namespace {

// The thread table kept in the source tree, found from the source folder the build names.
const char *const DefaultPalette = VELMORA_SOURCE_DIR "/tools/data/dmc-stranded-cotton.csv";

// Reads the CSV into a palette set under the name "threads", then takes that palette's colours. It
// fails with a message when the read fails or no colours come out.
bool ReadPalette(const QString &path, TColorList &palette, QString &error)
{
    TColorPalettes palettes;
    if (!convertio::ReadThreadTable(path, QStringLiteral("threads"), palettes, error))
        return false;
    // The lookup uses the same name the read stored the table under.
    palette = convertio::PaletteColors(*palettes.find(QStringLiteral("threads")));
    if (palette.isEmpty()) {
        error = QStringLiteral("%1 holds no colours").arg(path);
        return false;
    }
    return true;
}

// Smooth colour fields (a few soft blobs over a diagonal gradient) with
// sensor-like noise: many distinct colours, like a photograph.
QImage PhotoLike(int w, int h, quint32 seed)
{
    // A fixed seed gives the same picture on every run, so timings stay comparable.
    QRandomGenerator rng(seed);
    struct Blob {
        double x, y, r, cr, cg, cb;
    };
    std::vector<Blob> blobs;
    // Seven blobs, each centred anywhere in the picture. The radius is 0.15 to 0.45 of the shorter
    // side, and the colour is random in each channel.
    for (int i = 0; i < 7; ++i)
        blobs.push_back({rng.bounded(1.0) * w, rng.bounded(1.0) * h, (0.15 + rng.bounded(0.3)) * std::min(w, h),
                         rng.bounded(255.0), rng.bounded(255.0), rng.bounded(255.0)});
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Base gradient: red 40→190 left to right, green 60→180 top to bottom, blue 200→50
            // along the diagonal.
            double r = 40 + 150.0 * x / w, g = 60 + 120.0 * y / h, b = 200 - 150.0 * (x + y) / (w + h);
            for (const Blob &bl : blobs) {
                const double dx = x - bl.x, dy = y - bl.y;
                // Gaussian weight: 1 at the blob's centre and about 0.61 at distance r. Each
                // channel moves that fraction of the way towards the blob's colour. Blobs apply in
                // order, so later ones cover earlier ones.
                const double k = std::exp(-(dx * dx + dy * dy) / (2 * bl.r * bl.r));
                r += k * (bl.cr - r);
                g += k * (bl.cg - g);
                b += k * (bl.cb - b);
            }
            // Each channel gets its own uniform integer noise from −6 to +6 (bounded(13) yields
            // 0…12), clamped to 0…255.
            const auto noisy = [&](double v) { return std::clamp(int(v + rng.bounded(13) - 6), 0, 255); };
            row[3 * x] = uchar(noisy(r));
            row[3 * x + 1] = uchar(noisy(g));
            row[3 * x + 2] = uchar(noisy(b));
        }
    }
    return img;
}

int DistinctColors(const QImage &img)
{
    // One flag per possible 24-bit colour (16,777,216). The key packs red low, then green, then
    // blue.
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

// Picks the multithreaded variant for the chosen distance. main compares its return value with
// SerialRecolor's largest distance.
double Recolor(QImage &in, QImage &out, const TColorList &palette, TColorDistance kind)
{
    return kind == TColorDistance::DE20 ? ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(in, out, palette)
                                        : ReplaceBitmapColorsColorPaletteListScanLineMTfastOut(in, out, palette);
}

// The same mapping on the calling thread alone: each distinct colour searched
// once, the previous answer as the hint.
double SerialRecolor(const QImage &in, QImage &out, const TColorList &palette, TColorDistance kind)
{
    // Each distinct input colour is searched once. Later pixels of that colour reuse the stored
    // index and distance.
    const TNearestColorFinder finder(palette, kind);
    QHash<quint32, std::pair<int, double>> memo;
    out = QImage(in.width(), in.height(), QImage::Format_RGB888);
    double largest = 0;
    int hint = -1;
    for (int y = 0; y < in.height(); ++y) {
        const uchar *p = in.constScanLine(y);
        uchar *o = out.scanLine(y);
        for (int x = 0; x < in.width(); ++x, p += 3, o += 3) {
            const quint32 key = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
            auto it = memo.find(key);
            if (it == memo.end()) {
                double d;
                // The hint is the index found for the previous new colour, −1 before the first.
                // Neighbouring colours in a smooth picture often share a nearest entry.
                const int idx = finder.nearestIndex(TColor(key), &d, hint);
                hint = idx;
                it = memo.insert(key, {idx, d});
            }
            // A negative index, meaning no match, writes black.
            const TColor c = it->first >= 0 ? palette[it->first] : TColor(0);
            o[0] = uchar(c.red());
            o[1] = uchar(c.green());
            o[2] = uchar(c.blue());
            // Largest distance over all pixels, not over distinct colours; both give the same
            // maximum.
            largest = std::max(largest, it->second);
        }
    }
    return largest;
}

// Best of `runs` wall times in milliseconds.
template <typename F>
double TimeMs(int runs, F f)
{
    // Starting at DBL_MAX makes the first run's time the best so far.
    double best = DBL_MAX;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The plain walk over the whole palette for every pixel, for reference.
double PlainWalkMs(const QImage &img, const TColorList &palette, TColorDistance kind)
{
    // The palette goes to Lab once, outside the timing. Only the CIEDE2000 branch reads it.
    std::vector<TColorLAB> lab;
    for (const TColor &c : palette)
        lab.push_back(ColorToLab(c));
    // A volatile sink uses every result, so the search loop cannot be dropped as dead code.
    volatile int sink = 0;
    return TimeMs(1, [&] {
        for (int y = 0; y < img.height(); ++y) {
            const uchar *p = img.constScanLine(y);
            for (int x = 0; x < img.width(); ++x, p += 3) {
                const TColor c(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16));
                const TColorLAB q = ColorToLab(c);
                double best = DBL_MAX;
                int bi = -1;
                for (int i = 0; i < palette.size(); ++i) {
                    const double d = kind == TColorDistance::DE20 ? DeltaE2000(q, lab[size_t(i)]) : ColorDistanceFast(c, palette[i]);
                    if (d < best) {
                        best = d;
                        bi = i;
                    }
                }
                sink = sink + bi;
            }
        }
    });
}

// Writes the picture and a one-row palette strip as PNGs into a temporary folder. It then runs
// convert with -remap three times and returns the best time. Output goes to null:, so no result
// file is written.
double ImageMagickMs(const QImage &img, const TColorList &palette, const QString &convert, bool &ok)
{
    ok = false;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    // One pixel per palette colour, in palette order.
    QImage pal(int(palette.size()), 1, QImage::Format_RGB888);
    for (int i = 0; i < palette.size(); ++i)
        pal.setPixelColor(i, 0, QColor(palette[i].red(), palette[i].green(), palette[i].blue()));
    const QString inPath = dir.filePath(QStringLiteral("IN.png")), palPath = dir.filePath(QStringLiteral("PALETTE.png"));
    if (!img.save(inPath) || !pal.save(palPath))
        return 0;
    bool allOk = true;
    const double ms = TimeMs(3, [&] {
        QProcess p;
        p.setProgram(convert);
        p.setArguments({inPath, QStringLiteral("-remap"), palPath, QStringLiteral("null:")});
        p.start();
        // A run fails if it takes over 600,000 ms (ten minutes), crashes or exits non-zero.
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            allOk = false;
    });
    // ok is true only when all three runs succeeded. On a folder or save failure it stays false
    // and 0 is returned.
    ok = allOk;
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString palettePath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLatin1(DefaultPalette);
    TColorList palette;
    QString error;
    if (!ReadPalette(palettePath, palette, error)) {
        std::fprintf(stderr, "bench_colormap: %s\n", qPrintable(error));
        return 1;
    }
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    double load[3] = {0, 0, 0};
    // Reads the first field, the one-minute load average. Where the file does not exist, the load
    // stays 0.
    if (QFile f(QStringLiteral("/proc/loadavg")); f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().split(' ');
        for (int i = 0; i < 3 && i < parts.size(); ++i)
            load[i] = parts[i].toDouble();
    }
    // Empty when convert is not on the search path; the comparison is then skipped.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    std::printf("palette: %lld colours from %s; thread pool: %d threads; load average %.1f\n",
                qlonglong(palette.size()), qPrintable(palettePath), threads, load[0]);

    for (const int side : {300, 1000}) {
        // The seed follows the side: 20540 for 300, 21240 for 1000.
        const QImage picture = PhotoLike(side, side, 20240 + quint32(side));
        std::printf("\npicture %d x %d, %d distinct colours\n", side, side, DistinctColors(picture));
        for (const TColorDistance kind : {TColorDistance::DE20, TColorDistance::Fast}) {
            const char *name = kind == TColorDistance::DE20 ? "CIEDE2000" : "fast RGB ";
            QImage in = picture, serialOut, parallelOut;
            double serialMax = 0, parallelMax = 0;
            // The serial path is timed once and the parallel one as the best of three.
            const double serialMs = TimeMs(1, [&] { serialMax = SerialRecolor(in, serialOut, palette, kind); });
            const double parallelMs = TimeMs(3, [&] { parallelMax = Recolor(in, parallelOut, palette, kind); });
            // Equal means the same pixels and exactly the same largest distance. A mismatch exits
            // with code 2 after printing DIFFERENT.
            const bool same = serialOut == parallelOut && serialMax == parallelMax;
            std::printf("  %s  serial %9.1f ms   parallel %8.1f ms   (x%.1f)   largest distance %.4f   %s\n", name,
                        serialMs, parallelMs, serialMs / parallelMs, parallelMax, same ? "identical" : "DIFFERENT");
            // The plain walk runs only on the 300-pixel picture: 90,000 pixels, each compared
            // against the whole palette.
            if (side == 300)
                std::printf("  %s  plain walk over the whole palette, serial %9.1f ms\n", name,
                            PlainWalkMs(picture, palette, kind));
            if (!same)
                return 2;
        }
        // Skips only the ImageMagick line for this size; the next size still runs.
        if (convert.isEmpty()) {
            std::printf("  ImageMagick: convert not found\n");
            continue;
        }
        bool ok;
        const double imMs = ImageMagickMs(picture, palette, convert, ok);
        if (ok)
            std::printf("  ImageMagick convert IN.png -remap PALETTE.png null:   %8.1f ms\n", imMs);
        else
            std::printf("  ImageMagick: convert failed\n");
    }
    return 0;
}
