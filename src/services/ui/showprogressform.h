#pragma once
// A modeless progress box with an Abort button. The caller's loop advances it
// and polls IsAborted; SetPosition and SetLabel let pending events run, with
// input to other windows held back so no other command starts meanwhile.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFShowProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFShowProgress(QWidget *parent = nullptr);

    void ResetAbort() { FAborted = false; }
    bool IsAborted() const { return FAborted; }
    void SetMax(int maxPos);
    void SetPosition(int actualPos);
    void SetLabel(const QString &labelText);
    void BitBtn1Click() { FAborted = true; }

    QLabel *LabelProgressInfo;
    QProgressBar *ProgressStatus;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FAborted = false;
};

extern TFShowProgress *FShowProgress;
