/*
 * Builds the size texts from a cell count, the grid (a cell's width in millimetres) and the height
 * factor. StatusText states whole millimetres, SizeLine gives centimetres and inches, and
 * SizeLineAtCount and SizesInfo feed SizeLine with the grid of a fabric count.
 */
#include "editor/designsizes.h"

#include "document/base/numeric.h"
#include "document/base/textcodec.h"
#include "document/base/utils.h"

namespace designsizes {

namespace {
// Rounds to two decimals before formatting.
QString num2(double v) { return textcodec::formatFloat(num::RoundToDecimals(v, 2)); }
}  // namespace

// Rounding to nine decimals first drops only the floating-point tail, so a real excess such as
// 7.0000001 still rounds up to 8.
qint64 CeilMm(double mm) { return num::Ceil(num::RoundToDecimals(mm, 9)); }

QString StatusText(int width, int height, double gridMm, double cellFactorY,
                   const std::function<QString(const QString &)> &translate)
{
    // Hundredths of a millimetre rounded up: a fabric-count tag a hair above
    // the hundredth counts as the next one.
    const qint64 g = num::Ceil(gridMm * 100);
    // Example: grid 1.5 gives g = 150, and 100 x 80 cells give 150 x 120 mm at factor 1; at factor
    // 0.7 the height is 84 mm.
    const qint64 wmm = CeilMm(double(width) * double(g) / 100.0);
    const qint64 hmm = CeilMm(double(height) * double(g) * cellFactorY / 100.0);
    QString text = translate(QStringLiteral("Size")) +
                   QStringLiteral(": %1x%2px/%3x%4mm, ").arg(width).arg(height).arg(wmm).arg(hmm) +
                   translate(QStringLiteral("Gitter")) + QStringLiteral(": ") + num2(gridMm) + QStringLiteral("mm");
    // The tag appears only when the call with true gives a positive count, and the number shown
    // comes from the call with false.
    if (GetFabricCountOfGrid(gridMm, true) > 0)
        text += QStringLiteral(" (%1ct)").arg(GetFabricCountOfGrid(gridMm, false));
    return text;
}

QString SizeLine(int width, int height, double gridMm, double cellFactorY, bool withPixels)
{
    const int count = GetFabricCountOfGrid(gridMm, false);
    const QString head = count > 0 ? QStringLiteral("%1ct").arg(count) : num2(gridMm) + QStringLiteral("mm");
    const double cellHeight = gridMm * cellFactorY;
    // Millimetres divided by 10 give centimetres and divided by 25.4 give inches: 10 cells at 2.54
    // mm make 2.54 cm and 1 inch.
    QString line = head + QStringLiteral(" (") + num2(width * gridMm / 10) + QLatin1Char('x') +
                   num2(height * cellHeight / 10) + QStringLiteral("cm/") + num2(width * gridMm / 25.4) +
                   QLatin1Char('x') + num2(height * cellHeight / 25.4) + QStringLiteral("inch)");
    if (withPixels)
        line += QStringLiteral(" %1x%2px").arg(width).arg(height);
    return line;
}

QString SizeLineAtCount(int width, int height, int count, double cellFactorY)
{
    return SizeLine(width, height, GetGridOfFabricCount(count, false), cellFactorY, false);
}

std::array<QString, 4> SizesInfo(int width, int height, double gridMm, double cellFactorY)
{
    std::array<QString, 4> lines;
    lines[0] = SizeLine(width, height, gridMm, cellFactorY, true);
    const int own = GetFabricCountOfGrid(gridMm, false);
    // The design's own count is skipped, so when it is 12, 14 or 16 only slots 1 and 2 fill and
    // slot 3 stays empty.
    size_t next = 1;
    for (int count : {12, 14, 16})
        if (count != own)
            lines[next++] = SizeLineAtCount(width, height, count, cellFactorY);
    return lines;
}

}  // namespace designsizes
