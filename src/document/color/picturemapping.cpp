#include "document/color/picturemapping.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

inline quint32 PixelValue(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
}

}  // namespace

namespace colorwork {

int ChunkSize(int count)
{
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    return std::max(1, count / (threads * 16));
}

ColorIndex::ColorIndex(const std::vector<quint32> &colors)
{
    while ((size_t(1) << m_bits) < colors.size() * 2 + 16)
        ++m_bits;
    m_keys.assign(size_t(1) << m_bits, Empty);
    m_values.resize(m_keys.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        size_t s = slot(colors[i]);
        while (m_keys[s] != Empty)
            s = (s + 1) & (m_keys.size() - 1);
        m_keys[s] = colors[i];
        m_values[s] = int(i);
    }
}

#if defined(__linux__)
namespace {
constexpr size_t HugePage = size_t(2) << 20;
// Below this the table is left to ordinary pages (and malloc). Zeroing a
// huge page costs about as much as faulting in 40 small ones, and a cold
// mapping of a small picture was fastest from here on.
constexpr size_t HugeWorthwhile = size_t(256) << 10;
}  // namespace

void *AllocateZeroed(size_t bytes)
{
    if (bytes == 0 || bytes > std::numeric_limits<size_t>::max() / 2)
        return nullptr;
    if (bytes < HugeWorthwhile)
        return std::calloc(bytes, 1);
    // Over-reserved, then trimmed to a huge-page boundary at both ends, so
    // that the whole table can lie in huge pages.
    const size_t size = (bytes + HugePage - 1) / HugePage * HugePage;
    void *raw = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const size_t tail = start + size + HugePage - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    void *table = reinterpret_cast<void *>(aligned);
    madvise(table, size, MADV_HUGEPAGE);  // only advice: ordinary pages serve as well
    return table;
}

void ReleaseZeroed(void *memory, size_t bytes)
{
    if (!memory)
        return;
    if (bytes < HugeWorthwhile) {
        std::free(memory);
        return;
    }
    munmap(memory, (bytes + HugePage - 1) / HugePage * HugePage);
}
#else
void *AllocateZeroed(size_t bytes)
{
    return bytes ? std::calloc(bytes, 1) : nullptr;
}

void ReleaseZeroed(void *memory, size_t)
{
    std::free(memory);
}
#endif

QImage LargePicture(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return QImage();
    // Rows padded to four bytes, as QImage keeps its own.
    const qsizetype stride = (qsizetype(Width) * 3 + 3) / 4 * 4;
    if (stride > std::numeric_limits<int>::max() / Height)
        return QImage();
    const size_t bytes = size_t(stride) * size_t(Height);
    void *memory = AllocateZeroed(bytes);
    if (!memory)
        return QImage();
    struct Release {
        void *memory;
        size_t bytes;
    };
    auto *release = new Release{memory, bytes};
    return QImage(
        static_cast<uchar *>(memory), Width, Height, stride, QImage::Format_RGB888,
        [](void *info) {
            auto *r = static_cast<Release *>(info);
            ReleaseZeroed(r->memory, r->bytes);
            delete r;
        },
        release);
}

std::vector<quint32> DistinctPixels(const QImage &img)
{
    const ZeroedTable<quint64> seen(size_t(1) << 18);  // one bit per 24-bit colour
    if (!seen.isValid())
        throw std::bad_alloc();
    std::vector<quint32> distinct;
    for (int y = 0; y < img.height(); ++y) {
        const uchar *p = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const quint32 c = PixelValue(p);
            quint64 &word = seen[c >> 6];
            const quint64 bit = quint64(1) << (c & 63);
            if (!(word & bit)) {
                word |= bit;
                distinct.push_back(c);
            }
        }
    }
    return distinct;
}

}  // namespace colorwork

TPictureColorIndex IndexPictureColors(const QImage &Picture)
{
    TPictureColorIndex index;
    if (Picture.isNull())
        return index;
    const int w = Picture.width(), h = Picture.height();
    index.Width = w;
    index.Height = h;
    // At most one new colour per pixel: reserved once, so that the list
    // never moves while it grows.
    index.Colors.reserve(std::min(size_t(w) * size_t(h), size_t(1) << 24));
    const uchar *bits = Picture.constBits();
    const qsizetype stride = Picture.bytesPerLine();

    // One bit per 24-bit colour; the distinct colours in the order first met.
    constexpr size_t Words = size_t(1) << 18;
    const colorwork::ZeroedTable<quint64> seen(Words);
    const colorwork::ZeroedTable<quint32> before(Words);
    if (!seen.isValid() || !before.isValid())
        throw std::bad_alloc();
    for (int y = 0; y < h; ++y) {
        const uchar *p = bits + y * stride;
        for (int x = 0; x < w; ++x, p += 3) {
            const quint32 c = PixelValue(p);
            quint64 &word = seen[c >> 6];
            const quint64 bit = quint64(1) << (c & 63);
            if (!(word & bit)) {
                word |= bit;
                index.Colors.push_back(c);
            }
        }
    }
    // A colour's rank among the set bits numbers it in colour order; the
    // rank table turns that into its place in the order first met. The
    // tables stay small enough for the caches, unlike a hash of the colours.
    quint32 total = 0;
    for (size_t i = 0; i < Words; ++i) {
        before[i] = total;
        total += quint32(std::popcount(seen[i]));
    }
    const auto rankOf = [&](quint32 c) {
        const quint64 word = seen[c >> 6];
        return before[c >> 6] + quint32(std::popcount(word & ((quint64(1) << (c & 63)) - 1)));
    };
    colorwork::LargeVector<int> firstMet(index.Colors.size());
    for (size_t i = 0; i < index.Colors.size(); ++i)
        firstMet[rankOf(index.Colors[i])] = int(i);

    // Plain passes over memory: handing them to the pool costs more in
    // waking threads, on a busy machine, than they take on one.
    index.Pixels.resize(size_t(w) * size_t(h));
    index.Counts.assign(index.Colors.size(), 0);
    for (int y = 0; y < h; ++y) {
        const uchar *src = bits + y * stride;
        int *dst = index.Pixels.data() + size_t(y) * size_t(w);
        quint32 last = 0xFFFFFFFFu;
        int lastIndex = 0;
        for (int x = 0; x < w; ++x, src += 3) {
            const quint32 c = PixelValue(src);
            if (c != last) {
                last = c;
                lastIndex = firstMet[rankOf(c)];
            }
            dst[x] = lastIndex;
            ++index.Counts[size_t(lastIndex)];
        }
    }
    return index;
}

