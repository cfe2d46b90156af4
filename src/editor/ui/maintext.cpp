// The text command: the text dialog's picture becomes stitches of the design.
#include "document/object/stitch.h"
#include "document/base/utils.h"
#include "editor/designcolors.h"
#include "editor/textrender.h"
#include <QCheckBox>
#include <algorithm>
#include <QLineEdit>
#include "editor/ui/chartview.h"
#include "editor/ui/mainform.h"
#include "editor/ui/textform.h"

QPointer<TFText> FText;

void TFMain::ButtonTextClick()
{
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    if (!FText)
        FText = new TFText(this);
    FText->zoom = m_chart->CellWidth;
    const TColor32 bg = m_colors->backgroundColor();
    FText->backgroundcolor = QColor::fromRgb(bg.value);  // the background value is an opaque QRgb
    QList<std::pair<TColor32, QString>> colours;
    for (const auto &[key, info] : m_colors->colors())
        colours.append({key, info.colorName});
    std::stable_sort(colours.begin(), colours.end(), [this](const auto &a, const auto &b) {
        return m_colors->colors().at(a.first).orderID < m_colors->colors().at(b.first).orderID;
    });
    FText->setColors(colours, StitchDoc->drawcolor());
    const bool ok = runTextDialog ? runTextDialog(*FText) : FText->exec() == QDialog::Accepted;
    if (!ok || FText->EText->text().isEmpty() || FText->picture().isNull())
        return;
    try {
        const QImage &pic = FText->picture();
        // The design grows at the right and bottom until the text fits.
        // One undo step, whichever sides grow.
        if (FText->CBAutoEnlarge->isChecked() && (pic.width() > m_model.width() || pic.height() > m_model.height())) {
            m_undo->actionChangeDimensions(std::max(m_model.width(), pic.width()), std::max(m_model.height(), pic.height()));
            StitchDoc->setFileSaved(false);
            setFormCaption();
        }
        const StitchRaster cells = TextPictureToCells(pic, FText->textColor(), bg.value);
        if (pasteCells) {
            pasteCells(cells);
            return;
        }
        // Until the text floats as a selection, it is stitched at the first
        // visible cell as one step.
        const int left = m_chart->firstColumn(), top = m_chart->firstRow();
        QList<QPoint> points;
        for (int y = 0; y < cells.height; ++y)
            for (int x = 0; x < cells.width; ++x)
                if (cells.at(x, y) != bg.value && m_model.FinalBitmap.contains(left + x, top + y))
                    points.append(QPoint(left + x, top + y));
        if (!points.isEmpty())
            m_undo->actionLine(points, FText->textColor());
        UpdateColorPanels();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}
