#include "document/color/colorsearch.h"

#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <exception>
#include <mutex>
#include <new>

#include "document/base/numeric.h"
#include "document/base/types.h"
#include "document/color/picturemapping.h"

namespace {

constexpr double NoDistance = DBL_MAX;

// Sort key of the fast distance: the position along the grey axis, where
// thread palettes spread most.
inline double FastKey(TColor c)
{
    return c.red() + 2.0 * c.green() + c.blue();
}

// Lower bound of CIEDE2000 from the a*b* difference: the chroma and hue
// terms together are at least (da^2 + db^2) / SC^2 with SC <= 1 + 0.03375
// (C1 + C2), and the rotation term removes at most sin 60 deg of them.
// Both constants are rounded to the safe side.
constexpr double ChromaBoundFactor = 0.1339;
constexpr double ChromaBoundSC = 0.034;

// Lower bound from the hue difference alone: dH'^2 >= (v1 x v2)^2 / (C1 C2)
// for the a*b* vectors v (the a stretch of G cancels), SH <= 1 + 0.015 * 1.58
// * 0.75 (C1 + C2), and c^2 + h^2 - |RT c h| >= (1 - RT^2 / 4) h^2 >= h^2 / 4.
constexpr double HueBoundFactor = 0.2499;
constexpr double HueBoundSH = 0.0178;

inline TColor PixelAt(const uchar *p)
{
    return TColor(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16));
}

inline void SetPixelAt(uchar *p, TColor c)
{
    p[0] = uchar(c.red());
    p[1] = uchar(c.green());
    p[2] = uchar(c.blue());
}

void To24Bit(QImage &image)
{
    if (!image.isNull() && image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
}

// Each distinct colour of the picture is searched once, on the pool; then
// every row is written from those answers.
double RecolorParallel(QImage &input, QImage &output, const TColorList &palette, TColorDistance kind)
{
    To24Bit(input);
    if (input.isNull() || input.width() <= 0 || input.height() <= 0) {
        output = QImage();
        return 0;
    }
    const TPictureColorIndex index = IndexPictureColors(input);
    const TColorAnswers answers = SearchColors(index.Colors, palette, kind);
    return RecolorByAnswers(index, answers, palette, output, nullptr);
}

void MapParallel(const TColorList &colors, const TColorList &palette, TColorMap &mapped, TColorDistance kind)
{
    mapped.clear();
    // Each distinct colour is searched once.
    TColorList distinct;
    QSet<TColor> seen;
    for (const TColor &c : colors)
        if (!seen.contains(c)) {
            seen.insert(c);
            distinct.append(c);
        }
    TNearestColorFinder finder(palette, kind);
    finder.UseCellCandidates();
    std::vector<TColor> nearest(size_t(distinct.size()));
    colorwork::ParallelRanges(int(distinct.size()), colorwork::ChunkSize(int(distinct.size())), [&](int b, int e) {
        int hint = -1;
        for (int i = b; i < e; ++i) {
            const int idx = finder.nearestIndex(distinct[i], nullptr, hint);
            if (idx >= 0)
                hint = idx;
            nearest[size_t(i)] = idx >= 0 ? palette[idx] : TColor(0);
        }
    });
    for (qsizetype i = 0; i < distinct.size(); ++i)
        mapped.add(distinct[i], nearest[size_t(i)]);
}

void MapList(const TColorList &colors, const TColorList &palette, TColorList &result, TColorDistance kind)
{
    result.clear();
    const TNearestColorFinder finder(palette, kind);
    QSet<TColor> present;
    for (const TColor &c : colors) {
        const TColor n = finder.nearest(c);
        if (!present.contains(n)) {
            present.insert(n);
            result.append(n);
        }
    }
}

void NearestSorted(TColor color, const TColorList &palette, QList<TColorCandidate> &result, TColorDistance kind)
{
    const TColorLAB lab = ColorToLab(color);
    QList<TColorCandidate> all;
    all.reserve(palette.size());
    for (const TColor &p : palette)
        all.append({p, kind == TColorDistance::DE20 ? DeltaE2000(lab, ColorToLab(p)) : ColorDistanceFast(color, p)});
    std::stable_sort(all.begin(), all.end(), [](const TColorCandidate &a, const TColorCandidate &b) { return a.second < b.second; });
    result.clear();
    constexpr int Wanted = 50;
    for (qsizetype i = 0; i < std::min<qsizetype>(all.size(), Wanted); ++i)
        result.append(all[i]);
    while (result.size() < Wanted)
        result.append({color, 0.0});
}

}  // namespace

// ---------------------------------------------------------------------------

