// Program entry: the application object, the process-wide number format, the
// main window first (so that it is the main window), then the other windows
// that exist so far, and the message loop.
#include <QApplication>
#include <clocale>

#include "conversion/ui/conversioncommands.h"
#include "document/object/stitch.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/palettecommands.h"
#include "platform/printfaces.h"
#include "platform/ui/processclock.h"
#include "platform/ui/returnkey.h"
#include "preview/ui/realpreviewform.h"
#include "printing/ui/printoptionsform.h"
#include "services/ui/aboutbox.h"
#include "services/ui/appmodeform.h"
#include "services/ui/asyncinfoboxform.h"
#include "services/ui/optionsform.h"
#include "services/ui/showprogressform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/updatecheck.h"
#include "services/ui/updateform.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    InstallReturnKeyPassage();
    QApplication::setOrganizationName(QStringLiteral("BRANDEL Media-Verlag"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Before any page or picture is measured: printed texts are laid out in
    // faces the program maps onto stand-ins of the same metrics.
    LoadPrintFaces();
    InitEditorResources();
    InstallPaletteCommands();
    InstallConversionCommands();
    InstallPrintCommands();
    RegisterRealPreview();

    TFMain mainWindow;
    mainWindow.FormCreate(true);
    FOptions = new TFOptions(&mainWindow);
    FUpdate = new TFUpdate(&mainWindow);
    FUpdate->SettingsProvider = [] {
        TUpdateCheckSettings s;
        if (StitchDoc) {
            s.pathData = StitchDoc->AppDataPath;  // the user's folder: the shipped data is never written
            s.installPath = StitchDoc->InstallPath.isEmpty() ? QCoreApplication::applicationDirPath() : StitchDoc->InstallPath;
        }
        s.language = TTranslationManagerVcl::Instance()->GetLanguageCode();
        s.server = QUrl(updatecheck::ConfiguredServer());
        return s;
    };
    FUpdate->SaveCheckForUpdatesDate = [](int days) { TStitch::SaveCheckForUpdatesDateToReg(days); };
    FAppMode = new TFAppMode(&mainWindow);
    AboutBox = new TAboutBox(&mainWindow);
    // The set-up may already have needed the box for a notice.
    if (!FAsyncInfoBox)
        FAsyncInfoBox = new TFAsyncInfoBox(&mainWindow);
    FShowProgress = new TFShowProgress(&mainWindow);
    FRealPreview = new TFRealPreview(&mainWindow);

    mainWindow.translate();
    // The start-up time, logged in every build; VELMORA_QUIT_AFTER_SHOW ends
    // the run there (the start-up benchmark uses it).
    WhenFirstShown(&mainWindow, [](qint64 ms) {
        qInfo("Main window shown %lld ms after process start", static_cast<long long>(ms));
        if (qEnvironmentVariableIsSet("VELMORA_QUIT_AFTER_SHOW"))
            QCoreApplication::quit();
    });
    mainWindow.show();
    mainWindow.activateWindow();
    mainWindow.setFocus();
    return app.exec();
}
