/*
 * Builds an 8-bit bitmap file in memory and writes byte spans to disk, as two independent steps.
 * BuildDib8 checks its input, then appends headers, colour table and pixel rows to one vector
 * strictly in file order, since nothing is patched afterwards. The small append helpers fix the
 * byte order, and failures are reported by exceptions.
 */
#include "tools/dib/DibFile.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

void AppendWord(std::vector<BYTE>& out, WORD value) {
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE(value >> 8));
}

// Lowest byte first, whatever the host's order: the pixel offset 1078 is 0x436 and becomes 36 04
// 00 00.
void AppendDword(std::vector<BYTE>& out, DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(BYTE((value >> shift) & 0xFF));
    }
}

// The conversion to unsigned is modulo 2^32, so a negative value would keep its two's complement
// bits.
void AppendLong(std::vector<BYTE>& out, LONG value) {
    AppendDword(out, DWORD(value));
}

constexpr DWORD kBiRgb = 0;

} // namespace

std::vector<BYTE> BuildDib8(int width, int height, std::span<const Rgb> palette256,
                            std::span<const BYTE> topDownIndices) {
    // Comes before the casts to size_t below, which would turn a negative size into a huge one.
    if (width < 1 || height < 1) {
        throw std::invalid_argument("bitmap width and height must be at least 1");
    }
    if (palette256.size() != 256) {
        throw std::invalid_argument("an 8-bit bitmap needs exactly 256 palette entries");
    }
    if (topDownIndices.size() != std::size_t(width) * std::size_t(height)) {
        throw std::invalid_argument("pixel count does not match width * height");
    }
    // For 5 x 3 pixels the stride is 8, the image 24 bytes and the file 1078 + 24 = 1102.
    const int stride = DibRowStride(width);
    const DWORD imageSize = DWORD(stride) * DWORD(height);
    const DWORD fileSize = DWORD(kDibPixelOffset) + imageSize;

    std::vector<BYTE> out;
    out.reserve(fileSize);

    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    AppendDword(out, fileSize);
    AppendWord(out, 0); // bfReserved1
    AppendWord(out, 0); // bfReserved2
    AppendDword(out, DWORD(kDibPixelOffset));

    // BITMAPINFOHEADER
    AppendDword(out, DWORD(kDibInfoHeaderSize));
    AppendLong(out, width);
    AppendLong(out, height); // positive: bottom-up
    AppendWord(out, 1);      // biPlanes
    AppendWord(out, 8);      // biBitCount
    AppendDword(out, kBiRgb);
    AppendDword(out, imageSize);
    AppendLong(out, 2835); // biXPelsPerMeter, 72 dpi
    AppendLong(out, 2835); // biYPelsPerMeter
    AppendDword(out, 256); // biClrUsed
    AppendDword(out, 0);   // biClrImportant: all

    // Colour table: blue, green, red, reserved.
    for (const Rgb& c : palette256) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    // Pixel rows, bottom row first, each padded with zeros to the stride.
    for (int row = height - 1; row >= 0; --row) {
        // The input rows have no padding, so they are width apart, not stride: with width 5, row 2
        // starts at index 10.
        const auto source =
            topDownIndices.subspan(std::size_t(row) * std::size_t(width), std::size_t(width));
        out.insert(out.end(), source.begin(), source.end());
        // Adds 0 to 3 bytes; a width of 5 gets 3, a width of 8 none.
        out.insert(out.end(), std::size_t(stride - width), BYTE(0));
    }
    return out;
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const BYTE> bytes) {
    // The name as the system spells it: bytes on Linux, UTF-16 on Windows.
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"wb");
#else
    std::FILE* file = std::fopen(path.c_str(), "wb");
#endif
    // Opening with "wb" has already emptied an existing file, so a write that fails later does not
    // leave the old content behind.
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    }
    // fwrite may not be handed the null pointer of an empty span.
    const std::size_t written =
        bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes what is still buffered, so a full disk may show only here. It is done before
    // the check so that the file is closed on the failing path too.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
