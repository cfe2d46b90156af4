/*
 * Builds the "Print" dialog's widgets entirely in code: a tab widget for printing versus picture
 * export, groups of page, option, legend and frame controls, a preview column and a bottom button
 * row, each widget named after the field it is stored in. Prompts that leave the dialog (messages,
 * questions, file and folder pickers, printer set-up) go through one shared PrintPrompts set,
 * which starts with real Qt dialogs and can be swapped out or restored. The constructor builds the
 * controls before wiring any signals. Each time the dialog is shown it is translated and the
 * settings are loaded. Every way of closing it ends in done(), which restores the Pattern Keeper
 * state and saves the settings.
 */
#include "printing/ui/printoptionsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

// The one global instance; the destructor clears it only when it still points to the dialog being
// destroyed, so another instance's destruction leaves it alone.
TFPrintOptions *FPrintOptions = nullptr;

namespace {

// The default prompts open real modal Qt dialogs over the given parent; each member can be
// replaced on its own through printPrompts().
PrintPrompts defaultPrompts()
{
    PrintPrompts p;
    // Informational box with an empty title; only the text is shown.
    p.message = [](QWidget *parent, const QString &text) { QMessageBox::information(parent, QString(), text); };
    p.question = [](QWidget *parent, const QString &text) {
        // True only for Yes, so closing the box or any other answer counts as no.
        return QMessageBox::question(parent, QString(), text) == QMessageBox::Yes;
    };
    p.pdfFile = [](QWidget *parent, const QString &proposed) {
        // The filter offers only PDF files; a cancelled dialog returns an empty string, which
        // callers treat as cancelled.
        return QFileDialog::getSaveFileName(parent, QString(), proposed, QStringLiteral("PDF (*.pdf)"));
    };
    p.folder = [](QWidget *parent, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };
    p.printerSetup = [](QWidget *parent, QPrinter &printer) {
        // The dialog edits the printer passed by reference, so accepted changes land directly in
        // the caller's QPrinter.
        QPrintDialog dialog(&printer, parent);
        // Qt's dialog in the program's language and style: its lists show
        // their longer texts whole (the PDF entry beside the arrow). It fills
        // its printer list as it shows, so it is fitted once shown.
        QTimer::singleShot(0, &dialog, [&dialog] { TTranslationManagerVcl::FitWindowToTexts(&dialog); });
        // Any result other than Accepted reports a cancelled set-up.
        return dialog.exec() == QDialog::Accepted;
    };
    return p;
}

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// created, named and stored in its typed field in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

// Function-local static, initialised on first call; returning a reference lets tests swap single
// members in place.
PrintPrompts &printPrompts()
{
    static PrintPrompts prompts = defaultPrompts();
    return prompts;
}

// Assigns a fresh default set, undoing every member that was replaced.
void resetPrintPrompts() { printPrompts() = defaultPrompts(); }

// Translation goes through the shared translation manager instance rather than Qt's tr().
QString TFPrintOptions::tr0(const QString &text) const { return TTranslationManagerVcl::Instance()->TranslateText(text); }

QString TFPrintOptions::pdfPrinterName() { return QStringLiteral("PDF file"); }

// Reads the item's data, not its shown text, so a translated PDF entry still yields the stored
// name; with no current item Qt returns an invalid QVariant and this gives an empty string.
QString TFPrintOptions::chosenPrinterName() const { return ComboPrinter->currentData().toString(); }

// The printer exists before any control is built. Handlers are connected only after
// buildControls() because they refer to widgets it creates.
TFPrintOptions::TFPrintOptions(QWidget *parent) : QDialog(parent), m_printer(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("FPrintOptions"));
    setWindowTitle(QStringLiteral("Print"));
    MessageFilenamenotValid = QStringLiteral("The file name is not valid.");
    MessageFoldernamenotValid = QStringLiteral("The folder cannot be created.");
    messageSelectFolder = QStringLiteral("Select the folder for the page pictures");
    buildControls();
    connectHandlers();
    connectExtras();
}

TFPrintOptions::~TFPrintOptions()
{
    if (FPrintOptions == this)
        FPrintOptions = nullptr;
}

