/*
 * Turns rendered page pictures into file bytes, writes them, and reuses picture memory across a
 * run of many pages. EncodePng writes PNG directly with zlib using the up filter at level 3;
 * EncodePagePicture sets the resolution, then uses EncodePng for png or QImageWriter for other
 * formats. PagePicturePool hands out white pictures of one size and takes back pictures no one
 * else holds. PagePictureQueue encodes each added page on the global thread pool, gives the
 * picture back to the pool and limits how many pages wait; wait or the destructor collects every
 * task before the queue goes, since each task uses it.
 */
#include "printing/pagepicturefiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <limits>
#include <cstdlib>
#include <zlib.h>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

#include "document/base/numeric.h"

namespace {

// PNG stores every integer most significant byte first.
void appendBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// A PNG chunk is length, type, data and a CRC-32 over type and data only, so the CRC starts after
// the length.
void appendChunk(QByteArray &out, const char *type, const char *data, int size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(data, size);
    const auto *crcData = reinterpret_cast<const Bytef *>(out.constData() + start);
    appendBigEndian(out, quint32(crc32(0, crcData, uInt(4 + size))));
}

// The "up" filter of each row: the difference to the row above, which
// suits pages of text and lines on white and costs one pass.
constexpr char kFilterUp = 2;
// Faster than zlib's default level; page pictures come out only a little larger.
constexpr int kCompressionLevel = 3;

}  // namespace

QByteArray EncodePng(const QImage &picture, QString *error)
{
    auto fail = [error](const char *text) {
        if (error)
            *error = QString::fromLatin1(text);
        return QByteArray();
    };
    if (picture.isNull())
        return fail("The picture is empty.");
    const bool alpha = picture.hasAlphaChannel();
    // Converting to 32-bit formats lets each row be read as QRgb values below.
    const QImage image = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = size_t(width) * size_t(channels);

    QByteArray out;
    // Reserves a sixteenth of the raw size plus 4 KiB, at most 64 MiB, to cut down reallocation.
    out.reserve(qsizetype(std::min<size_t>(rowBytes * size_t(height) / 16 + 4096, size_t(64) << 20)));
    out.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8));                // bits per channel
    header.append(char(alpha ? 6 : 2));    // RGBA or RGB
    header.append(3, char(0));             // deflate, adaptive filtering, no interlace
    appendChunk(out, "IHDR", header.constData(), int(header.size()));
    // The resolution chunk is written only when both axes are known.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        appendBigEndian(phys, quint32(image.dotsPerMeterX()));
        appendBigEndian(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1));  // per metre
        appendChunk(out, "pHYs", phys.constData(), int(phys.size()));
    }

    z_stream z{};
    if (deflateInit(&z, kCompressionLevel) != Z_OK)
        return fail("The PNG encoder could not start.");
    // previous starts as zeros, so the first row's up filter leaves its bytes as they are; line is
    // one filter byte plus the row.
    std::vector<unsigned char> previous(rowBytes, 0), current(rowBytes), line(rowBytes + 1);
    // Output gathers in a 256 KiB buffer, and each full buffer becomes one IDAT chunk.
    std::vector<unsigned char> chunk(size_t(256) << 10);
    z.next_out = chunk.data();
    z.avail_out = uInt(chunk.size());
    auto emitChunk = [&] {
        const int produced = int(chunk.size() - z.avail_out);
        if (produced > 0)
            appendChunk(out, "IDAT", reinterpret_cast<const char *>(chunk.data()), produced);
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
    };
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        unsigned char *to = current.data();
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            *to++ = uchar(qRed(p));
            *to++ = uchar(qGreen(p));
            *to++ = uchar(qBlue(p));
            if (alpha)
                *to++ = uchar(qAlpha(p));
        }
        line[0] = kFilterUp;
        for (size_t i = 0; i < rowBytes; ++i)
            line[i + 1] = uchar(current[i] - previous[i]);
        // Swapping makes this row the next row's previous without copying.
        previous.swap(current);
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        // deflate may stop when the buffer is full, so it is called again until the whole row is
        // taken in.
        while (z.avail_in > 0 && ok) {
            ok = deflate(&z, Z_NO_FLUSH) == Z_OK;
            if (z.avail_out == 0)
                emitChunk();
        }
    }
    int state = Z_OK;
    while (ok && state == Z_OK) {
        state = deflate(&z, Z_FINISH);
        // Z_BUF_ERROR with a full buffer only means there was no room: the buffer is emitted and
        // finishing goes on.
        ok = state == Z_OK || state == Z_STREAM_END || (state == Z_BUF_ERROR && z.avail_out == 0);
        if (state == Z_BUF_ERROR)
            state = Z_OK;
        if (z.avail_out == 0 || state == Z_STREAM_END)
            emitChunk();
    }
    // deflateEnd runs on success and failure alike, freeing zlib's state.
    deflateEnd(&z);
    if (!ok)
        return fail("The PNG encoder failed.");
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

