#include "printing/ui/printerpagetarget.h"

#include <QPageLayout>
#include <stdexcept>

PrinterPageTarget::~PrinterPageTarget()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

QPainter &PrinterPageTarget::newPage()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_printer))
            throw std::runtime_error("The printer could not start the job.");
    } else if (!m_printer.newPage()) {
        throw std::runtime_error("The printer could not start a page.");
    }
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
    if (!m_painter || !m_painter->isActive()) {
        m_painter.reset();
        return true;  // nothing was started, nothing to end
    }
    const bool ok = m_painter->end();
    m_painter.reset();
    if (!ok && error)
        *error = QStringLiteral("The printer job could not be ended.");
    return ok;
}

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
