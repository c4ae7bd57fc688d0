// The built-in system font: the pixels of the game's own texts, where each glyph sits in its cell,
// which forms the glyphs take, and that every character of code page 932 has a shape.

#include "framework/gdi/SystemFont.h"
#include "framework/CString.h"
#include "framework/Cp932.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/SystemFontGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr COLORREF Paper = RGB(255, 255, 255);
constexpr COLORREF Ink = RGB(0, 0, 0);

// The text drawn at the top-left corner of a surface just wide enough for its cells, as rows of
// '#' (ink) and '.' (paper).
std::array<std::string, 16> Draw(const std::string& text) {
    const int width = int(text.size()) * SystemFont::ByteWidth;
    Surface s(width, SystemFont::CellHeight, Paper);
    CDC dc(s);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Ink);
    dc.TextOut(0, 0, text.data(), int(text.size()));
    std::array<std::string, 16> rows;
    for (int y = 0; y < SystemFont::CellHeight; ++y)
        for (int x = 0; x < width; ++x)
            rows[std::size_t(y)].push_back(s.GetPixel(x, y) == Ink ? '#' : '.');
    return rows;
}

// A glyph's bitmap as the hexadecimal digits of a Unifont .hex line.
std::string ToHex(const SystemFont::Glyph& glyph) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < glyph.width / 8 * SystemFont::CellHeight; ++i) {
        hex.push_back(digits[glyph.bitmap[i] >> 4]);
        hex.push_back(digits[glyph.bitmap[i] & 15]);
    }
    return hex;
}

} // namespace

