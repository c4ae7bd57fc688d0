#pragma once
// The integer, colour, geometry and handle types the program is written against. Their widths
// are those of the 32-bit system the game was designed for: the score arithmetic, the flags
// (exactly 0 or 1) and the file formats depend on them, so nothing here follows the host's long.

#include "framework/Win32MacroGuard.h"

#include <cstdint>
#include <type_traits>

// Where long has 32 bits (Windows), LONG and DWORD are long and unsigned long, exactly the types
// the system's headers give them, so that the two sets of declarations never disagree.
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using LONG = std::conditional_t<sizeof(long) == 4, long, std::int32_t>;
using DWORD = std::conditional_t<sizeof(unsigned long) == 4, unsigned long, std::uint32_t>;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using COLORREF = DWORD; // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

struct CPoint {
    LONG x = 0;
    LONG y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(LONG px, LONG py) : x(px), y(py) {}
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    LONG cx = 0;
    LONG cy = 0;
    constexpr CSize() = default;
    constexpr CSize(LONG w, LONG h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

// Handles are pointers to objects the framework owns; a null handle means "none".
struct CursorResource;
struct IconResource;
class CPaletteObject;
using HCURSOR = const CursorResource*;
using HICON = const IconResource*;
using HPALETTE = CPaletteObject*;
