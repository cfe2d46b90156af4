#pragma once
// "Pseudo Pixel Art Grid Finder": turns a picture of enlarged pixel art into
// real pixel art with one pixel per cell. The automatic search tries every
// threshold and match ratio on a thread pool while the window keeps
// painting; four sliders correct the settings afterwards.
#include <QDialog>
#include <QImage>
#include <functional>

#include "conversion/pixelartgrid.h"
#include "conversion/ui/fitpictureview.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class TFPixelArtGridFinder : public QDialog {
    Q_OBJECT
public:
    explicit TFPixelArtGridFinder(QWidget *parent = nullptr);

    // The picture to work on; set before showing.
    QImage PseudoPixelArtBitmap;
    // The result after OK: one pixel per cell, or null when an axis has
    // fewer than two lines.
    QImage resultPicture() const { return ImagePixelArtPic->picture(); }

    void GenerateGrid();
    void RecalcGrid();
    bool searching() const { return m_searching; }

    // Settings per axis.
    int FThresholdX = 10, FThresholdY = 10;
    float FMinMatchRatioX = 0.25f, FMinMatchRatioY = 0.25f;
    const int FClusterGapX = 4, FClusterGapY = 4;
    // Search tasks; 0 means one per processor, at most eight.
    int searchTasks = 0;

    const pixelart::AxisGrid &gridX() const { return m_x; }
    const pixelart::AxisGrid &gridY() const { return m_y; }
    pixelart::LineSet FXFull, FYFull;

    // The export's save dialog and information box; tests answer them.
    std::function<QString()> askSaveFileName;
    std::function<void(const QString &)> messageHook;

    QSlider *TrackBarMinMatchRatioX;
    QSlider *TrackBarHorizontal;
    QSlider *TrackBarMinMatchRatioY;
    QSlider *TrackBarVertical;
    QLabel *LabelMinMatchRatioX;
    QLabel *lbThrX;
    QLabel *LabelMinMatchRatioY;
    QLabel *lbThrY;
    FitPictureView *ImageOriginalPic;
    FitPictureView *ImagePixelArtPic;
    QLabel *lbSizeOrigPic;
    QLabel *lbSizeFinalPixelArt;
    QPushButton *BitBtnCancel;
    QPushButton *BHelp;
    QPushButton *BitBtnAutoFind;
    QProgressBar *ProgressBarSearchBest;
    QPushButton *BitBtnSavePic;
    QPushButton *BitBtnToWizard;

    void BitBtnSavePicClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildLayout();
    void AutoFindBestGrid(pixelart::Axis axis);
    void sliderChanged(QSlider *slider);
    void DrawGridOverlay();
    void ShowOriginalPicture();
    void BuildResultPicture();
    void UpdateSizeLabels();
    void setControlsEnabled(bool sliders, bool results);
    void writeSliderLabels();
    QImage scaledView(double &scale, int &ox, int &oy, int &dw, int &dh) const;

    pixelart::AxisGrid m_x, m_y;
    bool m_updatingTrackbars = false;
    bool m_suppressTrackbarAction = false;
    bool m_searching = false;
    bool m_gridShown = false;
    int m_progressBase = 0;
};

// The program's one grid finder, created with the main window on first use.
TFPixelArtGridFinder &PixelArtGridFinder(QWidget *mainWindow);

// Shows the finder modally; tests drive it instead. True for OK.
extern std::function<bool(TFPixelArtGridFinder &)> RunGridFinder;
