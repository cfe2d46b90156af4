// Reading and writing the general settings, the profiles, the recent files,
// the window placement and the update-check date.
#include "document/settings/cmykfile.h"
#include "document/object/documentobserver.h"
#include "document/settings/settingsstore.h"
#include "document/object/stitch.h"
#include "platform/secretstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// The same name is used for the keyring entry and for the old value in the settings file that
// readUserSettings moves out.
const QString OpenAiKeyName = QStringLiteral("OpenAiKey");

// The fourteen machine-wide strings and the fields they fill.
struct StringSetting {
    const char *name;
    // A pointer to member, so one table can drive both the machine-wide and the user reads through
    // this->*field.
    QString TStitch::*field;
    // Folder entries are normalised by folderValue; the other strings are used as read.
    bool folder;
};
// readMachineSettings reads all fourteen entries first, and readUserSettings then lets the user
// store override each one.
const StringSetting MachineStrings[] = {
    {"DefaultCharacterMap", &TStitch::defaultCharacters, false},
    {"DefaultColorTable", &TStitch::defaultPalette, false},
    {"DefaultLanguage", &TStitch::DefaultLanguage, false},
    {"CharactersPath", &TStitch::CharactersPath, true},
    {"PalettesPath", &TStitch::PalettesPath, true},
    {"LibraryPath", &TStitch::libraryPath, true},
    {"PicturesPath", &TStitch::PicturesPath, true},
    {"LanguagesPath", &TStitch::LanguagesPath, true},
    {"RhodesPath", &TStitch::RhodesPath, true},
    {"FontsPath", &TStitch::FontsPath, true},
    {"HelpPath", &TStitch::HelpPath, true},
    {"PatternsPath", &TStitch::PatternsPath, true},
    {"InstallPath", &TStitch::InstallPath, true},
    {"AppDataPath", &TStitch::AppDataPath, true},
};

// Folder settings end with a separator, so that both a joined and an appended
// file name land inside the folder.
QString folderValue(const QString &text)
{
    // On Windows, " C:\Data\pal " becomes "C:/Data/pal/". An empty value stays empty, which
    // readMachineSettings relies on to leave unset folders out of ShippedFolders.
    QString f = QDir::fromNativeSeparators(text.trimmed());
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

SettingsKey userBaseKey()
{
    auto store = settingsstore::openUserStore();
    // Returns a default key when the user store cannot be opened; callers check isOpen before
    // using it.
    return store ? SettingsKey(store, settingspath::Base) : SettingsKey();
}

SettingsKey profileKey(int n)
{
    auto store = settingsstore::openUserStore();
    return store ? SettingsKey(store, settingspath::profile(n)) : SettingsKey();
}

}  // namespace

QList<ProfileValueInfo> ProfileValueTable()
{
    // Order matters: this is the writing order, with the print-settings values appended after the
    // grid values and ProfileTitle last.
    QList<ProfileValueInfo> table = {
        {QStringLiteral("DesignSizeWizardX"), ProfileValueType::Integer},
        {QStringLiteral("DesignSizeWizardY"), ProfileValueType::Integer},
        {QStringLiteral("DiamondShapeRoundDefault"), ProfileValueType::Boolean},
        {QStringLiteral("GridLinesColor"), ProfileValueType::Integer},
        {QStringLiteral("Grid10LineColor"), ProfileValueType::Integer},
        {QStringLiteral("GridPrintThinLineColor"), ProfileValueType::Integer},
        {QStringLiteral("GridPrintMediumLineColor"), ProfileValueType::Integer},
        {QStringLiteral("GridPrintThickLineColor"), ProfileValueType::Integer},
        {QStringLiteral("GridSizeDefaultDouble"), ProfileValueType::Float},
        {QStringLiteral("GridSizeVmdPrintDefault"), ProfileValueType::Float},
    };
    table += PrintSettingsValueTable();
    table.append({QStringLiteral("ProfileTitle"), ProfileValueType::String});
    return table;
}

QString TStitch::DefaultProfileTitle(int AProfileNumber)
{
    if (AProfileNumber == 0)
        return QStringLiteral("Standard");
    // 0 gives "Standard" and 7 gives "Profile 07", padded to two digits.
    return QStringLiteral("Profile %1").arg(AProfileNumber, 2, 10, QLatin1Char('0'));
}