TNearestColorFinder::TNearestColorFinder(const TColorList &Palette, TColorDistance Distance)
    : m_palette(Palette), m_distance(Distance)
{
    if (Distance == TColorDistance::DE20) {
        m_sorted.reserve(size_t(Palette.size()));
        m_lab.reserve(size_t(Palette.size()));
    } else {
        m_fast.reserve(size_t(Palette.size()));
    }
    for (int i = 0; i < Palette.size(); ++i) {
        Entry e{};
        e.index = i;
        if (Distance == TColorDistance::DE20) {
            const TColorLAB lab = ColorToLab(Palette[i]);
            m_lab.push_back(lab);
            e.L = lab.L;
            e.A = lab.A;
            e.B = lab.B;
            e.C = std::sqrt(lab.A * lab.A + lab.B * lab.B);
            e.key = lab.L;
            SetHueArc(e);
            m_sorted.push_back(e);
        } else {
            const TColor c = Palette[i];
            m_fast.push_back({FastKey(c), double(c.red()), double(c.green()), double(c.blue()), i});
        }
    }
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
    std::stable_sort(m_fast.begin(), m_fast.end(), [](const FastEntry &a, const FastEntry &b) { return a.key < b.key; });
}

int TNearestColorFinder::nearestIndex(TColor Color, double *Distance, int Hint, bool *Unique) const
{
    if (m_palette.isEmpty()) {
        if (Distance)
            *Distance = NoDistance;
        if (Unique)
            *Unique = false;
        return -1;
    }
    if (Hint < 0 || Hint >= m_palette.size())
        Hint = -1;
    return m_distance == TColorDistance::DE20 ? nearestDE20(Color, Distance, Hint, Unique)
                                              : nearestFast(Color, Distance, Hint, Unique);
}

TColor TNearestColorFinder::nearest(TColor Color, double *Distance) const
{
    const int i = nearestIndex(Color, Distance);
    return i >= 0 ? m_palette[i] : TColor(0);
}

double TNearestColorFinder::distance(TColor Color, int Index) const
{
    if (m_distance == TColorDistance::DE20)
        return DeltaE2000(ColorToLab(Color), m_lab[size_t(Index)]);
    return ColorDistanceFast(Color, m_palette[Index]);
}

// ---- CIEDE2000 lower bounds --------------------------------------------------
//
// With l, c, h the weighted lightness, chroma and hue differences, CIEDE2000
// is sqrt(l^2 + c^2 + h^2 + RT c h). The search computes the pair's SL, SC,
// chroma and the size of the hue difference exactly (no angles needed:
// dH'^2 = |(da', db)|^2 - dC'^2), bounds SH by the range of T, and bounds |RT|
// by RC sin(2 dTheta) at the mean hue nearest to 275 deg that the two
// colours' hue arcs allow. The smallest value of c^2 + h^2 - |RT| |c h| over
// the allowed h then gives a lower bound of the distance.

namespace {

constexpr double TMin = 0.36, TMax = 1.58;  // T lies in 0.362 .. 1.573 for every hue
constexpr double BoundSafety = 1 - 1e-6;    // covers rounding between the bound and the distance
constexpr double Deg = 3.14159265358979323846 / 180;

double HueOf(double a, double b)
{
    if (a == 0 && b == 0)
        return 0;
    double h = std::atan2(b, a) / Deg;
    return h < 0 ? h + 360 : h;
}

double Pow7(double x)
{
    const double x2 = x * x, x3 = x2 * x;
    return x3 * x3 * x;
}

constexpr double Pow25To7 = 6103515625.0;

// The largest |RT| / RC the pair's mean hue allows: sin(2 dTheta) grows with
// dTheta, which peaks at 275 deg.
constexpr double WorstRotation = 0.86602540378443871;  // sin 60 deg: dTheta is at most 30 deg

double WeightSL(double Lm)
{
    const double x2 = (Lm - 50) * (Lm - 50);
    return 1 + 0.015 * x2 / std::sqrt(20 + x2);
}

double WeightRC(double Cm)
{
    const double c7 = Pow7(Cm);
    return 2 * std::sqrt(c7 / (c7 + Pow25To7));
}

// The weights of a bound taken from tables instead of roots, powers and
// exponentials: each entry is the weight's extreme over its whole step, on
// the side that keeps a lower bound below the distance.
class BoundTables {
public:
    static const BoundTables &Instance()
    {
        static const BoundTables tables;
        return tables;
    }
    // 1 / SL at least, for a mean lightness of the pair.
    double InverseSL(double Lm) const
    {
        const double i = Lm * LSteps;
        return i >= 0 && i < double(m_inverseSL.size()) ? m_inverseSL[size_t(i)] : 1 / colorspace::MaxSL;
    }
    // RC at most, for an upper bound of the pair's mean chroma.
    double RC(double Cm) const
    {
        const double i = Cm * CSteps;
        return i >= 0 && i < double(m_rc.size()) ? m_rc[size_t(i)] : 2.0;
    }
    // sin(2 dTheta) at most, for a mean hue at least Dist degrees from 275.
    double Rotation(double Dist) const
    {
        const double i = Dist * HSteps;
        return i >= 0 && i < double(m_rotation.size()) ? m_rotation[size_t(i)] : m_rotation.back();
    }
    // The largest |RT| / RC of a pair whose hues lie on the two arcs (start
    // and width in degrees).
    double ArcRotation(double s1, double w1, double s2, double w2) const
    {
        // Bring the second arc within half a turn of the first.
        const double mid = (s2 + w2 / 2) - (s1 + w1 / 2);
        s2 -= 360 * std::floor((mid + 180) / 360);
        const double dLo = s2 - (s1 + w1), dHi = s2 + w2 - s1;
        if (dLo <= -179 || dHi >= 179)
            return WorstRotation;  // the mean hue could flip by half a turn
        const double lo = (s1 + s2) / 2, hi = (s1 + w1 + s2 + w2) / 2;
        double dist = 1e9;
        for (int k = -2; k <= 2; ++k) {
            const double centre = 275 + 360.0 * k;
            dist = std::min(dist, centre < lo ? lo - centre : (centre > hi ? centre - hi : 0.0));
        }
        return Rotation(dist);
    }
    // The same for whole hue sectors, read from a table: for a colour whose
    // arc covers the sectors First .. Last (Last may pass 360 deg), the
    // largest rotation with a colour of each sector.
    static constexpr int Sectors = 72;
    static constexpr double SectorWidth = 360.0 / Sectors;
    static constexpr int MaxSpan = 4;  // the arcs are at most 11.6 deg wide
    const double *SectorRotations(int First, int Last) const
    {
        const int span = Last - First;
        if (span < 0 || span >= MaxSpan)
            return m_worstRow.data();
        return m_sectorRotation.data() + size_t((span * Sectors + First % Sectors) * Sectors);
    }

private:
    // Steps of powers of two, so that scaling to an index is exact.
    static constexpr double LSteps = 16, CSteps = 4, HSteps = 8;

