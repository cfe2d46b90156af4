#pragma once
// The realistic preview window: the picture of the stitched piece with a
// zoom bar for the cell size, saved as a PNG file. It lives as long as the
// program; printing renders through its renderer without showing it.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "preview/realrenderer.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class TFMain;

// Shows the picture, painting only what is exposed (pictures reach
// 10 000 x 10 000 pixels).
class PreviewPicture : public QWidget {
public:
    explicit PreviewPicture(QWidget *parent, const QImage *image) : QWidget(parent), m_image(image) {}
    void fitToImage();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    const QImage *m_image;
};

class TFRealPreview : public QDialog {
    Q_OBJECT
public:
    explicit TFRealPreview(QWidget *parent = nullptr);

    RealPreviewRenderer &renderer() { return m_renderer; }
    const QImage &picture() const { return m_renderer.picture(); }
    int RealPreviewPixelSize() const { return m_renderer.RealPreviewPixelSize; }
    void setRealPreviewPixelSize(int px) { m_renderer.RealPreviewPixelSize = px; }

    // The open design; the main window's registration supplies it.
    std::function<RealPreviewSource()> sourceProvider;
    // The save dialog; tests answer it.
    std::function<QString(const QString &proposed)> askSaveFileName;
    // Error messages; a message box unless a test records them.
    std::function<void(const QString &)> errorHook;

    void FormShow();
    void SetPixelSize();
    // Renders the design at RealPreviewPixelSize; asks a running rendering to
    // start over instead of nesting a second one.
    void DrawBitmap();
    void ZoomChange();
    void MenuSaveasJPEGClick();
    void ClearBackDic() { m_renderer.ClearBackDic(); }

    QScrollBar *Zoom = nullptr;
    QLabel *LabelPrvZoom = nullptr;
    QLabel *lbBitmapSize = nullptr;
    QPushButton *BitBtnSave = nullptr;
    QPushButton *BitBtnClose = nullptr;
    QAction *MenuSaveasJPEG = nullptr;
    QScrollArea *ScrollBox = nullptr;
    PreviewPicture *ImageRealPreview = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void done(int r) override;

private:
    void showError(const QString &message);
    void setZoomPosition(int value);

    RealPreviewRenderer m_renderer;
    bool m_shown = false;
    bool m_deactivated = false;
};

// The one preview window of the program.
extern QPointer<TFRealPreview> FRealPreview;

// Lets the main window's "Real preview" command open the preview window
// (created on first use when start-up has not made it). Call once at
// start-up, before the main window is built.
void RegisterRealPreview();
