#pragma once
// The XML wrapper of a saved design: a little description and the design
// file's bytes in MIME Base64, so the design travels through XML-only channels.
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The XML file that belongs to a design file: same folder and name, ".xml".
QString DesignXmlFileName(const QString &designFile);

// The XML text for a design file's bytes, its plain name and its modification time.
QByteArray BuildDesignXml(const QByteArray &designBytes, const QString &fileName, const QDateTime &modified);

// Reads the design file whole and writes the XML file through a save file;
// nothing is written when the design file cannot be read.
bool WriteDesignXml(const QString &designFile, const QString &xmlFile, QString *error);

// Base64 with lines of 76 characters separated by CR LF (RFC 2045).
QByteArray MimeBase64(const QByteArray &bytes);
