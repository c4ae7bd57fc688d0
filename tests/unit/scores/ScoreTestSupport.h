#pragma once
// Test support for the high-score store: a fresh temporary directory per test, plain helpers
// that put bytes into files and read them back without the code under test, and small tables.

#include "framework/Types.h"
#include "scores/HighScoreFile.h"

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

class ScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "radozu-scores-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_strDirectory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_strDirectory, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_strDirectory + "/" + name; }

    static void WriteBytes(const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static std::optional<std::string> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> ListDirectory() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_strDirectory))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_strDirectory;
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
