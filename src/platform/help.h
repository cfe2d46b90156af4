#pragma once
// Help pages: one folder of short HTML pages per language code, a page per
// help context number ("<folder>/<code>/<number>.html") and a contents page
// ("index.html"). Pages are shown by the program's own help window, which the
// main window installs as the page viewer; the maker's home page goes to the
// desktop's browser.
#include <QString>
#include <QUrl>
#include <functional>

namespace help {

void SetHelpFolder(const QString &folder);
QString HelpFolder();
void SetHelpLanguage(const QString &langCode);
QString HelpLanguage();

// The language whose pages exist in a folder: the code itself when its folder
// holds a contents page, else "en" when English does, else empty.
QString ResolveLanguage(const QString &folder, const QString &langCode);

// The page of a context number in the current language, else in English,
// else the language's or the English contents page; empty when none exists.
QString PageForContext(int context);
// The contents page in the current language, else in English; empty when none exists.
QString IndexPage();

// Shows a page in the installed viewer; false when there is no page or no viewer.
bool ShowHelpContext(int context);
bool ShowHelpIndex();
// The viewer gets the absolute path of an existing page.
void SetPageViewer(std::function<bool(const QString &page)> viewer);

// The maker's home page, opened in the desktop's browser; false when the
// desktop refused.
QUrl HomePageUrl();
bool OpenHomePage();
// Tests replace the desktop's browser.
void SetUrlOpener(std::function<bool(const QUrl &)> opener);

}  // namespace help
