// Transfer between the print settings of the profile and the dialog's controls.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include "document/base/utils.h"
#include "document/object/stitch.h"
#include "platform/help.h"
#include "printing/ui/printoptionsform.h"

namespace {

// Moves print settings between the document's TPrintSettings and the print dialog's controls, and
// wires the controls to their handlers. The settings hold two flag sets, one for the printer and
// one for bitmap export, and the dialog shows whichever matches fsaveToJPEGs. setSaveToJpegs and
// tabChanged swap between them, and FSaveToJpegsChanged marks a switch made in the dialog, so the
// controls are first stored into the set being left. LoadSettings fills every control with
// m_loading set and asks for a single layout pass at the end, and SaveSettings writes the controls
// back. Controls are set under QSignalBlocker wherever a handler must not react.
void setPanelColor(QPushButton *panel, TColor c)
{
    panel->setStyleSheet(QStringLiteral("background-color: %1").arg(QColor(c.red(), c.green(), c.blue()).name()));
}

// The export name for a design file: "_#" before the last ".", the format's extension.
QString exportNameFor(const QString &designFile, const QString &extension)
{
    // A dot-less name gets the marker at its start. For rose.abc the steps give rose_#.abc, and
    // everything from the last dot after the "#" is cut, leaving rose_# before the extension is
    // appended.
    QString name = QFileInfo(designFile).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    name.insert(dot < 0 ? 0 : dot, QStringLiteral("_#"));
    const int newDot = name.lastIndexOf(QLatin1Char('.'));
    if (newDot >= 0 && newDot > name.indexOf(QLatin1Char('#')))
        name.truncate(newDot);
    return name + extension;
}

// Always three decimals: 2.54 shows as "2.540 mm".
QString gridText(double mm) { return QString::number(mm, 'f', 3) + QStringLiteral(" mm"); }

}  // namespace

void TFPrintOptions::connectHandlers()
{
    // Handlers hang on clicked, which Qt emits only for user clicks, so setChecked in code does
    // not reach them.
    for (QCheckBox *box : PageCheckBoxes)
        connect(box, &QCheckBox::clicked, this, [this, box] { pageCheckBoxClicked(box); });
    connect(RadioButtonLegendBotom, &QRadioButton::clicked, this, [this] { legendPositionClicked(pBottom); });
    connect(RadioButtonLegendRight, &QRadioButton::clicked, this, [this] { legendPositionClicked(pRight); });
    connect(RadioButtonLegendSeparate, &QRadioButton::clicked, this, [this] { legendPositionClicked(pSeparate); });
    // A radio's index is the frame mode it selects, the same index UpdateFrameRadios uses.
    for (int i = 0; i < FrameRadios.size(); ++i)
        connect(FrameRadios[i], &QRadioButton::clicked, this, [this, i] {
            SetFrameMode(i);
            UpdateFrameRadios();
            UpdateFrameColorPanel();
            recalc();
        });
    // A cancelled colour dialog gives an invalid colour and leaves the frame colour as it was. A
    // chosen colour runs no layout pass.
    connect(PanelDesignFrameColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(QColor(m_frameColor.red(), m_frameColor.green(), m_frameColor.blue()), this);
        if (c.isValid()) {
            m_frameColor = TColor::fromRgb(c.red(), c.green(), c.blue());
            setPanelColor(PanelDesignFrameColor, m_frameColor);
        }
    });
    for (QCheckBox *box : {CheckBoxBorder, CheckBoxPageNumbers, cbDesignWithTitleCom, cbShowLegendPicture,
                           CheckBoxBackStitchesSeparate, cbKeyWithNames, cbSeparateSymbolsLegend})
        connect(box, &QCheckBox::clicked, this, [this] { recalc(); });
    // A simple legend has no key names or separate symbol legend, so those two boxes are disabled
    // while it is on.
    connect(cbSimpleLegend, &QCheckBox::clicked, this, [this] {
        cbKeyWithNames->setEnabled(!cbSimpleLegend->isChecked());
        cbSeparateSymbolsLegend->setEnabled(!cbSimpleLegend->isChecked());
        recalc();
    });
    for (QRadioButton *r : {rbUseRealGrid, rbUseFixedGrid})
        connect(r, &QRadioButton::clicked, this, [this] {
            updateGridLabels();
            recalc();
        });
    connect(RadioButtonPortrait, &QRadioButton::clicked, this, [this] { ComboPrinterChange(); });
    connect(RadioButtonLandscape, &QRadioButton::clicked, this, [this] { ComboPrinterChange(); });
    // Unlike clicked, currentIndexChanged also fires when code changes the index, as when
    // LoadSettings fills the combo, hence the m_loading check.
    connect(ComboPrinter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ComboPrinterChange();
    });
    connect(PageControlPrintType, &QTabWidget::currentChanged, this, &TFPrintOptions::tabChanged);
    connect(ComboImageTypeDesign, &QComboBox::currentIndexChanged, this, &TFPrintOptions::imageTypeChanged);
    // The quality goes straight into the document's picture settings, with no layout pass.
    connect(UpDownJPEGQualityDesign, &QSpinBox::valueChanged, this, [](int v) {
        if (StitchDoc)
            StitchDoc->PrintSettings.DesignPageJpgSettings.JPEGQuality = v;
    });
    connect(ButtonChangeDirectory, &QPushButton::clicked, this, [this] {
        const QString folder = printPrompts().folder(this, tr0(messageSelectFolder), EPath->text());
        if (!folder.isEmpty())
            EPath->setText(folder);
    });
    connect(ButtonPrint, &QPushButton::clicked, this, &TFPrintOptions::ButtonPrintClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(3200); });
    connect(BHelpPrinter, &QPushButton::clicked, this, [] { help::ShowHelpContext(3200); });
    connect(BHelpExport, &QPushButton::clicked, this, [] { help::ShowHelpContext(3210); });
}

