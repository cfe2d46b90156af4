/*
 * Shows a non-modal, always-on-top wait window with a label and a progress bar. Callers open it
 * through ShowWaiting, which resets the bar to a new range and lets events run once. Each show
 * translates the texts and centres the window.
 */
#include "conversion/ui/ditheringprogressform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

// Starts null; this file never assigns it.
TFDitheringProgress *FDitheringProgress = nullptr;

TFDitheringProgress::TFDitheringProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FDitheringProgress"));
    setWindowTitle(QStringLiteral("Color Conversion"));
    setModal(false);
    // No border icons, always on top.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(QStringLiteral("Wait"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(ProgressBar1);
    setFixedSize(290, 100);
}

void TFDitheringProgress::ShowWaiting(int Maximum)
{
    // A negative Maximum becomes 0, giving a 0..0 range, which QProgressBar draws as a busy
    // indicator instead of a percentage.
    ProgressBar1->setRange(0, std::max(0, Maximum));
    ProgressBar1->setValue(0);
    show();
    QCoreApplication::processEvents();
}

void TFDitheringProgress::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Centred on the free area of the window's own screen each time it appears; with no screen
    // known, the position is left alone.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
