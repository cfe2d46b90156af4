// General settings, profiles, recent files, window placement and the secret key.
#include <QLocale>
#include <QTest>

#include "document/settings/printsettings.h"
#include "settingsfixture.h"

// Each slot builds its own SettingsFixture and checks its directory, stores and observer log, as
// well as globals such as RecentFiles, LanguageList and UpdateCheckDue that the reads fill.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesExactlyTheListedValues();
    void storeLooksUpNamesWithoutCase();
    void machineStoreMissingAsksToEnd();
    void updateCheckDate_data();
    void updateCheckDate();
    void profileTitles_data();
    void profileTitles();
    void profileSwitchKeepsEachProfile();
    void windowPlacement_data();
    void windowPlacement();
    void recentFilesHoldExactlyTheList();
    void outOfRangeFallsBack_data();
    void outOfRangeFallsBack();
    void aiKeyNeverReachesTheFiles();
    void aiKeyLeftInFileMovesToKeyring();
    void aiKeySessionOnlyIsReported();
    void germanLocaleNumbersRoundTrip();
    void buildMachineStoreNamesTheData();
    void unwritableUserStoreIsNamed_data();
    void unwritableUserStoreIsNamed();
};

// On a first start the read writes its defaults back, and the base group must then hold exactly
// these seventeen names, no more and no fewer.
void TestSettings::firstStartWritesExactlyTheListedValues()
{
    SettingsFixture fx;
    TStitch doc;
    doc.ReadGeneralSettings();
    // GetWindowState runs between the read and the name check, with a 1920x1080 screen and a
    // 1040-high work area, and it must return a placement.
    QVERIFY(TStitch::GetWindowState(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)).has_value());

    QStringList expected = {"DefaultTitle", "SubTitle", "Style", "BagSize", "ColorNameLanguage",
                            "BwDecisionLevelNew", "LegendSortScheme", "PaletteViewMode", "AllowQuarterOverCross",
                            "CharMapping", "ProfileNumber", "CheckForUpdatesDate", "WindowMaximized",
                            "WindowHeight", "WindowWidth", "WindowLeft", "WindowTop"};
    // Both sides are lower-cased and sorted, so neither the spelling the store keeps nor the order
    // it lists names in can make the comparison fail.
    for (QString &n : expected)
        n = n.toLower();
    expected.sort();
    QCOMPARE(fx.lowerNames(settingspath::Base), expected);

    // The profile key holds every profile value but the title.
    QStringList profile;
    // The expected profile names come from ProfileValueTable itself, leaving out ProfileTitle,
    // which the first read does not store.
    for (const ProfileValueInfo &v : ProfileValueTable())
        if (v.name != "ProfileTitle")
            profile << v.name.toLower();
    profile.sort();
    // The count pins the table at 140 values (10 + 52 + 10 + 68), so adding or removing a profile
    // value means changing this line too.
    QCOMPARE(profile.size(), 10 + 2 * 26 + 2 * 5 + 68);
    QCOMPARE(fx.lowerNames(settingspath::profile(0)), profile);
    // After a write the table names every value the key holds.
    doc.WriteProfileSettings(0);
    profile << "profiletitle";
    profile.sort();
    QCOMPARE(fx.lowerNames(settingspath::profile(0)), profile);

    // First-start defaults: profile 0 is titled Standard, the design grid is 2.5 and the bag size
    // is 200.
    QCOMPARE(doc.ProfileTitle(), QStringLiteral("Standard"));
    QCOMPARE(doc.designGrid, 2.5);
    QCOMPARE(doc.SubTitle, QStringLiteral("Created with BRANDEL Velmora"));
    QCOMPARE(doc.Style, QStringLiteral("Iceberg Classico"));
    QCOMPARE(doc.BagSize, 200);
    QCOMPARE(doc.defaultPalette, QStringLiteral("DMC Stranded Cotton v1.0"));
    QCOMPARE(doc.defaultCharacters, QStringLiteral("Standard Art Symbols"));
    // Paths are built under the fixture's data directory: PathData is the folder itself, and the
    // palettes and characters folders lie inside it.
    QCOMPARE(doc.PalettesPath, fx.path("data/palettes/"));
    QCOMPARE(doc.CharactersPath, fx.path("data/characters/"));  // a separator is added
    QCOMPARE(doc.PathData, fx.path("data/"));
    // LanguageList is global and is filled by the read; with this fixture it holds exactly en and
    // de, in that order.
    QCOMPARE(LanguageList, QStringList({"en", "de"}));
    // A first start stores no past check date, so no update check is due.
    QVERIFY(!UpdateCheckDue);
    // The read must have logged "mru" to the fixture's observer; only its presence is checked.
    QVERIFY(fx.observer.log.contains("mru"));
}