QByteArray EncodePagePicture(const QImage &picture, const QByteArray &format, int dpi, int quality, QString *error)
{
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unknown picture format.");
        return {};
    }
    QImage copy = picture;
    // Dots per metre from dots per inch: 300 dpi gives RoundInt(11811.02) = 11811.
    const int dpm = num::RoundInt(dpi / 0.0254);
    // Setting the resolution copies the pixels, so only when it differs.
    if (copy.dotsPerMeterX() != dpm)
        copy.setDotsPerMeterX(dpm);
    if (copy.dotsPerMeterY() != dpm)
        copy.setDotsPerMeterY(dpm);
    if (format == "png")
        return EncodePng(copy, error);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality is set only for jpeg and only within 1 to 100; otherwise the writer's default stays.
    if (format == "jpeg" && quality >= 1 && quality <= 100)
        writer.setQuality(quality);
    if (!writer.write(copy)) {
        if (error)
            *error = writer.errorString();
        return {};
    }
    return bytes;
}

bool WritePictureFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString().isEmpty() ? fileName : file.errorString();
        return false;
    }
    return true;
}

// Pictures held at once: no more than the pool's threads and no more than fit in 512 MiB, at least
// 1. A 2480 x 3508 page is about 34.8 MB, so 15 fit.
int PagesHeldAtOnce(int width, int height)
{
    const double bytes = 4.0 * std::max(1, width) * std::max(1, height);
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    return std::max(1, std::min(threads, int((512.0 * 1024 * 1024) / bytes)));
}

QImage NewPagePicture(int width, int height, int dotsPerMetre)
{
    QImage page;
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Touching the pages of a fresh picture of this size for the first time
    // costs more than drawing it: in large memory pages it costs little.
    constexpr size_t hugePage = size_t(2) << 20;
    const size_t bytesPerLine = size_t(std::max(0, width)) * 4;
    const size_t bytes = bytesPerLine * size_t(std::max(0, height));
    // Large memory pages are tried only for pictures of at least 2 MiB whose line length fits an
    // int.
    if (bytes >= hugePage && bytesPerLine <= size_t(std::numeric_limits<int>::max())) {
        // aligned_alloc needs a size that is a multiple of the alignment: 3 MiB rounds up to 4
        // MiB.
        const size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (void *memory = std::aligned_alloc(hugePage, rounded)) {
            madvise(memory, rounded, MADV_HUGEPAGE);
            // The cleanup function frees the memory once the last QImage sharing it goes.
            page = QImage(static_cast<uchar *>(memory), width, height, qsizetype(bytesPerLine), QImage::Format_RGB32,
                          [](void *p) { std::free(p); }, memory);
            if (page.isNull())
                std::free(memory);
        }
    }
#endif
    // Falls back to an ordinary picture when the large-page path was not taken or made nothing.
    if (page.isNull())
        page = QImage(width, height, QImage::Format_RGB32);
    if (!page.isNull()) {
        page.setDotsPerMeterX(dotsPerMetre);
        page.setDotsPerMeterY(dotsPerMetre);
    }
    return page;
}

