// site-icons: writes the frame icon as the PNG files the web app manifest names, icon-<size>.png
// for each size given, drawn at that size as every file outside the program carries it
// (GetFrameIcon, as make-icons draws the desktop's). The browser build has no PNG library, so
// this packs the pixels itself: deflate with the fixed Huffman codes and greedy matches, which
// the icons' runs of one colour compress well with.
//
//   site-icons OUTPUT-FOLDER SIZE...

#include "tools/make-icons/FrameIcon.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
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
    std::vector<std::uint8_t> Finish() {
        if (m_used > 0)
            Flush();
        return std::move(m_out);
    }

private:
    void Flush() {
        m_out.push_back(m_byte);
        m_byte = 0;
        m_used = 0;
    }
    std::vector<std::uint8_t> m_out;
    std::uint8_t m_byte = 0;
    int m_used = 0;
};

// A literal or length symbol (0 to 287) in the fixed Huffman code.
void FixedSymbol(BitWriter& out, int symbol) {
    if (symbol < 144)
        out.Code(std::uint32_t(0x30 + symbol), 8);
    else if (symbol < 256)
        out.Code(std::uint32_t(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        out.Code(std::uint32_t(symbol - 256), 7);
    else
        out.Code(std::uint32_t(0xC0 + symbol - 280), 8);
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                             15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,
                                               17,   25,   33,   49,   65,   97,    129,   193,
                                               257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                               4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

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
    out.Bits(std::uint32_t(distance - kDistanceBase[std::size_t(d)]), kDistanceExtra[std::size_t(d)]);
}

// The zlib stream of data: one final block with the fixed codes, matches found greedily
// through a hash of three bytes (a bounded chain of earlier places per hash).
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
    constexpr int Window = 32768, MaxLength = 258, MinLength = 3, MaxChain = 64;
    const int size = int(data.size());
    std::vector<int> head(1 << 16, -1), previous(std::size_t(size), -1);
    auto hash = [&](int i) {
        return (std::uint32_t(data[std::size_t(i)]) << 8 ^ std::uint32_t(data[std::size_t(i) + 1]) << 4 ^
                std::uint32_t(data[std::size_t(i) + 2])) & 0xFFFFu;
    };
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
            for (int chain = 0; candidate >= 0 && i - candidate <= Window && chain < MaxChain; ++chain) {
                int length = 0;
                while (length < MaxLength && i + length < size &&
                       data[std::size_t(candidate + length)] == data[std::size_t(i + length)])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                }
                candidate = previous[std::size_t(candidate)];
            }
        }
        if (bestLength >= MinLength) {
            Match(out, bestLength, bestDistance);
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
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    const std::uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(std::uint8_t(adler >> shift));
    return stream;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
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
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// A straight (not premultiplied) RGBA PNG of size x size pixels from 0xAARRGGBB ones.
std::vector<std::uint8_t> Png(const std::vector<std::uint32_t>& argb, int size) {
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(size) * (std::size_t(size) * 4 + 1));
    for (int y = 0; y < size; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = argb[std::size_t(y) * std::size_t(size) + std::size_t(x)];
            rows.insert(rows.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                     std::uint8_t(p >> 24)});
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, std::uint32_t(size));
    PutBig32(header, std::uint32_t(size));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Deflate(rows));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: site-icons OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "site-icons: not an icon size: %s\n", argv[i]);
            return 1;
        }
        const std::vector<std::uint32_t> pixels = GetFrameIcon(size).argb;
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const std::vector<std::uint8_t> png = Png(pixels, size);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(png.data(), 1, png.size(), file) != png.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "site-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
