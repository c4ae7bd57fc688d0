// The framework's profile: its folder comes from the file system seam (on Linux the XDG rule),
// it is named after the program file, read through the seam at start-up and written back at exit
// only when it holds something.

#include "TestApp.h"

#include "framework/PosixFileSystem.h"
#include "tests/support/TemporaryDirectoryTest.h"

#include <cstdlib>

namespace {

// The real file system with the profile's folder moved into the test's directory.
class ProfileInFolder : public PosixFileSystem {
public:
    explicit ProfileInFolder(std::string folder) : m_folder(std::move(folder)) {}
    std::string GetProfileDirectory() override { return m_folder; }

private:
    std::string m_folder;
};

// Sets (or, with nullptr, removes) an environment variable for the test's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ProfileDirectory, FollowsTheXdgRule) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/etc/xdg-config", "/home/player", "/etc/xdg-config"},
        {nullptr, "/home/player", "/home/player/.config"},
        {"", "/home/player", "/home/player/.config"},
        {"relative/config", "/home/player", "/home/player/.config"}, // relative: not valid
        {nullptr, nullptr, ""},
        {"/only/xdg", nullptr, "/only/xdg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)"));
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(GetPosixFileSystem().GetProfileDirectory(), c.expected);
    }
}

class Profile : public TemporaryDirectoryTest {};

TEST_F(Profile, IsReadFromTheSeamsFolderAndWrittenBackOnlyWhenItHoldsSomething) {
    ProfileInFolder fileSystem(m_strDirectory);
    ScopedFileSystem scope(fileSystem);
    const struct {
        std::optional<std::string> content; // nothing: no profile file
        UINT pages;
        std::optional<std::string> afterExit;
    } cases[] = {
        {std::nullopt, 0, std::nullopt},
        {"[Settings]\r\nPreviewPages=3\r\n", 3, "[Settings]\r\nPreviewPages=3\r\n"},
        {"[Other]\nPreviewPages=7\n[Settings]\nPreviewPages=2\n", 2,
         "[Settings]\r\nPreviewPages=2\r\n"},
        {"[Other]\r\nPreviewPages=7\r\n", 0, "[Other]\r\nPreviewPages=7\r\n"},
    };
    const std::string path = PathOf("PROG.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? *c.content : "(no profile)");
        std::filesystem::remove(path);
        if (c.content)
            WriteBytes(path, *c.content);
        TestProgram p({"/usr/games/prog"});
        ASSERT_TRUE(p.started);
        EXPECT_EQ(p.app.GetPreviewPages(), c.pages);
        p.app.ExitInstance();
        EXPECT_EQ(ReadBytes(path), c.afterExit);
    }
}

} // namespace
