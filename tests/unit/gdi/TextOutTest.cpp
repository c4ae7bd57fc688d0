/*
 * Draws code page 932 text through a CDC onto small surfaces of one paper colour and reads the
 * pixels back. The checks rest on how far the ink reaches, on the two colours that may appear, or
 * on a pixel-by-pixel match with a shifted picture, so no glyph shape is spelled out here. FindInk
 * turns a surface into a bounding box and a count for the tests that need only the extent. The
 * expected numbers follow from cells 8 pixels wide per byte and 16 high, with the given point as
 * the top-left corner.
 */
#include "framework/gdi/CDC.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// "アカ あげて　": the command text "raise red", full-width letters, a half-width space and a
// closing ideographic space.
const char CommandText[] = "\x83\x41\x83\x4a\x20\x82\xa0\x82\xb0\x82\xc4\x81\x40";
// Six double-byte characters and one space: 6 * 2 + 1 = 13 bytes without the closing zero, hence
// 13 * 8 = 104 pixels.
constexpr int CommandBytes = 13;

constexpr COLORREF Paper = RGB(10, 200, 30);

// The edges are inclusive. The starting values lie outside any surface used here, so the first ink
// pixel replaces all four; without ink, count stays 0 and the edges mean nothing.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Looks at columns x0 up to but not including x1, over the full height; a negative x1 stands for
// the surface's width.
InkBox FindInk(const Surface& s, COLORREF ink, int x0 = 0, int x1 = -1) {
    InkBox box;
    if (x1 < 0)
        x1 = s.Width();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (s.GetPixel(x, y) == ink) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

} // namespace

TEST(TextOutTest, CommandTextIsOneHundredAndFourPixelsWideInCellsOfEightPerByte) {
    Surface s(120, 20, Paper);
    CDC dc(s);
    EXPECT_EQ(dc.GetTextExtent(CommandText, CommandBytes), CSize(104, 16));
    EXPECT_EQ(dc.GetTextExtent(CString(CommandText)), CSize(104, 16));
    dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(dc.TextOut(2, 1, CommandText, CommandBytes));
    // Cells: ア 0-15, カ 16-31, space 32-39, あ 40-55, げ 56-71, て 72-87, ideographic space
    // 88-103.
    struct Cell {
        int left, right;
        bool ink;
    };
    for (const Cell c :
         {Cell{0, 16, true}, Cell{16, 32, true}, Cell{32, 40, false}, Cell{40, 56, true},
          Cell{56, 72, true}, Cell{72, 88, true}, Cell{88, 104, false}}) {
        // The cell bounds count from the start of the text, which is drawn at x = 2, so the second
        // cell is searched in columns 18 to 33.
        const InkBox box = FindInk(s, RGB(0, 0, 0), 2 + c.left, 2 + c.right);
        EXPECT_EQ(box.count > 0, c.ink) << "cell at " << c.left;
        if (c.ink) {
            EXPECT_GE(box.top, 1);
            EXPECT_LT(box.bottom, 17);
        }
    }
    // The text ends before column 2 + 104 = 106, so ink from there on, or in the two columns
    // before it, would have left the cells.
    EXPECT_EQ(FindInk(s, RGB(0, 0, 0), 106).count, 0);
    EXPECT_EQ(FindInk(s, RGB(0, 0, 0), 0, 2).count, 0);
}

TEST(TextOutTest, TransparentTextPaintsOnlyTheLettersInTheTextColour) {
    Surface s(120, 20, Paper);
    CDC dc(s);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(5, 2, CString(CommandText));
    int paper = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // A blended edge pixel would be a third colour and stop the test here.
            const COLORREF c = s.GetPixel(x, y);
            ASSERT_TRUE(c == Paper || c == RGB(255, 0, 0)) << x << "," << y;
            if (c == Paper && x >= 5 && x < 5 + 104 && y >= 2 && y < 18)
                ++paper;
        }
    // Crisp one-bit glyphs, and most of the cells stay as they were between the strokes.
    EXPECT_GT(paper, 104 * 16 / 2);
    EXPECT_GT(FindInk(s, RGB(255, 0, 0)).count, 100);
}

