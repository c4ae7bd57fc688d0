/*
 * Builds a PNG in memory: the signature, then header, data and end chunks, each appended to one
 * growing byte vector. The pixels are first laid out as rows in a raw buffer, which is then cut
 * into stored blocks inside a zlib stream. Two checksums apply: Adler-32 over the raw rows, and a
 * CRC over each chunk's type and data.
 */
#include "tools/make-sprites/StoredPng.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Works a byte at a time through a table built on the first call. The register starts with all
// bits set and is inverted at the end, as PNG requires.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    // The CRC leaves out the length field, so its start is taken after the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

} // namespace

std::vector<std::uint8_t> EncodeStoredPng(int width, int height, std::span<const Rgb> pixels) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(width));
    PutBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    // Each row: filter type 0 (none), then the pixels.
    std::vector<std::uint8_t> raw;
    // One filter byte plus three bytes per pixel: a 250 x 333 picture takes 333 * 751 = 250083
    // bytes.
    raw.reserve(std::size_t(height) * (std::size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    // A zlib stream of stored blocks (at most 65535 bytes each) and the Adler-32 of the data.
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so an empty picture still gets a final block. 250083 bytes make
    // three blocks of 65535 and a last one of 53478.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        stream.push_back(last ? 1 : 0);
        // Deflate wants the length low byte first, unlike PNG's own fields, followed by its
        // complement.
        stream.push_back(std::uint8_t(length));
        stream.push_back(std::uint8_t(length >> 8));
        stream.push_back(std::uint8_t(~length));
        stream.push_back(std::uint8_t(~length >> 8));
        stream.insert(stream.end(), raw.begin() + std::ptrdiff_t(at),
                      raw.begin() + std::ptrdiff_t(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        // Reducing at each step keeps both sums below 65536, so they pack into one 32-bit value.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(stream, (b << 16) | a);
    PutChunk(out, "IDAT", stream);
    PutChunk(out, "IEND", {});
    return out;
}
