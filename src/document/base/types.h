#pragma once
// The vocabulary the whole program shares: thread colours, stitch elements,
// symbol sets, records kept by undo actions, the imported chart file, the
// editing tools, and the small built-in tables.
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "document/base/colortypes.h"

// The variant colour that asks for the automatic, contrast-based mark colour.
inline constexpr TColor32 AutoVariantColor{0x00C0C0BFu};

struct TColorInfo {
    QString colorPalette;
    QString colorSeries = QStringLiteral("STD");
    int colorSeriesMarker = 0;
    QString colorName;
    QString colorID;
    double colorCount = 0.0;
    int quarterStitchesCount = 0;
    int backStitchesCount = 0;
    TColor32 matchColor;  // the TColor value, top byte 0
    int colorIsMulti = 0;
    TColor32 colorMulti1;
    TColor32 colorMulti2;
    int Ord = 0;
    int orderID = 0;
    double colorDistance = 0.0;
    quint16 symbolCode = 0;
    QString symbolFont = QStringLiteral("BrandelArtSymbols200");
    quint16 symbolFontCharSet = 0;
    quint16 symbolWeight = 1;
    TColor32 symbolColor;
    QString colorNameEN;
    QString colorNameDE;
    QString colorNameFR;
    int colorEffectGlitter = 0;
    int colorRealPreviewPicIndex = 0;
    int symbolIndex = -1;
    int symbolVariant = 0;
    TColor32 symbolVariantColor;
    TColor32 symbolBackgroundColor;
    int active = 1;

    bool operator==(const TColorInfo &) const = default;
};

struct TSimpleColorInfo {
    TColor32 color;
    TColor32 symbolColor;
    TColor32 symbolVariantColor;
    QString colorName;
    QString colorID;
    int charID = 0;
    int orderID = 0;
};

class QImage;
struct TColorSymbols {
    TColor32 Color;
    QChar Symbol;
    QString SymbolFont;
    int SymbolWeight = 1;
    TColor32 SymbolColor;
    TColor32 SymbolVariantColor;
    std::shared_ptr<QImage> SymbolBitmap;  // shared with the symbol set's bitmap cache
    int SymbolVariant = 0;
};

struct TSeriesItem {
    int ID = 0;
    QString Code;
    QString Title;
    QString Manufact;
    TColor32 MapColor;  // a TColor value
};

struct TSymbolVariantInfo {
    int ID = 0;
    quint16 SymbolCode = 0;
    TColor LightColor1;
    TColor DarkColor1;
    TColor LightColor2;
    TColor DarkColor2;
    bool DrawAbove = false;
};

struct TRealPreviewTemplateInfo {
    int Index = 0;
    QString Name;
};

// Font styles as a set; the file formats know only bold and regular.
enum TFontStyle : unsigned { fsNone = 0, fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontSettings {
    QString FontName;
    unsigned FontStyle = fsNone;

    quint16 GetFontStyleForCsv() const;
    void SetFontStyleForCsv(quint16 code);
    quint16 GetFontStyleForKpx() const;
    void SetFontStyleForKpx(quint16 code);
    void SetFontStyle(const QString &text);
    bool operator==(const TFontSettings &) const = default;
};

struct TCharacterInfo {
    QString fileName;
    QString Name;
    QString altName;
    TFontSettings FontSettings;
    int fontCharset = 0;
    QString characters;
};

struct TBackStitch {
    QPoint FromPoint;  // half-cell units: cell (x, y) spans 2x..2x+2
    QPoint ToPoint;
    TColor Color;
    int Index = 0;
    bool operator==(const TBackStitch &) const = default;
};

struct TFrenchKnot {
    QPoint Center;  // half-cell units
    TColor Color;
    int Index = 0;
    bool operator==(const TFrenchKnot &) const = default;
};

// A Rhodes stitch shape. The catalogue, the design's placed stitches and the
// undo actions share these objects, so they are held by shared pointers.
class TRhode {
public:
    int width = 0;
    int height = 0;
    QList<TBackStitch> stitches;
    QString name;
    TColor color;
    int index = 0;
    bool original = false;  // built-in catalogue shape, not editable

