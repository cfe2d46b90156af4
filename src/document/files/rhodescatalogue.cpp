/*
 * Reads and writes the catalogue of back-stitch shapes kept as rhodes.xml in a folder.
 * RhodesReader streams the XML: each child of the root is a shape with required width, height and
 * original attributes and an optional name, and its first "stitches" child holds stitches with
 * four whole-number coordinates. Any failure stops reading with a translated message carrying the
 * reader's line number, and shapes read before it stay appended to the list. FormatRhodesXml
 * writes the same layout back, and loading a catalogue that does not exist succeeds with nothing
 * added.
 */
#include "document/files/rhodescatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "document/base/textcodec.h"
#include "document/object/documentobserver.h"

namespace {

// The catalogue's messages reach the user in the user's language.
QString tr_(const char *text) { return documentObserver()->TranslateText(QString::fromUtf8(text)); }

// `problem` carries the reason for the last failing shape, set before readShape returns null so
// that `run` can report it.
class RhodesReader {
public:
    explicit RhodesReader(const QByteArray &xml) : r(xml) {}

    // Appends to `catalogue` without clearing it first.
    bool run(QList<TRhodePtr> &catalogue, QString *error)
    {
        if (!r.readNextStartElement())
            return fail(error, tr_("no root element"));
        // Every child of the root is read as a shape, whatever its element name.
        while (r.readNextStartElement()) {
            TRhodePtr shape = readShape();
            if (!shape)
                return fail(error, problem);
            catalogue.append(shape);
        }
        // The root's end does not end the check: comments or junk after it still have to parse
        // without error.
        while (!r.atEnd() && !r.hasError())  // what follows the root must be well-formed too
            r.readNext();
        if (r.hasError())
            return fail(error, r.errorString());
        return true;
    }

private:
    QXmlStreamReader r;
    QString problem;

    // The line number is where the stream reader stands at the failure.
    bool fail(QString *error, const QString &what)
    {
        if (error)
            *error = tr_("%1 (line %2)").arg(what).arg(r.lineNumber());
        return false;
    }

    // A missing attribute and one that does not parse give the same message.
    bool intAttribute(const char *name, int *out)
    {
        const QXmlStreamAttributes attrs = r.attributes();
        const QString key = QLatin1String(name);
        if (!attrs.hasAttribute(key) || !textcodec::parseInt(attrs.value(key).toString(), out)) {
            problem = tr_("attribute \"%1\" is missing or not a whole number").arg(key);
            return false;
        }
        return true;
    }

    // Accepts "true" or "false" in any case, as FormatRhodesXml writes "True" and "False", or any
    // number, non-zero meaning true: "1" gives true, "0.0" gives false.
    bool boolAttribute(const char *name, bool *out)
    {
        const QString text = r.attributes().value(QLatin1String(name)).toString().trimmed();
        double number = 0;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            *out = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            *out = false;
        else if (textcodec::parseFloat(text, &number))
            *out = number != 0;
        else {
            problem = tr_("attribute \"%1\" is missing or not True or False").arg(QLatin1String(name));
            return false;
        }
        return true;
    }

    TRhodePtr readShape()
    {
        auto shape = std::make_shared<TRhode>();
        // Checked in this order; the first failing attribute sets `problem`.
        if (!intAttribute("width", &shape->width) || !intAttribute("height", &shape->height) ||
            !boolAttribute("original", &shape->original))
            return nullptr;
        // An absent name gives an empty text.
        shape->name = r.attributes().value(QLatin1String("name")).toString();
        bool haveStitches = false;
        while (r.readNextStartElement()) {
            // Only the first "stitches" element counts; later ones and any other elements are
            // skipped together with their contents.
            if (haveStitches || r.name() != QLatin1String("stitches")) {
                r.skipCurrentElement();
                continue;
            }
            haveStitches = true;
            // Every child of "stitches" is read as a stitch, whatever its name, and anything
            // inside it is skipped.
            while (r.readNextStartElement()) {
                TBackStitch s;
                int fx = 0, fy = 0, tx = 0, ty = 0;
                if (!intAttribute("fromx", &fx) || !intAttribute("fromy", &fy) || !intAttribute("tox", &tx) ||
                    !intAttribute("toy", &ty))
                    return nullptr;
                s.FromPoint = QPoint(fx, fy);
                s.ToPoint = QPoint(tx, ty);
                shape->stitches.append(s);
                r.skipCurrentElement();
            }
        }
        // readNextStartElement also returns false on a parse error, so the loops above end and the
        // error is caught here.
        if (r.hasError()) {
            problem = r.errorString();
            return nullptr;
        }
        if (!haveStitches) {
            problem = tr_("shape \"%1\" has no stitches element").arg(shape->name);
            return nullptr;
        }
        return shape;
    }
};

}  // namespace

