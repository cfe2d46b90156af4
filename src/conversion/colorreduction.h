#pragma once
// One colour update of the picture wizard's last page, without its window:
// the conversion palette, the full mapping with its largest distance, the
// reduced palette (frequent colours, extremes, median cut, frequent colours
// again up to the wished count), and the mapping onto it with or without
// dithering. The wizard keeps one object while it is open and reads the
// lists and counts after each step.
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "conversion/dithering.h"
#include "document/base/types.h"
#include "document/color/colorsearch.h"
#include "document/color/picturemapping.h"
#include "document/palettes/palettefile.h"

// A choice of the series list: its text and the series marker it stands for.
struct TColorSeriesChoice {
    QString Text;
    int Marker = 0;
};

// What the page's controls hold for one colour update.
struct TColorUpdateSettings {
    bool UseDE2000 = false;        // "dE00 Color Compare"
    int Method = 0;                // 0 none, 1 Floyd-Steinberg, 2 Jarvis-Judice-Ninke, 3 Stucki, 4 Sierra Lite
    int StrengthPosition = 7;      // strength bar, 0..10
    int ThresholdPosition = 10;    // threshold bar, 0..10
    bool SoftenBrightDark = true;  // "Bright/Dark Soft Dithering"
};

class ColorReduction {
public:
    // Rows done and the picture height, while a long step runs.
    using Progress = std::function<void(int, int)>;

    TColorList ConversionPalette;
    TColorList PictureColors;
    TColorCounts MappedColorCounts;
    TColorList ReducedPalette;
    TColorCounts ResultColorCounts;
    int MaxPossibleColors = 0;
    int WishedColors = 0;
    double MaxDeltaOfMappedColors = 0;
    double DitheringStrength = 0.7;
    double DitheringThreshold = 1.0;
    // Worker threads of the mappings and the dithering, 0 for the pool's size.
    int MaxThreads = 0;

    // The active colours of the named palette (only those of SeriesMarker
    // when it is 0 or more), each once; empty when no such palette is loaded.
    void BuildConversionPalette(const TColorPalettes &Palettes, const QString &PaletteName, int SeriesMarker);
    // The series of a palette's colours (active or not) in ascending marker
    // order, and the one to select: marker 0, else the first.
    static QList<TColorSeriesChoice> ColorSeriesChoices(const TPaletteColors &Palette, int *Selected = nullptr);
    // Palette change: the smaller of the conversion palette and the symbol set.
    void SetMaxPossibleColors(int SymbolCount);
    // The wished count typed by the user: no whole number means all, then
    // clamped to 2 .. MaxPossibleColors (2 wins when the maximum is lower).
    static int ClampWishedColors(const QString &Text, int MaxPossible);

    void MapPictureToFullPalette(QImage &Picture, QImage &Mapped, bool UseDE2000);
    void ReduceColors(const QImage &Mapped, bool UseDE2000);
    void MapPictureToReducedPalette(const QImage &Picture, QImage &Result, bool UseDE2000);
    void DitherPictureToReducedPalette(const QImage &Picture, QImage &Result, bool UseDE2000, int Method,
                                       const Progress &Report = {});

    // One colour update from the resized picture: full mapping, reduction
    // to WishedColors, mapping with or without dithering. Returns the
    // result picture (24 bits); afterwards MaxPossibleColors is the number
    // of palette colours the full mapping used.
    QImage ApplyColorReduction(const QImage &Resized, const TColorUpdateSettings &Settings, const Progress &Report = {});
    // Entering the page: the full mapping alone, and the wished count set to
    // the colours it uses.
    QImage ApplyFullMapping(const QImage &Resized, const TColorUpdateSettings &Settings);

private:
    void MapIndexedToFullPalette(const TPictureColorIndex &Index, QImage &Mapped, bool UseDE2000, TColorAnswers &Answers);
};
