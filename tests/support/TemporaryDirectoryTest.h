#pragma once
// Test support: a fresh temporary directory per test, removed afterwards, and plain helpers
// to put bytes into files and read them back without going through the code under test.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/TemporaryFolder.h"

class TemporaryDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strDirectory = MakeTemporaryFolder("radozu-test").string();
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
#ifdef _WIN32
        // What the system keeps of them: the read-only attribute.
        std::error_code error;
        auto permissions = std::filesystem::status(path, error).permissions();
        EXPECT_FALSE(error) << path;
        return unsigned(permissions) & 07777u;
#else
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return unsigned(st.st_mode) & 07777u;
#endif
    }

    // How many descriptors the process has open, to show that a failed open leaks none.
    static std::size_t CountOpenDescriptors() {
#ifdef _WIN32
        // Windows has no list of them; a leak shows only in Wine's and the system's own tools.
        return 0;
#endif
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    // Mounts a new file system of the given size (a tmpfs) on the folder path, in a mount
    // namespace of this test process's own, so that nobody else sees it and it goes with the
    // process. Returns the reason when the system does not allow it (no privilege to mount),
    // an empty text on success. Each test runs in a process of its own under ctest.
    static std::string MountSmallFileSystem(const std::string& path, std::size_t bytes) {
#if defined(__EMSCRIPTEN__)
        // A WebAssembly program under node has no mount namespaces.
        static_cast<void>(path);
        static_cast<void>(bytes);
        return "no mount namespaces for WebAssembly under node";
#elif defined(_WIN32)
        static_cast<void>(path);
        static_cast<void>(bytes);
        return "no mount namespaces on Windows";
#else
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("cannot make a mount namespace: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("cannot make the mounts private: ") + std::strerror(errno);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return std::string();
#endif
    }

    // Fills the file system that holds folder until it takes no more, with a file named name.
    static void FillFileSystem(const std::string& folder, const std::string& name) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
        }
        // The last block may have gone in partly; single bytes fill what is left of it.
        out.clear();
        while (out.put('f') && out.flush()) {
        }
    }

    std::string m_strDirectory;
};
