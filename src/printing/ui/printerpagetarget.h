#pragma once
// Pages of a printer job (a real printer or Qt's PDF output).
#include <QPrinter>

#include "printing/pagetarget.h"
#include "printing/printergeometry.h"

// The page the printer offers now (paper, printable area, margins).
PrinterPage PrinterPageOf(const QPrinter &printer);

class PrinterPageTarget : public PageTarget {
public:
    explicit PrinterPageTarget(QPrinter &printer) : m_printer(printer) {}
    ~PrinterPageTarget() override;
    // Throws std::runtime_error when the printer refuses the job or a page.
    QPainter &newPage() override;
    bool finish(QString *error) override;
    bool busy() const override { return m_printer.printerState() == QPrinter::Active && !m_painter; }
    void setTitle(const QString &title) override { m_printer.setDocName(title); }

private:
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
};
