/*
 * Builds the update dialog and runs one check through two steps. DoDownload fetches the published
 * list with m_listDownload, and downloadFinished stores it as a file under the data path.
 * compageXmlInstalledVsUpdates then reads that file back beside the installed version file, lists
 * the newer versions, deletes the copy and fetches the page through m_pageDownload. Settings are
 * captured in m_running when a check starts, so every later step uses the same server, paths,
 * language and timeout. CheckDone is emitted on both the failure and success paths of
 * downloadFinished.
 */
#include "services/ui/updateform.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/settings/settingsstore.h"
#include "document/object/stitch.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

// Starts out null; the constructor below does not set it.
TFUpdate *FUpdate = nullptr;

namespace {

// Shows the page's text only: no scripts, no pictures or style sheets fetched.
class UpdatePageView : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Every resource request gets an empty answer, so pictures, style sheets and other linked
    // files of the page are never loaded; only the HTML given to setHtml is shown.
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Translates at call time, so texts set after the window was translated still appear in the
// current language.
QString ts(const char *text) { return TTranslationManagerVcl::Instance()->TranslateText(QString::fromUtf8(text)); }

}  // namespace

// The list and the page each have their own downloader, so loading the page never cancels a list
// download; both are children of the dialog.
TFUpdate::TFUpdate(QWidget *parent)
    : QDialog(parent), m_listDownload(new TUpdateDownload(this)), m_pageDownload(new TUpdateDownload(this))
{
    setObjectName(QStringLiteral("FUpdate"));
    // Captions are English source texts; showEvent translates the whole window each time it is
    // shown.
    setWindowTitle(QStringLiteral("Brandel Update Checker"));
    setMinimumSize(700, 650);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    LabelTitle = new QLabel(QStringLiteral("Updates for Velmora"), top);
    QFont f = LabelTitle->font();
    f.setBold(true);
    // The title is 1.3 times the default size, e.g. 9 pt becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LabelTitle->setFont(f);
    LabelInfo = new QLabel(QStringLiteral("If updates are available, they will be listed below."), top);
    LabelStatus = new QLabel(QStringLiteral("Searching for Updates..."), top);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    auto *topLay = new QVBoxLayout(top);
    topLay->addWidget(LabelTitle);
    topLay->addWidget(LabelInfo);
    topLay->addWidget(LabelStatus);

    PanelUpdate = new QWidget(this);
    PanelUpdate->setObjectName(QStringLiteral("PanelUpdate"));
    LabelAvailable = new QLabel(QStringLiteral("Available Updates"), PanelUpdate);
    ListView1 = new QTreeWidget(PanelUpdate);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Current"),
                                QStringLiteral("Type")});
    // Starting pixel widths for Name, Version, Current and Type, in that order.
    const int widths[] = {188, 60, 60, 60};
    for (int c = 0; c < 4; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setRootIsDecorated(false);
    // The capped height leaves the rest of the panel to the page view, which has stretch 1 below.
    ListView1->setMaximumHeight(140);
    auto *page = new UpdatePageView(PanelUpdate);
    page->setObjectName(QStringLiteral("WebBrowser1"));
    // Links are not followed inside the view; a click opens the address in the desktop's browser
    // only when IsAllowedUrl accepts it, i.e. https, or http to a loopback host.
    page->setOpenLinks(false);
    connect(page, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (updatecheck::IsAllowedUrl(url))
            QDesktopServices::openUrl(url);
    });
    WebBrowser1 = page;
    auto *centre = new QVBoxLayout(PanelUpdate);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(LabelAvailable);
    centre->addWidget(ListView1);
    centre->addWidget(WebBrowser1, 1);
    // Hidden until a list has been downloaded and saved.
    PanelUpdate->setVisible(false);

    ActCancel = new QAction(QStringLiteral("Close"), this);
    ActCancel->setObjectName(QStringLiteral("ActCancel"));
    connect(ActCancel, &QAction::triggered, this, &QDialog::reject);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setText(ActCancel->text());
    // Whenever the action's text changes, e.g. when formActivate sets it, the button copies it;
    // clicking the button triggers the action, which rejects the dialog.
    connect(ActCancel, &QAction::changed, ButtonCancel, [this] { ButtonCancel->setText(ActCancel->text()); });
    connect(ButtonCancel, &QPushButton::clicked, ActCancel, &QAction::trigger);
    BHelp = new QPushButton(QStringLiteral("Help"), this);
    BHelp->setObjectName(QStringLiteral("BHelp"));
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(295); });
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonCancel);
    bottom->addWidget(BHelp);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(top);
    lay->addWidget(PanelUpdate, 1);
    lay->addLayout(bottom);

    connect(m_listDownload, &TUpdateDownload::finished, this, &TFUpdate::downloadFinished);
    connect(m_pageDownload, &TUpdateDownload::finished, this, [this](bool ok, const QByteArray &data) {
        // A page that cannot be loaded shows as an empty page.
        if (ok)
            WebBrowser1->setHtml(QString::fromUtf8(data));
        else
            WebBrowser1->clear();
    });
    // finished fires on accept and on reject alike, so formClose runs however the dialog is
    // closed.
    connect(this, &QDialog::finished, this, &TFUpdate::formClose);
    // Default writer of the next check date; formClose passes 7 days.
    SaveCheckForUpdatesDate = [](int days) { TStitch::SaveCheckForUpdatesDateToReg(days); };
}

