#pragma once
// Mapping a whole picture onto palettes, one search per distinct colour.
//
// A picture is indexed once (its distinct colours in scan order, and for
// each pixel the position of its colour in that list); each palette is then
// searched once per distinct colour, and recolouring and counting run from
// those answers. A second mapping of the same picture onto a smaller palette
// takes over every answer of the first that the smaller palette still holds.
#include <QImage>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <exception>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "document/color/colorsearch.h"

namespace colorwork {

// Memory fresh from the system, zero-filled, for the large tables indexed by
// colour (a bit or a small entry for each of the 16.7 million colours).
// Their pages are asked for as huge pages where the system has them: every
// first touch of an ordinary 4 KB page is a trip into the kernel, and for a
// small picture the thousand or so trips into a 2 MB table cost more than
// the mapping itself. Null when the memory cannot be had.
void *AllocateZeroed(size_t bytes);
void ReleaseZeroed(void *memory, size_t bytes);

template <typename T>
class ZeroedTable {
public:
    explicit ZeroedTable(size_t count) : m_count(count), m_data(static_cast<T *>(AllocateZeroed(count * sizeof(T)))) {}
    ~ZeroedTable() { ReleaseZeroed(m_data, m_count * sizeof(T)); }
    ZeroedTable(const ZeroedTable &) = delete;
    ZeroedTable &operator=(const ZeroedTable &) = delete;

    bool isValid() const { return m_data != nullptr; }
    T *data() const { return m_data; }
    T &operator[](size_t i) const { return m_data[i]; }

private:
    size_t m_count;
    T *m_data;
};

// Standard-library allocation from the same memory, for the per-pixel and
// per-colour vectors of large pictures.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U> &) noexcept
    {
    }
    T *allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void *p = AllocateZeroed(n * sizeof(T));
        if (!p && n > 0)
            throw std::bad_alloc();
        return static_cast<T *>(p);
    }
    void deallocate(T *p, size_t n) noexcept { ReleaseZeroed(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U> &) const noexcept
    {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// A 24-bit picture whose pixels lie in that memory (contents undefined
// until written); a null image when the memory cannot be had.
QImage LargePicture(int Width, int Height);

}  // namespace colorwork

struct TPictureColorIndex {
    int Width = 0;
    int Height = 0;
    colorwork::LargeVector<quint32> Colors;  // distinct colours, in the order first met (rows top down)
    colorwork::LargeVector<int> Pixels;      // per pixel, row by row: position of its colour in Colors
    colorwork::LargeVector<int> Counts;      // per distinct colour: its number of pixels
};

// Picture must be 24 bits per pixel (Format_RGB888).
TPictureColorIndex IndexPictureColors(const QImage &Picture);

struct TColorAnswers {
    colorwork::LargeVector<int> Nearest;      // palette index, -1 for an empty palette
    colorwork::LargeVector<double> Distance;  // the largest double for an empty palette
    colorwork::LargeVector<quint8> Unique;    // no other palette entry at the same distance
};

// The nearest palette entry of each colour, searched on the thread pool.
// Known, when given, holds answers for the same colours over a palette of
// which Palette is a part, and KnownInPalette gives for each entry of that
// palette its position in Palette (-1 where absent).
TColorAnswers SearchColors(const colorwork::LargeVector<quint32> &Colors, const TColorList &Palette, TColorDistance Kind,
                           const TColorAnswers *Known = nullptr, const std::vector<int> *KnownInPalette = nullptr);

// Position in Palette of each entry of Larger (the first equal entry), -1 where absent.
std::vector<int> PalettePositions(const TColorList &Larger, const TColorList &Palette);

// Output becomes the indexed picture recoloured through Answers (black for
// an empty palette; a null image without pixels). Counts, when given,
// receives the colours of the output with their pixel counts, in the order
// first met. Returns the largest distance of any pixel, 0 without pixels.
double RecolorByAnswers(const TPictureColorIndex &Index, const TColorAnswers &Answers, const TColorList &Palette,
                        QImage &Output, TColorCounts *Counts);

// Small tools the picture routines of the colour search share.
namespace colorwork {

// Runs body(begin, end) over [0, count) in chunks on the shared thread pool
// and waits. The first exception of any chunk is rethrown after the loop.
template <typename Body>
void ParallelRanges(int count, int chunk, Body body)
{
    if (count <= 0)
        return;
    std::vector<std::pair<int, int>> ranges;
    for (int b = 0; b < count; b += chunk)
        ranges.emplace_back(b, std::min(count, b + chunk));
    if (ranges.size() == 1) {
        body(0, count);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    QtConcurrent::blockingMap(ranges, [&](const std::pair<int, int> &r) {
        try {
            body(r.first, r.second);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

// Chunks for ParallelRanges: a few per pool thread, so that uneven chunks even out.
int ChunkSize(int count);

// Colour -> position in a list of distinct colours, open addressing.
class ColorIndex {
public:
    explicit ColorIndex(const std::vector<quint32> &colors);
    // Only colours of the list are ever asked for.
    int at(quint32 color) const
    {
        size_t s = slot(color);
        while (m_keys[s] != color)
            s = (s + 1) & (m_keys.size() - 1);
        return m_values[s];
    }

private:
    static constexpr quint32 Empty = 0xFFFFFFFFu;  // no 24-bit colour
    size_t slot(quint32 c) const { return size_t((c * 2654435761u) >> (32 - m_bits)); }
    int m_bits = 4;
    std::vector<quint32> m_keys;
    std::vector<int> m_values;
};

// The distinct colours of a 24-bit picture in scan order.
std::vector<quint32> DistinctPixels(const QImage &img);


}  // namespace colorwork
