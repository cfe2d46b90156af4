#pragma once
// The design file: a magic, an outer block and a fixed sequence of inner
// blocks, each behind a 16-byte header. Blocks are found by position only.
// `vmcFile` is the in-memory image of one file; EncodeVmc writes it as a
// version-12 file and DecodeVmc reads every version from 0 to 12.
//
// The format has no checks of its own, so the reader bounds every length and
// count by what is left of the input: a damaged file is refused with a
// message and never read past its end.
#include <QByteArray>
#include <QIODevice>
#include <functional>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "document/base/types.h"

inline constexpr int VmcCurrentVersion = 12;
// A text field holds fewer bytes than this; the writer cuts longer texts.
inline constexpr int VmcMaxTextBytes = 10000;
// Symbol numbers run from -1 (none) to this; sets hold a few hundred symbols.
inline constexpr int VmcMaxSymbolIndex = 0xFFFF;

struct TBlockHeader {
    char ID[4] = {0, 0, 0, 0};
    quint8 version = 0;
    quint8 compression = 0;
    quint8 subblocktype = 0;
    quint8 unused = 0;
    qint32 LLength = 0;
    qint32 PLength = 0;
};

// Fills `count` cell indexes from cell number `first` on (row by row); false
// when a cell cannot be stored, which stops the write.
using VmcCellSource = std::function<bool(qint32 *out, qint64 first, qint64 count)>;

class vmcFile {
public:
    char Header[4] = {0, 0, 0, 0};
    TBlockHeader FileHeader;
    TBlockHeader MainBlockHeader;  // its version is the file's version

    QString colorsname;
    QString CharsName;
    TFontSettings FontSettings;
    quint16 fontCharset = 0;
    int usedColors = 0;
    quint32 fWhite = 0;
    quint32 fBlack = 0;
    int width = 0;
    int height = 0;

    QString Title;        // the header's title field, written empty
    QString Description;  // likewise
    QString tfontname;
    int tfontSize = 0;
    quint16 TFontStyle = 0;
    quint16 TFontCharset = 0;
    QString cfontname;
    int cfontSize = 0;
    quint16 cfontStyle = 0;
    quint16 cfontCharset = 0;

    double stitchLen = 0.0;
    double stitchBackLen = 0.0;
    double stitchBaseLen = 0.0;
    int bg = 0;  // window colour
    double designGrid = 0.0;

    int shapeRound = 0;
    int colorCompareMethod = 0;
    int ditherMethod = 0;
    int ditherStrength = 0;
    int ditherThreshold = 0;
    int ditherBrightDarkSoft = 0;
    int origPictureAvailable = 0;
    int ghostPictureAvailable = 0;
    int origPictureWidth = 0;
    int origPictureHeight = 0;
    int ghostPictureWidth = 0;
    int ghostPictureHeight = 0;

    QString SaveDateTime;

    TBlockHeader CharactersBlockHeader;
    QString characters;  // files before version 9 only

    TBlockHeader ColorsBlockHeader;
    std::vector<TColorInfo> Colors;  // the colour index is the position

    // Cell rasters as colour indexes, row by row; -1 is an empty cell. Only
    // the low 16 bits of a stored index count, so that is what is kept.
    TBlockHeader PixelsBlockHeader;
    std::vector<qint16> Pixels;  // width x height
    TBlockHeader BackStitchesBlockHeader;
    QList<TBackStitch> BackStitches;
    TBlockHeader QuarterStitchesBlockHeader;
    std::vector<qint16> QuarterStitchesPixels;  // 2 width x 2 height

    // The title block. The reader keeps the design's title and comment here
    // rather than in the open document, so reading a motif changes nothing.
    TBlockHeader TitleBlockHeader;
    QString DesignTitle;
    QStringList Comment;

    TBlockHeader FrenchKnotsBlockHeader;
    QList<TFrenchKnot> frenchKnots;
    TBlockHeader RhodesBlockHeader;
    QList<TRhodePtr> Rhodes;  // owned by the file object

    TBlockHeader OrigPictureBlockHeader;
    QImage OrigPicture;  // set when the file carries the original picture
    bool OrigPictureRead = false;
    TBlockHeader GhostBitmapPictureBlockHeader;
    QImage GhostBitmapPicture;
    bool GhostPictureRead = false;

    // For writing straight from the rasters: when set, these give the cells
    // in place of Pixels and QuarterStitchesPixels.
    VmcCellSource PixelSource;
    VmcCellSource QuarterSource;

    // Not stored: the black/white decision level that picks symbol colours
    // for files older than version 9. The caller sets it before reading.
    int bwDecisionLevel = 0;

    int version() const { return MainBlockHeader.version; }
    qint32 pixel(int x, int y) const { return Pixels[size_t(y) * size_t(width) + size_t(x)]; }
    qint32 quarterPixel(int x, int y) const
    {
        return QuarterStitchesPixels[size_t(y) * size_t(2 * width) + size_t(x)];
    }
};

// The fixed header values every saved file carries (fonts of the title and
// comment, which the program no longer uses).
void InitVmcForSave(vmcFile &file);

// Builds the bytes of a version-12 file from the object. Header versions,
// tags and lengths are set here; the fields are written as they stand, with
// texts cut to what the reader accepts.
QByteArray EncodeVmc(const vmcFile &file);
// The same written to a device; false with the device's or the cell
// source's message.
bool WriteVmc(QIODevice &device, const vmcFile &file, QString *error);
// Writes through a save file, so a failed write leaves the old file whole.
bool WriteVmcFile(const QString &filename, const vmcFile &file, QString *error);

// Reads a file of any version. On failure `error` says what is wrong and the
// object is left in an unspecified state (callers use a fresh one).
bool DecodeVmc(const QByteArray &bytes, vmcFile &file, QString *error);
// The same from a device, from its current position to its end.
bool DecodeVmc(QIODevice &device, vmcFile &file, QString *error);

// Reads a design file from disk; files older than version 10 get the file's
// date as their saving date.
bool ReadVMC(vmcFile &file, const QString &filename, QString *error);

// Writes bytes through a save file, so a failed write leaves the old file whole.
bool WriteFileSafely(const QString &filename, const QByteArray &bytes, QString *error);