// Unless the legend has pages of its own, design and legend follow the clicked box: unchecking
// Legend with the legend at the bottom also unchecks Design. The blockers keep the mirrored change
// from starting any handler.
void TFPrintOptions::pageCheckBoxClicked(QCheckBox *box)
{
    // Design and legend go together unless the legend has pages of its own.
    if ((box == CheckBoxDesign || box == CheckBoxLegend) && !RadioButtonLegendSeparate->isChecked()) {
        QSignalBlocker a(CheckBoxDesign), b(CheckBoxLegend);
        CheckBoxDesign->setChecked(box->isChecked());
        CheckBoxLegend->setChecked(box->isChecked());
    }
    recalc();
}

void TFPrintOptions::legendPositionClicked(TLegendPosition p)
{
    // For an export with a separate legend, every page box is cleared except Design. Any other
    // position turns the legend on, and pageCheckBoxClicked then turns Design on with it and runs
    // the layout pass, so this path returns early.
    m_layout.position = p;
    if (p == pSeparate) {
        if (fsaveToJPEGs) {
            setPageBoxesCheckedSilently(false);
            QSignalBlocker b(CheckBoxDesign);
            CheckBoxDesign->setChecked(true);
        }
    } else {
        CheckBoxLegend->setChecked(true);
        pageCheckBoxClicked(CheckBoxLegend);
        return;
    }
    recalc();
}

void TFPrintOptions::setPageBoxesEnabled(bool on)
{
    for (QCheckBox *b : PageCheckBoxes)
        b->setEnabled(on);
}

void TFPrintOptions::setPageBoxesCheckedSilently(bool on)
{
    for (QCheckBox *b : PageCheckBoxes) {
        QSignalBlocker block(b);
        b->setChecked(on);
    }
}

// The eight values follow the order of PageCheckBoxes, because RestorePrintingPages puts them back
// by index. That list must hold these eight boxes in this order.
void TFPrintOptions::RememberPrintingPages()
{
    FPrintingPages = {CheckBoxTitle->isChecked(),          CheckBoxDesign->isChecked(), CheckBoxLegend->isChecked(),
                      CheckBoxLabels->isChecked(),         CheckBoxColorSeriesMap->isChecked(),
                      CheckBoxInfo->isChecked(),           CheckBoxContents->isChecked(),
                      CheckBoxStitchList->isChecked()};
}

void TFPrintOptions::RestorePrintingPages()
{
    const bool v[] = {FPrintingPages.Title,          FPrintingPages.Design, FPrintingPages.Legend,
                      FPrintingPages.Labels,         FPrintingPages.ColorSeriesMap, FPrintingPages.Info,
                      FPrintingPages.Contents,       FPrintingPages.StepsList};
    // Signals are blocked for each box so restoring starts no handler.
    for (int i = 0; i < PageCheckBoxes.size(); ++i) {
        QSignalBlocker block(PageCheckBoxes[i]);
        PageCheckBoxes[i]->setChecked(v[i]);
    }
}

