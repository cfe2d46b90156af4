#pragma once
// Arithmetic and picture steps of the picture wizard that need no window:
// stitch counts, aspect fitting, crop rectangles, the picture adjustments,
// the size limit of a picture file and the ghost picture's size.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include "document/base/boundedpicture.h"

namespace wizardmath {

// Whole stitches of PixelSizeMm that fit into PictureSizeMm.
int CalcPixelForSize(double PixelSizeMm, double PictureSizeMm);

// The largest rectangle at (0, 0) with the aspect of Source inside Target's size.
QRect FitRectToAspect(const QRect &Source, const QRect &Target);

// The design size for N stitches on the larger side of a picture. Neither
// side is ever below one stitch: a very narrow picture still gives a row.
QSize StitchSize(const QSize &Picture, int N);

// The range of the larger-side count: 2 .. the picture's larger side, at most 32767.
int MaxStitches(const QSize &Picture);

// Size in mm of a design at a grid given in hundredths of a millimetre.
QSize SizeInMm(int GridHundredths, const QSize &Stitches);

// Background of the mm label on the size page (a window colour $BBGGRR):
// white for free format, green when the design fits the planned size,
// red when it is larger, orange when two grid steps or more are spare.
quint32 SizeLabelColor(bool FixedFormat, const QSizeF &PlannedMm, double GridMm, const QSize &DesignMm);

// The larger side count that page 3 starts with.
int InitialStitches(bool FixedFormat, double GridMm, double PlannedWidthMm, double PlannedHeightMm);

// Pictures above this many pixels are refused before they are decoded.
constexpr qint64 MaxPicturePixels = boundedpicture::MaxPixels;
bool PictureSizeAccepted(const QSize &Size);

// The colours behind the planned width and height on page 1 ($BBGGRR):
// light orange when the picture at one stitch a pixel is smaller than
// planned, light green otherwise.
constexpr quint32 PlannedSizeTooLargeColor = 8576511;
constexpr quint32 PlannedSizeFitsColor = 9568157;

// The zoom of the crop view's track bar position -8..8: 1 at 0, 1 + |p| / 2
// in (5 at -8), 1 / (1 + p / 2) out (0.2 at 8).
double TrackZoom(int Position);

// The ghost picture keeps its size unless a side exceeds 1920 pixels.
QSize GhostSize(const QSize &Adjusted);

// The chart zoom item for a converted design of Rows rows: item 1 ("3")
// from 250 rows, item 2 ("4") from 150, else item 6 ("8").
int ZoomIndexForRows(int Rows);

// Crop rectangle in whole picture pixels: the whole picture for free
// format, else the largest centred rectangle of the planned aspect.
QRectF InitialCrop(const QSize &Picture, bool FixedFormat, double AspectWidth, double AspectHeight);

// Moves one edge or corner of a crop rectangle to Point (picture pixels).
// The result has whole-pixel coordinates inside Bounds (0, 0, W, H) and is
// at least one pixel wide and high. Free (Planned empty): the rectangle grows
// outwards to whole pixels. Fixed: the aspect of the planned size in whole
// millimetres is kept, the corner opposite the handle stays, and the smaller
// correction of width or height wins. Handle: bit 0 left, 1 top, 2 right, 3 bottom.
enum CropHandle { HandleLeft = 1, HandleTop = 2, HandleRight = 4, HandleBottom = 8 };
QRectF ResizeCrop(const QRectF &Rect, int Handle, const QPointF &Point, const QRectF &Bounds, const QSizeF &Planned);
// Moves a crop rectangle by Delta, kept inside Bounds with its size. Free
// (Planned empty): the moved edges are rounded, half to even, so a rectangle
// at an odd pixel moved by half a pixel goes on to the next even one. Fixed:
// the move itself is rounded and the rectangle shifts by whole pixels from
// where it was, so the same half-pixel move leaves it in place.
QRectF MoveCrop(const QRectF &Rect, const QPointF &Delta, const QRectF &Bounds, const QSizeF &Planned = QSizeF());

// The zoom caption of the crop view, e.g. "100%" and "33%".
QString ZoomLabel(double Factor);

// Brightness (-255..255), contrast and saturation (0..255, 100 neutral) of
// a picture: brightness is an offset on each channel, contrast scales around
// mid grey and saturation around the pixel's luminance (Rec. 601 weights).
QImage AdjustPicture(const QImage &Picture, int Brightness, int Contrast, int Saturation);

// Smooth resampling of a picture to Size (area averaging when shrinking).
QImage Resample(const QImage &Picture, const QSize &Size);

// Every pixel that is not fully opaque becomes opaque white.
void MakeOpaqueWhite(QImage &Picture);

}  // namespace wizardmath
