/*
 * Builds and runs a dialog for the 18 profile titles of the open stitch document. It holds one
 * line edit per profile, a combo box of target profiles, and buttons that copy the current
 * profile's settings into the target, export the target to a file or import a file into it. Every
 * message and file dialog goes through the shared ProfilePrompts object, which resetProfilePrompts
 * sets back to the Qt message box and file dialogs. The fields are filled once from StitchDoc, on
 * the first show. Copy, export and import act at once and then refresh the one title they touched,
 * while edited titles reach the document only through OK.
 */
#include "printing/ui/profileeditorform.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "platform/help.h"
#include "printing/profilefiles.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Applied at construction and again in FormShow, so each title edit accepts at most 45 characters.
constexpr int MaxTitleLength = 45;

ProfilePrompts defaultPrompts()
{
    ProfilePrompts p;
    p.message = [](QWidget *parent, const QString &text) { QMessageBox::information(parent, QString(), text); };
    p.saveFile = [](QWidget *parent, const QString &proposed) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("json"));
        dialog.selectFile(proposed);
        // Gives the first chosen path when the dialog is accepted; an empty string means
        // cancelled, and the handlers then do nothing. QFileDialog appends "json" when the typed
        // name has no suffix.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    p.openFile = [](QWidget *parent) { return QFileDialog::getOpenFileName(parent); };
    return p;
}

QString titleOf(int number)
{
    // Without an open document, the default title for the number is used, so labels and combo
    // items still get text.
    return StitchDoc ? StitchDoc->GetProfileTitle(number) : TStitch::DefaultProfileTitle(number);
}

}  // namespace

ProfilePrompts &profilePrompts()
{
    // A function-local static, built on the first call and shared by every editor; its members can
    // be replaced, and resetProfilePrompts restores them.
    static ProfilePrompts prompts = defaultPrompts();
    return prompts;
}

void resetProfilePrompts() { profilePrompts() = defaultPrompts(); }

TFProfileEditor::TFProfileEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FProfileEditor"));
    setWindowTitle(QStringLiteral("Profile Editor"));

    auto *names = new QGroupBox(QStringLiteral("Profile Names"), this);
    auto *grid = new QGridLayout(names);
    // The edits are appended in profile order, so m_edits[n - 1] belongs to profile n; showTitleOf
    // relies on that index.
    for (int n = 1; n <= 18; ++n) {
        // Zero-padded to two digits: 7 gives "07", which names Edit07 and Label07.
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        auto *edit = new QLineEdit(names);
        edit->setObjectName(QStringLiteral("Edit") + number);
        // The profile number is kept in the "tag" property; FormShow and BitBtnOkClick read it
        // back instead of trusting the list position.
        edit->setProperty("tag", n);
        edit->setMaxLength(MaxTitleLength);
        edit->setMinimumWidth(220);
        auto *label = new QLabel(number, names);
        label->setObjectName(QStringLiteral("Label") + number);
        label->setBuddy(edit);
        // Two blocks of nine rows: n = 1 lands at row 0, columns 0 and 1; n = 10 at row 0, columns
        // 2 and 3; n = 18 at row 8, columns 2 and 3.
        const int row = (n - 1) % 9, column = (n - 1) / 9 * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        m_edits.append(edit);
    }

    auto *copy = new QGroupBox(QStringLiteral("Copy Profile"), this);
    auto *copyLayout = new QGridLayout(copy);
    lbCurrentProfileName = new QLabel(copy);
    lbCurrentProfileName->setObjectName(QStringLiteral("lbCurrentProfileName"));
    cbProfileTo = new QComboBox(copy);
    cbProfileTo->setObjectName(QStringLiteral("cbProfileTo"));
    cbProfileTo->setMinimumWidth(260);
    copyLayout->addWidget(new QLabel(QStringLiteral("From"), copy), 0, 0);
    copyLayout->addWidget(lbCurrentProfileName, 0, 1);
    copyLayout->addWidget(new QLabel(QStringLiteral("To"), copy), 1, 0);
    copyLayout->addWidget(cbProfileTo, 1, 1);
    BitBtnCopyProfile = new QPushButton(QStringLiteral("Copy"), copy);
    BitBtnExportProfile = new QPushButton(QStringLiteral("Export selected Profile..."), copy);
    BitBtnImportProfile = new QPushButton(QStringLiteral("Import to selected Profile..."), copy);
    BitBtnCopyProfile->setObjectName(QStringLiteral("BitBtnCopyProfile"));
    BitBtnExportProfile->setObjectName(QStringLiteral("BitBtnExportProfile"));
    BitBtnImportProfile->setObjectName(QStringLiteral("BitBtnImportProfile"));
    auto *operations = new QHBoxLayout;
    operations->addWidget(BitBtnCopyProfile);
    operations->addWidget(BitBtnExportProfile);
    operations->addWidget(BitBtnImportProfile);
    operations->addStretch();
    copyLayout->addLayout(operations, 2, 0, 1, 2);
    copyLayout->setColumnStretch(1, 1);

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnHelp->setObjectName(QStringLiteral("BitBtnHelp"));
    // Enter triggers OK, which stores the typed titles.
    BitBtnOk->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtnOk);
    bottom->addWidget(BitBtnCancel);
    bottom->addWidget(BitBtnHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(copy);
    layout->addLayout(bottom);

    connect(BitBtnOk, &QPushButton::clicked, this, &TFProfileEditor::BitBtnOkClick);
    // Cancel stores no titles, but copies, exports and imports already done stay done.
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHelp, &QPushButton::clicked, this, &TFProfileEditor::BitBtnHelpClick);
    connect(BitBtnCopyProfile, &QPushButton::clicked, this, &TFProfileEditor::BitBtnCopyProfileClick);
    connect(BitBtnExportProfile, &QPushButton::clicked, this, &TFProfileEditor::BitBtnExportProfileClick);
    connect(BitBtnImportProfile, &QPushButton::clicked, this, &TFProfileEditor::BitBtnImportProfileClick);
}

