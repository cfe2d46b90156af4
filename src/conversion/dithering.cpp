#include "conversion/dithering.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "document/base/numeric.h"
#include "document/color/colorspace.h"
#include "document/color/picturemapping.h"

bool DitherSoftenBrightDark = false;

namespace {

struct Cell {
    int dx, dy, weight;
};

struct Kernel {
    int divisor;
    std::vector<Cell> cells;  // in update order
    int reach;                // largest |dx|
};

const Kernel &KernelOf(int method)
{
    static const Kernel floyd{16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 1};
    static const Kernel jarvis{48,
                               {{1, 0, 7}, {2, 0, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-1, 1, 5}, {-2, 1, 3},
                                {0, 2, 5}, {1, 2, 3}, {2, 2, 1}, {-1, 2, 3}, {-2, 2, 1}},
                               2};
    static const Kernel stucki{42,
                               {{1, 0, 8}, {2, 0, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-1, 1, 4}, {-2, 1, 2},
                                {0, 2, 4}, {1, 2, 2}, {2, 2, 1}, {-1, 2, 2}, {-2, 2, 1}},
                               2};
    static const Kernel sierraLite{4, {{1, 0, 2}, {0, 1, 1}, {-1, 1, 1}}, 1};
    switch (method) {
    case 2:
        return jarvis;
    case 3:
        return stucki;
    case 4:
        return sierraLite;
    default:
        return floyd;
    }
}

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

// The nearest palette entry of every 24-bit colour met so far (entry + 1,
// 0 while unknown), shared by all rows of one large picture: dithered
// colours repeat across the picture, far beyond what a small cache holds.
// The zeroed pages come from the system on first touch. Only the CIEDE2000
// search costs enough to pay for those pages.
class AnswerTable {
public:
    static bool Worthwhile(bool de2000, qint64 pixels, qsizetype paletteSize)
    {
        return de2000 && pixels >= (qint64(1) << 18) && paletteSize > 0 && paletteSize < 0xFFFF;
    }
    AnswerTable() : m_entries(size_t(1) << 24) {}
    AnswerTable(const AnswerTable &) = delete;
    AnswerTable &operator=(const AnswerTable &) = delete;

