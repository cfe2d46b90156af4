#pragma once
// The ghost picture viewer "Ghost picture": a modeless window that shows the
// design's ghost picture with a zoom bar, "1:1" and "Fit", scrolled by two
// bars when the zoomed picture is larger than the view.
#include <QDialog>
#include <QImage>
#include <functional>

class PictureView;
class QLabel;
class QPushButton;
class QScrollBar;

class TFGhost : public QDialog {
    Q_OBJECT
public:
    explicit TFGhost(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void ScrollBar1Change();
    void Button1Click();  // 1:1
    void BFitClick();

    // Runs when the window closes while it is the active window.
    std::function<void()> closedWhileActive;

    PictureView *Image;
    QScrollBar *HScroll;
    QScrollBar *VScroll;
    QScrollBar *ScrollBar1;  // zoom
    QPushButton *Button1;
    QPushButton *BFit;
    QLabel *LZoom;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void placeImage();
    void leaving();
    double m_factor = 1.0;
    bool m_attached = false;
};
