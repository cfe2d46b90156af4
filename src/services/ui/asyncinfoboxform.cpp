/*
 * A modeless information window that stays above other windows; ShowMessageText sets its text, and
 * the caller decides when to show or hide it. The constructor puts a word-wrapped label above a
 * close button on the right. Each time the window is shown, showEvent translates its texts, fits
 * its size to them and centres it over the parent's top-level window.
 */
#include "services/ui/asyncinfoboxform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

// Starts null; nothing in this file assigns it.
TFAsyncInfoBox *FAsyncInfoBox = nullptr;

TFAsyncInfoBox::TFAsyncInfoBox(QWidget *mainWindow) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("FAsyncInfoBox"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(false);
    // The flags give a title bar with only a close button, and keep the box above the main window
    // while the user goes on working there.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lbInfoText = new QLabel(this);
    lbInfoText->setObjectName(QStringLiteral("lbInfoText"));
    lbInfoText->setWordWrap(true);
    // Plain text, so a message containing markup characters is shown literally rather than
    // rendered.
    lbInfoText->setTextFormat(Qt::PlainText);
    lbInfoText->setMinimumWidth(360);
    BitBtnClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    // The box is modeless, so its button closes it rather than setting a result.
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lbInfoText, 1);
    lay->addLayout(buttons);
}

void TFAsyncInfoBox::ShowMessageText(const QString &text) { lbInfoText->setText(text); }

void TFAsyncInfoBox::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // The size must fit the translated text before centring, because the centring below uses
    // rect().
    adjustSize();
    // With no parent, no centring is done and the window system places the box.
    if (QWidget *main = parentWidget())
        move(main->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}
