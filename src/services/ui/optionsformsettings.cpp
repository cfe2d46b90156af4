// The general settings dialog: loading, applying, defaults, style and pictures.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

#include "document/base/boundedpicture.h"
#include "document/object/documentobserver.h"
#include "document/base/numeric.h"
#include "document/palettes/palettecatalogue.h"
#include "document/settings/datafolders.h"
#include "document/object/stitch.h"
#include "document/base/utils.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/visualstyle.h"


namespace {

// Parses the trimmed text as a base-10 int. Empty, non-numeric or overflowing text returns old, so
// a badly typed field leaves its setting unchanged. For example, " 12 " gives 12, while "12a"
// gives old.
int textInt(const QLineEdit *e, int old)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok, 10);
    return ok ? v : old;
}

void setInt(QLineEdit *e, int v) { e->setText(QString::number(v)); }

// These helpers assume the group box holds one QButtonGroup whose button ids are the item indices.
QButtonGroup *buttonsOf(QGroupBox *g) { return g->findChild<QButtonGroup *>(); }

// The chosen item, or the old value when none is chosen.
int checkedIndex(QGroupBox *g, int old)
{
    // checkedId is -1 when no button in the group is checked.
    const int id = buttonsOf(g)->checkedId();
    return id >= 0 ? id : old;
}

// When no button has the given id, the current choice is cleared instead. Exclusivity is switched
// off for that step, because an exclusive group does not let its checked button be unchecked.
void setChecked(QGroupBox *g, int index)
{
    QButtonGroup *b = buttonsOf(g);
    if (QAbstractButton *button = b->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton *current = b->checkedButton()) {
        b->setExclusive(false);
        current->setChecked(false);
        b->setExclusive(true);
    }
}

QString ts(const char *text) { return TTranslationManagerVcl::Instance()->TranslateText(QString::fromUtf8(text)); }

// Rounds millimetres to the precision each spin box shows, so values are compared as the user sees
// them. For example, 2.546 gives 255 hundredths, and 3.46 gives 35 tenths.
int gridPosition(double mm) { return int(num::Round(mm * 100.0)); }
int presetPosition(double mm) { return int(num::Round(mm * 10.0)); }

}  // namespace

void TFOptions::EPathChange()
{
    // Elides the middle of the path to the label's width, with a minimum of 40 px. The full path
    // goes in the tooltip.
    LPath->setText(LPath->fontMetrics().elidedText(EPath->text(), Qt::ElideMiddle, qMax(40, LPath->width())));
    LPath->setToolTip(EPath->text());
}

void TFOptions::EditDpiChange()
{
    // Converts dots per inch to pixels per millimetre using 25.4 mm per inch. For example, 300 dpi
    // shows "(=11.81 px/mm)".
    LabelDpiInMm->setText(QStringLiteral("(=") + QString::number(EditDpi->value() / 25.4, 'f', 2) +
                          QStringLiteral(" px/mm)"));
}

