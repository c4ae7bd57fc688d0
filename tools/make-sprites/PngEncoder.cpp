/*
 * Builds the bytes of a complete PNG file in memory from a span of pixels. Both encoders lay the
 * picture out as rows led by a filter byte, wrap the rows in a zlib stream and pass that to
 * AssemblePng, which puts the signature and the chunks round it. One encoder copies the rows into
 * stored blocks; the other sends them through Deflate, whose literals and matches reach a
 * BitWriter as fixed Huffman codes. The pixel span must hold at least width * height entries,
 * because the row loops index it by position.
 */
#include "tools/make-sprites/PngEncoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // Entry n is the result of pushing the byte n through the reflected polynomial one bit at a
    // time, so the main loop needs a single lookup per byte. The table is built on the first call
    // and kept.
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
    // Starting from all ones makes leading zero bytes count; from zero they would leave the value
    // unchanged.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// PNG's own numbers and the Adler-32 go out high byte first: 258 becomes 0, 0, 1, 2. Stored block
// lengths are the other way round and don't use this.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, not the type or the CRC.
    PutBigEndian(out, std::uint32_t(data.size()));
    // Taken after the length is written, so that the CRC starts at the type.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC is worked out before PutBigEndian appends anything, so the span is no longer in use
    // when out may reallocate.
    PutBigEndian(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

// The checksum that ends a zlib stream.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    // Both sums stay below 65521 and so fit 16 bits, which lets them be joined without overlap.
    // The bytes 1, 2 give a = 4 and b = 6, hence 0x00060004; empty data gives 1.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The whole file around a zlib stream of filtered rows: 8 bits per sample, no interlace.
std::vector<std::uint8_t> AssemblePng(int width, int height, std::uint8_t colourType,
                                      const std::vector<std::uint8_t>& zlibStream) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(width));
    PutBigEndian(header, std::uint32_t(height));
    header.insert(header.end(),
                  {8, colourType, 0, 0, 0}); // 8 bits, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlibStream);
    PutChunk(out, "IEND", {});
    return out;
}

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
    // Bits of value above count are ignored, and a count of 0 writes nothing; Match relies on that
    // for codes without extra bits.
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            m_byte |= std::uint8_t(((value >> i) & 1u) << m_used);
            if (++m_used == 8)
                Flush();
        }
    }
    // A Huffman code, sent most significant bit first.
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1u, 1);
    }
    // Pads a partly filled last byte with zero bits. The buffer is moved out, so this must be the
    // last call on the writer.
    std::vector<std::uint8_t> Finish() {
        if (m_used > 0)
            Flush();
        return std::move(m_out);
    }

private:
    void Flush() {
        m_out.push_back(m_byte);
        // Bits only ORs into the byte, so it has to be cleared here.
        m_byte = 0;
        m_used = 0;
    }
    std::vector<std::uint8_t> m_out;
    std::uint8_t m_byte = 0;
    int m_used = 0;
};