// SettingsProvider, when set, decides everything. Otherwise the paths start from Qt's app data
// folder and the executable's folder, and the document's paths replace them when they are
// non-empty. The language comes from the document or else from the translation manager, and the
// server from ConfiguredServer.
TUpdateCheckSettings TFUpdate::settings() const
{
    if (SettingsProvider)
        return SettingsProvider();
    TUpdateCheckSettings s;
    s.pathData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    s.installPath = QCoreApplication::applicationDirPath();
    if (StitchDoc) {
        // The downloaded list is the user's file: never in the shipped data folder.
        if (!StitchDoc->AppDataPath.isEmpty())
            s.pathData = StitchDoc->AppDataPath;
        if (!StitchDoc->InstallPath.isEmpty())
            s.installPath = StitchDoc->InstallPath;
        s.language = StitchDoc->DefaultLanguage;
    }
    if (s.language.isEmpty())
        s.language = TTranslationManagerVcl::Instance()->GetLanguageCode();
    s.server = QUrl(updatecheck::ConfiguredServer());
    return s;
}

// Only the list download counts; a page still loading does not make a check running.
bool TFUpdate::IsChecking() const { return m_listDownload->IsRunning(); }

void TFUpdate::message(const QString &text)
{
    // Without ShowPlainMessage, the box is parented to the dialog when it is visible, else to its
    // parent, so a background check does not hang a box on a hidden window.
    if (ShowPlainMessage)
        ShowPlainMessage(text);
    else
        QMessageBox::information(isVisible() ? this : parentWidget(), QCoreApplication::applicationName(), text);
}

void TFUpdate::showEvent(QShowEvent *event)
{
    // Translating before the base showEvent lets the window appear already in the user's language.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(event);
    if (vforceShow)
        QTimer::singleShot(0, this, &TFUpdate::formActivate);  // after the window has painted
}

// Acts once per forced show: clearing vforceShow makes later calls return at once. It then resets
// the button caption, empties the old page and starts a check.
void TFUpdate::formActivate()
{
    if (!vforceShow)
        return;
    ActCancel->setText(ts("Close"));
    vforceShow = false;
    WebBrowser1->clear();
    DoDownload();
}

void TFUpdate::DoDownload()
{
    // A call during a running list download is ignored, so m_running is not replaced under it.
    if (IsChecking())
        return;
    LabelStatus->setText(ts("Searching for Updates..."));
    m_running = settings();
    m_listDownload->Start(updatecheck::ListUrl(m_running.server), m_running.timeoutMs);
}

// The save goes through QSaveFile, so the file is replaced only when commit succeeds. Each step in
// the chain runs only if the one before it succeeded; a short write counts as failure.
void TFUpdate::downloadFinished(bool ok, const QByteArray &data, const QString &error)
{
    const QString copy = updatecheck::DownloadedListFile(m_running.pathData);
    if (ok) {
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QSaveFile f(copy);
        ok = f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
    }
    // On failure any older copy is deleted, so no later comparison can read a stale list. The
    // error is logged, the user sees a plain message, and CheckDone is still emitted.
    if (!ok) {
        if (!error.isEmpty())
            qWarning("Update list not fetched: %s", qUtf8Printable(error));
        if (QFileInfo::exists(copy))
            QFile::remove(copy);
        message(QStringLiteral("Connection through Internet failed"));
        emit CheckDone();
        return;
    }
    PanelUpdate->setVisible(true);
    compageXmlInstalledVsUpdates();
    emit CheckDone();
}

