// The Help menu and the choice of help pages by language: pages are shown in
// the program's own help window, the maker's home page in the desktop's browser.
#include <QAction>

#include "document/object/stitch.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "platform/help.h"
#include "services/ui/helpform.h"
#include "services/ui/translationmanagervcl.h"

namespace {
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }
}  // namespace

void TFMain::bindHelpCommands()
{
    THelpForm::Install(this);
    for (const char *name : {"MenuIndex", "MenuHomepage"}) {
        QAction *a = m_actions->action(QString::fromLatin1(name));
        if (!a)
            continue;
        const bool index = QByteArray(name) == "MenuIndex";
        connect(a, &QAction::triggered, this, [this, index] { index ? MenuIndexClick() : MenuHomepageClick(); });
    }
}

void TFMain::MenuIndexClick()
{
    if (!help::ShowHelpIndex())
        showError(tr_(QStringLiteral("The help pages were not found.")));
}

void TFMain::MenuHomepageClick()
{
    if (!help::OpenHomePage())
        showError(tr_(QStringLiteral("The web browser could not be opened. Please visit")) + QLatin1Char(' ') +
                  help::HomePageUrl().toString());
}

// The help pages of the language when its folder has them, else the English
// ones; with neither, the pages chosen before stay.
void TFMain::chooseHelpFile(const QString &language)
{
    const QString folder = StitchDoc ? StitchDoc->HelpPath : QString();
    const QString resolved = folder.isEmpty() ? QString() : help::ResolveLanguage(folder, language);
    if (resolved.isEmpty())
        return;
    help::SetHelpFolder(folder);
    help::SetHelpLanguage(resolved);
    HelpFile = help::IndexPage();
}
