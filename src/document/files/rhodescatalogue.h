#pragma once
// The Rhodes catalogue "rhodes.xml": the Rhodes stitch shapes the user can
// place. Shapes are shared objects, since placed stitches and undo actions
// keep using a shape the catalogue holds.
#include <QByteArray>
#include <QList>
#include <QString>

#include "document/base/types.h"

// "rhodes.xml" in the Rhodes folder.
QString RhodesCataloguePath(const QString &rhodesPath);

// Appends the shapes of the document to `catalogue`. On a fault it stops,
// keeps the shapes read before it and returns false with the reason.
bool ReadRhodesXml(const QByteArray &xml, QList<TRhodePtr> &catalogue, QString *error);
// Reads "rhodes.xml" of the folder; a missing file is no error and adds nothing.
// The message of a fault names the file.
bool LoadRhodesCatalogue(const QString &rhodesPath, QList<TRhodePtr> &catalogue, QString *error);

QByteArray FormatRhodesXml(const QList<TRhodePtr> &catalogue);
// Writes the catalogue, replacing the file; false with the reason when it cannot.
bool SaveRhodesCatalogue(const QString &rhodesPath, const QList<TRhodePtr> &catalogue, QString *error);
