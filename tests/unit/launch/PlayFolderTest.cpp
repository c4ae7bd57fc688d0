#include "app/PlayFolder.h"
#include "app/SheetCopy.h"

#include "tests/support/FaultInjectingFileSystem.h"
#include "tests/support/TemporaryDirectoryTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

// Makes folders for real, counting them.
class TestFolderSystem : public PlayFolderSystem {
public:
    // Makes a single level, as create_directory does not create missing parents. The counter rises
    // before the outcome is known, so it also counts attempts that fail or find the folder there.
    FileResult MakeFolder(const std::string& path) override {
        ++m_nMade;
        std::error_code error;
        if (std::filesystem::create_directory(path, error))
            return {};
        // create_directory returns false without an error when the folder is already there, so
        // that case has to be told apart from a real failure.
        if (!error || error == std::errc::file_exists)
            return {FileError::AlreadyExists};
        return {FileError::Other, error.value()};
    }
    int m_nMade = 0;
};

const std::string kSheetBytes = "BM sheet bytes";

// Each test in a fresh folder holding "installed/KELDOVAR.DIB" and an empty "work" folder,
// which is the current directory while the test runs.
class PlayFolderTest : public TemporaryDirectoryTest {
protected:
    // The old current directory is saved before the switch to "work", so that TearDown can go
    // back. dir and dataHome stay unset; a test that needs them sets them itself.
    void SetUp() override {
        TemporaryDirectoryTest::SetUp();
        std::filesystem::create_directories(PathOf("installed"));
        std::filesystem::create_directories(PathOf("work"));
        WriteBytes(PathOf("installed/KELDOVAR.DIB"), kSheetBytes);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(PathOf("work"));
        m_request.home = PathOf("home");
        m_request.installedSheet = PathOf("installed/KELDOVAR.DIB");
    }
    // Leaves "work" before the base class cleans up, because some systems refuse to remove a
    // current directory.
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        TemporaryDirectoryTest::TearDown();
    }
    PlayFolderChoice Choose() { return ChoosePlayFolder(m_request, m_system); }

    std::filesystem::path m_previous;
    PlayFolderRequest m_request;
    TestFolderSystem m_system;
};

TEST_F(PlayFolderTest, ACurrentDirectoryWithTheSheetIsPlayedInAsItStands) {
    WriteBytes("KELDOVAR.DIB", "own sheet");
    m_request.dataHome = PathOf("data");
    const PlayFolderChoice choice = Choose();
    // An empty folder name means staying in the current directory. Neither a folder nor a note may
    // come of it, even though a data home is given.
    EXPECT_EQ(choice.folder, "");
    EXPECT_TRUE(choice.notes.empty());
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(m_system.m_nMade, 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("data")));
}

TEST_F(PlayFolderTest, TheFirstStartMakesThePlayersFolderWithACopyOfTheInstalledSheet) {
    m_request.dataHome = PathOf("data/deeper");
    const PlayFolderChoice choice = Choose();
    const std::string folder = PathOf("data/deeper/radozu");
    EXPECT_EQ(choice.folder, folder);
    EXPECT_EQ(choice.error, "");
    ASSERT_EQ(choice.notes.size(), 1u);
    EXPECT_EQ(choice.notes[0], "playing in " + folder + " (made it, with a copy of " +
                                   m_request.installedSheet + ")");
    EXPECT_EQ(ReadBytes(folder + "/KELDOVAR.DIB"), kSheetBytes);
#ifndef _WIN32
    // Windows keeps no permission bits, only a read-only attribute.
    EXPECT_EQ(PermissionBits(folder + "/KELDOVAR.DIB"), 0644u);
#endif
    // Nothing else but the record of the copy: no temporary file left, and the current
    // directory untouched.
    EXPECT_EQ(ListDirectory(folder), (std::set<std::string>{"KELDOVAR.DIB", kSheetRecordName}));
    EXPECT_EQ(ReadBytes(folder + "/" + kSheetRecordName), "sha256 " + Sha256Hex(kSheetBytes) + "\n");
    EXPECT_TRUE(ListDirectory(PathOf("work")).empty());

    // The next start finds it as it was left, the player's own sheet included, and says nothing.
    WriteBytes(folder + "/KELDOVAR.DIB", "the player's own sheet");
    const int made = m_system.m_nMade;
    const PlayFolderChoice again = Choose();
    EXPECT_EQ(again.folder, folder);
    EXPECT_TRUE(again.notes.empty());
    EXPECT_EQ(m_system.m_nMade, made);
    EXPECT_EQ(ReadBytes(folder + "/KELDOVAR.DIB"), "the player's own sheet");
}