// SettingsKey matches value names without regard to case for reading, writing, testing and
// deleting.
void TestSettings::storeLooksUpNamesWithoutCase()
{
    SettingsFixture fx;
    SettingsKey key = fx.userKey();
    key.writeInteger("BackStitchLines", 70);
    int v = 0;
    QVERIFY(key.readInteger("backstitchlines", &v));
    QCOMPARE(v, 70);
    key.writeInteger("BACKSTITCHLINES", 71);  // overwrites, keeps the first spelling
    // valueNames keeps the spelling of the first write, so only one entry remains after the
    // upper-case write.
    QCOMPARE(key.valueNames(), QStringList({"BackStitchLines"}));
    QVERIFY(key.readInteger("BackStitchLines", &v));
    QCOMPARE(v, 71);
    // A name in any mix of cases deletes the value.
    key.deleteValue("backSTITCHlines");
    QVERIFY(!key.valueExists("BackStitchLines"));

    // Peek never writes; Read writes the default back.
    QCOMPARE(PeekStringDef(key, "Missing", "d"), QStringLiteral("d"));
    QVERIFY(!PeekBoolDef(key, "MissingBool", false));
    // Both Peek calls returned their defaults and left the key without values.
    QVERIFY(key.valueNames().isEmpty());
    int i = 0;
    // ReadIntegerDef returns the default 5 for the missing value and also stores it, so it is then
    // found under a lower-case spelling.
    ReadIntegerDef(key, "Count", 5, i);
    QCOMPARE(i, 5);
    QVERIFY(key.valueExists("count"));
}

// With false as its second argument, the fixture leaves the machine store missing, and the read
// logs the reinstall message and an end request.
void TestSettings::machineStoreMissingAsksToEnd()
{
    SettingsFixture fx(QString(), false);
    TStitch doc;
    doc.ReadGeneralSettings();
    QVERIFY(fx.observer.log.contains(
        "message:Software was not installed properly. Reading from HKEY_LOCAL_MACHINE fails.  Please reinstall."));
    QVERIFY(fx.observer.log.contains("end"));
    // The user settings are still read and written back.
    QCOMPARE(doc.BagSize, 200);
    // BagSize is found in the user key after the read, so the write-back of user settings still
    // ran after the end request.
    QVERIFY(fx.userKey().valueExists("BagSize"));
}

// Only a past date with checking turned on makes a check due; a future date, a missing date, or
// checking turned off each leave UpdateCheckDue false.
void TestSettings::updateCheckDate_data()
{
    QTest::addColumn<int>("storedDays");  // days from now; 0: not stored
    QTest::addColumn<bool>("checkForUpdates");
    QTest::addColumn<bool>("due");
    QTest::newRow("past, checking") << -3 << true << true;
    QTest::newRow("past, not checking") << -3 << false << false;
    QTest::newRow("future, checking") << 5 << true << false;
    QTest::newRow("missing, checking") << 0 << true << false;
}

