/*
 * Turns a resized picture into one drawn in the colours of a chosen palette, and then in a smaller
 * set of them. BuildConversionPalette fills ConversionPalette first. The full mapping then indexes
 * the picture's distinct colours, searches each one once in that palette and recolours the pixels,
 * keeping the colour counts and the largest distance in members. ReduceColors and the dithering
 * read those members afterwards, and ReduceColors builds ReducedPalette from the counts, onto
 * which the picture is mapped or dithered. ApplyColorReduction and ApplyFullMapping run this chain
 * in order, and each later step depends on the members the earlier ones filled.
 */
#include "conversion/colorreduction.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>

#include "conversion/mmcq.h"
#include "document/color/picturemapping.h"

namespace {

// A copy in 24 bits for the caller to change, in the memory of the
// mapping's own large tables.
QImage Copy24(const QImage &picture)
{
    // A picture in another format is converted, and the conversion is already a new image.
    if (picture.format() != QImage::Format_RGB888)
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage copy = colorwork::LargePicture(picture.width(), picture.height());
    if (copy.isNull())
        return picture.copy();
    // Rows are copied one by one because a scan line may be padded beyond width*3 bytes. If the
    // large table cannot be allocated, an ordinary copy is made instead.
    const size_t row = size_t(picture.width()) * 3;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(copy.scanLine(y), picture.constScanLine(y), row);
    return copy;
}

// The picture in 24 bits, sharing the caller's pixels where it has them:
// for reading only, which saves a copy of a large picture.
QImage Shared24(const QImage &picture)
{
    // QImage shares its pixels on copy, so an RGB888 picture comes back without copying as long as
    // nobody writes to it.
    return picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
}

TColorDistance DistanceOf(bool UseDE2000)
{
    return UseDE2000 ? TColorDistance::DE20 : TColorDistance::Fast;
}

}  // namespace

void ColorReduction::BuildConversionPalette(const TColorPalettes &Palettes, const QString &PaletteName, int SeriesMarker)
{
    // Only entries with active equal to 1 count, and with a marker of 0 or more only those of that
    // colour series. A colour listed under two keys is kept once, in its first place. An unknown
    // palette name leaves the palette empty.
    ConversionPalette.clear();
    const TPaletteColors *palette = Palettes.find(PaletteName);
    if (!palette)
        return;
    QSet<TColor> present;
    for (const auto &[key, info] : *palette) {
        if (info.active != 1 || (SeriesMarker >= 0 && info.colorSeriesMarker != SeriesMarker))
            continue;
        const TColor c = KeyColor(key);
        if (!present.contains(c)) {
            present.insert(c);
            ConversionPalette.append(c);
        }
    }
}

QList<TColorSeriesChoice> ColorReduction::ColorSeriesChoices(const TPaletteColors &Palette, int *Selected)
{
    // A std::map keeps each marker once, in ascending order. The preselected choice is the one for
    // marker 0, or else the first: markers -1, 0 and 4 select index 1, markers 2 and 5 select
    // index 0, and an empty palette gives -1.
    std::map<int, bool> markers;  // ascending
    for (const auto &item : Palette)
        markers[item.second.colorSeriesMarker] = true;
    const std::vector<TSeriesItem> table = GetAllColorSeries();
    QList<TColorSeriesChoice> choices;
    int selected = -1;
    for (const auto &m : markers) {
        TSeriesItem series;
        // Series known to GetAllColorSeries show their code and title, other markers their bare
        // number.
        const QString text = FindColorSeriesById(table, m.first, series)
                                 ? QStringLiteral("%1 - %2").arg(series.Code, series.Title)
                                 : QString::number(m.first);
        if (m.first == 0)
            selected = int(choices.size());
        choices.append({text, m.first});
    }
    if (selected < 0 && !choices.isEmpty())
        selected = 0;
    if (Selected)
        *Selected = selected;
    return choices;
}

void ColorReduction::SetMaxPossibleColors(int SymbolCount)
{
    MaxPossibleColors = std::min(int(ConversionPalette.size()), SymbolCount);
}

// Text that is not a number means as many as possible. The result is at most MaxPossible and never
// below 2: with MaxPossible 40, "abc" gives 40, "100" gives 40 and "1" gives 2. With MaxPossible
// 1, "5" still yields 2, because the lower bound is applied last.
int ColorReduction::ClampWishedColors(const QString &Text, int MaxPossible)
{
    bool ok = false;
    int wished = Text.trimmed().toInt(&ok);
    if (!ok)
        wished = MaxPossible;
    wished = std::min(wished, MaxPossible);
    return std::max(wished, 2);
}

void ColorReduction::MapPictureToFullPalette(QImage &Picture, QImage &Mapped, bool UseDE2000)
{
    // The caller's picture itself is converted to 24 bits, not a copy, and the answers are dropped
    // afterwards.
    if (!Picture.isNull() && Picture.format() != QImage::Format_RGB888)
        Picture.convertTo(QImage::Format_RGB888);
    const TPictureColorIndex index = IndexPictureColors(Picture);
    TColorAnswers answers;
    MapIndexedToFullPalette(index, Mapped, UseDE2000, answers);
}

