// Fuzz target for the score-file reader: any bytes at all, as an edited or damaged
// KELDOVAR.dat could hold them, read into the table and shown in the listing. Nothing may read
// or write outside its buffer, the table must hold what the format allows, and a table without
// damaged scores must survive being written and read back.

#include "scores/HighScoreFile.h"
#include "scores/HighScoreListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HighScoreFile::Table table;
    HighScoreFile::ParseTable(std::span<const BYTE>(data, size), table);

    std::size_t fileBytes = 1;
    bool damaged = false;
    for (const HighScoreEntry& entry : table) {
        Check(std::memchr(entry.strName.GetString(), 0, std::size_t(entry.strName.GetLength())) ==
              nullptr);
        fileBytes += HighScoreFile::kScoreWidth + std::size_t(entry.strName.GetLength()) + 1;
        damaged = damaged || entry.lScore < 0;
    }
    // Every name ends by byte 400 at the latest, so the table's file form ends by byte 401
    // plus four empty records.
    Check(fileBytes <= 1 + HighScoreFile::kReadSize + 4 * (HighScoreFile::kScoreWidth + 1));

    const std::vector<BYTE> written = HighScoreFile::FormatTable(table);
    Check(written.size() == fileBytes);
    if (!damaged && written.size() <= HighScoreFile::kReadSize) {
        HighScoreFile::Table back;
        HighScoreFile::ParseTable(written, back);
        for (int i = 0; i < HighScoreFile::kEntryCount; ++i)
            Check(back[i].lScore == table[i].lScore && back[i].strName == table[i].strName);
    }

    // The listing of whatever names came in stays inside its buffer, allocated to the byte.
    constexpr std::size_t kMessageSize = 600;
    char* message = new char[kMessageSize];
    const int stored = HighScoreListing::Format(message, kMessageSize, table);
    Check(stored >= 0 && std::size_t(stored) < kMessageSize && message[stored] == 0);
    delete[] message;
    return 0;
}
