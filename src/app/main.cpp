// Program entry: until the main window exists, a minimal window shows that the
// build runs on the bundled data.
#include <QApplication>
#include <QLabel>
#include <clocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName(QStringLiteral("BRANDEL Media-Verlag"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QLabel label(QStringLiteral("Velmora %1").arg(QStringLiteral(VELMORA_VERSION)));
    label.resize(480, 240);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
