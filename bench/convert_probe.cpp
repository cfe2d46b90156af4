// Runs the picture-conversion engine on a picture file and writes the result
// as an 8-bit RGB PNG, so that its results can be compared with other tools
// and the whole process timed.
//
//   convert_probe quantize IN OUT.png --max N
//   convert_probe map      IN OUT.png --palette PAL [--de2000]
//   convert_probe dither   IN OUT.png --palette PAL [--method 1] [--strength 7] [--threshold 10] [--soft 1] [--de2000]
//   convert_probe reduce   IN OUT.png --palette PAL [--wished N] [--method 0] [--strength 7] [--threshold 10]
//                          [--soft 1] [--de2000] [--series M]
//   convert_probe grid     IN OUT.png [--auto] [--tx 10 --ty 10 --mx 0.25 --my 0.25]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

#include "conversion/colorreduction.h"
#include "conversion/dithering.h"
#include "conversion/mmcq.h"
#include "convert_probe_grid.h"
#include "convertio.h"
#include "convertpng.h"

namespace {

// Prints the message to stderr and returns exit code 2, used for every failure of the commands
// below.
int Fail(const QString &message)
{
    std::fprintf(stderr, "convert_probe: %s\n", qPrintable(message));
    return 2;
}

const char *const Usage =
    "usage: convert_probe quantize IN OUT.png --max N\n"
    "       convert_probe map IN OUT.png --palette PAL [--de2000]\n"
    "       convert_probe dither IN OUT.png --palette PAL [--method 1] [--strength 7] [--threshold 10] [--soft 1] "
    "[--de2000]\n"
    "       convert_probe reduce IN OUT.png --palette PAL [--wished N] [--method 0] [--strength 7] [--threshold 10] "
    "[--soft 1] [--de2000] [--series M]";

// Whole-number options keyed by their full name with dashes, the palette path, and whether
// --de2000 was given.
struct Options {
    QHash<QString, int> ints;
    QString palette;
    bool de2000 = false;
};

// Each command takes its own options; anything else is refused.
bool ParseOptions(const QStringList &args, const QStringList &allowed, Options &o, QString &error)
{
    // --de2000 is a flag; every other option takes the next argument as its value, and a repeated
    // option replaces the earlier value. --palette keeps its text, and the rest must be whole
    // numbers. --strength and --threshold are checked for 0 to 10 and --soft for 0 or 1, while
    // --max, --wished, --method and --series take any number.
    for (int i = 0; i < args.size(); ++i) {
        const QString name = args[i];
        if (!allowed.contains(name)) {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (name == QLatin1String("--de2000")) {
            o.de2000 = true;
            continue;
        }
        // An option that ends the list has no value to take.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        const QString value = args[++i];
        if (name == QLatin1String("--palette")) {
            o.palette = value;
            continue;
        }
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("%1 takes a whole number, not \"%2\"").arg(name, value);
            return false;
        }
        if ((name == QLatin1String("--strength") || name == QLatin1String("--threshold")) && (v < 0 || v > 10)) {
            error = QStringLiteral("%1 takes 0 to 10").arg(name);
            return false;
        }
        if (name == QLatin1String("--soft") && v != 0 && v != 1) {
            error = QStringLiteral("--soft takes 0 or 1");
            return false;
        }
        o.ints.insert(name, v);
    }
    return true;
}

// The picture in 24 bits: the common PNG kinds through libpng, anything
// else through Qt's reader.
bool ReadPicture(const QString &path, QImage &picture, QString &error)
{
    // Failed ends the read with its error and no second attempt; only NotHandled falls through to
    // Qt's reader.
    switch (convertpng::ReadOpaquePng(path, convertio::MaxPicturePixels, picture, error)) {
    case convertpng::ReadResult::Done:
        return true;
    case convertpng::ReadResult::Failed:
        return false;
    case convertpng::ReadResult::NotHandled:
        break;
    }
    return convertio::ReadPicture(path, picture, error);
}

}  // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // grid is checked before the argument count. It gets the application object it needs and
    // receives every argument after the command.
    if (!args.isEmpty() && args[0] == QLatin1String("grid")) {
        QCoreApplication app(argc, argv);
        return RunGridProbe(args.mid(1));
    }
    // The other commands need no application object: setting one up costs
    // the process more than converting a small picture.
    if (args.size() < 3)
        return Fail(QString::fromLatin1(Usage));
    // The command, input and output come first, in that order; everything after them is parsed as
    // options.
    const QString command = args[0], inPath = args[1], outPath = args[2];
    QStringList allowed;
    if (command == QLatin1String("quantize"))
        allowed = {QStringLiteral("--max")};
    else if (command == QLatin1String("map"))
        allowed = {QStringLiteral("--palette"), QStringLiteral("--de2000")};
    else if (command == QLatin1String("dither"))
        allowed = {QStringLiteral("--palette"), QStringLiteral("--method"), QStringLiteral("--strength"),
                   QStringLiteral("--threshold"), QStringLiteral("--soft"), QStringLiteral("--de2000")};
    else if (command == QLatin1String("reduce"))
        allowed = {QStringLiteral("--palette"), QStringLiteral("--wished"), QStringLiteral("--method"),
                   QStringLiteral("--strength"), QStringLiteral("--threshold"), QStringLiteral("--soft"),
                   QStringLiteral("--de2000"), QStringLiteral("--series")};
    else
        return Fail(QStringLiteral("unknown command %1\n%2").arg(command, QString::fromLatin1(Usage)));

    Options o;
    QString error;
    if (!ParseOptions(args.mid(3), allowed, o, error))
        return Fail(error);
    // quantize needs --max, and each other command needs --palette.
    if (command == QLatin1String("quantize") && !o.ints.contains(QStringLiteral("--max")))
        return Fail(QStringLiteral("quantize needs --max"));
    if (command != QLatin1String("quantize") && o.palette.isEmpty())
        return Fail(QStringLiteral("%1 needs --palette").arg(command));

    QImage picture;
    if (!ReadPicture(inPath, picture, error))
        return Fail(error);
    TColorPalettes palettes;
    const QString paletteName = QStringLiteral("probe");
    // The palette is stored under the name "probe", which BuildConversionPalette looks up below.
    if (!o.palette.isEmpty() && !convertio::ReadThreadTable(o.palette, paletteName, palettes, error))
        return Fail(error);

    QElapsedTimer timer;
    timer.start();
    QImage result;
    int colours = 0;
    QString extra;
    if (command == QLatin1String("quantize")) {
        // Writes one pixel per quantized colour in a strip. The width is at least 1 because a
        // zero-width QImage is null, so an empty result writes a single black pixel.
        TMMCQ quantizer(o.ints.value(QStringLiteral("--max")));
        const TColorList q = quantizer.QuantizeByBitmap(picture);
        colours = int(q.size());
        result = QImage(std::max(1, colours), 1, QImage::Format_RGB888);
        result.fill(Qt::black);
        for (int i = 0; i < colours; ++i)
            result.setPixelColor(i, 0, QColor(q[i].red(), q[i].green(), q[i].blue()));
        if (colours == 0)
            extra = QStringLiteral(" (no colours: the strip holds one black pixel)");
    } else {
        ColorReduction reduction;
        // The series is -1 when not given, and only reduce passes it on; map and dither always
        // build with -1.
        const int series = o.ints.value(QStringLiteral("--series"), -1);
        reduction.BuildConversionPalette(palettes, paletteName, command == QLatin1String("reduce") ? series : -1);
        TColorUpdateSettings s;
        s.UseDE2000 = o.de2000;
        // Slider positions default to strength 7, threshold 10 and softening on. Dithering divides
        // the first two by 10, so 7 becomes 0.7.
        s.StrengthPosition = o.ints.value(QStringLiteral("--strength"), 7);
        s.ThresholdPosition = o.ints.value(QStringLiteral("--threshold"), 10);
        s.SoftenBrightDark = o.ints.value(QStringLiteral("--soft"), 1) == 1;
        if (command == QLatin1String("map")) {
            // The full mapping the colour page shows on entry: every pixel
            // to its nearest palette colour, as ImageMagick's +dither -remap.
            result = reduction.ApplyFullMapping(picture, s);
            // The largest distance the full mapping left, shown with three decimals.
            extra = QStringLiteral(" largest distance %1").arg(reduction.MaxDeltaOfMappedColors, 0, 'f', 3);
        } else if (command == QLatin1String("dither")) {
            // The dithering's threshold is measured against the largest
            // distance of the full mapping onto the same palette.
            QImage mapped;
            reduction.MapPictureToFullPalette(picture, mapped, s.UseDE2000);
            // The whole conversion palette serves as the reduced palette, so dithering may use any
            // of its colours. The softening setting is stored outside the reduction object and is
            // set here before the call.
            reduction.ReducedPalette = reduction.ConversionPalette;
            DitherSoftenBrightDark = s.SoftenBrightDark;
            reduction.DitheringStrength = s.StrengthPosition / 10.0;
            reduction.DitheringThreshold = s.ThresholdPosition / 10.0;
            // The dither command defaults to method 1, while reduce defaults to method 0.
            reduction.DitherPictureToReducedPalette(picture, result, s.UseDE2000,
                                                    o.ints.value(QStringLiteral("--method"), 1));
        } else {
            s.Method = o.ints.value(QStringLiteral("--method"), 0);
            // The wished count is passed as text, empty when --wished is absent, and clamped
            // against the conversion palette's size.
            reduction.SetMaxPossibleColors(int(reduction.ConversionPalette.size()));
            const QString wished = o.ints.contains(QStringLiteral("--wished"))
                                       ? QString::number(o.ints.value(QStringLiteral("--wished")))
                                       : QString();
            reduction.WishedColors = ColorReduction::ClampWishedColors(wished, reduction.MaxPossibleColors);
            result = reduction.ApplyColorReduction(picture, s);
            extra = QStringLiteral(" wished %1 reduced palette %2 full mapping %3 colours")
                        .arg(reduction.WishedColors)
                        .arg(reduction.ReducedPalette.size())
                        .arg(reduction.MappedColorCounts.size());
        }
        // map reports the colours of its full mapping; dither and reduce report those of their
        // result.
        colours = int(command == QLatin1String("map") ? reduction.MappedColorCounts.size()
                                                       : reduction.ResultColorCounts.size());
    }
    // Only the conversion is timed, not reading the picture and palette or writing the PNG.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The summary is printed only after the PNG is written.
    if (!convertpng::WriteRgbPng(result, outPath, error))
        return Fail(error);
    std::printf("%s %dx%d: %d colours%s, %.1f ms\n", qPrintable(command), picture.width(), picture.height(), colours,
                qPrintable(extra), ms);
    return 0;
}
