#pragma once
// Shows a picture scaled to fit, keeping its proportions, pixels as blocks.
#include <QImage>
#include <QWidget>

class FitPictureView : public QWidget {
    Q_OBJECT
public:
    explicit FitPictureView(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
