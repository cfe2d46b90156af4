#pragma once
// The legend as a spreadsheet workbook (.xlsx): colour cells filled with the
// thread colours and the symbol pictures placed in their cells.
#include <QString>
#include <functional>
#include <vector>

#include "palettes/legendexport.h"

struct LegendXlsxResult {
    bool aborted = false;
    QString error;  // empty on success and on abort
};

// Called before each row with the number of rows done; false stops the export.
using LegendXlsxStep = std::function<bool(int done)>;

// Writes the workbook aside and puts it in place only when it is complete, so
// a stopped or failed export leaves no workbook behind. On success the symbol
// fonts' notice from installPath is copied beside the workbook.
LegendXlsxResult WriteLegendXlsx(const QString &fileName, const std::vector<LegendRow> &rows, bool symbolSeparate,
                                 const QString &installPath, const LegendXlsxStep &step = {});