void TestSettings::updateCheckDate()
{
    QFETCH(int, storedDays);
    QFETCH(bool, checkForUpdates);
    QFETCH(bool, due);
    // The text given to the fixture sets General\CheckForUpdates to 1 or 0, following the row.
    SettingsFixture fx(QStringLiteral("General\\CheckForUpdates=%1\n").arg(checkForUpdates ? 1 : 0));
    // now is taken before the read, and the tolerances below are measured from it.
    const QDateTime now = QDateTime::currentDateTime();
    if (storedDays != 0)
        fx.userKey().writeDate("CheckForUpdatesDate", now.addDays(storedDays));
    TStitch doc;
    doc.ReadGeneralSettings();
    QCOMPARE(doc.checkForUpdates, checkForUpdates);
    QCOMPARE(UpdateCheckDue, due);
    QDateTime stored;
    QVERIFY(fx.userKey().readDate("CheckForUpdatesDate", &stored));
    // A missing date is stored as one day from now, within 60 seconds; a date that was already
    // stored is kept as it was, within 2 seconds.
    if (storedDays == 0)
        QVERIFY(qAbs(stored.secsTo(now.addSecs(24 * 3600))) < 60);
    else
        QVERIFY(qAbs(stored.secsTo(now.addDays(storedDays))) < 2);

    // The update check moves the date a week on.
    TStitch::SaveCheckForUpdatesDateToReg(7);
    QVERIFY(fx.userKey().readDate("CheckForUpdatesDate", &stored));
    QVERIFY(qAbs(stored.secsTo(now.addDays(7))) < 60);
}

// A title is trimmed and cut to 45 characters; an empty or blank title falls back to the default:
// Standard for profile 0, and otherwise Profile with the number as two digits padded with zero, so
// profile 3 gives Profile 03.
void TestSettings::profileTitles_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("given");  // "<none>": never written
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks") << 3 << "   " << "Profile 03";
    QTest::newRow("fifty characters") << 4 << QString(50, QLatin1Char('x')) << QString(45, QLatin1Char('x'));
    QTest::newRow("trimmed") << 7 << "  Aida 14  " << "Aida 14";
    QTest::newRow("never written") << 5 << "<none>" << "Profile 05";
    QTest::newRow("standard") << 0 << "<none>" << "Standard";
    QTest::newRow("last") << 18 << "" << "Profile 18";
}

void TestSettings::profileTitles()
{
    QFETCH(int, profile);
    QFETCH(QString, given);
    QFETCH(QString, stored);
    SettingsFixture fx;
    TStitch doc;
    if (given != "<none>")
        doc.SetProfileTitle(profile, given);
    QCOMPARE(doc.GetProfileTitle(profile), stored);
    // DefaultProfileTitle is checked against the same rule in every row, so profile 18 gives
    // "Profile 18" and profile 5 gives "Profile 05".
    QCOMPARE(TStitch::DefaultProfileTitle(profile), profile == 0 ? QString("Standard")
                                                                  : QString("Profile %1").arg(profile, 2, 10, QChar('0')));
    // Only a title set for the current profile becomes the document's title.
    QCOMPARE(doc.ProfileTitle(), given != "<none>" && profile == 0 ? stored : QString("Standard"));
}

// The values and the title written for profile 0 must survive a read of another profile and come
// back when profile 0 is read again.
void TestSettings::profileSwitchKeepsEachProfile()
{
    SettingsFixture fx;
    TStitch doc;
    doc.ReadGeneralSettings();
    doc.GridSizeDefault = 1.814281;
    doc.PrintSettings.BitmapDpi = 600;
    doc.setProfileTitle("Mine");
    doc.WriteProfileSettings(0);
    // Profile 2 has never been written, so reading it gives its defaults: a grid of 2.5, 300 dpi
    // and the title Profile 02.
    doc.setProfileNumber(2);
    doc.ReadProfileSettings(2);
    QCOMPARE(doc.GridSizeDefault, 2.5);
    QCOMPARE(doc.PrintSettings.BitmapDpi, 300);
    QCOMPARE(doc.ProfileTitle(), QStringLiteral("Profile 02"));
    // Reading a profile does not store its default title; only the write of profile 0 stored a
    // title.
    QVERIFY(!fx.userKey(settingspath::profile(2)).valueExists("ProfileTitle"));
    doc.ReadProfileSettings(0);
    // Reading the profile sets designGrid as well as GridSizeDefault, so both hold the value
    // written earlier.
    QCOMPARE(doc.GridSizeDefault, 1.814281);
    QCOMPARE(doc.designGrid, 1.814281);
    QCOMPARE(doc.PrintSettings.BitmapDpi, 600);
    QCOMPARE(doc.ProfileTitle(), QStringLiteral("Mine"));
    QCOMPARE(doc.GetProfileTitle(0), QStringLiteral("Mine"));
}