// Where the system names the player's folder (Windows' Saved Games\radozu), that folder is the
// one, made with the sheet copied in, ahead of the XDG folders; a sheet in the current directory
// and --dir still come first.
TEST_F(PlayFolderTest, TheSystemsOwnPlayersFolderComesBeforeTheXdgOnes) {
    m_request.dataHome = PathOf("data");
    m_request.userFolder = PathOf("Saved Games/radozu");
    std::filesystem::create_directories(PathOf("Saved Games"));
    const PlayFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, m_request.userFolder);
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(ReadBytes(m_request.userFolder + "/KELDOVAR.DIB"), kSheetBytes);
    EXPECT_FALSE(std::filesystem::exists(PathOf("data")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("home")));

    m_request.dir = "elsewhere";
    EXPECT_EQ(Choose().folder, "elsewhere");
    m_request.dir.clear();
    WriteBytes("KELDOVAR.DIB", "own sheet");
    EXPECT_EQ(Choose().folder, "");
}

TEST_F(PlayFolderTest, WithoutAnAbsoluteDataHomeTheFolderIsUnderHome) {
    // A relative data home is treated like an empty one. The second round finds the folder and
    // sheet that the first one made.
    for (const char* dataHome : {"", "relative/data"}) {
        m_request.dataHome = dataHome;
        const PlayFolderChoice choice = Choose();
        EXPECT_EQ(choice.folder, PathOf("home/.local/share/radozu")) << dataHome;
        EXPECT_EQ(ReadBytes(choice.folder + "/KELDOVAR.DIB"), kSheetBytes);
    }
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST_F(PlayFolderTest, DirIsMadeWhenMissingAndWinsOverASheetInTheCurrentDirectory) {
    WriteBytes("KELDOVAR.DIB", "own sheet");
    // A relative dir is taken from the current directory, here "work", and comes back unchanged
    // rather than as an absolute path.
    m_request.dir = "sub/play";
    const PlayFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, "sub/play");
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(ReadBytes("sub/play/KELDOVAR.DIB"), kSheetBytes);
    EXPECT_FALSE(std::filesystem::exists(PathOf("home")));

    // An existing folder with a sheet of its own is used as it is.
    m_request.dir = PathOf("installed");
    const PlayFolderChoice installed = Choose();
    EXPECT_EQ(installed.folder, PathOf("installed"));
    EXPECT_TRUE(installed.notes.empty());
}

