#pragma once
// HighScoreFile: the file form of the five-row high-score table. The file is a marker byte "q"
// and five records, each a ten-character score field ("%10ld") followed by a zero-terminated
// name. The reader looks at the first 400 bytes only and takes whatever it finds there without
// complaint; the writer puts the table out field by field and never leaves a half-written
// file behind.

#include "framework/Types.h"
#include "scores/HighScoreEntry.h"

#include <cstddef>
#include <span>
#include <vector>

class HighScoreFile {
public:
    static constexpr int kEntryCount = 5;
    static constexpr std::size_t kReadSize = 400; // bytes of the file the reader looks at
    static constexpr BYTE kMarker = 'q';
    static constexpr int kScoreWidth = 10;

    using Table = HighScoreEntry[kEntryCount];

    // Fills table from the file's first bytes. Bytes beyond data (up to kReadSize) count as
    // zero bytes, and so does everything from kReadSize on.
    static void ParseTable(std::span<const BYTE> data, Table& table);
    // The table as the file holds it: 56 bytes plus the names' lengths.
    static std::vector<BYTE> FormatTable(const Table& table);

    // Reads the table from the named file, creating the file empty when it is missing. The file
    // is held exclusively while it is read; temporary files that dead saves left beside it are
    // removed. Raises CFileException.
    static void Load(const char* fileName, Table& table);
    // Writes the table over the start of the existing named file, keeping any older bytes that
    // lie beyond the new content (RewriteFileStart): atomically where a replacement is the same
    // as the rewrite, so that the file holds either its old bytes or the whole new ones, else in
    // place. The file must exist and be a regular file; it is held exclusively throughout.
    // Raises CFileException.
    static void Save(const char* fileName, const Table& table);
};
