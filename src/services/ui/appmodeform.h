#pragma once
// Whether a design to be opened is a cross-stitch or a knitting chart.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TFAppMode : public QDialog {
    Q_OBJECT
public:
    explicit TFAppMode(QWidget *parent = nullptr);

    // The cell shape the choice stands for: 0 stitches, 1 knitting.
    int ChosenCellShape() const;

    QRadioButton *RStitches;
    QRadioButton *RKnitting;
    QLabel *ImageCross;
    QLabel *Image4;
    QPushButton *ButtonOK;
    QPushButton *ButtonCancel;

    void reject() override;  // Escape and the title-bar button: Cancel (2)

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFAppMode *FAppMode;
