#include "scene.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr int W = 90, H = 90;

enum Region { Outside, Sky, Sun, Cloud, Mountain, Forest, Lake, Meadow, Path, Tree, Trunk };

// A 4 x 4 ordered-dither threshold, 0..15: neighbouring shades mix in an even
// pattern instead of meeting in hard bands, as a stitcher would blend them.
int bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// t runs 0..1000 across the shades; the dither picks one of them per cell.
const char *shade(std::initializer_list<const char *> shades, int t, int x, int y)
{
    const int n = int(shades.size());
    t = std::clamp(t, 0, 1000);
    // Solid bands with a dithered strip where two shades meet.
    int p = t * (n - 1);
    const int within = p % 1000;
    p += (within < 300 ? 0 : within > 700 ? 1000 : (within - 300) * 5 / 2) - within;
    const int v = std::min(p, (n - 1) * 1000) * 16 + bayer(x, y) * 1000 + 500;
    const int i = std::clamp(v / 16000, 0, n - 1);
    return shades.begin()[i];
}

// Piecewise-straight outline through (x, y) points, x rising.
int along(const std::vector<QPoint> &pts, int x)
{
    for (size_t i = 1; i < pts.size(); ++i)
        if (x <= pts[i].x()) {
            const QPoint a = pts[i - 1], b = pts[i];
            return a.y() + (b.y() - a.y()) * (x - a.x()) / std::max(1, b.x() - a.x());
        }
    return pts.back().y();
}

// Whether the outline falls to the right at x: that face looks towards the sun.
bool fallsRight(const std::vector<QPoint> &pts, int x)
{
    for (size_t i = 1; i < pts.size(); ++i)
        if (x < pts[i].x())
            return pts[i].y() > pts[i - 1].y();
    return true;
}

bool inEllipse(int x, int y, int cx, int cy, int a, int b)
{
    const long dx = x - cx, dy = y - cy;
    return dx * dx * b * b + dy * dy * a * a <= long(a) * a * b * b;
}

// A small generator of our own, so that the scattering never changes.
struct Lcg {
    quint32 s;
    int next(int n)
    {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % quint32(n));
    }
};

const std::vector<QPoint> FarRidge{{0, 40},  {10, 33}, {18, 37}, {30, 20}, {38, 29}, {46, 25},
                                   {56, 35}, {66, 29}, {74, 34}, {82, 31}, {89, 37}};
const std::vector<QPoint> NearRidge{{0, 50}, {14, 46}, {28, 51}, {44, 48}, {60, 53}, {76, 47}, {89, 50}};
const std::vector<QPoint> PathLine{{0, 70}, {70, 46}, {76, 50}, {82, 43}, {89, 39}};  // (y, x): centre column by row

struct Pine {
    int x, base, height, spread;
};
const Pine Pines[] = {{13, 81, 27, 6}, {22, 77, 20, 5}, {73, 79, 22, 5}, {81, 84, 26, 6}, {6, 74, 14, 3}};

const QPoint SunCentre(64, 19);
constexpr int SunRadius = 6;

// Fair-weather clouds: three round puffs on a flat base. Gives the row of
// the shaded base when (x, y) is in a cloud, otherwise -1.
int cloudBase(int x, int y)
{
    static const QPoint clouds[] = {{28, 20}, {46, 12}, {15, 30}};
    for (const QPoint c : clouds) {
        if (y > c.y() + 1)
            continue;
        auto puff = [&](int px, int py, int r) { return (x - px) * (x - px) + (y - py) * (y - py) <= r * r + r; };
        if (puff(c.x() - 5, c.y() - 1, 3) || puff(c.x(), c.y() - 3, 4) || puff(c.x() + 5, c.y() - 1, 3))
            return c.y() + 1;
    }
    return -1;
}

bool insideFrame(int x, int y)
{
    const long dx = 2 * x + 1 - W, dy = 2 * y + 1 - H;
    return dx * dx + dy * dy <= 86L * 86L;
}

}  // namespace

QString Scene::cell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    return cells[size_t(y * width + x)];
}

