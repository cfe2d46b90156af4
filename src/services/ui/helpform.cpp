/*
 * One help window, created on the first request and then reused, serves as the help layer's page
 * viewer. Install stores the main window and gives help::SetPageViewer a function that picks an
 * owner (the active modal dialog, or else the main window), creates or reparents the single
 * THelpForm, and calls ShowPage. ShowPage loads an existing local file into the browser and brings
 * the window forward. The Back and Forward buttons are enabled according to the browser's history,
 * and Contents loads help::IndexPage.
 */
#include "services/ui/helpform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {
// Both pointers become null if their widget is destroyed, so the next page request builds a new
// form instead of using a dangling one.
QPointer<QWidget> g_mainWindow;
QPointer<THelpForm> g_form;
}  // namespace

THelpForm::THelpForm(QWidget *parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Velmora Help"));
    setModal(false);
    // The dialog is a separate Qt::Window and is not modal, so it can stay open beside the
    // program.
    resize(760, 600);

    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(true);
    BContents = new QPushButton(QStringLiteral("Contents"), this);
    BContents->setObjectName(QStringLiteral("BContents"));
    BBack = new QPushButton(QStringLiteral("Back"), this);
    BBack->setObjectName(QStringLiteral("BBack"));
    BForward = new QPushButton(QStringLiteral("Forward"), this);
    BForward->setObjectName(QStringLiteral("BForward"));
    BClose = new QPushButton(QStringLiteral("Close"), this);
    BClose->setObjectName(QStringLiteral("BClose"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BContents);
    buttons->addWidget(BBack);
    buttons->addWidget(BForward);
    buttons->addStretch(1);
    buttons->addWidget(BClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Browser, 1);
    lay->addLayout(buttons);

    // Both buttons stay disabled until the browser reports that there is history in that
    // direction.
    BBack->setEnabled(false);
    BForward->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BBack, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, BForward, &QPushButton::setEnabled);
    connect(BBack, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(BForward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(BContents, &QPushButton::clicked, this, [this] {
        const QString index = help::IndexPage();
        // An empty index path means there is no contents page, and the button then does nothing.
        if (!index.isEmpty())
            Browser->setSource(QUrl::fromLocalFile(index));
    });
    connect(BClose, &QPushButton::clicked, this, &QDialog::close);
}

bool THelpForm::ShowPage(const QString &page)
{
    const QFileInfo fi(page);
    // A path that does not exist, or is a directory, returns false without showing or changing the
    // window.
    if (!fi.isFile())
        return false;
    // Translation runs on every call, so a language change since the last page is picked up.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    Browser->setSource(QUrl::fromLocalFile(fi.absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

QString THelpForm::currentPage() const
{
    // Returns an empty string when the current source is not a local file, for example before any
    // page has been loaded.
    return Browser->source().isLocalFile() ? Browser->source().toLocalFile() : QString();
}

void THelpForm::Install(QWidget *mainWindow)
{
    g_mainWindow = mainWindow;
    help::SetPageViewer([](const QString &page) {
        // A window owned by an open modal dialog is not blocked by it.
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner)
            owner = g_mainWindow;
        if (!g_form)
            g_form = new THelpForm(owner);
        else if (g_form->parentWidget() != owner) {
            const bool visible = g_form->isVisible();
            // setParent hides the widget, so the visibility it had before is restored afterwards.
            // Qt::Window keeps it a top-level window instead of turning it into a child widget of
            // the owner.
            g_form->setParent(owner, Qt::Window);
            if (visible)
                g_form->show();
        }
        return g_form->ShowPage(page);
    });
}

// Null before the first page request, or after the form has been destroyed.
THelpForm *THelpForm::instance() { return g_form; }
