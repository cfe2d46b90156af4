/*
 * Finds the cell grid of enlarged pixel art and reduces each cell to one pixel. For each axis,
 * FindGrid runs DetectLines: per-position edge counts from EdgeDistance, positions reaching a
 * share of the other axis, clustering, then the median step. It then drops lines near the borders,
 * interpolates lines inside gaps of whole steps and extrapolates towards the edges; AxisGrid::full
 * merges found and missing lines. BuildPixelArt averages each cell between consecutive lines,
 * inset by a tenth, over the pixels near its centre colour. GridQuality scores any line set on its
 * own.
 */
#include "conversion/pixelartgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/base/numeric.h"

namespace pixelart {

namespace {

QImage as32Bit(const QImage &picture)
{
    // Other formats are converted so scan lines can be read as QRgb.
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32);
}

LineSet sortedUnique(LineSet v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Edge counts per position of one axis for one rounded threshold.
std::vector<int> edgeCounts(Axis axis, const QImage &img, int t)
{
    const int w = img.width(), h = img.height();
    // Index 0 never gets a count: for X the loop starts at column 1, and for Y row 0 has no row
    // above.
    std::vector<int> counts(axis == Axis::X ? w : h, 0);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        if (axis == Axis::X) {
            // counts[x] is the number of rows where column x differs from column x - 1 by more
            // than t.
            for (int x = 1; x < w; ++x)
                if (EdgeDistance(line[x - 1], line[x]) > t)
                    ++counts[x];
        } else if (y > 0) {
            const auto *above = reinterpret_cast<const QRgb *>(img.constScanLine(y - 1));
            int n = 0;
            for (int x = 0; x < w; ++x)
                if (EdgeDistance(above[x], line[x]) > t)
                    ++n;
            // Each row's tally belongs to the line between that row and the one above.
            counts[y] = n;
        }
    }
    return counts;
}

}  // namespace

int EdgeDistance(QRgb p, QRgb q)
{
    const double dr = double(qRed(p) - qRed(q));
    const double dg = double(qGreen(p) - qGreen(q));
    const double db = double(qBlue(p) - qBlue(q));
    const double rMean = double(qRed(p) + qRed(q)) / 2.0;
    // A red-mean weighted distance: the red and blue weights shift with the mean red, and green
    // weighs 4. Black against white gives rMean 127.5, weights 2.498 + 4 + 2.498 times 65025, and
    // a root of about 765.
    const double d = std::sqrt((rMean / 256.0 + 2.0) * dr * dr + 4.0 * dg * dg + ((255.0 - rMean) / 256.0 + 2.0) * db * db);
    return num::RoundInt(d);
}

qint64 MinimumCount(float ratio, int length)
{
    // For example, 0.3f is slightly above 0.3, so 0.3f over 100 rows gives 30.0000012 and a
    // ceiling of 31.
    return num::Ceil(double(ratio) * double(length));
}

bool LinesFromCounts(const std::vector<int> &counts, qint64 minCount, int clusterGap, LineSet &lines, int &step)
{
    lines.clear();
    step = 0;
    LineSet candidates;
    // Candidates come out ascending because x rises.
    for (int x = 0; x < int(counts.size()); ++x)
        if (counts[size_t(x)] >= minCount)
            candidates.append(x);
    if (candidates.isEmpty())
        return false;
    lines = ClusterPositions(candidates, clusterGap);
    // A single clustered line gives step 0 and failure, but lines keeps that one line.
    step = lines.size() < 2 ? 0 : MedianSpacing(lines);
    return lines.size() >= 2 && step > 0;
}

bool DetectLines(Axis axis, const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines,
                 int &step)
{
    lines.clear();
    step = 0;
    // Null or empty pictures fail with both outputs cleared.
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return false;
    const QImage img = as32Bit(picture);
    const int along = axis == Axis::X ? img.width() : img.height();
    const int across = axis == Axis::X ? img.height() : img.width();
    if (along < 2 || across < 1)
        return false;
    // Rounded once, so 19.6 and 20.4 both test a distance above 20.
    const int t = num::RoundInt(double(threshold));
    return LinesFromCounts(edgeCounts(axis, img, t), MinimumCount(ratio, across), clusterGap, lines, step);
}

bool DetectLinesX(const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines, int &step)
{
    return DetectLines(Axis::X, picture, threshold, ratio, clusterGap, lines, step);
}

bool DetectLinesY(const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines, int &step)
{
    return DetectLines(Axis::Y, picture, threshold, ratio, clusterGap, lines, step);
}

