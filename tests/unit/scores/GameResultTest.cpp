// The verdict on a finished game, byte for byte at the borders of its bands, and the place the
// game takes in the table, with equal scores at every row and the cap's exception.

#include "scores/GameResult.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <cstring>
#include <memory>

namespace {

constexpr LONG kCap = 1000000000;

// What follows "Score：<s>\n\n" in each verdict. ＿ is an ideographic space.
const std::string kSorry = "\x81@\x82r\x82\x8f\x82\x92\x82\x92\x82\x99..."; // ＿Ｓｏｒｒｙ...
const std::string kLevel = "You drew level with the top.";
const std::string kHighest = "The highest score.";
const std::string kGood = "\x81@\x82"
                          "f\x82\x8f\x82\x8f\x82\x84\x81I"; // ＿Ｇｏｏｄ！
const std::string kGoodHighest = "\x81@\x81@\x81@\x81@\x82"
                                 "f\x82\x8f\x82\x8f\x82\x84\x81I"
                                 "\n\nThe highest score\x81I"; // ＿＿＿＿Ｇｏｏｄ！ ... score！
const std::string kUnbelievable = "\x82\xa4\x81"
                                  "A\x89R\x82\xc5\x82\xb5\x82\xe5!?(XoX)"; // う、嘘でしょ
const std::string kGreat = "\x81@\x82"
                           "f\x82\x92\x82\x85\x82\x81\x82\x94\x81I"; // ＿Ｇｒｅａｔ！
const std::string kGreatLevel = "\x81@\x81@\x81@\x81@\x82"
                                "f\x82\x92\x82\x85\x82\x81\x82\x94\x81I"
                                "\n\nYou drew level with the top!";
const std::string kCongratulations = "Congratulations!";

std::string Verdict(LONG s, const std::string& tail) {
    return "Score\x81\x46" + std::to_string(s) + "\n\n" + tail; // "Score：" with a full-width colon
}

struct VerdictCase {
    LONG s;
    LONG topScore;
    const std::string& tail;
};

// Each score at a border of its band, against a best score below, equal to and above it.
const VerdictCase kVerdictCases[] = {
    {0, -1, kSorry}, // a negative best score can only come from a damaged file
    {0, 0, kSorry},
    {0, 1, kSorry},
    {7, 6, kHighest},
    {7, 7, kLevel},
    {7, 8, kSorry},
    {7, 0, kHighest},
    {19, 18, kHighest},
    {19, 19, kLevel},
    {19, 20, kSorry},
    {20, 19, kGoodHighest},
    {20, 20, kLevel},
    {20, 21, kGood},
    {59, 58, kGoodHighest},
    {59, 59, kLevel},
    {59, 60, kGood},
    {60, 59, kCongratulations},
    {60, 60, kGreatLevel},
    {60, 61, kGreat},
    {kCap, kCap - 1, kUnbelievable},
    {kCap, kCap, kUnbelievable},
    {kCap, kCap + 1, kUnbelievable},
    {kCap + 1, kCap, kCongratulations},
    {kCap + 1, kCap + 1, kGreatLevel},
    {kCap + 1, kCap + 2, kGreat},
};

TEST(Verdict, EachBandAndConditionAtItsBorders) {
    for (const VerdictCase& c : kVerdictCases) {
        SCOPED_TRACE("s=" + std::to_string(c.s) + " T=" + std::to_string(c.topScore));
        char message[600];
        std::memset(message, 'x', sizeof message);
        const std::string expected = Verdict(c.s, c.tail);
        EXPECT_EQ(GameResult::FormatVerdict(message, sizeof message, c.s, c.topScore, kCap),
                  int(expected.size()));
        EXPECT_EQ(std::string(message), expected);
    }
}

TEST(Verdict, ASmallBufferIsCutOnACharacterBoundary) {
    // "Score：7\n\n" is 11 bytes, then ＿Ｓｏｒｒｙ: a buffer of 13 would end inside the
    // ideographic space, one of 15 inside Ｓ.
    const std::string full = Verdict(7, kSorry);
    for (std::size_t capacity : {std::size_t(1), std::size_t(6), std::size_t(7), std::size_t(12),
                                 std::size_t(13), std::size_t(14), std::size_t(15)}) {
        SCOPED_TRACE(capacity);
        auto buffer = std::make_unique<char[]>(capacity); // exact size: ASan sees any overrun
        const int stored = GameResult::FormatVerdict(buffer.get(), capacity, 7, 8, kCap);
        const std::string text(buffer.get());
        EXPECT_EQ(int(text.size()), stored);
        EXPECT_LT(text.size(), capacity);
        EXPECT_EQ(full.compare(0, text.size(), text), 0);
        // Cut where a character ends: the byte sequence up to here never ends in a lead byte
        // whose trail is missing. Counting from the start is the only sure way in cp932.
        std::size_t i = 0;
        while (i < text.size())
            i += IsDBCSLeadByte(BYTE(text[i])) ? 2 : 1;
        EXPECT_EQ(i, text.size());
    }
}

// ------------------------------------------------------------------------------ the place

const TableRows kSteps = {{50, 40, 30, 20, 10}, {"e", "d", "c", "b", "a"}};

struct PlaceCase {
    const char* what;
    TableRows table;
    LONG s;
    int place;
};

const PlaceCase kPlaceCases[] = {
    {"equal to entry 4", kSteps, 10, GameResult::kNotRanked},
    {"below entry 4", kSteps, 3, GameResult::kNotRanked},
    {"just above entry 4", kSteps, 11, 4},
    {"equal to entry 3", kSteps, 20, 4},
    {"just above entry 3", kSteps, 21, 3},
    {"equal to entry 2", kSteps, 30, 3},
    {"just above entry 2", kSteps, 31, 2},
    {"equal to entry 1", kSteps, 40, 2},
    {"just above entry 1", kSteps, 41, 1},
    {"equal to entry 0", kSteps, 50, 1},
    {"above entry 0", kSteps, 51, 0},
    {"zero against the all-zero table", {{0, 0, 0, 0, 0}, {}}, 0, GameResult::kNotRanked},
    {"seven against the all-zero table", {{0, 0, 0, 0, 0}, {}}, 7, 0},
    {"all rows equal", {{9, 9, 9, 9, 9}, {}}, 9, GameResult::kNotRanked},
    {"all rows equal, one above", {{9, 9, 9, 9, 9}, {}}, 10, 0},
    {"the cap against an equal entry 0", {{kCap, 5, 0, 0, 0}, {}}, kCap, 0},
    {"the cap against entry 0 one above it", {{kCap + 1, 5, 0, 0, 0}, {}}, kCap, 0},
    {"the cap not past entry 1", {{kCap + 1, kCap, 0, 0, 0}, {}}, kCap, 2},
    {"one above the cap has no exception", {{kCap + 1, 5, 0, 0, 0}, {}}, kCap + 1, 1},
    {"one above the cap beats the cap", {{kCap, 5, 0, 0, 0}, {}}, kCap + 1, 0},
};

TEST(Place, SixComparisonsInTheirOrder) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.what);
        HighScoreFile::Table table;
        for (int i = 0; i < 5; ++i)
            table[i].lScore = c.table.score[i];
        EXPECT_EQ(GameResult::FindPlace(table, c.s, kCap), c.place);
    }
}

TEST(Place, InsertionMovesTheLowerRowsDownAndKeepsTheOldName) {
    const TableRows expected[] = {
        {{77, 50, 40, 30, 20}, {"e", "e", "d", "c", "b"}},
        {{50, 77, 40, 30, 20}, {"e", "d", "d", "c", "b"}},
        {{50, 40, 77, 30, 20}, {"e", "d", "c", "c", "b"}},
        {{50, 40, 30, 77, 20}, {"e", "d", "c", "b", "b"}},
        {{50, 40, 30, 20, 77}, {"e", "d", "c", "b", "a"}},
    };
    for (int place = 0; place < 5; ++place) {
        SCOPED_TRACE(place);
        HighScoreFile::Table table;
        FillTable(table, kSteps);
        GameResult::InsertEntry(table, place, 77);
        HighScoreFile::Table want;
        FillTable(want, expected[place]);
        EXPECT_TRUE(SameTable(table, want)) << DescribeTable(table);
    }
}

} // namespace
