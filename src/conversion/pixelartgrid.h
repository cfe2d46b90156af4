#pragma once
// Finding the cell grid of enlarged pixel art: an edge profile per axis, line
// candidates clustered into lines, the line spacing, lines near the borders
// dropped, missing lines filled in, a quality score for the automatic search,
// and the reduction of every cell to one colour.
//
// Positions: a vertical line at x lies between columns x - 1 and x; a
// horizontal line at y between rows y - 1 and y. Every set returned is
// ascending without repeats unless said otherwise. Pictures are read as
// 32-bit pixels; alpha plays no part.
#include <QImage>
#include <QList>
#include <vector>

namespace pixelart {

using LineSet = QList<int>;

enum class Axis { X, Y };

// The edge test of two pixels: the rounded weighted colour distance.
int EdgeDistance(QRgb p, QRgb q);

// Detects the lines of one axis. The threshold is rounded before use; the
// ratio is the share of rows (columns) that must show an edge at a position.
// True when there are at least two lines and a step above 0.
bool DetectLinesX(const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines, int &step);
bool DetectLinesY(const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines, int &step);
bool DetectLines(Axis axis, const QImage &picture, float threshold, float ratio, int clusterGap, LineSet &lines,
                 int &step);

// The detection's second half, shared with the automatic search: the
// positions whose edge count reaches minCount, clustered, and their step.
bool LinesFromCounts(const std::vector<int> &counts, qint64 minCount, int clusterGap, LineSet &lines, int &step);
// ceiling(ratio x length), the ratio widened to double first.
qint64 MinimumCount(float ratio, int length);

LineSet ClusterPositions(const LineSet &candidates, int gap);
int MedianSpacing(const LineSet &lines);
int MeanSpacing(const LineSet &lines);
LineSet DropBorderLines(const LineSet &lines, int size, int step);
LineSet InterpolateLines(const LineSet &lines, int step, int tolerance);
LineSet ExtrapolateLines(int size, const LineSet &lines);
LineSet MissingLines(const LineSet &inter, const LineSet &extra, const LineSet &found);
LineSet MergePositions(const LineSet &a, const LineSet &b);
double GridQuality(const LineSet &lines);

// The line sets of one axis after a full pipeline run.
struct AxisGrid {
    LineSet Found;    // detected, after the border filter
    LineSet Inter;    // inserted inside gaps of whole steps
    LineSet Extra;    // added towards the picture's edges
    LineSet Missing;  // Inter and Extra less Found
    int Step = 0;     // median spacing before the border filter
    LineSet full() const { return MergePositions(Found, Missing); }
};

// Detection, border filter, interpolation and extrapolation of one axis.
bool FindGrid(Axis axis, const QImage &picture, int threshold, float ratio, int clusterGap, AxisGrid &grid);

struct AverageColor {
    int red = 0, green = 0, blue = 0, count = 0;
};
// Mean colour of the inclusive rectangle (clipped to the picture).
AverageColor AverageColorInRect(const QImage &picture, int left, int top, int right, int bottom);

// One pixel per cell of the grid given by both line sets; the destination
// stays as it is when the source is empty.
void BuildPixelArt(const QImage &source, const LineSet &xLines, const LineSet &yLines, QImage &destination);

// The source reduced to one pixel per cell with both axes' settings, as the
// grid finder builds it; a null picture when an axis has fewer than two lines.
QImage PixelArtFromSettings(const QImage &source, int thresholdX, float ratioX, int thresholdY, float ratioY,
                            int clusterGap, AxisGrid *xGrid = nullptr, AxisGrid *yGrid = nullptr);

}  // namespace pixelart
