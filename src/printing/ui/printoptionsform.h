#pragma once
// "Print": prints the open design on a printer or to a PDF file, or exports
// its pages as pictures. Shows the profile's print settings, keeps the page
// layout in step with every change and writes the settings back on closing.
#include <QDialog>
#include <QPrinter>
#include <array>
#include <functional>
#include <memory>

#include "document/settings/printsettings.h"
#include "palettes/usedcolors.h"
#include "printing/designpage.h"
#include "printing/pagelayout.h"
#include "printing/stitchsteps.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class DesignModel;
class TStitch;
struct PrintContext;

struct TPrintingPages {
    bool Title = false, Design = false, Legend = false, Labels = false, ColorSeriesMap = false, Info = false,
         Contents = false, StepsList = false;
};

// What the dialog asks the user outside its own controls; tests replace them.
struct PrintPrompts {
    std::function<void(QWidget *parent, const QString &text)> message;
    std::function<bool(QWidget *parent, const QString &text)> question;
    std::function<QString(QWidget *parent, const QString &proposed)> pdfFile;  // empty: cancelled
    std::function<QString(QWidget *parent, const QString &title, const QString &start)> folder;
    // The printer's own set-up dialog; false: cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> printerSetup;
};
PrintPrompts &printPrompts();
void resetPrintPrompts();

class TFPrintOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFPrintOptions(QWidget *parent = nullptr);
    ~TFPrintOptions() override;

    // Opens the dialog modally for the design of the main window.
    void Execute(DesignModel &model);

    bool saveToJpegs() const { return fsaveToJPEGs; }
    void setSaveToJpegs(bool on);
    void LoadSettings();
    void SaveSettings();
    void StoreControlsToFlags(TCommonPrintSettings &block) const;
    void LoadFlagsToControls(const TCommonPrintSettings &block);
    void SetFrameMode(int mode);
    void UpdateFrameRadios();
    void UpdateFrameColorPanel();
    void ComboPrinterChange();
    void RememberPrintingPages();
    void RestorePrintingPages();
    void ButtonPrintClick();
    // Recomputes the page layout from the controls; the message when none fits.
    QString recalc();
    // Lets the page pictures hold every chosen page kind, not the design alone.
    void ExportOtherPagesToo();
    // The overview of the pages of the last layout (white while none fits).
    const QImage &layoutPreviewPicture() const { return m_layoutPreview; }
    // The stitch steps list of the design, the colour names in it or not.
    const QList<TStitchListItem> &stitchSteps(bool withNames) const;

    TPreview Preview;
    const LayoutOptions &layoutOptions() const { return m_layout; }
    TUsedColors PrintUsedColors;
    double FSumLength = 0;
    double FSumPixel = 0;
    bool FPrintRuler = true, FShowRulerOnEvryPage = false, FDesignFrame = false;
    int FFrameMode = 1, FColorFrameMode = 1;
    QString MessageFilenamenotValid, MessageFoldernamenotValid, messageSelectFolder;

    // The item of the printer list that prints into a PDF file, as stored in
    // the print settings; the list shows it in the user's language.
    static QString pdfPrinterName();
    // The printer chosen in the list: its name, or pdfPrinterName().
    QString chosenPrinterName() const;

    QTabWidget *PageControlPrintType = nullptr;
    QWidget *TabSheetPrint = nullptr, *TabSheetExport = nullptr;
    QCheckBox *CheckBoxTitle = nullptr, *CheckBoxDesign = nullptr, *CheckBoxLegend = nullptr,
              *CheckBoxLabels = nullptr, *CheckBoxColorSeriesMap = nullptr, *CheckBoxInfo = nullptr,
              *CheckBoxContents = nullptr, *CheckBoxStitchList = nullptr;
    QList<QCheckBox *> PageCheckBoxes;
    QCheckBox *CheckBoxLabelNames = nullptr, *CheckBoxBorder = nullptr, *cbDesignWithTitleCom = nullptr,
              *CheckBoxPageNumbers = nullptr, *CheckBoxCMYK = nullptr, *cbRealOnTitlePage = nullptr,
              *CheckBoxPrintGrid = nullptr, *CheckBoxBackStitches = nullptr, *CheckBoxRhodes = nullptr,
              *CheckBoxBackStitchesSeparate = nullptr, *CheckBoxBackSymbol = nullptr, *CheckBoxLight = nullptr,
              *CheckBoxColoredSymbolsOnWhite = nullptr, *CheckBoxPrintSymbols = nullptr,
              *CheckBoxPrintSymbolVariants = nullptr, *CheckBoxMysteryBackground = nullptr,
              *rbUseSymbolBackgroundColors = nullptr, *cbSimpleLegend = nullptr, *cbKeyWithNames = nullptr,
              *cbSeparateSymbolsLegend = nullptr, *cbShowLegendPicture = nullptr;
    QRadioButton *RadioColors = nullptr, *RadioNoColors = nullptr;
    QRadioButton *RadioButtonLegendBotom = nullptr, *RadioButtonLegendRight = nullptr,
                 *RadioButtonLegendSeparate = nullptr;
    QList<QRadioButton *> FrameRadios;
    QPushButton *PanelDesignFrameColor = nullptr;
    QRadioButton *rbUseRealGrid = nullptr, *rbUseFixedGrid = nullptr;
    QLabel *LabelGrid = nullptr, *lbFixedGridValue = nullptr;
    QComboBox *ComboPrinter = nullptr;
    QLabel *LStatus = nullptr, *LType = nullptr, *LLocation = nullptr, *LComment = nullptr;
    QLabel *LPaperSize = nullptr, *LPrintAreaSize = nullptr, *LPrintMargins = nullptr;
    QRadioButton *RadioButtonPortrait = nullptr, *RadioButtonLandscape = nullptr, *RadioButtonAuto = nullptr;
    QPushButton *ButtonPrinterProp = nullptr;
    QLineEdit *EPath = nullptr, *EFileName = nullptr;
    QPushButton *ButtonChangeDirectory = nullptr;
    QComboBox *ComboImageTypeDesign = nullptr;
    QSpinBox *UpDownJPEGQualityDesign = nullptr;
    QLabel *LabelGridInPixel = nullptr, *LabelPxGridInMm = nullptr, *LabelPxPrintDpi = nullptr,
           *LabelDesignSizePx = nullptr, *LabelBitmapPixelDesignPageCalc = nullptr,
           *LabelBitmapPixelDesignPaperSizeCalc = nullptr, *LabelBitmapPixelDesignSizeCalc = nullptr;
    // The export tab's grid, resolution and expected-size labels.
    void updateExportLabels();
    QLabel *lbCurrentProfileName = nullptr, *LabelLayout = nullptr;
    QPushButton *ButtonPrint = nullptr, *ButtonClose = nullptr, *BHelp = nullptr;
    QPushButton *BHelpPrinter = nullptr, *BHelpExport = nullptr;  // beside the printer group and the export settings

    QPrinter &printer() { return *m_printer; }

    // The page overview, its colour key, the symbol preview, the series filter and the user paper.
    QLabel *ImagePreview = nullptr, *ImageSymbolPreview = nullptr;
    std::array<QLabel *, 3> SymbolPreviewImages{};
    QComboBox *cbColorSeries = nullptr;
    QSpinBox *speUserPaperSizeX = nullptr, *speUserPaperSizeY = nullptr;
    QPushButton *BitBtnSetPaperIndividual = nullptr, *BitBtnSetPaperReset = nullptr;
    void UpdateSymbolPreview();
    // The picture indexes of background, symbol and variant last shown.
    const std::array<int, 3> &symbolPreviewIndexes() const { return m_symbolPreview; }
    // The series the design pages show (a series marker), -1 for all.
    int GetColorSeriesFilter() const;
    void ApplyUserPaperSize();
    void ResetPaperSize();
    void PrinterProperties();
    // "For Pattern Keeper": forces and locks the settings the viewer app reads, or gives them back.
    QCheckBox *cbPatternKeeperLegend = nullptr;
    void SetPatternKeeperMode(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    QWidget *buildPreviewColumn();
    QGroupBox *buildUserPaperGroup(QWidget *parent);
    void connectExtras();
    void LoadColorSeriesFilter();
    void showLayoutPreview();
    void patternKeeperClicked(bool on);
    struct KeeperBackup {
        TColor thin, medium, thick;
        std::array<bool, 5> switches{};
        bool separate = false, bottom = false, right = false;
        TLegendPosition position = pBottom;
        QList<bool> checks;
        TGridLinesSettings lines;
        TBorderRect border;
        bool printRuler = false, designFrame = false, rulerEveryPage = false, round = false;
    };
    KeeperBackup m_keeperBackup;
    QWidget *buildPrinterTab();
    QWidget *buildExportTab();
    QGroupBox *buildPagesGroup();
    QGroupBox *buildOptionsGroup();
    QGroupBox *buildLegendGroup();
    QGroupBox *buildFrameGroup();
    void connectHandlers();
    void pageCheckBoxClicked(QCheckBox *box);
    void legendPositionClicked(TLegendPosition p);
    void tabChanged(int index);
    void imageTypeChanged(int index);
    void setPageBoxesEnabled(bool on);
    void setPageBoxesCheckedSilently(bool on);
    void enablePrinterControls(bool on);
    void enableExportControls(bool on);
    void updateGridLabels();
    LayoutOptions layoutFromControls() const;
    DesignPageOptions designPageFromControls() const;
    void fitExportSizeToDesign(LayoutOptions &o) const;
    QString tr0(const QString &text) const;

    // The run's page context, filled from the controls, the design and the main window.
    void fillPrintContext(PrintContext &ctx) const;
    // The overview of the current layout's pages at that size.
    QImage drawLayoutPreview(QSize size) const;
    bool stepsWithNames() const;

    DesignModel *m_model = nullptr;
    QImage m_layoutPreview;
    std::array<int, 3> m_symbolPreview{};
    mutable QList<TStitchListItem> m_steps[2];
    mutable bool m_stepsBuilt[2] = {false, false};
    std::unique_ptr<QPrinter> m_printer;
    LayoutOptions m_layout;
    bool fsaveToJPEGs = false;
    bool FSaveToJpegsChanged = false;
    TPrintingPages FPrintingPages;
    TColor m_frameColor;
    bool m_loading = false;
};

extern TFPrintOptions *FPrintOptions;

// The main window's Print command.
void InstallPrintCommands();
