// The main window's side of a picture conversion: the new design is set up
// like any new one and then filled with the converted stitches, so that a
// conversion that fails before this point leaves the open design untouched.
#include <QApplication>

#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/converteddesign.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

#include <QComboBox>
#include <QRadioButton>

void TFMain::ShowConvertedDesign(const ConvertedDesign &d)
{
    if (d.Result.isNull())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;

    struct Kept {
        double grid = 0, len = 0, backlen = 0, baseLen = 0;
        QString title, filename;
        QStringList comment;
        bool nameAssigned = false;
    } kept;
    if (d.Reopen && StitchDoc) {
        const TStitch &old = *StitchDoc;
        kept = {old.designGrid, old.len, old.backlen, old.baseLen, old.Title, old.filename(), old.comment,
                old.FileNameAssigned};
    } else if (StitchDoc) {
        StitchDoc->WriteGeneralSettings();
    }
    FormCreate(false);
    DropFloatingSelection(false);
    const QImage result = d.Result.convertToFormat(QImage::Format_RGB32);
    CreateNewTemplate(result.width(), result.height(), d.Reopen ? kept.grid : d.Grid, d.ShapeRound, d.Palette,
                      d.SymbolSet);

    TStitch &doc = *StitchDoc;
    doc.fileMode = fmConvert;
    // A cell holds the colour's RGB value with the top byte cleared, which is
    // exactly the result pixel without its alpha.
    for (int y = 0; y < result.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(result.constScanLine(y));
        for (int x = 0; x < result.width(); ++x)
            m_model.FinalBitmap.at(x, y) = line[x] & 0x00FFFFFFu;
    }
    OriginalDownsizedBitmap = d.Resized;
    doc.origPictureAvailable = 1;
    doc.origPictureWidth = d.Resized.width();
    doc.origPictureHeight = d.Resized.height();
    doc.colorCompareMethod = d.ColorCompareMethod;
    doc.ditherMethod = d.DitherMethod;
    doc.ditherStrength = d.DitherStrength;
    doc.ditherThreshold = d.DitherThreshold;
    doc.ditherBrightDarkSoft = d.DitherBrightDarkSoft;

    m_model.CalcColorUsage();
    m_chart->GhostBitmap = d.Ghost.convertToFormat(QImage::Format_ARGB32);
    if (result.height() >= 150)
        m_chart->setZoomIndex(result.height() >= 250 ? 1 : 2);
    setVisibility(false, false);
    showLoadedDesign();

    m_colorPanel->RUsedColors->setChecked(true);
    m_colorPanel->ComboSort->setCurrentIndex(3);
    m_colorPanel->ComboSortChange();
    m_colorPanel->LoadAvailableSeriesIntoCombo(false);
    QComboBox *series = m_colorPanel->cbColorSeries;
    int seriesIndex = d.SeriesMarker >= 0 ? series->findData(d.SeriesMarker) : -1;
    if (seriesIndex < 0 && series->count() > 0)
        seriesIndex = 0;
    if (seriesIndex >= 0)
        series->setCurrentIndex(seriesIndex);
    m_colorPanel->UpdateColorPanels();
    // The list as the user now sees it (the used colours, by usage); the
    // converted design starts drawing with its last colour.
    m_colorPanel->CreateColorSymbols();
    m_colorPanel->ComboSortChange();
    if (!m_colorPanel->ColorSymbolList.isEmpty())
        m_colorPanel->GridColorsMouseDown(int(m_colorPanel->ColorSymbolList.size()) - 1);
    UpdateGUI();

    if (d.Reopen) {
        doc.designGrid = kept.grid;
        doc.len = kept.len;
        doc.backlen = kept.backlen;
        doc.baseLen = kept.baseLen;
        doc.Title = kept.title;
        doc.comment = kept.comment;
        doc.setFilename(kept.filename);
        doc.FileNameAssigned = kept.nameAssigned;
    }
    setGhostLoaded(true);
    doc.ghostPictureAvailable = 1;
    if (!d.Reopen) {
        m_chart->setShowGhostLayer(true);
        m_actions->setChecked(QStringLiteral("ButtonShadow"), true);
    }
    doc.setFileSaved(false);
    ShowSizeOnStatusBar();
    setFormCaption();
}
