/*
 * Builds a legend from the colours the current design uses and writes it as CSV, HTML or a
 * spreadsheet, one main-window command per format. Each command first asks for a target file. It
 * then builds the rows from the open document's used colours, sorted by id or name, and writes
 * them while the wait cursor shows. A writer returns an error text, and the user sees it only when
 * it is not empty. The spreadsheet export also drives the shared progress window through a
 * callback that can stop the writing early.
 */
#include "palettes/ui/legendcommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "document/object/stitch.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/legendexport.h"
#include "palettes/legendxlsx.h"
#include "palettes/ui/cmykform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/showprogressform.h"

namespace {

// The hourglass for the time of one export.
struct BusyCursor {
    // Paired with the restore in the destructor, so the normal cursor returns on every way out of
    // an export, including an exception thrown by a writer.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Asks for the target file; empty when the user cancels. The extension is added when missing.
QString askTarget(TFMain &window, const QString &filter, const QString &extension)
{
    // The proposal is the document's folder and base name with the new extension. For example, a
    // document at /a/b/design.x with extension csv gives /a/b/design.csv. Without a document file
    // name the proposal stays empty.
    QString proposed;
    if (StitchDoc && !StitchDoc->filename().isEmpty())
        proposed = QFileInfo(StitchDoc->filename()).absoluteDir().filePath(QFileInfo(StitchDoc->filename()).completeBaseName() +
                                                                          QLatin1Char('.') + extension);
    QString name = palettePrompts().saveFile(&window, proposed, filter);
    // Only a name with no suffix at all gets the extension, so a name typed as legend.txt is kept
    // as it is.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

// Rows come from the window's current design only, sorted by palette id or name. The writer also
// gets the document's symbol characters and its three lengths.
std::vector<LegendRow> currentRows(TFMain &window)
{
    TUsedColors list;
    list.Fill(*StitchDoc, window.design());
    list.SortByIdOrName(StitchDoc->Colors);
    return LegendRows(list, StitchDoc->Colors, StitchDoc->chars.get(), {StitchDoc->baseLen, StitchDoc->len, StitchDoc->backlen});
}

void reportError(TFMain &window, const QString &error)
{
    // An empty error text means success, so nothing is shown.
    if (!error.isEmpty())
        window.showError(trPal(QStringLiteral("The legend could not be exported.")) + QLatin1Char('\n') + error);
}

void exportCsv(TFMain &window)
{
    const QString file = askTarget(window, trPal(QStringLiteral("CSV Files (*.csv)")), QStringLiteral("csv"));
    // The document is tested after the dialog because askTarget also runs without one, but the
    // rows need it.
    if (file.isEmpty() || !StitchDoc)
        return;
    BusyCursor busy;
    reportError(window, WriteLegendCsv(file, currentRows(window)));
}

void exportHtml(TFMain &window, bool separate)
{
    const QString file = askTarget(window, trPal(QStringLiteral("HTML Files (*.html)")), QStringLiteral("html"));
    if (file.isEmpty() || !StitchDoc)
        return;
    BusyCursor busy;
    // Lets the wait cursor be painted before the blocking write starts.
    QApplication::processEvents();
    reportError(window, WriteLegendHtml(file, currentRows(window), separate, StitchDoc->InstallPath));
}

void exportXlsx(TFMain &window, bool separate)
{
    const QString file = askTarget(window, trPal(QStringLiteral("Excel Workbook (*.xlsx)")), QStringLiteral("xlsx"));
    if (file.isEmpty() || !StitchDoc)
        return;
    BusyCursor busy;
    // The progress window is created once and then reused by later spreadsheet exports.
    if (!FShowProgress) {
        FShowProgress = new TFShowProgress(&window);
        // It dies with the window; the global must not outlive it.
        QObject::connect(FShowProgress, &QObject::destroyed, [] { FShowProgress = nullptr; });
    }
    TFShowProgress *progress = FShowProgress;
    const std::vector<LegendRow> rows = currentRows(window);
    // The main window is disabled during the write so no other command can run. The progress
    // window is re-enabled so its abort stays usable.
    window.setEnabled(false);
    progress->setEnabled(true);
    progress->show();
    progress->ResetAbort();
    progress->SetLabel(trPal(QStringLiteral("Exporting...")));
    // The maximum is at least 1, so an empty legend still gives a valid range.
    progress->SetMax(std::max<int>(1, int(rows.size())));
    LegendXlsxResult result;
    try {
        // The callback gets the number of rows done and returns whether to go on. It returns false
        // once the user has pressed abort.
        result = WriteLegendXlsx(file, rows, separate, StitchDoc->InstallPath, [progress](int done) {
            progress->SetPosition(done);
            return !progress->IsAborted();
        });
    } catch (...) {
        // On an exception the progress window is hidden and the main window enabled again before
        // it is rethrown; otherwise the main window would stay disabled.
        progress->hide();
        window.setEnabled(true);
        throw;
    }
    progress->hide();
    window.setEnabled(true);
    // An aborted export shows no error message.
    if (!result.aborted)
        reportError(window, result.error);
}

}  // namespace

// Also installs the CMYK command. The bool handed to each writer is its separate flag: true for
// ExportLegend2 and ExportLegendXls, false for the other two.
void InstallLegendCommands()
{
    InstallCmykCommand();
    RegisterMainCommand(QStringLiteral("ExportLegend1"), [](TFMain &w) { exportCsv(w); });
    RegisterMainCommand(QStringLiteral("ExportLegend2"), [](TFMain &w) { exportHtml(w, true); });
    RegisterMainCommand(QStringLiteral("ExportLegend3"), [](TFMain &w) { exportHtml(w, false); });
    RegisterMainCommand(QStringLiteral("ExportLegendXls"), [](TFMain &w) { exportXlsx(w, true); });
    RegisterMainCommand(QStringLiteral("ExportLegendXlsOnColor"), [](TFMain &w) { exportXlsx(w, false); });
}
