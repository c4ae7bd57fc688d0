// The formatting behind CString::Format and wsprintf: the conversions the program uses, the
// 32-bit widths of the original system, and bounded output that can never overflow its buffer
// or cut a double-byte character.

#include "framework/CString.h"
#include "tests/unit/framework_strings/Cp932Text.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

template <typename... Args> std::string Formatted(const char* format, const Args&... args) {
    CString s;
    s.Format(format, args...);
    return s.Str();
}

struct FormatCase {
    std::string actual;
    std::string expected;
};

TEST(FormatTest, Conversions) {
    const std::int64_t wide = (std::int64_t(1) << 32) + 5;
    const FormatCase cases[] = {
        {Formatted("%ld", 42L), "42"},
        {Formatted("%10ld", 25L), "        25"},
        {Formatted("%10ld", 0L), "         0"},
        {Formatted("%10ld", -42L), "       -42"},
        {Formatted("%10ld", 2147483647L), "2147483647"},
        {Formatted("%10ld", std::int32_t(INT32_MIN)), "-2147483648"}, // wider than the field
        {Formatted("%d", INT32_MIN), "-2147483648"},
        {Formatted("%d", INT32_MAX), "2147483647"},
        {Formatted("%d", -1), "-1"},
        {Formatted("%05d", 42), "00042"},
        {Formatted("%05d", -42), "-0042"}, // zeros go after the sign
        {Formatted("%-5d|", -3), "-3   |"},
        {Formatted("%-05d|", 7), "7    |"}, // '-' wins over '0'
        {Formatted("%3d", 12345), "12345"},
        {Formatted("%-5s|", "ab"), "ab   |"},
        {Formatted("%5s|", "ab"), "   ab|"},
        {Formatted("%-5s|", "abcdefg"), "abcdefg|"},
        {Formatted("%.2s", "abcd"), "ab"},
        {Formatted("%s", static_cast<const char*>(nullptr)), ""},
        {Formatted("%s and %s", "a", CString("b")), "a and b"},
        {Formatted("%s", std::string_view("view")), "view"},
        {Formatted("%u", UINT(4294967295u)), "4294967295"},
        {Formatted("%x %X", 255, 0xABCu), "ff ABC"},
        {Formatted("%c%c", 'O', 'K'), "OK"},
        {Formatted("%d%%", 5), "5%"},
        {Formatted("plain"), "plain"},
        {Formatted("%q"), "%q"},       // an unknown conversion stays as written
        {Formatted("end %"), "end %"}, // so does a lone percent sign at the end
        // The 32-bit system's int and long: only the low 32 bits count.
        {Formatted("%ld", wide), "5"},
        {Formatted("%d", UINT(0xFFFFFFFFu)), "-1"},
        {Formatted("%u", -1), "4294967295"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, WidthCountsBytesOfCp932) {
    const std::string red = ToCp932("アカ"); // four bytes
    EXPECT_EQ(Formatted("%6s|", red), "  " + red + "|");
    EXPECT_EQ(Formatted("%-6s|", red), red + "  |");
    EXPECT_EQ(Formatted("%s%d", red, 3), red + "3");
}

// One formatted text, its arguments fixed, so that it can be formatted into buffers of every
// capacity and compared with the unbounded result.
struct BoundedCase {
    const char* label;
    std::string full;
    int (*format)(char* buffer, std::size_t capacity);
};

template <typename... Args>
int BoundedFormat(char* buffer, std::size_t capacity, const char* format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatBounded(buffer, capacity, format,
                         std::span<const FormatArg>(list, sizeof...(Args)));
}

// Texts chosen for their cp932: full-width characters, half-width katakana (single bytes
// from 0xA1 up that are not lead bytes), and "ぁ" (0x82 0x9F) and "ソ" (0x83 0x5C) whose second
// bytes look like a lead byte and a backslash. Only a scan from the start tells where
// characters begin in such text.
const std::string kCommand = ToCp932("アカ あげて　");
const std::string kHalfWidth = ToCp932("ｱｶ ｱｹﾞﾃ");
const std::string kTricky = ToCp932("ぁぁぁソソ予");

std::vector<BoundedCase> BoundedCases() {
    return {
        {"ascii", "Score: 12345",
         [](char* b, std::size_t n) { return BoundedFormat(b, n, "Score: %d", 12345); }},
        {"padded", "        25",
         [](char* b, std::size_t n) { return BoundedFormat(b, n, "%10ld", 25L); }},
        {"command", kCommand + "  42",
         [](char* b, std::size_t n) { return BoundedFormat(b, n, "%s%4d", kCommand, 42); }},
        {"half-width", kHalfWidth,
         [](char* b, std::size_t n) { return BoundedFormat(b, n, "%s", kHalfWidth); }},
        {"tricky", "x" + kTricky + "y" + kTricky,
         [](char* b, std::size_t n) { return BoundedFormat(b, n, "x%sy%s", kTricky, kTricky); }},
        {"literal cp932", kTricky,
         [](char* b, std::size_t n) { return BoundedFormat(b, n, kTricky.c_str()); }},
        {"empty", "", [](char* b, std::size_t n) { return BoundedFormat(b, n, ""); }},
    };
}

TEST(FormatBoundedTest, NeverWritesPastTheBufferNorCutsACharacter) {
    constexpr std::size_t kGuard = 16;
    constexpr char kGuardByte = char(0xCC);
    for (const BoundedCase& c : BoundedCases()) {
        for (std::size_t capacity = 0; capacity <= c.full.size() + 3; ++capacity) {
            SCOPED_TRACE(std::string(c.label) + " capacity " + std::to_string(capacity));
            std::vector<char> memory(capacity + kGuard, kGuardByte);
            int stored = c.format(memory.data(), capacity);

            for (std::size_t i = capacity; i < memory.size(); ++i)
                ASSERT_EQ(memory[i], kGuardByte) << "written past the buffer at " << i;
            if (capacity == 0) {
                EXPECT_EQ(stored, 0);
                continue;
            }
            ASSERT_GE(stored, 0);
            ASSERT_LT(std::size_t(stored), capacity);
            EXPECT_EQ(memory[std::size_t(stored)], '\0') << "not terminated";
            std::string got(memory.data(), std::size_t(stored));
            EXPECT_EQ(got, c.full.substr(0, got.size())) << "not a prefix of the full text";
            EXPECT_TRUE(IsWholeCp932(got)) << "a double-byte character was cut";
            // And nothing was dropped that would have fitted: the longest whole prefix.
            std::size_t best = std::min(c.full.size(), capacity - 1);
            while (best > 0 && !IsWholeCp932(c.full.substr(0, best)))
                --best;
            EXPECT_EQ(std::size_t(stored), best);
        }
    }
}

TEST(FormatBoundedTest, NullBufferStoresNothing) {
    EXPECT_EQ(BoundedFormat(nullptr, 10, "abc"), 0);
}

TEST(WsprintfTest, BoundsOutputByTheArraySize) {
    struct {
        char buffer[8];
        char guard[8];
    } memory;
    std::memset(&memory, 0xCC, sizeof memory);
    int stored = wsprintf(memory.buffer, "%s%d", "0123456789", 42);
    EXPECT_EQ(stored, 7);
    EXPECT_STREQ(memory.buffer, "0123456");
    for (char g : memory.guard)
        EXPECT_EQ(g, char(0xCC));

    char message[600];
    EXPECT_EQ(wsprintf(message, "%10ld", 58L), 10);
    EXPECT_STREQ(message, "        58");
}

TEST(WsprintfTest, KeepsWholeCharactersAtTheEnd) {
    // Room for five bytes: "アカ" takes four and the fifth would hold only half of "あ".
    char buffer[6];
    const std::string text = ToCp932("アカあ");
    int stored = wsprintf(buffer, "%s", text);
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(std::string(buffer), text.substr(0, 4));
}

} // namespace