// The ruler and frame state come from the frame flags, not from a box.
void TFPrintOptions::StoreControlsToFlags(TCommonPrintSettings &b) const
{
    b.TitleEnabled = CheckBoxTitle->isChecked();
    b.DesignEnabled = CheckBoxDesign->isChecked();
    b.LegendEnabled = CheckBoxLegend->isChecked();
    b.LabelsEnabled = CheckBoxLabels->isChecked();
    b.ColorSeriesMapEnabled = CheckBoxColorSeriesMap->isChecked();
    b.InfoEnabled = CheckBoxInfo->isChecked();
    b.ContentsEnabled = CheckBoxContents->isChecked();
    b.StepsListEnabled = CheckBoxStitchList->isChecked();
    b.GridEnabled = CheckBoxPrintGrid->isChecked();
    b.SymbolsEnabled = CheckBoxPrintSymbols->isChecked();
    b.SymbolVariantsEnabled = CheckBoxPrintSymbolVariants->isChecked();
    b.RulerEnabled = FPrintRuler;
    b.DesignPageWithTitleCom = cbDesignWithTitleCom->isChecked();
    b.PageNumbers = CheckBoxPageNumbers->isChecked();
    b.SimpleLegend = cbSimpleLegend->isChecked();
    b.SeparateSymbolsLegend = cbSeparateSymbolsLegend->isChecked();
    b.KeysWithNames = cbKeyWithNames->isChecked();
    b.LabelWithNames = CheckBoxLabelNames->isChecked();
    b.UseRealGrid = rbUseRealGrid->isChecked();
    b.ColorsEnabled = RadioColors->isChecked();
    b.CMYKColors = CheckBoxCMYK->isChecked();
    b.BackLight = CheckBoxLight->isChecked();
    b.BackStitchesEnabled = CheckBoxBackStitches->isChecked();
    b.BackStitchesSymbolEnabled = CheckBoxBackSymbol->isChecked();
    b.RnodesEnabled = CheckBoxRhodes->isChecked();
    b.FrameMode = FFrameMode;
}

// Every box is set with its signals blocked. The ruler is not taken from RulerEnabled;
// SetFrameMode derives it from FrameMode.
void TFPrintOptions::LoadFlagsToControls(const TCommonPrintSettings &b)
{
    const std::pair<QCheckBox *, bool> boxes[] = {
        {CheckBoxTitle, b.TitleEnabled},          {CheckBoxDesign, b.DesignEnabled},
        {CheckBoxLegend, b.LegendEnabled},        {CheckBoxLabels, b.LabelsEnabled},
        {CheckBoxColorSeriesMap, b.ColorSeriesMapEnabled}, {CheckBoxInfo, b.InfoEnabled},
        {CheckBoxContents, b.ContentsEnabled},    {CheckBoxStitchList, b.StepsListEnabled},
        {CheckBoxPrintGrid, b.GridEnabled},       {CheckBoxPrintSymbols, b.SymbolsEnabled},
        {CheckBoxPrintSymbolVariants, b.SymbolVariantsEnabled}, {cbDesignWithTitleCom, b.DesignPageWithTitleCom},
        {CheckBoxPageNumbers, b.PageNumbers},     {cbSimpleLegend, b.SimpleLegend},
        {cbSeparateSymbolsLegend, b.SeparateSymbolsLegend}, {cbKeyWithNames, b.KeysWithNames},
        {CheckBoxLabelNames, b.LabelWithNames},   {CheckBoxCMYK, b.CMYKColors},
        {CheckBoxLight, b.BackLight},             {CheckBoxBackStitches, b.BackStitchesEnabled},
        {CheckBoxBackSymbol, b.BackStitchesSymbolEnabled}, {CheckBoxRhodes, b.RnodesEnabled}};
    for (const auto &[box, on] : boxes) {
        QSignalBlocker block(box);
        box->setChecked(on);
    }
    rbUseRealGrid->setChecked(b.UseRealGrid);
    rbUseFixedGrid->setChecked(!b.UseRealGrid);
    (b.ColorsEnabled ? RadioColors : RadioNoColors)->setChecked(true);
    cbKeyWithNames->setEnabled(!b.SimpleLegend);
    cbSeparateSymbolsLegend->setEnabled(!b.SimpleLegend);
    updateGridLabels();
    SetFrameMode(b.FrameMode);
    UpdateFrameRadios();
    UpdateFrameColorPanel();
}

