#pragma once
// The picture viewer "Picture": shows one of the design's pictures modally
// and saves it as a PNG file.
#include <QDialog>
#include <QImage>
#include <functional>

class PictureView;
class QLabel;
class QPushButton;

class TFShowPicture : public QDialog {
    Q_OBJECT
public:
    explicit TFShowPicture(QWidget *parent = nullptr);

    // The caller fills this picture and then calls ShowThePicture.
    QImage PictureToShow;
    void ShowThePicture();
    void BitBtnSavePicClick();

    // Asks for the file to save to (folder, proposed name, filter); tests replace it.
    std::function<QString(const QString &folder, const QString &name, const QString &filter)> askSaveFileName;
    // Shows an error; the main window's message box when set.
    std::function<void(const QString &)> showError;

    PictureView *ImgPicture;
    QLabel *LabelSize;
    QPushButton *BitBtnSavePic;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
