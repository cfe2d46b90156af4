/*
 * A fixed-size Yes/No/Cancel warning dialog, and the function that runs it modally. Each button
 * ends the dialog with its own result code, and reject maps Escape and the close button to the
 * Cancel code. MessageDlgYesNoCancel translates the title and the button captions, sets the
 * message, runs the dialog and turns every other result into Cancel. Each time it is shown, the
 * dialog translates its texts, fits its size and centres itself on its screen.
 */
#include "services/ui/messagedlgform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

TFMessageDlg::TFMessageDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FMessageDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A 48×48 warning icon from the current style, aligned to the top so a long message grows
    // downward beside it.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop);
    LMessage = new QLabel(panel);
    LMessage->setObjectName(QStringLiteral("LMessage"));
    LMessage->setWordWrap(true);
    // Plain text, so the message is shown literally, and word wrap with a minimum width of 320
    // keeps long messages readable.
    LMessage->setTextFormat(Qt::PlainText);
    LMessage->setMinimumWidth(320);
    auto *top = new QHBoxLayout(panel);
    top->addWidget(Image1);
    top->addWidget(LMessage, 1);

    BYes = new QPushButton(QStringLiteral("Yes"), this);
    BYes->setObjectName(QStringLiteral("BYes"));
    BNo = new QPushButton(QStringLiteral("No"), this);
    BNo->setObjectName(QStringLiteral("BNo"));
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    connect(BYes, &QPushButton::clicked, this, [this] { done(6); });
    connect(BNo, &QPushButton::clicked, this, [this] { done(7); });
    connect(BCancel, &QPushButton::clicked, this, [this] { done(2); });
    // Enter presses Yes.
    BYes->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BYes);
    buttons->addWidget(BNo);
    buttons->addWidget(BCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(panel, 1);
    lay->addLayout(buttons);
}

// QDialog's own reject would end with 0. Routing it to done(2) makes Escape and the close button
// answer the same as Cancel.
void TFMessageDlg::reject() { done(2); }

void TFMessageDlg::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // The size is fitted before centring, because the move uses rect().
    adjustSize();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

int MessageDlgYesNoCancel(const QString &message)
{
    auto *tm = TTranslationManagerVcl::Instance();
    // The dialog has no parent, so showEvent centres it on its screen rather than over a window.
    TFMessageDlg dlg;
    dlg.setWindowTitle(tm->TranslateText(QStringLiteral("Warning")));
    dlg.BYes->setText(tm->TranslateText(QStringLiteral("Yes")));
    dlg.BNo->setText(tm->TranslateText(QStringLiteral("No")));
    dlg.BCancel->setText(tm->TranslateText(QStringLiteral("Cancel")));
    dlg.LMessage->setText(message);
    const int result = dlg.exec();
    // Any other result, for example 0 from a plain done(0), becomes 2, so callers only ever see 6,
    // 7 or 2.
    return (result == 6 || result == 7) ? result : 2;
}