// The read path may point into the shipped palettes folder, while cmykWriteFileName always points
// into the user's.
QString TStitch::cmykFileName() const { return PalettesFolders().readPath(QStringLiteral("cmyk.ini")); }

QString TStitch::cmykWriteFileName() const { return PalettesFolders().writePath(QStringLiteral("cmyk.ini")); }

// Each pair lists the user's subfolder under AppDataPath first and the shipped folder second.
DataFolder TStitch::PalettesFolders() const { return {UserDataSubFolder(AppDataPath, QStringLiteral("palettes")), PalettesPath}; }

DataFolder TStitch::CharactersFolders() const
{
    return {UserDataSubFolder(AppDataPath, QStringLiteral("characters")), CharactersPath};
}

DataFolder TStitch::RhodesFolders() const { return {UserDataSubFolder(AppDataPath, QStringLiteral("rhodes")), RhodesPath}; }

DataFolder TStitch::LibraryFolders() const
{
    // A library path equal to the shipped one counts as not set, so the user's data folder is used
    // instead and the shipped library is never the write side.
    const QString own = ExpandHomeFolder(libraryPath);
    if (!own.isEmpty() && !SameFolder(own, ShippedLibraryPath))
        return {own, ShippedLibraryPath};
    return {UserDataSubFolder(AppDataPath, QStringLiteral("library")), ShippedLibraryPath};
}

bool TStitch::IsShippedDataFile(const QString &path) const
{
    for (const QString &folder : ShippedFolders)
        if (InsideFolder(path, folder))
            return true;
    return false;
}

void TStitch::readMachineSettings()
{
    DocumentObserver *obs = documentObserver();
    auto store = settingsstore::openMachineStore();
    // Without the machine store, the user is shown a message and the application is asked to end.
    // The fields keep their values, and ReadGeneralSettings still goes on to readUserSettings.
    if (!store) {
        obs->showMessage(obs->TranslateText(QStringLiteral(
            "Software was not installed properly. Reading from HKEY_LOCAL_MACHINE fails.  Please reinstall.")));
        obs->requestApplicationEnd();
        return;
    }
    const SettingsKey base(store, settingspath::Base);
    // Cleared so that a second read does not add the folders twice.
    ShippedFolders.clear();
    for (const StringSetting &s : MachineStrings) {
        const QString value = base.readString(QLatin1String(s.name));
        this->*s.field = s.folder ? folderValue(value) : value;
    }
    // Taken before the user settings can replace libraryPath, so LibraryFolders always compares
    // against the shipped value.
    ShippedLibraryPath = libraryPath;
    // Collected while the paths still hold the machine-wide values; AppDataPath is replaced just
    // below.
    for (const QString *folder : {&AppDataPath, &PalettesPath, &CharactersPath, &RhodesPath, &libraryPath,
                                  &LanguagesPath, &HelpPath})
        if (!folder->isEmpty())
            ShippedFolders << *folder;
    // The machine-wide "AppDataPath" names the shipped data (examples, banners)
    // and becomes the default of PathData. The program's AppDataPath is the
    // user's own data folder, where everything the user creates is written.
    PathData = AppDataPath;
    // PathData copies the machine-wide value first, because this assignment replaces it.
    // readUserSettings may override both again.
    AppDataPath = DefaultUserDataFolder();
    bool check = false;
    // The field keeps its current value when the store has no such entry.
    if (base.readBool(QStringLiteral("CheckForUpdates"), &check))
        checkForUpdates = check;

    const SettingsKey languages = base.subKey(QStringLiteral("Languages"));
    const QStringList names = languages.valueNames();
    // An empty Languages key leaves the existing LanguageList unchanged.
    if (!names.isEmpty()) {
        LanguageList.clear();
        for (const QString &n : names)
            LanguageList.append(languages.readString(n));
    }
}

