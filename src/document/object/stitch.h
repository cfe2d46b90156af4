#pragma once
// The one document-and-settings object: the open design's metadata and every
// program setting, with the loaded palettes and symbol sets, the print colour
// corrections and the current profile's print settings. Its property setters
// refresh the main window through the document observer.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "document/base/colortypes.h"
#include "document/base/ordereddict.h"
#include "document/settings/datafolders.h"
#include "document/settings/printsettings.h"
#include "document/base/types.h"

class TCharacters;  // the symbol set in use, document/characters.h

enum TFileMode { fmNew, fmOpen, fmConvert };

// A design's or a palette's colours by colour key (a TColor value, top byte 0).
using TColorDictionary = OrderedDict<TColor32, TColorInfo>;

// Profiles 0 ("Standard") to 18.
inline constexpr int ProfileCount = 19;

// Every value a profile key holds, with its type, in writing order ("ProfileTitle" last).
QList<ProfileValueInfo> ProfileValueTable();

// Where the main window goes: maximized, or normal with these bounds.
struct TWindowPlacement {
    bool maximized = false;
    QRect bounds;
};

class TStitch {
public:
    TStitch();
    ~TStitch();
    TStitch(const TStitch &) = delete;
    TStitch &operator=(const TStitch &) = delete;

    // ---- document state ----
    void Change();
    void NewFile();
    void OpenFile(const QString &filename);
    void Save() {}
    // May the caller go on? Asks to save a changed design. Write errors of the
    // design writer pass through; the design then stays unsaved.
    bool Check();
    bool IsLogoSet() const;
    bool DesignHasSpecialColorSeries() const;
    void changeBackgroundColor(TColor32 C);
    void changePalette(const QString &newPalette, int colorSeriesMarker);
    // Throws std::out_of_range when no symbol set of that name is loaded.
    void changeCharacters(const TCharacterInfo &ci);
    void reduceColors(int newCount);

    // ---- properties ----
    bool fileSaved() const { return ffilesaved; }
    void setFileSaved(bool value);
    const QString &filename() const { return ffilename; }
    void setFilename(const QString &value);
    int usedColors() const { return fUsedColors; }
    void setUsedColors(int value) { fUsedColors = value; }
    const QString &colorsname() const { return fcolorsName; }
    void setColorsname(const QString &value);
    TColor32 drawcolor() const { return fdrawcolor; }
    void setDrawcolor(TColor32 value);
    int pensize() const { return fPenSize; }
    void setPensize(int value);
    int colortolerance() const { return fColorTolerance; }
    void setColortolerance(int value);
    TCharMapping CharMapping() const { return FCharMapping; }
    void setCharMapping(TCharMapping value);
    OrderedDict<QString, TCharacterInfo> &characters() { return fcharacters; }
    const OrderedDict<QString, TCharacterInfo> &characters() const { return fcharacters; }
    void setCharacters(const OrderedDict<QString, TCharacterInfo> &value) { fcharacters = value; }
    TColor GridLinesColor() const { return FGridLinesColor; }
    void setGridLinesColor(TColor value);
    TColor Grid10LineColor() const { return FGrid10LineColor; }
    void setGrid10LineColor(TColor value);
    TColor GridPrintThinLineColor() const { return FGridPrintThinLineColor; }
    void setGridPrintThinLineColor(TColor value) { FGridPrintThinLineColor = value; }
    TColor GridPrintMediumLineColor() const { return FGridPrintMediumLineColor; }
    void setGridPrintMediumLineColor(TColor value) { FGridPrintMediumLineColor = value; }
    TColor GridPrintThickLineColor() const { return FGridPrintThickLineColor; }
    void setGridPrintThickLineColor(TColor value) { FGridPrintThickLineColor = value; }
    int ProfileNumber() const { return FProfileNumber; }
    void setProfileNumber(int value) { FProfileNumber = value; }
    const QString &ProfileTitle() const { return FProfileTitle; }
    void setProfileTitle(const QString &value) { FProfileTitle = value; }

