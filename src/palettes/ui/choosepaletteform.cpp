/*
 * Builds and runs the palette list dialog. It lists the palette files read from the palettes
 * folder in three columns and, when changes are allowed, shows fields for the file name, the
 * palette name and two version parts. execute sets the mode, fills the fields from the public
 * palette members, rereads the listing and preselects the row that PreselectPaletteRow picks for
 * the document's colours name. Each edit of the four fields reruns updateNameVersionWarning, which
 * shows the red warning and disables OK while that name and version are taken. BOKClick accepts
 * only once its checks pass, using prompt texts that showEvent sets.
 */
#include "palettes/ui/choosepaletteform.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/palettes/palettefile.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Gives a default-constructed DataFolder when no document is open, so the callers below never
// dereference a null StitchDoc.
DataFolder palettesFolder() { return StitchDoc ? StitchDoc->PalettesFolders() : DataFolder(); }

// The label starts hidden; readPalettes and updateNameVersionWarning show it only while its
// condition holds.
QLabel *redLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setWordWrap(true);
    l->hide();
    return l;
}

}  // namespace

TFChoosePalette::TFChoosePalette(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FChoosePalette"));
    setWindowTitle(QStringLiteral("Palette list"));
    resize(672, 570);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" Choose palette "), this);
    auto *gl = new QVBoxLayout(group);
    ListView1 = new QTreeWidget(group);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Palette Name"), QStringLiteral("Version")});
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 200);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    gl->addWidget(ListView1);
    layout->addWidget(group, 1);

    PanelFilename = new QWidget(this);
    PanelFilename->setObjectName(QStringLiteral("PanelFilename"));
    auto *pl = new QGridLayout(PanelFilename);
    EPaletteFilename = new QLineEdit(PanelFilename);
    EPaletteFilename->setObjectName(QStringLiteral("EPaletteFilename"));
    EPaletteFullName = new QLineEdit(PanelFilename);
    EPaletteFullName->setObjectName(QStringLiteral("EPaletteFullName"));
    EPaletteVersionMajor = new QLineEdit(PanelFilename);
    EPaletteVersionMajor->setObjectName(QStringLiteral("EPaletteVersionMajor"));
    EPaletteVersionMinor = new QLineEdit(PanelFilename);
    EPaletteVersionMinor->setObjectName(QStringLiteral("EPaletteVersionMinor"));
    pl->addWidget(new QLabel(QStringLiteral("Filename :"), PanelFilename), 0, 0);
    pl->addWidget(EPaletteFilename, 0, 1, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Palette Name :"), PanelFilename), 1, 0);
    pl->addWidget(EPaletteFullName, 1, 1, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Version :"), PanelFilename), 2, 0);
    pl->addWidget(EPaletteVersionMajor, 2, 1);
    pl->addWidget(EPaletteVersionMinor, 2, 2);
    layout->addWidget(PanelFilename);

    lbNeedToChangeNameOrVersion = redLabel(
        QStringLiteral("You need to change the Palette Name, or the Version. Otherwise double Palettes will exist."),
        this, "lbNeedToChangeNameOrVersion");
    lbDoubleNamesExist = redLabel(
        QStringLiteral("There exist more then one palettes with identical names. Please change those names."), this,
        "lbDoubleNamesExist");
    layout->addWidget(lbNeedToChangeNameOrVersion);
    layout->addWidget(lbDoubleNamesExist);

    auto *buttons = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    layout->addLayout(buttons);

    connect(BOK, &QPushButton::clicked, this, &TFChoosePalette::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row runs the same checks as OK rather than accepting at once.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { BOKClick(); });
    // Every keystroke in any of the four fields re-evaluates the name and version clash, so OK is
    // disabled as soon as the entry collides.
    for (QLineEdit *e : {EPaletteFilename, EPaletteFullName, EPaletteVersionMajor, EPaletteVersionMinor})
        connect(e, &QLineEdit::textChanged, this, &TFChoosePalette::updateNameVersionWarning);
}

int TFChoosePalette::execute(TViewMode m)
{
    mode = m;
    // In view mode the edit panel is hidden and the fields are not refilled.
    if (mode == vmView) {
        PanelFilename->hide();
    } else {
        EPaletteFilename->setText(paletteFilename);
        EPaletteFullName->setText(paletteFullName);
        EPaletteVersionMajor->setText(paletteVersionMajor);
        EPaletteVersionMinor->setText(paletteVersionMinor);
        PanelFilename->show();
    }
    // The listing is reread on each call, so files added since the last showing appear and
    // m_listing matches the rows that the name check compares against.
    readPalettes();
    const int row = PreselectPaletteRow(m_listing.rows, StitchDoc ? StitchDoc->colorsname() : QString());
    // Selection is cleared first so that, when no row matches (row is -1), nothing stays selected
    // from an earlier showing and OK in view mode accepts nothing.
    ListView1->clearSelection();
    ListView1->setCurrentItem(nullptr);
    if (row >= 0) {
        QTreeWidgetItem *item = ListView1->topLevelItem(row);
        ListView1->setCurrentItem(item);
        item->setSelected(true);
        ListView1->scrollToItem(item);
    }
    // Run after the listing is read, because the textChanged signals from the setText calls above
    // fired while m_listing still held the previous listing.
    updateNameVersionWarning();
    return exec();
}

void TFChoosePalette::readPalettes()
{
    m_listing = ReadPaletteListing(palettesFolder());
    ListView1->clear();
    for (const PaletteListRow &r : m_listing.rows)
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{r.fileName, r.fullName, r.versionText}));
    lbDoubleNamesExist->setVisible(m_listing.doubleNames);
    // Unreadable files are reported in one message, one per line, while the readable ones stay
    // listed.
    if (!m_listing.skipped.isEmpty())
        palettePrompts().message(this, trPal(QStringLiteral("These palette files could not be read and are not listed:")) +
                                           QLatin1Char('\n') + m_listing.skipped.join(QLatin1Char('\n')));
}