    BoundTables()
    {
        // SL falls to 50 and grows after it: its largest value in a step lies at one end.
        for (size_t i = 0; i < m_inverseSL.size(); ++i)
            m_inverseSL[i] = 1 / (std::max(WeightSL(double(i) / LSteps), WeightSL(double(i + 1) / LSteps)) * (1 + 1e-9));
        // RC grows with the chroma.
        for (size_t i = 0; i < m_rc.size(); ++i)
            m_rc[i] = std::min(2.0, WeightRC(double(i + 1) / CSteps) * (1 + 1e-9));
        // dTheta shrinks away from 275 deg, and sin(2 dTheta) with it.
        for (size_t i = 0; i < m_rotation.size(); ++i) {
            const double x = double(i) / HSteps / 25;
            m_rotation[i] = std::min(WorstRotation, std::sin(2 * 30 * std::exp(-(x * x)) * Deg) * (1 + 1e-9));
        }
        std::array<double, Sectors * Sectors> pair{};
        for (int a = 0; a < Sectors; ++a)
            for (int b = 0; b < Sectors; ++b)
                pair[size_t(a * Sectors + b)] = ArcRotation(a * SectorWidth, SectorWidth, b * SectorWidth, SectorWidth);
        for (int span = 0; span < MaxSpan; ++span)
            for (int first = 0; first < Sectors; ++first) {
                double *row = m_sectorRotation.data() + size_t((span * Sectors + first) * Sectors);
                for (int a = first; a <= first + span; ++a)
                    for (int b = 0; b < Sectors; ++b)
                        row[b] = std::max(row[b], pair[size_t((a % Sectors) * Sectors + b)]);
            }
        m_worstRow.fill(WorstRotation);
    }

    std::array<double, 100 * 16 + 1> m_inverseSL;
    std::array<double, 256 * 4> m_rc;
    std::array<double, 180 * 8 + 1> m_rotation;
    std::array<double, MaxSpan * Sectors * Sectors> m_sectorRotation{};
    std::array<double, Sectors> m_worstRow;
};

}  // namespace

void TNearestColorFinder::SetHueArc(Entry &e)
{
    // a' = (1 + G) a with G in 0 .. 0.5 for every pair.
    const double h0 = HueOf(e.A, e.B), h1 = HueOf(1.5 * e.A, e.B);
    double d = h1 - h0;
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    e.hueStart = d < 0 ? h0 + d : h0;
    e.hueWidth = std::abs(d) + 1e-6;
    e.hueStart -= 0.5e-6;
    const int first = int(std::floor(e.hueStart / BoundTables::SectorWidth));
    const int last = int(std::floor((e.hueStart + e.hueWidth) / BoundTables::SectorWidth));
    e.sectorFirst = (first % BoundTables::Sectors + BoundTables::Sectors) % BoundTables::Sectors;
    e.sectorLast = e.sectorFirst + std::clamp(last - first, 0, BoundTables::Sectors - 1);
}

bool TNearestColorFinder::MayBeat(const Entry &q, const Entry &e, double bestSq, double sectorRotation)
{
    const double Cm7 = Pow7((q.C + e.C) / 2);
    const double G = 0.5 * (1 - std::sqrt(Cm7 / (Cm7 + Pow25To7)));
    const double a1 = (1 + G) * q.A, a2 = (1 + G) * e.A;
    const double Cp1 = std::sqrt(a1 * a1 + q.B * q.B), Cp2 = std::sqrt(a2 * a2 + e.B * e.B);
    const double dC = Cp2 - Cp1, da = a2 - a1, db = e.B - q.B;
    const double dH = std::sqrt(std::max(0.0, da * da + db * db - dC * dC));
    const double Cpm = (Cp1 + Cp2) / 2;
    const double l = (e.L - q.L) / WeightSL((q.L + e.L) / 2);
    const double c = std::abs(dC) / (1 + 0.045 * Cpm);
    const double hLo = dH / (1 + 0.015 * Cpm * TMax), hHi = dH / (1 + 0.015 * Cpm * TMin);
    if (c == 0 || dH == 0)
        return (l * l + c * c + hLo * hLo) * BoundSafety <= bestSq;
    const auto bound = [&](double R) {
        const double h = std::clamp(R * c / 2, hLo, hHi);
        return (l * l + c * c + h * h - R * c * h) * BoundSafety;
    };
    // First with the largest RC any pair can have and the rotation of the
    // two hue sectors, which need no further roots or angles.
    if (bound(2 * sectorRotation) > bestSq)
        return false;
    return bound(WeightRC(Cpm) * BoundTables::Instance().ArcRotation(q.hueStart, q.hueWidth, e.hueStart, e.hueWidth)) <= bestSq;
}

