#pragma once
// The insert dialog: whether rows or columns are inserted and how many.
#include <QDialog>

class QRadioButton;
class QSpinBox;
class QLabel;
class QGroupBox;
class QPushButton;

class TFInsert : public QDialog {
    Q_OBJECT
public:
    explicit TFInsert(QWidget *parent = nullptr);

    QGroupBox *GroupBox = nullptr;
    QRadioButton *RadioRows = nullptr;
    QRadioButton *RadioColumns = nullptr;
    QLabel *LabelAmount = nullptr;
    QSpinBox *EditAmount = nullptr;  // edit field with its up-down control
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

    bool rows() const;
    int amount() const;
    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;
};
