// The listing of the five best: its exact bytes, and a text bounded by its buffer whatever
// names an edited file brings in.

#include "scores/HighScoreListing.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <memory>

namespace {

using namespace std::string_literals;

// ＿＿＿ハイスコア＿ベスト５＿＿＿＿＿ / (empty) / ＿＿得点＿＿名前, ＿ an ideographic space.
const std::string kHead = "\x81@\x81@\x81@\x83n\x83"
                          "C\x83X\x83R\x83"
                          "A\x81@\x83x\x83X\x83g\x82T"
                          "\x81@\x81@\x81@\x81@\x81@\n\n"
                          "\x81@\x81@\x93\xbe\x93_\x81@\x81@\x96\xbc\x91O\n";

std::string Listing(const HighScoreFile::Table& table, std::size_t capacity = 600) {
    auto buffer = std::make_unique<char[]>(capacity); // exact size: ASan sees any overrun
    const int stored = HighScoreListing::Format(buffer.get(), capacity, table);
    std::string text(buffer.get());
    EXPECT_EQ(int(text.size()), stored);
    return text;
}

TEST(Listing, TheAllZeroTable) {
    HighScoreFile::Table table;
    EXPECT_EQ(Listing(table), kHead + "         0 : \n"
                                      "         0 : \n"
                                      "         0 : \n"
                                      "         0 : \n"
                                      "         0 : ");
}

TEST(Listing, AFullTable) {
    HighScoreFile::Table table;
    // とぶれる, a forty-byte name, an empty one, and the scores of a damaged file.
    FillTable(table, {{1000000001, 61, 20, -7, -2147483647 - 1},
                      {"\x82\xc6\x82\xd4\x82\xea\x82\xe9", std::string(40, 'M').c_str(), "", "a b",
                       "\x93\xbd\x96\xbc"}});
    EXPECT_EQ(Listing(table), kHead +
                                  "1000000001 : \x82\xc6\x82\xd4\x82\xea\x82\xe9\n"
                                  "        61 : " +
                                  std::string(40, 'M') +
                                  "\n"
                                  "        20 : \n"
                                  "        -7 : a b\n"
                                  "-2147483648 : \x93\xbd\x96\xbc");
}

TEST(Listing, NamesTooLongForTheBufferAreCutOnACharacterBoundary) {
    // Names of double-byte characters, behind an odd or even number of single bytes, so that the
    // buffer's end falls on either byte of a character somewhere among the cases.
    for (int prefix = 0; prefix < 4; ++prefix) {
        for (int length : {120, 121, 200, 399}) {
            SCOPED_TRACE("prefix " + std::to_string(prefix) + ", name bytes " +
                         std::to_string(length));
            std::string name(std::size_t(prefix), 'p');
            while (int(name.size()) + 2 <= length)
                name += "\x82\xa0"; // あ
            HighScoreFile::Table table;
            for (HighScoreEntry& e : table) {
                e.lScore = 1;
                e.strName = name.c_str();
            }
            HighScoreFile::Table shortTable;
            for (std::size_t capacity : {std::size_t(600), std::size_t(601), std::size_t(100)}) {
                const std::string text = Listing(table, capacity);
                EXPECT_LT(text.size(), capacity);
                EXPECT_GE(text.size(), capacity - 2); // at most one character left out
                EXPECT_EQ(text.compare(0, kHead.size(), kHead), 0);
                std::size_t i = 0;
                while (i < text.size())
                    i += IsDBCSLeadByte(BYTE(text[i])) ? 2 : 1;
                EXPECT_EQ(i, text.size()) << "the text ends inside a character";
            }
        }
    }
}

} // namespace
