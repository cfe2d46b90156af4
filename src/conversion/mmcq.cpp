/*
 * Reduces a picture's colours by median cut over its distinct colours. QuantizeByBitmap collects
 * each distinct colour once into a single box. It then repeatedly takes the box of largest volume
 * and replaces it by the two halves MedianCut returns, until FMaxColors boxes exist or the chosen
 * box holds under two colours. Each remaining box's AverageColor becomes one result colour.
 * UpdateColorRanges must run whenever a box's Pixels change, because Volume and MedianCut read the
 * cached bounds.
 */
#include "conversion/mmcq.h"

#include <algorithm>
#include <new>

#include "document/color/picturemapping.h"

int TColorBox::Volume() const
{
    // Bounds are inclusive, so a box holding one colour has volume 1.
    return (int(RMax) - RMin + 1) * (int(GMax) - GMin + 1) * (int(BMax) - BMin + 1);
}

void TColorBox::UpdateColorRanges()
{
    // Starts from an inverted range so the first colour sets both ends; with no colours the box
    // keeps Min above Max.
    RMin = GMin = BMin = 255;
    RMax = GMax = BMax = 0;
    for (const TColor c : Pixels) {
        const quint8 r = quint8(c.red()), g = quint8(c.green()), b = quint8(c.blue());
        RMin = std::min(RMin, r);
        RMax = std::max(RMax, r);
        GMin = std::min(GMin, g);
        GMax = std::max(GMax, g);
        BMin = std::min(BMin, b);
        BMax = std::max(BMax, b);
    }
}

std::pair<TColorBox, TColorBox> TColorBox::MedianCut() const
{
    const int dR = int(RMax) - RMin, dG = int(GMax) - GMin, dB = int(BMax) - BMin;
    // The shift selects which byte of TColor::value is sorted on: 0, 8 or 16, matching the packing
    // in QuantizeByBitmap.
    int shift = 16;  // blue
    if (dR >= dG && dR >= dB)
        shift = 0;
    else if (dG >= dB)
        shift = 8;
    std::vector<TColor> sorted = Pixels;
    // Stable, so colours of equal value in the cut channel keep the order first met.
    std::stable_sort(sorted.begin(), sorted.end(), [shift](TColor a, TColor b) {
        return ((a.value >> shift) & 0xFF) < ((b.value >> shift) & 0xFF);
    });
    // With 5 colours m is 2: the first half gets 2 colours and the second 3.
    const size_t m = sorted.size() / 2;
    std::pair<TColorBox, TColorBox> halves;
    halves.first.Pixels.assign(sorted.begin(), sorted.begin() + qsizetype(m));
    halves.second.Pixels.assign(sorted.begin() + qsizetype(m), sorted.end());
    halves.first.UpdateColorRanges();
    halves.second.UpdateColorRanges();
    return halves;
}

TColor TColorBox::AverageColor() const
{
    if (Pixels.empty())
        return TColor(0);
    qint64 r = 0, g = 0, b = 0;
    for (const TColor c : Pixels) {
        r += c.red();
        g += c.green();
        b += c.blue();
    }
    const qint64 n = qint64(Pixels.size());
    return TColor::fromRgb(int(r / n), int(g / n), int(b / n));
}

TColorList TMMCQ::QuantizeByBitmap(const QImage &Bitmap)
{
    // Distinct colours column by column, in the order first met.
    const QImage img = Bitmap.format() == QImage::Format_RGB888 ? Bitmap : Bitmap.convertToFormat(QImage::Format_RGB888);
    // One bit per 24-bit colour: 2^18 words of 64 bits cover 2^24 values. value >> 6 picks the
    // word and the low 6 bits pick the bit.
    const colorwork::ZeroedTable<quint64> seen(size_t(1) << 18);
    if (!seen.isValid())
        throw std::bad_alloc();
    TColorBox all;
    const int w = img.width(), h = img.height();
    // Columns outer, rows inner, so colours enter the box in column order, which fixes how later
    // stable sorts break ties.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const uchar *p = img.constScanLine(y) + 3 * x;
            // The three pixel bytes are packed into the low 24 bits, first byte lowest.
            const TColor c(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16));
            quint64 &word = seen[c.value >> 6];
            const quint64 bit = quint64(1) << (c.value & 63);
            if (!(word & bit)) {
                word |= bit;
                all.Pixels.push_back(c);
            }
        }
    }
    all.UpdateColorRanges();
    FColorBoxes.push_back(std::move(all));

    // Each pass removes one box and adds two, so the count grows by one per split. With FMaxColors
    // of 1 or less no split happens and one colour comes back.
    while (qsizetype(FColorBoxes.size()) < FMaxColors) {
        // Largest volume first; equal volumes keep their list order.
        std::stable_sort(FColorBoxes.begin(), FColorBoxes.end(),
                         [](const TColorBox &a, const TColorBox &b) { return a.Volume() > b.Volume(); });
        TColorBox box = std::move(FColorBoxes.front());
        FColorBoxes.erase(FColorBoxes.begin());
        // Every box holds a single colour: the box taken out is not put
        // back, so n distinct colours below the maximum give n - 1 colours.
        if (box.Pixels.size() < 2)
            break;
        auto halves = box.MedianCut();
        FColorBoxes.push_back(std::move(halves.first));
        FColorBoxes.push_back(std::move(halves.second));
    }

    TColorList result;
    result.reserve(qsizetype(FColorBoxes.size()));
    // Boxes come out in the last sort's order followed by the last split's halves, not by volume.
    for (const TColorBox &box : FColorBoxes)
        result.append(box.AverageColor());
    return result;
}