void TFPrintOptions::updateGridLabels()
{
    if (!StitchDoc)
        return;
    const double fixed = StitchDoc->GridSizeVmdPrintDefault;
    // With the real grid the label shows the design grid and, when one is found, its fabric count.
    // Otherwise it shows the fixed default, which the side label always shows too.
    if (rbUseRealGrid->isChecked()) {
        QString text = gridText(StitchDoc->designGrid);
        const int count = GetFabricCountOfGrid(StitchDoc->designGrid, false);
        if (count > 0)
            text += QStringLiteral(" (%1 ct)").arg(count);
        LabelGrid->setText(text);
    } else {
        LabelGrid->setText(gridText(fixed));
    }
    lbFixedGridValue->setText(QStringLiteral("(") + QString::number(fixed) + QStringLiteral(" mm)"));
}

// Mode 0 shows neither ruler nor frame, 1 a ruler, 2 a ruler on every page, 3 a frame with colour
// mode 1, and 4 a frame with colour mode 2. Out-of-range values become 1, so FFrameMode always
// stays 0 to 4 for UpdateFrameRadios to index with.
void TFPrintOptions::SetFrameMode(int mode)
{
    if (mode < 0 || mode > 4)
        mode = 1;
    FFrameMode = mode;
    FPrintRuler = mode == 1 || mode == 2;
    FShowRulerOnEvryPage = mode == 2;
    FDesignFrame = mode == 3 || mode == 4;
    FColorFrameMode = mode == 4 ? 2 : 1;
}

void TFPrintOptions::UpdateFrameRadios() { FrameRadios[FFrameMode]->setChecked(true); }

void TFPrintOptions::UpdateFrameColorPanel()
{
    // The colour panel is shown and usable only in frame mode 3.
    PanelDesignFrameColor->setVisible(FFrameMode == 3);
    PanelDesignFrameColor->setEnabled(FFrameMode == 3);
}