// Both searches visit the palette outward from the colour's key, taking the
// closer side next. An entry at exactly the best distance is still measured,
// so the earliest palette entry wins ties.
int TNearestColorFinder::nearestDE20(TColor Color, double *Distance, int Hint, bool *Unique) const
{
    const TColorLAB lab = ColorToLab(Color);
    Entry q{};
    q.L = lab.L;
    q.A = lab.A;
    q.B = lab.B;
    q.C = std::sqrt(lab.A * lab.A + lab.B * lab.B);
    SetHueArc(q);
    int best = -1;
    double bestD = NoDistance;
    bool tied = false;  // another entry measured at exactly bestD
    const auto consider = [&](int idx) {
        const double d = DeltaE2000(lab, m_lab[size_t(idx)]);
        if (d < bestD) {
            bestD = d;
            best = idx;
            tied = false;
        } else if (d == bestD) {
            tied = true;
            best = std::min(best, idx);
        }
    };
    if (Hint >= 0)
        consider(Hint);

    const BoundTables &tables = BoundTables::Instance();
    // The largest rotation of a pair with this colour, by the other colour's hue sector.
    const double *sectorRotation = tables.SectorRotations(q.sectorFirst, q.sectorLast);
    // The rotation bound below with the largest rotation of any sector and
    // the largest RC: for most colours, whose hue lies far from 275 deg, it
    // already rules out most entries before their own sectors are read.
    const double leastKeep = 1 - *std::max_element(sectorRotation, sectorRotation + BoundTables::Sectors);
    // An entry that passes the cheap bounds is measured. The bounds take
    // dl, a lower bound of the pair's lightness term, as their lightness term.
    const auto visit = [&](const Entry &e, double dl, double bestSq) {
        if (e.index == Hint)
            return;
        // Compared without dividing: what the chroma and hue terms may still
        // take, scaled by the weights the bounds would divide by.
        const double da = e.A - q.A, db = e.B - q.B, ab = da * da + db * db;
        const double sum = q.C + e.C;
        const double sc = 1 + ChromaBoundSC * sum, sc2 = sc * sc;
        const double rest = (bestSq - dl * dl * BoundSafety) * sc2;
        if (leastKeep * ab * BoundSafety > rest)
            return;
        const double room = bestSq - dl * dl;
        const bool chromaFar = ChromaBoundFactor * ab > room * sc2;
        const double cross = q.A * e.B - q.B * e.A, cc = q.C * e.C;
        const double sh = 1 + HueBoundSH * sum;
        const bool hueFar = cc > 0 && HueBoundFactor * cross * cross > room * cc * sh * sh;
        // The rotation term takes much from the chroma and hue terms only
        // where the pair's mean hue may lie near 275 deg: |RT c h| is at
        // most |RT| (c^2 + h^2) / 2, SH stays below SC, and a' stretches a.
        double rotation = 0;
        for (int s = e.sectorFirst; s <= e.sectorLast; ++s)
            rotation = std::max(rotation, sectorRotation[s % BoundTables::Sectors]);
        const double keep = 1 - tables.RC(0.75 * sum) * rotation / 2;
        const bool rotationFar = keep * ab * BoundSafety > rest;
        // One branch for the three: which of them decides is hard to foresee.
        if (chromaFar | hueFar | rotationFar)
            return;
        if (MayBeat(q, e, bestSq, rotation))
            consider(e.index);
    };
    // Up the lightness, then down, from the colour's own lightness; each
    // side stops at its first entry whose lightness term alone exceeds the
    // best distance: the later ones differ more. The term is the pair's own,
    // |dL| / SL at the pair's mean lightness (read from the table, on the
    // safe side), and its exact value only grows along each side: SL rises
    // by less than 0.008 per unit of lightness, so |dL| / SL with |dL| <= 100
    // and SL >= 1 still increases. (Taking the largest SL of the whole side
    // instead, up to 1.37 times the pair's own for a colour of mid lightness,
    // made the window that much wider. Sweeping one side at a time keeps the
    // loop predictable; the hint usually brings the best distance close to
    // its end from the start.)
    const auto lightnessTerm = [&](const Entry &e) {
        return std::abs(e.L - q.L) * tables.InverseSL((q.L + e.L) / 2);
    };
    const qsizetype n = qsizetype(m_sorted.size());
    const qsizetype first = std::lower_bound(m_sorted.begin(), m_sorted.end(), q.L,
                                             [](const Entry &e, double v) { return e.key < v; })
                            - m_sorted.begin();
    for (qsizetype i = first; i < n; ++i) {
        const Entry &e = m_sorted[size_t(i)];
        const double dl = lightnessTerm(e), bestSq = bestD * bestD;
        if (dl * dl > bestSq)
            break;
        visit(e, dl, bestSq);
    }
    for (qsizetype i = first - 1; i >= 0; --i) {
        const Entry &e = m_sorted[size_t(i)];
        const double dl = lightnessTerm(e), bestSq = bestD * bestD;
        if (dl * dl > bestSq)
            break;
        visit(e, dl, bestSq);
    }
    if (Distance)
        *Distance = bestD;
    if (Unique)
        *Unique = !tied;
    return best;
}