void TestSettings::windowPlacement_data()
{
    QTest::addColumn<QString>("stored");  // maximized,width,height,left,top or empty
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("bounds");
    const QRect screen(0, 0, 1600, 1000);
    // With nothing stored, the window is 1440x900 at the origin of the 1600x1000 area, which is
    // nine tenths of each side.
    QTest::newRow("nothing stored") << "" << screen << false << QRect(0, 0, 1440, 900);
    // A 3000x2000 window is cut to the whole 1600x1000 area and placed at its origin.
    QTest::newRow("too large") << "0,3000,2000,100,50" << screen << false << QRect(0, 0, 1600, 1000);
    // A zero width falls back to 1440, while the stored height of 500 and the position 10,10 are
    // kept.
    QTest::newRow("zero width") << "0,0,500,10,10" << screen << false << QRect(10, 10, 1440, 500);
    // A position of -300,-20 is moved to the corner of the work area at 0,40, and the 800x600 size
    // is kept.
    QTest::newRow("left of the area") << "0,800,600,-300,-20" << QRect(0, 40, 1600, 960) << false
                                      << QRect(0, 40, 800, 600);
    // An 800x600 window at 1500,900 is moved back to 800,400, so that it ends at the right edge
    // (1600 - 800) and the bottom edge (1000 - 600).
    QTest::newRow("past the corner") << "0,800,600,1500,900" << screen << false << QRect(800, 400, 800, 600);
    // A maximized window reports maximized, and its bounds are not compared.
    QTest::newRow("maximized") << "1,800,600,0,0" << screen << true << QRect();
}

void TestSettings::windowPlacement()
{
    QFETCH(QString, stored);
    QFETCH(QRect, workArea);
    QFETCH(bool, maximized);
    QFETCH(QRect, bounds);
    SettingsFixture fx;
    if (!stored.isEmpty()) {
        const QStringList v = stored.split(',');
        SettingsKey key = fx.userKey();
        // Each field of the row is written under its own value name and flushed before
        // GetWindowState reads the store.
        key.writeBool("WindowMaximized", v[0] == "1");
        key.writeInteger("WindowWidth", v[1].toInt());
        key.writeInteger("WindowHeight", v[2].toInt());
        key.writeInteger("WindowLeft", v[3].toInt());
        key.writeInteger("WindowTop", v[4].toInt());
        key.flush();
    }
    // The first rectangle is the fixed 1600x1000 screen, and the second is the work area of the
    // row; every expected bounds lies inside that work area.
    const auto placement = TStitch::GetWindowState(QRect(0, 0, 1600, 1000), workArea);
    QVERIFY(placement.has_value());
    QCOMPARE(placement->maximized, maximized);
    if (!maximized)
        QCOMPARE(placement->bounds, bounds);

    // Saving a maximized window keeps the normal bounds stored before.
    TStitch::SaveWindowState(true, QRect(1, 2, 3, 4));
    int w = 0;
    // When the row stored nothing, the width may be absent; otherwise it must be readable.
    QVERIFY(fx.userKey().readInteger("WindowWidth", &w) || stored.isEmpty());
    // The width of 3 passed with the maximized save must not have been stored.
    QVERIFY(w != 3);
    // A normal save stores its bounds, and 640x480 at 11,12 fits the full-screen area, so the read
    // returns it unchanged.
    TStitch::SaveWindowState(false, QRect(11, 12, 640, 480));
    const auto again = TStitch::GetWindowState(QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000));
    QCOMPARE(again->bounds, QRect(11, 12, 640, 480));
}

// Eleven paths go through a write and a fresh read, so entries with two-digit value names must
// keep their place in the list.
void TestSettings::recentFilesHoldExactlyTheList()
{
    SettingsFixture fx;
    TStitch doc;
    doc.ReadGeneralSettings();
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QStringLiteral("/designs/d%1.vmd").arg(i);
    RecentFiles = eleven;
    doc.WriteGeneralSettings();
    // RecentFiles is global, so it is cleared before the next read; otherwise the comparison would
    // pass without anything being read.
    RecentFiles.clear();
    TStitch doc2;
    doc2.ReadGeneralSettings();
    QCOMPARE(RecentFiles, eleven);  // "10" and "11" come after "9"

    // Writing a three-entry list after an eleven-entry one must leave only the value names 1 to 3
    // in LastFiles, so entries 4 to 11 are removed.
    RecentFiles = eleven.mid(0, 3);
    doc2.WriteGeneralSettings();
    QCOMPARE(fx.userKey(settingspath::LastFiles).valueNames(), QStringList({"1", "2", "3"}));
    RecentFiles.clear();
    TStitch doc3;
    doc3.ReadGeneralSettings();
    QCOMPARE(RecentFiles, eleven.mid(0, 3));
}

