// FaultInjectingFileSystem and ScopedFileSystem: operations are counted and logged, the chosen
// one fails without reaching the real file system, and the override is per thread and nests.

#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/CFile.h"
#include "framework/PosixFileSystem.h"
#include "tests/support/TemporaryDirectoryTest.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <vector>

namespace {

// Checks the fault-injecting file system that other tests rely on, mostly by driving it through
// CFile and once by calling it directly. WriteTwice supplies a fixed sequence of operations, so a
// fault can be aimed at a position in the whole sequence or within one kind. A test wraps the real
// file system, installs the wrapper with ScopedFileSystem, arms a fault with FailOperation and
// then compares counts, log and disk content.
class FaultInjectingFileSystemTest : public TemporaryDirectoryTest {
protected:
    // Creates a file, writes twice, closes it: five operations.
    void WriteTwice(const std::string& path) {
        // Opening with these flags takes three operations, Open, Lock and Truncate; with two
        // writes and the close the helper makes six.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write("ab", 2);
        file.Write("cd", 2);
        file.Close();
    }
};

TEST_F(FaultInjectingFileSystemTest, CountsAndLogsEveryOperation) {
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    WriteTwice(PathOf("log.dat"));
    // The order matters as well as the members: Lock stands before Truncate, so a refused opener
    // cannot empty a file that another one holds.
    const std::vector<FileOperation> expected = {FileOperation::Open,     FileOperation::Lock,
                                                 FileOperation::Truncate, FileOperation::Write,
                                                 FileOperation::Write,    FileOperation::Close};
    EXPECT_EQ(faults.GetLog(), expected);
    EXPECT_EQ(faults.GetOperationCount(), expected.size());
    EXPECT_EQ(faults.GetOperationCount(FileOperation::Write), 2u);
    EXPECT_EQ(faults.GetOperationCount(FileOperation::Rename), 0u);
    EXPECT_EQ(faults.GetFailureCount(), 0u);
    EXPECT_EQ(ReadBytes(PathOf("log.dat")), "abcd");
    faults.Reset();
    EXPECT_EQ(faults.GetOperationCount(), 0u);
    EXPECT_TRUE(faults.GetLog().empty());
}

TEST_F(FaultInjectingFileSystemTest, FailsExactlyTheChosenOperation) {
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    const std::string path = PathOf("nth.dat");
    // The six rounds hit Open, Lock, Truncate, the first Write, the second Write and Close in
    // turn.
    for (std::size_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        std::filesystem::remove(path);
        // Arming a fault starts the counting afresh. Otherwise n would be measured from the
        // operations of earlier rounds, and the failure count below would grow past 1.
        faults.FailOperation(n, PosixError(ENOSPC));
        // The last round throws only because the helper calls Close itself; a close left to the
        // destructor would swallow the error.
        EXPECT_THROW(WriteTwice(path), CFileException);
        EXPECT_EQ(faults.GetFailureCount(), 1u);
    }
    // Beyond the last operation nothing fails.
    faults.FailOperation(7, PosixError(ENOSPC));
    EXPECT_NO_THROW(WriteTwice(path));
    EXPECT_EQ(faults.GetFailureCount(), 0u);
}

TEST_F(FaultInjectingFileSystemTest, FailsTheNthOperationOfAKind) {
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    const std::string path = PathOf("kind.dat");
    // Counted among writes only: the second write is the fifth operation overall.
    faults.FailOperation(FileOperation::Write, 2, PosixError(ENOSPC));
    try {
        WriteTwice(path);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    // The first write went through, the second never reached the file.
    EXPECT_EQ(ReadBytes(path), "ab");
}

TEST_F(FaultInjectingFileSystemTest, PersistentFaultFailsEveryLaterOperation) {
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    faults.FailOperation(FileOperation::Open, 2, PosixError(EIO),
                         FaultInjectingFileSystem::Persistence::FromThenOn);
    CFile first;
    EXPECT_TRUE(first.Open(PathOf("a").c_str(), CFile::modeCreate | CFile::modeWrite));
    // The first open passed as number 1, so these are numbers 2 to 4 and give the three failures
    // counted below.
    for (const char* name : {"b", "c", "d"}) {
        CFile other;
        EXPECT_FALSE(other.Open(PathOf(name).c_str(), CFile::modeCreate | CFile::modeWrite));
    }
    EXPECT_EQ(faults.GetFailureCount(), 3u);
}

TEST_F(FaultInjectingFileSystemTest, FailedOperationsDoNotReachTheFileSystem) {
    // No scope is installed here: the wrapper is called directly, so its results are seen without
    // CFile in between.
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    const std::string path = PathOf("untouched");
    FileHandle fd = kNoFile;
    faults.FailOperation(FileOperation::Open, 1, PosixError(EACCES));
    // OpenOrCreate would have made the missing file, so its absence afterwards shows that the call
    // was not passed on.
    EXPECT_EQ(faults.Open(path.c_str(), FileAccess::Write, FileCreation::OpenOrCreate, fd),
              PosixError(EACCES));
    EXPECT_EQ(fd, kNoFile);
    EXPECT_FALSE(std::filesystem::exists(path));

    WriteBytes(path, "old");
    faults.FailOperation(FileOperation::Rename, 1, PosixError(EIO));
    EXPECT_EQ(faults.Rename(path.c_str(), PathOf("moved").c_str()), PosixError(EIO));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(PathOf("moved")));

    faults.FailOperation(FileOperation::Unlink, 1, PosixError(EIO));
    EXPECT_EQ(faults.Unlink(path.c_str()), PosixError(EIO));
    EXPECT_TRUE(std::filesystem::exists(path));

    // A failed close still releases the descriptor.
    ASSERT_EQ(faults.Open(path.c_str(), FileAccess::Read, FileCreation::OpenExisting, fd),
              FileResult());
    faults.FailOperation(FileOperation::Close, 1, PosixError(EIO));
    EXPECT_EQ(faults.Close(fd), PosixError(EIO));
    // Asking for the flags of a closed descriptor fails with EBADF, which proves that the number
    // was really given back.
    EXPECT_EQ(::fcntl(int(fd), F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(FaultInjectingFileSystemTest, OverrideIsPerThreadAndNests) {
    FaultInjectingFileSystem outer(GetPosixFileSystem());
    FaultInjectingFileSystem inner(GetPosixFileSystem());
    EXPECT_EQ(&GetFileSystem(), &GetPosixFileSystem());
    {
        ScopedFileSystem outerScope(outer);
        EXPECT_EQ(&GetFileSystem(), &outer);
        {
            ScopedFileSystem innerScope(inner);
            EXPECT_EQ(&GetFileSystem(), &inner);
            FileSystem* seenByOtherThread = nullptr;
            // The join comes before the pointer is read, so the other thread's assignment is
            // complete and visible.
            std::thread([&] { seenByOtherThread = &GetFileSystem(); }).join();
            EXPECT_EQ(seenByOtherThread, &GetPosixFileSystem());
        }
        // Leaving the inner scope brings back the file system that was active before it, not the
        // default one.
        EXPECT_EQ(&GetFileSystem(), &outer);
    }
    EXPECT_EQ(&GetFileSystem(), &GetPosixFileSystem());
}

} // namespace
