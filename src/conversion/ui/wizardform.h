#pragma once
// The picture wizard "Wizard": four pages that turn a picture into the
// stitches of a new design — crop and format, picture optimisation, design
// size, colours. The colour update runs on a worker thread; the window
// stays responsive and shows the update's progress meanwhile.
#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QTimer>

#include "conversion/colorreduction.h"

class CropView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QSpinBox;
class QStackedWidget;

class TFWizzard : public QDialog {
    Q_OBJECT
public:
    // Source: the picture brought in, already opaque. PixelArt starts with
    // free format and fixed format disabled.
    TFWizzard(const QImage &Source, bool PixelArt, QWidget *parent = nullptr);
    ~TFWizzard() override;

    // Opens on the colour page for a design converted before: its kept
    // original picture at one pixel per stitch is mapped again with the
    // design's stored palette, symbols, dithering and colour count. Source
    // (the constructor's picture) is the design's ghost picture.
    void ReopenOnPage4(const QImage &StoredOriginal);
    bool reopened() const { return m_reopened; }

    int Step() const { return FStep; }
    void setStep(int Value);
    void BitBtnNextClick();
    void BitBtnPrevClick();
    // Starts a colour update now and returns when it is done.
    void UpdateColorsNow();
    bool colorUpdateRunning() const;

    // Results, read after the wizard ended with OK.
    QImage resultPicture() const { return m_final; }
    QImage resizedPicture() const { return m_resized; }
    QImage adjustedPicture() const { return m_adjusted; }
    double NewGridValue = 1.8;
    int selectedSeriesMarker() const;
    TColorUpdateSettings colorSettings() const;

    // Page 1.
    CropView *ImageSelection;
    class QScrollArea *CropScroll;  // scroll bars when zoomed in
    QRadioButton *RbWizFormatFree;
    QRadioButton *RbWizFormatFixed;
    QSpinBox *EditPlannedX;  // mm
    QSpinBox *EditPlannedY;  // mm
    QDoubleSpinBox *EditWizGridSize;
    QComboBox *cbUnitMmCt;
    QLabel *LbWiz1OrigSize;
    QLabel *LbWiz1MaxDesignSize;
    QLabel *LbWiz1SelectSize;
    QLabel *LabelZoom;
    QSlider *TrackBarWizZoom;  // -8..8: 1 + |p| / 2 in, 1 / (1 + p / 2) out
    QToolButton *UpDownWizGrid10xUp;
    QToolButton *UpDownWizGrid10xDown;
    QPushButton *BitBtnWizSelectAll;  // "Select whole picture"
    QPushButton *BitBtnRotate;        // a quarter turn clockwise
    QRadioButton *rbShapeSquare;
    QRadioButton *rbShapeRound;
    // Page 2.
    QLabel *ImageAdjustment;
    QSlider *TrackBarWizBrightness;
    QSlider *TrackBarWizContrast;
    QSlider *TrackBarWizSaturation;
    // Page 3.
    QSpinBox *EWidth;
    QLabel *LSize;
    QLabel *LGridSize;
    QLabel *LNewSize;
    QLabel *LNewSizemm;
    QLabel *ImageResized;
    QTimer TimerUpdatePreview;
    // Page 4.
    QComboBox *ComboPalettes;
    QComboBox *cbColorSeries;
    QComboBox *ComboSymbols;
    QSpinBox *EditMaxColors;
    QRadioButton *rbStandardCompare;
    QRadioButton *rbDE00Compare;
    QComboBox *ComboDithering;
    QSlider *TrackBarStrength;
    QSlider *TrackBarThreshold;
    QCheckBox *CheckSoftDithering;
    QLabel *ImageFinal;
    QLabel *ImgViewWizOriginal;   // the resized picture beside the result
    QLabel *LMaxColors;           // "Max possible Colors"
    QLabel *ColorsAfterDithLabel; // "Final Color Count"
    QLabel *LblDitherStrength;
    QLabel *LblDitherThreshold;
    QLabel *LabelColorInfo;
    class TFDitheringProgress *WaitWindow;
    QTimer TimerColorsChange;

    QPushButton *BHelp;
    // The help page of each wizard page: 5100 .. 5400.
    static int HelpContextOfPage(int Page);
    QPushButton *Button3;
    QPushButton *BitBtnPrev;
    QPushButton *BitBtnNext;
    // Page 3's preview at the typed count (the action of TimerUpdatePreview).
    void BitBtnUpdtPixelPreviewClick();

private:
    QWidget *buildPage1();
    QWidget *buildPage2();
    QWidget *buildPage3();
    QWidget *buildPage4();
    void fillLists();
    void updateFormat();
    void SetRubberFull();
    void ResetAll();
    void showPlannedSizeFit();
    void setGridEditable(bool Editable);
    void cbUnitMmCtChange();
    void zoomBy(double factor);
    void rotate(int degrees);
    void ResamplePreAdjustments();
    void applyAdjustments();
    void showSelectionSize(const QRectF &rect);
    void showWishedCount(int count);
    void enterColorPage();
    void ComboPalettesChange();
    void startColorUpdate();
    void colorUpdateFinished();
    static void showScaled(QLabel *view, const QImage &picture);

    QImage m_source;
    QImage m_preAdjustments;
    QImage m_adjusted;
    QImage m_resized;
    QImage m_final;
    int FStep = 0;
    QStackedWidget *m_pages;
    ColorReduction m_reduction;
    QFutureWatcher<QImage> m_watcher;
    bool m_updatePending = false;
    bool m_busy = false;
    bool m_discardRunning = false;  // the running update belongs to an earlier visit of page 4
    bool m_listsFilled = false;
    bool m_reopened = false;
};