QString RhodesCataloguePath(const QString &rhodesPath) { return QDir(rhodesPath).filePath(QStringLiteral("rhodes.xml")); }

bool ReadRhodesXml(const QByteArray &xml, QList<TRhodePtr> &catalogue, QString *error)
{
    return RhodesReader(xml).run(catalogue, error);
}

// A file that does not exist is success and leaves the catalogue untouched. The size limit of 64
// MiB is checked before anything is read.
bool LoadRhodesCatalogue(const QString &rhodesPath, QList<TRhodePtr> &catalogue, QString *error)
{
    const QString path = RhodesCataloguePath(rhodesPath);
    QFile f(path);
    if (!f.exists())
        return true;
    QString why;
    if (!f.open(QIODevice::ReadOnly))
        why = f.errorString();
    else if (f.size() > 64LL * 1024 * 1024)
        why = tr_("file too large");
    else if (ReadRhodesXml(f.readAll(), catalogue, &why))
        return true;
    if (error)
        *error = tr_("The Rhodes catalogue %1 could not be read: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

// Each shape gets a "stitches" element even when it has no stitches, because the reader refuses a
// shape without one.
QByteArray FormatRhodesXml(const QList<TRhodePtr> &catalogue)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("rhodes"));
    for (const TRhodePtr &shape : catalogue) {
        w.writeStartElement(QStringLiteral("rhode"));
        w.writeAttribute(QStringLiteral("name"), shape->name);
        w.writeAttribute(QStringLiteral("width"), QString::number(shape->width));
        w.writeAttribute(QStringLiteral("height"), QString::number(shape->height));
        w.writeAttribute(QStringLiteral("original"), shape->original ? QStringLiteral("True") : QStringLiteral("False"));
        w.writeStartElement(QStringLiteral("stitches"));
        for (const TBackStitch &s : shape->stitches) {
            w.writeEmptyElement(QStringLiteral("stitch"));
            w.writeAttribute(QStringLiteral("fromx"), QString::number(s.FromPoint.x()));
            w.writeAttribute(QStringLiteral("fromy"), QString::number(s.FromPoint.y()));
            w.writeAttribute(QStringLiteral("tox"), QString::number(s.ToPoint.x()));
            w.writeAttribute(QStringLiteral("toy"), QString::number(s.ToPoint.y()));
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool SaveRhodesCatalogue(const QString &rhodesPath, const QList<TRhodePtr> &catalogue, QString *error)
{
    // An empty folder would make the relative path rhodes.xml.
    if (rhodesPath.isEmpty()) {  // never a file in the working folder
        if (error)
            *error = WriteFailedMessage(QStringLiteral("rhodes.xml"),
                                        documentObserver()->TranslateText(QStringLiteral("no folder for the user's files is known")));
        return false;
    }
    return WriteUserFile(RhodesCataloguePath(rhodesPath), FormatRhodesXml(catalogue), error);
}

bool LoadRhodesCatalogue(const DataFolder &folders, QList<TRhodePtr> &catalogue, QString *error)
{
    // An empty path from `folders` is treated as no catalogue: success with nothing loaded.
    // Otherwise the file's folder is passed on, and the overload joins rhodes.xml to it again.
    const QString path = folders.readPath(QStringLiteral("rhodes.xml"));
    return path.isEmpty() || LoadRhodesCatalogue(QFileInfo(path).path(), catalogue, error);
}
