// CString: a byte string whose lengths, comparisons and searches work on cp932 bytes.

#include "framework/CString.h"
#include "tests/unit/framework_strings/Cp932Text.h"

#include <gtest/gtest.h>

namespace {

// The tests fix how CString behaves at the edges of its input: positions and lengths are byte
// counts, a null pointer acts as empty text, and out-of-range arguments are clamped or answered
// with an empty string or -1. Tables pair inputs or results with the expected bytes, read through
// Str(). No state is shared between tests.
TEST(CStringTest, LengthCountsBytesOfCp932) {
    CString name(ToCp932("アカ ｱｶ"));
    // Two full-width characters of two bytes, a space, two half-width characters of one.
    EXPECT_EQ(name.GetLength(), 7);
    EXPECT_FALSE(name.IsEmpty());
    name.Empty();
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_STREQ(name.GetString(), "");
}

TEST(CStringTest, NullPointersCountAsEmpty) {
    const char* none = nullptr;
    CString s(none);
    EXPECT_TRUE(s.IsEmpty());
    s += none;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s == none);
    EXPECT_EQ(s.Compare(none), 0);
    EXPECT_EQ(s.Find(none), 0);
}

TEST(CStringTest, ComparisonIsBytewiseUnsigned) {
    // Bytes from 0x80 up sort after ASCII, as unsigned bytes do.
    CString high(ToCp932("ア"));
    CString low("z");
    // The first byte of "ア" is 0x83 and 'z' is 0x7A; as a signed char 0x83 would be negative and
    // sort first.
    EXPECT_GT(high.Compare("z"), 0);
    EXPECT_LT(low.Compare(high), 0);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_TRUE(CString("ab") == "ab");
    EXPECT_FALSE(CString("ab") == "abc");
    EXPECT_TRUE(CString("ab") == CString("ab"));
}

TEST(CStringTest, LengthConstructorKeepsZeroBytesAndIgnoresNegativeLength) {
    const char bytes[] = {'a', '\0', 'b'};
    // The explicit length is needed: the array has no terminator, and reading up to a zero byte
    // would stop after 'a'.
    CString s(bytes, 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s[2], 'b');
    EXPECT_TRUE(CString(bytes, -1).IsEmpty());
}

TEST(CStringTest, LeftAndMidClampToTheString) {
    // A negative start moves to 0 without shortening the count, so Mid(-2, 2) gives "ab"; Mid(4,
    // 100) stops at the end with "ef".
    CString s("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    } cases[] = {
        {s.Left(0), ""},      {s.Left(-3), ""},      {s.Left(2), "ab"},    {s.Left(100), "abcdef"},
        {s.Mid(2, 3), "cde"}, {s.Mid(4, 100), "ef"}, {s.Mid(-2, 2), "ab"}, {s.Mid(6, 1), ""},
        {s.Mid(100, 1), ""},  {s.Mid(1, 0), ""},     {s.Mid(1, -1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual.Str(), c.expected);
}

TEST(CStringTest, FindReportsPositionOrMinusOne) {
    CString s("a,b,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    EXPECT_EQ(s.Find(',', 4), -1);
    EXPECT_EQ(s.Find(',', 100), -1);
    EXPECT_EQ(s.Find(',', -5), 1);
    EXPECT_EQ(s.Find("b,c"), 2);
    EXPECT_EQ(s.Find("x"), -1);
}

TEST(CStringTest, ReplaceEveryOccurrenceWithoutRescanningTheReplacement) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"%1 and %1", "%1", "X", "X and X"},
        {"%1", "%1", "%1%1", "%1%1"}, // the inserted text is not searched again
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},
        {"abc", "b", "", "ac"},
        {"abc", "x", "y", "abc"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        // For "aaa" with "aa" to "b", the match at 0 uses up two bytes and the search goes on at
        // 2, where one 'a' is left: "ba". An empty search text changes nothing.
        s.Replace(c.from, c.to);
        EXPECT_EQ(s.Str(), c.expected) << c.text << " / " << c.from;
    }
}

TEST(CStringTest, ConcatenationInEveryOrder) {
    CString a("ab");
    EXPECT_EQ((a + "cd").Str(), "abcd");
    EXPECT_EQ(("x" + a).Str(), "xab");
    EXPECT_EQ((a + a).Str(), "abab");
    a += 'z';
    EXPECT_EQ(a.Str(), "abz");
}

TEST(CStringTest, FormatMayUseItsOwnTextAsArgument) {
    CString s("abc");
    // The argument is the destination itself, so the result has to be complete before the old text
    // is given up.
    s.Format("[%s]", s);
    EXPECT_EQ(s.Str(), "[abc]");
}

} // namespace
