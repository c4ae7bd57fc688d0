// The program's code page 932 tables against glibc iconv's "CP932", the mapping they were
// generated from: every single byte, every pair of bytes and every code point, so the tables can
// never drift from it.

#include "framework/CString.h"
#include "framework/Cp932.h"
#include "tools/gen-cp932/IconvCp932.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char32_t Replacement = 0xFFFD;

std::string Hex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        text += digits;
    }
    return text;
}

std::string CodePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

// Collects disagreements and reports the first few, rather than one failure per code.
class Mismatches {
public:
    void Add(const std::string& what) {
        if (m_first.size() < 10)
            m_first.push_back(what);
        ++m_count;
    }
    ::testing::AssertionResult None() const {
        if (m_count == 0)
            return ::testing::AssertionSuccess();
        auto result = ::testing::AssertionFailure() << m_count << " differ from iconv, first:";
        for (const std::string& what : m_first)
            result << "\n  " << what;
        return result;
    }

private:
    std::vector<std::string> m_first;
    std::size_t m_count = 0;
};

// How text decoded when iconv converted it: cut into characters, each decoded on its own.
std::u32string DecodeWithIconv(IconvCp932& iconv, std::string_view bytes) {
    std::u32string result;
    while (!bytes.empty()) {
        const std::size_t length = GetCp932CharLength(bytes);
        result.push_back(iconv.Decode(bytes.substr(0, length)).value_or(Replacement));
        bytes.remove_prefix(length);
    }
    return result;
}

} // namespace

TEST(Cp932Reference, EverySingleByteDecodesAsIconvDecodesIt) {
    IconvCp932 iconv;
    Mismatches mismatches;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::string bytes(1, char(byte));
        const char32_t expected = iconv.Decode(bytes).value_or(Replacement);
        if (DecodeCp932Char(bytes) != expected ||
            Cp932ToCodePoints(bytes) != std::u32string(1, expected))
            mismatches.Add(Hex(bytes));
    }
    EXPECT_TRUE(mismatches.None());
}

TEST(Cp932Reference, EveryPairOfBytesDecodesAsIconvDecodesIt) {
    IconvCp932 iconv;
    Mismatches mismatches;
    std::string everyPair;
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string bytes{char(lead), char(trail)};
            everyPair += bytes;
            // As one character (how the font looks a glyph up), and as text of one or two.
            if (DecodeCp932Char(bytes) != iconv.Decode(bytes).value_or(Replacement) ||
                Cp932ToCodePoints(bytes) != DecodeWithIconv(iconv, bytes))
                mismatches.Add(Hex(bytes));
        }
    }
    EXPECT_TRUE(mismatches.None());
    // All pairs in one text: characters now also straddle the pairs, and a lead byte meets the
    // end of the text.
    EXPECT_EQ(Cp932ToCodePoints(everyPair), DecodeWithIconv(iconv, everyPair));
    EXPECT_EQ(Cp932ToCodePoints(everyPair.substr(1)), DecodeWithIconv(iconv, everyPair.substr(1)));
}

TEST(Cp932Reference, EveryCodePointEncodesAsIconvEncodesIt) {
    IconvCp932 iconv;
    Mismatches mismatches;
    std::u32string everyCodePoint;
    std::string expectedText;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // The program writes '?' for what code page 932 cannot show.
        const std::string expected = iconv.Encode(codePoint).value_or("?");
        if (CodePointsToCp932(std::u32string(1, codePoint)) != expected)
            mismatches.Add(CodePointName(codePoint));
        everyCodePoint.push_back(codePoint);
        expectedText += expected;
    }
    EXPECT_TRUE(mismatches.None());
    EXPECT_EQ(CodePointsToCp932(everyCodePoint), expectedText);
    // Beyond Unicode, as a caller's stray value might be.
    for (const char32_t codePoint : {char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_EQ(CodePointsToCp932(std::u32string(1, codePoint)), "?");
}
