// ReplaceFileContents: the file holds the old or the whole new content whatever step fails,
// no temporary file is left behind, and links and permission bits survive the replacement.

#include "framework/AtomicFile.h"
#include "framework/CFile.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/PosixFileSystem.h"
#include "tests/support/TemporaryDirectoryTest.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

std::span<const BYTE> AsBytes(const std::string& s) {
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

class ReplaceFileContentsTest : public TemporaryDirectoryTest {};

const std::string kOld = std::string("q        25AB\0", 14) + std::string(40, 'o');
const std::string kNew = std::string("q        42CD\0", 14);

TEST_F(ReplaceFileContentsTest, ReplacesTheWholeContentAndLeavesNothingElse) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::string contents[] = {kNew, kOld, "", std::string(70000, 'x'), kNew};
    WriteBytes(path, kOld);
    for (const std::string& content : contents) {
        ReplaceFileContents(path.c_str(), AsBytes(content));
        EXPECT_EQ(ReadBytes(path), content);
        EXPECT_EQ(ListDirectory(m_strDirectory), std::set<std::string>{"KELDOVAR.dat"});
    }
}

TEST_F(ReplaceFileContentsTest, KeepsThePermissionBits) {
    const std::string path = PathOf("mode.dat");
    for (unsigned mode : {0600u, 0640u, 0644u, 0444u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        WriteBytes(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ReplaceFileContents(path.c_str(), AsBytes(kNew));
        EXPECT_EQ(PermissionBits(path), mode);
        EXPECT_EQ(ReadBytes(path), kNew);
    }
}

TEST_F(ReplaceFileContentsTest, FollowsLinksAndKeepsThem) {
    std::filesystem::create_directory(PathOf("data"));
    std::filesystem::create_directory(PathOf("links"));
    const std::string target = PathOf("data/real.dat");
    WriteBytes(target, kOld);
    // A relative link to a link: both stay links, the final target gets the content.
    std::filesystem::create_symlink("../data/real.dat", PathOf("links/step.dat"));
    std::filesystem::create_symlink("step.dat", PathOf("links/KELDOVAR.dat"));

    ReplaceFileContents(PathOf("links/KELDOVAR.dat").c_str(), AsBytes(kNew));

    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("links/KELDOVAR.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("links/step.dat")));
    EXPECT_EQ(std::filesystem::read_symlink(PathOf("links/KELDOVAR.dat")), "step.dat");
    EXPECT_EQ(ListDirectory(PathOf("data")), std::set<std::string>{"real.dat"});
    EXPECT_EQ(ListDirectory(PathOf("links")), (std::set<std::string>{"KELDOVAR.dat", "step.dat"}));
}

TEST_F(ReplaceFileContentsTest, MissingFileIsReportedAndNotCreated) {
    const std::string path = PathOf("missing.dat");
    std::filesystem::create_symlink("nowhere.dat", PathOf("dangling.dat"));
    for (const std::string& name : {path, PathOf("dangling.dat")}) {
        try {
            ReplaceFileContents(name.c_str(), AsBytes(kNew));
            ADD_FAILURE() << "no exception for " << name;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
            EXPECT_EQ(e.m_strFileName, name.c_str());
        }
    }
    EXPECT_EQ(ListDirectory(m_strDirectory), std::set<std::string>{"dangling.dat"});
}

TEST_F(ReplaceFileContentsTest, TakenTemporaryNameIsSkipped) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, kOld);
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    faults.FailOperation(FileOperation::Open, 1, PosixError(EEXIST));
    ScopedFileSystem scope(faults);
    ReplaceFileContents(path.c_str(), AsBytes(kNew));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(faults.GetOperationCount(FileOperation::Open), 2u);
    EXPECT_EQ(ListDirectory(m_strDirectory), std::set<std::string>{"KELDOVAR.dat"});
}

// The save's way of working: the file is held open for writing, exclusively, while it is
// replaced. Each operation of the replacement fails in turn, with several errors; every time
// the file holds the old or the new content, nothing else is left in the directory, the
// permission bits are kept and the error names the file as the caller gave it.
TEST_F(ReplaceFileContentsTest, AFaultAtAnyStepLeavesOldOrNewContent) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::string shownName = path;
    FaultInjectingFileSystem faults(GetPosixFileSystem());

    // A clean run first, to learn the operations.
    WriteBytes(path, kOld);
    {
        CFile held(path.c_str(), CFile::modeWrite | CFile::shareExclusive);
        ScopedFileSystem scope(faults);
        ReplaceFileContents(shownName.c_str(), AsBytes(kNew));
    }
    const std::vector<FileOperation> operations = faults.GetLog();
    ASSERT_EQ(ReadBytes(path), kNew);
    const auto rename = std::find(operations.begin(), operations.end(), FileOperation::Rename);
    ASSERT_NE(rename, operations.end());
    const std::size_t renameNumber = std::size_t(rename - operations.begin()) + 1;

    const struct {
        int osError;
        int cause;
    } errors[] = {
        {EIO, CFileException::genericException},
        {ENOSPC, CFileException::diskFull},
        {EACCES, CFileException::accessDenied},
    };
    for (const auto& error : errors) {
        for (std::size_t n = 1; n <= operations.size(); ++n) {
            SCOPED_TRACE(::testing::Message()
                         << "errno " << error.osError << ", operation " << n << " ("
                         << GetFileOperationName(operations[n - 1]) << ")");
            WriteBytes(path, kOld);
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            CFile held(path.c_str(), CFile::modeWrite | CFile::shareExclusive);
            faults.FailOperation(n, PosixError(error.osError));
            try {
                ScopedFileSystem scope(faults);
                ReplaceFileContents(shownName.c_str(), AsBytes(kNew));
                ADD_FAILURE() << "no exception";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_cause, error.cause);
                EXPECT_EQ(e.m_lOsError, error.osError);
                EXPECT_EQ(e.m_strFileName, shownName.c_str());
            }
            EXPECT_EQ(faults.GetFailureCount(), 1u);
            std::optional<std::string> content = ReadBytes(path);
            if (n <= renameNumber)
                EXPECT_EQ(content, kOld);
            else
                EXPECT_TRUE(content == kOld || content == kNew);
            EXPECT_EQ(PermissionBits(path), 0640u);
            EXPECT_EQ(ListDirectory(m_strDirectory), std::set<std::string>{"KELDOVAR.dat"});
        }
    }
}

TEST_F(ReplaceFileContentsTest, ANewOpenerSeesTheNewFileWhileTheOldOneIsStillHeld) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, kOld);
    CFile held(path.c_str(), CFile::modeWrite | CFile::shareExclusive);
    ReplaceFileContents(path.c_str(), AsBytes(kNew));
    // The lock stays with the replaced file; the name now leads to the new, unlocked one.
    CFile reader(path.c_str(), CFile::modeRead | CFile::shareExclusive);
    char buffer[64] = {};
    EXPECT_EQ(std::string(buffer, reader.Read(buffer, sizeof buffer)), kNew);
}

} // namespace