QString TFChoosePalette::selectedFileName() const
{
    const QList<QTreeWidgetItem *> sel = ListView1->selectedItems();
    // Single selection leaves at most one selected item; column 0 holds the file name.
    return sel.isEmpty() ? QString() : sel.first()->text(0);
}

bool TFChoosePalette::needToChangeNameOrVersion() const
{
    // Only vmAllowChange can clash; viewing never warns or disables OK.
    if (mode != vmAllowChange)
        return false;
    return PaletteNameVersionTaken(m_listing.rows, EPaletteFilename->text(), EPaletteFullName->text(),
                                   PaletteVersionText(EPaletteVersionMajor->text(), EPaletteVersionMinor->text()));
}

void TFChoosePalette::updateNameVersionWarning()
{
    const bool taken = needToChangeNameOrVersion();
    lbNeedToChangeNameOrVersion->setVisible(taken);
    BOK->setEnabled(!taken);
}

void TFChoosePalette::BOKClick()
{
    if (mode == vmView) {
        // Nothing chosen hands the caller nothing to open.
        if (!selectedFileName().isEmpty())
            accept();
        return;
    }
    // The version text is built from the two fields as in needToChangeNameOrVersion, so this check
    // agrees with the warning.
    const QString version = PaletteVersionText(EPaletteVersionMajor->text(), EPaletteVersionMinor->text());
    const QString target = PaletteFileNameFor(EPaletteFilename->text());
    // An empty result means the entered name gives no file name; the dialog stays open.
    if (target.isEmpty()) {
        palettePrompts().message(this, trPal(QStringLiteral("Please enter a valid file name.")));
        return;
    }
    // Overwriting an existing file needs confirmation; Cancel keeps the dialog open for another
    // name.
    if (palettesFolder().exists(target) &&
        !palettePrompts().askOkCancel(this, MessageFileAlreadyExists))
        return;
    // Checked again here because a double-click on a row reaches BOKClick even while BOK is
    // disabled.
    if (PaletteNameVersionTaken(m_listing.rows, EPaletteFilename->text(), EPaletteFullName->text(), version)) {
        palettePrompts().message(this, MessagePaletteWithSameName);
        return;
    }
    accept();
}

void TFChoosePalette::showEvent(QShowEvent *e)
{
    // The prompt texts are retranslated on each showing, so they follow the current language.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    MessageFileAlreadyExists = trPal(QStringLiteral("File already exists. Override it?"));
    MessagePaletteWithSameName = trPal(QStringLiteral("Palette with same name already exists. Can not save."));
    QDialog::showEvent(e);
}

TFChoosePalette *FChoosePalette()
{
    // QPointer clears itself when the dialog is destroyed, so the next call builds a new one under
    // paletteWindowsParent.
    static QPointer<TFChoosePalette> dialog;
    if (!dialog)
        dialog = new TFChoosePalette(paletteWindowsParent());
    return dialog;
}