    bool isValid() const { return m_entries.isValid(); }
    // Racing threads store the same answer, so relaxed access is enough.
    int find(quint32 color) const
    {
        return int(std::atomic_ref<quint16>(m_entries[color]).load(std::memory_order_relaxed)) - 1;
    }
    void store(quint32 color, int index)
    {
        std::atomic_ref<quint16>(m_entries[color]).store(quint16(index + 1), std::memory_order_relaxed);
    }

private:
    colorwork::ZeroedTable<quint16> m_entries;
};

// Remembers recent answers of the nearest-colour search; one per thread.
class NearestCache {
public:
    NearestCache(const TNearestColorFinder &finder, bool de2000, AnswerTable *table)
        : m_finder(finder), m_de2000(de2000), m_table(table)
    {
        m_slots.resize(Size);
    }
    TColor nearest(TColor color, double &distance)
    {
        Slot &s = m_slots[(color.value * 2654435761u) >> (32 - Bits)];
        if (s.key != color.value) {
            if (m_finder.isEmpty()) {
                s.index = -1;
                s.distance = m_de2000 ? ColorDistanceDE20(color, TColor(0)) : ColorDistanceFast(color, TColor(0));
            } else if (const int known = m_table ? m_table->find(color.value) : -1; known >= 0) {
                // The same computation as the search's, so the same distance.
                s.index = known;
                s.distance = m_finder.distance(color, known);
            } else {
                s.index = m_finder.nearestIndex(color, &s.distance, m_hint);
                m_hint = s.index;
                if (m_table)
                    m_table->store(color.value, s.index);
            }
            s.key = color.value;
        }
        distance = s.distance;
        return s.index >= 0 ? m_finder.palette()[s.index] : TColor(0);
    }

private:
    static constexpr int Bits = 14;
    static constexpr size_t Size = size_t(1) << Bits;
    struct Slot {
        quint32 key = 0xFFFFFFFFu;  // no 24-bit colour
        int index = -1;
        double distance = 0;
    };
    const TNearestColorFinder &m_finder;
    bool m_de2000;
    AnswerTable *m_table;
    std::vector<Slot> m_slots;
    int m_hint = -1;
};

struct Job {
    uchar *bits;
    qsizetype stride;
    int w, h;
    const Kernel *kernel;
    const TNearestColorFinder *finder;
    AnswerTable *table;  // null for small pictures
    bool de2000;
    bool soften;
    TDitherSettings settings;
    // Pixels finished per row; a row starts a pixel only when the row above
    // is far enough ahead that every update of every pixel keeps its serial order.
    std::unique_ptr<std::atomic<int>[]> done;
    std::unique_ptr<std::atomic<bool>[]> waiting;  // a row below sleeps on this row
    // How far ahead a row lets the row above run once it had to wait, and
    // how often a row wakes the row below: waiting rows sleep, so a busy
    // machine does not lose its time to threads that spin. A CIEDE2000
    // search costs microseconds, so a few pixels pay for a wake-up, and a
    // short slack lets many rows of a narrow picture run at once.
    int slack = 128;
    std::atomic<int> nextRow{0};
    std::atomic<int> rowsDone{0};
};

void WaitFor(Job &job, int row, int wanted, int &known)
{
    std::atomic<int> &counter = job.done[size_t(row)];
    for (int spins = 0; spins < 200; ++spins) {
        if ((known = counter.load(std::memory_order_acquire)) >= wanted)
            return;
    }
    const int enough = std::min(job.w, wanted + job.slack);
    job.waiting[size_t(row)].store(true, std::memory_order_seq_cst);
    while ((known = counter.load(std::memory_order_seq_cst)) < enough)
        counter.wait(known, std::memory_order_seq_cst);
    job.waiting[size_t(row)].store(false, std::memory_order_relaxed);
}

void Publish(Job &job, int row, int count)
{
    std::atomic<int> &counter = job.done[size_t(row)];
    counter.store(count, std::memory_order_seq_cst);
    if ((count % job.slack == 0 || count == job.w) && job.waiting[size_t(row)].load(std::memory_order_seq_cst))
        counter.notify_all();
}

void DitherRow(Job &job, NearestCache &cache, int y)
{
    const Kernel &k = *job.kernel;
    const int w = job.w, h = job.h;
    const int lag = 2 * k.reach + 1;
    uchar *row = job.bits + y * job.stride;
    int above = 0;
    for (int x = 0; x < w; ++x) {
        if (y > 0) {
            const int wanted = std::min(w, x + lag);
            if (above < wanted)
                WaitFor(job, y - 1, wanted, above);
        }
        uchar *p = row + 3 * x;
        const TColor oldColor = PixelAt(p);
        double distance;
        const TColor newColor = cache.nearest(oldColor, distance);
        SetPixelAt(p, newColor);
        const TDitherError err = GetDitherError(oldColor, newColor, distance, job.settings, job.soften);
        if (err.ErrR != 0 || err.ErrG != 0 || err.ErrB != 0) {
            for (const Cell &c : k.cells) {
                const int nx = x + c.dx, ny = y + c.dy;
                if ((c.dx > 0 && nx > w - 2) || (c.dx < 0 && nx < 0) || (c.dy > 0 && ny > h - 2))
                    continue;
                uchar *q = job.bits + ny * job.stride + 3 * nx;
                SetPixelAt(q, AddWeightedError(PixelAt(q), err, c.weight, k.divisor));
            }
        }
        Publish(job, y, x + 1);
    }
}

// Takes rows until none is left; `afterRow`, when given, runs after each.
void Worker(Job &job, const std::function<void()> *afterRow)
{
    NearestCache cache(*job.finder, job.de2000, job.table);
    for (;;) {
        const int y = job.nextRow.fetch_add(1);
        if (y >= job.h)
            return;
        DitherRow(job, cache, y);
        job.rowsDone.fetch_add(1);
        job.rowsDone.notify_one();  // the calling thread may sleep on the count
        if (afterRow)
            (*afterRow)();
    }
}

}  // namespace

TDitherError GetDitherError(TColor OldColor, TColor NewColor, double Distance, const TDitherSettings &Settings,
                            bool SoftenBrightDark)
{
    double s = Settings.DitheringStrength;
    const double t = Settings.DitheringThreshold;
    if (SoftenBrightDark) {
        const double L = GetLuminance(OldColor);
        if (L < 20)
            s = s * 0.5;
        if (L > 240)
            s = s * 0.7;
    }
    TDitherError e;
    e.Distance = Distance;
    if (Distance < Settings.MaxDeltaOfMappedColors * t) {
        e.ErrR = int(num::Floor((OldColor.red() - NewColor.red()) * s));
        e.ErrG = int(num::Floor((OldColor.green() - NewColor.green()) * s));
        e.ErrB = int(num::Floor((OldColor.blue() - NewColor.blue()) * s));
    }
    return e;
}