// The candidate lists of the cells, each built by the first query that
// lands in its cell and then shared by every thread. A cell's list is
// chosen from the list of the coarse cell around it (32 x 32 x 32 colours)
// rather than from the whole palette: the bounds over a smaller box are
// tighter on both sides, so no entry the coarse cell leaves out could pass
// for the small one, and the entry that sets the small cell's limit always
// passes for the coarse one. The lists come out the same, for a fraction
// of the work.
class TNearestColorFinder::FastCells {
public:
    static constexpr int Shift = 3;  // cells of 8 x 8 x 8 colours
    static constexpr int Side = 256 >> Shift;
    static constexpr int Count = Side * Side * Side;
    static constexpr int CoarseShift = 5;  // coarse cells of 32 x 32 x 32 colours
    static constexpr int CoarseSide = 256 >> CoarseShift;
    static constexpr int CoarseCount = CoarseSide * CoarseSide * CoarseSide;

    FastCells() : m_lists(Count), m_coarse(CoarseCount) {}
    ~FastCells()
    {
        for (auto &list : m_lists)
            delete list.load(std::memory_order_relaxed);
        for (auto &list : m_coarse)
            delete list.load(std::memory_order_relaxed);
    }
    FastCells(const FastCells &) = delete;
    FastCells &operator=(const FastCells &) = delete;

    static int CellOf(TColor c)
    {
        return (c.red() >> Shift) | ((c.green() >> Shift) << 5) | ((c.blue() >> Shift) << 10);
    }

    const std::vector<FastEntry> &Candidates(int cell, const TColorList &palette)
    {
        return Lazy(m_lists[size_t(cell)], [&] {
            const int r = cell & (Side - 1), g = (cell >> 5) & (Side - 1), b = (cell >> 10) & (Side - 1);
            constexpr int Down = CoarseShift - Shift;
            const std::vector<int> &around =
                Coarse((r >> Down) | ((g >> Down) << 3) | ((b >> Down) << 6), palette);
            const std::vector<int> chosen = Choose(r << Shift, g << Shift, b << Shift, 1 << Shift, around, palette);
            std::vector<FastEntry> list;
            list.reserve(chosen.size());
            for (const int i : chosen) {
                const TColor p = palette[i];
                list.push_back({0, double(p.red()), double(p.green()), double(p.blue()), i});
            }
            return list;
        });
    }

private:
    // The slot's list, built by the first caller; a thread that loses the
    // race to store its own takes the winner's, which is the same.
    template <typename List, typename Make>
    static const List &Lazy(std::atomic<const List *> &slot, Make make)
    {
        if (const List *known = slot.load(std::memory_order_acquire))
            return *known;
        auto *built = new List(make());
        const List *expected = nullptr;
        if (!slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel, std::memory_order_acquire)) {
            delete built;
            return *expected;
        }
        return *built;
    }

    const std::vector<int> &Coarse(int cell, const TColorList &palette)
    {
        return Lazy(m_coarse[size_t(cell)], [&] {
            std::vector<int> all(size_t(palette.size()));
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = int(i);
            const int side = 1 << CoarseShift;
            return Choose((cell & 7) * side, ((cell >> 3) & 7) * side, ((cell >> 6) & 7) * side, side, all, palette);
        });
    }

    // Of the entries From (in palette order), every one whose distance to
    // some colour of the box may be no larger than the smallest distance
    // that some entry keeps to all of them, in palette order. The bounds
    // take each term of the radicand at its smallest or largest over the
    // box; the margins cover rounding, so an entry left out is farther than
    // the nearest for every colour of the box and can neither win nor tie.
    static std::vector<int> Choose(int r, int g, int b, int side, const std::vector<int> &from,
                                   const TColorList &palette)
    {
        const double r0 = r, g0 = g, b0 = b;
        const double r1 = r0 + side - 1, g1 = g0 + side - 1, b1 = b0 + side - 1;
        thread_local std::vector<double> lower;
        lower.resize(from.size());
        double upperBest = NoDistance;
        const auto gap = [](double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0); };
        const auto reach = [](double v, double lo, double hi) { return std::max(std::abs(v - lo), std::abs(v - hi)); };
        for (size_t k = 0; k < from.size(); ++k) {
            const TColor p = palette[from[k]];
            const double pr = p.red(), pg = p.green(), pb = p.blue();
            const double rmLo = (r0 + pr) / 2, rmHi = (r1 + pr) / 2;
            const double dRlo = gap(pr, r0, r1), dGlo = gap(pg, g0, g1), dBlo = gap(pb, b0, b1);
            const double dRhi = reach(pr, r0, r1), dGhi = reach(pg, g0, g1), dBhi = reach(pb, b0, b1);
            lower[k] = (2 + rmLo / 256) * dRlo * dRlo + 4 * dGlo * dGlo + (2 + (255 - rmHi) / 256) * dBlo * dBlo;
            const double upper =
                (2 + rmHi / 256) * dRhi * dRhi + 4 * dGhi * dGhi + (2 + (255 - rmLo) / 256) * dBhi * dBhi;
            upperBest = std::min(upperBest, upper);
        }
        const double limit = upperBest * (1 + 1e-9) + 1e-9;
        size_t kept = 0;
        for (size_t k = 0; k < from.size(); ++k)
            kept += lower[k] <= limit ? 1 : 0;
        std::vector<int> chosen;
        chosen.reserve(kept);
        for (size_t k = 0; k < from.size(); ++k)
            if (lower[k] <= limit)
                chosen.push_back(from[k]);
        return chosen;
    }

    colorwork::LargeVector<std::atomic<const std::vector<FastEntry> *>> m_lists;
    colorwork::LargeVector<std::atomic<const std::vector<int> *>> m_coarse;
};