void ColorReduction::MapIndexedToFullPalette(const TPictureColorIndex &Index, QImage &Mapped, bool UseDE2000,
                                             TColorAnswers &Answers)
{
    // PictureColors lists the picture's distinct colours in index order. The largest distance of
    // any mapped colour is kept for the dithering settings, and MappedColorCounts is kept for
    // ReduceColors.
    PictureColors.clear();
    PictureColors.reserve(qsizetype(Index.Colors.size()));
    for (const quint32 c : Index.Colors)
        PictureColors.append(TColor(c));
    Answers = SearchColors(Index.Colors, ConversionPalette, DistanceOf(UseDE2000));
    MaxDeltaOfMappedColors = RecolorByAnswers(Index, Answers, ConversionPalette, Mapped, &MappedColorCounts);
}

void ColorReduction::ReduceColors(const QImage &Mapped, bool UseDE2000)
{
    const QImage c = Mapped.format() == QImage::Format_RGB888 ? Mapped : Mapped.convertToFormat(QImage::Format_RGB888);
    const int n = c.width() * c.height();
    TColorList extremes, frequent;
    // The extremes are set aside and the quantizer is asked for the rest, so 20 wished colours
    // with 3 extremes give 17. Its colours are moved onto palette colours, the extremes are added
    // where missing, and frequent colours fill up to WishedColors.
    GetMostImportantColors(MappedColorCounts, n, extremes, frequent, WishedColors);

    TMMCQ quantizer(WishedColors - int(extremes.size()));
    const TColorList quantized = quantizer.QuantizeByBitmap(c);

    ReducedPalette.clear();
    if (UseDE2000)
        MapColorListToPaletteDE20(quantized, ConversionPalette, ReducedPalette);
    else
        MapColorListToPaletteFast(quantized, ConversionPalette, ReducedPalette);
    AddMissingColors(ReducedPalette, extremes);
    AddColorsUpToMax(ReducedPalette, frequent, WishedColors);
}

void ColorReduction::MapPictureToReducedPalette(const QImage &Picture, QImage &Result, bool UseDE2000)
{
    // One search per distinct colour of the picture, then the pixels are
    // recoloured through those answers, row by row on the pool.
    const QImage r = Picture.format() == QImage::Format_RGB888 ? Picture : Picture.convertToFormat(QImage::Format_RGB888);
    const TPictureColorIndex index = IndexPictureColors(r);
    const TColorAnswers answers = SearchColors(index.Colors, ReducedPalette, DistanceOf(UseDE2000));
    RecolorByAnswers(index, answers, ReducedPalette, Result, &ResultColorCounts);
}

void ColorReduction::DitherPictureToReducedPalette(const QImage &Picture, QImage &Result, bool UseDE2000, int Method,
                                                   const Progress &Report)
{
    // Dithering writes into a 24-bit copy, leaving the caller's picture untouched, and the
    // result's colour counts are taken from the dithered pixels.
    QImage r = Copy24(Picture);
    TDitherSettings settings;
    settings.DitheringStrength = DitheringStrength;
    settings.DitheringThreshold = DitheringThreshold;
    settings.MaxDeltaOfMappedColors = MaxDeltaOfMappedColors;
    TDitherRun run;
    run.Progress = Report;
    run.MaxThreads = MaxThreads;
    DitherBitmapToPalette(r, ReducedPalette, UseDE2000, Method, settings, run);
    CountBitmapColors(r, ResultColorCounts);
    Result = r;
}

QImage ColorReduction::ApplyColorReduction(const QImage &Resized, const TColorUpdateSettings &Settings,
                                           const Progress &Report)
{
    DitherSoftenBrightDark = Settings.SoftenBrightDark;
    // Slider positions are in tenths, so position 15 gives a strength of 1.5.
    DitheringStrength = Settings.StrengthPosition / 10.0;
    DitheringThreshold = Settings.ThresholdPosition / 10.0;
    const QImage a = Shared24(Resized);
    QImage b;
    // The picture is indexed once for both mappings.
    const TPictureColorIndex index = IndexPictureColors(a);
    TColorAnswers full;
    MapIndexedToFullPalette(index, b, Settings.UseDE2000, full);
    ReduceColors(b, Settings.UseDE2000);
    // Both start again from the resized picture, not from the full mapping.
    if (Settings.Method > 0) {
        // Method 0 maps each colour to its nearest reduced colour; any higher method dithers
        // instead.
        DitherPictureToReducedPalette(a, b, Settings.UseDE2000, Settings.Method, Report);
    } else {
        // The reduced palette is part of the conversion palette, so the full
        // mapping's answers that it keeps need no second search.
        const std::vector<int> positions = PalettePositions(ConversionPalette, ReducedPalette);
        const TColorAnswers reduced =
            SearchColors(index.Colors, ReducedPalette, DistanceOf(Settings.UseDE2000), &full, &positions);
        RecolorByAnswers(index, reduced, ReducedPalette, b, &ResultColorCounts);
    }
    // MaxPossibleColors becomes the number of distinct colours the full mapping used, which bounds
    // the next wished count.
    MaxPossibleColors = int(MappedColorCounts.size());
    return b;
}

QImage ColorReduction::ApplyFullMapping(const QImage &Resized, const TColorUpdateSettings &Settings)
{
    DitherSoftenBrightDark = Settings.SoftenBrightDark;
    QImage a = Shared24(Resized), b;
    MapPictureToFullPalette(a, b, Settings.UseDE2000);
    MaxPossibleColors = int(MappedColorCounts.size());
    // Without reduction, every colour the mapping used counts as wished.
    WishedColors = MaxPossibleColors;
    return b;
}
