#pragma once
// A modeless information box that stays on top; the caller shows it.
#include <QDialog>

class QLabel;
class QPushButton;

class TFAsyncInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit TFAsyncInfoBox(QWidget *mainWindow = nullptr);

    // Sets the text only; showing and hiding stay with the caller.
    void ShowMessageText(const QString &text);

    QLabel *lbInfoText;
    QPushButton *BitBtnClose;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFAsyncInfoBox *FAsyncInfoBox;
