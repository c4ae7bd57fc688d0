#include "scores/HighScoreListing.h"

#include "framework/CString.h"

namespace {

// The indents are ideographic spaces (0x81 0x40, shown here as ＿); the last entry has no
// line break after it.
constexpr char kListingFormat[] =
    // ＿＿＿ハイスコア＿ベスト５＿＿＿＿＿
    "\x81@\x81@\x81@\x83n\x83"
    "C\x83X\x83R\x83"
    "A\x81@\x83x\x83X\x83g\x82T\x81@\x81@\x81@\x81@\x81@\n"
    "\n"
    // ＿＿得点＿＿名前
    "\x81@\x81@\x93\xbe\x93_\x81@\x81@\x96\xbc\x91O\n"
    "%10ld : %s\n"
    "%10ld : %s\n"
    "%10ld : %s\n"
    "%10ld : %s\n"
    "%10ld : %s";

} // namespace

int HighScoreListing::Format(char* buffer, std::size_t capacity,
                             const HighScoreFile::Table& table) {
    const FormatArg args[] = {
        table[0].lScore,  table[0].strName, table[1].lScore,  table[1].strName, table[2].lScore,
        table[2].strName, table[3].lScore,  table[3].strName, table[4].lScore,  table[4].strName,
    };
    return FormatBounded(buffer, capacity, kListingFormat, args);
}
