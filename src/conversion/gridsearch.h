#pragma once
// The automatic search for the detection settings of one axis: 61 thresholds
// (10..70) times 100 match ratios (0.01..1.00), split into at most eight
// contiguous slices, one task each on a thread pool.
//
// The edge distances of the picture are computed once per axis into a table
// of counts per position and threshold; every combination then reads that
// table, so a task never touches the picture. Each combination's score is
// kept in its own slot, and the best one is chosen afterwards in a fixed
// order, so the result does not depend on the number of threads or on the
// order in which the tasks run.
#include <QImage>
#include <QList>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "conversion/pixelartgrid.h"

class QThreadPool;

namespace pixelart {

constexpr int SearchCombinations = 6100;
constexpr int SearchMaxTasks = 8;

inline int SearchThreshold(int index) { return index / 100 + 10; }
inline double SearchRatio(int index) { return double(index % 100 + 1) / 100.0; }

// The slices [first, last] of n tasks (n clamped to 1..8).
QList<std::pair<int, int>> SearchSlices(int tasks);

// Whether a combination beats the best so far: a higher quality wins;
// qualities less than 1e-12 apart are equal, and then the lower threshold
// wins, then the higher ratio.
bool BetterCombination(double q, int threshold, double ratio, double bestQ, int bestThreshold, double bestRatio);

// Edge counts of one axis for every threshold the search tries.
class EdgeProfile {
public:
    EdgeProfile(Axis axis, const QImage &picture);
    // False for a picture too small to hold lines on this axis.
    bool usable() const { return m_usable; }
    int across() const { return m_across; }
    // Counts per position for a threshold in 0..MaxThreshold.
    const std::vector<int> &counts(int threshold) const { return m_counts[size_t(threshold)]; }
    static constexpr int MaxThreshold = 100;

private:
    bool m_usable = false;
    int m_across = 0;
    std::vector<std::vector<int>> m_counts;
};

// The same answer as DetectLines for thresholds in 0..100.
bool DetectLinesFromProfile(const EdgeProfile &profile, float threshold, float ratio, int clusterGap, LineSet &lines,
                            int &step);

class GridSearch {
public:
    // Starts the tasks at once; the picture is only read while this runs.
    GridSearch(Axis axis, const QImage &picture, int clusterGap, int currentThreshold, float currentRatio,
               QThreadPool *pool, int tasks);
    ~GridSearch();
    GridSearch(const GridSearch &) = delete;
    GridSearch &operator=(const GridSearch &) = delete;

    int progress() const { return m_progress->load(); }
    bool finished() const;
    // Waits for the tasks, then picks the best combination. False when no
    // combination succeeded: the settings passed in stay.
    bool result(int &threshold, float &ratio, double *quality = nullptr);
    int taskCount() const { return int(m_started); }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<std::atomic<int>> m_progress;
    int m_currentThreshold;
    float m_currentRatio;
    int m_started = 0;
};

// The whole search of one axis, waiting on the calling thread.
bool SearchBestSettings(Axis axis, const QImage &picture, int clusterGap, int &threshold, float &ratio,
                        QThreadPool *pool, int tasks);

}  // namespace pixelart
