/*
 * Keeps the help folder, language, page viewer and URL opener in file-level state, and maps a
 * context number to a page file by trying the current language, then English, then the contents
 * pages of both. Until SetHelpFolder is called every lookup finds nothing, and until SetPageViewer
 * is called ShowHelpContext and ShowHelpIndex return false. OpenHomePage uses the installed opener
 * when one is set, else the desktop.
 */
#include "platform/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace help {

namespace {
QString g_folder;
QString g_language = QStringLiteral("en");
std::function<bool(const QString &)> g_viewer;
std::function<bool(const QUrl &)> g_opener;

const QString English = QStringLiteral("en");
const QString Index = QStringLiteral("index.html");

QString existingIn(const QString &folder, const QString &lang, const QString &name)
{
    if (folder.isEmpty() || lang.isEmpty())
        return {};
    // Builds folder/lang/name; only a regular file counts, so a folder with a page's name is not a
    // page.
    const QFileInfo fi(QDir(QDir(folder).filePath(lang)).filePath(name));
    return fi.isFile() ? fi.absoluteFilePath() : QString();
}

QString existing(const QString &lang, const QString &name) { return existingIn(g_folder, lang, name); }

// A language code names a folder; anything that could leave the help folder is refused.
QString safeCode(const QString &code)
{
    // Trimmed and lower-cased, so " EN " becomes "en"; a code with '.' or '/' such as "../x" gives
    // an empty code, which every lookup treats as missing.
    const QString c = code.trimmed().toLower();
    for (QChar ch : c)
        if (!((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_'))
            return {};
    return c;
}

bool show(const QString &page) { return !page.isEmpty() && g_viewer && g_viewer(page); }
}  // namespace

void SetHelpFolder(const QString &folder) { g_folder = folder; }
QString HelpFolder() { return g_folder; }
// An unsafe code stores an empty language, so later lookups fall through to English.
void SetHelpLanguage(const QString &langCode) { g_language = safeCode(langCode); }
QString HelpLanguage() { return g_language; }

QString ResolveLanguage(const QString &folder, const QString &langCode)
{
    const QString code = safeCode(langCode);
    if (!existingIn(folder, code, Index).isEmpty())
        return code;
    if (!existingIn(folder, English, Index).isEmpty())
        return English;
    return {};
}

QString PageForContext(int context)
{
    const QString page = QString::number(context) + QStringLiteral(".html");
    // For context 42 in "de" the order is de/42.html, en/42.html, de/index.html, en/index.html;
    // the first that exists wins.
    for (const QString &candidate :
         {existing(g_language, page), existing(English, page), existing(g_language, Index), existing(English, Index)})
        if (!candidate.isEmpty())
            return candidate;
    return {};
}

QString IndexPage()
{
    const QString own = existing(g_language, Index);
    return own.isEmpty() ? existing(English, Index) : own;
}

bool ShowHelpContext(int context) { return show(PageForContext(context)); }
bool ShowHelpIndex() { return show(IndexPage()); }
void SetPageViewer(std::function<bool(const QString &)> viewer) { g_viewer = std::move(viewer); }

QUrl HomePageUrl() { return QUrl(QStringLiteral("https://www.brandel-media.de/")); }

bool OpenHomePage()
{
    const QUrl url = HomePageUrl();
    // An installed opener replaces the desktop call entirely, so tests never start a browser.
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

void SetUrlOpener(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }

}  // namespace help
