// Draws the thread and fabric pictures of the realistic preview into
// resources/textures/: everything is computed here from simple shading
// models (round threads made of twisted plies, a woven cloth cell with holes
// at its corners), so the pictures are our own.
//
//   cross.png       97 x 97  RGB   a full cross, two arms of two strands each
//   quarter.png     49 x 49  RGB   a small cross for one quarter of a cell
//   back.bmp        97 x 97  24-bit, fuchsia outside: a thread piece with round ends
//   backm.bmp       97 x 97  24-bit, fuchsia outside: a thread band across the width
//   frenchknot.bmp  97 x 97  24-bit, fuchsia outside: a round knot
//   fabric.png     100 x 100 RGBA (opaque): one cell of white even-weave cloth
//   mystery.png    911 x 914 RGB   pale question marks
//
// Usage: make_textures [output folder]   (default: resources/textures of the source tree)
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr QRgb Fuchsia = 0xFFFF00FFu;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
int grey(double v) { return int(std::lround(255.0 * clamp01(v))); }

// Brightness of a round thread at w across it (-1..1) and t along it: the
// cylinder's shading, the twist of its plies as slanted grooves, and a sheen.
double threadShade(double w, double t, double twists)
{
    const double across = std::sqrt(std::max(0.0, 1.0 - w * w));
    const double phase = t * twists + w * 0.9;
    const double groove = 0.5 + 0.5 * std::cos(2 * Pi * phase);
    const double ply = 0.86 + 0.14 * std::pow(groove, 0.6);
    const double sheen = 0.06 * std::pow(across, 6) * groove;
    return (0.42 + 0.34 * across) * ply + sheen;
}

// A cross of two arms over a dark gap, in a square of `size` pixels; the
// "/" arm lies on top and shades the "\" arm beside it.
QImage crossTexture(int size, double halfWidth, double twists)
{
    QImage img(size, size, QImage::Format_RGB32);
    const double r2 = std::sqrt(2.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size, v = (y + 0.5) / size;
            const double dA = (u - v) / r2, tA = (u + v) / r2;
            const double dB = (u + v - 1) / r2, tB = (u - v + 1) / r2;
            double value = 0.32 + 0.04 * std::sin(u * 40) * std::sin(v * 37);  // the gap between arms
            // Each arm is full in the middle and pinched where it goes into the holes.
            auto width = [&](double t) { return halfWidth * (0.5 + 0.5 * std::sin(Pi * t / r2)); };
            auto strand = [&](double d, double t) {
                const double s = d / width(t);                    // -1..1 over the arm
                const double local = s < 0 ? (s + 0.5) * 2 : (s - 0.5) * 2;  // two strands
                return threadShade(0.35 * local + 0.65 * s, t + (s < 0 ? 0.0 : 0.37), twists);
            };
            const double wA = width(tA), wB = width(tB);
            if (std::abs(dA) < wA) {
                value = strand(dA, tA);
                // The upper arm's shadow on the lower one.
                const double edge = std::abs(dB) - wB;
                if (edge > 0)
                    value *= 0.45 + 0.55 * smooth(0.0, 0.08, edge);
            }
            if (std::abs(dB) < wB)
                value = strand(dB, tB) * 1.04;
            // The thread dives into the holes at the corners.
            const double cu = std::min(u, 1 - u), cv = std::min(v, 1 - v);
            const double corner = std::sqrt(cu * cu + cv * cv);
            value *= 0.45 + 0.55 * smooth(0.02, 0.14, corner);
            const int g = grey(value);
            img.setPixel(x, y, qRgb(g, g, g));
        }
    return img;
}

// A thread band along x at mid-height; `ends` gives it round caps inside
// the picture, otherwise it runs across the full width. Fuchsia elsewhere.
QImage threadBand(int size, double halfHeight, bool ends)
{
    QImage img(size, size, QImage::Format_RGB32);
    const double cy = size / 2.0, h = halfHeight * size;
    const double capL = 3 + h, capR = size - 3 - h;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double dy = (py - cy) / h;
            if (ends && (px < capL || px > capR)) {
                const double cx = px < capL ? capL : capR;
                dy = std::hypot(px - cx, py - cy) / h;
            }
            if (std::abs(dy) >= 1.0) {
                img.setPixel(x, y, Fuchsia);
                continue;
            }
            // Four twists over the width, so that middle pieces join seamlessly.
            double value = threadShade(dy, px / size, 4.0);
            value = 0.4 + 0.75 * value;
            const int g = grey(value);
            img.setPixel(x, y, qRgb(g, g, g));
        }
    return img;
}

