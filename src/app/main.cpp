// Program entry: the application object, the process-wide number format, the
// main window first, then the message loop.
#include <QApplication>
#include <QToolBar>
#include <clocale>

#include "editor/mainform.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setOrganizationName(QStringLiteral("BRANDEL Media-Verlag"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    InitEditorResources();

    TFMain mainWindow;
    mainWindow.FormCreate(true);
    mainWindow.translate();
    mainWindow.show();
    mainWindow.activateWindow();
    mainWindow.setFocus();
    return app.exec();
}
