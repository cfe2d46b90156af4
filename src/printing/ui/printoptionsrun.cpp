// The print dialog's layout, printer side and Print button.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "printing/exportsize.h"
#include "printing/printergeometry.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "printing/printunits.h"
#include "printing/ui/printerpagetarget.h"
#include "printing/ui/printinprogressform.h"
#include "printing/ui/printoptionsform.h"
#include "printing/ui/profileeditorform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Messages, the replace question and the progress window of one run.
class DialogHost : public PrintRunHost {
public:
    // Turns the print dialog's controls into layout and design-page options, keeps the page
    // preview and labels current, and runs a print or picture export. DialogHost supplies a run
    // with translation, messages, the replace question and the progress window, which it keeps in
    // the global FPrintInProgress. Execute resets the cached stitch steps and the used-colour list
    // before the modal loop. recalc() rebuilds m_layout through layoutFromControls, runs
    // Preview.calc and enables Print only when no problem comes back. ButtonPrintClick then packs
    // a PrintContext and PrintRunChoices, hands them to RunPrint with a printer target, or none
    // when exporting, and copies the run's results back into the dialog.
    explicit DialogHost(TFPrintOptions &dialog) : m_dialog(dialog) {}
    QString translate(const QString &text) const override
    {
        return TTranslationManagerVcl::Instance()->TranslateText(text);
    }
    void showMessage(const QString &text) override { printPrompts().message(&m_dialog, text); }
    bool confirmReplace(const QStringList &files) override
    {
        // At most ten file names are listed, with "..." added when there are more: for twelve
        // files the text has ten names and then "...".
        QString text = translate(QStringLiteral("These files exist already. Replace them?"));
        for (int i = 0; i < files.size() && i < 10; ++i)
            text += QLatin1Char('\n') + QDir::toNativeSeparators(files[i]);
        if (files.size() > 10)
            text += QStringLiteral("\n...");
        return printPrompts().question(&m_dialog, text);
    }
    void progressStart(int pages) override
    {
        if (!FPrintInProgress)
        {
            // The window is parented to the dialog's parent when there is one, otherwise to the
            // dialog itself, and it is created once and reused by later runs.
            FPrintInProgress = new TFPrintInProgress(m_dialog.parentWidget() ? m_dialog.parentWidget() : &m_dialog);
            // It dies with its parent; the global must not outlive it.
            QObject::connect(FPrintInProgress, &QObject::destroyed, [] { FPrintInProgress = nullptr; });
        }
        // With zero pages the range is still 0 to 1 rather than 0 to 0, which a QProgressBar would
        // show as a busy indicator.
        FPrintInProgress->ProgressPage->setRange(0, std::max(1, pages));
        FPrintInProgress->ProgressPage->setValue(0);
        FPrintInProgress->LabelPage->setText(TFPrintInProgress::PageText(0, pages));
        FPrintInProgress->ProgressBack->setValue(0);
        FPrintInProgress->LabelBack->clear();
        FPrintInProgress->show();
        FPrintInProgress->raise();
        // Lets the window paint before the run goes on without returning to the event loop.
        QApplication::processEvents();
    }
    void progressStep() override
    {
        // This and the following progress calls do nothing once the window is gone.
        if (FPrintInProgress)
            FPrintInProgress->Step();
    }
    void progressEnd() override
    {
        if (FPrintInProgress)
            FPrintInProgress->finish();
    }
    void progressWait() override
    {
        if (FPrintInProgress)
            QApplication::processEvents();
    }
    void subProgress(const QString &label, int done, int total) override
    {
        if (!FPrintInProgress)
            return;
        // An empty label ends the sub-task and resets the second bar and its text.
        if (label.isEmpty()) {
            FPrintInProgress->ProgressBack->setValue(0);
            FPrintInProgress->LabelBack->clear();
            return;
        }
        // A done count of 1 starts a new sub-task, which sets the bar's range and label. Every
        // call, the first included, moves the bar one step.
        if (done == 1) {
            FPrintInProgress->ProgressBack->setRange(0, std::max(1, total));
            FPrintInProgress->ProgressBack->setValue(0);
            FPrintInProgress->LabelBack->setText(label);
        }
        FPrintInProgress->StepSub();
    }

private:
    // Held by reference. The host lives only on the stack of ButtonPrintClick, inside the dialog's
    // lifetime.
    TFPrintOptions &m_dialog;
};

}  // namespace

