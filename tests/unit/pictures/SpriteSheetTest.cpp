#include "tools/make-sprites/SheetDrawing.h"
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
#ifdef HOST_SPRITE_SHEET
    // A cross build ships the sheet the host's make-sprites drew: this build draws the same.
    std::ifstream host(HOST_SPRITE_SHEET, std::ios::binary);
    const std::vector<BYTE> shipped{std::istreambuf_iterator<char>(host), {}};
    EXPECT_EQ(shipped, Sheet());
#elif !defined(MAKE_SPRITES_PROGRAM)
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
    EXPECT_EQ(hash, 0x42acebe3085f03f9ull) << std::hex << hash;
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

// Each frame shows its pose: a raised flag's cloth flies beside the head, just below the text
// corner, a lowered one hangs beside the legs; red always in the left half of the frame, white
// in the right.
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
    constexpr int kClothPixels = 500;  // a flag's cloth is well over a thousand pixels
    constexpr int kRaisedPixels = 300; // the top of a raised cloth, in the strip under the corner
    constexpr int kStray = 20;         // edges of other things that happen to match
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        // The strip from the corner's bottom edge to the top of a resting flag's cloth, outside
        // the head and its headband.
        const int redUpper = CountPixels(c.frame, 0, 80, 62, 106, IsRedCloth);
        const int whiteUpper = CountPixels(c.frame, 188, 80, 250, 106, IsWhiteCloth);
        const int redLower = CountPixels(c.frame, 0, 255, 125, 333, IsRedCloth);
        const int whiteLower = CountPixels(c.frame, 125, 255, 250, 333, IsWhiteCloth);
        EXPECT_EQ(redUpper > kRaisedPixels, c.redUp) << redUpper;
        EXPECT_EQ(redLower > kClothPixels, c.redDown) << redLower;
        EXPECT_EQ(whiteUpper > kRaisedPixels, c.whiteUp) << whiteUpper;
        EXPECT_EQ(whiteLower > kClothPixels, c.whiteDown) << whiteLower;
        for (int count : {redUpper, whiteUpper}) {
            EXPECT_TRUE(count > kRaisedPixels || count < kStray) << count;
        }
        for (int count : {redLower, whiteLower}) {
            EXPECT_TRUE(count > kClothPixels || count < kStray) << count;
        }
        // The resting flags are still in the picture, each on its own side.
        EXPECT_GT(CountPixels(c.frame, 0, 0, 125, 333, IsRedCloth), kClothPixels);
        EXPECT_LT(CountPixels(c.frame, 125, 0, 250, 333, IsRedCloth), kStray);
        EXPECT_GT(CountPixels(c.frame, 170, 0, 250, 333, IsWhiteCloth), kClothPixels);
        EXPECT_LT(CountPixels(c.frame, 0, 0, 70, 333, IsWhiteCloth), kStray);
    }
}

// The game writes the command and the score over the top-left 150 x 80 pixels of the picture
// (the whole corner at 250 x 333, less of the frame in a larger window). No flag may be behind
// them: no cloth colour there in any pose, and nothing of a stick or knob either, so the corner
// holds the same background in every frame.
TEST(SpriteSheet, NoFlagInTheTextCorner) {
    constexpr int kCornerWidth = 150;
    constexpr int kCornerHeight = 80;
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(CountPixels(frame, 0, 0, kCornerWidth, kCornerHeight, IsRedCloth), 0);
        EXPECT_EQ(CountPixels(frame, 0, 0, kCornerWidth, kCornerHeight, IsWhiteCloth), 0);
        int differing = 0;
        for (int y = 0; y < kCornerHeight; ++y) {
            for (int x = 0; x < kCornerWidth; ++x) {
                const Rgb a = ReadDibPixel(Sheet(), x, y);
                const Rgb b = ReadDibPixel(Sheet(), (frame - 1) * 250 + x, y);
                differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels of the corner that differ from the resting frame's";
    }
}

} // namespace
