// The program's start with a missing or broken sprite sheet: the view's creation fails, the
// framework says so in its box, and no game window is ever shown.

#include "framework/CFile.h"
#include "framework/Cp932.h"
#include "framework/Diagnostics.h"
#include "framework/FaultInjectingFileSystem.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SpriteFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct StartCase {
    const char* name;
    std::function<void(GameHarness&)> prepare;
    bool complains; // one line on standard error
};

TEST(Startup, BadSpriteSheetEndsTheStart) {
    const StartCase cases[] = {
        {"missing", [](GameHarness&) {}, false},
        {"cut short",
         [](GameHarness& h) {
             const auto& sheet = GetSpriteFixtureBytes();
             h.WriteFile("KELDOVAR.DIB", std::span(sheet.data(), 5000));
         },
         true},
        {"24 bits",
         [](GameHarness& h) {
             auto sheet = GetSpriteFixtureBytes();
             sheet[28] = 24;
             h.WriteFile("KELDOVAR.DIB", sheet);
         },
         true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::None, false});
        c.prepare(h);
        ::testing::internal::CaptureStderr();
        const BOOL started = h.Start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started);
        EXPECT_EQ(h.View(), nullptr);
        ASSERT_EQ(h.Backend().Boxes().size(), 1u);
        EXPECT_EQ(h.Backend().Boxes()[0].text.Str(),
                  Utf8ToCp932("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
        // The high-score file was read, and made, before the sheet.
        EXPECT_TRUE(h.FileExists("KELDOVAR.dat"));
        if (c.complains) {
            EXPECT_EQ(err.rfind("KELDOVAR.DIB: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Startup, GeneratedSheetLoads) {
    GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Generated, true});
    ASSERT_TRUE(h.IsStarted());
    ASSERT_NE(h.View(), nullptr);
    EXPECT_NE(h.View()->m_hPalette, nullptr);
    EXPECT_TRUE(h.Backend().Boxes().empty());
}

// The real file system, except that the score file cannot be opened or made (a folder the
// player may not write, say).
class ScoreFileRefused : public FaultInjectingFileSystem {
public:
    ScoreFileRefused() : FaultInjectingFileSystem(GetSystemFileSystem()) {}
    bool refuse = false;
    FileResult Open(const char* path, FileAccess access, FileCreation creation,
                    FileHandle& handle) override {
        if (refuse && std::string(path) == "KELDOVAR.dat")
            return FileResult(FileError::AccessDenied, EACCES);
        return FaultInjectingFileSystem::Open(path, access, creation, handle);
    }
};

// A start that fails because of the score file (or of a sprite sheet that is there but cannot be
// used) keeps the framework's one box and says why in one line: the file, its absolute folder and
// the cause. Nothing blocks, whatever kind of file stands in the way.
// POSIX only: FIFOs, and the causes are the C library's texts ("Is a directory").
#ifndef _WIN32
TEST(Startup, AFileThatStopsTheStartIsNamedWithItsFolderAndTheCause) {
    const struct {
        const char* what;
        std::function<void(GameHarness&)> prepare;
        const char* file;
        const char* cause;
    } cases[] = {
        {"the score file is a folder",
         [](GameHarness& h) { std::filesystem::create_directory(h.Directory() / "KELDOVAR.dat"); },
         "KELDOVAR.dat", "Is a directory"},
        {"the score file is a FIFO",
         [](GameHarness& h) {
             ASSERT_EQ(::mkfifo((h.Directory() / "KELDOVAR.dat").c_str(), 0666), 0);
         },
         "KELDOVAR.dat", "not a regular file"},
        {"the score file cannot be created", [](GameHarness&) {}, "KELDOVAR.dat",
         "Permission denied"},
        {"the sprite sheet is a folder",
         [](GameHarness& h) {
             std::filesystem::remove(h.Directory() / "KELDOVAR.DIB");
             std::filesystem::create_directory(h.Directory() / "KELDOVAR.DIB");
         },
         "KELDOVAR.DIB", "it is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Fixture, false});
        c.prepare(h);
        ScoreFileRefused faults;
        faults.refuse = std::string(c.what).find("created") != std::string::npos;
        std::vector<std::string> lines;
        BOOL started = TRUE;
        {
            ScopedFileSystem scope(faults);
            ScopedDiagnosticSink sink([&](const std::string& line) { lines.push_back(line); });
            started = h.Start();
        }
        EXPECT_FALSE(started);
        ASSERT_EQ(h.Backend().Boxes().size(), 1u);
        EXPECT_EQ(h.Backend().Boxes()[0].text.Str(),
                  Utf8ToCp932("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
        ASSERT_EQ(lines.size(), 1u);
        const std::string folder = std::filesystem::canonical(h.Directory()).string();
        EXPECT_EQ(lines[0].rfind(std::string(c.file) + " in " + folder + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
    }
}

#endif

// Held by another program, the score file stops the start as well, named the same way.
TEST(Startup, AScoreFileHeldByAnotherProgramIsNamed) {
    GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Fixture, false});
    h.WriteFile("KELDOVAR.dat", std::vector<BYTE>());
    CFile holder((h.Directory() / "KELDOVAR.dat").string().c_str(),
                 CFile::modeRead | CFile::shareDenyNone);
    std::vector<std::string> lines;
    ScopedDiagnosticSink sink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(h.Start());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("KELDOVAR.dat in " +
                                 std::filesystem::canonical(h.Directory()).string() + ": ",
                             0),
              0u)
        << lines[0];
}

} // namespace