QString TFProfileEditor::tr0(const QString &text) const
{
    return TTranslationManagerVcl::Instance()->TranslateText(text);
}

void TFProfileEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits FormShow to the first show, so hiding and showing the dialog again keeps the
    // typed text.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFProfileEditor::FormShow()
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // The form is translated first; without a document every field stays empty.
    if (!StitchDoc)
        return;
    const int current = StitchDoc->ProfileNumber();
    lbCurrentProfileName->setText(tr0(QStringLiteral("Current Profile")) + QStringLiteral(": ") + titleOf(current));
    for (QLineEdit *edit : m_edits) {
        const int tag = edit->property("tag").toInt();
        edit->setMaxLength(MaxTitleLength);
        edit->setText(tag >= 1 && tag <= 18 ? titleOf(tag) : QString());
    }
    cbProfileTo->clear();
    for (int n = 1; n <= 18; ++n)
        cbProfileTo->addItem(ProfileItemText(n, titleOf(n)));
    // Combo item i stands for profile i + 1, so the chosen profile number minus one is its index:
    // profile 3 selects index 2.
    cbProfileTo->setCurrentIndex(FindCopyTargetProfile(current, titleOf) - 1);
}

int TFProfileEditor::selectedProfile() const
{
    // The number is parsed back from the item text rather than taken from the index; no selection
    // (index -1) gives 0.
    const int n = cbProfileTo->currentIndex() < 0 ? 0 : ProfileNumberOfItem(cbProfileTo->currentText());
    // Any result outside 1 to 18 becomes 0, which every handler treats as no target.
    return n >= 1 && n <= 18 ? n : 0;
}

void TFProfileEditor::showTitleOf(int number)
{
    const QString title = titleOf(number);
    // number must lie in 1 to 18 for at(). The call overwrites any unsaved text typed into that
    // edit with the stored title, and keeps the combo item in step.
    m_edits.at(number - 1)->setText(title);
    cbProfileTo->setItemText(number - 1, ProfileItemText(number, title));
}

void TFProfileEditor::BitBtnOkClick()
{
    // Without a document, OK only closes the dialog.
    if (StitchDoc)
        for (QLineEdit *edit : m_edits) {
            const int tag = edit->property("tag").toInt();
            // Every edit's text is written, changed or not.
            if (tag >= 1 && tag <= 18)
                StitchDoc->SetProfileTitle(tag, edit->text());
        }
    accept();
}

void TFProfileEditor::BitBtnCopyProfileClick()
{
    const int n = selectedProfile();
    if (!n || !StitchDoc)
        return;
    const int current = StitchDoc->ProfileNumber();
    // Both texts are taken before the write, so the message names the target as it was listed
    // before the copy.
    const QString from = ProfileItemText(current, titleOf(current));
    const QString to = ProfileItemText(n, titleOf(n));
    // On failure the store's write error is shown, and the edit and combo keep their old text.
    if (!StitchDoc->WriteProfileSettings(n)) {
        profilePrompts().message(this, settingsstore::userStoreWriteError());
        return;
    }
    showTitleOf(n);
    // Reads, for example, "The following profile was copied:", a line break, then "<from> ->
    // <to>".
    profilePrompts().message(this, tr0(QStringLiteral("The following profile was copied:")) + QStringLiteral("\r\n") +
                                       QStringLiteral("%1 -> %2").arg(from, to));
}

void TFProfileEditor::BitBtnExportProfileClick()
{
    const int n = selectedProfile();
    if (!n || !StitchDoc)
        return;
    // The save dialog proposes a name built from the target's number and title.
    const QString file = profilePrompts().saveFile(this, ProfileFileName(n, titleOf(n)));
    if (file.isEmpty())
        return;
    // An empty error string means success; any other text is shown as it is.
    const QString error = ExportProfile(*StitchDoc, n, file);
    profilePrompts().message(this, error.isEmpty() ? tr0(QStringLiteral("Export finished.")) : error);
}

void TFProfileEditor::BitBtnImportProfileClick()
{
    const int n = selectedProfile();
    if (!n || !StitchDoc)
        return;
    const QString file = profilePrompts().openFile(this);
    if (file.isEmpty())
        return;
    const QString error = ImportProfile(*StitchDoc, n, file);
    // On failure the edits are left unchanged.
    if (!error.isEmpty()) {
        profilePrompts().message(this, error);
        return;
    }
    showTitleOf(n);
    profilePrompts().message(this, tr0(QStringLiteral("Import finished.")));
}

void TFProfileEditor::BitBtnHelpClick() { help::ShowHelpContext(6350); }

void InstallProfileCommands()
{
    // Nothing happens without a document. The dialog lives on the stack for the modal run, and the
    // menu captions are refreshed only when it is accepted, the one path that writes titles.
    RegisterMainCommand(QStringLiteral("MenuProfileEditNames"), [](TFMain &window) {
        if (!StitchDoc)
            return;
        TFProfileEditor editor(&window);
        if (editor.exec() == QDialog::Accepted)
            window.UpdateProfileMenuCaptions();
    });
}