// Lays out two rows: the top row holds the left column (tabs, pages, layout text), the right
// column (options, then legend and frame side by side) and the preview column; the bottom row
// holds the profile name and the buttons.
void TFPrintOptions::buildControls()
{
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    root->addLayout(top);

    auto *left = new QVBoxLayout;
    top->addLayout(left);
    // Both tab pages are built first and only then added under their captions.
    PageControlPrintType = named(new QTabWidget(this), "PageControlPrintType");
    TabSheetPrint = buildPrinterTab();
    TabSheetExport = buildExportTab();
    PageControlPrintType->addTab(TabSheetPrint, QStringLiteral("Print to Printer/PDF"));
    PageControlPrintType->addTab(TabSheetExport, QStringLiteral("Export Design as Bitmap/TIFF"));
    left->addWidget(PageControlPrintType);
    left->addWidget(buildPagesGroup());
    LabelLayout = named(new QLabel(this), "LabelLayout");
    LabelLayout->setWordWrap(true);
    left->addWidget(LabelLayout);
    left->addStretch();

    auto *right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(buildOptionsGroup());
    auto *row = new QHBoxLayout;
    row->addWidget(buildLegendGroup());
    row->addWidget(buildFrameGroup());
    right->addLayout(row);
    right->addStretch();
    top->addWidget(buildPreviewColumn());

    auto *bottom = new QHBoxLayout;
    lbCurrentProfileName = named(new QLabel(this), "lbCurrentProfileName");
    bottom->addWidget(lbCurrentProfileName);
    bottom->addStretch();
    BHelp = named(new QPushButton(QStringLiteral("Help"), this), "BHelp");
    ButtonPrint = named(new QPushButton(QStringLiteral("Print"), this), "ButtonPrint");
    ButtonClose = named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    // Default button, so Enter in the dialog triggers Print.
    ButtonPrint->setDefault(true);
    bottom->addWidget(BHelp);
    bottom->addWidget(ButtonPrint);
    bottom->addWidget(ButtonClose);
    root->addLayout(bottom);
}

QWidget *TFPrintOptions::buildPrinterTab()
{
    auto *tab = named(new QWidget, "TabSheetPrint");
    auto *form = new QFormLayout(tab);
    auto *group = named(new QGroupBox(QStringLiteral("Printer/PDF Generator"), tab), "GroupPrinter");
    auto *g = new QFormLayout(group);
    ComboPrinter = named(new QComboBox(group), "ComboPrinter");
    ButtonPrinterProp = named(new QPushButton(QStringLiteral("Properties"), group), "ButtonPrinterProp");
    BHelpPrinter = named(new QPushButton(QStringLiteral("Help"), group), "BHelpPrinter");
    auto *printerRow = new QHBoxLayout;
    // Stretch factor 1 gives the combo all spare width in the row, leaving the buttons at their
    // natural size.
    printerRow->addWidget(ComboPrinter, 1);
    printerRow->addWidget(ButtonPrinterProp);
    printerRow->addWidget(BHelpPrinter);
    g->addRow(printerRow);
    LStatus = named(new QLabel(group), "LStatus");
    LType = named(new QLabel(group), "LType");
    LLocation = named(new QLabel(group), "LLocation");
    LComment = named(new QLabel(group), "LComment");
    LPaperSize = named(new QLabel(group), "LPaperSize");
    LPrintAreaSize = named(new QLabel(group), "LPrintAreaSize");
    LPrintMargins = named(new QLabel(group), "LPrintMargins");
    g->addRow(QStringLiteral("Status:"), LStatus);
    g->addRow(QStringLiteral("Type:"), LType);
    g->addRow(QStringLiteral("Location:"), LLocation);
    g->addRow(QStringLiteral("Comment:"), LComment);
    g->addRow(QStringLiteral("Paper size:"), LPaperSize);
    g->addRow(QStringLiteral("Print area:"), LPrintAreaSize);
    g->addRow(QStringLiteral("Printer Margins"), LPrintMargins);
    form->addRow(group);
    // Each radio set has a parent of its own, so the sets do not exclude each other.
    auto *orientationBox = new QWidget(tab);
    auto *orientation = new QHBoxLayout(orientationBox);
    orientation->setContentsMargins(0, 0, 0, 0);
    RadioButtonPortrait = named(new QRadioButton(QStringLiteral("Portrait"), orientationBox), "RadioButtonPortrait");
    RadioButtonLandscape = named(new QRadioButton(QStringLiteral("Landscape"), orientationBox), "RadioButtonLandscape");
    RadioButtonAuto = named(new QRadioButton(QStringLiteral("Auto"), orientationBox), "RadioButtonAuto");
    // Although hidden, Auto stays in the same exclusive set, so checking it from code still
    // unchecks Portrait and Landscape.
    RadioButtonAuto->hide();
    orientation->addWidget(RadioButtonPortrait);
    orientation->addWidget(RadioButtonLandscape);
    orientation->addWidget(RadioButtonAuto);
    form->addRow(orientationBox);
    // The grid choice gets its own parent widget as well, making its two radio buttons a separate
    // exclusive pair.
    auto *gridBox = new QWidget(tab);
    auto *grid = new QHBoxLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    rbUseRealGrid = named(new QRadioButton(QStringLiteral("Use Real Grid"), gridBox), "rbUseRealGrid");
    rbUseFixedGrid = named(new QRadioButton(QStringLiteral("Fixed Grid"), gridBox), "rbUseFixedGrid");
    LabelGrid = named(new QLabel(gridBox), "LabelGrid");
    lbFixedGridValue = named(new QLabel(gridBox), "lbFixedGridValue");
    grid->addWidget(rbUseRealGrid);
    grid->addWidget(LabelGrid);
    grid->addWidget(rbUseFixedGrid);
    grid->addWidget(lbFixedGridValue);
    form->addRow(QStringLiteral("Grid in mm :"), gridBox);
    // The user paper group is built by its own method and parented to this tab.
    form->addRow(buildUserPaperGroup(tab));
    return tab;
}