void TStitch::readUserSettings()
{
    DocumentObserver *obs = documentObserver();
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen()) {
        obs->showMessage(obs->TranslateText(QStringLiteral("Problem with reading settings from the file \"%1\"."))
                             .arg(QDir::toNativeSeparators(settingsstore::userStoreFile())));
        obs->requestApplicationEnd();
        return;
    }
    for (const StringSetting &s : MachineStrings) {
        // The current field, which holds the machine-wide value, is the default. An entry missing
        // from the user store therefore keeps that value, and folders are normalised again.
        const QString value = PeekStringDef(reg, QLatin1String(s.name), this->*s.field);
        this->*s.field = s.folder ? folderValue(value) : value;
    }
    checkForUpdates = PeekBoolDef(reg, QStringLiteral("CheckForUpdates"), checkForUpdates);
    // PathData defaults to the machine-wide AppDataPath copied in readMachineSettings.
    PathData = folderValue(PeekStringDef(reg, QStringLiteral("PathData"), PathData));
    SavePath = folderValue(PeekStringDef(reg, QStringLiteral("SavePath"), documentsFolder()));
    ReadStringDef(reg, QStringLiteral("DefaultTitle"), QString(), DefaultTitle);
    ReadStringDef(reg, QStringLiteral("SubTitle"), QStringLiteral("Created with BRANDEL Velmora"), SubTitle);
    ReadStringDef(reg, QStringLiteral("Style"), QStringLiteral("Iceberg Classico"), Style);

    // The key lives in the keyring. One left in the settings file by hand or
    // by an older store moves to the keyring and leaves the file.
    if (reg.valueExists(OpenAiKeyName)) {
        // The value is removed and flushed before the keyring write, so it leaves the file even
        // when the keyring fails. An empty old value is simply dropped.
        const QString legacy = reg.readString(OpenAiKeyName);
        reg.deleteValue(OpenAiKeyName);
        reg.flush();
        if (!legacy.isEmpty() && !secretStore().writeSecret(OpenAiKeyName, legacy))
            obs->secretKeptForSessionOnly();
    }
    OpenAiKey = secretStore().readSecret(OpenAiKeyName);
    // Matching the stored copy makes writeOpenAiKey skip the keyring until the key is edited.
    fstoredOpenAiKey = OpenAiKey;

    // Read with 200 as the default and the range 1 to 10000.
    ReadIntegerDef(reg, QStringLiteral("BagSize"), 200, BagSize, 1, 10000);
    ReadIntegerDef(reg, QStringLiteral("ColorNameLanguage"), 0, ColorNameLanguage, 0, 2);
    ReadIntegerDef(reg, QStringLiteral("BwDecisionLevelNew"), 0, BwDecisionLevel, -25, 25);
    ReadIntegerDef(reg, QStringLiteral("LegendSortScheme"), 0, LegendSortScheme, 0, 2);
    ReadIntegerDef(reg, QStringLiteral("PaletteViewMode"), 0, PaletteViewMode, pvNone, pvSymbol);
    ReadBoolDef(reg, QStringLiteral("AllowQuarterOverCross"), false, AllowQuarterOverCross);

    const QString dateName = QStringLiteral("CheckForUpdatesDate");
    QDateTime due;
    // A stored date sets UpdateCheckDue only when it has passed and checks are on; nothing here
    // sets it back to false. With no date, one a day ahead is written, so the first check comes no
    // sooner than the next day.
    if (reg.readDate(dateName, &due)) {
        if (due < QDateTime::currentDateTime() && checkForUpdates)
            UpdateCheckDue = true;
    } else {
        reg.writeDate(dateName, QDateTime::currentDateTime().addSecs(24 * 3600));
    }

    int mapping = 0;
    // Only the low byte counts: a stored 258 gives 258 & 255 = 2, accepted when it is no greater
    // than cmDynamic. A missing or larger value falls back to cmByPalette and rewrites the entry.
    if (reg.readInteger(QStringLiteral("CharMapping"), &mapping) && (mapping & 0xFF) <= cmDynamic) {
        FCharMapping = TCharMapping(mapping & 0xFF);
    } else {
        FCharMapping = cmByPalette;
        reg.writeInteger(QStringLiteral("CharMapping"), 0);
    }

    // The range 0 to 18 matches the 19 profiles of ProfileCount.
    ReadIntegerDef(reg, QStringLiteral("ProfileNumber"), 0, FProfileNumber, 0, 18);
    // The writes above are flushed before ReadProfileSettings and readRecentFiles open their own
    // keys on the store.
    reg.flush();
    ReadProfileSettings(FProfileNumber);
    readRecentFiles();
}

void TStitch::readRecentFiles()
{
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen())
        return;
    const SettingsKey lastFiles = reg.subKey(QStringLiteral("LastFiles"));
    RecentFiles.clear();
    for (const QString &n : lastFiles.valueNames())
        RecentFiles.append(lastFiles.readString(n));
    documentObserver()->updateMRUs();
}

