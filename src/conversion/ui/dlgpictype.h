#pragma once
// "Select Picture Type": whether a picture from the clipboard or the screen
// is a normal picture or enlarged pixel art. The choice is kept between uses.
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

// The program's one picture-type dialog, created with the main window.
TFDlgPicType &DlgPicType(QWidget *mainWindow);
