/*
 * The small progress window kept on top while printing, reached through the global
 * FPrintInProgress. Both bars start at range 0..1, and callers set their maximums. Step and
 * StepSub move a bar forward, stopping at its maximum, then call processEvents so the window
 * repaints during a long print loop. Closing by the user is ignored, and only finish hides the
 * window.
 */
#include "printing/ui/printinprogressform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

TFPrintInProgress *FPrintInProgress = nullptr;

TFPrintInProgress::TFPrintInProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FPrintInProgress"));
    setWindowTitle(QStringLiteral("Print In Progress"));
    setModal(false);
    setFixedSize(297, 124);
    auto *layout = new QVBoxLayout(this);
    LabelPage = new QLabel(this);
    LabelPage->setObjectName(QStringLiteral("LabelPage"));
    ProgressPage = new QProgressBar(this);
    ProgressPage->setObjectName(QStringLiteral("ProgressPage"));
    LabelBack = new QLabel(this);
    LabelBack->setObjectName(QStringLiteral("LabelBack"));
    ProgressBack = new QProgressBar(this);
    ProgressBack->setObjectName(QStringLiteral("ProgressBack"));
    for (QProgressBar *bar : {ProgressPage, ProgressBack}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    layout->addWidget(LabelPage);
    layout->addWidget(ProgressPage);
    layout->addWidget(LabelBack);
    layout->addWidget(ProgressBack);
}

QString TFPrintInProgress::PageText(int position, int maximum)
{
    return TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Page")) + QLatin1Char(' ') +
           QString::number(position) + QLatin1Char('/') + QString::number(maximum);
}

void TFPrintInProgress::Step()
{
    // The value stops at the maximum: a bar at 3 of 3 stays at 3 however often Step is called.
    ProgressPage->setValue(std::min(ProgressPage->maximum(), ProgressPage->value() + 1));
    ProgressPage->repaint();
    LabelPage->setText(PageText(ProgressPage->value(), ProgressPage->maximum()));
    // Lets paint and other pending events run while the print loop occupies the GUI thread.
    QApplication::processEvents();
}

void TFPrintInProgress::StepSub()
{
    ProgressBack->setValue(std::min(ProgressBack->maximum(), ProgressBack->value() + 1));
    ProgressBack->repaint();
    QApplication::processEvents();
}

void TFPrintInProgress::showEvent(QShowEvent *event)
{
    // Translation runs at every show, so the captions follow the current language.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Fixed in size, 297 x 124 pixels where the font leaves room for a line
    // of text over each bar, larger where it does not (the lines are filled
    // while the window shows).
    for (QLabel *l : {LabelPage, LabelBack})
        l->setMinimumHeight(l->fontMetrics().size(0, QStringLiteral("0")).height());
    // expandedTo keeps 297 x 124 as the least size and grows it only when the layout needs more.
    setFixedSize(QSize(297, 124).expandedTo(layout()->totalMinimumSize()));
    QDialog::showEvent(event);
}

// Ignoring every close event means the title-bar close and Alt+F4 leave the window open.
void TFPrintInProgress::closeEvent(QCloseEvent *event) { event->ignore(); }