void TStitch::ReadGeneralSettings()
{
    // The machine-wide read must come first: its values are the defaults of the user read, and
    // both set the folders that cmykFileName uses.
    readMachineSettings();
    readUserSettings();
    const QStringList problems = ReadCmykFile(cmykFileName(), CMYK);
    // Problems in the colour correction file are only logged; reading goes on with whatever was
    // loaded.
    for (const QString &p : problems)
        qWarning("%s", qPrintable(p));
}

void TStitch::writeOpenAiKey()
{
    // An unchanged key does not touch the keyring.
    if (OpenAiKey == fstoredOpenAiKey)
        return;
    if (!secretStore().writeSecret(OpenAiKeyName, OpenAiKey))
        documentObserver()->secretKeptForSessionOnly();
    // Updated even when the keyring write failed, so the failure is reported once rather than on
    // every later write.
    fstoredOpenAiKey = OpenAiKey;
}

bool TStitch::WriteGeneralSettings()
{
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen())
        return false;
    // Only some of the table's names are written back. The others, such as CharactersPath and
    // PalettesPath, keep their machine-wide values unless the user store already holds them.
    reg.writeString(QStringLiteral("DefaultCharacterMap"), defaultCharacters);
    reg.writeString(QStringLiteral("DefaultColorTable"), defaultPalette);
    reg.writeString(QStringLiteral("DefaultTitle"), DefaultTitle);
    reg.writeString(QStringLiteral("SubTitle"), SubTitle);
    writeOpenAiKey();
    reg.writeString(QStringLiteral("LibraryPath"), libraryPath);
    reg.writeString(QStringLiteral("PicturesPath"), PicturesPath);
    reg.writeString(QStringLiteral("PatternsPath"), PatternsPath);
    reg.writeString(QStringLiteral("SavePath"), SavePath);
    reg.writeString(QStringLiteral("DefaultLanguage"), DefaultLanguage);
    reg.writeBool(QStringLiteral("AllowQuarterOverCross"), AllowQuarterOverCross);
    reg.writeBool(QStringLiteral("CheckForUpdates"), checkForUpdates);
    reg.writeInteger(QStringLiteral("CharMapping"), int(FCharMapping));
    reg.writeString(QStringLiteral("Style"), Style);
    reg.writeInteger(QStringLiteral("BagSize"), BagSize);
    reg.writeInteger(QStringLiteral("ColorNameLanguage"), ColorNameLanguage);
    reg.writeInteger(QStringLiteral("BwDecisionLevelNew"), BwDecisionLevel);
    reg.writeInteger(QStringLiteral("LegendSortScheme"), LegendSortScheme);
    reg.writeInteger(QStringLiteral("PaletteViewMode"), PaletteViewMode);
    reg.writeInteger(QStringLiteral("ProfileNumber"), FProfileNumber);

    // Values left from a longer list would come back as recent files on the
    // next start, so the key holds exactly the present list.
    SettingsKey lastFiles = reg.subKey(QStringLiteral("LastFiles"));
    // Every old value is deleted first, then the list is written under the 1-based names "1", "2",
    // and so on.
    for (const QString &n : lastFiles.valueNames())
        lastFiles.deleteValue(n);
    for (qsizetype i = 0; i < RecentFiles.size(); ++i)
        lastFiles.writeString(QString::number(i + 1), RecentFiles.at(i));
    const bool written = reg.flush();
    // The profile write always runs, even when the flush failed, because it is the left operand.
    // The result is true only if both succeeded.
    return WriteProfileSettings(FProfileNumber) && written;
}

