/*
 * Turns a printer page's paper size, printable area and margins into millimetre texts for the
 * print window, and names printer status words; PrinterStatusFlags yields words that
 * PrinterStatusText turns back into "PRINTING", "ERROR" or "Ready".
 */
#include "printing/printergeometry.h"

#include "document/base/numeric.h"

QString PaperSizeText(const PrinterPage &page)
{
    return QStringLiteral("%1 x %2 mm").arg(num::RoundInt(page.paperWidthMm)).arg(num::RoundInt(page.paperHeightMm));
}

QString PrintAreaText(const PrinterPage &page)
{
    // Device pixels to mm through the resolution: 4800 px at 600 dpi is 203.2, shown as 203; a
    // zero dpi gives 0 x 0 mm rather than dividing by zero.
    const double w = page.dpi > 0 ? page.printableWidthPx * 25.4 / page.dpi : 0;
    const double h = page.dpi > 0 ? page.printableHeightPx * 25.4 / page.dpi : 0;
    return QStringLiteral("%1 x %2 mm").arg(num::RoundInt(w)).arg(num::RoundInt(h));
}

QString MarginsText(const PrinterPage &page)
{
    const QMarginsF &m = page.marginsMm;
    return QStringLiteral("%1, %2, %3, %4 mm")
        .arg(m.left(), 0, 'f', 1)
        .arg(m.top(), 0, 'f', 1)
        .arg(m.right(), 0, 'f', 1)
        .arg(m.bottom(), 0, 'f', 1);
}

QString PrinterStatusText(quint32 status)
{
    // Index i names the flag 1 << i, so the order here must match the bit order; 1u << 4 shows
    // "PAPER_OUT".
    static const char *const names[] = {
        "PAUSED",      "ERROR",      "PENDING_DELETION", "PAPER_JAM",    "PAPER_OUT",         "MANUAL_FEED",
        "PAPER_PROBLEM", "OFFLINE",  "IO_ACTIVE",        "BUSY",         "PRINTING",          "OUTPUT_BIN_FULL",
        "NOT_AVAILABLE", "WAITING",  "PROCESSING",       "INITIALIZING", "WARMING_UP",        "TONER_LOW",
        "NO_TONER",    "PAGE_PUNT",  "USER_INTERVENTION", "OUT_OF_MEMORY", "DOOR_OPEN"};
    for (int bit = 0; bit < 23; ++bit)
        if (status == (1u << bit))
            return QLatin1String(names[bit]);
    return QStringLiteral("Ready");
}

// Idle, aborted and unknown states give 0, which PrinterStatusText shows as "Ready".
quint32 PrinterStatusFlags(int queueState)
{
    switch (queueState) {
    case 1: return 1u << 10;  // printing
    case 3: return 1u << 1;   // error
    default: return 0;
    }
}
