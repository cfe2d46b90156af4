#pragma once
// How much a piece of code allocates, for the tests of damaged input: the
// largest single block and the sum of all blocks requested from malloc while
// the probe runs, libraries' allocations included. Only AddressSanitizer
// builds can tell (its allocator reports every block); elsewhere the probe
// says it cannot measure and the caller skips that check.
#include <QtGlobal>
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own entry (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));
#define VELMORA_ALLOCATION_PROBE 1
#endif

namespace allocprobe {

struct Figures {
    bool measured = false;
    qint64 largest = 0;
    qint64 total = 0;
};

namespace detail {
inline std::atomic<bool> armed{false};
inline std::atomic<qint64> largest{0};
inline std::atomic<qint64> total{0};
#ifdef VELMORA_ALLOCATION_PROBE
inline void onMalloc(const volatile void *, size_t size)
{
    if (!armed.load(std::memory_order_relaxed))
        return;
    const qint64 s = qint64(size);
    total.fetch_add(s, std::memory_order_relaxed);
    qint64 known = largest.load(std::memory_order_relaxed);
    while (s > known && !largest.compare_exchange_weak(known, s, std::memory_order_relaxed)) {
    }
}
inline void onFree(const volatile void *) {}
inline bool install()
{
    static const bool done = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return done;
}
#endif
}  // namespace detail

// Runs f and reports what it allocated.
template <class F>
Figures measure(F &&f)
{
    Figures out;
#ifdef VELMORA_ALLOCATION_PROBE
    out.measured = detail::install();
#endif
    detail::largest = 0;
    detail::total = 0;
    detail::armed = out.measured;
    f();
    detail::armed = false;
    out.largest = detail::largest;
    out.total = detail::total;
    return out;
}

}  // namespace allocprobe
