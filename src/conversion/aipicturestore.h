#pragma once
// The store of AI pictures: "AiPicture0000.png" with its thumbnail
// "AiPictureThumb0000.png" and so on in one folder, indices without gaps,
// the highest the newest, at most a given number of pictures.
#include <QImage>
#include <QList>
#include <QString>

#include "document/base/colortypes.h"

class AiPictureStore {
public:
    // Folder: the store's folder, created when a picture is added.
    explicit AiPictureStore(QString folder) : m_folder(std::move(folder)) {}

    const QString &folder() const { return m_folder; }
    QString picturePath(int index) const;
    QString thumbPath(int index) const;
    // Index of a store file name; -1 when it has none.
    static int FileIndex(const QString &fileName);

    // Number of files "AiPicture????.png".
    int count() const;
    // The highest index of a stored picture; -1 when none.
    int maxIndex() const;
    // Indices of the thumbnails, highest first.
    QList<int> thumbIndices() const;

    // Adds a picture, dropping the oldest when the store is full. Returns
    // the new index, or -1 when nothing was stored (error set when writing
    // failed).
    int add(const QImage &picture, int limit, TColor32 background, QString *error = nullptr);
    // Deletes one picture and closes the gap; the selection index -1 means
    // the newest.
    void remove(int index);

    static QSize ThumbSize(const QSize &picture);

private:
    void renameIndex(int from, int to) const;
    QString m_folder;
};
