#pragma once
// Units shared by every page: font heights that look alike on paper and in
// page pictures, and the export grid size in pixels.
class QFont;

namespace printunits {

// Pixel height of a font of `points` on a page picture: 12 points are 4 mm.
int PictureFontHeight(double pixelsPerMmX, double points);

// Sets `points` on the font: in points for a printer (which scales by its
// own resolution), as a pixel height on page pictures.
void SetCanvasFontSize(QFont &font, double points, bool exporting, double pixelsPerMmX, int pixelsPerInch);

// The design's grid size in export pixels, and the same in hundredths rounded.
double GetPrintGridPx(double designGridMm, int dpi);
int GetPrintGridPx100(double designGridMm, int dpi);

}  // namespace printunits
