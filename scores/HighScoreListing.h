#pragma once
// HighScoreListing: the text of the listing of the five best entries, as the high-score box
// shows it: a heading, a column line, then one line per entry, best first, the score
// right-aligned in ten characters, " : " and the name.

#include "scores/HighScoreFile.h"

#include <cstddef>

class HighScoreListing {
public:
    // Formats the listing of table into buffer[0..capacity). A text longer than the buffer
    // (possible only with names longer than 40 bytes, from an edited file) is cut at the end of
    // the buffer on a character boundary; the text is always terminated. Returns the bytes
    // stored before the terminating zero.
    static int Format(char* buffer, std::size_t capacity, const HighScoreFile::Table& table);
};
