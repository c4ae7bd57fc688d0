#include "tools/make-sprites/SpriteSheet.h"
#include "tests/unit/pictures/DibTestReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

// Drawing the sheet takes a moment; every test reads the same bytes.
const std::vector<BYTE>& Sheet() {
    static const std::vector<BYTE> sheet = BuildSpriteSheet();
    return sheet;
}

TEST(SpriteSheet, HasTheLayoutTheGameReads) {
    const std::vector<BYTE>& file = Sheet();
    ASSERT_EQ(file.size(), 1078u + 1252u * 333u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(ReadDword(file, 2), file.size());
    EXPECT_EQ(ReadDword(file, 6), 0u);
    EXPECT_EQ(ReadDword(file, 10), 1078u);
    EXPECT_EQ(ReadDword(file, 14), 40u);
    EXPECT_EQ(ReadDword(file, 18), 1250u);
    EXPECT_EQ(ReadDword(file, 22), 333u);
    EXPECT_EQ(ReadWord(file, 26), 1);
    EXPECT_EQ(ReadWord(file, 28), 8);
    EXPECT_EQ(ReadDword(file, 30), 0u);
    EXPECT_EQ(ReadDword(file, 34), 1252u * 333u);
    EXPECT_EQ(ReadDword(file, 46), 256u);
    for (std::size_t row = 0; row < 333; ++row) {
        const std::size_t end = 1078 + row * 1252 + 1250;
        ASSERT_EQ(file[end], 0) << "padding of row " << row;
        ASSERT_EQ(file[end + 1], 0) << "padding of row " << row;
    }
}

// The arrow hint's flood fill stops only at pure black, so none may be in the picture.
TEST(SpriteSheet, HasNoPureBlackColour) {
    const std::vector<BYTE>& file = Sheet();
    for (int k = 0; k < 256; ++k) {
        const std::size_t entry = 54 + std::size_t(k) * 4;
        EXPECT_FALSE(file[entry] == 0 && file[entry + 1] == 0 && file[entry + 2] == 0)
            << "palette entry " << k << " is black";
    }
}

TEST(SpriteSheet, IsTheSameOnEveryRunAndFromTheProgram) {
    EXPECT_EQ(BuildSpriteSheet(), Sheet());

#ifndef MAKE_SPRITES_PROGRAM
    GTEST_SKIP() << "no make-sprites program in this build (the browser build has no PNG library)";
#else
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("sprites_test_" + std::to_string(::getpid()) + ".dib");
    const std::string command = std::string(MAKE_SPRITES_PROGRAM) + " " + path.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> written{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    EXPECT_EQ(written, Sheet());
#endif
}

// A digest of the bytes: a debug, sanitizer or release build on any host must draw exactly the
// same sheet. When the drawing is changed on purpose, this value changes with it.
TEST(SpriteSheet, MatchesTheReleasedDrawing) {
    std::uint64_t hash = 14695981039346656037ull;
    for (BYTE b : Sheet()) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 0xc04b8cd8a1e13cc4ull) << std::hex << hash;
}

bool IsRedCloth(Rgb c) {
    return c.r >= 180 && c.g <= 90 && c.b <= 90;
}
bool IsWhiteCloth(Rgb c) {
    return c.r >= 240 && c.g >= 240 && c.b >= 240;
}

int CountPixels(int frame, int left, int top, int right, int bottom, bool (*match)(Rgb)) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            count += match(ReadDibPixel(Sheet(), (frame - 1) * 250 + x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Each frame shows its pose: a raised flag's cloth flies above the head, a lowered one hangs
// beside the legs; red always in the left half of the frame, white in the right.
TEST(SpriteSheet, EachFrameShowsItsPose) {
    struct Case {
        int frame;
        bool redUp, redDown, whiteUp, whiteDown;
    };
    const Case cases[] = {
        {1, false, false, false, false}, // resting: flags on the shoulders
        {2, true, false, false, true},   {3, true, false, true, false},
        {4, false, true, false, true},   {5, false, true, true, false},
    };
    constexpr int kClothPixels = 500; // a flag's cloth is well over a thousand pixels
    constexpr int kStray = 20;        // edges of other things that happen to match
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        const int redUpper = CountPixels(c.frame, 0, 0, 125, 80, IsRedCloth);
        const int redLower = CountPixels(c.frame, 0, 255, 125, 333, IsRedCloth);
        const int whiteUpper = CountPixels(c.frame, 125, 0, 250, 80, IsWhiteCloth);
        const int whiteLower = CountPixels(c.frame, 125, 255, 250, 333, IsWhiteCloth);
        EXPECT_EQ(redUpper > kClothPixels, c.redUp) << redUpper;
        EXPECT_EQ(redLower > kClothPixels, c.redDown) << redLower;
        EXPECT_EQ(whiteUpper > kClothPixels, c.whiteUp) << whiteUpper;
        EXPECT_EQ(whiteLower > kClothPixels, c.whiteDown) << whiteLower;
        for (int count : {redUpper, redLower, whiteUpper, whiteLower}) {
            EXPECT_TRUE(count > kClothPixels || count < kStray) << count;
        }
        // The resting flags are still in the picture, each on its own side.
        EXPECT_GT(CountPixels(c.frame, 0, 0, 125, 333, IsRedCloth), kClothPixels);
        EXPECT_LT(CountPixels(c.frame, 125, 0, 250, 333, IsRedCloth), kStray);
        EXPECT_GT(CountPixels(c.frame, 170, 0, 250, 333, IsWhiteCloth), kClothPixels);
        EXPECT_LT(CountPixels(c.frame, 0, 0, 70, 333, IsWhiteCloth), kStray);
    }
}

} // namespace