// Both cached step lists are emptied so they are built again from the model now passed in. The
// used colours are filled only when a document is loaded. exec() blocks until the dialog closes.
void TFPrintOptions::Execute(DesignModel &model)
{
    m_model = &model;
    m_stepsBuilt[0] = m_stepsBuilt[1] = false;
    m_steps[0].clear();
    m_steps[1].clear();
    LoadColorSeriesFilter();
    PrintUsedColors.clear();
    if (StitchDoc)
        PrintUsedColors.Fill(*StitchDoc, model);
    exec();
}

// Needs a loaded StitchDoc, a model and, when printing, a printer; recalc() checks the first two
// before calling. It starts from the picture defaults and overrides them with the controls and the
// frame flags.
LayoutOptions TFPrintOptions::layoutFromControls() const
{
    LayoutOptions o = PictureLayoutOptions(*StitchDoc, *m_model);
    const TPrintSettings &ps = StitchDoc->PrintSettings;
    o.position = m_layout.position;
    o.design = CheckBoxDesign->isChecked();
    o.legend = CheckBoxLegend->isChecked();
    o.title = CheckBoxTitle->isChecked();
    o.stitchList = CheckBoxStitchList->isChecked();
    o.info = CheckBoxInfo->isChecked();
    o.contents = CheckBoxContents->isChecked();
    o.labels = CheckBoxLabels->isChecked();
    o.colorSeriesMap = CheckBoxColorSeriesMap->isChecked();
    o.pageNumbers = CheckBoxPageNumbers->isChecked();
    o.designWithTitleCom = cbDesignWithTitleCom->isChecked();
    o.simpleLegend = cbSimpleLegend->isChecked();
    o.keysWithNames = cbKeyWithNames->isChecked();
    o.backStitchesSeparate = CheckBoxBackStitchesSeparate->isChecked();
    o.border = CheckBoxBorder->isChecked();
    o.showLegendPicture = cbShowLegendPicture->isChecked();
    o.printRuler = FPrintRuler;
    o.rulerOnEveryPage = FShowRulerOnEvryPage;
    o.designFrame = FDesignFrame;
    // The pattern-keeper box may be missing here, and a null pointer counts as unchecked.
    o.patternKeeper = cbPatternKeeperLegend && cbPatternKeeperLegend->isChecked();
    o.cellFactorX = CellFactorX();
    o.cellFactorY = CellFactorY();
    o.headLines = DesignHeadLines(*StitchDoc, *m_model, o.cellFactorY);
    // A legend without its design goes on pages of its own, as the run will print it.
    if (o.legend && !o.design)
        o.position = pSeparate;
    // The legend lists exactly the colours the used-colour list holds.
    o.usedColors = int(PrintUsedColors.size());
    // Stitch steps are counted only when the stitch list page is on; otherwise the count is 0.
    o.stitchStepsEntries = o.stitchList ? int(stitchSteps(stepsWithNames()).size()) : 0;
    if (fsaveToJPEGs) {
        o.exportMode = true;
        // A stored dpi of zero or less means 300 dpi.
        o.dpi = ps.BitmapDpi > 0 ? ps.BitmapDpi : 300;
        if (ps.ToBitmapDesignOnly) {
            // A design grid that is not positive falls back to 2.54 mm. In design-only mode the
            // picture size is then fitted to the design.
            o.jpegGrid100 =
                printunits::GetPrintGridPx100(StitchDoc->designGrid > 0 ? StitchDoc->designGrid : 2.54, o.dpi);
            fitExportSizeToDesign(o);
        }
    } else {
        o.exportMode = false;
        // The page size in pixels and the dpi come from the printable area of the current printer.
        const PrinterPage page = PrinterPageOf(*m_printer);
        o.printerWidthPx = page.printableWidthPx;
        o.printerHeightPx = page.printableHeightPx;
        o.printerDpiX = o.printerDpiY = page.dpi;
        o.borderMm = ps.inlineBorder;
        o.thickLines = ps.PrinterGridLines.ThickLines;
        o.mediumLines = ps.PrinterGridLines.MediumLines;
        o.thinLines = ps.PrinterGridLines.ThinLines;
        // The fixed-grid default is used unless the real-grid radio is chosen, and a value that is
        // not positive becomes 2.54 mm.
        const double grid = rbUseRealGrid->isChecked() ? StitchDoc->designGrid : StitchDoc->GridSizeVmdPrintDefault;
        o.gridMm = grid > 0 ? grid : 2.54;
    }
    return o;
}

