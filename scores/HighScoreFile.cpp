#include "scores/HighScoreFile.h"

#include "framework/AtomicFile.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/CString.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The reader's view of the file: the bytes it was given, then zero bytes for ever.
class ScoreFileReader {
public:
    explicit ScoreFileReader(std::span<const BYTE> data) : m_data(data) {}

    BYTE ByteAt(std::size_t position) const {
        return position < m_data.size() && position < HighScoreFile::kReadSize ? m_data[position]
                                                                               : BYTE(0);
    }

    // A ten-character score field: each byte "1" to "9" is worth its digit at its place, any
    // other byte (space, "0", sign, letter, zero byte) nothing. The sum is taken modulo 2^32 and
    // read as signed, as the 32-bit original's arithmetic did; it is done in unsigned
    // arithmetic so that a damaged field with a leading "3" to "9" wraps instead of overflowing.
    LONG ReadScore(std::size_t& position) const {
        std::uint32_t score = 0;
        std::uint32_t placeValue = 1000000000u;
        for (int i = 0; i < HighScoreFile::kScoreWidth; ++i) {
            const BYTE b = ByteAt(position + std::size_t(i));
            if (b >= '1' && b <= '9')
                score += std::uint32_t(b - '0') * placeValue;
            placeValue /= 10;
        }
        position += HighScoreFile::kScoreWidth;
        return LONG(score); // modular since C++20
    }

    // A zero-terminated name; the end of the data ends it at the latest.
    CString ReadName(std::size_t& position) const {
        std::string name;
        while (ByteAt(position) != 0)
            name += char(ByteAt(position++));
        ++position;
        return CString(std::move(name));
    }

private:
    std::span<const BYTE> m_data;
};

void AppendBytes(std::vector<BYTE>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

void HighScoreFile::ParseTable(std::span<const BYTE> data, Table& table) {
    const ScoreFileReader reader(data);
    const bool marked = reader.ByteAt(0) == kMarker;
    std::size_t position = 1;
    for (HighScoreEntry& entry : table) {
        entry.lScore = 0;
        entry.strName.Empty();
        if (!marked)
            continue;
        entry.lScore = reader.ReadScore(position);
        entry.strName = reader.ReadName(position);
    }
}

std::vector<BYTE> HighScoreFile::FormatTable(const Table& table) {
    std::vector<BYTE> out;
    out.push_back(kMarker);
    for (const HighScoreEntry& entry : table) {
        CString field;
        field.Format("%10ld", entry.lScore);
        // Only a negative score from a damaged file gives more than ten characters; the field
        // keeps its width and takes the first ten.
        AppendBytes(out, field.View().substr(0, kScoreWidth));
        AppendBytes(out, entry.strName.View());
        out.push_back(0);
    }
    return out;
}

void HighScoreFile::Load(const char* fileName, Table& table) {
    // A missing file is created empty; an existing one is kept as it is. No one else may open
    // it while it is read.
    CFile file(fileName, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate |
                             CFile::shareExclusive | CFile::typeBinary);
    // What the file does not supply stays a zero byte, so the count read is not needed.
    BYTE buffer[kReadSize] = {};
    file.Read(buffer, UINT(kReadSize));
    // While the file is held, no save of it is under way: what temporary files of earlier saves
    // are still there were left by saves that died, and go.
    RemoveLeftoverTemporaries(fileName);
    file.Close();
    ParseTable(buffer, table);
}

void HighScoreFile::Save(const char* fileName, const Table& table) {
    // The open decides what a failure looks like to the player: a missing file is not found (it
    // is not created here), a read-only one refused, one held by another program a sharing
    // violation. The lock is then kept until the new content is in place, so that no one reads
    // or writes the file half-way through the save.
    CFile file(fileName, CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);

    // The table goes over the file's start and whatever older, longer content lies beyond it
    // stays. Where it can, the framework does this by replacing the whole file at once, so that
    // a crash or a full disk in the middle cannot leave a mixture of the two tables; where a
    // replacement would differ from the rewrite (other links, another owner, a folder it may not
    // write...) it rewrites the file in place.
    RewriteFileStart(file, fileName, FormatTable(table));
}
