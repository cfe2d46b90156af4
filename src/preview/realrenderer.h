#pragma once
// The realistic picture of the stitched piece: fabric tinted by the design's
// background, thread textures tinted per colour for full and quarter
// stitches, knots, back stitches and Rhodes stitches as turned thread
// strips, then the glitter and glow of special thread series. Draws on a
// QImage without any window: the preview window and printing both use it.
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <functional>
#include <stdexcept>

#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "preview/stitchtextures.h"

// What the renderer reads of the open design.
struct RealPreviewSource {
    const StitchRaster *finalBitmap = nullptr;
    const StitchRaster *qBitmap = nullptr;
    const QList<TBackStitch> *backStitches = nullptr;
    const QList<TFrenchKnot> *frenchKnots = nullptr;
    const QList<TRhodePtr> *rhodes = nullptr;
    const TColorDictionary *colors = nullptr;
    QList<qint32> charsUsed;
    TColor32 backgroundColor;
    int cellShape = 0;  // 0 square cells, 1 knitting cells
};
// The open design of a document and its stitch model.
RealPreviewSource PreviewSourceOf(const TStitch &doc, const DesignModel &model, int cellShape);

// A colour value from the document as an opaque ARGB colour: with a top byte
// it already is one, without it is a window colour (red lowest).
inline constexpr quint32 ColorToARGB(quint32 c)
{
    if (c & 0xFF000000u)
        return c | 0xFF000000u;
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr quint32 OpaqueKey(quint32 c) { return c | 0xFF000000u; }

// The mean of the luminances of the pixels that are not fully transparent;
// 0.5 for a null picture or one without such pixels.
float MeanLuminance(const QImage &bitmap);
// Recolours a texture to a thread colour: its mean luminance maps to the
// colour, darker texels toward black, lighter ones toward white. Alpha stays.
void TintTexture(QImage &texture, quint32 argb, float meanLuminance);
// Each channel times the thread colour's, for pixels that are not transparent.
void MultiplyTint(QImage &texture, quint32 argb);

// Lays `src` over `dst` at (dx, dy), alpha over, clipped to dst.
void BlendOver(const QImage &src, QImage &dst, int dx, int dy);

// The cell size the preview window asks for a design of C x R cells: at most
// `maximum` (about 400 million pixels in all, at most 50), each side of the
// picture at most 10 000 pixels, at least 5.
struct PreviewPixelSize {
    int maximum = 50;
    int size = 14;
};
PreviewPixelSize PixelSizeRule(int columns, int rows, int requested);

// A picture that cannot be had: too large for memory.
class PreviewMemoryError : public std::runtime_error {
public:
    PreviewMemoryError(int w, int h)
        : std::runtime_error("Not enough memory for the preview picture"), width(w), height(h)
    {
    }
    int width, height;
};

class RealPreviewRenderer {
public:
    enum Outcome { Completed, Stopped };

    // Requested cell size in pixels and the range it is kept in.
    int RealPreviewPixelSize = 14;
    int zoomMinimum = 5;
    int zoomMaximum = 50;
    float SeriesEffectStrength = 1.6f;

    // Set by each run.
    int FCellWidth = 0;
    int FCellHeight = 0;
    int pixelSize = 0;  // the pixel size the last run used
    // A run is in progress; `restart` starts it over at the then requested
    // size, `closeform` stops it at its next check point.
    bool working = false;
    bool restart = false;
    bool closeform = false;

    // At most every 100 ms during a run, with the share of the work done: the
    // caller processes its pending events (which may set the flags above) and
    // shows the partial picture.
    std::function<void(double done)> progress;
    // Milliseconds between two progress calls.
    int progressInterval = 100;

    // Renders the design into `picture`. Throws PreviewMemoryError when the
    // picture or a working bitmap cannot be allocated; the state is idle again.
    Outcome DrawBitmap(const RealPreviewSource &source);
    const QImage &picture() const { return m_picture; }
    QImage &picture() { return m_picture; }

    // The cached back-stitch pictures of the last pass.
    const QHash<TBackRec, TRotateRec> &backdic() const { return m_backdic; }
    void ClearBackDic() { m_backdic.clear(); }

private:
    enum Step { Go, Stop, Again };
    Outcome runOnce(const RealPreviewSource &source, bool &again);
    Step checkPoint(double done);
    Step drawBackStitches(const QList<TBackStitch> &stitches, const quint32 *tint);

    QImage m_picture;
    QHash<TBackRec, TRotateRec> m_backdic;
    QElapsedTimer m_clock;
    qint64 m_lastProgress = 0;
};