// The smallest picture that holds the design on one column of pages and
// on the wanted rows; the search runs full layout passes.
void TFPrintOptions::fitExportSizeToDesign(LayoutOptions &o) const
{
    TPrintSettings &ps = StitchDoc->PrintSettings;
    const QSize size = FitExportSizeToLayout(o, ps.BitmapGridLines.ThickLines);
    o.exportWidth = size.width();
    o.exportHeight = size.height();
    ps.DesignPageJpgSettings.JPEGWidth = size.width();
    ps.DesignPageJpgSettings.JPEGHeight = size.height();
    ps.DesignPageJpgSettings.JPEGGrid = o.jpegGrid100;
}

// Needs a loaded StitchDoc, and cbPatternKeeperLegend is read here without a null check.
DesignPageOptions TFPrintOptions::designPageFromControls() const
{
    DesignPageOptions d = PictureDesignPageOptions(*StitchDoc);
    d.exporting = fsaveToJPEGs;
    d.useColors = RadioColors->isChecked();
    d.printGrid = CheckBoxPrintGrid->isChecked();
    d.printSymbols = CheckBoxPrintSymbols->isChecked();
    d.printSymbolVariants = CheckBoxPrintSymbolVariants->isChecked();
    d.backStitches = CheckBoxBackStitches->isChecked();
    d.rhodes = CheckBoxRhodes->isChecked();
    d.backSymbol = CheckBoxBackSymbol->isChecked();
    d.cmyk = CheckBoxCMYK->isChecked();
    d.useSymbolBackgroundColors = rbUseSymbolBackgroundColors->isChecked();
    d.coloredSymbolsOnWhite = CheckBoxColoredSymbolsOnWhite->isChecked();
    d.mysteryBackground = CheckBoxMysteryBackground->isChecked();
    d.printRuler = FPrintRuler;
    d.designFrame = FDesignFrame;
    d.colorFrameMode = FColorFrameMode;
    d.designFrameColor = m_frameColor;
    d.designWithTitleCom = cbDesignWithTitleCom->isChecked();
    d.border = CheckBoxBorder->isChecked();
    d.pageNumbers = CheckBoxPageNumbers->isChecked();
    d.pageWord = TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Page"));
    d.seriesFilter = GetColorSeriesFilter();
    d.patternKeeper = cbPatternKeeperLegend->isChecked();
    return d;
}

