#pragma once
#include "framework/Win32MacroGuard.h"
// Surface: the 32-bit pixel memory a window's paints draw into and a backend shows 1:1.
// Pixels are 0xFFRRGGBB words, row by row from the top, with no padding between rows, so a
// backend can hand the memory to its toolkit without converting it. Every way of writing pixels
// goes through a row (Row, At, SetPixel, Fill, Resize) and marks that row written, so a painter
// that keeps what it left on a surface can ask whether any of those rows was written since.

#include "framework/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Hands out memory that starts on a cache line, so that rows of a surface whose width is a
// multiple of 16 pixels start on one too and whole-line vector stores never straddle two lines.
template <typename T> struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t Alignment{64};
    CacheLineAllocator() = default;
    template <typename U> CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Alignment)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, Alignment); }
    template <typename U> bool operator==(const CacheLineAllocator<U>&) const { return true; }
};

constexpr std::uint32_t PixelFromColor(COLORREF c) {
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        Resize(width, height, fill);
    }

    // New size; every pixel takes the fill colour.
    void Resize(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        m_width = width > 0 ? width : 0;
        m_height = height > 0 ? height : 0;
        m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), PixelFromColor(fill));
        m_rowWrites.assign(std::size_t(m_height), m_nWriteMoment);
        m_nGeneration = NewGeneration();
    }
    void Fill(COLORREF c) {
        m_pixels.assign(m_pixels.size(), PixelFromColor(c));
        m_rowWrites.assign(m_rowWrites.size(), m_nWriteMoment);
        m_nGeneration = NewGeneration();
    }

    // Differs between any two surfaces and changes whenever this one is made, resized or filled
    // whole, so a painter that knows what it left on a surface can tell that the surface is still
    // the one it drew on.
    std::uint64_t GetGeneration() const { return m_nGeneration; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The way to write a row: marks it written now.
    std::uint32_t* Row(int y) {
        m_rowWrites[std::size_t(y)] = m_nWriteMoment;
        return m_pixels.data() + std::size_t(y) * std::size_t(m_width);
    }
    const std::uint32_t* Row(int y) const {
        return m_pixels.data() + std::size_t(y) * std::size_t(m_width);
    }
    std::uint32_t& At(int x, int y) { return Row(y)[x]; }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
    COLORREF GetPixel(int x, int y) const { return ColorFromPixel(At(x, y)); }
    void SetPixel(int x, int y, COLORREF c) { At(x, y) = PixelFromColor(c); }

    const std::uint32_t* Data() const { return m_pixels.data(); }

    // Begins a new moment of writing and returns it: rows written from now on are marked with it
    // (or a later one), rows written before with an earlier one.
    std::uint64_t BeginWriteMoment() { return ++m_nWriteMoment; }
    // Whether any row from top to bottom (excluded) was written at `moment` or later.
    bool WrittenSince(int top, int bottom, std::uint64_t moment) const {
        for (int y = top < 0 ? 0 : top; y < bottom && y < m_height; ++y)
            if (m_rowWrites[std::size_t(y)] >= moment)
                return true;
        return false;
    }

private:
    static std::uint64_t NewGeneration() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    std::uint64_t m_nGeneration = NewGeneration();
    std::uint64_t m_nWriteMoment = 0;
    std::vector<std::uint64_t> m_rowWrites; // per row: the moment it was last written
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t, CacheLineAllocator<std::uint32_t>> m_pixels;
};
