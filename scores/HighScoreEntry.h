#pragma once
// HighScoreEntry: one row of the high-score table, a score and the player's name (code page
// 932 bytes, possibly empty, never containing a zero byte).

#include "framework/CString.h"
#include "framework/Types.h"

struct HighScoreEntry {
    LONG lScore = 0;
    CString strName;
};
