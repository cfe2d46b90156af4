#pragma once
// The program's Yes/No/Cancel warning question.
#include <QDialog>

class QLabel;
class QPushButton;

class TFMessageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFMessageDlg(QWidget *parent = nullptr);

    QPushButton *BYes;
    QPushButton *BNo;
    QPushButton *BCancel;
    QLabel *Image1;
    QLabel *LMessage;

    void reject() override;  // Escape and the title-bar button answer Cancel

protected:
    void showEvent(QShowEvent *event) override;
};

// 6 for Yes, 7 for No, 2 for Cancel, Escape or a closed window.
int MessageDlgYesNoCancel(const QString &message);