void TFPrintOptions::updateExportLabels()
{
    const TPrintSettings &ps = StitchDoc->PrintSettings;
    const int dpi = ps.BitmapDpi > 0 ? ps.BitmapDpi : 300;
    const double gridPx = printunits::GetPrintGridPx(StitchDoc->designGrid, dpi);
    LabelGridInPixel->setText(QString::number(gridPx, 'f', 3) + QStringLiteral(" px"));
    QString mm = QString::number(StitchDoc->designGrid, 'f', 3) + QStringLiteral(" mm");
    // The fabric count is appended only when one is found for the grid, that is when it is
    // positive.
    if (const int ct = GetFabricCountOfGrid(StitchDoc->designGrid, false); ct > 0)
        mm += QStringLiteral(" (%1 ct)").arg(ct);
    LabelPxGridInMm->setText(mm);
    LabelPxPrintDpi->setText(QStringLiteral("%1 dpi").arg(dpi));
    // The flat cells of a knitting chart make a flatter design.
    const QSize design = DesignOnlyPictureSize(m_model->width(), m_model->height(), StitchDoc->designGrid,
                                               QSizeF(m_layout.cellFactorX, m_layout.cellFactorY), dpi);
    LabelBitmapPixelDesignSizeCalc->setText(tr0(QStringLiteral("Expected Design Size")) + QStringLiteral(": ") +
                                            QString::number(design.width() / double(dpi) * 25.4, 'f', 3) +
                                            QStringLiteral(" * ") +
                                            QString::number(design.height() / double(dpi) * 25.4, 'f', 3) +
                                            QStringLiteral(" mm"));
    // The shown size is the stored picture size. For a design-only export with a computed grid it
    // is replaced by that size scaled to the design's physical size.
    int w = ps.DesignPageJpgSettings.JPEGWidth, h = ps.DesignPageJpgSettings.JPEGHeight;
    // A design-only picture is the page scaled so that the design takes its
    // physical size: the sizes shown are the ones written.
    if (ps.ToBitmapDesignOnly && m_layout.exportMode && Preview.gridWidthPx > 0 && Preview.gridHeightPx > 0) {
        const QSize written = ScaledPictureSize(
            QSize(w, h), DesignOnlyPageScale(QSizeF(Preview.gridWidthPx, Preview.gridHeightPx), m_model->width(),
                                             m_model->height(), StitchDoc->designGrid,
                                             QSizeF(m_layout.cellFactorX, m_layout.cellFactorY), dpi));
        w = written.width();
        h = written.height();
    }
    LabelDesignSizePx->setText(tr0(QStringLiteral("Expected Bitmap Size")) + QStringLiteral(": %1 * %2 px").arg(w).arg(h));
    bool tooLarge = false;
    // MegapixelText reports through tooLarge, and the label turns red when it is set.
    LabelBitmapPixelDesignPageCalc->setText(MegapixelText(w, h, &tooLarge));
    LabelBitmapPixelDesignPageCalc->setStyleSheet(tooLarge ? QStringLiteral("color: red") : QString());
    // Page sizes are rounded up to whole millimetres: 1000 px at 300 dpi is 84.67 mm and is shown
    // as 85 mm.
    LabelBitmapPixelDesignPaperSizeCalc->setText(
        tr0(QStringLiteral("Expected Page Size")) +
        QStringLiteral(": %1 * %2 mm").arg(num::Ceil(w / double(dpi) * 25.4)).arg(num::Ceil(h / double(dpi) * 25.4)));
}

// Returns the layout problem, or an empty string when there is none. While loading, or without a
// document or model, it does no work and also returns empty. LoadSettings clears m_loading before
// it asks for its one pass.
QString TFPrintOptions::recalc()
{
    if (m_loading || !StitchDoc || !m_model)
        return QString();
    m_layout = layoutFromControls();
    const QString problem = Preview.calc(m_layout);
    // A failed layout leaves no preview image. A successful one is drawn at the preview widget's
    // size, or 300 by 200 when there is no widget.
    m_layoutPreview = problem.isEmpty() ? drawLayoutPreview(ImagePreview ? ImagePreview->size() : QSize(300, 200)) : QImage();
    showLayoutPreview();
    QString layoutText = problem.isEmpty()
                             ? tr0(QStringLiteral("Pages")) + QStringLiteral(": %1").arg(Preview.mypages.size())
                             : tr0(problem);
    // The legend's own problem is shown only under a successful layout with the legend on.
    if (problem.isEmpty() && m_layout.legend && !Preview.legendProblem.isEmpty())
        layoutText += QLatin1Char('\n') + tr0(Preview.legendProblem);
    LabelLayout->setText(layoutText);
    // A layout problem disables Print, and ButtonPrintClick checks again on its own.
    ButtonPrint->setEnabled(problem.isEmpty());
    if (fsaveToJPEGs)
        updateExportLabels();
    return problem;
}

