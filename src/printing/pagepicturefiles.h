#pragma once
// Page pictures as files: encoding into the bytes of a picture file, and the
// queue that encodes the pages of a run on the other cores while the next
// pages are drawn.
//
// A page picture is large (an A4 page at 300 dpi holds 35 MB of pixels) and
// mostly white. Qt's PNG writer tries every row filter of the format on every
// row, which makes encoding cost several times the drawing; ours keeps one
// filter and a fast compression level: the same pixels, a file of about the
// same size. Fresh pictures of that size also cost much the first time they
// are touched, so the pages of a run are recycled through a small pool.
#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The picture as a PNG file: 8-bit RGB, RGBA when its format has an alpha
// channel; its resolution as dots per metre when set. Empty with a message
// when it cannot be encoded.
QByteArray EncodePng(const QImage &picture, QString *error);

// The picture as a file of format ("bmp", "png", "tiff", "jpeg") at dpi; quality
// 1..100 is used for JPEG, anything else keeps the encoder's default.
QByteArray EncodePagePicture(const QImage &picture, const QByteArray &format, int dpi, int quality, QString *error);

// Writes bytes as the whole file, replacing it only once everything is written.
bool WritePictureFile(const QString &fileName, const QByteArray &bytes, QString *error);

// How many pages of width x height a run holds at once at most: one per
// thread of the global pool, fewer when they would pass half a gigabyte.
int PagesHeldAtOnce(int width, int height);

// A page picture (RGB32, its pixels not set yet) at dotsPerMetre.
QImage NewPagePicture(int width, int height, int dotsPerMetre);

// White pages of one size and resolution, handed out again once returned.
class PagePicturePool {
public:
    // keep: how many returned pages wait for reuse at most.
    PagePicturePool(int width, int height, int dpi, int keep);
    // A white page (thread-safe).
    QImage take();
    // Takes back a page nobody else holds, of this pool's size (thread-safe).
    void give(QImage page);
    // How many pages wait for reuse (thread-safe).
    int kept() const;

private:
    mutable QMutex m_lock;
    std::vector<QImage> m_free;
    int m_width, m_height, m_dpm, m_keep;
};

// Pages encoded in the order they are added, each on a core of the global
// thread pool. At most a few pages wait at once: adding more waits for the
// oldest ones, so that drawing never runs far ahead of encoding.
class PagePictureQueue {
public:
    // Turns a page into its file's bytes; false with a message on failure.
    using Encode = std::function<bool(QImage &page, QByteArray *bytes, QString *error)>;
    // idle is called now and then while the queue waits (the progress window
    // repaints); pool, when given, takes each page back once it is encoded.
    // maxWaiting: how many pages may wait or be encoded at once (0: a few
    // more than the global pool has threads).
    PagePictureQueue(Encode encode, std::function<void()> idle = nullptr, PagePicturePool *pool = nullptr,
                     int maxWaiting = 0);
    // Drops the pages not begun and waits for the ones under way.
    ~PagePictureQueue();

    void add(QImage page);
    int size() const { return int(m_pages.size()); }
    // Waits for every page; false with the first failure's message.
    bool wait(QString *error);
    // The bytes of page index (after wait).
    const QByteArray &bytes(int index) const { return m_pages[size_t(index)]->bytes; }
    // Pages not begun yet are skipped: their bytes stay empty.
    void cancel() { m_cancelled = true; }

private:
    struct Page {
        QByteArray bytes;
        QString error;
        bool failed = false;
    };
    void collectOne();

    Encode m_encode;
    std::function<void()> m_idle;
    PagePicturePool *m_pool;
    std::vector<std::unique_ptr<Page>> m_pages;
    QSemaphore m_done;  // one release per page encoded or skipped
    std::atomic<bool> m_cancelled{false};
    int m_collected = 0;
    int m_maxWaiting;
};
