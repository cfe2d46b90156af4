#pragma once
// The printer side of the print window in numbers and texts: the page a
// printer offers, its margins and its status, as the window shows them.
#include <QMarginsF>
#include <QString>

struct PrinterPage {
    double paperWidthMm = 0, paperHeightMm = 0;
    int printableWidthPx = 0, printableHeightPx = 0;  // device pixels
    int dpi = 0;
    QMarginsF marginsMm;  // left, top, right, bottom
};

// "%d x %d mm" of the paper, rounded.
QString PaperSizeText(const PrinterPage &page);
// The printable width and height in whole mm.
QString PrintAreaText(const PrinterPage &page);
// "%1.1f, %1.1f, %1.1f, %1.1f mm" of the margins left, top, right, bottom.
QString MarginsText(const PrinterPage &page);

// The status word of a printer: one flag shows its name, anything else
// (none, or several at once) shows "Ready".
QString PrinterStatusText(quint32 status);
// The status word for a print queue state as Qt reports it
// (0 idle, 1 active, 2 aborted, 3 error).
quint32 PrinterStatusFlags(int queueState);
