#pragma once
// "Select Picture Type": asks whether a picture from the clipboard or the
// screen is a normal picture or pseudo pixel art (enlarged pixel art, which
// goes to the pixel-art grid finder first). The choice stays between showings.
#include <QDialog>

class QRadioButton;

class TFDlgPicType : public QDialog {
    Q_OBJECT
public:
    explicit TFDlgPicType(QWidget *parent = nullptr);

    QRadioButton *rbAiStandardPic;
    QRadioButton *rbAiPseudoPixelPic;

protected:
    void showEvent(QShowEvent *event) override;
};
