#pragma once
// Test support: a fresh temporary directory per test, removed afterwards, and plain helpers
// to put bytes into files and read them back without going through the code under test.

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TemporaryDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "radozu-test-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_strDirectory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_strDirectory, ignored);
    }

    // The absolute path of name inside the test's directory.
    std::string PathOf(const std::string& name) const { return m_strDirectory + "/" + name; }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    // The file's content, or nothing when it does not exist.
    static std::optional<std::string> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in a directory, without "." and "..".
    static std::set<std::string> ListDirectory(const std::string& path) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.insert(entry.path().filename().string());
        return names;
    }

    static unsigned PermissionBits(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return unsigned(st.st_mode) & 07777u;
    }

    // How many descriptors the process has open, to show that a failed open leaks none.
    static std::size_t CountOpenDescriptors() {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    std::string m_strDirectory;
};
