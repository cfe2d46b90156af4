#include "services/ui/visualstyle.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

static void initStyleResources() { Q_INIT_RESOURCE(styles); }

namespace visualstyle {

namespace {
QString g_active = QStringLiteral("Windows");
std::function<void(const QString &)> g_reporter;
}  // namespace

QStringList StyleNames()
{
    return {QStringLiteral("Windows"), QStringLiteral("Windows10 Blue"), QStringLiteral("Windows10 SlateGray"),
            QStringLiteral("Iceberg Classico")};
}

QString ActiveStyleName() { return g_active; }

namespace {
// The name of the desktop's style the sheets are laid over, read while no
// sheet is set (a sheet's style has no name of its own).
QString &baseName()
{
    static QString name;
    if (name.isEmpty() && qApp && qApp->styleSheet().isEmpty())
        name = QApplication::style()->name();
    return name;
}
}  // namespace

QStyle *BaseStyle()
{
    static std::unique_ptr<QStyle> style;
    static QString made;
    const QString name = baseName().isEmpty() ? QStringLiteral("Fusion") : baseName();
    if (!style || made != name) {
        style.reset(QStyleFactory::create(name));
        if (!style)
            style.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        made = name;
    }
    return style.get();
}

namespace {
// Links in rich text (help pages, update notes) take their colour from the
// program's palette when the text is read; style sheets cannot set it. The
// dark style needs light links, the others keep the desktop's.
void applyLinkColours(const QString &style)
{
    static const QPalette desktop = QGuiApplication::palette();
    QPalette p = QGuiApplication::palette();
    QColor link = desktop.color(QPalette::Link), visited = desktop.color(QPalette::LinkVisited);
    if (style.compare(QStringLiteral("Windows10 SlateGray"), Qt::CaseInsensitive) == 0) {
        link = QColor(0x9c, 0xcf, 0xff);
        visited = QColor(0xd2, 0xb6, 0xff);
    }
    if (p.color(QPalette::Link) == link && p.color(QPalette::LinkVisited) == visited)
        return;
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, visited);
    QApplication::setPalette(p);
}
}  // namespace

bool SetActiveStyle(const QString &name)
{
    initStyleResources();
    QString sheet;
    bool ok = true;
    if (name.compare(QStringLiteral("Windows"), Qt::CaseInsensitive) != 0) {
        QFile f(QStringLiteral(":/styles/%1.qss").arg(name));
        ok = f.open(QIODevice::ReadOnly);
        if (ok)
            sheet = QString::fromUtf8(f.readAll());
    }
    if (!ok) {
        const QString msg = QStringLiteral("Style '%1' not found.").arg(name);
        if (g_reporter)
            g_reporter(msg);
        else
            QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), msg);
        return false;
    }
    baseName();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app->setStyleSheet(sheet);
        applyLinkColours(name);
    }
    for (const QString &known : StyleNames())
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            g_active = known;
    return true;
}

void SetErrorReporter(std::function<void(const QString &)> reporter) { g_reporter = std::move(reporter); }

}  // namespace visualstyle
