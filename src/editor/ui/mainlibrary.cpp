// The motif library commands of the main window.
#include <QPainter>

#include "document/files/designloader.h"
#include "editor/designcolors.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/libraryform.h"
#include "editor/ui/mainform.h"

// Created on first use with the main window as parent and reused by later clicks; when the dialog
// is destroyed the pointer turns null and the next click creates it anew.
QPointer<TFLibrary> FLibrary;
QPointer<TFLibraryAdd> FLibraryAdd;

namespace {
// A motif file carries no ghost or original picture of the design.
class MotifFileHost : public DesignFileHost {};
}  // namespace

// The motif reaches the chart only when the dialog is accepted (a test hook's true or exec()
// returning 1), a motif is selected and a design is open; without showFloatingMotif connected,
// nothing is shown.
void TFMain::Library1Click()
{
    if (!StitchDoc)
        return;
    if (!FLibrary)
        FLibrary = new TFLibrary(this);
    FLibrary->library = StitchDoc->LibraryFolders();
    // A design counts as open while its final bitmap has any pixels.
    FLibrary->designOpen = !m_model.FinalBitmap.pixels.empty();
    FLibrary->designPalette = StitchDoc->colorsname();
    const bool load = runLibraryDialog ? runLibraryDialog(*FLibrary) : FLibrary->exec() == 1;
    if (!load || !FLibrary->selected() || !FLibrary->designOpen)
        return;
    if (showFloatingMotif)
        showFloatingMotif(*FLibrary->selected(), FLibrary->needsConversion);
}

// The selection rectangle clipped to the design while a frame is shown, else the whole design.
void TFMain::MenuAddToLibraryClick()
{
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    if (!FLibraryAdd)
        FLibraryAdd = new TFLibraryAdd(this);
    // Cell coordinates: a 40 by 30 design with a selection at (35,25) sized 10 by 10 leaves the 5
    // by 5 cells at (35,25); an empty result ends the command.
    QRect r(0, 0, m_model.width(), m_model.height());
    if (m_chart->Rubber)
        r = m_chart->SelectionRect.intersected(r);
    if (r.isEmpty())
        return;
    FLibraryAdd->library = StitchDoc->LibraryFolders();
    FLibraryAdd->rectangle = r;
    // The preview: two pixels per cell, one per quarter, the back stitches inside.
    const quint32 bg = m_colors->backgroundColor().value;
    // Cell (x,y) fills the four pixels 2*(x-left)+(i&1), 2*(y-top)+(i>>1) for i from 0 to 3, so
    // i=3 is the bottom-right one; cells equal to the background keep the fill.
    QImage pic(2 * r.width(), 2 * r.height(), QImage::Format_ARGB32);
    pic.fill(bg);
    auto shown = [](quint32 cell) { return Color32(KeyColor(CellToKey(cell))).value; };
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (m_model.FinalBitmap.at(x, y) != bg)
                for (int i = 0; i < 4; ++i)
                    pic.setPixel(2 * (x - r.left()) + (i & 1), 2 * (y - r.top()) + (i >> 1),
                                 shown(m_model.FinalBitmap.at(x, y)));
    // The quarter layer already has two points per cell, so each non-background quarter is written
    // one to one over the cell pixels and wins over them.
    for (int qy = 2 * r.top(); qy < 2 * (r.bottom() + 1); ++qy)
        for (int qx = 2 * r.left(); qx < 2 * (r.right() + 1); ++qx)
            if (m_model.QBitmap.at(qx, qy) != bg)
                pic.setPixel(qx - 2 * r.left(), qy - 2 * r.top(), shown(m_model.QBitmap.at(qx, qy)));
    {
        QPainter p(&pic);
        // Back stitch ends are in quarter units, so only stitches with both ends in this rectangle
        // are drawn, shifted by twice the selection's top-left cell.
        const QRect inside(QPoint(2 * r.left(), 2 * r.top()), QPoint(2 * (r.right() + 1) + 1, 2 * (r.bottom() + 1) + 1));
        for (const TBackStitch &b : m_model.DesignBackStitches)
            if (inside.contains(b.FromPoint) && inside.contains(b.ToPoint)) {
                p.setPen(QColor::fromRgb(Color32(b.Color).rgb()));
                p.drawLine(b.FromPoint - QPoint(2 * r.left(), 2 * r.top()), b.ToPoint - QPoint(2 * r.left(), 2 * r.top()));
            }
    }
    FLibraryAdd->selectionPreview = pic;
    FLibraryAdd->showError = [this](const QString &m) { showError(m); };
    FLibraryAdd->save = [this, r](const QString &path, const QString &title, const QStringList &comment,
                                  QString *error) {
        // The document's title and comment go into the motif and come back afterwards.
        const QString keptTitle = StitchDoc->Title;
        const QStringList keptComment = StitchDoc->comment;
        StitchDoc->Title = title;
        StitchDoc->comment = comment;
        MotifFileHost host;
        // The save gets its own copy of the whole final bitmap together with the rectangle r.
        const StitchRaster cells = m_model.FinalBitmap;
        const bool ok = ::SaveVMC(*StitchDoc, m_model, host, path, r, &cells, error);
        StitchDoc->Title = keptTitle;
        StitchDoc->comment = keptComment;
        return ok;
    };
    if (runLibraryAddDialog)
        runLibraryAddDialog(*FLibraryAdd);
    else
        FLibraryAdd->exec();
}
