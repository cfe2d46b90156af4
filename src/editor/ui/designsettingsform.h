#pragma once
// The design settings dialog: shows the open design's title, comment,
// palette with series filter, symbol set, colour count, background colour,
// thread lengths, size and grid for editing. It changes nothing itself; the
// main window's design-settings command reads the controls after OK.
#include <QDialog>
#include <functional>
#include <vector>

#include "document/base/colortypes.h"
#include "document/base/types.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFTemplateSettings : public QDialog {
    Q_OBJECT
public:
    explicit TFTemplateSettings(QWidget *parent = nullptr);

    // Fills the controls from the document (the show handler). Width and
    // height are those of the design's rasters; hasElements tells whether it
    // holds back stitches, knots or Rhodes stitches.
    void FormShow(int width, int height, bool hasElements);
    int GetSelectedColorSeriesID() const;
    void CalculateDesignSizeInMm();
    void FillColorSeries(const QString &palette, bool selectStar);

    // The thread length the edit showed when the dialog opened (a setting in
    // metres; the edit shows 1000 times it): the command writes a length back
    // only when the user changed its edit, so that the edit's rounding never
    // changes a stored length.
    double shownLength(const QDoubleSpinBox *edit) const;
    TColor backgroundColor() const { return m_background; }
    void setBackgroundColor(TColor c);

    double NewGridValue = 0;
    // Asks for a colour; tests replace it.
    std::function<bool(TColor &)> chooseColor;
    // Set by "Recall Wizard..." (which closes the dialog).
    std::function<void()> recallWizard;
    // "Extract Design Bitmap ..." (false) and "Extract Ghost Image ..." (true).
    std::function<void(bool ghost)> extractPicture;

    QLineEdit *ETitle = nullptr;
    QPlainTextEdit *MemoComment = nullptr;
    QComboBox *ComboPalette = nullptr;
    QLabel *lbPaletteName = nullptr;
    QComboBox *cbColorSeries = nullptr;
    QCheckBox *cbForcePaletteUpdate = nullptr;
    QComboBox *ComboSymbols = nullptr;
    QLabel *lbColorCount = nullptr;
    QSpinBox *EColorsCount = nullptr;
    QPushButton *PBackground = nullptr;
    QDoubleSpinBox *ELen = nullptr;
    QDoubleSpinBox *EBackLen = nullptr;
    QDoubleSpinBox *EBaseLen = nullptr;
    QSpinBox *EWidth = nullptr;
    std::vector<std::pair<const QDoubleSpinBox *, double>> m_shownLengths;
    QSpinBox *EHeight = nullptr;
    QDoubleSpinBox *EditGridSize = nullptr;
    QComboBox *cbUnitMmCt = nullptr;
    QLabel *LabelDesignSizeMm = nullptr;
    QRadioButton *rbShapeSquare = nullptr;
    QRadioButton *rbShapeRound = nullptr;
    QPushButton *BitBtnCallWizzardPage4 = nullptr;
    QPushButton *BitBtnExtractDownsizedOrigPic = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void cbUnitMmCtChange();
    void PBackgroundClick();

    std::vector<TSeriesItem> FSeries;
    TColor m_background;
    bool m_filling = false;
};
