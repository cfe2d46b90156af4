#pragma once
// The print and page-picture run: produces the pages of a computed layout in
// their fixed order on a printer-like page target, or as numbered page
// pictures written into a folder. Widget-free: the dialog hands in its
// choices and a host for messages, progress and the overwrite question.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "printing/printcontext.h"

class PageTarget;

// The dialog's state when Print is pressed.
struct PrintRunChoices {
    bool exportPictures = false;  // page pictures instead of a printer job
    bool designFrame = false;
    bool design = true;
    bool legend = true;
    bool colorSeriesMap = false;
    bool stitchList = false;
    bool labels = false;
    bool contents = false;
    bool backStitchesSeparate = false;
    QString folder;           // export folder
    QString fileNamePattern;  // "#" marks the page number
    QString messageFileNameNotValid;
    QString messageFolderNotValid;
    QString jobTitle;  // the printer job's title
};

// What the run needs from the windows around it.
class PrintRunHost {
public:
    virtual ~PrintRunHost() = default;
    // Also called from the threads that draw page pictures while the run
    // waits for them: it must only read.
    virtual QString translate(const QString &text) const { return text; }
    virtual void showMessage(const QString &text) = 0;
    // Asked once before page pictures would replace existing files; false keeps them.
    virtual bool confirmReplace(const QStringList &existingFiles) = 0;
    virtual void progressStart(int pages) { Q_UNUSED(pages); }
    virtual void progressStep() {}
    virtual void progressEnd() {}
    // Called now and then while the run waits for page pictures being
    // encoded on the other cores, so that the windows can repaint.
    virtual void progressWait() {}
    // Sub-progress of the elements of one design page (label empty: done).
    virtual void subProgress(const QString &label, int done, int total)
    {
        Q_UNUSED(label);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
};

enum class PrintRunResult { Done, Refused, Busy, Failed, Cancelled };

// Round(mm / 25.4 * dpi).
int MmToPixels(double mm, int dpi);
// False for an empty text or one holding any of " * / : < > ? \ |.
bool IsValidFileNameText(const QString &text);
// Columns and rows of the page table spanned by design pages; (0, 0) when none.
QPoint GetDesignPageExtent(const PageTable &pages);
// Whether the design frame may be printed with that extent.
bool DesignFrameFits(QPoint extent, bool backStitchesSeparate, bool hasBackLayer);

// With the design frame chosen on a layout of more than one page (two rows
// when back stitches print separately): shows why and returns true.
bool DesignFrameRefused(const PrintContext &ctx, const PrintRunChoices &choices, PrintRunHost &host);

// The file names of n page pictures: the number replaces the pattern's first
// "#" (else goes before its last ".", else at its end), padded to the digits
// of n, "_design_" in front in design-only mode; the extension follows the
// image type (0 JPEG, 1 BMP, 2 PNG, 3 TIFF). Empty for any other type.
QStringList ExportFileNames(const QString &folder, const QString &pattern, int n, bool designOnly, int imageType);

// The design's physical size at the export resolution, each side at least 1:
// its cells gridMm wide and gridMm times the cell factors (knitting charts:
// 1 x 0.7) large.
QSize DesignOnlyPictureSize(int cellsWide, int cellsHigh, double gridMm, QSizeF cellFactor, int dpi);

// Design-only page pictures keep the page whole (the design with the legend,
// ruler and head that go with it) and scale it evenly, so that the design's
// part, designPx on the page, takes the design's physical size: the chart is
// never squeezed. The factor comes from the design's longer side, where
// rounding to whole pixels weighs least.
double DesignOnlyScale(QSizeF designPx, QSize physical);
// A page of that size scaled by that factor, each side at least 1.
QSize ScaledPictureSize(QSize page, double scale);
// That factor for a design of cellsWide x cellsHigh cells drawn cellPx large
// on the page, whose physical cells are gridMm times the cell factors.
double DesignOnlyPageScale(QSizeF cellPx, int cellsWide, int cellsHigh, double gridMm, QSizeF cellFactor, int dpi);

// The run. ctx carries layout, document, model, drawing choices and the design
// raster; its newPage/canvas/counters are set here. In printing mode the pages
// go to printer, whose job is ended even when the run fails, so the pages
// sent so far are printed; in export mode printer is ignored and the
// pictures are written at the end.
PrintRunResult RunPrint(PrintContext &ctx, const PrintRunChoices &choices, PrintRunHost &host, PageTarget *printer);
