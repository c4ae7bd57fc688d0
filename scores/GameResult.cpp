#include "scores/GameResult.h"

#include "framework/CString.h"

#include <cassert>

namespace {

// The verdict texts, code page 932. ＿ marks an ideographic space (0x81 0x40) in the comments;
// "Score：" ends in a full-width colon. Where a second line follows the word, four ideographic
// spaces stand in front of it.

// Score：%ld\n\n＿Ｓｏｒｒｙ...
constexpr char kSorry[] = "Score\x81"
                          "F%ld\n\n\x81@\x82r\x82\x8f\x82\x92\x82\x92\x82\x99...";
// Score：%ld\n\nYou drew level with the top.
constexpr char kLevel[] = "Score\x81"
                          "F%ld\n\nYou drew level with the top.";
// Score：%ld\n\nThe highest score.
constexpr char kHighest[] = "Score\x81"
                            "F%ld\n\nThe highest score.";
// Score：%ld\n\n＿Ｇｏｏｄ！
constexpr char kGood[] = "Score\x81"
                         "F%ld\n\n\x81@\x82"
                         "f\x82\x8f\x82\x8f\x82\x84\x81I";
// Score：%ld\n\n＿＿＿＿Ｇｏｏｄ！\n\nThe highest score！
constexpr char kGoodHighest[] = "Score\x81"
                                "F%ld\n\n\x81@\x81@\x81@\x81@\x82"
                                "f\x82\x8f\x82\x8f\x82\x84\x81I\n\nThe highest score\x81I";
// Score：%ld\n\nう、嘘でしょ!?(XoX)
constexpr char kUnbelievable[] = "Score\x81"
                                 "F%ld\n\n\x82\xa4\x81"
                                 "A\x89R\x82\xc5\x82\xb5\x82\xe5!?(XoX)";
// Score：%ld\n\n＿Ｇｒｅａｔ！
constexpr char kGreat[] = "Score\x81"
                          "F%ld\n\n\x81@\x82"
                          "f\x82\x92\x82\x85\x82\x81\x82\x94\x81I";
// Score：%ld\n\n＿＿＿＿Ｇｒｅａｔ！\n\nYou drew level with the top!
constexpr char kGreatLevel[] =
    "Score\x81"
    "F%ld\n\n\x81@\x81@\x81@\x81@\x82"
    "f\x82\x92\x82\x85\x82\x81\x82\x94\x81I\n\nYou drew level with the top!";
// Score：%ld\n\nCongratulations!
constexpr char kCongratulations[] = "Score\x81"
                                    "F%ld\n\nCongratulations!";

const char* ChooseVerdict(LONG s, LONG topScore, LONG scoreCap) {
    if (s < 20) {
        if (s == 0 || topScore > s)
            return kSorry;
        return topScore == s ? kLevel : kHighest;
    }
    if (s < 60) {
        if (topScore > s)
            return kGood;
        return topScore == s ? kLevel : kGoodHighest;
    }
    // The cap itself gets its own text, whatever the best score is.
    if (s == scoreCap)
        return kUnbelievable;
    if (topScore > s)
        return kGreat;
    return topScore == s ? kGreatLevel : kCongratulations;
}

} // namespace

int GameResult::FormatVerdict(char* buffer, std::size_t capacity, LONG s, LONG topScore,
                              LONG scoreCap) {
    const FormatArg args[] = {s};
    return FormatBounded(buffer, capacity, ChooseVerdict(s, topScore, scoreCap), args);
}

int GameResult::FindPlace(const HighScoreFile::Table& table, LONG s, LONG scoreCap) {
    // The comparisons go from the bottom row up, each asking whether the row holds at least s.
    if (table[4].lScore >= s)
        return kNotRanked;
    if (table[3].lScore >= s)
        return 4;
    if (table[2].lScore >= s)
        return 3;
    if (table[1].lScore >= s)
        return 2;
    // A score at the cap that got past entry 1 goes to the top even when entry 0 holds as much
    // or more (entry 0 can hold one above the cap, from a game that ran past it).
    if (table[0].lScore < s || s == scoreCap)
        return 0;
    return 1;
}

void GameResult::InsertEntry(HighScoreFile::Table& table, int place, LONG s) {
    assert(place >= 0 && place < HighScoreFile::kEntryCount && "InsertEntry needs a place");
    for (int row = HighScoreFile::kEntryCount - 1; row > place; --row)
        table[row] = table[row - 1];
    table[place].lScore = s;
}
