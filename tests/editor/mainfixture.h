/*
 * Creates a main window whose settings, palettes, symbol sets and secrets all live in a temporary
 * folder of the test. The constructor must point the settings stores and keyring at that folder
 * before the window exists. It also writes the machine and user ini files, installs the command
 * sets and only then builds TFMain, catching its errors in errors. The destructor releases the
 * window and document first, then clears the global hooks and store files, so the next fixture
 * starts from the same state.
 */
#pragma once
// A main window on a data folder of the test's own: both settings stores, the
// project's symbol sets and a six-colour palette in a temporary folder, an
// in-memory keyring, and recorded errors and questions.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/conversionwindows.h"
#include "document/object/documentobserver.h"
#include "document/palettes/palettefile.h"
#include "document/settings/settingsstore.h"
#include "document/object/stitch.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/palettecommands.h"
#include "platform/printfaces.h"
#include "platform/secretstore.h"
#include "platform/ui/returnkey.h"
#include "printing/ui/printoptionsform.h"

class MainFixture {
public:
    QTemporaryDir dir;
    QStringList errors;
    std::unique_ptr<TFMain> w;

    // Match colours of the six palette entries; key() hands them to tests by index.
    static constexpr quint32 Keys[6] = {0x000000FFu, 0x0000A000u, 0x00C00000u, 0x0000C0FFu, 0x00800080u, 0x00202020u};

    MainFixture()
    {
        // Test mode keeps QStandardPaths from resolving to the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        // The stores point at these files before they are written below; both are written before
        // the window reads settings.
        settingsstore::setUserStoreFile(dir.filePath(QStringLiteral("user.ini")));
        settingsstore::setMachineStoreFile(dir.filePath(QStringLiteral("machine.ini")));
        setSecretStore(std::make_shared<MemorySecretStore>());
        const QString data = dir.filePath(QStringLiteral("data"));
        for (const char *sub : {"palettes", "characters", "rhodes", "languages", "Examples/DMC"})
            QDir(data).mkpath(QString::fromLatin1(sub));
        // The real symbol sets are copied from the source tree, so the default character map named
        // below exists.
        const QDir chars(QStringLiteral(VELMORA_SOURCE_DIR "/data/characters"));
        for (const QString &f : chars.entryList({QStringLiteral("*.chr")}, QDir::Files))
            QFile::copy(chars.filePath(f), QDir(data).filePath(QStringLiteral("characters/") + f));
        writePalette(QDir(data).filePath(QStringLiteral("palettes")));
        QFile m(dir.filePath(QStringLiteral("machine.ini")));
        if (!m.open(QIODevice::WriteOnly))
            qFatal("cannot write machine settings");
        // Every path setting points into the temporary data folder, with a trailing slash, through
        // %1.
        m.write(QStringLiteral("[8]\n"
                               "General\\DefaultCharacterMap=Standard Art Symbols\n"
                               "General\\DefaultColorTable=Test Cotton v1.0\n"
                               "General\\CharactersPath=%1/characters/\n"
                               "General\\PalettesPath=%1/palettes/\n"
                               "General\\RhodesPath=%1/rhodes/\n"
                               "General\\LanguagesPath=%1/languages/\n"
                               "General\\PatternsPath=%1/Examples/\n"
                               "General\\AppDataPath=%1/\n"
                               "General\\Languages\\1=en\n")
                    .arg(data)
                    .toUtf8());
        m.close();
        // The user's own files (colour corrections, palettes, motifs ...) go to a
        // folder of the test, never into the real home.
        QFile u(dir.filePath(QStringLiteral("user.ini")));
        if (!u.open(QIODevice::WriteOnly))
            qFatal("cannot write user settings");
        u.write(QStringLiteral("[8]\nGeneral\\AppDataPath=%1/\n").arg(userData()).toUtf8());
        u.close();
        // These globals would otherwise carry recent files and a due update check over from
        // earlier tests in the same process.
        RecentFiles.clear();
        UpdateCheckDue = false;
        InstallReturnKeyPassage();
        InstallPaletteCommands();
        InstallConversionCommands();
        InstallPrintCommands();
        LoadPrintFaces();  // as the program's start does
        // New takes the dialog's values as shown unless a test answers it.
        RunNewImageDialog = [](TFNewImage &) { return true; };
        w = std::make_unique<TFMain>();
        // Errors are collected for the test to check instead of being shown.
        w->errorHook = [this](const QString &e) { errors << e; };
        // Clearing this keeps the window from opening a file named on the command line.
        w->openCommandLineFile = nullptr;
        w->resize(1200, 800);
        w->FormCreate(true);
    }
    // The window goes before the document it uses; then the hooks and stores are cleared so later
    // fixtures do not see this folder.
    ~MainFixture()
    {
        w.reset();
        StitchDoc.reset();
        RunNewImageDialog = nullptr;
        setSecretStore(nullptr);
        settingsstore::setUserStoreFile(QString());
        settingsstore::setMachineStoreFile(QString());
    }

    // No bounds check: i must be 0 to 5.
    static TColor32 key(int i) { return TColor32(Keys[i]); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The user's data folder of the test (AppDataPath).
    QString userData() const { return dir.filePath(QStringLiteral("user")); }

    // Six entries with IDs "300" to "305", names "Colour 0" to "Colour 5" and symbol index i;
    // entry 3 gets symbol colour 0, the others 0x00FFFFFF.
    static void writePalette(const QString &folder)
    {
        TPaletteGeneral g;
        g.fullName = QStringLiteral("Test Cotton");
        g.versionMajor = 1;
        g.versionMinor = 0;
        QList<TColorInfo> entries;
        for (int i = 0; i < 6; ++i) {
            TColorInfo c;
            c.colorPalette = g.fullName;
            c.colorID = QString::number(300 + i);
            c.colorName = QStringLiteral("Colour %1").arg(i);
            c.colorNameEN = c.colorName;
            c.matchColor = TColor32(Keys[i]);
            c.symbolIndex = i;
            c.symbolColor = i == 3 ? TColor32(0x00000000u) : TColor32(0x00FFFFFFu);
            c.symbolVariantColor = TColor32(0x00C0C0BFu);
            c.orderID = i;
            entries << c;
        }
        // Its version 1.0 matches the "Test Cotton v1.0" default colour table in the machine
        // settings.
        SavePaletteFile(folder, QStringLiteral("Test Cotton"), g, entries);
    }
};