// Each row writes one raw text value into a group and names the field that the read turns it into:
// values that are out of range or unreadable fall back to the default, and values in range are
// kept.
void TestSettings::outOfRangeFallsBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const QString base = settingspath::Base;
    const QString p0 = settingspath::profile(0);
    QTest::newRow("bag size zero") << base << "BagSize" << "0" << "BagSize" << "200";
    QTest::newRow("bag size huge") << base << "BagSize" << "20000" << "BagSize" << "200";
    QTest::newRow("bag size text") << base << "BagSize" << "many" << "BagSize" << "200";
    QTest::newRow("bag size kept") << base << "BagSize" << "9999" << "BagSize" << "9999";
    // ProfileNumber 18 is kept and 19 falls back to 0, so profiles 0 to 18 are accepted.
    QTest::newRow("profile 19") << base << "ProfileNumber" << "19" << "ProfileNumber" << "0";
    QTest::newRow("profile 18") << base << "ProfileNumber" << "18" << "ProfileNumber" << "18";
    QTest::newRow("mapping 7") << base << "CharMapping" << "7" << "CharMapping" << "0";
    // 257 reads as 1, so only the low byte of CharMapping is kept (257 = 256 + 1), while 7 falls
    // back to 0.
    QTest::newRow("mapping low byte") << base << "CharMapping" << "257" << "CharMapping" << "1";
    QTest::newRow("name language") << base << "ColorNameLanguage" << "3" << "ColorNameLanguage" << "0";
    // The value is stored under BwDecisionLevelNew but read into BwDecisionLevel, and -26 falls
    // back to 0.
    QTest::newRow("decision level") << base << "BwDecisionLevelNew" << "-26" << "BwDecisionLevel" << "0";
    QTest::newRow("grid size zero") << p0 << "GridSizeDefaultDouble" << "0" << "GridSizeDefault" << "2.5";
    // "2,5" is not taken as a number, so the default 2.5 is used, as it is for zero.
    QTest::newRow("grid size text") << p0 << "GridSizeDefaultDouble" << "2,5" << "GridSizeDefault" << "2.5";
    QTest::newRow("legend position") << p0 << "LegendPosition" << "9" << "LegendPosition" << "3";
    QTest::newRow("dpi zero") << p0 << "BitmapDpi" << "0" << "BitmapDpi" << "300";
    // A JPEGQuality of 101 is out of range and falls back to 90.
    QTest::newRow("quality") << p0 << "JPEGQuality" << "101" << "JPEGQuality" << "90";
}

void TestSettings::outOfRangeFallsBack()
{
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    SettingsFixture fx;
    // Every value is written as text, whatever its type, and flushed before the document reads it.
    SettingsKey key = fx.userKey(group);
    key.writeString(name, text);
    key.flush();
    TStitch doc;
    doc.ReadGeneralSettings();
    // Fields of different types are turned into text so that one column can name the field to
    // compare; CharMapping and LegendPosition are cast to int first.
    const QHash<QString, QString> values = {
        {"BagSize", QString::number(doc.BagSize)},
        {"ProfileNumber", QString::number(doc.ProfileNumber())},
        {"CharMapping", QString::number(int(doc.CharMapping()))},
        {"ColorNameLanguage", QString::number(doc.ColorNameLanguage)},
        {"BwDecisionLevel", QString::number(doc.BwDecisionLevel)},
        {"GridSizeDefault", QString::number(doc.GridSizeDefault)},
        {"LegendPosition", QString::number(int(doc.PrintSettings.LegendPosition))},
        {"BitmapDpi", QString::number(doc.PrintSettings.BitmapDpi)},
        {"JPEGQuality", QString::number(doc.PrintSettings.OtherPagesJpgSettings.JPEGQuality)},
    };
    QCOMPARE(values.value(field), expected);
}