void TFOptions::LoadSettings()
{
    TStitch &d = *StitchDoc;
    const TPrintSettings &p = d.PrintSettings;

    ComboPalette->clear();
    ComboPalette->addItems(GetListOfAvailablePalettes(d.PalettesFolders()));
    // findText gives -1 when the default palette is not in the list, which leaves the combo with
    // no current item.
    ComboPalette->setCurrentIndex(ComboPalette->findText(d.defaultPalette));
    // The symbol set names are the keys of characters(), sorted case-insensitively.
    QStringList sets;
    for (const auto &entry : d.characters())
        sets << entry.first;
    sets.sort(Qt::CaseInsensitive);
    ComboSymbols->clear();
    ComboSymbols->addItems(sets);
    ComboSymbols->setCurrentIndex(ComboSymbols->findText(d.defaultCharacters));

    // The folder motifs are written to and read from first, where a user
    // backing them up finds them (the shipped library is only read).
    EPath->setText(QDir::toNativeSeparators(d.LibraryFolders().user));
    EPathChange();

    // Integer settings are shown as text. ApplySettings reads them back with textInt.
    setInt(EThickLines, p.PrinterGridLines.ThickLines);
    setInt(eMediumLines, p.PrinterGridLines.MediumLines);
    setInt(EThinLines, p.PrinterGridLines.ThinLines);
    setInt(EThickLineBmp, p.BitmapGridLines.ThickLines);
    setInt(eMediumLinesBmp, p.BitmapGridLines.MediumLines);
    setInt(EThinLinesBmp, p.BitmapGridLines.ThinLines);
    EditDpi->setValue(p.BitmapDpi);
    // Called directly so the px/mm label matches the value just loaded.
    EditDpiChange();
    EditSymbolBwLevel->setValue(d.BwDecisionLevel);
    setInt(EBackStitchLine, p.backstitchLines);
    setInt(ESymboleSize, p.symbolSize);
    EFrameMm->setValue(p.FrameMm);
    setInt(BrdOtherTopEdit, p.inlineBorder.Top);
    setInt(BrdOtherLeftEdit, p.inlineBorder.Left);
    setInt(BrdOtherRightEdit, p.inlineBorder.Right);
    setInt(BrdOtherBottomEdit, p.inlineBorder.Bottom);
    setInt(BrdBitmapTopEdit, p.inlineBorderBitmap.Top);
    setInt(BrdBitmapLeftEdit, p.inlineBorderBitmap.Left);
    setInt(BrdBitmapRightEdit, p.inlineBorderBitmap.Right);
    setInt(BrdBitmapBottomEdit, p.inlineBorderBitmap.Bottom);
    setInt(EBorderTop, p.inlineBorderDesign.Top);
    setInt(EBorderLeft, p.inlineBorderDesign.Left);
    setInt(EBorderRight, p.inlineBorderDesign.Right);
    setInt(EBorderBottom, p.inlineBorderDesign.Bottom);
    setInt(LegendSymbolEdit, p.LegendSymbolSize);
    setInt(EditDistance, p.LegendDistance);
    setInt(EPrintTop, p.PrintPosTop);
    setInt(EPrintLeft, p.PrintPosLeft);
    setInt(EditPrntJpegTop, p.PrintJpgPosTop);
    setInt(EditPrntJpegLeft, p.PrintJpgPosLeft);

    CheckAllowQuarterOverCross->setChecked(AllowQuarterOverCross);
    CheckCheckForUpdates->setChecked(d.checkForUpdates);
    SetRichEditText(*m_bookInfo, p.BookInfo);
    // Cleared after loading, so that ApplySettings can tell whether the user edited the book info.
    m_bookInfo->setModified(false);
    EditTitleHead->setText(p.TitlePageHeader);
    EditDefTitle->setText(d.DefaultTitle);
    // The subtitle is shown translated, and ApplySettings stores the shown text back.
    EditSubTitle->setText(TTranslationManagerVcl::Instance()->TranslateText(d.SubTitle));
    EditOpenAiKey->setText(d.OpenAiKey);
    setInt(EditLabelGridHor, p.LabelGridHor);
    setInt(EditLabelGridVert, p.LabelGridVert);
    setInt(EditLabelBorderLeft, p.LabelBorderLeft);
    setInt(EditLabelBorderTop, p.LabelBorderTop);
    setInt(EditLabelBorderRight, p.LabelBorderRight);
    setInt(EditLabelBorderBottom, p.LabelBorderBottom);
    setInt(EditLabelWidth, p.LabelWidth);
    setInt(EditLabelHeight, p.LabelHeight);
    setInt(EditLabelVertAdjust, p.LabelVertAdjust);
    EditUrl->setText(p.Url);
    setInt(EBagsSize, d.BagSize);
    setChecked(rgColorNamesLanguage, d.ColorNameLanguage);
    setChecked(rgLegendSortScheme, d.LegendSortScheme);

    // Seeded with the exact stored size, which ApplySettings keeps while a fabric count stays
    // chosen.
    TempNewGrid = d.GridSizeDefault;
    EditGridSizeDefault->setValue(gridPosition(d.GridSizeDefault) / 100.0);
    // When the stored size matches a fabric count, the unit combo selects the item whose data is
    // that count. A count of 0, or a count not found (-1), selects index 0, which is millimetres.
    // The spin box is editable only in millimetre mode.
    const int count = GetFabricCountOfGrid(d.GridSizeDefault, false);
    const int unit = count ? cbUnitMmCt->findData(count) : 0;
    cbUnitMmCt->setCurrentIndex(qMax(0, unit));
    EditGridSizeDefault->setEnabled(cbUnitMmCt->currentIndex() == 0);
    EditGridSizeVmdPrintDefault->setValue(presetPosition(d.GridSizeVmdPrintDefault) / 10.0);

    setChecked(RadioGroupChrMapping, d.CharMapping() == cmDynamic ? 1 : 0);
    paintShape(ShapeGridlinesClr, d.GridLinesColor());
    paintShape(ShapeGrid10LineClr, d.Grid10LineColor());
    paintShape(ShapeGridPrintThinLineClr, d.GridPrintThinLineColor());
    paintShape(ShapeGridPrintMediumLineClr, d.GridPrintMediumLineColor());
    paintShape(ShapeGridPrintThickLineClr, d.GridPrintThickLineColor());

    // Both radios are set explicitly, so exactly one of them ends up checked.
    rbBannerCenter->setChecked(p.BannerPositionCentered);
    rbBannerLeft->setChecked(!p.BannerPositionCentered);
    BannerDesHeadEnblCheckBox->setChecked(p.BannerHeaderDesignEnabled);
    BannerDesFootEnblCheckBox->setChecked(p.BannerFooterDesignEnabled);
    BannerHeadEnblCheckBox->setChecked(p.BannerHeaderEnabled);
    BannerFootEnblCheckBox->setChecked(p.BannerFooterEnabled);
    LogoEnblCheckBox->setChecked(p.LogoEnabled);
    setInt(ELogoHeight, p.LogoHeight);
    setInt(BannerWidthEdit, p.BannerWidth);

    for (const PictureSlot &slot : m_pictures)
        showPicture(slot);

    EditCopyright->setText(p.CopyRightText);
    rbShapeRound->setChecked(d.DiamondShapeRoundDefault);
    rbShapeSquare->setChecked(!d.DiamondShapeRoundDefault);
}

