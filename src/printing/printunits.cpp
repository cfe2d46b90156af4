/*
 * Converts print sizes: font points into pixel heights on page pictures, and the design grid from
 * millimetres into export pixels.
 */
#include "printing/printunits.h"

#include <QFont>

#include "document/base/numeric.h"

namespace printunits {

int PictureFontHeight(double pixelsPerMmX, double points)
{
    // At 11.8 px/mm, 12 points give 47.2, which rounds to 47; 10 points give 39.
    return num::RoundInt(pixelsPerMmX * 4 / (12 / points));
}

void SetCanvasFontSize(QFont &font, double points, bool exporting, double pixelsPerMmX, int pixelsPerInch)
{
    if (exporting) {
        font.setPixelSize(std::max(1, PictureFontHeight(pixelsPerMmX, points)));
    } else {
        // A printer painter already maps points through its resolution.
        (void)pixelsPerInch;
        font.setPointSizeF(points);
    }
}

double GetPrintGridPx(double designGridMm, int dpi) { return designGridMm / 25.4 * dpi; }

int GetPrintGridPx100(double designGridMm, int dpi) { return num::RoundInt(GetPrintGridPx(designGridMm, dpi) * 100); }

}  // namespace printunits