    // A copy with its own stitch list; a copy is never an original.
    std::shared_ptr<TRhode> Clone() const;
    bool sameShape(const TRhode &o) const
    {
        return width == o.width && height == o.height && stitches == o.stitches && name == o.name &&
               color == o.color && index == o.index;
    }
};
using TRhodePtr = std::shared_ptr<TRhode>;

struct TChangePaletteInfo {
    TColor32 oldColor;
    TColor32 newColor;
    int ID = 0;
    QList<QPoint> points;
    QList<QPoint> Qpoints;
    QList<int> backstitches;
};

struct TReduceColorsInfo {
    TColor32 oldColor;
    TColor32 newColor;
    QList<QPoint> points;
    QList<QPoint> qpoints;
    QList<int> backstitches;
};

struct TChangeDimensionsInfo {
    QPoint pixel;
    TColor32 color;
};

struct TPixelInfo {
    bool isWhite = false;
    quint8 aChar = 0;
    quint8 aGrayCol = 0;
    TColor aRgbColor;
    quint16 aColNumber = 0;
};

// One chart file of the older program while it is read.
class TKPXFile {
public:
    QString filetype;
    quint16 version = 0;
    quint16 imagewidth = 0;
    quint16 imageheight = 0;
    quint16 colorscount = 0;
    quint16 backcolor = 0;
    TFontSettings FontSettings;
    QString colortablename;
    QString characters;
    QMap<int, TColor> Palette;
    QMap<int, TPixelInfo> Colors;
    QHash<QPoint, quint8> Pixels;
};

struct TCMYK {
    quint8 C = 0;
    quint8 M = 0;
    quint8 Y = 0;
    quint8 K = 0;
    TColor RGBColor;
    bool operator==(const TCMYK &) const = default;
};

enum TCharMapping : quint8 { cmByPalette = 0, cmDynamic = 1 };

enum TMode {
    modNone, modSelection, modCursor, modDraw, modQDraw, modErase, modPipette, modReplaceColor, modFill,
    modHighlight, modBackStitch, modOutline, modLine, modRectangle, modCircle, modInlineBorder,
    modOutlineBorder, modInsert, modFrenchKnot, modRhode, modColorReplace, modFillErase, modDrawReplace
};
inline constexpr int TModeCount = 23;

enum TFormat { fPortrait, fLandscape, fAuto };
enum TLegendPosition { pBottom, pRight, pTop, pSeparate, pLeft };
enum TPaletteView { pvNone, pvNumber, pvUsage, pvName, pvSymbol };
enum TInsertType { itColumn, itRow };
enum TEditMode { emNew, emEdit };
enum TBackGroundMode { bgmNormal, bgmCanvas };

// Thread series: the 34 thread series, or with `special` the 8 diamond series.
std::vector<TSeriesItem> GetColorSeriesList(bool special = false);
// Both tables, standard first: what callers that look up any marker use.
std::vector<TSeriesItem> GetAllColorSeries();
bool FindColorSeriesById(const std::vector<TSeriesItem> &list, int id, TSeriesItem &item);
bool FindColorSeriesByCode(const std::vector<TSeriesItem> &list, const QString &code, TSeriesItem &item);

std::vector<TSymbolVariantInfo> GetSymbolVariantList();
bool FindSymbolVariant(int id, TSymbolVariantInfo &info);

// Stitch kinds: thread palettes always stitch crosses; diamond palettes know three kinds.
int GetStitchKind(int kind);
int GetStitchKind(bool diamond, int kind);
QString GetStitchKindName(int kind);
QString GetStitchKindName(bool diamond, int kind);
std::vector<TRealPreviewTemplateInfo> GetRealPreviewTemplates();