    // ---- settings and profiles (stitchsettings.cpp) ----
    void ReadGeneralSettings();
    // False when the user's settings file could not be written
    // (settingsstore::userStoreWriteError says why).
    bool WriteGeneralSettings();
    void ReadProfileSettings(int AProfileNumber);
    bool WriteProfileSettings(int AProfileNumber);
    QString GetProfileTitle(int AProfileNumber) const;
    void SetProfileTitle(int AProfileNumber, const QString &ATitle);
    static QString DefaultProfileTitle(int AProfileNumber);
    // The stored window placement fitted into the work area; nothing when the
    // user store cannot be opened (the window stays as it is).
    static std::optional<TWindowPlacement> GetWindowState(const QRect &screen, const QRect &workArea);
    static void SaveWindowState(bool maximized, const QRect &bounds);
    static QString GetInstallPathFromReg();
    static void SaveCheckForUpdatesDateToReg(int ADelayDays);
    // The print colour corrections file: read from the user's palettes folder
    // when it holds one, else from the shipped one; always written to the user's.
    QString cmykFileName() const;
    QString cmykWriteFileName() const;
    // The shipped folders with the user's folders of the same name under
    // AppDataPath (the user's data folder): read both, write the user's.
    DataFolder PalettesFolders() const;
    DataFolder CharactersFolders() const;
    DataFolder RhodesFolders() const;
    // The motif library: the user's own library path when one is set apart
    // from the shipped library, else the user's data folder; the shipped
    // library is read beside it.
    DataFolder LibraryFolders() const;
    // Whether the file lies in one of the folders the machine-wide settings
    // name (the data that comes with the program, only ever read).
    bool IsShippedDataFile(const QString &path) const;

    // ---- public fields ----
    TFileMode fileMode = fmNew;
    QString Title;
    QString DefaultTitle;
    QString SubTitle;
    QStringList comment;
    TColor32 BackGroundColor;
    TBackGroundMode backGroundMode = bgmNormal;
    OrderedDict<QString, TColorDictionary> ColorPalettes;  // by display name "%s v%d.%d"
    TColorDictionary Colors;
    QList<TSimpleColorInfo> colorsList;
    OrderedDict<QString, QString> Language;
    OrderedDict<TColor32, TCMYK> CMYK;  // keyed like Colors
    std::vector<double> Deltas;
    QStringList Languages;
    std::shared_ptr<TCharacters> chars;
    QString defaultCharacters;
    double len = 0;
    double backlen = 0;
    double baseLen = 0;
    double designGrid = 0;
    int colorCompareMethod = 0;
    int ditherMethod = 0;
    int ditherStrength = 0;
    int ditherThreshold = 0;
    int ditherBrightDarkSoft = 0;
    int origPictureAvailable = 0;
    int origPictureWidth = 0;
    int origPictureHeight = 0;
    int ghostPictureAvailable = 0;
    int ghostPictureWidth = 0;
    int ghostPictureHeight = 0;
    QString defaultPalette;
    QString defaultSymbols;
    bool DiamondShapeRoundDefault = false;
    bool DiamondShapeRound = false;
    QString libraryPath;
    QString CharactersPath;
    QString PalettesPath;
    QString PicturesPath;
    QString PatternsPath;
    QString RhodesPath;
    QString SavePath;
    QString AppDataPath;
    QString FontsPath;
    QString LanguagesPath;
    QString HelpPath;
    QString InstallPath;
    QString DefaultLanguage;
    QString Style;
    int BagSize = 0;
    int BwDecisionLevel = 0;
    double GridSizeDefault = 0;
    double GridSizeVmdPrintDefault = 0;
    int DesignSizeWizardX = 0;
    int DesignSizeWizardY = 0;
    int LegendSortScheme = 0;
    bool FileNameAssigned = false;
    int PaletteViewMode = 0;
    // Kept in the desktop keyring, never in a settings file.
    QString OpenAiKey;
    bool checkForUpdates = false;
    QString PathData;
    // The machine-wide folders as read: the shipped data folder, palettes,
    // symbol sets, Rhodes shapes, motifs, languages and help.
    QStringList ShippedFolders;
    QString ShippedLibraryPath;
    TPrintSettings PrintSettings;
    int ColorNameLanguage = 0;

private:
    void readMachineSettings();
    void readUserSettings();
    void readRecentFiles();
    void writeOpenAiKey();

    bool ffilesaved = false;
    QString ffilename;
    int fUsedColors = 0;
    QString fcolorsName;
    TColor32 fdrawcolor;
    int fPenSize = 0;
    int fColorTolerance = 0;
    TCharMapping FCharMapping = cmByPalette;
    OrderedDict<QString, TCharacterInfo> fcharacters;
    TColor FGridLinesColor;
    TColor FGrid10LineColor;
    TColor FGridPrintThinLineColor;
    TColor FGridPrintMediumLineColor;
    TColor FGridPrintThickLineColor;
    int FProfileNumber = 0;
    QString FProfileTitle;
    QString fstoredOpenAiKey;  // what the keyring holds, so unchanged keys are not rewritten
};

// The one document object, created and freed by the main window.
extern std::unique_ptr<TStitch> StitchDoc;

// Globals beside the document object.
extern QStringList RecentFiles;      // newest first
extern QStringList LanguageList;     // installed languages, from the machine-wide settings
extern bool AllowQuarterOverCross;   // a cell may hold a full stitch and quarter stitches at once
extern bool UpdateCheckDue;          // the stored update-check date has passed
