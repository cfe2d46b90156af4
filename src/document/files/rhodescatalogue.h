#pragma once
// The Rhodes catalogue "rhodes.xml": the Rhodes stitch shapes the user can
// place. Shapes are shared objects, since placed stitches and undo actions
// keep using a shape the catalogue holds.
#include <QByteArray>
#include <QList>
#include <QString>

#include "document/base/types.h"
#include "document/settings/datafolders.h"

// "rhodes.xml" in the Rhodes folder.
QString RhodesCataloguePath(const QString &rhodesPath);

// Appends the shapes of the document to `catalogue`. On a fault it stops,
// keeps the shapes read before it and returns false with the reason.
bool ReadRhodesXml(const QByteArray &xml, QList<TRhodePtr> &catalogue, QString *error);
// Reads "rhodes.xml" of the folder; a missing file is no error and adds nothing.
// The message of a fault names the file.
bool LoadRhodesCatalogue(const QString &rhodesPath, QList<TRhodePtr> &catalogue, QString *error);

// The user's "rhodes.xml" when there is one, else the shipped one: the user's
// edited catalogue stands in front of the shipped catalogue.
bool LoadRhodesCatalogue(const DataFolder &folders, QList<TRhodePtr> &catalogue, QString *error);

QByteArray FormatRhodesXml(const QList<TRhodePtr> &catalogue);
// Writes the catalogue into the folder (created when missing), replacing the
// file; false with a reason naming the file when it cannot.
bool SaveRhodesCatalogue(const QString &rhodesPath, const QList<TRhodePtr> &catalogue, QString *error);