void TNearestColorFinder::UseCellCandidates()
{
    if (m_distance == TColorDistance::Fast && !m_palette.isEmpty() && !m_cells)
        m_cells = std::make_shared<FastCells>();
}

int TNearestColorFinder::nearestFastInCell(TColor Color, double *Distance, bool *Unique) const
{
    const std::vector<FastEntry> &candidates = m_cells->Candidates(FastCells::CellOf(Color), m_palette);
    int best = -1;
    double bestD = NoDistance;
    double bestSq = NoDistance;
    bool tied = false;
    const double r1 = Color.red(), g1 = Color.green(), b1 = Color.blue();
    // In palette order, so the earliest entry keeps a tie; the radicand and
    // the root as in the full search below.
    for (const FastEntry &e : candidates) {
        const double rm = (r1 + e.r) / 2.0;
        const double dR = e.r - r1, dG = e.g - g1, dB = e.b - b1;
        const double sq = (2 + rm / 256) * dR * dR + 4 * dG * dG + (2 + (255 - rm) / 256) * dB * dB;
        if (sq > bestSq * (1 + 1e-9))
            continue;
        const double d = std::sqrt(sq) / 10;
        if (d < bestD) {
            bestD = d;
            bestSq = sq;
            best = e.index;
            tied = false;
        } else if (d == bestD) {
            tied = true;
        }
    }
    if (Distance)
        *Distance = bestD;
    if (Unique)
        *Unique = !tied;
    return best;
}

int TNearestColorFinder::nearestFast(TColor Color, double *Distance, int Hint, bool *Unique) const
{
    if (m_cells)
        return nearestFastInCell(Color, Distance, Unique);
    int best = -1;
    double bestD = NoDistance;
    double bestSq = NoDistance;  // the radicand of bestD
    bool tied = false;
    const double r1 = Color.red(), g1 = Color.green(), b1 = Color.blue();
    // The radicand is the one ColorDistanceFast takes the root of, term for
    // term, so the root is taken only where it can decide: a radicand clearly
    // above the best one gives a larger distance however the root rounds.
    const auto consider = [&](int idx, double pr, double pg, double pb) {
        const double rm = (r1 + pr) / 2.0;
        const double dR = pr - r1, dG = pg - g1, dB = pb - b1;
        const double sq = (2 + rm / 256) * dR * dR + 4 * dG * dG + (2 + (255 - rm) / 256) * dB * dB;
        if (sq > bestSq * (1 + 1e-9))
            return;
        const double d = std::sqrt(sq) / 10;
        if (d < bestD) {
            bestD = d;
            bestSq = sq;
            best = idx;
            tied = false;
        } else if (d == bestD) {
            tied = true;
            best = std::min(best, idx);
        }
    };
    if (Hint >= 0) {
        const TColor h = m_palette[Hint];
        consider(Hint, h.red(), h.green(), h.blue());
    }

    const double g = FastKey(Color);
    const qsizetype n = qsizetype(m_fast.size());
    qsizetype hi = std::lower_bound(m_fast.begin(), m_fast.end(), g,
                                    [](const FastEntry &e, double v) { return e.key < v; })
                   - m_fast.begin();
    qsizetype lo = hi - 1;
    while (lo >= 0 || hi < n) {
        const bool takeHi = lo < 0 || (hi < n && m_fast[size_t(hi)].key - g <= g - m_fast[size_t(lo)].key);
        const FastEntry &e = takeHi ? m_fast[size_t(hi++)] : m_fast[size_t(lo--)];
        // The red and blue weights are at least 2, so 100 d^2 is at least
        // 2 dR^2 + 4 dG^2 + 2 dB^2, which bounds (dR + 2 dG + dB)^2 / 2 from
        // above (projection onto the grey axis). The margin covers rounding,
        // so an entry at exactly the best distance is still measured.
        const double dk = e.key - g;
        if (dk * dk / 2 > 100 * bestD * bestD * (1 + 1e-9) + 1e-9)
            break;
        if (e.index != Hint)
            consider(e.index, e.r, e.g, e.b);
    }
    if (Distance)
        *Distance = bestD;
    if (Unique)
        *Unique = !tied;
    return best;
}

