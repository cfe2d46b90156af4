#pragma once
// The small waiting window "Color Conversion" that the picture wizard shows
// while a colour update runs. It only tells the user to wait: the engine
// never depends on it (it reports through a progress callback).
#include <QDialog>

class QLabel;
class QProgressBar;

class TFDitheringProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFDitheringProgress(QWidget *parent = nullptr);

    // Shown without waiting for it; the bar starts at 0 of Maximum (the
    // picture's height) and events run once so that it is painted.
    void ShowWaiting(int Maximum);

    QLabel *Label1;
    QProgressBar *ProgressBar1;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFDitheringProgress *FDitheringProgress;