void TFOptions::ApplySettings()
{
    TStitch &d = *StitchDoc;
    TPrintSettings &p = d.PrintSettings;

    d.defaultPalette = ComboPalette->currentText();
    d.defaultCharacters = ComboSymbols->currentText();
    d.DefaultTitle = EditDefTitle->text();
    // A document with no title takes the new default title, and the window caption is refreshed to
    // show it.
    if (d.Title.isEmpty()) {
        d.Title = d.DefaultTitle;
        documentObserver()->setFormCaption();
    }
    d.SubTitle = EditSubTitle->text();
    d.OpenAiKey = EditOpenAiKey->text();

    // Each field falls back to its current setting when its text does not parse.
    p.PrinterGridLines.ThickLines = textInt(EThickLines, p.PrinterGridLines.ThickLines);
    p.PrinterGridLines.MediumLines = textInt(eMediumLines, p.PrinterGridLines.MediumLines);
    p.PrinterGridLines.ThinLines = textInt(EThinLines, p.PrinterGridLines.ThinLines);
    p.BitmapGridLines.ThickLines = textInt(EThickLineBmp, p.BitmapGridLines.ThickLines);
    p.BitmapGridLines.MediumLines = textInt(eMediumLinesBmp, p.BitmapGridLines.MediumLines);
    p.BitmapGridLines.ThinLines = textInt(EThinLinesBmp, p.BitmapGridLines.ThinLines);
    p.BitmapDpi = EditDpi->value();
    d.BwDecisionLevel = EditSymbolBwLevel->value();
    p.backstitchLines = textInt(EBackStitchLine, p.backstitchLines);
    p.symbolSize = textInt(ESymboleSize, p.symbolSize);
    p.LegendSymbolSize = textInt(LegendSymbolEdit, p.LegendSymbolSize);
    p.FrameMm = EFrameMm->value();

    p.inlineBorder.Left = textInt(BrdOtherLeftEdit, p.inlineBorder.Left);
    p.inlineBorder.Top = textInt(BrdOtherTopEdit, p.inlineBorder.Top);
    p.inlineBorder.Right = textInt(BrdOtherRightEdit, p.inlineBorder.Right);
    p.inlineBorder.Bottom = textInt(BrdOtherBottomEdit, p.inlineBorder.Bottom);
    p.inlineBorderDesign.Top = textInt(EBorderTop, p.inlineBorderDesign.Top);
    p.inlineBorderDesign.Right = textInt(EBorderRight, p.inlineBorderDesign.Right);
    p.inlineBorderDesign.Bottom = textInt(EBorderBottom, p.inlineBorderDesign.Bottom);
    p.inlineBorderDesign.Left = textInt(EBorderLeft, p.inlineBorderDesign.Left);
    p.inlineBorderBitmap.Left = textInt(BrdBitmapLeftEdit, p.inlineBorderBitmap.Left);
    p.inlineBorderBitmap.Top = textInt(BrdBitmapTopEdit, p.inlineBorderBitmap.Top);
    p.inlineBorderBitmap.Right = textInt(BrdBitmapRightEdit, p.inlineBorderBitmap.Right);
    p.inlineBorderBitmap.Bottom = textInt(BrdBitmapBottomEdit, p.inlineBorderBitmap.Bottom);

    p.LabelGridHor = textInt(EditLabelGridHor, p.LabelGridHor);
    p.LabelGridVert = textInt(EditLabelGridVert, p.LabelGridVert);
    p.LabelBorderLeft = textInt(EditLabelBorderLeft, p.LabelBorderLeft);
    p.LabelBorderTop = textInt(EditLabelBorderTop, p.LabelBorderTop);
    p.LabelBorderRight = textInt(EditLabelBorderRight, p.LabelBorderRight);
    p.LabelBorderBottom = textInt(EditLabelBorderBottom, p.LabelBorderBottom);
    p.LabelWidth = textInt(EditLabelWidth, p.LabelWidth);
    p.LabelHeight = textInt(EditLabelHeight, p.LabelHeight);
    p.LabelVertAdjust = textInt(EditLabelVertAdjust, p.LabelVertAdjust);
    // The quarter-over-cross setting is a global, not a member of the document.
    AllowQuarterOverCross = CheckAllowQuarterOverCross->isChecked();
    d.checkForUpdates = CheckCheckForUpdates->isChecked();
    // The editor's HTML differs from what was loaded even when nothing was
    // typed, so the book info is taken back only when it was edited.
    if (m_bookInfo->isModified())
        p.BookInfo = m_bookInfo->isEmpty() ? QString() : GetRichEditText(*m_bookInfo);
    p.TitlePageHeader = EditTitleHead->text();
    // Left as shown, the setting stays as it was (it may name no folder of
    // the user's own, and then follows the user's data folder).
    if (!SameFolder(ExpandHomeFolder(EPath->text()), d.LibraryFolders().user))
        d.libraryPath = EPath->text();

    p.PrintPosTop = textInt(EPrintTop, p.PrintPosTop);
    p.PrintPosLeft = textInt(EPrintLeft, p.PrintPosLeft);
    p.PrintJpgPosTop = textInt(EditPrntJpegTop, p.PrintJpgPosTop);
    p.PrintJpgPosLeft = textInt(EditPrntJpegLeft, p.PrintJpgPosLeft);
    d.BagSize = textInt(EBagsSize, d.BagSize);
    // checkedIndex keeps the old value when no button is checked.
    d.ColorNameLanguage = checkedIndex(rgColorNamesLanguage, d.ColorNameLanguage);

    // A size shown unchanged keeps its exact stored value (it may carry more
    // decimals than the field shows).
    if (cbUnitMmCt->currentIndex() > 0)
        d.GridSizeDefault = TempNewGrid;
    else if (gridPosition(EditGridSizeDefault->value()) != gridPosition(d.GridSizeDefault) ||
             GetFabricCountOfGrid(d.GridSizeDefault, false) != 0)
        d.GridSizeDefault = gridPosition(EditGridSizeDefault->value()) / 100.0;
    // Applies the same rule as the grid size, in tenths. For example, a stored 3.46 shown as 3.5
    // (35 = 35) is kept.
    if (presetPosition(EditGridSizeVmdPrintDefault->value()) != presetPosition(d.GridSizeVmdPrintDefault))
        d.GridSizeVmdPrintDefault = presetPosition(EditGridSizeVmdPrintDefault->value()) / 10.0;

    p.LegendDistance = textInt(EditDistance, p.LegendDistance);
    // The current mapping, as 1 or 0, is the fallback when nothing is checked. The result is then
    // mapped back to the enum.
    d.setCharMapping(checkedIndex(RadioGroupChrMapping, d.CharMapping() == cmDynamic ? 1 : 0) == 1 ? cmDynamic
                                                                                                 : cmByPalette);
    d.LegendSortScheme = checkedIndex(rgLegendSortScheme, d.LegendSortScheme);
    p.Url = EditUrl->text();

    // Activates the chosen style, which may fall back to another one. The document stores the name
    // that is actually active.
    setStyleName(ComboBoxStyles->currentText());
    d.Style = newStyleName;

    p.LogoHeight = textInt(ELogoHeight, p.LogoHeight);
    p.BannerWidth = textInt(BannerWidthEdit, p.BannerWidth);
    p.LogoEnabled = LogoEnblCheckBox->isChecked();
    p.BannerHeaderEnabled = BannerHeadEnblCheckBox->isChecked();
    p.BannerFooterEnabled = BannerFootEnblCheckBox->isChecked();
    p.BannerFooterDesignEnabled = BannerDesFootEnblCheckBox->isChecked();
    p.BannerHeaderDesignEnabled = BannerDesHeadEnblCheckBox->isChecked();
    p.BannerPositionCentered = rbBannerCenter->isChecked();
    p.CopyRightText = EditCopyright->text();
    d.DiamondShapeRoundDefault = rbShapeRound->isChecked();
}

