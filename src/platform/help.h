#pragma once
// Help pages: one folder of short HTML pages per language code, a page per
// help context number ("<folder>/<code>/<number>.html"), opened in the
// desktop's browser. Stands in for the compiled help files of the original
// platform.
#include <QString>
#include <QUrl>
#include <functional>

namespace help {

void SetHelpFolder(const QString &folder);
QString HelpFolder();
void SetHelpLanguage(const QString &langCode);
QString HelpLanguage();

// The page of a context number in the current language, else in English,
// else the language's or the English index page; empty when none exists.
QString PageForContext(int context);

// Opens that page; false when there is none or the desktop refused.
bool ShowHelpContext(int context);

// Tests replace the desktop's browser.
void SetUrlOpener(std::function<bool(const QUrl &)> opener);

}  // namespace help
