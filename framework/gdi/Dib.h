#pragma once
#include "framework/Win32MacroGuard.h"
// The device-independent bitmap as the program holds it: the bytes of a bitmap file in memory.
// A BITMAPINFO is an opaque byte type: a pointer to it points at the info header inside those
// bytes, and its fields are read one by one, little-endian, with the readers below, never by
// laying a struct over the bytes.

#include "framework/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

struct BITMAPINFO; // never defined: only pointers into a file's bytes exist

inline constexpr DWORD BI_RGB = 0;
inline constexpr std::size_t BITMAPFILEHEADER_SIZE = 14;
inline constexpr std::size_t BITMAPINFOHEADER_SIZE = 40;

constexpr WORD ReadUInt16LE(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}
constexpr DWORD ReadUInt32LE(const BYTE* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
constexpr LONG ReadInt32LE(const BYTE* p) {
    return LONG(ReadUInt32LE(p));
}

inline const BYTE* GetDibBytes(const BITMAPINFO* info) {
    return reinterpret_cast<const BYTE*>(info);
}
inline const BITMAPINFO* GetDibInfo(const BYTE* bytes) {
    return reinterpret_cast<const BITMAPINFO*>(bytes);
}

// The info header's fields, at their offsets from the start of the header.
inline DWORD GetDibInfoSize(const BITMAPINFO* info) {
    return ReadUInt32LE(GetDibBytes(info));
}
inline LONG GetDibWidth(const BITMAPINFO* info) {
    return ReadInt32LE(GetDibBytes(info) + 4);
}
inline LONG GetDibHeight(const BITMAPINFO* info) {
    return ReadInt32LE(GetDibBytes(info) + 8);
}
inline WORD GetDibPlanes(const BITMAPINFO* info) {
    return ReadUInt16LE(GetDibBytes(info) + 12);
}
inline WORD GetDibBitCount(const BITMAPINFO* info) {
    return ReadUInt16LE(GetDibBytes(info) + 14);
}
inline DWORD GetDibCompression(const BITMAPINFO* info) {
    return ReadUInt32LE(GetDibBytes(info) + 16);
}
inline DWORD GetDibColorsUsed(const BITMAPINFO* info) {
    return ReadUInt32LE(GetDibBytes(info) + 32);
}

// The colour table follows the info header: entries of blue, green, red and a reserved byte.
inline const BYTE* GetDibColorTable(const BITMAPINFO* info) {
    return GetDibBytes(info) + GetDibInfoSize(info);
}
// Entries the colour table holds for an 8-bit bitmap: biClrUsed, or 256 when it is 0 or larger.
inline int GetDibColorCount(const BITMAPINFO* info) {
    const DWORD used = GetDibColorsUsed(info);
    return (used == 0 || used > 256) ? 256 : int(used);
}
// Bytes per pixel row of an 8-bit bitmap: the width rounded up to a multiple of four.
inline std::size_t GetDibStride8(const BITMAPINFO* info) {
    const LONG width = GetDibWidth(info);
    return width > 0 ? (std::size_t(width) + 3) & ~std::size_t(3) : 0;
}

// True when the header describes what StretchDIBits draws: an uncompressed bottom-up 8-bit
// bitmap with a positive size and an info header of at least 40 bytes.
inline bool IsDrawableDib(const BITMAPINFO* info) {
    return info && GetDibInfoSize(info) >= BITMAPINFOHEADER_SIZE && GetDibWidth(info) > 0 &&
           GetDibHeight(info) > 0 && GetDibPlanes(info) == 1 && GetDibBitCount(info) == 8 &&
           GetDibCompression(info) == BI_RGB;
}

// The bytes, counted from the info header, that StretchDIBits reads for the header and colour
// table of a drawable bitmap; and the bytes of its pixel rows. A loader compares these with the
// length of the file before it draws.
inline std::size_t GetDibHeaderBytes(const BITMAPINFO* info) {
    return std::size_t(GetDibInfoSize(info)) + 4 * std::size_t(GetDibColorCount(info));
}
inline std::size_t GetDibPixelBytes(const BITMAPINFO* info) {
    const LONG height = GetDibHeight(info);
    return height > 0 ? GetDibStride8(info) * std::size_t(height) : 0;
}

// A name for a bitmap's bytes (its pixel rows and colour table) as they are at one moment, given
// by their owner. An owner takes a new one (NewDibContent) whenever it changes any of the bytes,
// and no two moments of any two bitmaps share one, so what a stretch derives from the bytes can
// be kept under the name and used again without reading the bytes. The default, Unnamed, vouches
// for nothing: such bytes are read afresh by every stretch.
struct DibContent {
    std::uint64_t nNumber = 0;
    bool IsNamed() const { return nNumber != 0; }
    bool operator==(const DibContent&) const = default;
};
inline constexpr DibContent kUnnamedDibContent{};

inline DibContent NewDibContent() {
    static std::atomic<std::uint64_t> last{0};
    return DibContent{++last};
}