void TFOptions::cbUnitMmCtChange()
{
    // A positive count on an item other than the first sets the size from that count. The size is
    // shown rounded to hundredths, kept exactly in TempNewGrid, and the box is locked. Any other
    // choice returns to millimetres at 3.0.
    const int count = cbUnitMmCt->currentData().toInt();
    if (cbUnitMmCt->currentIndex() > 0 && count > 0) {
        const double size = GetGridOfFabricCount(count, false);
        EditGridSizeDefault->setEnabled(false);
        EditGridSizeDefault->setValue(gridPosition(size) / 100.0);
        TempNewGrid = size;
    } else {
        EditGridSizeDefault->setEnabled(true);
        EditGridSizeDefault->setValue(3.0);
        TempNewGrid = 3.0;
    }
}

// Refills the widgets only; stored settings change when ApplySettings runs. The palette, symbols,
// path, pictures, banners and style keep what the widgets show.
void TFOptions::ButtonDefaultClick()
{
    TStitch &d = *StitchDoc;
    // Pairs of (field, default value). Border defaults are 16 for top and bottom and 10 for left
    // and right.
    for (auto [edit, v] : {std::pair{EBorderTop, 16}, {EBorderLeft, 10}, {EBorderBottom, 16}, {EBorderRight, 10},
                           {BrdOtherTopEdit, 16}, {BrdOtherLeftEdit, 10}, {BrdOtherBottomEdit, 16},
                           {BrdOtherRightEdit, 10}, {BrdBitmapTopEdit, 16}, {BrdBitmapLeftEdit, 10},
                           {BrdBitmapBottomEdit, 16}, {BrdBitmapRightEdit, 10}, {EThickLines, 25}, {eMediumLines, 10},
                           {EThinLines, 10}, {EThickLineBmp, 4}, {eMediumLinesBmp, 2}, {EThinLinesBmp, 1},
                           {EBackStitchLine, 60}, {ESymboleSize, 100}, {EPrintTop, 0}, {EPrintLeft, 0},
                           {EBagsSize, 200}, {EditDistance, 5}, {LegendSymbolEdit, 5}, {EditPrntJpegTop, 2},
                           {EditPrntJpegLeft, 0}, {EditLabelGridHor, 8}, {EditLabelGridVert, 12},
                           {EditLabelBorderLeft, 260}, {EditLabelBorderTop, 240}, {EditLabelBorderRight, 260},
                           {EditLabelBorderBottom, 240}, {EditLabelWidth, 200}, {EditLabelHeight, 200},
                           {EditLabelVertAdjust, 0}})
        setInt(edit, v);
    EditDpi->setValue(300);
    EFrameMm->setValue(35);
    EditSymbolBwLevel->setValue(0);

    // The grid colours take effect at once, as a colour chosen by hand does.
    d.setGridPrintThinLineColor(TColor(0x000000));
    d.setGridPrintMediumLineColor(TColor(0x000000));
    d.setGridPrintThickLineColor(TColor(0x000000));
    d.setGridLinesColor(TColor(0xC0C0C0));
    d.setGrid10LineColor(TColor(0x808080));
    paintShape(ShapeGridPrintThinLineClr, d.GridPrintThinLineColor());
    paintShape(ShapeGridPrintMediumLineClr, d.GridPrintMediumLineColor());
    paintShape(ShapeGridPrintThickLineClr, d.GridPrintThickLineColor());
    paintShape(ShapeGridlinesClr, d.GridLinesColor());
    paintShape(ShapeGrid10LineClr, d.Grid10LineColor());

    // Returns to millimetre mode at 3.0 and keeps TempNewGrid in step, as cbUnitMmCtChange does.
    cbUnitMmCt->setCurrentIndex(0);
    EditGridSizeDefault->setEnabled(true);
    EditGridSizeDefault->setValue(3.0);
    TempNewGrid = 3.0;
    EditGridSizeVmdPrintDefault->setValue(3.5);
    CheckCheckForUpdates->setChecked(true);
    CheckAllowQuarterOverCross->setChecked(false);
    // The default subtitle is passed through translation.
    EditSubTitle->setText(ts("Created with BRANDEL Velmora"));
    // Id 0 selects mapping by palette and the first legend sort scheme.
    setChecked(RadioGroupChrMapping, 0);
    setChecked(rgLegendSortScheme, 0);
}

