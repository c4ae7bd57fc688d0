// The .ico and .cur files the Windows resources are compiled from, read back by offset.
#include "tools/make-icons/IconFiles.h"
#include "tests/unit/pictures/DibTestReader.h"

#include <gtest/gtest.h>

#include <array>

namespace {

PixelImage Picture(int size) {
    PixelImage image{size, size, std::vector<std::uint32_t>(std::size_t(size * size), 0)};
    image.argb[0] = 0xFF112233;                        // top-left: opaque
    image.argb[std::size_t(size * size - 1)] = 0x80445566; // bottom-right: half
    return image;
}

// Each size gets its directory entry (256 written as 0) pointing at its picture: a 32-bit
// bitmap, bottom row first, with the mask marking fully transparent pixels; PNG at 256.
TEST(IconFiles, IconFileHoldsEverySize) {
    const std::array<int, 4> sizes{16, 24, 48, 256};
    std::vector<PixelImage> images;
    for (int size : sizes)
        images.push_back(Picture(size));
    const std::vector<BYTE> file = BuildIconFile(images);
    ASSERT_GE(file.size(), 6u + 16u * sizes.size());
    EXPECT_EQ(ReadWord(file, 0), 0);
    EXPECT_EQ(ReadWord(file, 2), 1);
    EXPECT_EQ(ReadWord(file, 4), sizes.size());
    std::size_t expectedOffset = 6 + 16 * sizes.size();
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "size " << sizes[k]);
        const std::size_t entry = 6 + 16 * k;
        const int size = sizes[k];
        EXPECT_EQ(file[entry], BYTE(size & 0xFF));
        EXPECT_EQ(file[entry + 1], BYTE(size & 0xFF));
        EXPECT_EQ(ReadWord(file, entry + 6), 32);
        const std::size_t length = ReadDword(file, entry + 8);
        const std::size_t offset = ReadDword(file, entry + 12);
        EXPECT_EQ(offset, expectedOffset);
        expectedOffset += length;
        ASSERT_LE(offset + length, file.size());
        if (size == 256) {
            EXPECT_EQ(file[offset + 1], 'P');
            EXPECT_EQ(file[offset + 2], 'N');
            EXPECT_EQ(file[offset + 3], 'G');
            continue;
        }
        const std::size_t stride = std::size_t((size + 31) / 32 * 4);
        EXPECT_EQ(length, 40 + std::size_t(size * size * 4) + stride * std::size_t(size));
        EXPECT_EQ(ReadDword(file, offset + 4), DWORD(size));
        EXPECT_EQ(ReadDword(file, offset + 8), DWORD(2 * size)); // picture and mask
        EXPECT_EQ(ReadWord(file, offset + 14), 32);
        const std::size_t pixels = offset + 40;
        // Stored bottom row first: the top-left pixel is in the last row.
        EXPECT_EQ(ReadDword(file, pixels + std::size_t((size - 1) * size * 4)), 0xFF112233u);
        EXPECT_EQ(ReadDword(file, pixels + std::size_t(size * 4 - 4)), 0x80445566u);
        const std::size_t mask = pixels + std::size_t(size * size * 4);
        EXPECT_EQ(file[mask + std::size_t(size - 1) * stride] & 0x80, 0); // top-left shown
        EXPECT_NE(file[mask + std::size_t(size - 1) * stride] & 0x40, 0); // its neighbour not
        EXPECT_EQ(file[mask + std::size_t(size - 1) / 8] & (0x80 >> ((size - 1) % 8)), 0);
    }
    EXPECT_EQ(expectedOffset, file.size());
    EXPECT_THROW(BuildIconFile({}), std::invalid_argument);
    EXPECT_THROW(BuildIconFile({Picture(512)}), std::invalid_argument);
}

// Each art character lands in the colour plane and the mask as Windows reads a monochrome
// cursor, the hot spot in the directory entry.
TEST(IconFiles, CursorFileKeepsArtAndHotSpot) {
    static constexpr std::array<const char*, 2> kRows{"WBI.", "...."};
    const CursorResource cursor{141, 4, 2, 3, 1, kRows};
    const std::vector<BYTE> file = BuildCursorFile(cursor);
    EXPECT_EQ(ReadWord(file, 2), 2);
    EXPECT_EQ(ReadWord(file, 6 + 4), 3); // hot spot x
    EXPECT_EQ(ReadWord(file, 6 + 6), 1); // hot spot y
    const std::size_t body = ReadDword(file, 6 + 12);
    EXPECT_EQ(ReadDword(file, body + 8), 4u); // height of both planes
    EXPECT_EQ(ReadWord(file, body + 14), 1);
    const std::size_t colour = body + 40 + 8;
    const std::size_t mask = colour + 2 * 4;
    // The art's first row is the planes' last (second) row. W: 1/0, B: 0/0, I: 1/1, .: 0/1.
    EXPECT_EQ(file[colour + 4], 0b10100000);
    EXPECT_EQ(file[mask + 4], 0b00110000);
    EXPECT_EQ(file[colour], 0);
    EXPECT_EQ(file[mask], 0b11110000);
    EXPECT_EQ(file.size(), mask + 2 * 4);
    static constexpr std::array<const char*, 2> kBad{"WBX.", "...."};
    EXPECT_THROW(BuildCursorFile(CursorResource{141, 4, 2, 0, 0, kBad}), std::invalid_argument);
}

} // namespace
