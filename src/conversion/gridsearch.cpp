/*
 * Scores every threshold and ratio combination of one axis against an edge profile that is
 * computed once. The constructor builds the profile, cuts the 6100 combination indices into slices
 * and starts one pool task per slice. Each task writes scores into its own slots of a shared
 * vector and adds to a shared progress counter. result and the destructor wait on a condition
 * variable until the running count is zero, and only then are the slots read.
 */
#include "conversion/gridsearch.h"

#include <QRunnable>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "document/base/numeric.h"

namespace pixelart {

QList<std::pair<int, int>> SearchSlices(int tasks)
{
    const int n = std::clamp(tasks, 1, SearchMaxTasks);
    // Ceiling division: 3 tasks give a length of 2034, so the slices are 0..2033, 2034..4067 and
    // 4068..6099, the last cut off by the min.
    const int length = (SearchCombinations + n - 1) / n;
    QList<std::pair<int, int>> slices;
    for (int k = 0; k < n; ++k) {
        const int first = k * length;
        const int last = std::min(SearchCombinations - 1, first + length - 1);
        if (last >= first)
            slices.append({first, last});
    }
    return slices;
}

bool BetterCombination(double q, int threshold, double ratio, double bestQ, int bestThreshold, double bestRatio)
{
    // Scores this close count as equal, so the lower threshold, then the higher ratio, decides.
    if (std::fabs(q - bestQ) < 1e-12)
        return threshold < bestThreshold || (threshold == bestThreshold && ratio > bestRatio);
    return q > bestQ;
}

EdgeProfile::EdgeProfile(Axis axis, const QImage &picture)
{
    if (picture.isNull())
        return;
    // Both 32-bit formats are read directly as QRgb words; any other format is converted once
    // here.
    const QImage img = (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int along = axis == Axis::X ? w : h;
    m_across = axis == Axis::X ? h : w;
    // With fewer than two positions there is nothing to compare, so the profile stays unusable
    // with empty counts.
    if (along < 2 || m_across < 1)
        return;
    m_usable = true;
    // Distances above the largest threshold all count alike, so one bin
    // past it is enough.
    constexpr int bins = MaxThreshold + 2;
    // One row of bins per position along the axis; position 0 stays all zero because it has no
    // neighbour before it.
    std::vector<int> hist(size_t(along) * bins, 0);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        if (axis == Axis::X) {
            for (int x = 1; x < w; ++x)
                ++hist[size_t(x) * bins + size_t(std::min(EdgeDistance(line[x - 1], line[x]), bins - 1))];
        } else if (y > 0) {
            // On the Y axis each scan line is compared with the one above, and every pixel adds to
            // the bins of position y.
            const auto *above = reinterpret_cast<const QRgb *>(img.constScanLine(y - 1));
            int *row = &hist[size_t(y) * bins];
            for (int x = 0; x < w; ++x)
                ++row[std::min(EdgeDistance(above[x], line[x]), bins - 1)];
        }
    }
    m_counts.assign(MaxThreshold + 1, std::vector<int>(size_t(along), 0));
    for (int pos = 0; pos < along; ++pos) {
        const int *hp = &hist[size_t(pos) * bins];
        // Suffix sums: counts[t][pos] is the number of edges at pos with a distance above t. With
        // 5 edges at distance 30 and 2 past 100, counts[30] is 2 and counts[29] is 7.
        int above = hp[bins - 1];
        for (int t = MaxThreshold; t >= 0; --t) {
            m_counts[size_t(t)][size_t(pos)] = above;
            above += hp[t];
        }
    }
}

bool DetectLinesFromProfile(const EdgeProfile &profile, float threshold, float ratio, int clusterGap, LineSet &lines,
                            int &step)
{
    lines.clear();
    step = 0;
    if (!profile.usable())
        return false;
    // The float threshold is rounded and clamped into the profile's range, so 10.4 reads the
    // counts of 10.
    const int t = std::clamp(num::RoundInt(double(threshold)), 0, EdgeProfile::MaxThreshold);
    return LinesFromCounts(profile.counts(t), MinimumCount(ratio, profile.across()), clusterGap, lines, step);
}

// The slots are written without the lock; because they are read only after running reaches zero
// under the mutex, every write comes before the read.
struct GridSearch::Shared {
    std::shared_ptr<const EdgeProfile> profile;
    int clusterGap = 4;
    std::vector<double> quality = std::vector<double>(SearchCombinations, -1.0);
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

GridSearch::GridSearch(Axis axis, const QImage &picture, int clusterGap, int currentThreshold, float currentRatio,
                       QThreadPool *pool, int tasks)
    : m_shared(std::make_shared<Shared>()), m_progress(std::make_shared<std::atomic<int>>(0)),
      m_currentThreshold(currentThreshold), m_currentRatio(currentRatio)
{
    m_shared->profile = std::make_shared<const EdgeProfile>(axis, picture);
    m_shared->clusterGap = clusterGap;
    const QList<std::pair<int, int>> slices = SearchSlices(tasks);
    // running is set before any task starts, so a task that ends at once cannot let a waiter pass
    // early.
    m_shared->running = int(slices.size());
    m_started = int(slices.size());
    for (const auto &[first, last] : slices) {
        std::shared_ptr<Shared> shared = m_shared;
        std::shared_ptr<std::atomic<int>> progress = m_progress;
        // Each task holds its own shared pointers, so Shared stays alive between its notify and
        // its end, even after this object is gone.
        pool->start(QRunnable::create([shared, progress, first = first, last = last] {
            try {
                LineSet lines;
                int step = 0;
                for (int i = first; i <= last; ++i) {
                    if (DetectLinesFromProfile(*shared->profile, float(SearchThreshold(i)), float(SearchRatio(i)),
                                               shared->clusterGap, lines, step))
                        shared->quality[size_t(i)] = GridQuality(lines);
                    // Every combination tried counts, scored or not, so a slice that runs to its
                    // end adds its full length.
                    progress->fetch_add(1);
                }
            } catch (...) {
                // An evaluation that fails ends this slice; the others go on.
            }
            // The decrement comes after the try, so a slice that throws still ends and releases
            // the waiters.
            std::lock_guard<std::mutex> lock(shared->mutex);
            --shared->running;
            shared->done.notify_all();
        }));
    }
}

GridSearch::~GridSearch()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->done.wait(lock, [this] { return m_shared->running == 0; });
}

bool GridSearch::finished() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->running == 0;
}

