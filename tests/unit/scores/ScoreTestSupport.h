#pragma once
// Test support for the high-score store: a fresh temporary directory per test, plain helpers
// that put bytes into files and read them back without the code under test, and small tables.

#include "framework/Types.h"
#include "scores/HighScoreFile.h"
#include "tests/support/TemporaryDirectoryTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <cstdlib>
#include <unistd.h>

class ScoreFileTest : public TemporaryDirectoryTest {
protected:
    std::set<std::string> ListDirectory() const {
        return TemporaryDirectoryTest::ListDirectory(m_strDirectory);
    }
};

// A table written out as five (score, name) pairs.
struct TableRows {
    LONG score[5];
    const char* name[5];
};

inline void FillTable(HighScoreFile::Table& table, const TableRows& rows) {
    for (int i = 0; i < 5; ++i) {
        table[i].lScore = rows.score[i];
        table[i].strName = rows.name[i];
    }
}

inline std::string AsString(const std::vector<BYTE>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The bytes a save of rows writes.
inline std::string TableBytes(const TableRows& rows) {
    HighScoreFile::Table table;
    FillTable(table, rows);
    return AsString(HighScoreFile::FormatTable(table));
}

inline bool SameTable(const HighScoreFile::Table& a, const HighScoreFile::Table& b) {
    for (int i = 0; i < 5; ++i)
        if (a[i].lScore != b[i].lScore || !(a[i].strName == b[i].strName))
            return false;
    return true;
}

inline std::string DescribeTable(const HighScoreFile::Table& table) {
    std::string text;
    for (const HighScoreEntry& e : table)
        text += std::to_string(e.lScore) + ":\"" + e.strName.Str() + "\" ";
    return text;
}