QWidget *TFPrintOptions::buildExportTab()
{
    auto *tab = named(new QWidget, "TabSheetExport");
    auto *form = new QFormLayout(tab);
    EPath = named(new QLineEdit(tab), "EPath");
    ButtonChangeDirectory = named(new QPushButton(QStringLiteral("Change directory"), tab), "ButtonChangeDirectory");
    auto *path = new QHBoxLayout;
    path->addWidget(EPath, 1);
    path->addWidget(ButtonChangeDirectory);
    form->addRow(FieldLabel(QStringLiteral("Path :"), EPath), path);
    EFileName = named(new QLineEdit(tab), "EFileName");
    form->addRow(QStringLiteral("Filename :"), EFileName);
    ComboImageTypeDesign = named(new QComboBox(tab), "ComboImageTypeDesign");
    // The item order sets the index: 0 JPEG, 1 BMP, 2 PNG, 3 TIFF.
    ComboImageTypeDesign->addItems({QStringLiteral(".JPEG"), QStringLiteral(".BMP"), QStringLiteral(".PNG"),
                                    QStringLiteral(".TIFF")});
    ComboImageTypeDesign->setProperty(TranslateItemsProperty, false);
    BHelpExport = named(new QPushButton(QStringLiteral("Help"), tab), "BHelpExport");
    auto *format = new QHBoxLayout;
    format->addWidget(ComboImageTypeDesign, 1);
    format->addWidget(BHelpExport);
    form->addRow(FieldLabel(QStringLiteral("Format :"), ComboImageTypeDesign), format);
    UpDownJPEGQualityDesign = named(new QSpinBox(tab), "UpDownJPEGQualityDesign");
    // Quality runs from 10 to 100 in steps of 10, starting at 70.
    UpDownJPEGQualityDesign->setRange(10, 100);
    UpDownJPEGQualityDesign->setSingleStep(10);
    UpDownJPEGQualityDesign->setValue(70);
    // Only the arrows change it, so it stays a multiple of ten.
    UpDownJPEGQualityDesign->setReadOnly(false);
    UpDownJPEGQualityDesign->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // A value outside 10–100 is corrected to the nearest allowed bound instead of being rejected.
    UpDownJPEGQualityDesign->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // QSpinBox always owns an inner QLineEdit, so findChild finds it; locking it blocks typed
    // input while the arrows keep working.
    UpDownJPEGQualityDesign->findChild<QLineEdit *>()->setReadOnly(true);
    form->addRow(QStringLiteral("JPEG quality :"), UpDownJPEGQualityDesign);
    LabelGridInPixel = named(new QLabel(tab), "LabelGridInPixel");
    LabelPxGridInMm = named(new QLabel(tab), "LabelPxGridInMm");
    LabelPxPrintDpi = named(new QLabel(tab), "LabelPxPrintDpi");
    auto *grid = new QHBoxLayout;
    grid->addWidget(LabelGridInPixel);
    grid->addWidget(LabelPxGridInMm);
    grid->addWidget(LabelPxPrintDpi);
    form->addRow(grid);
    LabelBitmapPixelDesignSizeCalc = named(new QLabel(tab), "LabelBitmapPixelDesignSizeCalc");
    LabelDesignSizePx = named(new QLabel(tab), "LabelDesignSizePx");
    LabelBitmapPixelDesignPageCalc = named(new QLabel(tab), "LabelBitmapPixelDesignPageCalc");
    LabelBitmapPixelDesignPaperSizeCalc = named(new QLabel(tab), "LabelBitmapPixelDesignPaperSizeCalc");
    form->addRow(LabelBitmapPixelDesignSizeCalc);
    auto *size = new QHBoxLayout;
    size->addWidget(LabelDesignSizePx);
    size->addWidget(LabelBitmapPixelDesignPageCalc);
    form->addRow(size);
    form->addRow(LabelBitmapPixelDesignPaperSizeCalc);
    return tab;
}

