/*
 * RecordingObserver stands in for the main window: each callback appends a short tag to log,
 * questions return canned answers that a test sets beforehand, and saveDesign can be made to
 * throw. SettingsFixture points both settings stores at files in a fresh temporary folder, writes
 * a machine store whose data folders lie inside it, and installs the observer and an in-memory
 * secret store as process-wide globals. The destructor removes those registrations, so a fixture
 * must not outlive its test, and two fixtures alive at once would share the same globals.
 */
#pragma once
// Shared set-up of the settings tests: both stores in a temporary folder, an
// in-memory keyring, and an observer that records what the document asks of
// the main window.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "document/object/documentobserver.h"
#include "document/settings/settingsstore.h"
#include "document/object/stitch.h"
#include "platform/secretstore.h"

class RecordingObserver : public DocumentObserver {
public:
    QStringList log;
    // Defaults to Cancel, so a test that asks nothing specific sees a cancelled question.
    YesNoCancel answer = YesNoCancel::Cancel;
    bool exitAnswer = false;
    // Returned unchanged by saveDialog; left empty, the dialog behaves as cancelled.
    std::optional<QString> dialogResult;
    QString dialogFolder;
    QString dialogFileName;
    // When set, saveDesign throws before logging, so a failed save leaves no "write:" line.
    bool failSave = false;
    bool highlightMode = false;
    // Handed back unchanged by finalBitmap and qBitmap.
    RasterAccess full;
    RasterAccess quarter;

    void setFormCaption() override { log << QStringLiteral("caption"); }
    void setSaveControlsEnabled(bool e) override { log << QStringLiteral("save:%1").arg(e); }
    void setStatusPanelText(int panel, const QString &text) override
    {
        log << QStringLiteral("panel%1:%2").arg(panel).arg(text);
    }
    void setPenSizeImage(int i) override { log << QStringLiteral("pen:%1").arg(i); }
    void setColorToleranceImage(int i) override { log << QStringLiteral("tolerance:%1").arg(i); }
    void setChangeCharacterEnabled(bool e) override { log << QStringLiteral("changechar:%1").arg(e); }
    bool isHighlightMode() const override { return highlightMode; }
    void highlight() override { log << QStringLiteral("highlight"); }
    void selectColorRow(TColor32 c) override { log << QStringLiteral("row:%1").arg(c.value, 0, 16); }
    void redrawGrid() override { log << QStringLiteral("grid"); }
    void updateMRUs() override { log << QStringLiteral("mru"); }
    void gridColorsRefresh() override { log << QStringLiteral("gridcolors"); }
    void updateColorPanels() override { log << QStringLiteral("panels"); }
    void drawBitmapOnImage() override { log << QStringLiteral("draw"); }
    void freeAndNilSymbolsLayer() override { log << QStringLiteral("freesymbols"); }
    void drawSymbolsLayer() override { log << QStringLiteral("drawsymbols"); }
    RasterAccess finalBitmap() override { return full; }
    RasterAccess qBitmap() override { return quarter; }
    YesNoCancel askYesNoCancel(const QString &text) override
    {
        log << QStringLiteral("ask:") + text;
        return answer;
    }
    // The button texts are ignored; only the question and the canned answer count.
    bool askExitProgram(const QString &text, const QString &, const QString &) override
    {
        log << QStringLiteral("askexit");
        return exitAnswer;
    }
    void closeMainWindow() override { log << QStringLiteral("close"); }
    void showMessage(const QString &text) override { log << QStringLiteral("message:") + text; }
    void requestApplicationEnd() override { log << QStringLiteral("end"); }
    std::optional<QString> saveDialog(const QString &fileName, const QString &folder) override
    {
        log << QStringLiteral("dialog");
        dialogFileName = fileName;
        dialogFolder = folder;
        return dialogResult;
    }
    void saveDesign(const QString &fileName) override
    {
        if (failSave)
            throw std::runtime_error("disk full");
        log << QStringLiteral("write:") + fileName;
    }
    void secretKeptForSessionOnly() override { log << QStringLiteral("sessiononly"); }
};

class SettingsFixture {
public:
    QTemporaryDir dir;
    RecordingObserver observer;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();

    // The machine-wide store of a test: the data folders inside the temporary folder.
    explicit SettingsFixture(const QString &extraMachineLines = QString(), bool withMachineStore = true)
    {
        // Qt's test mode sends standard locations to test folders, keeping the user's real ones
        // untouched.
        QStandardPaths::setTestModeEnabled(true);
        settingsstore::setUserStoreFile(path(QStringLiteral("user.ini")));
        settingsstore::setMachineStoreFile(path(QStringLiteral("machine.ini")));
        QDir(dir.path()).mkpath(QStringLiteral("data/palettes"));
        // The extra lines are appended after the [8] group, so they belong to it unless they open
        // a group of their own.
        if (withMachineStore)
            writeFile(QStringLiteral("machine.ini"),
                      QStringLiteral("[8]\n"
                                     "General\\DefaultCharacterMap=Standard Art Symbols\n"
                                     "General\\DefaultColorTable=DMC Stranded Cotton v1.0\n"
                                     "General\\PalettesPath=%1/data/palettes/\n"
                                     "General\\CharactersPath=%1/data/characters\n"
                                     "General\\AppDataPath=%1/data/\n"
                                     "General\\Languages\\1=en\n"
                                     "General\\Languages\\2=de\n")
                              .arg(dir.path())
                          + extraMachineLines);
        // These are process-wide, so they are set for each fixture and cleared again in the
        // destructor.
        setDocumentObserver(&observer);
        setSecretStore(secrets);
        // Global lists and flags are reset so values from an earlier test do not leak into this
        // one.
        RecentFiles.clear();
        LanguageList.clear();
        AllowQuarterOverCross = false;
        UpdateCheckDue = false;
    }
    ~SettingsFixture()
    {
        setDocumentObserver(nullptr);
        // The undo actions are cleared even though the constructor never sets them, so any a test
        // installed are not left behind.
        setDocumentUndoActions(nullptr);
        setSecretStore(nullptr);
        settingsstore::setUserStoreFile(QString());
        settingsstore::setMachineStoreFile(QString());
    }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    void writeFile(const QString &name, const QString &text) const
    {
        QFile f(path(name));
        // On failure QVERIFY marks the test failed and returns from writeFile only; the caller
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString readFile(const QString &name) const
    {
        QFile f(path(name));
        // Returns empty text when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    SettingsKey userKey(const QString &group = settingspath::Base) const
    {
        // Opens the user store again on each call.
        return SettingsKey(settingsstore::openUserStore(), group);
    }
    // Value names of a group, lower case for comparing without regard to case.
    QStringList lowerNames(const QString &group) const
    {
        QStringList names = userKey(group).valueNames();
        for (QString &n : names)
            n = n.toLower();
        // Sorted after lower-casing, so "Zoom" and "alpha" become "alpha", "zoom".
        names.sort();
        return names;
    }
};
