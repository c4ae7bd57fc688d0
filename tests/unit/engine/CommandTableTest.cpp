// The command table against the game's own texts (written here in UTF-8 and converted), and the
// scale of the command draw.

#include "framework/Cp932.h"
#include "game/CommandTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

namespace {

struct CommandCase {
    LONG number;
    const char* utf8;
    FlagSide side;
    BOOL target;
    COLORREF colour;
    ArrowDirection arrow;
    bool cross;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// In the negated commands (3, 4, 7, 8) the arrow shows the move that is named while the target is
// its opposite: number 3 has an arrow up, a cross and target 0. Each text comes to 13 bytes in
// code page 932, six wide characters and one narrow space; the shorter verbs and the blank row are
// padded with wide spaces.
const CommandCase kCases[] = {
    {1, "アカ あげて　", FlagSide::Red, 1, kRed, ArrowDirection::Up, false},
    {2, "アカ さげて　", FlagSide::Red, 0, kRed, ArrowDirection::Down, false},
    {3, "アカ あげない", FlagSide::Red, 0, kRed, ArrowDirection::Up, true},
    {4, "アカ さげない", FlagSide::Red, 1, kRed, ArrowDirection::Down, true},
    {5, "シロ あげて　", FlagSide::White, 1, kWhite, ArrowDirection::Up, false},
    {6, "シロ さげて　", FlagSide::White, 0, kWhite, ArrowDirection::Down, false},
    {7, "シロ あげない", FlagSide::White, 0, kWhite, ArrowDirection::Up, true},
    {8, "シロ さげない", FlagSide::White, 1, kWhite, ArrowDirection::Down, true},
    {9, "　　　 　　　", FlagSide::None, 0, kWhite, ArrowDirection::None, false},
};

TEST(CommandTable, EveryEntryHasTheGameTextAndAttributes) {
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.number);
        const CommandInfo& info = GetCommandInfo(c.number);
        EXPECT_EQ(info.nNumber, c.number);
        const std::string expected = Utf8ToCp932(c.utf8);
        // Checks the row's own spelling first, so that a slip in the padding here is not taken for
        // an error in the table.
        ASSERT_EQ(expected.size(), std::size_t(kCommandTextLength));
        EXPECT_EQ(std::strlen(info.pszText), std::size_t(kCommandTextLength));
        EXPECT_EQ(std::string(info.pszText), expected);
        EXPECT_EQ(info.side, c.side);
        EXPECT_EQ(info.bTarget, c.target);
        EXPECT_EQ(info.crColour, c.colour);
        EXPECT_EQ(info.arrow, c.arrow);
        EXPECT_EQ(info.bCross, c.cross);
    }
}

TEST(CommandTable, NumbersOutsideOneToEightAreNoCommand) {
    // 9 is left out because it has a row of its own in kCases. The two extremes would show an
    // index calculation that overflows before the range is checked.
    for (LONG n : {LONG(0), LONG(-1), LONG(10), LONG(INT_MIN), LONG(INT_MAX)}) {
        SCOPED_TRACE(n);
        const CommandInfo& info = GetCommandInfo(n);
        EXPECT_EQ(info.nNumber, kNoCommand);
        EXPECT_EQ(info.side, FlagSide::None);
    }
}

struct DrawCase {
    int r;
    LONG number;
};

// Every number takes 4096 consecutive values of the 0 to 32767 source; the borders decide.
const DrawCase kDrawBorders[] = {
    {0, 1},     {4095, 1},  {4096, 2},  {8191, 2},  {8192, 3},  {12287, 3}, {12288, 4}, {16383, 4},
    {16384, 5}, {20479, 5}, {20480, 6}, {24575, 6}, {24576, 7}, {28671, 7}, {28672, 8}, {32767, 8},
};

// The last pair matters most: r = 32767 equals the scale, where a plain r / 32767 * 8 + 1 would
// give 9, yet it must still draw 8.
TEST(CommandDraw, BordersOfTheShares) {
    for (const DrawCase& c : kDrawBorders)
        EXPECT_EQ(CommandFromRandom(c.r, 32767.0f), c.number) << "r = " << c.r;
}

// Runs through the whole source, so a stray value inside a share shows too, not just one at a
// border; 8 shares of 4096 make up all 32768 values.
TEST(CommandDraw, EachNumberGetsExactly4096Values) {
    std::map<LONG, int> counts;
    for (int r = 0; r <= 32767; ++r)
        ++counts[CommandFromRandom(r, 32767.0f)];
    ASSERT_EQ(counts.size(), 8u);
    for (const auto& [number, count] : counts) {
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 8);
        EXPECT_EQ(count, 4096) << "number " << number;
    }
}

} // namespace