// ---------------------------------------------------------------------------

TColor FindNearestColorDE20(TColor Color, const TColorList &Palette)
{
    return TNearestColorFinder(Palette, TColorDistance::DE20).nearest(Color);
}

TColor FindNearestColorFast(TColor Color, const TColorList &Palette)
{
    return TNearestColorFinder(Palette, TColorDistance::Fast).nearest(Color);
}

void MapColorListToPaletteDE20(const TColorList &Colors, const TColorList &Palette, TColorList &Result)
{
    MapList(Colors, Palette, Result, TColorDistance::DE20);
}

void MapColorListToPaletteFast(const TColorList &Colors, const TColorList &Palette, TColorList &Result)
{
    MapList(Colors, Palette, Result, TColorDistance::Fast);
}

void MapColorsToPaletteColorsMTdE20(const TColorList &ColorList, const TColorList &FullPalette, TColorMap &MappedColors)
{
    MapParallel(ColorList, FullPalette, MappedColors, TColorDistance::DE20);
}

void MapColorsToPaletteColorsMTfast(const TColorList &ColorList, const TColorList &FullPalette, TColorMap &MappedColors)
{
    MapParallel(ColorList, FullPalette, MappedColors, TColorDistance::Fast);
}

void FindNearestColorsSortedDE20(TColor Color, const TColorList &Palette, QList<TColorCandidate> &Result)
{
    NearestSorted(Color, Palette, Result, TColorDistance::DE20);
}

void FindNearestColorsSortedFast(TColor Color, const TColorList &Palette, QList<TColorCandidate> &Result)
{
    NearestSorted(Color, Palette, Result, TColorDistance::Fast);
}

double ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(QImage &BitmapInput, QImage &BitmapOutput, const TColorList &Palette)
{
    return RecolorParallel(BitmapInput, BitmapOutput, Palette, TColorDistance::DE20);
}

double ReplaceBitmapColorsColorPaletteListScanLineMTfastOut(QImage &BitmapInput, QImage &BitmapOutput, const TColorList &Palette)
{
    return RecolorParallel(BitmapInput, BitmapOutput, Palette, TColorDistance::Fast);
}

TColor32 FindNearestPaletteColor(TColor32 Color, const OrderedDict<TColor32, TColorInfo> &Palette, int SeriesMarker,
                                 std::vector<double> *Deltas)
{
    const TColor c(Color.value & 0x00FFFFFFu);
    bool found = false;
    TColor32 best;
    double bestD = NoDistance;
    for (const auto &[key, info] : Palette) {
        if (SeriesMarker != -1 && info.colorSeriesMarker != -1 && info.colorSeriesMarker != SeriesMarker)
            continue;
        const double d = ColorDistanceFast(c, TColor(key.value & 0x00FFFFFFu));
        if (d == 0)
            return key;
        if (d < bestD) {
            bestD = d;
            best = key;
            found = true;
        }
    }
    if (!found)
        return TColor32(0xFF000000u);
    if (Deltas)
        Deltas->push_back(bestD);
    return best;
}

void SortColorsByFrequency(const TColorCounts &Counts, QList<TColorCount> &Result, bool FromLowToHigh)
{
    QList<TColorCount> pairs;
    pairs.reserve(Counts.size());
    for (const auto &item : Counts)
        pairs.append(item);
    std::stable_sort(pairs.begin(), pairs.end(), [FromLowToHigh](const TColorCount &a, const TColorCount &b) {
        return FromLowToHigh ? a.second < b.second : a.second > b.second;
    });
    Result = pairs;
}