LineSet ClusterPositions(const LineSet &candidates, int gap)
{
    LineSet lines;
    if (candidates.isEmpty())
        return lines;
    qint64 sum = candidates[0];
    qint64 count = 1;
    for (int i = 1; i < candidates.size(); ++i) {
        // A candidate within gap of the previous one joins its run. Runs chain, so 10, 12, 14 with
        // gap 2 form one run although 10 and 14 are 4 apart.
        if (qint64(candidates[i]) - candidates[i - 1] <= gap) {
            sum += candidates[i];
            ++count;
            continue;
        }
        lines.append(int(num::Round(double(sum) / double(count))));
        sum = candidates[i];
        count = 1;
    }
    lines.append(int(num::Round(double(sum) / double(count))));
    return lines;
}

int MedianSpacing(const LineSet &lines)
{
    if (lines.size() < 2)
        return 0;
    LineSet s = lines;
    std::sort(s.begin(), s.end());
    LineSet diffs;
    for (int i = 1; i < s.size(); ++i)
        if (s[i] - s[i - 1] > 0)
            diffs.append(s[i] - s[i - 1]);
    if (diffs.isEmpty())
        return 0;
    std::sort(diffs.begin(), diffs.end());
    // The upper median for an even count: gaps 4, 5, 6, 7 give 6.
    return diffs[diffs.size() / 2];
}

int MeanSpacing(const LineSet &lines)
{
    if (lines.size() < 2)
        return 0;
    qint64 sum = 0, count = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const qint64 d = qint64(lines[i]) - lines[i - 1];
        if (d > 0) {
            sum += d;
            ++count;
        }
    }
    if (count == 0)
        return 0;
    return std::max(1, int(num::Round(double(sum) / double(count))));
}

LineSet DropBorderLines(const LineSet &lines, int size, int step)
{
    if (step < 1 || size < 1)
        return lines;
    // The margin is 60 % of the step in integers: step 10 keeps lines from 6 to size - 7.
    const int m = (step * 6) / 10;
    LineSet kept;
    for (int v : lines)
        if (v >= m && v <= size - m - 1)
            kept.append(v);
    return kept;
}

LineSet InterpolateLines(const LineSet &lines, int step, int tolerance)
{
    LineSet added;
    if (lines.size() < 2 || step <= 0)
        return added;
    for (int i = 1; i < lines.size(); ++i) {
        const int a = lines[i - 1], b = lines[i];
        const int g = b - a;
        // Adjacent or equal lines leave nothing to fill.
        if (g <= 1)
            continue;
        // The gap must be close to a whole number of steps. With step 10 and tolerance 6, a gap of
        // 31 gives n = 3 and parts of 10.33, so lines go in at a + 10 and a + 21.
        const qint64 n = num::Round(double(g) / double(step));
        if (n <= 1 || std::llabs(qint64(g) - n * step) > tolerance)
            continue;
        const double s = double(g) / double(n);
        bool any = false;
        int last = 0;
        for (qint64 k = 1; k < n; ++k) {
            const int e = a + int(num::Round(double(k) * s));
            // Rounding can repeat a position for tiny parts; repeats are skipped, and the result
            // is sorted and deduplicated again.
            if (e > a && e < b && (!any || e != last)) {
                added.append(e);
                last = e;
                any = true;
            }
        }
    }
    return sortedUnique(added);
}

LineSet ExtrapolateLines(int size, const LineSet &lines)
{
    LineSet kept;
    if (size <= 0)
        return kept;
    LineSet l;
    for (int v : lines)
        if (v >= 0 && v <= size)
            l.append(v);
    l = sortedUnique(l);
    if (l.size() < 2)
        return kept;
    const int step = MeanSpacing(l);
    // Rounded up: step 7 gives a margin of 5.
    const qint64 margin = num::Ceil(step * 0.6);

    LineSet noted;
    for (qint64 p = qint64(l.last()) + step; p < size; p += step)
        if (!l.contains(int(p)))
            noted.append(int(p));
    if (!noted.isEmpty()) {
        kept.append(noted.mid(0, noted.size() - 1));
        if (size - noted.last() >= margin)
            kept.append(noted.last());
    }
    noted.clear();
    // The same towards 0; since p > 0, a line at 0 itself is never added.
    for (qint64 p = qint64(l.first()) - step; p > 0; p -= step)
        if (!l.contains(int(p)))
            noted.append(int(p));
    if (!noted.isEmpty()) {
        kept.append(noted.mid(0, noted.size() - 1));
        if (noted.last() >= margin)
            kept.append(noted.last());
    }
    return sortedUnique(kept);
}

