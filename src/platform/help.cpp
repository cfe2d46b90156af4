#include "platform/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace help {

namespace {
QString g_folder;
QString g_language = QStringLiteral("en");
std::function<bool(const QUrl &)> g_opener;

QString existing(const QString &lang, const QString &name)
{
    if (g_folder.isEmpty() || lang.isEmpty())
        return {};
    const QString path = QDir(QDir(g_folder).filePath(lang)).filePath(name);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

// A language code names a folder; anything that could leave the help folder is refused.
QString safeCode(const QString &code)
{
    const QString c = code.trimmed().toLower();
    for (QChar ch : c)
        if (!((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_'))
            return {};
    return c;
}
}  // namespace

void SetHelpFolder(const QString &folder) { g_folder = folder; }
QString HelpFolder() { return g_folder; }
void SetHelpLanguage(const QString &langCode) { g_language = safeCode(langCode); }
QString HelpLanguage() { return g_language; }

QString PageForContext(int context)
{
    const QString page = QString::number(context) + QStringLiteral(".html");
    const QString index = QStringLiteral("index.html");
    const QString en = QStringLiteral("en");
    for (const QString &candidate : {existing(g_language, page), existing(en, page), existing(g_language, index),
                                     existing(en, index)})
        if (!candidate.isEmpty())
            return candidate;
    return {};
}

bool ShowHelpContext(int context)
{
    const QString page = PageForContext(context);
    if (page.isEmpty())
        return false;
    const QUrl url = QUrl::fromLocalFile(page);
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

void SetUrlOpener(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }

}  // namespace help