void TStitch::ReadProfileSettings(int AProfileNumber)
{
    SettingsKey reg = profileKey(AProfileNumber);
    // Without a store, every profile field keeps its current value.
    if (!reg.isOpen())
        return;
    ReadColorDef(reg, QStringLiteral("GridLinesColor"), TColor(0xC0C0C0), FGridLinesColor);
    ReadColorDef(reg, QStringLiteral("Grid10LineColor"), TColor(0x808080), FGrid10LineColor);
    ReadColorDef(reg, QStringLiteral("GridPrintThinLineColor"), TColor(0), FGridPrintThinLineColor);
    ReadColorDef(reg, QStringLiteral("GridPrintMediumLineColor"), TColor(0), FGridPrintMediumLineColor);
    ReadColorDef(reg, QStringLiteral("GridPrintThickLineColor"), TColor(0), FGridPrintThickLineColor);
    // A grid size of zero or less would make every layout divide by zero.
    ReadFloatDef(reg, QStringLiteral("GridSizeDefaultDouble"), 2.5, GridSizeDefault, 0.01, 100.0);
    // Each profile read resets the design grid to the profile's default size.
    designGrid = GridSizeDefault;
    ReadFloatDef(reg, QStringLiteral("GridSizeVmdPrintDefault"), 3.5, GridSizeVmdPrintDefault, 0.01, 100.0);
    // Only a minimum of 1 is given for the wizard sizes.
    ReadIntegerDef(reg, QStringLiteral("DesignSizeWizardX"), 450, DesignSizeWizardX, 1);
    ReadIntegerDef(reg, QStringLiteral("DesignSizeWizardY"), 350, DesignSizeWizardY, 1);
    ReadBoolDef(reg, QStringLiteral("DiamondShapeRoundDefault"), false, DiamondShapeRoundDefault);
    // PathData, the Documents folder and the translated word "Design" are the defaults for print
    // settings missing from the profile.
    const TPrintSettingsDefaults defaults{PathData, documentsFolder(),
                                          documentObserver()->TranslateText(QStringLiteral("Design"))};
    PrintSettings.ReadFromRegistry(reg, defaults);
    // A profile without a title gets "Standard" or "Profile NN".
    FProfileTitle = PeekStringDef(reg, QStringLiteral("ProfileTitle"), DefaultProfileTitle(AProfileNumber));
    reg.flush();
}

bool TStitch::WriteProfileSettings(int AProfileNumber)
{
    SettingsKey reg = profileKey(AProfileNumber);
    if (!reg.isOpen())
        return false;
    reg.writeInteger(QStringLiteral("DesignSizeWizardX"), DesignSizeWizardX);
    reg.writeInteger(QStringLiteral("DesignSizeWizardY"), DesignSizeWizardY);
    reg.writeBool(QStringLiteral("DiamondShapeRoundDefault"), DiamondShapeRoundDefault);
    reg.writeInteger(QStringLiteral("GridLinesColor"), int(FGridLinesColor.value));
    reg.writeInteger(QStringLiteral("Grid10LineColor"), int(FGrid10LineColor.value));
    reg.writeInteger(QStringLiteral("GridPrintThinLineColor"), int(FGridPrintThinLineColor.value));
    reg.writeInteger(QStringLiteral("GridPrintMediumLineColor"), int(FGridPrintMediumLineColor.value));
    reg.writeInteger(QStringLiteral("GridPrintThickLineColor"), int(FGridPrintThickLineColor.value));
    reg.writeFloat(QStringLiteral("GridSizeDefaultDouble"), GridSizeDefault);
    reg.writeFloat(QStringLiteral("GridSizeVmdPrintDefault"), GridSizeVmdPrintDefault);
    PrintSettings.WriteToRegistry(reg);
    // An empty title is replaced in the field as well, so the object and the store agree.
    if (FProfileTitle.isEmpty())
        FProfileTitle = DefaultProfileTitle(AProfileNumber);
    reg.writeString(QStringLiteral("ProfileTitle"), FProfileTitle);
    // The result is that of the flush alone; the individual writes report nothing.
    return reg.flush();
}

QString TStitch::GetProfileTitle(int AProfileNumber) const
{
    // Reads another profile's title without changing the current one; without a store it returns
    // the default title.
    const QString def = DefaultProfileTitle(AProfileNumber);
    auto store = settingsstore::openUserStore();
    if (!store)
        return def;
    const SettingsKey reg(store, settingspath::profile(AProfileNumber));
    return PeekStringDef(reg, QStringLiteral("ProfileTitle"), def);
}

void TStitch::SetProfileTitle(int AProfileNumber, const QString &ATitle)
{
    // The title is trimmed, replaced by the default when empty, and cut to 45 characters; a
    // 50-character title keeps its first 45.
    QString title = ATitle.trimmed();
    if (title.isEmpty())
        title = DefaultProfileTitle(AProfileNumber);
    if (title.size() > 45)
        title.truncate(45);
    SettingsKey reg = profileKey(AProfileNumber);
    if (!reg.isOpen())
        return;
    reg.writeString(QStringLiteral("ProfileTitle"), title);
    reg.flush();
    // The field changes only when the renamed profile is the current one.
    if (AProfileNumber == FProfileNumber)
        FProfileTitle = title;
}