LineSet MissingLines(const LineSet &inter, const LineSet &extra, const LineSet &found)
{
    LineSet missing;
    // Proposals from interpolation or extrapolation that detection did not already find;
    // duplicates between the two collapse.
    for (const LineSet *set : {&inter, &extra})
        for (int v : *set)
            if (!found.contains(v))
                missing.append(v);
    return sortedUnique(missing);
}

LineSet MergePositions(const LineSet &a, const LineSet &b)
{
    return sortedUnique(a + b);
}

double GridQuality(const LineSet &lines)
{
    const qsizetype n = lines.size();
    // Two lines or fewer score 0.
    if (n <= 2)
        return 0.0;
    LineSet s = lines;
    std::sort(s.begin(), s.end());
    const int first = s[0], last = s[n - 1];
    if (first >= last)
        return 0.0;
    const int step = MedianSpacing(s);
    if (step <= 0)
        return 0.0;
    QList<int> devs;
    int shortGaps = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const int gap = s[i] - s[i - 1];
        if (gap <= 0)
            continue;
        // Gaps under 60 % of the median step count as short and lower the score.
        if (double(gap) < 0.6 * step)
            ++shortGaps;
        devs.append(std::abs(gap - step));
    }
    const qsizetype g = devs.size();
    if (g == 0)
        return 0.0;
    std::sort(devs.begin(), devs.end());
    const double dev = devs[g / 2];
    const double shortFraction = double(shortGaps) / double(g);
    // Equal gaps give 1; a median deviation of half a step gives 2/3.
    const double regularity = 1.0 / (dev / double(std::max(step, 1)) + 1.0);
    const int k = (last - first) / step;
    if (k <= 0)
        return 0.0;
    // Each expected position first + i x step scores a hit if a line lies within 35 % of a step,
    // at least 1. j only moves forward, because both series ascend.
    int tol = int(num::Round(step * 0.35));
    if (tol <= 0)
        tol = 1;
    int hits = 0;
    qsizetype j = 0;
    for (int i = 0; i <= k; ++i) {
        const qint64 e = qint64(first) + qint64(i) * step;
        while (j < n && s[j] < e - tol)
            ++j;
        if (j < n && std::llabs(s[j] - e) <= tol)
            ++hits;
    }
    const double coverage = double(hits) / double(k + 1);
    // Grows with the line count: 10 lines give 0.5, 30 give 0.75.
    const double sizeScore = double(n) / double(n + 10);
    // The weights sum to 1.
    const double score = 0.45 * coverage + 0.125 * regularity + 0.125 * (1.0 - shortFraction) + 0.3 * sizeScore;
    return std::clamp(score, 0.0, 1.0);
}

bool FindGrid(Axis axis, const QImage &picture, int threshold, float ratio, int clusterGap, AxisGrid &grid)
{
    grid = AxisGrid();
    const int size = axis == Axis::X ? picture.width() : picture.height();
    const bool success = DetectLines(axis, picture, float(threshold), ratio, clusterGap, grid.Found, grid.Step);
    // The filter uses the step from before filtering, which grid.Step keeps.
    if (success && grid.Step > 0 && !grid.Found.isEmpty())
        grid.Found = DropBorderLines(grid.Found, size, grid.Step);
    if (success && grid.Step > 0)
        grid.Inter = InterpolateLines(grid.Found, grid.Step, int(num::Floor(grid.Step * 6 / 10.0)));
    // These run even after a failed detection; with fewer than two lines they add nothing.
    LineSet all = grid.Found + grid.Inter;
    std::sort(all.begin(), all.end());
    grid.Extra = ExtrapolateLines(size, all);
    grid.Missing = MissingLines(grid.Inter, grid.Extra, grid.Found);
    return success;
}

AverageColor AverageColorInRect(const QImage &picture, int left, int top, int right, int bottom)
{
    AverageColor c;
    // Clipped to the picture; a rectangle fully outside leaves count 0 and black.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width() - 1);
    bottom = std::min(bottom, picture.height() - 1);
    qint64 r = 0, g = 0, b = 0, count = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = left; x <= right; ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            ++count;
        }
    }
    if (count > 0) {
        // Truncated integer means.
        c.red = int(r / count);
        c.green = int(g / count);
        c.blue = int(b / count);
        c.count = int(count);
    }
    return c;
}

