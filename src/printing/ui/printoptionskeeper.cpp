// "For Pattern Keeper": forces the page, legend and line settings that the
// pattern-viewer app reads and locks them; switching it off gives back what
// the user had.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "document/object/stitch.h"
#include "printing/ui/printoptionsform.h"

namespace {

// Forces a fixed set of print settings for the pattern-keeper legend, locks the controls that hold
// them, and restores the earlier values when the mode is switched off. keeperBoxes gives one fixed
// list of check boxes, which both directions use by position. SetPatternKeeperMode saves the grid
// line colours, banner switches, legend position, box states, frame flags, grid line steps and
// border into m_keeperBackup before overwriting them, and reads them back on the way out.
// patternKeeperClicked wraps it, disabling the export tab while the mode is on and making the
// single layout pass afterwards.
QList<QCheckBox *> keeperBoxes(TFPrintOptions &d)
{
    // The order matters: the backup stores one bool per entry in this order, and the restore loop
    // matches them back by index.
    return {d.cbSimpleLegend,          d.cbKeyWithNames,          d.cbSeparateSymbolsLegend,
            d.CheckBoxTitle,           d.CheckBoxDesign,          d.CheckBoxLegend,
            d.CheckBoxLabels,          d.CheckBoxInfo,            d.CheckBoxContents,
            d.CheckBoxColorSeriesMap,  d.CheckBoxStitchList,      d.CheckBoxPrintGrid,
            d.CheckBoxBorder,          d.cbDesignWithTitleCom,    d.CheckBoxPageNumbers,
            d.CheckBoxLabelNames,      d.CheckBoxPrintSymbols,    d.CheckBoxPrintSymbolVariants,
            d.CheckBoxBackStitches,    d.CheckBoxRhodes,          d.CheckBoxBackSymbol,
            d.CheckBoxBackStitchesSeparate, d.CheckBoxMysteryBackground, d.cbShowLegendPicture,
            d.CheckBoxColoredSymbolsOnWhite};
}

}  // namespace

