#pragma once
// Every print and page-picture export option of one profile, read from and
// written to the profile's settings key.
#include <QRect>
#include <QString>

#include "document/base/types.h"

class QImage;
class SettingsKey;

struct TCommonPrintSettings {
    bool TitleEnabled = false;
    bool DesignEnabled = false;
    bool LegendEnabled = false;
    bool LabelsEnabled = false;
    bool ColorSeriesMapEnabled = false;
    bool InfoEnabled = false;
    bool ContentsEnabled = false;
    bool StepsListEnabled = false;
    bool GridEnabled = false;
    bool SymbolsEnabled = false;
    bool SymbolVariantsEnabled = false;
    bool RulerEnabled = false;
    bool GridNumbers = false;
    bool PageNumbers = false;
    bool SimpleLegend = false;
    bool SeparateSymbolsLegend = false;
    bool KeysWithNames = false;
    bool LabelWithNames = false;
    bool UseRealGrid = false;
    bool ColorsEnabled = false;
    bool CMYKColors = false;
    bool RealMode = false;
    bool BackAsCircle = false;
    bool BackLight = false;
    bool BackStitchesEnabled = false;
    bool BackStitchesSymbolEnabled = false;
    bool RnodesEnabled = false;
    bool DesignPageWithTitleCom = false;
    int FrameMode = 0;  // kept for the record's layout; the profile keeps the mode in TPrintSettings
    bool operator==(const TCommonPrintSettings &) const = default;
};

struct TCommonToBitmapSettings {
    int JPEGWidth = 0;
    int JPEGHeight = 0;
    int JPEGGrid = 0;  // stored as "JPEGGrid100": hundredths of a pixel
    int JPEGQuality = 0;
    int ImageType = 0;  // 0 JPEG, 1 BMP, 2 PNG, 3 TIFF
    bool operator==(const TCommonToBitmapSettings &) const = default;
};

struct TGridLinesSettings {
    int ThickLines = 0;
    int MediumLines = 0;
    int ThinLines = 0;
    bool operator==(const TGridLinesSettings &) const = default;
};

enum TImageType { itLogo, itFooter, itHeader };

// The defaults that depend on where the program runs.
struct TPrintSettingsDefaults {
    QString dataFolder;       // the setting PathData; "Banners" lies below it
    QString documentsFolder;  // the user's documents folder
    QString titlePageHeader;  // the translation of "Design"
};

// How a profile value is stored; profile export and import go by this table.
enum class ProfileValueType { Boolean, Integer, Float, String };
struct ProfileValueInfo {
    QString name;  // the spelling the writer uses
    ProfileValueType type;
};

// Page borders keep left, top, right and bottom widths in the four sides of a rectangle.
struct TBorderRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TBorderRect &) const = default;
};

struct TPrintSettings {
    QString PrinterName;
    QString LogoFileName;
    int LogoHeight = 0;
    bool LogoEnabled = false;
    bool BannerHeaderEnabled = false;
    bool BannerHeaderDesignEnabled = false;
    bool BannerFooterEnabled = false;
    bool BannerFooterDesignEnabled = false;
    QString BannerHeaderFileName;
    QString BannerHeaderDesignFileName;
    QString BannerFooterFileName;
    QString BannerFooterDesignFileName;
    int BannerWidth = 0;
    bool BannerPositionCentered = false;
    int OrientationFormat = 0;
    QString CopyRightText;
    int LegendSymbolSize = 0;
    bool UseRealGridInPrint = false;
    bool MysteryBackground = false;
    bool DesignFrame = false;
    int ColorFrameMode = 0;
    int FrameMode = 0;
    bool LegendPicture = false;
    bool ColoredSymbolsOnWhite = false;
    int DesignFrameColor = 0;  // window colour
    bool ShowRulerOnEvryPage = false;
    int LegendDistance = 0;
    TLegendPosition LegendPosition = pBottom;
    bool CorrespondLegendSize = false;
    bool BackStitchesSeparate = false;
    bool PrintToJpg = false;
    bool ToBitmapDesignOnly = false;
    TCommonToBitmapSettings DesignPageJpgSettings;
    TCommonToBitmapSettings OtherPagesJpgSettings;
    QString PrintToFilePath;
    TBorderRect inlineBorder;
    TBorderRect inlineBorderDesign;
    TBorderRect inlineBorderBitmap;
    bool BorderEnabled = false;
    int FrameMm = 0;
    int PrintPosTop = 0;
    int PrintPosLeft = 0;
    int PrintJpgPosLeft = 0;
    int PrintJpgPosTop = 0;
    int symbolSize = 0;
    int LabelGridHor = 0;
    int LabelGridVert = 0;
    int LabelBorderLeft = 0;
    int LabelBorderTop = 0;
    int LabelBorderRight = 0;
    int LabelBorderBottom = 0;
    int LabelWidth = 0;
    int LabelHeight = 0;
    int LabelVertAdjust = 0;
    TGridLinesSettings PrinterGridLines;
    TGridLinesSettings BitmapGridLines;
    int BitmapDpi = 0;
    int backstitchLines = 0;
    TCommonPrintSettings SettingsForPrinting;
    TCommonPrintSettings SettingsForBitmap;
    QString BookInfo;
    QString TitlePageHeader;
    QString Url;

    // Reads every value from the open profile key; a missing value gets its
    // default, which is written into the key as well.
    void ReadFromRegistry(SettingsKey &reg, const TPrintSettingsDefaults &defaults);
    // Writes every value but "OrientationFormat".
    void WriteToRegistry(SettingsKey &reg);
    void ApplyFrameMode();
    void UpdateFrameModeFromLegacy();
    // Loads the picture of that kind from its file, else the built-in picture.
    void AssignBannerImage(QImage *picture, TImageType kind, bool designPage) const;
    bool IsBannerImageSet(TImageType kind, bool designPage) const;

    int GetImageType() const { return jpgSettings().ImageType; }
    int GetJPEGGrid() const { return jpgSettings().JPEGGrid; }
    int GetJPEGHeight() const { return jpgSettings().JPEGHeight; }
    int GetJPEGQuality() const { return jpgSettings().JPEGQuality; }
    int GetJPEGWidth() const { return jpgSettings().JPEGWidth; }

    bool operator==(const TPrintSettings &) const = default;

private:
    const TCommonToBitmapSettings &jpgSettings() const
    {
        return ToBitmapDesignOnly ? DesignPageJpgSettings : OtherPagesJpgSettings;
    }
    int derivedFrameMode() const;
};

// Every value TPrintSettings keeps in a profile, in writing order.
QList<ProfileValueInfo> PrintSettingsValueTable();

// The program's own logo and banner pictures, used when no file is set or found.
QImage BuiltInBannerImage(TImageType kind, bool designPage);
