/*
 * Checks the 8-bit bitmap writer byte by byte: header fields, colour table, row order and padding,
 * refused input, and writing to disk. BuildDib8 makes the file in memory, and the helpers of
 * DibTestReader.h read it back by offset. TestPalette gives each index its own colour, so a wrong
 * index or swapped channels show up.
 */
#include "tests/unit/pictures/DibTestReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace {

std::vector<Rgb> TestPalette() {
    std::vector<Rgb> palette(256);
    for (int k = 0; k < 256; ++k) {
        // The channels run differently, so their order can be told apart: entry 128 is red 128,
        // green 127, blue 64.
        palette[std::size_t(k)] = Rgb{BYTE(k), BYTE(255 - k), BYTE(k / 2)};
    }
    return palette;
}

TEST(DibFile, HeaderFieldsAndSizesForEveryRowPadding) {
    struct Case {
        int width;
        int height;
        int stride;
    };
    // The third number is the row length in bytes, the width rounded up to a multiple of 4: 5
    // becomes 8, 1250 becomes 1252, and 4 needs no padding.
    for (const Case c :
         {Case{1, 1, 4}, Case{3, 2, 4}, Case{4, 3, 4}, Case{5, 2, 8}, Case{1250, 333, 1252}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::vector<BYTE> pixels(std::size_t(c.width * c.height), 7);
        const std::vector<BYTE> file = BuildDib8(c.width, c.height, TestPalette(), pixels);
        // 1078 is the 14-byte file header, the 40-byte info header and 256 colours of 4 bytes. A 5
        // x 2 picture thus takes 1078 + 8 * 2 = 1094 bytes.
        const DWORD expectedSize = DWORD(1078 + c.stride * c.height);
        // Stops here on a wrong size, because the reads below index the bytes without checking.
        ASSERT_EQ(file.size(), expectedSize);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(ReadDword(file, 2), expectedSize);
        EXPECT_EQ(ReadDword(file, 6), 0u);
        EXPECT_EQ(ReadDword(file, 10), 1078u);
        EXPECT_EQ(ReadDword(file, 14), 40u);
        EXPECT_EQ(ReadDword(file, 18), DWORD(c.width));
        // A positive height is what marks the rows as stored bottom-up.
        EXPECT_EQ(ReadDword(file, 22), DWORD(c.height));
        EXPECT_EQ(ReadWord(file, 26), 1);
        EXPECT_EQ(ReadWord(file, 28), 8);
        EXPECT_EQ(ReadDword(file, 30), 0u); // BI_RGB
        EXPECT_EQ(ReadDword(file, 34), DWORD(c.stride * c.height));
        EXPECT_EQ(ReadDword(file, 46), 256u);
        EXPECT_EQ(DibRowStride(c.width), c.stride);
    }
}

TEST(DibFile, ColourTableIsBlueGreenRedReserved) {
    const std::vector<BYTE> file = BuildDib8(1, 1, TestPalette(), std::vector<BYTE>{0});
    for (int k : {0, 1, 128, 255}) {
        // The colour table follows the two headers, 14 + 40 bytes. Entry 128 starts at 54 + 512 =
        // 566.
        const std::size_t entry = 54 + std::size_t(k) * 4;
        EXPECT_EQ(file[entry], BYTE(k / 2));
        EXPECT_EQ(file[entry + 1], BYTE(255 - k));
        EXPECT_EQ(file[entry + 2], BYTE(k));
        EXPECT_EQ(file[entry + 3], 0);
    }
}

TEST(DibFile, RowsAreStoredBottomUpWithZeroPadding) {
    // 3 x 2, top row 1 2 3, bottom row 4 5 6.
    const std::vector<BYTE> pixels{1, 2, 3, 4, 5, 6};
    const std::vector<BYTE> file = BuildDib8(3, 2, TestPalette(), pixels);
    const std::vector<BYTE> rows(file.begin() + 1078, file.end());
    EXPECT_EQ(rows, (std::vector<BYTE>{4, 5, 6, 0, 1, 2, 3, 0}));
    // The top row comes last in the file: pixel (0, 0) is read at 1078 + 1 * 4 = 1082, where index
    // 1 lies.
    EXPECT_EQ(ReadDibPixel(file, 0, 0), TestPalette()[1]);
    EXPECT_EQ(ReadDibPixel(file, 2, 1), TestPalette()[6]);
}

TEST(DibFile, RefusesInconsistentSizes) {
    const std::vector<Rgb> palette = TestPalette();
    const std::vector<Rgb> shortPalette(255);
    const std::vector<BYTE> six(6);
    EXPECT_THROW(BuildDib8(3, 2, shortPalette, six), std::invalid_argument);
    EXPECT_THROW(BuildDib8(3, 3, palette, six), std::invalid_argument);
    EXPECT_THROW(BuildDib8(0, 2, palette, std::vector<BYTE>{}), std::invalid_argument);
    // The product of -3 and -2 is 6 and matches the pixel count, so only a check of the signs can
    // refuse it. Likewise 0 x 2 above matches its empty pixel list.
    EXPECT_THROW(BuildDib8(-3, -2, palette, six), std::invalid_argument);
}

TEST(DibFile, WritesTheBytesAndReportsAFailedWrite) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dibfile_test_" + std::to_string(::getpid()));
    const std::vector<BYTE> bytes = BuildDib8(3, 2, TestPalette(), std::vector<BYTE>(6, 9));
    WriteFileBytes(path, bytes);
    {
        // Closed before the removal, which Windows refuses for an open file.
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators deliver raw bytes; formatted reading would skip those that look
        // like white space.
        const std::vector<BYTE> back{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(back, bytes);
    }
    std::filesystem::remove(path);

#ifndef _WIN32
    // Windows has no device that is always full (under Wine the name even reaches Linux's).
    EXPECT_THROW(WriteFileBytes("/dev/full", bytes), std::runtime_error);
#endif
    // Here opening the file already fails, whereas /dev/full opens and fails only once data is
    // written out.
    EXPECT_THROW(WriteFileBytes("/nonexistent-dir/x.dib", bytes), std::runtime_error);
}

} // namespace
