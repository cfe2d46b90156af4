/*
 * Builds a modeless progress dialog with a plain-text label, a bar running from 0 to 100 and an
 * Abort button whose click only sets the flag the caller polls. SetPosition and SetLabel update
 * their widget and then let pending events run, so the bar repaints and Abort stays clickable
 * inside the caller's loop. Each show clears the flag, translates the texts and centres the
 * dialog.
 */
#include "services/ui/showprogressform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "services/ui/busyguard.h"
#include "services/ui/translationmanagervcl.h"

TFShowProgress *FShowProgress = nullptr;

TFShowProgress::TFShowProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FShowProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    LabelProgressInfo = new QLabel(this);
    LabelProgressInfo->setObjectName(QStringLiteral("LabelProgressInfo"));
    // Caller-supplied text containing "<" is shown as typed, never parsed as markup.
    LabelProgressInfo->setTextFormat(Qt::PlainText);
    ProgressStatus = new QProgressBar(this);
    ProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    ProgressStatus->setRange(0, 100);
    ProgressStatus->setValue(0);
    ProgressStatus->setMinimumWidth(360);
    BitBtn1 = new QPushButton(QStringLiteral("Abort"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(LabelProgressInfo);
    lay->addWidget(ProgressStatus);
    lay->addLayout(buttons);
}

void TFShowProgress::SetMax(int maxPos) { ProgressStatus->setMaximum(maxPos); }

void TFShowProgress::SetPosition(int actualPos)
{
    // Out-of-range positions are clamped: with maximum 50, SetPosition(70) shows 50.
    ProgressStatus->setValue(qBound(ProgressStatus->minimum(), actualPos, ProgressStatus->maximum()));
    AppBusy::ProcessEventsGuarded({this});
}

void TFShowProgress::SetLabel(const QString &labelText)
{
    LabelProgressInfo->setText(labelText);
    AppBusy::ProcessEventsGuarded({this});
}

void TFShowProgress::showEvent(QShowEvent *event)
{
    // A dialog shown again after an abort starts fresh.
    FAborted = false;
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Centres on the screen's usable area, away from task bars.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
