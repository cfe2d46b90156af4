#pragma once
// Chart files of the older Tessaro program (".kpx"): zero-terminated keywords
// and values, sizes as big-endian words, one byte per cell. Parsing fills a
// TKPXFile only; turning it into the open design is the loader's step.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "document/base/types.h"

// Parses the bytes of a chart file. A file that ends inside a value or a
// table, or whose tables cannot fit, is refused with a message. `trace`, when
// given, receives the lines the import reports for diagnosis.
bool ParseKPX(const QByteArray &bytes, TKPXFile &file, QString *error, QStringList *trace = nullptr);

bool ReadKPXFile(const QString &filename, TKPXFile &file, QString *error, QStringList *trace = nullptr);