// Needs a loaded StitchDoc and does nothing without one. It does no layout pass itself;
// patternKeeperClicked calls recalc() once it returns.
void TFPrintOptions::SetPatternKeeperMode(bool on)
{
    if (!StitchDoc)
        return;
    TPrintSettings &ps = StitchDoc->PrintSettings;
    const QList<QCheckBox *> boxes = keeperBoxes(*this);
    // Every box in the list, the three legend-position radios and all frame radios are disabled
    // while the mode is on and enabled again when it ends.
    QList<QWidget *> locked;
    for (QCheckBox *b : boxes)
        locked << b;
    locked << RadioButtonLegendSeparate << RadioButtonLegendBotom << RadioButtonLegendRight;
    for (QRadioButton *r : FrameRadios)
        locked << r;
    m_loading = true;  // one layout pass at the end, not one per control
    if (on) {
        KeeperBackup &b = m_keeperBackup;
        b.thin = StitchDoc->GridPrintThinLineColor();
        b.medium = StitchDoc->GridPrintMediumLineColor();
        b.thick = StitchDoc->GridPrintThickLineColor();
        b.switches = {ps.LogoEnabled, ps.BannerHeaderEnabled, ps.BannerFooterEnabled, ps.BannerFooterDesignEnabled,
                      ps.BannerHeaderDesignEnabled};
        // All three radio states are kept so the restore can re-check the first one that was on.
        // If none was on, as with a stored top or left position, the restore changes neither the
        // radios nor m_layout.position.
        b.separate = RadioButtonLegendSeparate->isChecked();
        b.bottom = RadioButtonLegendBotom->isChecked();
        b.right = RadioButtonLegendRight->isChecked();
        b.position = m_layout.position;
        b.checks.clear();
        for (QCheckBox *c : boxes)
            b.checks << c->isChecked();
        b.lines = ps.PrinterGridLines;
        b.border = ps.inlineBorder;
        b.printRuler = FPrintRuler;
        b.designFrame = FDesignFrame;
        b.rulerEveryPage = FShowRulerOnEvryPage;
        // Kept with the other settings, but the mode never changes the
        // design's own cell shape, so there is nothing to give back.
        b.round = StitchDoc->DiamondShapeRoundDefault;

        StitchDoc->setGridPrintThinLineColor(TColor(0));
        StitchDoc->setGridPrintMediumLineColor(TColor(0));
        StitchDoc->setGridPrintThickLineColor(TColor(0));
        ps.LogoEnabled = ps.BannerHeaderEnabled = ps.BannerFooterEnabled = ps.BannerFooterDesignEnabled =
            ps.BannerHeaderDesignEnabled = false;
        RadioButtonLegendSeparate->setChecked(true);
        m_layout.position = pSeparate;
        // These seven boxes end up checked and every other box in the list is unchecked.
        const QList<QCheckBox *> checked = {cbKeyWithNames, CheckBoxDesign, CheckBoxLegend, CheckBoxPrintGrid,
                                            CheckBoxBorder, CheckBoxLabelNames, CheckBoxPrintSymbols};
        for (QCheckBox *c : boxes)
            c->setChecked(checked.contains(c));
        FPrintRuler = false;
        FDesignFrame = false;
        FShowRulerOnEvryPage = false;
        // Every grid line kind is drawn every 10 cells, and the page border is 5 mm on each side,
        // the value layoutFromControls passes on as borderMm.
        ps.PrinterGridLines.ThinLines = ps.PrinterGridLines.MediumLines = ps.PrinterGridLines.ThickLines = 10;
        ps.inlineBorder = TBorderRect{5, 5, 5, 5};
        // The controls are locked only after they have been set, so the forced values stay as set.
        for (QWidget *w : locked)
            w->setEnabled(false);
    } else {
        const KeeperBackup &b = m_keeperBackup;
        // The controls are unlocked first, so the restored values land on enabled controls.
        for (QWidget *w : locked)
            w->setEnabled(true);
        StitchDoc->setGridPrintThinLineColor(b.thin);
        StitchDoc->setGridPrintMediumLineColor(b.medium);
        StitchDoc->setGridPrintThickLineColor(b.thick);
        ps.LogoEnabled = b.switches[0];
        ps.BannerHeaderEnabled = b.switches[1];
        ps.BannerFooterEnabled = b.switches[2];
        ps.BannerFooterDesignEnabled = b.switches[3];
        ps.BannerHeaderDesignEnabled = b.switches[4];
        if (b.separate)
            RadioButtonLegendSeparate->setChecked(true), m_layout.position = pSeparate;
        else if (b.bottom)
            RadioButtonLegendBotom->setChecked(true), m_layout.position = pBottom;
        else if (b.right)
            RadioButtonLegendRight->setChecked(true), m_layout.position = pRight;
        // The loop is bounded by both sizes. A backup that was never filled has no entries, so no
        // box is changed.
        for (int i = 0; i < boxes.size() && i < b.checks.size(); ++i)
            boxes[i]->setChecked(b.checks[i]);
        FPrintRuler = b.printRuler;
        FDesignFrame = b.designFrame;
        FShowRulerOnEvryPage = b.rulerEveryPage;
        ps.PrinterGridLines = b.lines;
        ps.inlineBorder = b.border;
    }
    m_loading = false;
}

// The export tab is disabled before the settings are forced and enabled only after they are
// restored. Its tab in PageControlPrintType stays disabled for as long as the mode is on. The
// closing recalc() is the one layout pass for the whole change.
void TFPrintOptions::patternKeeperClicked(bool on)
{
    if (on)
        TabSheetExport->setEnabled(false);
    SetPatternKeeperMode(on);
    if (!on)
        TabSheetExport->setEnabled(true);
    PageControlPrintType->setTabEnabled(PageControlPrintType->indexOf(TabSheetExport), !on);
    recalc();
}