void TestSettings::aiKeyNeverReachesTheFiles()
{
    const QString secret = QStringLiteral("sk-test-7f3a9c1e55");
    SettingsFixture fx;
    {
        TStitch doc;
        doc.ReadGeneralSettings();
        QVERIFY(doc.OpenAiKey.isEmpty());
        doc.OpenAiKey = secret;
        doc.WriteGeneralSettings();
        TStitch::SaveWindowState(false, QRect(0, 0, 100, 100));
    }
    // The key is stored only in the secret store; no file in the fixture directory contains it,
    // and the user key has no OpenAiKey value.
    QCOMPARE(fx.secrets->readSecret("OpenAiKey"), secret);
    const QStringList files = QDir(fx.dir.path()).entryList(QDir::Files);
    QVERIFY(files.contains("user.ini"));
    // Every file in the directory is searched, not only user.ini, and a failing check names the
    // file.
    for (const QString &f : files)
        QVERIFY2(!fx.readFile(f).contains(secret), qPrintable(f));
    QVERIFY(!fx.userKey().valueExists("OpenAiKey"));

    TStitch doc;
    doc.ReadGeneralSettings();
    QCOMPARE(doc.OpenAiKey, secret);
    // Clearing the key removes it from the keyring.
    doc.OpenAiKey.clear();
    doc.WriteGeneralSettings();
    // After a write with an empty key, the secret store returns nothing for OpenAiKey.
    QVERIFY(fx.secrets->readSecret("OpenAiKey").isEmpty());
}

// A key left in the user file, under any spelling, is read, copied to the secret store, and
// removed from user.ini by that same read.
void TestSettings::aiKeyLeftInFileMovesToKeyring()
{
    SettingsFixture fx;
    SettingsKey key = fx.userKey();
    key.writeString("openaikey", "sk-left-behind");
    key.flush();
    TStitch doc;
    doc.ReadGeneralSettings();
    QCOMPARE(doc.OpenAiKey, QStringLiteral("sk-left-behind"));
    QCOMPARE(fx.secrets->readSecret("OpenAiKey"), QStringLiteral("sk-left-behind"));
    QVERIFY(!fx.readFile("user.ini").contains("sk-left-behind"));
}

// RefusingStore keeps the value in memory but reports failure; the write then logs "sessiononly"
// and still keeps the key out of user.ini.
void TestSettings::aiKeySessionOnlyIsReported()
{
    class RefusingStore : public MemorySecretStore {
    public:
        bool writeSecret(const QString &n, const QString &v) override
        {
            MemorySecretStore::writeSecret(n, v);
            return false;
        }
    };
    SettingsFixture fx;
    // The refusing store is installed after the fixture, so for this test it replaces the secret
    // store that the fixture set up.
    setSecretStore(std::make_shared<RefusingStore>());
    TStitch doc;
    doc.ReadGeneralSettings();
    doc.OpenAiKey = "sk-session";
    doc.WriteGeneralSettings();
    QVERIFY(fx.observer.log.contains("sessiononly"));
    QVERIFY(!fx.readFile("user.ini").contains("sk-session"));
}

// Under a German default locale the values must still be written with a decimal point and read
// back exactly.
void TestSettings::germanLocaleNumbersRoundTrip()
{
    // The previous default locale is saved and set again at the end, because QLocale::setDefault
    // affects every later test in the process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SettingsFixture fx;
    {
        TStitch doc;
        doc.ReadGeneralSettings();
        doc.GridSizeDefault = 1.814281;
        doc.GridSizeVmdPrintDefault = 3.25;
        doc.WriteGeneralSettings();
    }
    const QString text = fx.readFile("user.ini");
    QVERIFY(text.contains("GridSizeDefaultDouble=1.814281"));
    QVERIFY(text.contains("GridSizeVmdPrintDefault=3.25"));
    TStitch doc;
    doc.ReadGeneralSettings();
    QCOMPARE(doc.GridSizeDefault, 1.814281);
    QCOMPARE(doc.GridSizeVmdPrintDefault, 3.25);
    QLocale::setDefault(before);
}