// Eight page check boxes; PageCheckBoxes keeps them in the same order as the fields of
// TPrintingPages.
QGroupBox *TFPrintOptions::buildPagesGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Pages"), this), "GroupPages");
    auto *g = new QGridLayout(group);
    CheckBoxTitle = named(new QCheckBox(QStringLiteral("Title"), group), "CheckBoxTitle");
    CheckBoxDesign = named(new QCheckBox(QStringLiteral("Design"), group), "CheckBoxDesign");
    CheckBoxLegend = named(new QCheckBox(QStringLiteral("Legend"), group), "CheckBoxLegend");
    CheckBoxLabels = named(new QCheckBox(QStringLiteral("Labels"), group), "CheckBoxLabels");
    CheckBoxColorSeriesMap = named(new QCheckBox(QStringLiteral("Color Series Map"), group), "CheckBoxColorSeriesMap");
    CheckBoxInfo = named(new QCheckBox(QStringLiteral("Info"), group), "CheckBoxInfo");
    CheckBoxContents = named(new QCheckBox(QStringLiteral("Table of Contents"), group), "CheckBoxContents");
    CheckBoxStitchList = named(new QCheckBox(QStringLiteral("Stitch Steps List"), group), "CheckBoxStitchList");
    PageCheckBoxes = {CheckBoxTitle, CheckBoxDesign, CheckBoxLegend, CheckBoxLabels,
                      CheckBoxColorSeriesMap, CheckBoxInfo, CheckBoxContents, CheckBoxStitchList};
    // Filled column by column, four rows per column: row i % 4 and column i / 4, so Info (i = 5)
    // lands in row 1, column 1.
    for (int i = 0; i < PageCheckBoxes.size(); ++i)
        g->addWidget(PageCheckBoxes[i], i % 4, i / 4);
    return group;
}

QGroupBox *TFPrintOptions::buildOptionsGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Options"), this), "GroupOptions");
    auto *g = new QGridLayout(group);
    int n = 0;
    // The lambda takes the field by reference to its pointer so it stores the new box in the
    // member, and places boxes row by row in two columns at row n / 2, column n % 2.
    auto box = [&](QCheckBox *&field, const char *name, const char *caption) {
        field = named(new QCheckBox(QLatin1String(caption), group), name);
        g->addWidget(field, n / 2, n % 2);
        ++n;
    };
    box(CheckBoxPrintGrid, "CheckBoxPrintGrid", "Print Grid");
    box(CheckBoxPrintSymbols, "CheckBoxPrintSymbols", "Print Symbols");
    box(CheckBoxPrintSymbolVariants, "CheckBoxPrintSymbolVariants", "Print Symbol Variants");
    box(CheckBoxBackStitches, "CheckBoxBackStitches", "Print backstitch");
    box(CheckBoxRhodes, "CheckBoxRhodes", "Print Rhodes/French Knot");
    box(CheckBoxBackStitchesSeparate, "CheckBoxBackStitchesSeparate", "Print backstitches/knots separate");
    box(CheckBoxBackSymbol, "CheckBoxBackSymbol", "Print Back Stitch Colour Symbol");
    box(CheckBoxColoredSymbolsOnWhite, "CheckBoxColoredSymbolsOnWhite", "Colored Symbols on White Background");
    box(CheckBoxMysteryBackground, "CheckBoxMysteryBackground", "Print Mystery Background");
    box(rbUseSymbolBackgroundColors, "rbUseSymbolBackgroundColors", "Use Symbol Background Colors");
    box(CheckBoxCMYK, "CheckBoxCMYK", "Use print color correction");
    box(CheckBoxBorder, "CheckBoxBorder", "Border");
    box(CheckBoxPageNumbers, "CheckBoxPageNumbers", "Page numbers");
    box(cbDesignWithTitleCom, "cbDesignWithTitleCom", "Title on design page");
    box(cbRealOnTitlePage, "cbRealOnTitlePage", "Real Preview on Title Page");
    box(CheckBoxLabelNames, "CheckBoxLabelNames", "Labels with Color Names");
    box(CheckBoxLight, "CheckBoxLight", "Light Color around Circles");
    // Although hidden, this box still used up slot n = 16 (row 8, column 0).
    CheckBoxLight->hide();
    // Starting state before showEvent loads the settings.
    cbRealOnTitlePage->setChecked(true);
    // These two radio buttons are the only ones in this group, so they exclude each other and
    // nothing else.
    RadioColors = named(new QRadioButton(QStringLiteral("With Colors"), group), "RadioColors");
    RadioNoColors = named(new QRadioButton(QStringLiteral("Black/White (Mystery)"), group), "RadioNoColors");
    // Rounds n up to even so the radio pair starts a fresh row: after 17 boxes n is 17, becomes
    // 18, and the pair goes to row 9 instead of sharing row 8 with the last box.
    n = (n + 1) / 2 * 2;
    g->addWidget(RadioColors, n / 2, 0);
    g->addWidget(RadioNoColors, n / 2, 1);
    return group;
}

