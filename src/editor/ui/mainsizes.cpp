// The design-size texts of the main window: the status-bar panel and the
// size lines, measured on the open design with the chart's cell shape.
#include "document/object/stitch.h"
#include "editor/designsizes.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

void TFMain::ShowSizeOnStatusBar()
{
    // Without a document the grid is taken as 0; the text is translated through the lambda passed
    // in.
    const double grid = StitchDoc ? StitchDoc->designGrid : 0.0;
    setStatusPanel(6, designsizes::StatusText(m_model.width(), m_model.height(), grid, CellFactorY(), [](const QString &t) {
                       return TTranslationManagerVcl::Instance()->TranslateText(t);
                   }));
}

void TFMain::BuildDesignSizeLine_FromGrid(double GridMm, QString &ALine) const
{
    // The two grid variants differ only in the final argument they pass to SizeLine.
    ALine = designsizes::SizeLine(m_model.width(), m_model.height(), GridMm, CellFactorY(), true);
}

void TFMain::BuildDesignSizeLine_FromGrid_NoPx(double GridMm, QString &ALine) const
{
    ALine = designsizes::SizeLine(m_model.width(), m_model.height(), GridMm, CellFactorY(), false);
}

void TFMain::BuildDesignSizeLine_FromCt_NoPx(int CtValue, QString &ALine) const
{
    // This variant is measured from a count value instead of a grid in millimetres.
    ALine = designsizes::SizeLineAtCount(m_model.width(), m_model.height(), CtValue, CellFactorY());
}

void TFMain::GetDesignSizesInfo(QString &Line0, QString &Line1, QString &Line2, QString &Line3) const
{
    // The four lines are copied out in order; without a document the grid is 0.
    const auto lines = designsizes::SizesInfo(m_model.width(), m_model.height(), StitchDoc ? StitchDoc->designGrid : 0.0,
                                          CellFactorY());
    Line0 = lines[0];
    Line1 = lines[1];
    Line2 = lines[2];
    Line3 = lines[3];
}
