/*
 * Runs the probe's grid command, which turns enlarged pixel art back into one pixel per grid cell.
 * It parses the paths and the optional settings and reads the picture. With --auto it searches
 * each axis for settings, then rebuilds the picture and writes it as a PNG. Parse fills a
 * GridOptions that starts at its defaults, and the search and PixelArtFromSettings then work from
 * those same fields. It prints one line of figures and returns 0 once written, 1 when no grid is
 * found and 2 on bad arguments, input or output.
 */
#include "convert_probe_grid.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>

#include "conversion/gridsearch.h"
#include "conversion/pixelartgrid.h"
#include "convertio.h"

namespace {

// Prints on stderr under the probe's name and yields exit status 2, so each failure path can
// simply return it.
int Fail(const QString &message)
{
    std::fprintf(stderr, "convert_probe: %s\n", qPrintable(message));
    return 2;
}

struct GridOptions {
    bool automatic = false;
    int tx = 10, ty = 10;
    float mx = 0.25f, my = 0.25f;
};

// Every option except --auto takes the next argument as its value. The first unknown name, missing
// value or out-of-range value stops with an error, so "--tx 120" fails because thresholds run from
// 0 to 100. An option given twice keeps its last value.
bool Parse(const QStringList &args, GridOptions &o, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString name = args[i];
        if (name == QLatin1String("--auto")) {
            o.automatic = true;
            continue;
        }
        const bool isThreshold = name == QLatin1String("--tx") || name == QLatin1String("--ty");
        const bool isRatio = name == QLatin1String("--mx") || name == QLatin1String("--my");
        if (!isThreshold && !isRatio) {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // The pre-increment skips past the consumed value, so the loop resumes at the next option
        // name.
        const QString value = args[++i];
        bool ok = false;
        if (isThreshold) {
            const int v = value.toInt(&ok);
            if (!ok || v < 0 || v > 100) {
                error = QStringLiteral("%1 takes a whole number from 0 to 100, not \"%2\"").arg(name, value);
                return false;
            }
            (name == QLatin1String("--tx") ? o.tx : o.ty) = v;
        } else {
            const double v = value.toDouble(&ok);
            if (!ok || v < 0.0 || v > 1.0) {
                error = QStringLiteral("%1 takes a number from 0 to 1, not \"%2\"").arg(name, value);
                return false;
            }
            (name == QLatin1String("--mx") ? o.mx : o.my) = float(v);
        }
    }
    return true;
}

}  // namespace

int RunGridProbe(const QStringList &args)
{
    if (args.size() < 2)
        return Fail(QStringLiteral("usage: convert_probe grid IN OUT.png [--auto] [--tx 10 --ty 10 --mx 0.25 --my 0.25]"));
    const QString inPath = args[0], outPath = args[1];
    GridOptions o;
    QString error;
    if (!Parse(args.mid(2), o, error))
        return Fail(error);
    QImage picture;
    if (!convertio::ReadPicture(inPath, picture, error))
        return Fail(error);

    QElapsedTimer timer;
    timer.start();
    if (o.automatic) {
        // Uses the machine's ideal thread count, held between 1 and SearchMaxTasks.
        const int tasks = std::clamp(QThread::idealThreadCount(), 1, pixelart::SearchMaxTasks);
        // The X and Y searches run one after the other, each over its own axis's threshold and
        // ratio. Whatever o holds afterwards is what the rebuild uses and the figures line prints.
        pixelart::SearchBestSettings(pixelart::Axis::X, picture, 4, o.tx, o.mx, QThreadPool::globalInstance(), tasks);
        pixelart::SearchBestSettings(pixelart::Axis::Y, picture, 4, o.ty, o.my, QThreadPool::globalInstance(), tasks);
    }
    // The timer started before the search, so searchMs is near zero without --auto, and ms below
    // includes the search.
    const double searchMs = double(timer.nsecsElapsed()) / 1e6;
    pixelart::AxisGrid gx, gy;
    // gx and gy receive the grid found on each axis and are read only for the step and line counts
    // printed next.
    const QImage art = pixelart::PixelArtFromSettings(picture, o.tx, o.mx, o.ty, o.my, 4, &gx, &gy);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("grid %dx%d: tx %d mx %.2f ty %d my %.2f, step %d x %d, %lld x %lld lines", picture.width(),
                picture.height(), o.tx, double(o.mx), o.ty, double(o.my), gx.Step, gy.Step,
                static_cast<long long>(gx.full().size()), static_cast<long long>(gy.full().size()));
    // A null result means no grid was found, so the figures line is finished and the probe exits
    // with 1 without writing a file.
    if (art.isNull()) {
        std::printf(": no grid found, nothing written (%.1f ms)\n", ms);
        return 1;
    }
    if (!art.convertToFormat(QImage::Format_RGB888).save(outPath, "PNG"))
        return Fail(QStringLiteral("cannot write %1").arg(outPath));
    std::printf(": %dx%d pixel art, search %.1f ms, total %.1f ms\n", art.width(), art.height(), searchMs, ms);
    return 0;
}
