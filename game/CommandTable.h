#pragma once
// The commands the game calls out: numbers 1 to 8, and 9 for "no command" (before the first
// command of a game is drawn). For each number the table gives the text shown in the corner
// (13 bytes of code page 932), the flag it concerns, the state it requires of that flag, and
// what the painting needs: the text and arrow colour, the arrow's direction and whether the
// arrow is crossed out. It is the one source of these: the paint and the game read the columns
// and never work them out from the number.

#include "framework/Types.h"

enum class FlagSide { None, Red, White };
enum class ArrowDirection { None, Up, Down };

struct CommandInfo {
    LONG nNumber;
    const char* pszText; // exactly kCommandTextLength bytes, code page 932
    FlagSide side;
    BOOL bTarget; // required state of its own side's flag: 1 up, 0 down
    COLORREF crColour;
    ArrowDirection arrow;
    bool bCross; // the negated commands ("... ない")
};

inline constexpr LONG kFirstCommand = 1;
inline constexpr LONG kLastCommand = 8;
inline constexpr LONG kNoCommand = 9;
inline constexpr int kCommandTextLength = 13;

// The entry of a command number; every number outside 1 to 8 gives the entry of number 9.
const CommandInfo& GetCommandInfo(LONG nCommand);

// The command number (1 to 8) for one value r of the random source, whose largest value is
// fRandMax: the range 0 to fRandMax is cut into eight equal shares, so with the 0 to 32767
// source each number takes 4096 consecutive values.
LONG CommandFromRandom(int r, float fRandMax);