// The three position radio buttons share this group and so exclude each other; the four check
// boxes are independent.
QGroupBox *TFPrintOptions::buildLegendGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Legend"), this), "GroupLegend");
    auto *v = new QVBoxLayout(group);
    RadioButtonLegendBotom = named(new QRadioButton(QStringLiteral("Bottom"), group), "RadioButtonLegendBotom");
    RadioButtonLegendRight = named(new QRadioButton(QStringLiteral("Right"), group), "RadioButtonLegendRight");
    RadioButtonLegendSeparate = named(new QRadioButton(QStringLiteral("Separate"), group), "RadioButtonLegendSeparate");
    cbSimpleLegend = named(new QCheckBox(QStringLiteral("Simple Legend"), group), "cbSimpleLegend");
    cbKeyWithNames = named(new QCheckBox(QStringLiteral("Legend with Color Names"), group), "cbKeyWithNames");
    cbSeparateSymbolsLegend =
        named(new QCheckBox(QStringLiteral("Separate Symbols on Legend"), group), "cbSeparateSymbolsLegend");
    cbShowLegendPicture =
        named(new QCheckBox(QStringLiteral("Show Picture above Side Legend"), group), "cbShowLegendPicture");
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButtonLegendBotom, RadioButtonLegendRight,
                                                       RadioButtonLegendSeparate, cbSimpleLegend, cbKeyWithNames,
                                                       cbSeparateSymbolsLegend, cbShowLegendPicture})
        v->addWidget(w);
    return group;
}

// names and captions are parallel arrays; FrameRadios[i] gets caption i and name i, and the loop
// bound of 5 must match both.
QGroupBox *TFPrintOptions::buildFrameGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Design Frame"), this), "GroupFrame");
    auto *v = new QVBoxLayout(group);
    const char *names[] = {"rbFrameNone", "rbFrameRuler", "rbFrameRulerEveryPage", "rbFrameColor",
                           "rbFrameColorAmbient"};
    const char *captions[] = {"Only Design", "Ruler at Design", "Ruler on every Page", "Colored Frame",
                              "Ambient Star Frame"};
    for (int i = 0; i < 5; ++i) {
        FrameRadios << named(new QRadioButton(QLatin1String(captions[i]), group), names[i]);
        v->addWidget(FrameRadios.last());
    }
    // The "..." button sits in the same group but is not a radio button, so it takes no part in
    // the frame choice.
    PanelDesignFrameColor = named(new QPushButton(QStringLiteral("..."), group), "PanelDesignFrameColor");
    v->addWidget(PanelDesignFrameColor);
    return group;
}

// Runs on every show, not only the first, so reopening the dialog translates again and rereads the
// settings before Qt shows it.
void TFPrintOptions::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    LoadSettings();
    QDialog::showEvent(event);
}

// accept(), reject() and closing the window all end here, so the settings are saved however the
// dialog closes.
void TFPrintOptions::done(int result)
{
    // The mode is never stored: closing gives the user's own settings back first.
    if (cbPatternKeeperLegend->isChecked()) {
        cbPatternKeeperLegend->setChecked(false);
        // setChecked() from code emits no clicked signal, so the restore is called directly;
        // otherwise SaveSettings() below would store the forced Pattern Keeper values.
        patternKeeperClicked(false);
    }
    SaveSettings();
    QDialog::done(result);
}
