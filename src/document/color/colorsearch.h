#pragma once
// Mapping colours onto a palette: nearest colours of one colour or of a list,
// candidate lists, recolouring of pictures on the thread pool, and the small
// colour statistics the picture conversion uses.
//
// Ties always go to the earlier palette entry, so serial and parallel
// mappings give the same colours. Pictures ("24-bit window bitmaps") are
// QImages that the routines switch to Format_RGB888; a pixel reads as the
// TColor red + 256 green + 65536 blue.
#include <QImage>
#include <QList>
#include <memory>
#include <utility>
#include <vector>

#include "document/color/colorspace.h"
#include "document/base/ordereddict.h"

struct TColorInfo;

using TColorList = QList<TColor>;
using TColorMap = OrderedDict<TColor, TColor>;
using TColorCounts = OrderedDict<TColor, int>;
using TColorCount = std::pair<TColor, int>;
using TColorCandidate = std::pair<TColor, double>;

enum class TColorDistance { DE20, Fast };

// The nearest-colour search over one palette, prepared once and then queried
// from any number of threads (queries do not change it).
//
// The CIEDE2000 search walks the palette sorted by lightness outward from the
// colour's lightness. CIEDE2000 is never below |dL| / 1.75 (its rotation term
// cannot cancel the lightness term and SL stays below 1.75), nor below bounds
// from the a*b* and hue differences, so palette colours beyond these bounds
// are skipped without changing the answer. The fast distance is bounded the
// same way by the colours' distance along the grey axis.
class TNearestColorFinder {
public:
    TNearestColorFinder(const TColorList &Palette, TColorDistance Distance);

    bool isEmpty() const { return m_palette.isEmpty(); }
    const TColorList &palette() const { return m_palette; }

    // Index of the nearest palette colour (earliest on ties), -1 for an empty
    // palette. Distance receives the distance (the largest double when empty).
    // Hint is a palette index likely to be close (for example the previous
    // pixel's answer); it only speeds the search up. Unique, when given, tells
    // whether no other palette entry lies at exactly the same distance: then
    // the answer is also the nearest of any sub-palette that holds it.
    int nearestIndex(TColor Color, double *Distance = nullptr, int Hint = -1, bool *Unique = nullptr) const;
    // The nearest colour, black for an empty palette.
    TColor nearest(TColor Color, double *Distance = nullptr) const;
    double distance(TColor Color, int Index) const;
    // For many queries with the fast distance: each cell of the colour cube
    // keeps, from its first query on, the few palette entries that can be
    // nearest to any of its colours, so later queries there measure only
    // those. Answers stay the same. Call before sharing the finder.
    void UseCellCandidates();

private:
    struct Entry {
        double key;  // L* for CIEDE2000, red + 2 green + blue for the fast distance
        double L, A, B, C;
        double hueStart, hueWidth;  // the arc the CIEDE2000 hue of the colour can take, degrees
        int sectorFirst, sectorLast;  // the hue sectors that arc touches (the last may pass 360 deg)
        int index;
    };
    static void SetHueArc(Entry &e);
    // SectorRotation: the largest |RT| / RC that the two colours' hue sectors allow.
    static bool MayBeat(const Entry &q, const Entry &e, double bestSq, double sectorRotation);
    int nearestDE20(TColor Color, double *Distance, int Hint, bool *Unique) const;
    int nearestFast(TColor Color, double *Distance, int Hint, bool *Unique) const;

    TColorList m_palette;
    TColorDistance m_distance;
    std::vector<TColorLAB> m_lab;   // palette order
    std::vector<Entry> m_sorted;    // by key, then palette order (CIEDE2000)
    struct FastEntry {
        double key;  // red + 2 green + blue
        double r, g, b;
        int index;
    };
    std::vector<FastEntry> m_fast;  // by key, then palette order (fast distance)
    class FastCells;
    std::shared_ptr<FastCells> m_cells;
    int nearestFastInCell(TColor Color, double *Distance, bool *Unique) const;
};

TColor FindNearestColorDE20(TColor Color, const TColorList &Palette);
TColor FindNearestColorFast(TColor Color, const TColorList &Palette);

void MapColorListToPaletteDE20(const TColorList &Colors, const TColorList &Palette, TColorList &Result);
void MapColorListToPaletteFast(const TColorList &Colors, const TColorList &Palette, TColorList &Result);

// Parallel: MappedColors is cleared and maps every colour of ColorList (in
// ColorList's order) to its nearest palette colour.
void MapColorsToPaletteColorsMTdE20(const TColorList &ColorList, const TColorList &FullPalette, TColorMap &MappedColors);
void MapColorsToPaletteColorsMTfast(const TColorList &ColorList, const TColorList &FullPalette, TColorMap &MappedColors);

// Exactly 50 (colour, distance) pairs: the nearest candidates by ascending
// distance (palette order among equals), padded with (Color, 0).
void FindNearestColorsSortedDE20(TColor Color, const TColorList &Palette, QList<TColorCandidate> &Result);
void FindNearestColorsSortedFast(TColor Color, const TColorList &Palette, QList<TColorCandidate> &Result);

// Parallel by rows: BitmapOutput becomes BitmapInput recoloured to the palette
// (black for an empty palette). Returns the largest nearest distance of any
// pixel (0 without pixels, the largest double for an empty palette).
// BitmapInput is switched to 24 bits per pixel. Both may be the same image.
double ReplaceBitmapColorsColorPaletteListScanLineMTdE20out(QImage &BitmapInput, QImage &BitmapOutput, const TColorList &Palette);
double ReplaceBitmapColorsColorPaletteListScanLineMTfastOut(QImage &BitmapInput, QImage &BitmapOutput, const TColorList &Palette);

// The key of the nearest entry of the wanted series (SeriesMarker -1: any;
// entries marked -1 always qualify), $FF000000 when none qualifies. Color and
// the keys are compared as TColor values. When Deltas is given, an inexact
// match appends its distance there.
TColor32 FindNearestPaletteColor(TColor32 Color, const OrderedDict<TColor32, TColorInfo> &Palette, int SeriesMarker,
                                 std::vector<double> *Deltas = nullptr);

void SortColorsByFrequency(const TColorCounts &Counts, QList<TColorCount> &Result, bool FromLowToHigh);
void GetMostImportantColors(const TColorCounts &Counts, int PixelCount, TColorList &ImportantColors,
                            TColorList &TopColors, int MaxColors);
void AddMissingColors(TColorList &Target, const TColorList &Source);
void AddColorsUpToMax(TColorList &Target, const TColorList &Source, int Max);
bool AllColorsInPalette(const TColorCounts &Counts, const TColorList &Palette);
bool AllColorsInPalette(const TColorList &Colors, const TColorList &Palette);

// Pictures (switched to 24 bits per pixel).
bool RecolorBitmapByColorMap(QImage &Bitmap, const TColorMap &ColorMap, TColorCounts &Counts);
void CountBitmapColors(QImage &Bitmap, TColorCounts &Counts);
void GetBitmapUniqueColors(QImage &Bitmap, TColorList &Colors);

// TBitmap32 pictures (QImage Format_ARGB32).
void SetBitmap32Alpha(QImage &Bitmap, quint8 Alpha);
void Bitmap32ToBitmap(const QImage &Source, QImage &Dest);
void BitmapToBitmap32(const QImage &Source, QImage &Dest);