// An empty name means "Windows". The combo selects the last case-insensitive match, or none (-1).
// The style is activated only when it differs from the active one. If activation fails, the
// previously active style is restored and reselected. For example, with A active, asking for B
// when B fails leaves newStyleName as A.
void TFOptions::setStyleName(const QString &name)
{
    const QString wanted = name.isEmpty() ? QStringLiteral("Windows") : name;
    auto select = [this](const QString &n) {
        int index = -1;
        for (int i = 0; i < ComboBoxStyles->count(); ++i)
            if (ComboBoxStyles->itemText(i).compare(n, Qt::CaseInsensitive) == 0)
                index = i;
        ComboBoxStyles->setCurrentIndex(index);
    };
    newStyleName = wanted;
    select(wanted);
    QString fallback = QStringLiteral("Windows");
    bool ok = true;
    if (visualstyle::ActiveStyleName().compare(wanted, Qt::CaseInsensitive) != 0) {
        fallback = visualstyle::ActiveStyleName();
        ok = visualstyle::SetActiveStyle(wanted);
    }
    if (!ok) {
        newStyleName = fallback;
        select(fallback);
        visualstyle::SetActiveStyle(fallback);
    }
}

void TFOptions::pickColor(QFrame *shape, const std::function<TColor()> &get, const std::function<void(TColor)> &set)
{
    const TColor old = get();
    // A nullopt answer means cancelled, and then nothing changes. Only the red, green and blue
    // channels are passed through.
    if (const std::optional<QColor> c = ChooseColor(QColor(old.red(), old.green(), old.blue()))) {
        set(TColor::fromRgb(c->red(), c->green(), c->blue()));
        paintShape(shape, get());
    }
}