std::optional<TWindowPlacement> TStitch::GetWindowState(const QRect &screen, const QRect &workArea)
{
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen())
        return std::nullopt;
    TWindowPlacement placement;
    ReadBoolDef(reg, QStringLiteral("WindowMaximized"), false, placement.maximized);
    // A maximized window returns with empty bounds; the stored normal size is not read.
    if (placement.maximized) {
        reg.flush();
        return placement;
    }
    // The fallback size is 90% of the screen: 1920 × 1080 gives 1728 × 972.
    const int defaultWidth = int(0.9 * screen.width());
    const int defaultHeight = int(0.9 * screen.height());
    int height = 0, width = 0, left = 0, top = 0;
    ReadIntegerDef(reg, QStringLiteral("WindowHeight"), defaultHeight, height);
    ReadIntegerDef(reg, QStringLiteral("WindowWidth"), defaultWidth, width);
    ReadIntegerDef(reg, QStringLiteral("WindowLeft"), 0, left);
    ReadIntegerDef(reg, QStringLiteral("WindowTop"), 0, top);
    reg.flush();

    // Work area as left, top, right, bottom, right and bottom exclusive.
    const int waLeft = workArea.left();
    const int waTop = workArea.top();
    const int waRight = workArea.left() + workArea.width();
    const int waBottom = workArea.top() + workArea.height();
    if (width <= 0)
        width = defaultWidth;
    if (height <= 0)
        height = defaultHeight;
    // The size is clipped to the work area first, so the position corrections below can always fit
    // the window.
    width = std::min(width, workArea.width());
    height = std::min(height, workArea.height());
    // For a work area of 0,0 1920 × 1040 with a stored left of 1500 and a width of 800, 1500 + 800
    // = 2300 > 1920, so left becomes 1120.
    if (left < waLeft)
        left = waLeft;
    if (top < waTop)
        top = waTop;
    // 64-bit sums: a damaged store may hold values near the integer limits.
    if (qint64(left) + width > waRight)
        left = waRight - width;
    if (qint64(top) + height > waBottom)
        top = waBottom - height;
    placement.bounds = QRect(left, top, width, height);
    return placement;
}

void TStitch::SaveWindowState(bool maximized, const QRect &bounds)
{
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen())
        return;
    reg.writeBool(QStringLiteral("WindowMaximized"), maximized);
    // The size and position are written only for a normal window, so the last normal bounds
    // survive a maximized session.
    if (!maximized) {
        reg.writeInteger(QStringLiteral("WindowHeight"), bounds.height());
        reg.writeInteger(QStringLiteral("WindowWidth"), bounds.width());
        reg.writeInteger(QStringLiteral("WindowLeft"), bounds.left());
        reg.writeInteger(QStringLiteral("WindowTop"), bounds.top());
    }
    reg.flush();
}

QString TStitch::GetInstallPathFromReg()
{
    // The executable's folder, with a trailing separator, is the fallback whenever no install path
    // can be read.
    const QString exeFolder = folderValue(QCoreApplication::applicationDirPath());
    // The user's base key when it exists, else the machine-wide one.
    std::shared_ptr<QSettings> store = settingsstore::openUserStore();
    // A user store whose base key holds no values counts as absent, so the machine-wide store is
    // asked instead.
    if (!store || SettingsKey(store, settingspath::Base).valueNames().isEmpty())
        store = settingsstore::openMachineStore();
    if (!store) {
        documentObserver()->showMessage(QStringLiteral("Software not installed properly. Please uninstall and reinstall."));
        documentObserver()->requestApplicationEnd();
        return exeFolder;
    }
    QString path = SettingsKey(store, settingspath::Base).readString(QStringLiteral("InstallPath"));
    // Control characters are removed before trimming; if nothing is left, the result is the
    // executable's folder.
    path.removeIf([](QChar c) { return c.unicode() < 0x20; });
    path = path.trimmed();
    return path.isEmpty() ? exeFolder : folderValue(path);
}

void TStitch::SaveCheckForUpdatesDateToReg(int ADelayDays)
{
    SettingsKey reg = userBaseKey();
    if (!reg.isOpen())
        return;
    // Days are widened to 64 bits before multiplying; 7 days gives 604800 seconds.
    reg.writeDate(QStringLiteral("CheckForUpdatesDate"), QDateTime::currentDateTime().addSecs(qint64(ADelayDays) * 24 * 3600));
    reg.flush();
}