void TFPrintOptions::LoadSettings()
{
    if (!StitchDoc)
        return;
    // While m_loading is set, recalc() and the combo handler do nothing. It is cleared before the
    // one pass at the end.
    m_loading = true;
    TPrintSettings &ps = StitchDoc->PrintSettings;
    // A stored picture size this large is a leftover, not a wish: start from a sane one.
    if (ps.DesignPageJpgSettings.JPEGHeight > 10000 || ps.DesignPageJpgSettings.JPEGWidth > 10000)
        ps.DesignPageJpgSettings.JPEGWidth = ps.DesignPageJpgSettings.JPEGHeight = 4000;
    // A stored 1 means landscape, 2 automatic, and any other value portrait.
    const int orientation = ps.OrientationFormat;
    (orientation == 1 ? RadioButtonLandscape : orientation == 2 ? RadioButtonAuto : RadioButtonPortrait)->setChecked(true);

    // Each item carries the name the settings store; only the PDF item's text is ours to translate.
    ComboPrinter->clear();
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        ComboPrinter->addItem(name, name);
    ComboPrinter->addItem(tr0(pdfPrinterName()), pdfPrinterName());  // always offered, printer or not
    // The choice is the stored printer, else the system default, else the last item, which is the
    // PDF entry. The stored name is then replaced by the actual choice.
    int index = ComboPrinter->findData(ps.PrinterName);
    if (ps.PrinterName.isEmpty() || index < 0) {
        index = ComboPrinter->findData(QPrinterInfo::defaultPrinterName());
        if (index < 0)
            index = ComboPrinter->count() - 1;
    }
    ComboPrinter->setCurrentIndex(index);
    ps.PrinterName = chosenPrinterName();

    m_layout.position = ps.LegendPosition;
    RadioButtonLegendBotom->setChecked(ps.LegendPosition == pBottom);
    RadioButtonLegendRight->setChecked(ps.LegendPosition == pRight);
    RadioButtonLegendSeparate->setChecked(ps.LegendPosition == pSeparate);
    // Top and left have no radio. Auto-exclusive radios cannot be unchecked by code, so the
    // property is lifted while each one is cleared.
    if (ps.LegendPosition == pTop || ps.LegendPosition == pLeft) {
        for (QRadioButton *r : {RadioButtonLegendBotom, RadioButtonLegendRight, RadioButtonLegendSeparate}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }

    // Clearing the flag first makes setSaveToJpegs only load the matching flag set, without
    // storing the not-yet-loaded controls over the other one.
    FSaveToJpegsChanged = false;
    setSaveToJpegs(ps.PrintToJpg);
    {
        QSignalBlocker block(ComboImageTypeDesign);
        // The stored image type is clamped to the combo's items 0 to 3.
        ComboImageTypeDesign->setCurrentIndex(qBound(0, ps.DesignPageJpgSettings.ImageType, 3));
    }
    {
        // The quality shown is the one the pictures are written with: a
        // stored value outside the box's range is brought into it.
        QSignalBlocker block(UpDownJPEGQualityDesign);
        UpDownJPEGQualityDesign->setValue(ps.DesignPageJpgSettings.JPEGQuality);
        ps.DesignPageJpgSettings.JPEGQuality = UpDownJPEGQualityDesign->value();
    }
    CheckBoxBackStitchesSeparate->setChecked(ps.BackStitchesSeparate);
    CheckBoxBorder->setChecked(ps.BorderEnabled);
    EPath->setText(ps.PrintToFilePath);
    // The file name is always rebuilt from the design's name and the current image type rather
    // than taken from the settings.
    EFileName->setText(exportNameFor(StitchDoc->filename(), ComboImageTypeDesign->currentText().toLower()));
    lbCurrentProfileName->setText(tr0(QStringLiteral("Current Profile")) + QStringLiteral(": ") +
                                  StitchDoc->GetProfileTitle(StitchDoc->ProfileNumber()));
    rbUseRealGrid->setChecked(ps.UseRealGridInPrint);
    rbUseFixedGrid->setChecked(!ps.UseRealGridInPrint);
    updateGridLabels();
    CheckBoxMysteryBackground->setChecked(ps.MysteryBackground);
    SetFrameMode(ps.FrameMode);
    UpdateFrameRadios();
    UpdateFrameColorPanel();
    cbShowLegendPicture->setChecked(ps.LegendPicture);
    CheckBoxColoredSymbolsOnWhite->setChecked(ps.ColoredSymbolsOnWhite);
    // Only the low 24 colour bits are kept, as SaveSettings also does.
    m_frameColor = TColor(quint32(ps.DesignFrameColor) & 0xFFFFFFu);
    setPanelColor(PanelDesignFrameColor, m_frameColor);
    // A design-only export has no title page, so its box is disabled.
    CheckBoxTitle->setEnabled(!(ps.ToBitmapDesignOnly && fsaveToJPEGs));
    ButtonPrint->setEnabled(true);
    m_loading = false;
    // ComboPrinterChange ends in recalc(), so either branch gives one layout pass.
    if (fsaveToJPEGs)
        recalc();
    else
        ComboPrinterChange();
    enablePrinterControls(!fsaveToJPEGs);
    enableExportControls(fsaveToJPEGs);
    UpdateSymbolPreview();
}

void TFPrintOptions::SaveSettings()
{
    if (!StitchDoc)
        return;
    TPrintSettings &ps = StitchDoc->PrintSettings;
    ps.OrientationFormat = RadioButtonLandscape->isChecked() ? 1 : RadioButtonAuto->isChecked() ? 2 : 0;
    ps.LegendPosition = m_layout.position;
    // The controls go into the flag set for the current mode, and the other set is left untouched.
    StoreControlsToFlags(fsaveToJPEGs ? ps.SettingsForBitmap : ps.SettingsForPrinting);
    ps.BackStitchesSeparate = CheckBoxBackStitchesSeparate->isChecked();
    ps.BorderEnabled = CheckBoxBorder->isChecked();
    ps.PrintToJpg = fsaveToJPEGs;
    // Design-only output is always saved as on, whatever it was before.
    ps.ToBitmapDesignOnly = true;
    ps.DesignPageJpgSettings.ImageType = ComboImageTypeDesign->currentIndex();
    ps.DesignPageJpgSettings.JPEGQuality = UpDownJPEGQualityDesign->value();
    ps.PrintToFilePath = EPath->text();
    ps.PrinterName = chosenPrinterName();
    ps.UseRealGridInPrint = rbUseRealGrid->isChecked();
    ps.MysteryBackground = CheckBoxMysteryBackground->isChecked();
    ps.FrameMode = FFrameMode;
    // ApplyFrameMode runs after FrameMode is stored so that it sees the new value.
    ps.ApplyFrameMode();
    ps.LegendPicture = cbShowLegendPicture->isChecked();
    ps.ColoredSymbolsOnWhite = CheckBoxColoredSymbolsOnWhite->isChecked();
    ps.DesignFrameColor = int(m_frameColor.value & 0xFFFFFFu);
}

void TFPrintOptions::setSaveToJpegs(bool on)
{
    fsaveToJPEGs = on;
    {
        // The tab is switched with its signals blocked so tabChanged does not run again from
        // inside.
        QSignalBlocker block(PageControlPrintType);
        PageControlPrintType->setCurrentWidget(on ? TabSheetExport : TabSheetPrint);
    }
    if (!StitchDoc)
        return;
    TPrintSettings &ps = StitchDoc->PrintSettings;
    if (on) {
        // Only a switch made in the dialog stores the controls into the set being left. Without
        // one, the stored set is just loaded.
        if (FSaveToJpegsChanged) {
            StoreControlsToFlags(ps.SettingsForPrinting);
            FSaveToJpegsChanged = false;
        }
        LoadFlagsToControls(ps.SettingsForBitmap);
        RememberPrintingPages();
        enablePrinterControls(false);
        enableExportControls(true);
    } else {
        if (FSaveToJpegsChanged) {
            if (ps.ToBitmapDesignOnly)
                RestorePrintingPages();
            StoreControlsToFlags(ps.SettingsForBitmap);
            FSaveToJpegsChanged = false;
        }
        setPageBoxesEnabled(true);
        enablePrinterControls(true);
        enableExportControls(false);
        LoadFlagsToControls(ps.SettingsForPrinting);
    }
}

void TFPrintOptions::tabChanged(int index)
{
    if (!StitchDoc)
        return;
    // Setting the flag first makes setSaveToJpegs store the current controls into the set being
    // left.
    FSaveToJpegsChanged = true;
    // The export tab gives a design-only picture: all page boxes are cleared, Design is checked
    // and the boxes are locked. pageCheckBoxClicked runs a pass before the explicit recalc().
    if (PageControlPrintType->widget(index) == TabSheetExport) {
        if (!fsaveToJPEGs)
            setSaveToJpegs(true);
        StitchDoc->PrintSettings.ToBitmapDesignOnly = true;
        RememberPrintingPages();
        setPageBoxesCheckedSilently(false);
        CheckBoxDesign->setChecked(true);
        pageCheckBoxClicked(CheckBoxDesign);
        setPageBoxesEnabled(false);
        enableExportControls(true);
        recalc();
    } else {
        if (fsaveToJPEGs)
            setSaveToJpegs(false);
        // Going back to printing re-reads the printer, which also runs the layout pass.
        ComboPrinterChange();
    }
}

void TFPrintOptions::enablePrinterControls(bool on)
{
    // The printer controls and the file destination controls are always enabled the opposite way.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboPrinter, ButtonPrinterProp, RadioButtonPortrait,
                                                       RadioButtonLandscape, LPaperSize, LPrintAreaSize,
                                                       LPrintMargins, LStatus, LType, LLocation, LComment,
                                                       speUserPaperSizeX, speUserPaperSizeY, BitBtnSetPaperIndividual,
                                                       BitBtnSetPaperReset})
        w->setEnabled(on);
    for (QWidget *w : std::initializer_list<QWidget *>{EPath, EFileName, ButtonChangeDirectory})
        w->setEnabled(!on);
}

void TFPrintOptions::enableExportControls(bool on)
{
    ComboImageTypeDesign->setEnabled(on);
    // Quality can be set only for the first image type, and only while the export controls are
    // enabled.
    UpDownJPEGQualityDesign->setEnabled(on && ComboImageTypeDesign->currentIndex() == 0);
}

void TFPrintOptions::imageTypeChanged(int index)
{
    // The new type is stored at once, and the file name's extension follows it.
    if (StitchDoc)
        StitchDoc->PrintSettings.DesignPageJpgSettings.ImageType = index;
    UpDownJPEGQualityDesign->setEnabled(index == 0 && ComboImageTypeDesign->isEnabled());
    QString name = EFileName->text();
    // Everything from the last dot on is dropped before the combo's lowered text is appended; a
    // name without a dot keeps all its text.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    EFileName->setText(name + ComboImageTypeDesign->currentText().toLower());
}