Scene DrawAlpineLake()
{
    Scene s;
    s.width = W;
    s.height = H;
    s.cells.assign(size_t(W * H), QString());
    s.quarters.assign(size_t(4 * W * H), QString());
    std::vector<Region> region(size_t(W * H), Outside);
    auto regionAt = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= H ? Outside : region[size_t(y * W + x)]; };

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!insideFrame(x, y))
                continue;
            Region r = Sky;
            const char *t = nullptr;
            const int far = along(FarRidge, x), near = along(NearRidge, x);
            const long sdx = x - SunCentre.x(), sdy = y - SunCentre.y();
            const long sun = sdx * sdx + sdy * sdy;
            const int pathCentre = along(PathLine, y);
            const int pathHalf = 1 + (y - 70) * 3 / 19;
            if (y < far) {
                // Sky: deep blue overhead, pale at the horizon, warm around the sun.
                t = shade({"334", "3755", "3325", "775"}, y * 1000 / 38, x, y);
                if (sun <= long(SunRadius) * SunRadius) {
                    r = Sun;
                    t = sun <= 13 ? "307" : "972";
                } else if (sun <= 110 && bayer(x, y) < 16 - int(sun - 36) * 16 / 74) {
                    t = "3078";
                } else if (const int base = cloudBase(x, y); base >= 0) {
                    r = Cloud;
                    t = y >= base ? "762" : "B5200";
                }
            } else if (y < near) {
                // Far mountains: faces towards the sun light, the others in shadow,
                // hazing into the valley; snow on the high peaks.
                r = Mountain;
                const bool lit = fallsRight(FarRidge, x);
                const int depth = y - far;
                const int snowLine = (33 - far) / 2 + (bayer(x, y) % 3) - 1;
                if (far <= 32 && depth < snowLine)
                    t = lit ? "B5200" : "3747";
                else
                    t = lit ? shade({"793", "932"}, depth * 1000 / 22, x, y) : shade({"792", "3807", "932"}, depth * 1000 / 22, x, y);
            } else if (y < 60) {
                r = Forest;
                t = shade({"699", "3345"}, (y - near) * 1000 / 9, x, y);
            } else if (inEllipse(x, y, 46, 65, 34, 6)) {
                // The lake mirrors the forest at its far shore and the sky further out,
                // with a glittering path under the sun.
                r = Lake;
                t = y <= 61 ? "825" : shade({"826", "813"}, (y - 61) * 1000 / 9, x, y);
                if (y % 2 == 1 && (x * 7 + y * 13) % 11 < 3)
                    t = "775";
                if (y >= 61 && std::abs(x - SunCentre.x()) <= 1 + (y - 60) / 4 && y % 2 == 0)
                    t = std::abs(x - SunCentre.x()) == 0 ? "307" : "3078";
            } else if (y >= 70 && std::abs(x - pathCentre) <= pathHalf) {
                r = Path;
                t = std::abs(x - pathCentre) == pathHalf ? "437" : "738";
            } else {
                r = Meadow;
                t = shade({"704", "703", "702", "699"}, (y - 60) * 1000 / 29, x, y);
            }
            // Pines in front of everything, lit on the sun's side.
            for (const Pine &p : Pines) {
                const int top = p.base - p.height;
                if (y < top || y > p.base)
                    continue;
                if (y > p.base - 3) {
                    if (x == p.x) {
                        r = Trunk;
                        t = "801";
                    }
                    continue;
                }
                const int d = y - top;
                const int half = d * p.spread / (p.height - 3) - (d % 5 == 0 ? 1 : 0);
                if (std::abs(x - p.x) <= half) {
                    r = Tree;
                    t = x > p.x ? "319" : "890";
                }
            }
            region[size_t(y * W + x)] = r;
            s.cells[size_t(y * W + x)] = QString::fromLatin1(t);
        }

    // Quarter stitches round off the frame where it steps.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!s.cell(x, y).isEmpty())
                continue;
            const auto fill = [&](int qx, int qy, int nx, int ny) { s.quarter(qx, qy) = s.cell(nx, ny); };
            const bool r = !s.cell(x + 1, y).isEmpty(), l = !s.cell(x - 1, y).isEmpty();
            const bool d = !s.cell(x, y + 1).isEmpty(), u = !s.cell(x, y - 1).isEmpty();
            if (r && d)
                fill(2 * x + 1, 2 * y + 1, x + 1, y);
            if (l && d)
                fill(2 * x, 2 * y + 1, x - 1, y);
            if (r && u)
                fill(2 * x + 1, 2 * y, x + 1, y);
            if (l && u)
                fill(2 * x, 2 * y, x - 1, y);
        }

    // Outlines in back stitch along the cell edges between two areas: the
    // mountain ridge against the sky, the clouds, the sun, the pines and the
    // lake shore. Edges on one line in one thread are joined into one stitch.
    auto outlineOf = [](Region a, Region b) -> const char * {
        auto is = [&](Region p, Region q) { return (a == p && b == q) || (a == q && b == p); };
        if (a == Outside || b == Outside)
            return nullptr;
        if (is(Mountain, Sky) || is(Mountain, Cloud) || is(Mountain, Sun))
            return "3750";
        if ((a == Tree || a == Trunk) != (b == Tree || b == Trunk))
            return "3799";
        if ((a == Lake) != (b == Lake))
            return "825";
        if (is(Cloud, Sky))
            return "932";
        if (is(Sun, Sky))
            return "740";
        return nullptr;
    };
    std::map<std::pair<QString, int>, std::set<int>> rows, cols;  // (thread, line) -> unit edges
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Region here = regionAt(x, y);
            if (const char *t = outlineOf(here, regionAt(x + 1, y)))
                cols[{QString::fromLatin1(t), x + 1}].insert(y);
            if (const char *t = outlineOf(here, regionAt(x, y + 1)))
                rows[{QString::fromLatin1(t), y + 1}].insert(x);
        }
    auto join = [&](const auto &edges, bool horizontal) {
        for (const auto &[key, units] : edges) {
            int start = -1, prev = -2;
            auto flush = [&] {
                if (start < 0)
                    return;
                const int line = 2 * key.second;
                s.lines.append(horizontal ? SceneLine{QPoint(2 * start, line), QPoint(2 * prev + 2, line), key.first}
                                          : SceneLine{QPoint(line, 2 * start), QPoint(line, 2 * prev + 2), key.first});
            };
            for (int u : units) {
                if (u != prev + 1) {
                    flush();
                    start = u;
                }
                prev = u;
            }
            flush();
        }
    };
    join(rows, true);
    join(cols, false);

    // Birds in the sky: two strokes each, meeting in a point.
    for (const QPoint b : {QPoint(76, 46), QPoint(84, 42), QPoint(92, 38)}) {
        s.lines.append({b, b + QPoint(2, 2), QStringLiteral("3799")});
        s.lines.append({b + QPoint(2, 2), b + QPoint(4, 0), QStringLiteral("3799")});
    }

    // A Rhodes star on the sun, Rhodes blossoms and French-knot flowers in the meadow.
    s.rhodes.append({SunCentre - QPoint(1, 1), 3, false, QStringLiteral("740")});
    Lcg rng{20260601u};
    int blossoms = 0, knots = 0;
    const char *flowers[] = {"321", "3689", "307", "B5200"};
    for (int tries = 0; tries < 4000 && (blossoms < 6 || knots < 48); ++tries) {
        const int x = rng.next(W), y = 62 + rng.next(H - 62);
        const QString colour = QString::fromLatin1(flowers[rng.next(4)]);
        if (regionAt(x, y) != Meadow || regionAt(x + 1, y + 1) != Meadow || regionAt(x + 1, y) != Meadow ||
            regionAt(x, y + 1) != Meadow)
            continue;
        if (blossoms < 6 && y > 74 && (colour == QLatin1String("321") || colour == QLatin1String("3689"))) {
            bool clear = true;
            for (const SceneRhodes &r : s.rhodes)
                clear = clear && (std::abs(r.cell.x() - x) > 3 || std::abs(r.cell.y() - y) > 3);
            if (clear) {
                s.rhodes.append({QPoint(x, y), 2, true, colour});
                ++blossoms;
            }
        } else if (knots < 48) {
            s.knots.append({QPoint(2 * x + 1, 2 * y + 1), colour});
            ++knots;
        }
    }
    return s;
}
