/*
 * Builds the picture-type question: two radio choices with the normal picture preselected, plus
 * OK, Cancel and Help. DlgPicType keeps one instance per main window, so the last choice is still
 * checked the next time the dialog opens. The texts are translated on every show.
 */
#include "conversion/ui/dlgpictype.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

TFDlgPicType::TFDlgPicType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FDlgPicType"));
    setWindowTitle(QStringLiteral("Select Picture Type"));
    auto *title = new QLabel(QStringLiteral("Please inform about the Picture Type"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    rbAiStandardPic = new QRadioButton(QStringLiteral("Normal Picture"), this);
    rbAiStandardPic->setObjectName(QStringLiteral("rbAiStandardPic"));
    rbAiPseudoPixelPic = new QRadioButton(QStringLiteral("Pseudo Pixel Art"), this);
    rbAiPseudoPixelPic->setObjectName(QStringLiteral("rbAiPseudoPixelPic"));
    rbAiStandardPic->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help opens a fixed help context and leaves the dialog open.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { help::ShowHelpContext(6010); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addWidget(rbAiStandardPic);
    lay->addWidget(rbAiPseudoPixelPic);
    lay->addStretch(1);
    lay->addWidget(buttons);
    resize(470, 213);
}

void TFDlgPicType::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(event);
}

TFDlgPicType &DlgPicType(QWidget *mainWindow)
{
    // QPointer turns null when the dialog is destroyed, so a deleted dialog is rebuilt on the next
    // call instead of being used.
    static QPointer<TFDlgPicType> dialog;
    // A call with a different main window makes a new dialog parented to that window; the earlier
    // one stays a child of its own parent.
    if (!dialog || dialog->parentWidget() != mainWindow)
        dialog = new TFDlgPicType(mainWindow);
    return *dialog;
}