bool GridSearch::result(int &threshold, float &ratio, double *quality)
{
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        m_shared->done.wait(lock, [this] { return m_shared->running == 0; });
    }
    // With bestQ at -1 the first scored combination always wins, and scanning in index order
    // settles ties the same way whatever the order in which the tasks ran.
    double bestQ = -1.0;
    int bestThr = m_currentThreshold;
    double bestRatio = m_currentRatio;
    for (int i = 0; i < SearchCombinations; ++i) {
        const double q = m_shared->quality[size_t(i)];
        if (q < 0.0)
            continue;
        if (BetterCombination(q, SearchThreshold(i), SearchRatio(i), bestQ, bestThr, bestRatio)) {
            bestQ = q;
            bestThr = SearchThreshold(i);
            bestRatio = SearchRatio(i);
        }
    }
    if (quality)
        *quality = bestQ;
    // When nothing was scored, threshold and ratio stay as passed and quality reports -1.
    if (bestQ < 0.0)
        return false;
    threshold = bestThr;
    ratio = float(bestRatio);
    return true;
}

bool SearchBestSettings(Axis axis, const QImage &picture, int clusterGap, int &threshold, float &ratio,
                        QThreadPool *pool, int tasks)
{
    // The destructor at the end of this scope finds no task still running, because result has
    // already waited for all of them.
    GridSearch search(axis, picture, clusterGap, threshold, ratio, pool, tasks);
    return search.result(threshold, ratio);
}

}  // namespace pixelart