TColorAnswers SearchColors(const colorwork::LargeVector<quint32> &Colors, const TColorList &Palette, TColorDistance Kind,
                           const TColorAnswers *Known, const std::vector<int> *KnownInPalette)
{
    const int n = int(Colors.size());
    TColorAnswers answers;
    answers.Nearest.resize(size_t(n));
    answers.Distance.resize(size_t(n));
    answers.Unique.resize(size_t(n));
    TNearestColorFinder finder(Palette, Kind);
    finder.UseCellCandidates();
    colorwork::ParallelRanges(n, colorwork::ChunkSize(n), [&](int b, int e) {
        int hint = -1;  // neighbouring colours in scan order tend to share an answer
        for (int i = b; i < e; ++i) {
            const size_t k = size_t(i);
            // The nearest of the larger palette, alone at its distance and
            // kept here, is the nearest here too.
            if (Known && Known->Unique[k] && Known->Nearest[k] >= 0) {
                const int here = (*KnownInPalette)[size_t(Known->Nearest[k])];
                if (here >= 0) {
                    answers.Nearest[k] = here;
                    answers.Distance[k] = Known->Distance[k];
                    answers.Unique[k] = 1;
                    hint = here;
                    continue;
                }
            }
            bool unique = false;
            const int idx = finder.nearestIndex(TColor(Colors[k]), &answers.Distance[k], hint, &unique);
            if (idx >= 0)
                hint = idx;
            answers.Nearest[k] = idx;
            answers.Unique[k] = unique ? 1 : 0;
        }
    });
    return answers;
}

std::vector<int> PalettePositions(const TColorList &Larger, const TColorList &Palette)
{
    std::vector<int> positions(size_t(Larger.size()), -1);
    for (qsizetype i = 0; i < Larger.size(); ++i)
        positions[size_t(i)] = int(Palette.indexOf(Larger[i]));
    return positions;
}

double RecolorByAnswers(const TPictureColorIndex &Index, const TColorAnswers &Answers, const TColorList &Palette,
                        QImage &Output, TColorCounts *Counts)
{
    if (Counts)
        Counts->clear();
    const int w = Index.Width, h = Index.Height;
    if (w <= 0 || h <= 0) {
        Output = QImage();
        return 0;
    }
    const size_t n = Index.Colors.size();
    colorwork::LargeVector<quint32> colour(n);
    for (size_t i = 0; i < n; ++i)
        colour[i] = Answers.Nearest[i] >= 0 ? Palette[Answers.Nearest[i]].value : 0;

    QImage out = colorwork::LargePicture(w, h);
    if (out.isNull())
        throw std::bad_alloc();
    uchar *bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // One plain pass, like the index: not worth waking the pool for.
    for (int y = 0; y < h; ++y) {
        uchar *dst = bits + y * stride;
        const int *src = Index.Pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x, dst += 3) {
            const quint32 c = colour[size_t(src[x])];
            dst[0] = uchar(c);
            dst[1] = uchar(c >> 8);
            dst[2] = uchar(c >> 16);
        }
    }
    Output = out;

    if (Counts) {
        // The distinct colours are numbered in the order first met, so the
        // output colours are first met in the order of their lowest number.
        // Tallied per palette entry (the last slot for black without a
        // palette), then handed over by colour.
        const size_t none = size_t(Palette.size());
        std::vector<qint64> tally(none + 1, 0);
        std::vector<size_t> order;
        for (size_t i = 0; i < n; ++i) {
            const size_t p = Answers.Nearest[i] >= 0 ? size_t(Answers.Nearest[i]) : none;
            if (tally[p] == 0)
                order.push_back(p);
            tally[p] += Index.Counts[i];
        }
        for (const size_t p : order) {
            const TColor c(p < none ? Palette[qsizetype(p)].value : 0u);
            if (int *count = Counts->find(c))
                *count += int(tally[p]);
            else
                Counts->add(c, int(tally[p]));
        }
    }
    return *std::max_element(Answers.Distance.begin(), Answers.Distance.end());
}
