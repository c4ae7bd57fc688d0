#pragma once
// GameResult: what a finished game earns: the verdict text by score band, compared with the
// best score from before the game, and the game's place in the high-score table. A new score
// has to beat an entry to pass it, so it goes below every equal score, except a score equal to
// the cap, which takes the first place once it has passed entry 1.

#include "framework/Types.h"
#include "scores/HighScoreFile.h"

#include <cstddef>

class GameResult {
public:
    static constexpr int kNotRanked = -1;

    // Formats the verdict on score s into buffer[0..capacity), with topScore the best table
    // score from before the game and scoreCap the score cap; cut on a character boundary when
    // the buffer is too small and always terminated. Returns the bytes stored.
    static int FormatVerdict(char* buffer, std::size_t capacity, LONG s, LONG topScore,
                             LONG scoreCap);
    // The row score s takes in table (0 the best), or kNotRanked.
    static int FindPlace(const HighScoreFile::Table& table, LONG s, LONG scoreCap);
    // Moves the entries below place down one row, dropping the last, and gives row place the
    // score s. Its name is left as it was, for the caller to replace.
    static void InsertEntry(HighScoreFile::Table& table, int place, LONG s);
};