void TFOptions::showPicture(const PictureSlot &slot)
{
    QImage img;
    // Fills img for this slot's kind and page. A null image clears the label.
    StitchDoc->PrintSettings.AssignBannerImage(&img, slot.kind, slot.designPage);
    if (img.isNull()) {
        slot.image->clear();
        return;
    }
    // Scaled to the label size minus 4 px in each dimension, keeping the aspect ratio.
    slot.image->setPixmap(QPixmap::fromImage(
        img.scaled(slot.image->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFOptions::ChoosePictureSetting(const PictureSlot &slot)
{
    // An unset seam or an empty name counts as cancelled.
    const QString file = ChoosePictureFile ? ChoosePictureFile() : QString();
    if (file.isEmpty())
        return;
    // A picture that cannot be read is not taken into the settings.
    const boundedpicture::Result read = boundedpicture::ReadFile(file);
    if (!read.ok()) {
        ShowError(QStringLiteral("%1: %2").arg(file, TTranslationManagerVcl::Instance()->TranslateText(read.error)));
        return;
    }
    // The path is written to the settings at once, without waiting for ApplySettings.
    StitchDoc->PrintSettings.*(slot.fileName) = file;
    showPicture(slot);
}

void TFOptions::ClearPictureSetting(const PictureSlot &slot)
{
    // Clears the stored file name. The label then shows the built-in image for this kind and page,
    // if there is one.
    StitchDoc->PrintSettings.*(slot.fileName) = QString();
    const QImage placeholder = BuiltInBannerImage(slot.kind, slot.designPage);
    if (placeholder.isNull())
        slot.image->clear();
    else
        slot.image->setPixmap(QPixmap::fromImage(
            placeholder.scaled(slot.image->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