namespace {

// Cell bounds along one axis: 0, every line clamped, then the size.
QList<int> cellBounds(const LineSet &lines, int size)
{
    // n lines give n + 1 cells. A line at 0 or at size makes an empty cell, which insetCell
    // rejects and which stays black.
    QList<int> bounds{0};
    for (int v : lines)
        bounds.append(std::clamp(v, 0, size));
    bounds.append(size);
    return bounds;
}

// The cell [from, to) inset by a tenth of its length; false when empty.
bool insetCell(int from, int to, int size, int &first, int &last)
{
    first = from;
    last = to - 1;
    if (last < first)
        return false;
    const int len = last - first + 1;
    // The cell is inset by a tenth of its length rounded down, at most half. A 25-pixel cell loses
    // 2 on each side, while cells under 10 pixels keep all their pixels.
    const int t = std::clamp(int(num::Floor(0.1 * len)), 0, len / 2);
    first = std::clamp(first + t, 0, size - 1);
    last = std::clamp(last - t, 0, size - 1);
    return last >= first;
}

int cellColorDistance(QRgb p, int mR, int mG, int mB)
{
    const qint32 r = qRed(p), g = qGreen(p), b = qBlue(p);
    // The square of EdgeDistance before its root, in integers, with the red and blue weights
    // scaled by 256.
    const qint32 rMean = (r + mR) >> 1;
    return (((512 + rMean) * (r - mR) * (r - mR)) >> 8) + 4 * (g - mG) * (g - mG) +
           (((767 - rMean) * (b - mB) * (b - mB)) >> 8);
}

QRgb cellColor(const QImage &img, int left, int top, int right, int bottom)
{
    // The reference is the mean of an up-to-3x3 block around the cell centre, clamped into the
    // cell.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int x0 = std::clamp(cx - 1, left, right), x1 = std::clamp(cx + 1, x0, right);
    const int y0 = std::clamp(cy - 1, top, bottom), y1 = std::clamp(cy + 1, y0, bottom);
    AverageColor m = AverageColorInRect(img, x0, y0, x1, y1);
    // Falls back to the whole cell when the block yields no pixels.
    if (m.count == 0)
        m = AverageColorInRect(img, left, top, right, bottom);
    qint64 r = 0, g = 0, b = 0, count = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = left; x <= right; ++x) {
            // Pixels farther than the limit from the reference are left out, so the mean covers
            // the cell's pixels near its centre colour.
            if (cellColorDistance(line[x], m.red, m.green, m.blue) > 3500)
                continue;
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            ++count;
        }
    }
    if (count > 0)
        return qRgba(int(r / count), int(g / count), int(b / count), 255);
    // When every pixel was excluded, the reference colour itself is used.
    return qRgba(std::clamp(m.red, 0, 255), std::clamp(m.green, 0, 255), std::clamp(m.blue, 0, 255), 255);
}

}  // namespace

void BuildPixelArt(const QImage &source, const LineSet &xLines, const LineSet &yLines, QImage &destination)
{
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        return;
    const QImage img = as32Bit(source);
    const int w = img.width(), h = img.height();
    const QList<int> xb = cellBounds(xLines, w), yb = cellBounds(yLines, h);
    // One output pixel per cell, so n x lines give n + 1 columns.
    destination = QImage(int(xb.size()) - 1, int(yb.size()) - 1, QImage::Format_ARGB32);
    // Opaque black remains for cells skipped as empty.
    destination.fill(qRgba(0, 0, 0, 255));
    for (int r = 0; r + 1 < yb.size(); ++r) {
        int top = 0, bottom = 0;
        if (!insetCell(yb[r], yb[r + 1], h, top, bottom))
            continue;
        auto *out = reinterpret_cast<QRgb *>(destination.scanLine(r));
        for (int c = 0; c + 1 < xb.size(); ++c) {
            int left = 0, right = 0;
            if (insetCell(xb[c], xb[c + 1], w, left, right))
                out[c] = cellColor(img, left, top, right, bottom);
        }
    }
}

QImage PixelArtFromSettings(const QImage &source, int thresholdX, float ratioX, int thresholdY, float ratioY,
                            int clusterGap, AxisGrid *xGrid, AxisGrid *yGrid)
{
    AxisGrid gx, gy;
    // The return values are not used; the line counts of the full sets decide below.
    FindGrid(Axis::X, source, thresholdX, ratioX, clusterGap, gx);
    FindGrid(Axis::Y, source, thresholdY, ratioY, clusterGap, gy);
    const LineSet fx = gx.full(), fy = gy.full();
    if (xGrid)
        *xGrid = gx;
    if (yGrid)
        *yGrid = gy;
    QImage result;
    // Each full set, found plus missing, needs two lines; otherwise result stays null.
    if (fx.size() >= 2 && fy.size() >= 2)
        BuildPixelArt(source, fx, fy, result);
    return result;
}

}  // namespace pixelart