void GetMostImportantColors(const TColorCounts &Counts, int PixelCount, TColorList &ImportantColors,
                            TColorList &TopColors, int MaxColors)
{
    ImportantColors.clear();
    TopColors.clear();
    QList<TColorCount> byCount;
    SortColorsByFrequency(Counts, byCount, false);

    const qsizetype n = MaxColors >= 1 ? MaxColors : Counts.size();
    for (qsizetype i = 0; i < std::min(n, byCount.size()); ++i)
        TopColors.append(byCount[i].first);

    const qint64 minCount = num::Round(PixelCount / 500.0);
    QList<std::pair<TColor, qint64>> qualifying;
    for (const TColorCount &cc : byCount)
        if (cc.second >= minCount) {
            const TColor c = cc.first;
            qualifying.append({c, num::Round((299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000.0)});
        }
    std::stable_sort(qualifying.begin(), qualifying.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    const qsizetype k = num::Round(0.05 * double(n));
    const qsizetype m = std::min(k, qualifying.size());
    for (qsizetype i = qualifying.size() - m; i < qualifying.size(); ++i)
        ImportantColors.append(qualifying[i].first);
    for (qsizetype i = 0; i < m; ++i)
        ImportantColors.append(qualifying[i].first);
}

void AddMissingColors(TColorList &Target, const TColorList &Source)
{
    QSet<TColor> present(Target.cbegin(), Target.cend());
    for (const TColor &c : Source)
        if (!present.contains(c)) {
            present.insert(c);
            Target.append(c);
        }
}

void AddColorsUpToMax(TColorList &Target, const TColorList &Source, int Max)
{
    QSet<TColor> present(Target.cbegin(), Target.cend());
    for (const TColor &c : Source) {
        if (Target.size() >= Max)
            break;
        if (!present.contains(c)) {
            present.insert(c);
            Target.append(c);
        }
    }
}

bool AllColorsInPalette(const TColorCounts &Counts, const TColorList &Palette)
{
    const QSet<TColor> palette(Palette.cbegin(), Palette.cend());
    for (const auto &item : Counts)
        if (!palette.contains(item.first))
            return false;
    return true;
}

bool AllColorsInPalette(const TColorList &Colors, const TColorList &Palette)
{
    const QSet<TColor> palette(Palette.cbegin(), Palette.cend());
    for (const TColor &c : Colors)
        if (!palette.contains(c))
            return false;
    return true;
}

bool RecolorBitmapByColorMap(QImage &Bitmap, const TColorMap &ColorMap, TColorCounts &Counts)
{
    To24Bit(Bitmap);
    bool complete = true;
    for (int y = 0; y < Bitmap.height(); ++y) {
        uchar *row = Bitmap.scanLine(y);
        for (int x = 0; x < Bitmap.width(); ++x) {
            uchar *p = row + 3 * x;
            const TColor *image = ColorMap.find(PixelAt(p));
            if (!image) {
                complete = false;
                continue;
            }
            SetPixelAt(p, *image);
            if (int *count = Counts.find(*image))
                ++*count;
            else
                Counts.add(*image, 1);
        }
    }
    return complete;
}

void CountBitmapColors(QImage &Bitmap, TColorCounts &Counts)
{
    To24Bit(Bitmap);
    Counts.clear();
    // Counted by position in the list of distinct colours, then handed over
    // in the order first met: one dictionary entry per colour, not per pixel.
    const std::vector<quint32> distinct = colorwork::DistinctPixels(Bitmap);
    if (distinct.empty())
        return;
    const colorwork::ColorIndex index(distinct);
    std::vector<int> counts(distinct.size());
    for (int y = 0; y < Bitmap.height(); ++y) {
        const uchar *row = Bitmap.constScanLine(y);
        quint32 last = 0xFFFFFFFFu;
        int lastIndex = 0;
        for (int x = 0; x < Bitmap.width(); ++x) {
            const quint32 c = PixelAt(row + 3 * x).value;
            if (c != last) {
                last = c;
                lastIndex = index.at(c);
            }
            ++counts[size_t(lastIndex)];
        }
    }
    for (size_t i = 0; i < distinct.size(); ++i)
        Counts.add(TColor(distinct[i]), counts[i]);
}

void GetBitmapUniqueColors(QImage &Bitmap, TColorList &Colors)
{
    To24Bit(Bitmap);
    if (Colors.isEmpty()) {
        const std::vector<quint32> distinct = colorwork::DistinctPixels(Bitmap);
        Colors.reserve(qsizetype(distinct.size()));
        for (const quint32 c : distinct)
            Colors.append(TColor(c));
        return;
    }
    QSet<TColor> present(Colors.cbegin(), Colors.cend());
    for (int y = 0; y < Bitmap.height(); ++y) {
        const uchar *row = Bitmap.constScanLine(y);
        for (int x = 0; x < Bitmap.width(); ++x) {
            const TColor c = PixelAt(row + 3 * x);
            if (!present.contains(c)) {
                present.insert(c);
                Colors.append(c);
            }
        }
    }
}

void SetBitmap32Alpha(QImage &Bitmap, quint8 Alpha)
{
    if (Bitmap.isNull())
        return;
    if (Bitmap.format() != QImage::Format_ARGB32)
        Bitmap.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | (quint32(Alpha) << 24);
    }
}

void Bitmap32ToBitmap(const QImage &Source, QImage &Dest)
{
    if (Source.isNull()) {
        Dest = QImage();
        return;
    }
    const QImage src = Source.format() == QImage::Format_ARGB32 ? Source : Source.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.width(), src.height(), QImage::Format_RGB888);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *o = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            o[3 * x] = uchar(qRed(in[x]));
            o[3 * x + 1] = uchar(qGreen(in[x]));
            o[3 * x + 2] = uchar(qBlue(in[x]));
        }
    }
    Dest = out;
}

void BitmapToBitmap32(const QImage &Source, QImage &Dest)
{
    if (Source.isNull()) {
        Dest = QImage();
        return;
    }
    const QImage src = Source.format() == QImage::Format_RGB888 ? Source : Source.convertToFormat(QImage::Format_RGB888);
    QImage out(src.width(), src.height(), QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const uchar *in = src.constScanLine(y);
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            o[x] = qRgba(in[3 * x], in[3 * x + 1], in[3 * x + 2], 255);
    }
    Dest = out;
}
