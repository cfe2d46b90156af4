/*
 * Keeps numbered AI pictures and their thumbnails as PNG files in one folder. Every operation
 * reads the folder again instead of holding a list: count and maxIndex scan the file names, and
 * FileIndex pulls the number out of a name. add and remove keep the numbers contiguous by moving
 * each later picture and thumbnail down one step through renameIndex. Files are written through
 * QSaveFile, so a failed write leaves no half-written PNG.
 */
#include "conversion/aipicturestore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "document/base/numeric.h"
#include "document/base/utils.h"

namespace {

QString indexText(int index) { return QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0')); }

bool savePng(const QImage &img, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; returning
    // without commit discards that file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!img.save(&f, "PNG"))
        return false;
    return f.commit();
}

}  // namespace

QString AiPictureStore::picturePath(int index) const
{
    return QDir(m_folder).filePath(QStringLiteral("AiPicture") + indexText(index) + QStringLiteral(".png"));
}

QString AiPictureStore::thumbPath(int index) const
{
    return QDir(m_folder).filePath(QStringLiteral("AiPictureThumb") + indexText(index) + QStringLiteral(".png"));
}

// The digits follow the 14-character "AiPictureThumb" or the 9-character "AiPicture":
// "AiPicture0012.png" gives 12 and "AiPictureThumb0003.png" gives 3. Non-ASCII digits, which
// isDigit accepts, are refused.
int AiPictureStore::FileIndex(const QString &fileName)
{
    const QString digits = fileName.contains(QStringLiteral("Thumb")) ? fileName.mid(14, 4) : fileName.mid(9, 4);
    if (digits.size() != 4)
        return -1;
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    return digits.toInt();
}

int AiPictureStore::count() const
{
    return int(QDir(m_folder).entryList({QStringLiteral("AiPicture????.png")}, QDir::Files).size());
}

int AiPictureStore::maxIndex() const
{
    int best = -1;
    for (const QString &f : QDir(m_folder).entryList({QStringLiteral("AiPicture????.png")}, QDir::Files))
        best = std::max(best, FileIndex(f));
    return best;
}

QList<int> AiPictureStore::thumbIndices() const
{
    QList<int> indices;
    for (const QString &f : QDir(m_folder).entryList({QStringLiteral("AiPictureThumb????.png")}, QDir::Files)) {
        const int i = FileIndex(f);
        if (i >= 0)
            indices.append(i);
    }
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    return indices;
}

void AiPictureStore::renameIndex(int from, int to) const
{
    for (const auto &path : {&AiPictureStore::picturePath, &AiPictureStore::thumbPath}) {
        const QString source = (this->*path)(from), target = (this->*path)(to);
        if (!QFile::exists(source))
            continue;
        // QFile::rename does not overwrite an existing file, so the target is removed first.
        QFile::remove(target);
        QFile::rename(source, target);
    }
}

QSize AiPictureStore::ThumbSize(const QSize &picture)
{
    // The width is fixed at 120 and the height keeps the aspect ratio, with a minimum of 1. For
    // example, 1024x768 gives 120x90 and 2000x10 gives 120x1. add only passes pictures at least
    // one pixel wide.
    const int h = std::max(1, num::RoundInt(double(picture.height()) * 120.0 / double(picture.width())));
    return QSize(120, h);
}

int AiPictureStore::add(const QImage &picture, int limit, TColor32 background, QString *error)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return -1;
    limit = std::max(1, limit);
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be created.").arg(m_folder);
        return -1;
    }
    int n = count();
    // A full store drops index 0, the oldest, and moves the rest down. With limit 3 and files 0 to
    // 2, files 1 and 2 become 0 and 1, and the new picture takes index 2.
    if (n >= limit) {
        QFile::remove(picturePath(0));
        QFile::remove(thumbPath(0));
        for (int k = 1; k < n; ++k)
            renameIndex(k, k - 1);
        --n;
    }
    // count serves as the next index because the indices have no gaps.
    const int index = n;
    const QImage bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    if (!savePng(bitmap, picturePath(index))) {
        if (error)
            *error = QStringLiteral("The picture cannot be written to %1.").arg(picturePath(index));
        return -1;
    }
    const QSize ts = ThumbSize(bitmap.size());
    QImage thumb(ts, QImage::Format_ARGB32);
    ResampleInto(bitmap, thumb, bitmap.rect(), thumb.rect(), false, true, background);
    // A thumbnail that cannot be written only sets error; the picture is kept and its index
    // returned.
    if (!savePng(thumb, thumbPath(index)) && error)
        *error = QStringLiteral("The thumbnail cannot be written to %1.").arg(thumbPath(index));
    return index;
}

void AiPictureStore::remove(int index)
{
    if (!QDir(m_folder).exists())
        return;
    const int highest = maxIndex();
    // -1 picks the highest index. The pictures after the removed one are then shifted down so the
    // indices stay without gaps.
    if (index < 0)
        index = highest;
    if (index < 0 || count() == 0)
        return;
    QFile::remove(picturePath(index));
    QFile::remove(thumbPath(index));
    for (int k = index + 1; k <= highest; ++k)
        renameIndex(k, k - 1);
}
