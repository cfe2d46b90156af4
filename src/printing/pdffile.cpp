#include "printing/pdffile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

bool PdfFileComplete(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    const QString cut = QStringLiteral("The PDF file %1 is cut short.").arg(fileName);
    const qint64 size = file.size();
    if (size < 16 || file.read(5) != "%PDF-")
        return fail(error, cut);
    // The marker and the offset before it sit in the last few bytes; a
    // writer may add line ends after the marker.
    const qint64 tailLength = std::min<qint64>(size, 1024);
    if (!file.seek(size - tailLength))
        return fail(error, file.errorString());
    const QByteArray tail = file.read(tailLength).trimmed();
    if (!tail.endsWith("%%EOF"))
        return fail(error, cut);
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return fail(error, cut);
    const qsizetype from = at + qsizetype(sizeof("startxref") - 1);
    bool isNumber = false;
    const qint64 offset = tail.mid(from, tail.size() - qsizetype(sizeof("%%EOF") - 1) - from).trimmed().toLongLong(&isNumber);
    if (!isNumber || !file.seek(offset))
        return fail(error, cut);
    // A table ("xref") or a cross-reference stream object ("12 0 obj"); an
    // offset past the end reads nothing.
    static const QRegularExpression crossReference(QStringLiteral("^(xref|\\d+\\s+\\d+\\s+obj)"));
    if (!crossReference.match(QString::fromLatin1(file.read(32))).hasMatch())
        return fail(error, cut);
    return true;
}

AsidePdfFile::AsidePdfFile(const QString &chosen)
{
    // Like a save file: a link keeps pointing at the file it names.
    const QFileInfo info(chosen);
    m_target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

AsidePdfFile::~AsidePdfFile() { discard(); }

bool AsidePdfFile::create(QString *error)
{
    discard();
    const QFileInfo target(m_target);
    // A device such as /dev/full cannot be replaced by a file, and its
    // writes cannot be read back to check them.
    if (target.exists() && !target.isFile())
        return fail(error, QStringLiteral("%1 is not a file a PDF can be written to.").arg(m_target));
    const QDir folder = target.absoluteDir();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = folder.filePath(QStringLiteral("%1.%2")
                                                 .arg(target.fileName())
                                                 .arg(QRandomGenerator::global()->bounded(36u * 36u * 36u * 36u * 36u * 36u), 6, 36,
                                                      QLatin1Char('0')));
        if (QFileInfo::exists(name))
            continue;
        // Created here, not by the PDF writer, so that no other file is
        // ever overwritten; the writer then opens it again.
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(error, QStringLiteral("%1: %2").arg(name, file.errorString()));
        m_aside = name;
        return true;
    }
    return fail(error, QStringLiteral("No file name is free beside %1.").arg(m_target));
}

bool AsidePdfFile::commit(QString *error)
{
    if (m_aside.isEmpty())
        return fail(error, QStringLiteral("The PDF file %1 was not written.").arg(m_target));
    QString why;
    if (!PdfFileComplete(m_aside, &why)) {
        discard();
        return fail(error, why);
    }
    if (QFileInfo::exists(m_target))
        QFile::setPermissions(m_aside, QFile::permissions(m_target));
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(m_aside.toStdU16String()), std::filesystem::path(m_target.toStdU16String()),
                            failed);
    if (failed) {
        discard();
        return fail(error, QStringLiteral("%1: %2").arg(m_target, QString::fromStdString(failed.message())));
    }
    m_aside.clear();
    return true;
}

void AsidePdfFile::discard()
{
    if (!m_aside.isEmpty())
        QFile::remove(m_aside);
    m_aside.clear();
}
