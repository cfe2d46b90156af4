/*
 * Wraps a design file in XML so it can travel through channels that only accept XML.
 * WriteDesignXml reads the design file's bytes and hands them, with the plain file name and
 * modification time, to BuildDesignXml. BuildDesignXml writes an info block and then the bytes,
 * encoded by MimeBase64 as lines of 76 characters. The finished text goes to WriteFileSafely.
 */
#include "document/files/xmlexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/files/designfile.h"
#include "document/base/textcodec.h"

namespace {

// Escapes the markup characters, so a file name containing & or < cannot break the XML.
QByteArray escaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

}  // namespace

QString DesignXmlFileName(const QString &designFile)
{
    const QFileInfo fi(designFile);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".xml"));
}

QByteArray MimeBase64(const QByteArray &bytes)
{
    const QByteArray plain = bytes.toBase64();
    QByteArray out;
    // Reserves room for the text plus one CR LF per full line. For 200 Base64 characters that is
    // 200 + 4 + 2 = 206, while the loop writes 204: two separators, placed after characters 76 and
    // 152.
    out.reserve(plain.size() + plain.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        // The separator goes only before a chunk that is not the first. The result therefore never
        // ends in CR LF, and empty input gives empty output.
        if (i > 0)
            out.append("\r\n");
        // The last chunk takes whatever is left, which may be fewer than 76 characters.
        out.append(plain.constData() + i, qMin<qsizetype>(76, plain.size() - i));
    }
    return out;
}

QByteArray BuildDesignXml(const QByteArray &designBytes, const QString &fileName, const QDateTime &modified)
{
    QByteArray x;
    x.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    x.append("<BRANDEL_Data>\r\n");
    x.append("  <Info>\r\n");
    x.append("    <Message>BinaryData holds the binary data of a design; only Velmora can open it.</Message>\r\n");
    x.append("    <FileName>" + escaped(fileName) + "</FileName>\r\n");
    x.append("    <DateTime>" + escaped(textcodec::formatFileDate(modified)) + "</DateTime>\r\n");
    x.append("  </Info>\r\n");
    x.append("  <BinaryData>");
    x.append(MimeBase64(designBytes));
    x.append("</BinaryData>\r\n");
    x.append("</BRANDEL_Data>\r\n");
    return x;
}

bool WriteDesignXml(const QString &designFile, const QString &xmlFile, QString *error)
{
    QFile in(designFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(designFile, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll does not report failure by itself, so the device error is checked before anything is
    // written.
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(designFile, in.errorString());
        return false;
    }
    in.close();
    const QFileInfo fi(designFile);
    // Only the file name without its folder goes into the XML.
    return WriteFileSafely(xmlFile, BuildDesignXml(bytes, fi.fileName(), fi.lastModified()), error);
}
