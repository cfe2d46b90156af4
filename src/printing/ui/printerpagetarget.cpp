/*
 * Adapts a QPrinter to PageTarget. The first newPage begins a painter on the printer, and later
 * calls ask the printer for a new page. When the printer writes a PDF to a chosen file, the job
 * goes to AsidePdfFile's aside name. finish commits that file under the chosen name, while a
 * failure, abandon or destruction discards it. endJob always gives the printer back the chosen
 * name.
 */
#include "printing/ui/printerpagetarget.h"

#include <QPageLayout>
#include <stdexcept>

PrinterPageTarget::PrinterPageTarget(QPrinter &printer) : m_printer(printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        m_chosenFile = printer.outputFileName();
}

PrinterPageTarget::~PrinterPageTarget()
{
    endJob();  // an unfinished file goes with m_file
}

bool PrinterPageTarget::endJob()
{
    // ok is true when there is no painter, or no active one, to end.
    const bool ok = !m_painter || !m_painter->isActive() || m_painter->end();
    m_painter.reset();
    if (m_file)
        m_printer.setOutputFileName(m_chosenFile);
    return ok;
}

QPainter &PrinterPageTarget::newPage()
{
    if (!m_painter) {
        if (!m_chosenFile.isEmpty()) {
            m_file = std::make_unique<AsidePdfFile>(m_chosenFile);
            QString error;
            // A file that cannot be created aborts before the painter starts, so the printer keeps
            // the chosen name.
            if (!m_file->create(&error))
                throw std::runtime_error(error.toStdString());
            m_printer.setOutputFileName(m_file->asideName());
        }
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_printer))
            throw std::runtime_error("The printer could not start the job.");
    } else if (!m_printer.newPage()) {
        throw std::runtime_error("The printer could not start a page.");
    }
    // Each page is cleared to the printable area and given Arial 12, so every page starts in the
    // same state whatever the last one left.
    const QRect page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    clearPage(*m_painter, page.width(), page.height());
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    m_painter->setFont(font);
    ++m_pages;
    return *m_painter;
}

bool PrinterPageTarget::finish(QString *error)
{
    // With no active job there is no output to keep, so an aside file is discarded and finish
    // reports success.
    if (!m_painter || !m_painter->isActive()) {
        endJob();
        if (m_file)
            m_file->discard();
        return true;  // nothing was started, nothing to end
    }
    if (!endJob()) {
        if (m_file)
            m_file->discard();
        if (error)
            *error = QStringLiteral("The printer job could not be ended.");
        return false;
    }
    // The aside file is committed only after the painter has ended, when the PDF is complete.
    return !m_file || m_file->commit(error);
}

void PrinterPageTarget::abandon()
{
    if (!m_file) {
        // Without an aside file, the base class handles abandoning.
        PageTarget::abandon();  // the pages sent so far still print
        return;
    }
    endJob();
    m_file->discard();
}

// Paper sizes come from the full page rectangle in millimetres; the printable area is in device
// pixels at the printer's resolution.
PrinterPage PrinterPageOf(const QPrinter &printer)
{
    PrinterPage p;
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    p.paperWidthMm = paper.width();
    p.paperHeightMm = paper.height();
    p.dpi = printer.resolution();
    const QRect area = layout.paintRectPixels(p.dpi);
    p.printableWidthPx = area.width();
    p.printableHeightPx = area.height();
    p.marginsMm = layout.margins(QPageLayout::Millimeter);
    return p;
}