TDitherError GetDitherErrorDE20(TColor OldColor, TColor NewColor, const TDitherSettings &Settings)
{
    return GetDitherError(OldColor, NewColor, ColorDistanceDE20(OldColor, NewColor), Settings, DitherSoftenBrightDark);
}

TDitherError GetDitherErrorFast(TColor OldColor, TColor NewColor, const TDitherSettings &Settings)
{
    return GetDitherError(OldColor, NewColor, ColorDistanceFast(OldColor, NewColor), Settings, DitherSoftenBrightDark);
}

TColor AddWeightedError(TColor Color, const TDitherError &Error, int Weight, int Divisor)
{
    const auto channel = [&](int c, int err) { return std::clamp(c + num::Div(Weight * err, Divisor), 0, 255); };
    return TColor::fromRgb(channel(Color.red(), Error.ErrR), channel(Color.green(), Error.ErrG),
                           channel(Color.blue(), Error.ErrB));
}

void DitherBitmapToPalette(QImage &Bitmap, const TColorList &Palette, bool UseDE2000, int Method,
                           const TDitherSettings &Settings, const TDitherRun &Run)
{
    if (Bitmap.isNull())
        return;
    if (Bitmap.format() != QImage::Format_RGB888)
        Bitmap.convertTo(QImage::Format_RGB888);
    TNearestColorFinder finder(Palette, UseDE2000 ? TColorDistance::DE20 : TColorDistance::Fast);
    finder.UseCellCandidates();
    Job job;
    job.bits = Bitmap.bits();
    job.stride = Bitmap.bytesPerLine();
    job.w = Bitmap.width();
    job.h = Bitmap.height();
    job.kernel = &KernelOf(Method);
    job.finder = &finder;
    std::unique_ptr<AnswerTable> table;
    if (AnswerTable::Worthwhile(UseDE2000, qint64(Bitmap.width()) * Bitmap.height(), Palette.size())) {
        table = std::make_unique<AnswerTable>();
        if (!table->isValid())
            table.reset();  // no room: the searches run without it
    }
    job.table = table.get();
    job.de2000 = UseDE2000;
    job.soften = DitherSoftenBrightDark;
    job.slack = UseDE2000 ? 8 : 128;
    job.settings = Settings;
    job.done = std::make_unique<std::atomic<int>[]>(size_t(job.h));
    job.waiting = std::make_unique<std::atomic<bool>[]>(size_t(job.h));
    for (int y = 0; y < job.h; ++y) {
        job.done[size_t(y)].store(0);
        job.waiting[size_t(y)].store(false);
    }

    int threads = Run.MaxThreads > 0 ? Run.MaxThreads : QThreadPool::globalInstance()->maxThreadCount();
    // With the fast distance a pixel takes so little time that the rows
    // mostly wait on each other, and on a busy machine a row whose thread
    // is put aside holds up every row below it: one thread is faster.
    if (Run.MaxThreads <= 0 && !UseDE2000)
        threads = 1;
    // Too little work per row to pay for the hand-over between rows.
    if (job.w < 64 || qint64(job.w) * job.h < 20000)
        threads = 1;
    threads = std::clamp(threads, 1, job.h);

    // The calling thread works too, so the rows get done even when the pool
    // is busy; rows are taken in order, so no row waits on one nobody holds.
    std::vector<QFuture<void>> helpers;
    std::exception_ptr failure;
    std::mutex failureLock;
    for (int i = 1; i < threads; ++i)
        helpers.push_back(QtConcurrent::run([&job, &failure, &failureLock] {
            try {
                Worker(job, nullptr);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }));
    // Every thread's finished rows count, but only the calling thread
    // reports: once its own rows are done it sleeps on the count and reports
    // each change, so the last report is the height whoever did the last row.
    int reported = 0;
    const std::function<void()> report = [&job, &Run, &reported] {
        const int finished = job.rowsDone.load();
        if (finished > reported && Run.Progress) {
            reported = finished;
            Run.Progress(finished, job.h);
        }
    };
    try {
        Worker(job, &report);
        for (int finished; (finished = job.rowsDone.load()) < job.h;) {
            report();
            job.rowsDone.wait(finished);
        }
        report();
    } catch (...) {
        // The helpers still work on the job, which lives here.
        const std::lock_guard<std::mutex> guard(failureLock);
        if (!failure)
            failure = std::current_exception();
    }
    for (QFuture<void> &f : helpers)
        f.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
}
