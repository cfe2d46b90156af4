#pragma once
// Pages of a printer job (a real printer or Qt's PDF output).
#include <QPrinter>

#include "printing/pagetarget.h"
#include "printing/pdffile.h"
#include "printing/printergeometry.h"

// The page the printer offers now (paper, printable area, margins).
PrinterPage PrinterPageOf(const QPrinter &printer);

// A printer set to write a PDF file writes it aside: the file appears under
// the chosen name only when finish() finds it whole.
class PrinterPageTarget : public PageTarget {
public:
    explicit PrinterPageTarget(QPrinter &printer);
    ~PrinterPageTarget() override;
    // Throws std::runtime_error when the printer refuses the job or a page.
    QPainter &newPage() override;
    bool finish(QString *error) override;
    void abandon() override;
    bool busy() const override { return m_printer.printerState() == QPrinter::Active && !m_painter; }
    void setTitle(const QString &title) override { m_printer.setDocName(title); }

private:
    // Ends the painter and gives the printer back the chosen file name.
    bool endJob();
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_chosenFile;  // the PDF file the user chose; empty for a printer
    std::unique_ptr<AsidePdfFile> m_file;
};
