#pragma once
// Builds the bytes of an 8-bit, 256-colour, uncompressed, bottom-up Windows bitmap file (a
// BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, a 1024-byte colour table and the padded pixel
// rows), written field by field in little-endian order, so that the result is the same on any host.

#include "framework/Types.h"

#include <filesystem>
#include <span>
#include <vector>

struct Rgb {
    BYTE r = 0;
    BYTE g = 0;
    BYTE b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kDibFileHeaderSize = 14;
inline constexpr int kDibInfoHeaderSize = 40;
inline constexpr int kDibColourTableSize = 256 * 4;
// Offset of the pixel rows from the start of every file BuildDib8 makes: 1078.
inline constexpr int kDibPixelOffset =
    kDibFileHeaderSize + kDibInfoHeaderSize + kDibColourTableSize;

// Bytes of one stored row of an 8-bit bitmap: the width rounded up to a multiple of 4.
constexpr int DibRowStride(int width) {
    return (width + 3) / 4 * 4;
}

// The whole file: width and height in pixels (both at least 1), exactly 256 palette entries and
// width * height colour indices given top row first (they are stored bottom row first).
// Throws std::invalid_argument when the sizes do not agree.
std::vector<BYTE> BuildDib8(int width, int height, std::span<const Rgb> palette256,
                            std::span<const BYTE> topDownIndices);

// Writes bytes to a file, replacing it. Throws std::runtime_error when the file cannot be written.
void WriteFileBytes(const std::filesystem::path& path, std::span<const BYTE> bytes);