void TestSettings::buildMachineStoreNamesTheData()
{
    // The file the build writes beside the program must let it start on data/.
    const QString file = qEnvironmentVariable("VELMORA_MACHINE_SETTINGS");
    // The test needs the variable and is skipped when it is not set.
    if (file.isEmpty())
        QSKIP("run through CTest");
    SettingsFixture fx;
    // The machine store is switched to the file the build wrote, after the fixture, so it replaces
    // the fixture's machine store.
    settingsstore::setMachineStoreFile(file);
    TStitch doc;
    doc.ReadGeneralSettings();
    // VELMORA_SOURCE_DIR is joined as a string literal with /data/; every path must lie under it
    // and end with a separator.
    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/data/");
    QCOMPARE(doc.PalettesPath, data + "palettes/");
    QCOMPARE(doc.CharactersPath, data + "characters/");
    QCOMPARE(doc.RhodesPath, data + "rhodes/");
    QCOMPARE(doc.LanguagesPath, data + "languages/");
    QCOMPARE(doc.PathData, data);
    QCOMPARE(doc.defaultPalette, QStringLiteral("DMC Stranded Cotton v1.0"));
    QCOMPARE(doc.defaultCharacters, QStringLiteral("Standard Art Symbols"));
    // No end request is logged, so the build's file is enough for the start to go on.
    QVERIFY(!fx.observer.log.contains("end"));
}

#include "testmain.h"
// TestSettings is declared with Q_OBJECT in this .cpp, so the moc output is included in this file;
// slot definitions may still follow it.
VELMORA_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

// A settings file that cannot be written is never taken as saved: the write
// says so, and the message names the file. One that cannot even be created
// ends the start with a message naming the file.
void TestSettings::unwritableUserStoreIsNamed_data()
{
    // reason is the end of the expected message; in the folder row it takes the folder path as %1.
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("reason");
    // A file where the settings folder should be: nothing can be made there.
    QTest::newRow("folder cannot be made") << "blocker/user.ini" << false << "the folder \"%1\" could not be created";
    // The file opens, but the copy written beside it needs a longer name than
    // the file system allows, so the store cannot be replaced (as root too).
    QTest::newRow("file cannot be replaced") << QString(250, QLatin1Char('u')) << true << "access denied";
}

void TestSettings::unwritableUserStoreIsNamed()
{
    QFETCH(QString, store);
    QFETCH(bool, opens);
    QFETCH(QString, reason);
    SettingsFixture fx;
    // The blocker file is written for every row, so in the first row the store's folder cannot be
    // created.
    fx.writeFile("blocker", "not a folder");
    // Only a store that opens is given content, and that content must be unchanged after the
    // failed writes.
    if (opens)
        fx.writeFile(store, "[8]\nGeneral\\BagSize=300\n");
    const QString file = fx.path(store);
    // setUserStoreFile points the user store at the file of the row for the rest of the test.
    settingsstore::setUserStoreFile(file);
    // The first write to a store that opens finds out only when the file is replaced.
    TStitch doc;
    // BagSize differs from the 300 in the file, so a write that got through would show in the
    // file.
    doc.BagSize = 444;
    // Both writes must report failure, and userStoreWriteError must name the file with native
    // separators, followed by the reason of the row.
    QVERIFY(!doc.WriteGeneralSettings());
    QVERIFY(!doc.WriteProfileSettings(0));
    QCOMPARE(settingsstore::userStoreWriteError(),
             "The settings could not be saved. The file \"" + QDir::toNativeSeparators(file) + "\" could not be written: " +
                 (opens ? reason : reason.arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()))));

    if (opens) {  // the file as it was
        QCOMPARE(fx.readFile(store), QStringLiteral("[8]\nGeneral\\BagSize=300\n"));
        return;
    }
    // The next start cannot use the settings at all: it says which file and ends.
    TStitch next;
    next.ReadGeneralSettings();
    // When the check fails, the whole observer log is printed to show what was logged instead.
    QVERIFY2(fx.observer.log.contains("message:Problem with reading settings from the file \"" +
                                      QDir::toNativeSeparators(file) + "\"."),
             qPrintable(fx.observer.log.join('\n')));
    QVERIFY(fx.observer.log.contains("end"));
}