// Ignored while settings are being loaded.
void TFPrintOptions::ComboPrinterChange()
{
    if (m_loading)
        return;
    const QString name = chosenPrinterName();
    // The PDF item switches the printer to PDF output at 300 dpi, and any other item selects that
    // native printer by name.
    if (name == pdfPrinterName()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(300);
    } else {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(name);
    }
    // Only the landscape radio gives landscape, so the automatic choice is set up as portrait
    // here.
    m_printer->setPageOrientation(RadioButtonLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // When no printer of that name is known, the type reads "PDF" and the status uses code 0.
    LType->setText(info.isNull() ? QStringLiteral("PDF") : info.makeAndModel());
    LLocation->setText(info.location());
    LComment->setText(info.description());
    LStatus->setText(TTranslationManagerVcl::Instance()->TranslateText(
        info.isNull() ? PrinterStatusText(0) : PrinterStatusText(PrinterStatusFlags(int(info.state())))));
    const PrinterPage page = PrinterPageOf(*m_printer);
    LPaperSize->setText(PaperSizeText(page));
    LPrintAreaSize->setText(PrintAreaText(page));
    LPrintMargins->setText(MarginsText(page));
    recalc();
}

// Without a document and a model, and on any layout problem, nothing is printed. The fresh
// recalc() also makes m_layout match the controls before it is copied into the context.
void TFPrintOptions::ButtonPrintClick()
{
    if (!StitchDoc || !m_model)
        return;
    if (!recalc().isEmpty())
        return;
    PrintContext ctx;
    ctx.layout = &Preview;
    ctx.doc = StitchDoc.get();
    ctx.model = m_model;
    ctx.options = m_layout;
    ctx.designPage = designPageFromControls();
    ctx.finalBitmap = DesignRasterImage(*m_model);
    ctx.printUsedColors = PrintUsedColors;
    fillPrintContext(ctx);

    PrintRunChoices c;
    c.exportPictures = fsaveToJPEGs;
    c.designFrame = FDesignFrame;
    c.design = CheckBoxDesign->isChecked();
    c.legend = CheckBoxLegend->isChecked();
    c.colorSeriesMap = CheckBoxColorSeriesMap->isChecked();
    c.stitchList = CheckBoxStitchList->isChecked();
    c.labels = CheckBoxLabels->isChecked();
    c.contents = CheckBoxContents->isChecked();
    c.backStitchesSeparate = CheckBoxBackStitchesSeparate->isChecked();
    c.folder = EPath->text();
    c.fileNamePattern = EFileName->text();
    c.messageFileNameNotValid = tr0(MessageFilenamenotValid);
    c.messageFolderNotValid = tr0(MessageFoldernamenotValid);
    c.jobTitle = QFileInfo(StitchDoc->filename()).fileName();

    DialogHost host(*this);
    // Refused before the PDF file is asked for: nothing would be written.
    if (DesignFrameRefused(ctx, c, host))
        return;
    // Only printing gets a page target. An export passes a null target to the run.
    std::unique_ptr<PrinterPageTarget> target;
    if (!fsaveToJPEGs) {
        if (chosenPrinterName() == pdfPrinterName()) {
            // The proposed PDF sits next to the design with the same base name: /work/rose.abc
            // proposes /work/rose.pdf. An unsaved design proposes nothing, and an empty answer
            // from the file dialog cancels the print.
            const QString proposed = StitchDoc->filename().isEmpty()
                                         ? QString()
                                         : QFileInfo(StitchDoc->filename()).absoluteDir().filePath(
                                               QFileInfo(StitchDoc->filename()).completeBaseName() + QStringLiteral(".pdf"));
            const QString file = printPrompts().pdfFile(this, proposed);
            if (file.isEmpty())
                return;
            m_printer->setOutputFileName(file);
        }
        target = std::make_unique<PrinterPageTarget>(*m_printer);
    }
    // The dialog is disabled for the whole run so its controls cannot start another run or change
    // options mid-run.
    setEnabled(false);
    RunPrint(ctx, c, host, target.get());
    // The target is released before the run's results are read back and the dialog is enabled
    // again.
    target.reset();
    // The run may move the legend and fills in totals and the used colours, which the dialog keeps
    // for the next layout and run.
    m_layout.position = ctx.options.position;
    FSumLength = ctx.sumLength;
    FSumPixel = ctx.sumPixel;
    PrintUsedColors = ctx.printUsedColors;
    setEnabled(true);
}

void InstallPrintCommands()
{
    // The dialog is created on first use with the main window as parent and reused after that.
    // Nothing happens without a loaded document.
    RegisterMainCommand(QStringLiteral("MenuPrint"), [](TFMain &window) {
        if (!StitchDoc)
            return;
        if (!FPrintOptions)
            FPrintOptions = new TFPrintOptions(&window);
        FPrintOptions->Execute(window.design());
    });
    InstallProfileCommands();
}