// The commands' texts and the score's digits, pixel for pixel as the game has always shown them.
TEST(SystemFontTest, TheGameTextsKeepTheirPixels) {
    struct Case {
        const char* name;
        std::string text;
        std::array<std::string, 16> rows;
    };
    // One picture row per line, wider than the usual line.
    // clang-format off
    const Case cases[] = {
        {"raise red", "\x83\x41\x83\x4a \x82\xa0\x82\xb0\x82\xc4\x81\x40",
         {
         "........................................................................................................",
         ".............................................#.................#....#...................................",
         "......................#.......................#..........#......#.#..#............###...................",
         "..#....#####...........#......................#.##........#......#.#.....#....####......................",
         "...####....#...........#...................#####..........#......#........####..#.......................",
         "..........#.......#....#####.................#..#.........#......####..........#........................",
         "......#..#.........#####...#.................#..#........#...#####.............#........................",
         ".......##.............#....#.................######......#.......#............#.........................",
         ".......#..............#....#................##.#...#.....#.......#............#.........................",
         ".......#.............#....#................#.#.#....#....#.......#............#.........................",
         ".......#.............#....#...............#...#.....#....#.......#............#.........................",
         "......#.............#.....#...............#..##.....#.....##.....#............#.........................",
         "......#............#...#.#................#.#.#....#......#.....#..............#........................",
         ".....#............#.....##.................#.....##.......#.....#...............###.....................",
         "....#...................#......................................#........................................",
         "........................................................................................................",
         }},
        {"do not lower white", "\x83\x56\x83\x8d \x82\xb3\x82\xb0\x82\xc8\x82\xa2",
         {
         "........................................................................................................",
         ".............................................#.................#....#........#..........................",
         "..............................................#..........#......#.#..#........#.........................",
         "....##.........................................#..##......#......#.#..........#.#.......................",
         "......#...........#....#####..............#....###........#......#........######.........#..............",
         "...................####....#...............####.#.........#......####........#...###......#......##.....",
         "...##..............#.......#.....................#.......#...#####..........#......##.....#........#....",
         ".....#......#......#.......#.....................#.......#.......#..........#.....#.......#.........#...",
         "...........#........#.....#..................######......#.......#.........#.....#........#...#.....#...",
         "..........#.........#.....#.................#.....#......#.......#.........#.....#........#..#.....##...",
         ".........#..........#..####................#.............#.......#........#......#.........#.#......#...",
         "........#...........###....#...............#..............##.....#............####.........##...........",
         "...#..##............#.......................##............#.....#............#...##.........#...........",
         "....##........................................####........#.....#............#...#.#....................",
         "...............................................................#..............###.......................",
         "........................................................................................................",
         }},
        {"score digits", "-0123456789",
         {
         "........................................................................................",
         "........................................................................................",
         "........................................................................................",
         "........................................................................................",
         "...........##.......#.....####....####.......#...######....###...######...####....####..",
         "..........#..#.....##....#....#..#....#.....##...#........#...........#..#....#..#....#.",
         ".........#....#...#.#....#....#..#....#....#.#...#.......#............#..#....#..#....#.",
         ".........#...##.....#.........#.......#...#..#...#.......#...........#...#....#..#....#.",
         ".........#..#.#.....#.......##.....###...#...#...#####...#####.......#....####....#####.",
         "..####...#.#..#.....#......#..........#..#...#........#..#....#......#...#....#.......#.",
         ".........##...#.....#.....#...........#..######.......#..#....#.....#....#....#.......#.",
         ".........#....#.....#....#.......#....#......#........#..#....#.....#....#....#.......#.",
         "..........#..#......#....#.......#....#......#...#....#..#....#.....#....#....#......#..",
         "...........##.....#####..######...####.......#....####....####......#.....####....###...",
         "........................................................................................",
         "........................................................................................",
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::array<std::string, 16> drawn = Draw(c.text);
        for (std::size_t y = 0; y < drawn.size(); ++y)
            EXPECT_EQ(drawn[y], c.rows[y]) << c.name << ", row " << y;
    }
}

// Where each kind of glyph sits in its cell, and which shape stands in for what has none.
TEST(SystemFontTest, GlyphsSitInTheirCells) {
    const std::string replacement = "0000007E665A5A7A76767E76767E0000"; // U+FFFD
    struct Case {
        const char* name;
        std::string bytes;
        int cellWidth, width, left;
        std::string hex; // the bitmap; empty where only the placement matters
    };
    const Case cases[] = {
        {"Latin capital A", "A", 8, 8, 0, "0000000018242442427E424242420000"},
        {"half-width katakana a", "\xb1", 8, 8, 0, ""},
        {"hiragana a", "\x82\xa0", 16, 16, 0, ""},
        // Narrow shapes in double-byte cells are centred: Greek capital alpha.
        {"Greek capital alpha", "\x83\x9f", 16, 8, 4, "0000000018242442427E424242420000"},
        // Unifont's boxes for the control characters are 16 pixels wide and overhang.
        {"control character 1", "\x01", 8, 16, 0,
         "AAAA00018000000180003993C252325F8A527193800000018000000180005555"},
        {"byte that is no character", "\x80", 8, 8, 0, replacement},
        {"lead byte alone", "\x82", 8, 8, 0, replacement},
        {"user-defined character", "\xf0\x40", 16, 8, 4, replacement},
        // Kanji take the Japanese forms: U+76F4 and U+9AA8 as unifont_jp.hex draws them.
        {"kanji nao", "\x92\xbc", 16, 16, 0,
         "004000403FFE008007F8240827F82408240827F82408240827F820003FFE0000"},
        {"kanji hone", "\x8d\x9c", 16, 16, 0,
         "00000FF0081009F009107FFE40024FF208100FF008100FF00810081008700000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemFont::Glyph glyph = SystemFont::GetCharGlyph(c.bytes);
        EXPECT_EQ(glyph.cellWidth, c.cellWidth);
        EXPECT_EQ(glyph.width, c.width);
        EXPECT_EQ(glyph.left, c.left);
        if (!c.hex.empty()) {
            EXPECT_EQ(ToHex(glyph), c.hex);
        }
    }
    // The placement shows in the picture: alpha's crossbar in the middle of its cell, the
    // control box's top edge reaching 8 pixels into the next cell.
    EXPECT_EQ(Draw("\x83\x9f")[9], ".....######.....");
    EXPECT_EQ(Draw(std::string("\x01 ", 2))[0], "#.#.#.#.#.#.#.#.");
}

// Every character of the code page has a glyph of its own, except the user-defined area, which
// maps to private use and shows U+FFFD's; and the tables are strictly ascending, so the binary
// search finds every entry.
TEST(SystemFontTest, EveryCharacterOfTheCodePageHasAShape) {
    int characters = 0;
    auto check = [&](const std::string& bytes) {
        const char32_t cp = DecodeCp932Char(bytes);
        if (cp == 0xFFFD || (cp >= 0xE000 && cp <= 0xF8FF))
            return;
        ++characters;
        EXPECT_TRUE(SystemFont::HasGlyph(cp))
            << std::hex << "bytes " << int(BYTE(bytes[0])) << " U+" << unsigned(cp);
    };
    for (int b = 0; b < 256; ++b)
        if (!IsDBCSLeadByte(BYTE(b)))
            check(std::string(1, char(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{char(lead), char(trail)};
            if (IsDBCSLeadByte(BYTE(lead)) && GetCp932CharLength(pair) == 2)
                check(pair);
        }
    // 128 ASCII bytes, 63 half-width katakana and 7724 double-byte characters: the JIS rows
    // with the NEC and IBM extensions, whose characters the code page encodes twice counted twice.
    EXPECT_EQ(characters, 7915);
    EXPECT_FALSE(SystemFont::HasGlyph(0xE000));

    for (const SystemFontGlyphTable* table : {&kSystemFontNarrowGlyphs, &kSystemFontWideGlyphs}) {
        ASSERT_GT(table->count, 0u);
        for (std::size_t i = 1; i < table->count; ++i)
            ASSERT_LT(table->codePoints[i - 1], table->codePoints[i]) << table->width << " wide";
    }
    for (std::size_t i = 0; i < kSystemFontNarrowGlyphs.count; ++i)
        EXPECT_FALSE(
            std::binary_search(kSystemFontWideGlyphs.codePoints,
                               kSystemFontWideGlyphs.codePoints + kSystemFontWideGlyphs.count,
                               kSystemFontNarrowGlyphs.codePoints[i]));
}

// Text cut by any edge of the surface is the uncut picture shifted and cropped, for wide glyphs,
// narrow ones centred in wide cells, and the control boxes that overhang their cells.
TEST(SystemFontTest, TextCutByTheEdgesIsTheUncutPictureCropped) {
    const std::string text = "\x01\x83\x9f\x82\xa0\x41"; // a control box, alpha, hiragana a, A
    Surface whole(128, 64, Paper); // the text at (48, 24), with room for every cut below
    CDC wholeDc(whole);
    wholeDc.SetBkMode(TRANSPARENT);
    wholeDc.TextOut(48, 24, text.data(), int(text.size()));
    for (int y = -18; y <= 18; y += 3)
        for (int x = -50; x <= 26; ++x) {
            Surface cut(24, 16, Paper);
            CDC dc(cut);
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(x, y, text.data(), int(text.size()));
            int wrong = 0;
            for (int sy = 0; sy < cut.Height(); ++sy)
                for (int sx = 0; sx < cut.Width(); ++sx)
                    wrong += cut.GetPixel(sx, sy) != whole.GetPixel(sx - x + 48, sy - y + 24);
            EXPECT_EQ(wrong, 0) << "text at " << x << "," << y;
        }
}
