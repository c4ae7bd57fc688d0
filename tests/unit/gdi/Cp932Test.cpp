#include "framework/Cp932.h"

#include <gtest/gtest.h>

TEST(Cp932, CommandTextRoundTripsThroughUtf8) {
    const std::string bytes = "\x83\x41\x83\x4a\x20\x82\xa0\x82\xb0\x82\xc4\x81\x40";
    const std::string utf8 = "\xe3\x82\xa2\xe3\x82\xab \xe3\x81\x82\xe3\x81\x92\xe3\x81\xa6"
                             "\xe3\x80\x80"; // アカ あげて　
    EXPECT_EQ(Cp932ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToCp932(utf8), bytes);
    EXPECT_EQ(Cp932ToCodePoints(bytes),
              (std::u32string{0x30A2, 0x30AB, 0x20, 0x3042, 0x3052, 0x3066, 0x3000}));
}

TEST(Cp932, UsesTheWindowsMappingNotShiftJis) {
    // Characters whose Unicode differs between the Windows code page and plain Shift_JIS, and
    // the Windows extensions Shift_JIS lacks.
    struct Case {
        const char* bytes;
        char32_t codePoint;
    };
    for (const Case c :
         {Case{"\x81\x5f", 0xFF3C}, Case{"\x81\x60", 0xFF5E}, Case{"\x81\x61", 0x2225},
          Case{"\x81\x7c", 0xFF0D}, Case{"\x87\x40", 0x2460}, Case{"\xfa\x40", 0x2170},
          Case{"\x5c", 0x5C}, Case{"\x7e", 0x7E}, Case{"\xb1", 0xFF71}}) {
        EXPECT_EQ(DecodeCp932Char(c.bytes), c.codePoint) << c.bytes;
        EXPECT_EQ(CodePointsToCp932(std::u32string(1, c.codePoint)), c.bytes);
    }
}

TEST(Cp932, BrokenBytesDecodeToReplacementsAndUnmappableTextToQuestionMarks) {
    // A lead byte before a byte that cannot trail it stands alone; the next byte survives.
    EXPECT_EQ(Cp932ToCodePoints("\x82\x0a"
                                "A\x82"),
              (std::u32string{0xFFFD, 0x0A, 'A', 0xFFFD}));
    EXPECT_EQ(Cp932ToCodePoints("\x80\xa0\xfd"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(GetCp932CharLength("\x82\xa0"), 2u);
    EXPECT_EQ(GetCp932CharLength("\x82\x20"), 1u);
    EXPECT_EQ(GetCp932CharLength(""), 0u);
    EXPECT_EQ(Utf8ToCp932("a\xf0\x9f\x98\x80"
                          "b"),
              "a?b"); // an emoji
    EXPECT_EQ(Utf8ToCp932("a\xff"
                          "b\xe3\x81"),
              "a?b??");                                                        // one per bad byte
    EXPECT_EQ(Utf8ToCodePoints("\xc0\x80"), (std::u32string{0xFFFD, 0xFFFD})); // overlong
}
