#pragma once
// "Print In Progress": the small window that stays on top while pages are
// drawn, with a bar for the pages and one for the elements of a page.
#include <QDialog>

class QLabel;
class QProgressBar;

class TFPrintInProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFPrintInProgress(QWidget *parent = nullptr);

    // One page further; the label reads "Page n/max" and the windows repaint.
    void Step();
    // One element of the current page further.
    void StepSub();

    QLabel *LabelPage = nullptr;
    QProgressBar *ProgressPage = nullptr;
    QLabel *LabelBack = nullptr;
    QProgressBar *ProgressBack = nullptr;

    // "Page" translated, a blank, position "/" maximum.
    static QString PageText(int position, int maximum);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    // Closes the window; the user cannot (no system buttons, Escape ignored).
    void finish() { hide(); }
    void reject() override {}
};

extern TFPrintInProgress *FPrintInProgress;
