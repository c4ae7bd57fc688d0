// The program's start with a missing or broken sprite sheet: the view's creation fails, the
// framework says so in its box, and no game window is ever shown.

#include "framework/CFile.h"
#include "framework/Cp932.h"
#include "framework/Diagnostics.h"
#include "tests/support/FaultInjectingFileSystem.h"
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
        {"missing", [](GameHarness&) {}, true},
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
            EXPECT_EQ(err.rfind("KELDOVAR.DIB", 0), 0u) << err;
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

// Runs the start with the diagnostic lines taken; checks the framework's one box and returns
// the lines.
std::vector<std::string> FailedStartLines(GameHarness& h, FileSystem& fileSystem) {
    std::vector<std::string> lines;
    BOOL started = TRUE;
    {
        ScopedFileSystem scope(fileSystem);
        ScopedDiagnosticSink sink([&](const std::string& line) { lines.push_back(line); });
        started = h.Start();
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(h.View(), nullptr);
    EXPECT_EQ(h.Backend().Boxes().size(), 1u);
    if (!h.Backend().Boxes().empty()) {
        EXPECT_EQ(h.Backend().Boxes()[0].text.Str(),
                  Utf8ToCp932("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
    }
    return lines;
}

struct LineCase {
    const char* what;
    std::function<void(GameHarness&)> prepare;
    const char* file;
    const char* cause; // a part of the cause's text (or "" for any)
};

// Checks the one line of each case: the file, its absolute folder, what it is, the cause.
void ExpectStartLines(const LineCase* begin, const LineCase* end, bool refuseScoreFile = false) {
    for (const LineCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Fixture, false});
        c->prepare(h);
        ScoreFileRefused faults;
        faults.refuse = refuseScoreFile;
        const std::vector<std::string> lines = FailedStartLines(h, faults);
        ASSERT_EQ(lines.size(), 1u);
        const std::string folder = std::filesystem::canonical(h.Directory()).string();
        const std::string what = std::string(c->file) == "KELDOVAR.dat"
                                     ? ": the high-score file cannot be read or created: "
                                     : ": the sprite sheet cannot be opened: ";
        const std::string start = std::string(c->file) + " in " + folder + what;
        EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), start.size()) << "no cause";
        EXPECT_NE(lines[0].find(c->cause), std::string::npos) << lines[0];
    }
}

void RemoveSheet(GameHarness& h) {
    std::filesystem::remove(h.Directory() / "KELDOVAR.DIB");
}

// A start that fails because of either file keeps the framework's one box and says why in one
// line: the file, its absolute folder and the cause; a folder in place of either file is told
// in the same words.
TEST(Startup, AFileThatStopsTheStartIsNamedWithItsFolderAndTheCause) {
    const LineCase cases[] = {
        {"the sprite sheet is missing", RemoveSheet, "KELDOVAR.DIB",
#ifdef _WIN32
         ""}, // the system's own text, which differs between Windows and Wine
#else
         "No such file or directory"},
#endif
        {"the score file is a folder",
         [](GameHarness& h) { std::filesystem::create_directory(h.Directory() / "KELDOVAR.dat"); },
         "KELDOVAR.dat", kFolderInsteadOfFile},
        {"the sprite sheet is a folder",
         [](GameHarness& h) {
             RemoveSheet(h);
             std::filesystem::create_directory(h.Directory() / "KELDOVAR.DIB");
         },
         "KELDOVAR.DIB", kFolderInsteadOfFile},
    };
    ExpectStartLines(std::begin(cases), std::end(cases));
}

// Held by another program (another instance loading it, say), either file stops the start
// with a line that says so.
TEST(Startup, AFileHeldByAnotherProgramIsNamed) {
    for (const char* name : {"KELDOVAR.dat", "KELDOVAR.DIB"}) {
        SCOPED_TRACE(name);
        GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Fixture, false});
        if (std::string(name) == "KELDOVAR.dat")
            h.WriteFile(name, std::vector<BYTE>());
        CFile holder((h.Directory() / name).string().c_str(),
                     CFile::modeRead | CFile::shareDenyNone);
        FaultInjectingFileSystem passThrough(GetSystemFileSystem());
        const std::vector<std::string> lines = FailedStartLines(h, passThrough);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string(name) + " in " +
                                std::filesystem::canonical(h.Directory()).string() +
                                (std::string(name) == "KELDOVAR.dat"
                                     ? ": the high-score file cannot be read or created: "
                                     : ": the sprite sheet cannot be opened: ") +
                                kHeldByAnotherProgram);
    }
}

// POSIX only: FIFOs, and a folder the saver may not write.
#ifndef _WIN32
TEST(Startup, AScoreFileThatIsNoFileOrCannotBeMadeIsNamed) {
    const LineCase fifo[] = {
        {"the score file is a FIFO",
         [](GameHarness& h) {
             ASSERT_EQ(::mkfifo((h.Directory() / "KELDOVAR.dat").c_str(), 0666), 0);
         },
         "KELDOVAR.dat", "not a regular file"},
    };
    ExpectStartLines(std::begin(fifo), std::end(fifo));
    const LineCase refused[] = {
        {"the score file cannot be created", [](GameHarness&) {}, "KELDOVAR.dat",
         "Permission denied"},
    };
    ExpectStartLines(std::begin(refused), std::end(refused), true);
}
#endif

} // namespace