TEST(TextOutTest, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
    Surface s(40, 20, Paper);
    CDC dc(s);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextColor(RGB(255, 255, 255));
    // Two bytes fill 16 by 16 pixels, columns 3 to 18 and rows 2 to 17; the paper must survive
    // everywhere else.
    dc.TextOut(3, 2, "A1", 2);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const COLORREF c = s.GetPixel(x, y);
            if (x >= 3 && x < 19 && y >= 2 && y < 18)
                EXPECT_TRUE(c == RGB(0, 0, 255) || c == RGB(255, 255, 255)) << x << "," << y;
            else
                EXPECT_EQ(c, Paper) << x << "," << y;
        }
}

TEST(TextOutTest, CellTopLeftIsTheGivenPoint) {
    // Unifont's capital A stands on the baseline 14 pixels below the cell top and is 10 high.
    Surface s(30, 30, Paper);
    CDC dc(s);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(7, 5, "A", 1);
    const InkBox box = FindInk(s, RGB(0, 0, 0));
    // The top ink row is 14 - 10 = 4 and the last is 13, counted from the cell's top, which gives
    // rows 9 and 18 here.
    EXPECT_EQ(box.top, 5 + 4);
    EXPECT_EQ(box.bottom, 5 + 13);
    EXPECT_GE(box.left, 7);
    EXPECT_LT(box.right, 7 + 8);

    // The same text elsewhere is the same picture shifted, also where it is cut by the edges.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{-3, -6}, std::pair{20, 20}}) {
        Surface moved(30, 30, Paper);
        CDC other(moved);
        other.SetBkMode(TRANSPARENT);
        other.TextOut(x, y, "A", 1);
        for (int py = 0; py < 30; ++py)
            for (int px = 0; px < 30; ++px) {
                // Maps a pixel back to the first picture, where the text stood at (7, 5). With the
                // text at (-3, -6), pixel (0, 0) comes from (10, 11), so the letter's top two rows
                // are cut off.
                const int sx = px - x + 7;
                const int sy = py - y + 5;
                const COLORREF want =
                    (sx >= 0 && sy >= 0 && sx < 30 && sy < 30) ? s.GetPixel(sx, sy) : Paper;
                EXPECT_EQ(moved.GetPixel(px, py), want) << px << "," << py;
            }
    }
}

TEST(TextOutTest, HalfWidthKatakanaAndDigitsTakeEightPixels) {
    Surface s(40, 16, Paper);
    CDC dc(s);
    dc.SetBkMode(TRANSPARENT);
    // "ｱ12": half-width katakana A and two digits.
    dc.TextOut(0, 0, "\xb1\x31\x32", 3);
    for (const int cell : {0, 8, 16})
        EXPECT_GT(FindInk(s, RGB(0, 0, 0), cell, cell + 8).count, 0) << cell;
    // Three single-byte characters end at column 24; a katakana byte taken for half of a pair
    // would upset these cells.
    EXPECT_EQ(FindInk(s, RGB(0, 0, 0), 24).count, 0);
}

TEST(TextOutTest, BadArgumentsAndBrokenBytesNeverCrash) {
    Surface s(16, 16, Paper);
    CDC dc(s);
    EXPECT_FALSE(dc.TextOut(0, 0, nullptr, 3));
    EXPECT_FALSE(dc.TextOut(0, 0, "A", -1));
    EXPECT_TRUE(dc.TextOut(0, 0, "A", 0));
    // A lead byte at the end and one before a byte that cannot trail it.
    EXPECT_TRUE(dc.TextOut(-4, 0, "\x82", 1));
    // Bytes that form no character still take up 8 pixels apiece, so the extent below is 3 * 8 =
    // 24.
    EXPECT_TRUE(dc.TextOut(0, 0, "\x82\x0a\xff", 3));
    EXPECT_EQ(dc.GetTextExtent("\x82\x0a\xff", 3).cx, 24);
}