// Without the installed version file, the copy is deleted and nothing else changes: no list, no
// page, and the status label keeps its text.
void TFUpdate::compageXmlInstalledVsUpdates()
{
    const QString copy = updatecheck::DownloadedListFile(m_running.pathData);
    const QString installedFile = updatecheck::InstalledVersionFile(m_running.installPath);
    auto removeCopy = [&] {
        if (QFileInfo::exists(copy) && !QFile::remove(copy))
            message(QStringLiteral("WebUpdates.xml not deleted"));
    };
    if (!QFileInfo::exists(installedFile)) {
        removeCopy();
        return;
    }
    ListView1->clear();
    // The flags are reset before parsing, so a failed read leaves both false and formClose then
    // saves no date.
    foundNewFreeVersion = foundNewPayedVersion = false;

    TVersionInfo installed;
    std::vector<TVersionInfo> published;
    QString error;
    QFile f(copy);
    // The read is capped at kMaxDownload + 1 bytes. A file that cannot be opened gives an empty
    // array, which the XML parser rejects.
    const QByteArray xml = f.open(QIODevice::ReadOnly) ? f.read(updatecheck::kMaxDownload + 1) : QByteArray();
    f.close();
    if (!updatecheck::ReadInstalledVersion(installedFile, &installed, &error) ||
        !updatecheck::ReadUpdateList(xml, &published, &error)) {
        qWarning("Update list not compared: %s", qUtf8Printable(error));
        LabelStatus->setText(ts("The list of updates could not be read."));
        removeCopy();
        return;
    }

    // Example: installed 3.1.0 and a list with 3.2.0 and 4.0.1 give bestFree 3.2.0 as a Small row
    // and bestPaid 4.0.1 as a Big row.
    LastComparison = updatecheck::Compare(installed, published);
    foundNewFreeVersion = LastComparison.foundNewFreeVersion;
    foundNewPayedVersion = LastComparison.foundNewPayedVersion;
    LabelStatus->setText(foundNewFreeVersion || foundNewPayedVersion ? ts("Updates are available, see below.")
                                                                      : ts("No Updates found."));
    if (foundNewFreeVersion)
        addRow(LastComparison.bestFree, installed, ts("Small"));
    if (foundNewPayedVersion)
        addRow(LastComparison.bestPaid, installed, ts("Big"));
    removeCopy();

    // The page is requested even when nothing newer was found; its query then carries UpdateStatus
    // None.
    navigate(updatecheck::PageUrl(m_running.server, m_running.language, installed, LastComparison.Status()));
    // A check run without showing the window opens the dialog modally only when something was
    // found. Queuing keeps exec out of this call.
    if (!isVisible() && (foundNewFreeVersion || foundNewPayedVersion))
        QTimer::singleShot(0, this, [this] { exec(); });
}

// Rows go under a single bold "Program" group found by its UserRole tag utProgram + 1; an item
// without that data reads back as 0. The group is created on first use.
void TFUpdate::addRow(const TVersionInfo &v, const TVersionInfo &installed, const QString &type)
{
    QTreeWidgetItem *group = nullptr;
    for (int i = 0; i < ListView1->topLevelItemCount() && !group; ++i)
        if (ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == utProgram + 1)
            group = ListView1->topLevelItem(i);
    if (!group) {
        group = new QTreeWidgetItem(ListView1, {ts("Program")});
        group->setData(0, Qt::UserRole, utProgram + 1);
        group->setFirstColumnSpanned(true);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        group->setFlags(Qt::ItemIsEnabled);
        group->setExpanded(true);
    }
    // The columns are the published version, the installed version and the Small/Big type; each
    // row starts checked.
    auto *row = new QTreeWidgetItem(group, {v.Name, v.VersionText(), installed.VersionText(), type});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
    group->setExpanded(true);
}

// The page uses the same timeout as the list from the same check.
void TFUpdate::navigate(const QUrl &url) { m_pageDownload->Start(url, m_running.timeoutMs); }

// Saves the check date with a 7-day delay only when an update was found and a saver is set.
void TFUpdate::formClose()
{
    if ((foundNewFreeVersion || foundNewPayedVersion) && SaveCheckForUpdatesDate)
        SaveCheckForUpdatesDate(7);
}
