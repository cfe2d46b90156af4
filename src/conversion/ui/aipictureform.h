#pragma once
// "AI Picture Creator": the user describes a picture, the AI image service
// makes it, every picture received is kept in a store of 40 with thumbnails,
// and the picture on view goes on to the conversion.
#include <QDialog>
#include <QImage>
#include <QUuid>
#include <functional>

#include "conversion/aiimageservice.h"

class FitPictureView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

class TFAiPicture : public QDialog {
    Q_OBJECT
public:
    explicit TFAiPicture(QWidget *parent = nullptr);
    ~TFAiPicture() override;

    static constexpr int StoreLimit = 40;
    static constexpr int IgnoreResult = 2;  // "Interrupt Process"

    bool IsPseudoPixelPicture = false;
    QImage picture() const;
    int currentIndex() const { return FCurrentAiIndex; }
    bool thumbsLocked() const { return FThumbsLocked; }
    bool busy() const;
    QString storeFolder() const;
    aiimage::Client &client() { return *m_client; }
    QList<QWidget *> thumbnails() const;

    void btnGenClick();
    void btnDeleteThumbClick();
    void BitBtnSavePicClick();
    void ThumbImageClick(int index);
    void LoadTempAiThumbs();

    // The export's save dialog and information box; tests answer them.
    std::function<QString()> askSaveFileName;
    std::function<void(const QString &)> messageHook;

    QLineEdit *EditPrompt;
    QRadioButton *rbAiStandardPic;
    QRadioButton *rbAiPseudoPixelPic;
    QPushButton *btnGen;
    QPushButton *btnCancel;
    QLabel *lbYouNeedKey;
    QPlainTextEdit *MemoLog;
    QScrollArea *ScrollBox1;
    QWidget *FlowPanelThumbs;
    FitPictureView *ImageAiPicture;
    QProgressBar *ActivityIndicator1;
    QPushButton *btnDeleteThumb;
    QPushButton *BitBtnSavePic;
    QPushButton *BitBtnToWizard;
    QPushButton *BitBtnCancel;
    QPushButton *BHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void log(const QString &text);
    void SetBusy(bool on);
    void SetThumbsLocked(bool on);
    void requestEnded();
    void LoadTempAiPicture(int index);
    void kindChanged();

    aiimage::Client *m_client;
    QVBoxLayout *m_thumbLayout = nullptr;
    QUuid FLastRequestId;
    bool FThumbsLocked = false;
    int FCurrentAiIndex = -1;
};

// The picture of the view as an opaque picture on white; error and a null
// picture when there is none or it has no pixels.
QImage BitmapFromAIImage(const QImage &picture, QString *error);

// The program's one AI picture dialog, created with the main window.
TFAiPicture &AiPictureDialog(QWidget *mainWindow);

// Shows the dialog modally; tests drive it instead. True for OK.
extern std::function<bool(TFAiPicture &)> RunAiPictureDialog;
