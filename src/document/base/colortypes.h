#pragma once
// The two colour layouts of the program, kept apart by type.
//   TColor   window colour $00BBGGRR, red in bits 0-7
//   TColor32 bitmap colour $AARRGGBB, the QRgb layout
// Design colour keys hold a TColor value in a TColor32-typed slot (top byte 0).
#include <QHashFunctions>
#include <QRgb>
#include <compare>
#include <cstdint>
#include <functional>

struct TColor {
    quint32 value = 0;
    constexpr TColor() = default;
    constexpr explicit TColor(quint32 v) : value(v) {}
    static constexpr TColor fromRgb(int r, int g, int b)
    {
        return TColor(quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16));
    }
    constexpr int red() const { return int(value & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int((value >> 16) & 0xFF); }
    constexpr auto operator<=>(const TColor &) const = default;
};

struct TColor32 {
    quint32 value = 0;
    constexpr TColor32() = default;
    constexpr explicit TColor32(quint32 v) : value(v) {}
    static constexpr TColor32 fromArgb(int a, int r, int g, int b)
    {
        return TColor32((quint32(a & 0xFF) << 24) | (quint32(r & 0xFF) << 16) | (quint32(g & 0xFF) << 8) | quint32(b & 0xFF));
    }
    constexpr int alpha() const { return int(value >> 24); }
    constexpr int red() const { return int((value >> 16) & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int(value & 0xFF); }
    constexpr QRgb rgb() const { return value; }
    constexpr auto operator<=>(const TColor32 &) const = default;
};

// Window colour to opaque bitmap colour.
constexpr TColor32 Color32(TColor c) { return TColor32::fromArgb(0xFF, c.red(), c.green(), c.blue()); }
// Bitmap colour to window colour; alpha is dropped.
constexpr TColor WinColor(TColor32 c) { return TColor::fromRgb(c.red(), c.green(), c.blue()); }

// A design colour key: the TColor value held in a TColor32 slot.
constexpr TColor32 ColorKey(TColor c) { return TColor32(c.value & 0x00FFFFFFu); }
constexpr TColor KeyColor(TColor32 key) { return TColor(key.value & 0x00FFFFFFu); }

// Raster cells store a colour key with red and blue exchanged and top byte 0.
constexpr quint32 SwapRedBlue(quint32 v)
{
    return (v & 0x0000FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}
constexpr quint32 KeyToCell(TColor32 key) { return SwapRedBlue(key.value) & 0x00FFFFFFu; }
constexpr TColor32 CellToKey(quint32 cell) { return TColor32(SwapRedBlue(cell) & 0x00FFFFFFu); }

inline size_t qHash(TColor c, size_t seed = 0) noexcept { return ::qHash(c.value, seed); }
inline size_t qHash(TColor32 c, size_t seed = 0) noexcept { return ::qHash(c.value, seed); }

template <> struct std::hash<TColor> {
    size_t operator()(TColor c) const noexcept { return std::hash<quint32>()(c.value); }
};
template <> struct std::hash<TColor32> {
    size_t operator()(TColor32 c) const noexcept { return std::hash<quint32>()(c.value); }
};
