/*
 * Holds the widgets of a tabbed settings dialog and moves values between them and the StitchDoc
 * document. LoadSettings copies the document's settings into the widgets, ApplySettings copies
 * them back, and ButtonDefaultClick refills most widgets with fixed defaults. Grid colours and
 * picture files are different: they are written to the document as soon as they are picked, even
 * if the dialog is then cancelled. TempNewGrid carries a grid size derived from a fabric count
 * from cbUnitMmCtChange to ApplySettings. The std::function members stand in for the colour,
 * folder and file pickers and for error messages.
 */
#pragma once
// The general settings dialog. It edits StitchDoc's program settings, the
// current profile's print settings and AllowQuarterOverCross; it writes no
// settings store itself (the main window calls WriteGeneralSettings after OK).
#include <QColor>
#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

#include "document/settings/printsettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TRichTextDocument;
class QTextEdit;
class QToolButton;

class TFOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFOptions(QWidget *parent = nullptr);

    void LoadSettings();
    void ApplySettings();
    void ButtonDefaultClick();
    void cbUnitMmCtChange();
    int HelpContextOfPage(int page) const;

    QString StyleName() const { return newStyleName; }
    void setStyleName(const QString &name);
    // The style name that is actually active after setStyleName. It can be a fallback style if the
    // wanted one failed to activate. ApplySettings copies it into the document's Style.
    QString newStyleName;

    // Dialog seams: tests answer them instead of the user.
    std::function<std::optional<QColor>(const QColor &current)> ChooseColor;
    std::function<QString(const QString &startFolder)> ChooseFolder;
    std::function<QString()> ChoosePictureFile;
    // Called with the file path and a translated reason when a chosen picture cannot be read. It
    // is called without checking whether it has been set.
    std::function<void(const QString &)> ShowError;

    // Page 0
    QTabWidget *PageControl1;
    QLineEdit *EPath;
    QToolButton *SpeedButton1;
    QLabel *LPath;
    QLineEdit *EditDefTitle;
    QTextEdit *MemoBookInfo;
    QLineEdit *EditSubTitle;
    QCheckBox *CheckCheckForUpdates;
    QFrame *ShapeGridlinesClr, *ShapeGrid10LineClr, *ShapeGridPrintThinLineClr, *ShapeGridPrintMediumLineClr,
        *ShapeGridPrintThickLineClr;
    QToolButton *SpeedButtonGridLinesClr, *SpeedButtonGrid10LineClr, *sbShapeGridPrintThinLineClr,
        *sbShapeGridPrintMediumLineClr, *sbShapeGridPrintThickLineClr;
    QDoubleSpinBox *EditGridSizeDefault;  // with its arrows: hundredths of a millimetre
    // Index 0 means the grid size is typed in millimetres. Each other item carries a fabric count
    // as its item data. Choosing one of those disables EditGridSizeDefault and fixes the size from
    // that count.
    QComboBox *cbUnitMmCt;
    QRadioButton *rbShapeSquare, *rbShapeRound;
    QLineEdit *EditCopyright, *EditTitleHead, *EditUrl;
    QComboBox *ComboBoxStyles;
    // Page 1
    QComboBox *ComboPalette, *ComboSymbols;
    // Its button id 1 stands for dynamic character mapping and id 0 for mapping by palette.
    QGroupBox *RadioGroupChrMapping;
    QSpinBox *EditSymbolBwLevel;
    QGroupBox *rgColorNamesLanguage;
    // Page 2
    QLineEdit *EThickLines, *eMediumLines, *EThinLines, *EditDistance, *EBagsSize, *LegendSymbolEdit;
    QGroupBox *rgLegendSortScheme;
    QCheckBox *CheckAllowQuarterOverCross;
    QLineEdit *EBackStitchLine, *EPrintTop, *EPrintLeft, *ESymboleSize;
    QLineEdit *EBorderTop, *EBorderLeft, *EBorderRight, *EBorderBottom;
    QLineEdit *BrdOtherTopEdit, *BrdOtherLeftEdit, *BrdOtherRightEdit, *BrdOtherBottomEdit;
    QDoubleSpinBox *EditGridSizeVmdPrintDefault;  // with its arrows: tenths of a millimetre
    QSpinBox *EFrameMm;
    // Page 3
    QLineEdit *EditPrntJpegTop, *EditPrntJpegLeft, *EThickLineBmp, *eMediumLinesBmp, *EThinLinesBmp;
    QSpinBox *EditDpi;
    QLabel *LabelDpiInMm;
    QLineEdit *BrdBitmapTopEdit, *BrdBitmapLeftEdit, *BrdBitmapRightEdit, *BrdBitmapBottomEdit;
    // Page 4
    QLabel *BannerDesHeadImage, *BannerDesFootImage, *BannerHeadImage, *BannerFootImage, *ImageLogo;
    QCheckBox *BannerDesHeadEnblCheckBox, *BannerDesFootEnblCheckBox, *BannerHeadEnblCheckBox,
        *BannerFootEnblCheckBox, *LogoEnblCheckBox;
    QLineEdit *BannerWidthEdit, *ELogoHeight;
    QRadioButton *rbBannerLeft, *rbBannerCenter;
    // Page 5
    QLineEdit *EditLabelGridHor, *EditLabelGridVert, *EditLabelBorderLeft, *EditLabelBorderTop,
        *EditLabelBorderRight, *EditLabelBorderBottom, *EditLabelWidth, *EditLabelHeight, *EditLabelVertAdjust;
    QPushButton *BitBtnHelpLabels;
    // Page 6
    QLineEdit *EditOpenAiKey;
    QPushButton *BitBtn1;
    // Buttons
    QPushButton *BHelp, *ButtonOk, *ButtonCancel, *ButtonDefault;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One picture setting of the logo page: its image, kind and page.
    struct PictureSlot {
        QLabel *image;
        TImageType kind;
        bool designPage;
        // Pointer to the TPrintSettings string that stores this slot's file path. It is written
        // through StitchDoc->PrintSettings.*fileName.
        QString TPrintSettings::*fileName;
    };
    void buildGeneralPage();
    void buildPalettePage();
    void buildPrintPage();
    void buildBitmapPage();
    void buildBannerPage();
    void buildLabelPage();
    void buildAiPage();
    // Writes the chosen colour through set at once, then repaints the shape from get, so the
    // swatch shows the value that was actually stored.
    void pickColor(QFrame *shape, const std::function<TColor()> &get, const std::function<void(TColor)> &set);
    void ChoosePictureSetting(const PictureSlot &slot);
    void ClearPictureSetting(const PictureSlot &slot);
    void showPicture(const PictureSlot &slot);
    void EditDpiChange();
    void EPathChange();
    static void paintShape(QFrame *shape, TColor color);

    // The exact grid size in millimetres for the chosen fabric count, or 3.0 in millimetre mode.
    // It is used instead of the spin box when a count is chosen, so it keeps more decimals than
    // the box shows.
    double TempNewGrid = 0;
    // The document behind MemoBookInfo. Its modified flag decides whether ApplySettings takes the
    // book info back.
    TRichTextDocument *m_bookInfo;
    // The picture slots. LoadSettings redraws each one from the print settings.
    std::vector<PictureSlot> m_pictures;
};

extern TFOptions *FOptions;
