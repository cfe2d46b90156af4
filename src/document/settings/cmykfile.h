#pragma once
// "cmyk.ini": the print colour corrections kept between runs, in the palettes
// folder. Section "main" holds "count"; sections "color1" ... "colorN" hold
// "rgb" ("$RRGGBB", red first) and the percentages "CValue" ... "KValue".
// In memory the corrections are keyed like the design's colours.
#include <QString>
#include <QStringList>

#include "document/base/colortypes.h"
#include "document/base/ordereddict.h"
#include "document/base/types.h"

using TCMYKTable = OrderedDict<TColor32, TCMYK>;

// "$RRGGBB" of a colour key, and back. The text may also be a decimal number.
QString CmykRgbText(TColor32 key);
bool CmykKeyFromRgbText(const QString &text, TColor32 *key);

// Adds the file's corrections to `table` (which is not cleared). A missing file
// adds nothing. A damaged section (empty or invalid "rgb", a colour already
// read) is skipped and named in the result; a missing "count" reads every
// numbered section there is. Never throws.
QStringList ReadCmykFile(const QString &fileName, TCMYKTable &table);

// Replaces the file with the table's corrections in the table's order. The old
// file stays whole when writing fails; the result is then false with a reason
// naming the file. A missing folder is created.
bool WriteCmykFile(const QString &fileName, const TCMYKTable &table, QString *error = nullptr);
