#pragma once
// The one way the program decodes a picture it did not draw itself (picture
// files, the picture stored in a design file, the shadow picture beside it,
// print pictures, pasted and downloaded pictures).
//
// Decoders trust the sizes a file declares: one damaged length in a PNG can
// make the decoder allocate gigabytes for a picture of a few kilobytes. So
// the container is checked against the bytes really present before any
// decoder sees it (a PNG's chunk lengths, its header's dimensions), the
// declared dimensions are held to a pixel limit, and the decoder runs under
// an allocation limit. A damaged picture is refused within milliseconds and
// a few megabytes, with a message saying why.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace boundedpicture {

// The largest picture decoded: 50 million pixels (200 MB as 32-bit pixels).
constexpr qint64 MaxPixels = 50000000;
// The largest picture file read.
constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;

enum class Fault {
    None,
    Missing,   // the file cannot be opened
    Damaged,   // the container contradicts itself or its size
    TooBig,    // more pixels than allowed, or a file larger than allowed
    Unreadable // no decoder for it, or the decoder failed
};

struct Options {
    qint64 maxPixels = MaxPixels;
    bool autoTransform = false;
    // A format to insist on ("PNG"); null lets the content decide.
    const char *format = nullptr;
};

struct Result {
    QImage image;
    Fault fault = Fault::None;
    QString error;  // one of a few fixed English texts; callers translate it
    QString detail; // what exactly was wrong, for logs and tests (untranslated)
    QSize declared; // what the header declared, when it could be read
    bool ok() const { return fault == Fault::None; }
};

// Walks a PNG's chunks without decoding: every length must fit in what is
// left of the data, the first chunk must be a well-formed IHDR, and the
// chunks must reach the IEND chunk (bytes after it are ignored). Fault::None
// and the declared size when sound; otherwise Fault::Damaged and in error
// what was wrong. Data that is no PNG gives Fault::None and
// an invalid size (other formats are checked by their decoder's header).
Fault CheckPngStructure(const QByteArray &data, QSize *declared, QString *error);

// Walks a JPEG's segments and coded data without decoding: every segment
// must fit in what is left, the data must reach the end marker (bytes after
// it are ignored), and the scans before it must deliver every component of
// the frame in full (a progressive JPEG each coefficient to its last bit).
// A cut JPEG decodes without an error, its missing rows grey, so it is
// refused here. Data that is no JPEG gives Fault::None.
Fault CheckJpegStructure(const QByteArray &data, QString *error);

// Runs a JPEG's coded data through the JPEG decoder at an eighth of its size,
// keeping no pixels, and asks whether a scan's data ran out before its last
// block: a JPEG cut inside a scan and closed with an end marker is whole to
// the structure walk, and the decoder fills what is missing with grey without
// an error. Fault::Damaged when so; Fault::None for sound data, for data that
// is no JPEG and for data the decoder refuses (its own read reports that).
// Arithmetic-coded scans may end early by design, so a cut one goes unseen.
Fault CheckJpegCodedData(const QByteArray &data, QString *error);

// The declared size without decoding, after the structure checks.
Result ReadHeader(const QByteArray &data, const Options &options = {});
// Decodes after the checks above and the JPEG coded-data check.
Result Read(const QByteArray &data, const Options &options = {});
// The same for a file, refused before reading when larger than MaxFileBytes.
Result ReadFile(const QString &path, const Options &options = {});

// The file name patterns ("*.png") of the picture kinds the reader opens from
// their bytes alone, for the open-picture windows: kinds that declare no size
// before decoding, or that another kind's reader takes for its own, are left out.
QStringList PictureFilePatterns();

}  // namespace boundedpicture