QImage knotTexture(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    const double c = size / 2.0, radius = 0.34 * size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / radius, dy = (y + 0.5 - c) / radius;
            const double r = std::hypot(dx, dy);
            if (r >= 1.0) {
                img.setPixel(x, y, Fuchsia);
                continue;
            }
            // A ball lit from the upper left, wound from thread: grooves that
            // turn around the centre.
            const double z = std::sqrt(1 - r * r);
            const double light = clamp01((-0.45 * dx - 0.55 * dy + 0.7 * z));
            const double angle = std::atan2(dy, dx);
            const double coil = 0.5 + 0.5 * std::cos(3 * angle + 9 * r);
            // Bright on the whole: the thread colour multiplies these greys.
            double value = 0.62 + 0.36 * light;
            value *= 0.84 + 0.16 * coil;
            value += 0.1 * std::pow(light, 8);
            value *= 0.65 + 0.35 * smooth(0.0, 0.25, 1 - r);  // a darker rim where it meets the cloth
            const int g = grey(value);
            img.setPixel(x, y, qRgb(g, g, g));
        }
    return img;
}

// One cell of even-weave cloth: warp and weft threads over and under each
// other in a three-by-three weave, and the holes of the cell's corners.
QImage fabricTexture(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    QRandomGenerator rng(20240611u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size, v = (y + 0.5) / size;
            const int bu = std::min(2, int(u * 3)), bv = std::min(2, int(v * 3));
            const double fu = u * 3 - bu, fv = v * 3 - bv;
            const bool warpOnTop = (bu + bv) % 2 == 0;
            // Across the thread on top: round; along it a soft wave.
            const double across = warpOnTop ? fu : fv;
            const double along = warpOnTop ? fv : fu;
            double value = 0.86 + 0.08 * std::sin(Pi * across) + 0.03 * std::cos(2 * Pi * along * 3);
            value -= 0.10 * (1 - smooth(0.0, 0.18, std::min(fu, std::min(fv, std::min(1 - fu, 1 - fv)))));
            value += (rng.bounded(100) - 50) / 3000.0;
            const double cu = std::min(u, 1 - u), cv = std::min(v, 1 - v);
            const double corner = std::sqrt(cu * cu + cv * cv);
            value *= 0.55 + 0.45 * smooth(0.05, 0.17, corner);
            const int g = grey(value);
            img.setPixel(x, y, qRgba(g, g, std::max(0, g - 6), 255));  // unbleached: a touch of cream
        }
    return img;
}

QImage mysteryTexture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(64);
    f.setBold(true);
    QRandomGenerator rng(911914u);
    const int step = 110;
    for (int gy = 0; gy * step < h + step; ++gy)
        for (int gx = 0; gx * step < w + step; ++gx) {
            QPainterPath path;
            path.addText(0, 0, f, QStringLiteral("?"));
            p.save();
            p.translate(gx * step + (gy % 2) * step / 2 + rng.bounded(20), gy * step + rng.bounded(20));
            p.rotate(rng.bounded(60) - 30);
            const int shade = 228 + rng.bounded(14);
            p.fillPath(path, QColor(shade, shade, std::min(255, shade + 8)));
            p.restore();
        }
    return img;
}

bool save(const QImage &img, const QDir &dir, const char *name, const char *format, QImage::Format as)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!img.convertToFormat(as).save(path, format)) {
        std::fprintf(stderr, "make_textures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1])
                            : QStringLiteral(VELMORA_SOURCE_DIR "/resources/textures"));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    bool ok = save(crossTexture(97, 0.29, 2.0), out, "cross.png", "PNG", QImage::Format_RGB888);
    ok = save(crossTexture(49, 0.30, 1.5), out, "quarter.png", "PNG", QImage::Format_RGB888) && ok;
    ok = save(threadBand(97, 0.15, true), out, "back.bmp", "BMP", QImage::Format_RGB888) && ok;
    ok = save(threadBand(97, 0.15, false), out, "backm.bmp", "BMP", QImage::Format_RGB888) && ok;
    ok = save(knotTexture(97), out, "frenchknot.bmp", "BMP", QImage::Format_RGB888) && ok;
    ok = save(fabricTexture(100), out, "fabric.png", "PNG", QImage::Format_ARGB32) && ok;
    ok = save(mysteryTexture(911, 914), out, "mystery.png", "PNG", QImage::Format_RGB888) && ok;
    return ok ? 0 : 1;
}
