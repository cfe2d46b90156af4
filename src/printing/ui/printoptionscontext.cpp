// What the print dialog hands its page renderers besides the layout: texts,
// the design's facts from the main window, the stitch steps list, the layout
// overview and the printer's paper.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainform.h"
#include "printing/layoutpreview.h"
#include "printing/pagepictures.h"
#include "printing/printcontext.h"
#include "printing/printergeometry.h"
#include "printing/ui/printerpagetarget.h"
#include "printing/ui/printoptionsform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Walks up the parent chain from the dialog's parent; a null dialog or no TFMain ancestor gives
// nullptr.
const TFMain *mainWindowOf(const QWidget *dialog)
{
    for (const QWidget *w = dialog ? dialog->parentWidget() : nullptr; w; w = w->parentWidget())
        if (const auto *m = qobject_cast<const TFMain *>(w))
            return m;
    return nullptr;
}

}  // namespace

// With a simple legend the steps never carry names, whatever the names box says.
bool TFPrintOptions::stepsWithNames() const
{
    // The steps name their colours the way the legend does.
    return !cbSimpleLegend->isChecked() && cbKeyWithNames->isChecked();
}

// Two cache slots, indexed by withNames. When there is no document or model, the slot stays
// unbuilt and an empty list is returned; building is tried again on the next call. The returned
// reference points into the dialog's own cache.
const QList<TStitchListItem> &TFPrintOptions::stitchSteps(bool withNames) const
{
    const int i = withNames ? 1 : 0;
    // The design cannot change while the dialog is open; build each list once per opening.
    if (!m_stepsBuilt[i] && StitchDoc && m_model) {
        m_steps[i] = BuildStitchStepsList(*StitchDoc, *m_model, withNames);
        m_stepsBuilt[i] = true;
    }
    return m_steps[i];
}

QImage TFPrintOptions::drawLayoutPreview(QSize size) const
{
    LayoutPreviewOptions v;
    // An invalid or empty size falls back to 300 x 200, the preview label's size.
    v.size = size.isValid() && !size.isEmpty() ? size : QSize(300, 200);
    // Printer margins are read only when printing; saving pictures leaves the options' default
    // margins.
    if (!fsaveToJPEGs && m_printer) {
        const PrinterPage page = PrinterPageOf(*m_printer);
        v.marginLeftMm = page.marginsMm.left();
        v.marginTopMm = page.marginsMm.top();
        v.marginRightMm = page.marginsMm.right();
        v.marginBottomMm = page.marginsMm.bottom();
    }
    if (StitchDoc) {
        const TPrintSettings &ps = StitchDoc->PrintSettings;
        // The logo counts only when it is enabled and has a positive height.
        v.logo = ps.LogoEnabled && m_layout.logoHeightMm > 0;
        v.bannerCentered = ps.BannerPositionCentered;
        const QSize header = DesignBannerSizePx(Preview, ps, itHeader);
        const QSize footer = DesignBannerSizePx(Preview, ps, itFooter);
        // A banner is shown when its size in pixels is not empty.
        v.headerBanner = !header.isEmpty();
        v.footerBanner = !footer.isEmpty();
        v.headerBannerWidthPx = header.width();
        v.headerBannerHeightPx = header.height();
        v.footerBannerWidthPx = footer.width();
        v.footerBannerHeightPx = footer.height();
    }
    return DrawLayoutPreview(Preview, m_layout, v);
}

void TFPrintOptions::fillPrintContext(PrintContext &ctx) const
{
    ctx.translate = [](const QString &text) { return TTranslationManagerVcl::Instance()->TranslateText(text); };
    ctx.realOnTitlePage = cbRealOnTitlePage->isChecked();
    ctx.cellFactorX = CellFactorX();
    ctx.cellFactorY = CellFactorY();
    // The list is cleared first, so without a main window it stays empty. originalPicture then
    // keeps its earlier value.
    ctx.designSizeLines.clear();
    if (const TFMain *main = mainWindowOf(this)) {
        QString l0, l1, l2, l3;
        main->GetDesignSizesInfo(l0, l1, l2, l3);
        ctx.designSizeLines = {l0, l1, l2, l3};
        ctx.originalPicture = main->OriginalDownsizedBitmap;
    }
    // The contents page prints the overview larger than the dialog shows it.
    ctx.layoutPreview = drawLayoutPreview(QSize(1200, 800));
    ctx.labelsWithNames = CheckBoxLabelNames->isChecked();
    // The steps are built, or taken from the cache, only when the stitch list page is selected.
    ctx.stitchSteps = CheckBoxStitchList->isChecked() ? stitchSteps(stepsWithNames()) : QList<TStitchListItem>();
    // A separate symbols legend is only possible with the full legend.
    ctx.separateSymbolsLegend = cbSeparateSymbolsLegend->isChecked() && !cbSimpleLegend->isChecked();
    if (fsaveToJPEGs) {
        // Labels on page pictures fill the picture itself.
        ctx.paperWidthMm = ctx.paperHeightMm = 0;
        ctx.printMarginLeftMm = ctx.printMarginTopMm = ctx.printMarginRightMm = ctx.printMarginBottomMm = 0;
    } else {
        // When printing, the paper and margins come from the printer's current page layout.
        const PrinterPage page = PrinterPageOf(*m_printer);
        ctx.paperWidthMm = page.paperWidthMm;
        ctx.paperHeightMm = page.paperHeightMm;
        ctx.printMarginLeftMm = page.marginsMm.left();
        ctx.printMarginTopMm = page.marginsMm.top();
        ctx.printMarginRightMm = page.marginsMm.right();
        ctx.printMarginBottomMm = page.marginsMm.bottom();
    }
}

void TFPrintOptions::ExportOtherPagesToo()
{
    // Without a document nothing changes, not even the controls.
    if (!StitchDoc)
        return;
    TPrintSettings &ps = StitchDoc->PrintSettings;
    ps.ToBitmapDesignOnly = false;
    setPageBoxesEnabled(true);
    RestorePrintingPages();
    enableExportControls(false);
    // The pictures take the other pages' picture type.
    QString name = EFileName->text();
    // Everything from the last dot on is cut, dot included, before the chosen picture type's text
    // is appended in lower case.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // qBound keeps a stored ImageType outside the combo's range on its first or last item.
    const int type = qBound(0, ps.OtherPagesJpgSettings.ImageType, ComboImageTypeDesign->count() - 1);
    EFileName->setText(name + ComboImageTypeDesign->itemText(type).toLower());
    CheckBoxTitle->setEnabled(true);
    recalc();
}