TEST_F(PlayFolderTest, WithoutAnInstalledSheetTheFolderIsMadeAndTheMissingSheetIsTold) {
    m_request.dataHome = PathOf("data");
    // Covers both no path at all and a path to a file that does not exist. The folder from the
    // first round is still there in the second, so only the last note is compared.
    for (const std::string& installed : {std::string(), PathOf("nowhere/KELDOVAR.DIB")}) {
        m_request.installedSheet = installed;
        const PlayFolderChoice choice = Choose();
        EXPECT_EQ(choice.folder, PathOf("data/radozu"));
        EXPECT_EQ(choice.error, "") << "the game itself says that the sheet is missing";
        ASSERT_FALSE(choice.notes.empty());
        EXPECT_NE(choice.notes.back().find("no sprite sheet to copy into"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(PathOf("data/radozu/KELDOVAR.DIB")));
    }
}

TEST_F(PlayFolderTest, AFailedCopyLeavesNeitherASheetNorATemporaryFile) {
    m_request.dataHome = PathOf("data");
    // The folder stays behind after a failed round but holds no sheet, so the next round tries the
    // copy again and reaches its own failing step.
    for (FileOperation step : {FileOperation::Write, FileOperation::Sync, FileOperation::Rename}) {
        FaultInjectingFileSystem faults(GetSystemFileSystem());
        faults.FailOperation(step, 1, {FileError::DiskFull, 28});
        // Declared after faults and therefore destroyed before it, so the scope never outlives the
        // file system it refers to.
        ScopedFileSystem scope(faults);
        const PlayFolderChoice choice = Choose();
        // Proves that the copy really reached this step; otherwise the checks below could pass
        // without any fault.
        EXPECT_EQ(faults.GetFailureCount(), 1u) << GetFileOperationName(step);
        EXPECT_EQ(choice.error, "");
        ASSERT_FALSE(choice.notes.empty());
        // rfind with position 0 matches only at the start of the text, so the reason that follows
        // the path is left open.
        EXPECT_EQ(choice.notes.back().rfind("cannot copy " + m_request.installedSheet, 0), 0u)
            << choice.notes.back();
        EXPECT_TRUE(ListDirectory(PathOf("data/radozu")).empty()) << GetFileOperationName(step);
    }
}

TEST_F(PlayFolderTest, AFolderThatCannotBeMadeIsAnError) {
    WriteBytes(PathOf("file"), "x");
    // The parent is a regular file, so nothing can be made below it. The system's own reason ends
    // the message, which is why only its beginning is compared.
    m_request.dir = PathOf("file/radozu");
    PlayFolderChoice choice = Choose();
    EXPECT_EQ(choice.error.rfind("cannot make the folder " + m_request.dir + ": ", 0), 0u)
        << choice.error;

    // Here the path itself exists but is a file: an existing name must not be accepted as a folder
    // just because making it reports that it is there.
    m_request.dir = PathOf("file");
    choice = Choose();
    EXPECT_EQ(choice.error, PathOf("file") + " is not a folder");

    // dataHome was never set in this test, so clearing these two leaves no place to choose from.
    m_request.dir.clear();
    m_request.home.clear();
    choice = Choose();
    EXPECT_NE(choice.error.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos);
}

// Installed with the prefix ~/.local, the program's sheet lies in a folder of the install's own:
// the player's folder is another one, so removing the install's files (its manifest) leaves the
// player's sheet and table where they were.
TEST_F(PlayFolderTest, AnInstallUnderTheHomeFolderKeepsItsSheetOutOfThePlayersFolder) {
    const std::string programs = PathOf("home/.local/bin");
    m_request.installedSheet = GetInstalledSheetPath(programs);
    std::filesystem::create_directories(programs);
    std::filesystem::create_directories(std::filesystem::path(m_request.installedSheet).parent_path());
    WriteBytes(m_request.installedSheet, kSheetBytes);

    const PlayFolderChoice choice = Choose();
    ASSERT_EQ(choice.error, "");
    EXPECT_EQ(choice.folder, PathOf("home/.local/share/radozu"));
    EXPECT_NE(std::filesystem::weakly_canonical(choice.folder),
              std::filesystem::weakly_canonical(m_request.installedSheet).parent_path());
    WriteBytes(choice.folder + "/KELDOVAR.dat", "table");

    std::filesystem::remove(m_request.installedSheet); // the uninstall
    EXPECT_EQ(ReadBytes(choice.folder + "/KELDOVAR.DIB"), kSheetBytes);
    EXPECT_EQ(ReadBytes(choice.folder + "/KELDOVAR.dat"), "table");
}

// A new version installs a new sheet. The copy the first start made, never changed, is replaced
// by it, and the player is told; a sheet the player changed or put there, and any sheet of a
// folder without the record of the copy (made before there was one), stay as they are.
TEST_F(PlayFolderTest, AnUnchangedCopyIsReplacedByANewlyInstalledSheetAndNoOtherSheetIs) {
    const std::string newSheet = "BM the new version's sheet";
    const struct {
        const char* what;
        std::function<void(const std::string& folder)> meanwhile;
        const char* installedNow;
        std::optional<std::string> sheetAfter; // nothing: the new one
    } cases[] = {
        {"the copy, unchanged", [](const std::string&) {}, "new", std::nullopt},
        {"the copy, changed by the player",
         [&](const std::string& folder) { WriteBytes(folder + "/KELDOVAR.DIB", "BM mine"); },
         "new", "BM mine"},
        {"a sheet the player put there, no record",
         [&](const std::string& folder) {
             std::filesystem::remove(folder + "/" + kSheetRecordName);
             WriteBytes(folder + "/KELDOVAR.DIB", "BM mine");
         },
         "new", "BM mine"},
        {"a copy made before there was a record",
         [&](const std::string& folder) { std::filesystem::remove(folder + "/" + kSheetRecordName); },
         "new", kSheetBytes},
        {"a damaged record",
         [&](const std::string& folder) { WriteBytes(folder + "/" + kSheetRecordName, "sha256 0"); },
         "new", kSheetBytes},
        {"the installed sheet unchanged", [](const std::string&) {}, "old", kSheetBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_request.dir = PathOf(std::string("case ") + c.what);
        WriteBytes(m_request.installedSheet, kSheetBytes);
        ASSERT_EQ(Choose().error, ""); // the first start, which copies the sheet in
        c.meanwhile(m_request.dir);
        const bool upgrade = std::string(c.installedNow) == "new";
        if (upgrade)
            WriteBytes(m_request.installedSheet, newSheet);
        const std::string sheet = m_request.dir + "/KELDOVAR.DIB";

        const PlayFolderChoice choice = Choose();
        EXPECT_EQ(choice.error, "");
        EXPECT_EQ(ReadBytes(sheet), c.sheetAfter.value_or(newSheet));
        if (!c.sheetAfter) {
            ASSERT_EQ(choice.notes.size(), 1u);
            EXPECT_EQ(choice.notes[0], "replaced " + sheet + " with the newly installed " +
                                           m_request.installedSheet +
                                           " (it was the copy made at an earlier start, never "
                                           "changed since)");
            // The new copy is the program's own too, and the next start has nothing to do.
            EXPECT_TRUE(Choose().notes.empty());
            WriteBytes(m_request.installedSheet, "BM a third version");
            EXPECT_EQ(Choose().notes.size(), 1u);
            EXPECT_EQ(ReadBytes(sheet), "BM a third version");
        } else {
            EXPECT_TRUE(choice.notes.empty());
        }
        std::set<std::string> names = ListDirectory(m_request.dir);
        names.erase(kSheetRecordName);
        EXPECT_EQ(names, std::set<std::string>{"KELDOVAR.DIB"}) << "a temporary file was left";
    }
}

// A replacement that fails leaves the copy as it was, says why, and is tried again next time.
TEST_F(PlayFolderTest, AFailedReplacementKeepsTheCopyAndSaysWhy) {
    m_request.dir = PathOf("play");
    ASSERT_EQ(Choose().error, "");
    WriteBytes(m_request.installedSheet, "BM the new version's sheet");
    {
        FaultInjectingFileSystem faults(GetSystemFileSystem());
        faults.FailOperation(FileOperation::Rename, 1, {FileError::DiskFull, 28});
        ScopedFileSystem scope(faults);
        const PlayFolderChoice choice = Choose();
        ASSERT_EQ(choice.notes.size(), 1u);
        EXPECT_EQ(choice.notes[0].rfind("cannot replace " + m_request.dir + "/KELDOVAR.DIB", 0), 0u)
            << choice.notes[0];
    }
    EXPECT_EQ(ReadBytes(m_request.dir + "/KELDOVAR.DIB"), kSheetBytes);
    EXPECT_EQ(ListDirectory(m_request.dir),
              (std::set<std::string>{"KELDOVAR.DIB", kSheetRecordName}));
    EXPECT_EQ(Choose().notes.size(), 1u);
    EXPECT_EQ(ReadBytes(m_request.dir + "/KELDOVAR.DIB"), "BM the new version's sheet");
}

TEST(SheetCopy, Sha256GivesTheStandardDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits in the last block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(PlayFolder, TheInstalledSheetLiesBesideTheProgramsFolderInShare) {
    EXPECT_EQ(GetInstalledSheetPath("/usr/games"), "/usr/games/../share/games/radozu/KELDOVAR.DIB");
    EXPECT_EQ(GetInstalledSheetPath("/opt/radozu/bin/"),
              "/opt/radozu/bin/../share/games/radozu/KELDOVAR.DIB");
}

} // namespace