// A literal or length symbol (0 to 287) in the fixed Huffman code.
void FixedSymbol(BitWriter& out, int symbol) {
    // The four ranges differ in code length: for example 65 is sent as 0x71 in 8 bits, 255 as
    // 0x1FF in 9 bits, and 256 as seven zero bits.
    if (symbol < 144)
        out.Code(std::uint32_t(0x30 + symbol), 8);
    else if (symbol < 256)
        out.Code(std::uint32_t(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        out.Code(std::uint32_t(symbol - 256), 7);
    else
        out.Code(std::uint32_t(0xC0 + symbol - 280), 8);
}

// The shortest match length for each of the symbols 257 to 285. The entry at the same index in
// kLengthExtra says how many bits follow to carry the remainder, so the two tables must stay in
// step.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distances. The last code reaches 24577 + 8191 = 32768, exactly the window
// Deflate searches.
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768, since the searches stop only at a base
// that is small enough. Length 20 at distance 100 picks base 19, so symbol 269 and the remainder 1
// in 2 bits, then base 97, so code 13 and the remainder 3 in 5 bits.
void Match(BitWriter& out, int length, int distance) {
    int l = 28;
    while (kLengthBase[std::size_t(l)] > length)
        --l;
    FixedSymbol(out, 257 + l);
    out.Bits(std::uint32_t(length - kLengthBase[std::size_t(l)]), kLengthExtra[std::size_t(l)]);
    int d = 29;
    while (kDistanceBase[std::size_t(d)] > distance)
        --d;
    out.Code(std::uint32_t(d), 5);
    out.Bits(std::uint32_t(distance - kDistanceBase[std::size_t(d)]),
             kDistanceExtra[std::size_t(d)]);
}

// The zlib stream of data: one final block with the fixed codes, matches found greedily
// through a hash of three bytes (a bounded chain of earlier places per hash).
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
    // The first three are limits of the format. MaxChain only trades compression for time and may
    // be changed freely.
    constexpr int Window = 32768, MaxLength = 258, MinLength = 3, MaxChain = 64;
    const int size = int(data.size());
    // head holds the newest position for each hash, previous the next older position with the same
    // hash as a given one; -1 ends a chain.
    std::vector<int> head(1 << 16, -1), previous(std::size_t(size), -1);
    // Reads three bytes, so i + 2 must lie inside the data. Different triples can share a hash,
    // which is why candidates are compared byte by byte.
    auto hash = [&](int i) {
        return (std::uint32_t(data[std::size_t(i)]) << 8 ^
                std::uint32_t(data[std::size_t(i) + 1]) << 4 ^
                std::uint32_t(data[std::size_t(i) + 2])) &
               0xFFFFu;
    };
    // Must be called once per position in rising order: a second call would link a position to
    // itself. The last two positions have no full triple and are skipped.
    auto remember = [&](int i) {
        if (i + MinLength <= size) {
            const std::uint32_t h = hash(i);
            previous[std::size_t(i)] = head[h];
            head[h] = i;
        }
    };
    BitWriter out;
    out.Bits(1, 1); // the final block
    out.Bits(1, 2); // fixed Huffman codes
    int i = 0;
    while (i < size) {
        int bestLength = 0, bestDistance = 0;
        if (i + MinLength <= size) {
            int candidate = head[hash(i)];
            // Chains run from newest to oldest, so the first candidate outside the window ends the
            // search.
            for (int chain = 0; candidate >= 0 && i - candidate <= Window && chain < MaxChain;
                 ++chain) {
                int length = 0;
                // The match may run on past i into bytes it produces itself, which deflate allows.
                // A row of equal pixels is thus covered by matches at distance 4.
                while (length < MaxLength && i + length < size &&
                       data[std::size_t(candidate + length)] == data[std::size_t(i + length)])
                    ++length;
                // Only a strictly longer match replaces the best, so among equals the nearest wins
                // and its distance needs no more bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                }
                candidate = previous[std::size_t(candidate)];
            }
        }
        if (bestLength >= MinLength) {
            Match(out, bestLength, bestDistance);
            // Positions inside the match are remembered too, so that later matches can begin
            // there.
            for (int k = 0; k < bestLength; ++k)
                remember(i + k);
            i += bestLength;
        } else {
            FixedSymbol(out, data[std::size_t(i)]);
            remember(i);
            ++i;
        }
    }
    FixedSymbol(out, 256); // the end of the block
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    const std::vector<std::uint8_t> packed = out.Finish();
    stream.insert(stream.end(), packed.begin(), packed.end());
    // The checksum covers the unpacked data, not the deflated bytes.
    PutBigEndian(stream, Adler32(data));
    return stream;
}

} // namespace

std::vector<std::uint8_t> EncodeStoredPng(int width, int height, std::span<const Rgb> pixels) {
    // Each row: filter type 0 (none), then the pixels.
    std::vector<std::uint8_t> raw;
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
    // The body runs at least once, so even empty data gets the final block that the stream needs.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        // The last-block flag with block type 0; the byte's other bits are padding, as a stored
        // length starts on a byte boundary.
        stream.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 300 is written as 2C 01 D3
        // FE.
        stream.push_back(std::uint8_t(length));
        stream.push_back(std::uint8_t(length >> 8));
        stream.push_back(std::uint8_t(~length));
        stream.push_back(std::uint8_t(~length >> 8));
        stream.insert(stream.end(), raw.begin() + std::ptrdiff_t(at),
                      raw.begin() + std::ptrdiff_t(at + length));
        at += length;
    } while (at < raw.size());
    PutBigEndian(stream, Adler32(raw));
    return AssemblePng(width, height, 2, stream); // RGB
}

std::vector<std::uint8_t> EncodeDeflatedPng(int width, int height,
                                            std::span<const std::uint32_t> argb) {
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(height) * (std::size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            // Alpha moves from the top byte to the end: 0x80FF4020 becomes FF 40 20 80.
            rows.insert(rows.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                     std::uint8_t(p >> 24)});
        }
    }
    return AssemblePng(width, height, 6, Deflate(rows)); // RGBA
}
