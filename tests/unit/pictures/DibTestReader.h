#pragma once
// Reads the fields of an 8-bit bitmap file by offset, little-endian, independently of the writer.

#include "tools/dib/DibFile.h"

#include <cstddef>
#include <span>

inline DWORD ReadDword(std::span<const BYTE> bytes, std::size_t offset) {
    return DWORD(bytes[offset]) | (DWORD(bytes[offset + 1]) << 8) |
           (DWORD(bytes[offset + 2]) << 16) | (DWORD(bytes[offset + 3]) << 24);
}

inline WORD ReadWord(std::span<const BYTE> bytes, std::size_t offset) {
    return WORD(bytes[offset] | (bytes[offset + 1] << 8));
}

// Colour of pixel (x, y), y counted from the top row, of a bottom-up 8-bit bitmap file.
inline Rgb ReadDibPixel(std::span<const BYTE> bytes, int x, int y) {
    const int width = int(ReadDword(bytes, 18));
    const int height = int(ReadDword(bytes, 22));
    const std::size_t row = std::size_t(height - 1 - y);
    const BYTE index =
        bytes[ReadDword(bytes, 10) + row * std::size_t(DibRowStride(width)) + std::size_t(x)];
    const std::size_t entry = 14 + ReadDword(bytes, 14) + std::size_t(index) * 4;
    return Rgb{bytes[entry + 2], bytes[entry + 1], bytes[entry]};
}