// m_keep caps how many returned pictures are kept for reuse.
PagePicturePool::PagePicturePool(int width, int height, int dpi, int keep)
    : m_width(width), m_height(height), m_dpm(num::RoundInt(dpi / 0.0254)), m_keep(keep)
{
}

QImage PagePicturePool::take()
{
    QImage page;
    {
        // Only the list is locked; making and filling a picture happen outside the lock.
        const QMutexLocker lock(&m_lock);
        if (!m_free.empty()) {
            page = std::move(m_free.back());
            m_free.pop_back();
        }
    }
    if (page.isNull())
        page = NewPagePicture(m_width, m_height, m_dpm);
    // Every taken picture is white, whether reused or new.
    page.fill(Qt::white);
    return page;
}

void PagePicturePool::give(QImage page)
{
    // Only pictures matching the pool's size, format and resolution, and held by no one else, are
    // kept; others are dropped.
    if (page.width() != m_width || page.height() != m_height || page.format() != QImage::Format_RGB32 ||
        page.dotsPerMeterX() != m_dpm || page.dotsPerMeterY() != m_dpm || !page.isDetached())
        return;
    const QMutexLocker lock(&m_lock);
    if (int(m_free.size()) < m_keep)
        m_free.push_back(std::move(page));
}

int PagePicturePool::kept() const
{
    const QMutexLocker lock(&m_lock);
    return int(m_free.size());
}

// Default limit on waiting pages: the thread count plus 2, at least 2.
PagePictureQueue::PagePictureQueue(Encode encode, std::function<void()> idle, PagePicturePool *pool, int maxWaiting)
    : m_encode(std::move(encode)), m_idle(std::move(idle)), m_pool(pool),
      m_maxWaiting(maxWaiting > 0 ? maxWaiting : std::max(2, QThreadPool::globalInstance()->maxThreadCount() + 2))
{
}

// Cancelled tasks skip encoding but still release, so the destructor waits for every task before
// the members go away.
PagePictureQueue::~PagePictureQueue()
{
    m_cancelled = true;
    while (m_collected < size()) {
        m_done.acquire();
        ++m_collected;
    }
}

void PagePictureQueue::collectOne()
{
    // Waits in 100 ms steps and calls idle between them, so the caller can do other work while
    // waiting.
    while (!m_done.tryAcquire(1, 100))
        if (m_idle)
            m_idle();
    ++m_collected;
}

void PagePictureQueue::add(QImage page)
{
    // At most m_maxWaiting pages are in flight; add blocks until one finishes.
    while (size() - m_collected >= m_maxWaiting)
        collectOne();
    // Each page gets a slot behind a unique_ptr, so its address stays fixed while m_pages grows
    // and the task can write into it.
    m_pages.push_back(std::make_unique<Page>());
    Page *slot = m_pages.back().get();
    // The task holds the only other reference, so that the pool may take the page back.
    auto held = std::make_shared<QImage>(std::move(page));
    QThreadPool::globalInstance()->start([this, slot, held] {
        if (!m_cancelled) {
            // Exceptions are caught inside the task, so they mark the slot failed instead of
            // leaving the thread pool.
            try {
                slot->failed = !m_encode(*held, &slot->bytes, &slot->error);
            } catch (const std::exception &e) {
                slot->failed = true;
                slot->error = QString::fromLocal8Bit(e.what());
            }
        }
        try {
            if (m_pool)
                m_pool->give(std::move(*held));
        } catch (const std::exception &) {
            // Not kept for reuse: the next page is made new.
        }
        *held = QImage();
        // The release comes last, after the picture is given back, so a collected task is done
        // with slot and held.
        m_done.release();
    });
}

bool PagePictureQueue::wait(QString *error)
{
    while (m_collected < size())
        collectOne();
    // The first failed page in the order pages were added gives the error.
    for (const auto &page : m_pages)
        if (page->failed) {
            if (error)
                *error = page->error;
            return false;
        }
    return true;
}
