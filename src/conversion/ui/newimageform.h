#pragma once
// The new-design dialog "New Image": size, grid, chart kind, palette and
// symbol set of a new empty design. It only collects the values; the New
// command reads them after OK. One dialog lives for the whole session, so
// width, height, unit and the grid arrows keep what the user chose last.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TFNewImage : public QDialog {
    Q_OBJECT
public:
    explicit TFNewImage(QWidget *parent = nullptr);

    // Fills the controls from the open design and the defaults (the show handler).
    void FormShow();
    void cbUnitMmCtChange();
    // The grid arrows moved to Position (hundredths of a mm).
    void UpDownNewGridChanging(int Position);

    double NewGridValue = 3.0;

    QSpinBox *UpDown1;  // width, stitches
    QSpinBox *UpDown2;  // height
    QLineEdit *EditNewGridSize;
    QSpinBox *UpDownNewGrid;  // the arrows only: hundredths of a mm
    QComboBox *cbUnitMmCt;
    QComboBox *ComboPalette;
    QComboBox *ComboCharacters;
    QRadioButton *RStitches;
    QRadioButton *RKnitting;
    QRadioButton *rbShapeSquare;
    QRadioButton *rbShapeRound;
    QLabel *LabelShapeSelect;

private:
    bool m_filling = false;
};
