#include "game/CommandTable.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Every text is six double-byte characters and one ASCII space; the two short movement words
// are padded with an ideographic space (0x81 0x40) so that all texts are equally long.
constexpr CommandInfo kCommands[] = {
    // アカ あげて＿
    {1, "\x83\x41\x83\x4a \x82\xa0\x82\xb0\x82\xc4\x81\x40", FlagSide::Red, 1, kRed,
     ArrowDirection::Up, false},
    // アカ さげて＿
    {2, "\x83\x41\x83\x4a \x82\xb3\x82\xb0\x82\xc4\x81\x40", FlagSide::Red, 0, kRed,
     ArrowDirection::Down, false},
    // アカ あげない
    {3, "\x83\x41\x83\x4a \x82\xa0\x82\xb0\x82\xc8\x82\xa2", FlagSide::Red, 0, kRed,
     ArrowDirection::Up, true},
    // アカ さげない
    {4, "\x83\x41\x83\x4a \x82\xb3\x82\xb0\x82\xc8\x82\xa2", FlagSide::Red, 1, kRed,
     ArrowDirection::Down, true},
    // シロ あげて＿
    {5, "\x83\x56\x83\x8d \x82\xa0\x82\xb0\x82\xc4\x81\x40", FlagSide::White, 1, kWhite,
     ArrowDirection::Up, false},
    // シロ さげて＿
    {6, "\x83\x56\x83\x8d \x82\xb3\x82\xb0\x82\xc4\x81\x40", FlagSide::White, 0, kWhite,
     ArrowDirection::Down, false},
    // シロ あげない
    {7, "\x83\x56\x83\x8d \x82\xa0\x82\xb0\x82\xc8\x82\xa2", FlagSide::White, 0, kWhite,
     ArrowDirection::Up, true},
    // シロ さげない
    {8, "\x83\x56\x83\x8d \x82\xb3\x82\xb0\x82\xc8\x82\xa2", FlagSide::White, 1, kWhite,
     ArrowDirection::Down, true},
    // ＿＿＿ ＿＿＿ (no command). Its colour follows the "above 4 is white" rule; it is never
    // drawn, since text and arrow are drawn only during a game, when a real command is always
    // current (and with no arrow, the hint would draw none).
    {9, "\x81\x40\x81\x40\x81\x40 \x81\x40\x81\x40\x81\x40", FlagSide::None, 0, kWhite,
     ArrowDirection::None, false},
};

static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == kNoCommand);

} // namespace

const CommandInfo& GetCommandInfo(LONG nCommand) {
    if (nCommand < kFirstCommand || nCommand > kLastCommand)
        return kCommands[kNoCommand - 1];
    return kCommands[nCommand - 1];
}

LONG CommandFromRandom(int r, float fRandMax) {
    // r / (fRandMax + 1) lies in [0, 1); with the 0 to 32767 source the quotient is exact in
    // float (a division by 2^15), so the shares are exactly 4096 values each.
    return LONG(float(r) / (fRandMax + 1.0f) * 8.0f) + 1;
}
