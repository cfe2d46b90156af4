#pragma once
// PDF files written aside. Qt's PDF writers report neither a failed write nor
// a full disk: the painter ends happily on a cut-off file. So a PDF is written
// under a name of its own beside the chosen one, read back, and moved over
// the chosen name only when it is whole; otherwise it goes, and a file that
// had the chosen name stays as it was.
#include <QString>

// Whether the file holds a whole PDF: it starts with the PDF header, ends
// with the end-of-file marker, and the cross-reference offset written before
// that marker points at the cross-reference data (a file with bytes missing
// in between fails that). False with the reason otherwise.
bool PdfFileComplete(const QString &fileName, QString *error);

class AsidePdfFile {
public:
    explicit AsidePdfFile(const QString &chosen);
    ~AsidePdfFile();  // an aside file that was not moved into place goes
    AsidePdfFile(const AsidePdfFile &) = delete;
    AsidePdfFile &operator=(const AsidePdfFile &) = delete;

    // Makes the empty aside file. False with the reason when the chosen name
    // is no plain file (a device, a folder) or nothing can be written beside it.
    bool create(QString *error);
    // Where the PDF is to be written; empty before create().
    QString asideName() const { return m_aside; }
    // Checks the written file and puts it under the chosen name (with the
    // replaced file's permissions). On failure the aside file is removed.
    bool commit(QString *error);
    // Drops the aside file; the chosen name is not touched.
    void discard();

private:
    QString m_target;  // the chosen name, through a link to the file it names
    QString m_aside;
};
