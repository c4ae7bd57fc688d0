// CFile: the open modes, the exclusive lock against openers in this and other processes, the
// reading and writing loops, and every failure with its cause and its exact cp932 message.

#include "framework/CFile.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/PosixFileSystem.h"
#include "tests/support/TemporaryDirectoryTest.h"
#include "tests/unit/framework_strings/Cp932Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs CFile against real files in a temporary directory. Most tests place bytes with WriteBytes,
// act through CFile and compare with ReadBytes, so a result does not rest on CFile checking
// itself. OpenFailure reduces an attempt to open to its exception, which is how the lock and
// refusal tests probe a path. Where a real system would not fail or stall on demand, a substitute
// file system is installed with ScopedFileSystem; it has to be declared before the scope that
// points to it, so that it outlives that scope.
class CFileTest : public TemporaryDirectoryTest {};

// The exception that opening throws, or a "none" exception when the open succeeds.
CFileException OpenFailure(const std::string& path, UINT flags) {
    // The file is local, so a successful probe is closed again on return and leaves no lock
    // behind. It can still change the file: a create mode without modeNoTruncate empties it.
    CFile file;
    CFileException error;
    // Given an exception object, Open reports failure by its return value and fills the object in;
    // the constructor used elsewhere throws instead.
    if (file.Open(path.c_str(), flags, &error))
        return CFileException();
    return error;
}

TEST_F(CFileTest, OpenModes) {
    const struct Case {
        const char* label;
        UINT flags;
        // An empty optional and an empty string differ here: the first means no file at all, the
        // second a file of length zero.
        std::optional<std::string> before; // content before the open; nothing: no file
        int cause;                         // CFileException::none when the open succeeds
        std::optional<std::string> after;  // content after writing "XY" (when writable)
    } cases[] = {
        {"create makes a missing file", CFile::modeCreate | CFile::modeWrite, std::nullopt,
         CFileException::none, "XY"},
        {"create empties an existing file", CFile::modeCreate | CFile::modeWrite, "hello",
         CFileException::none, "XY"},
        {"create for reading empties too", CFile::modeCreate | CFile::modeRead, "hello",
         CFileException::none, ""},
        {"no-truncate keeps the content",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "hello",
         CFileException::none, "XYllo"},
        {"no-truncate makes a missing file",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead, std::nullopt,
         CFileException::none, ""},
        {"write-only starts at the first byte and keeps the rest", CFile::modeWrite, "hello",
         CFileException::none, "XYllo"},
        {"read-write keeps the content", CFile::modeReadWrite | CFile::shareExclusive, "hello",
         CFileException::none, "XYllo"},
        {"reading needs the file", CFile::modeRead, std::nullopt, CFileException::fileNotFound,
         std::nullopt},
        {"writing needs the file", CFile::modeWrite | CFile::shareExclusive, std::nullopt,
         CFileException::fileNotFound, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = PathOf("modes.dat");
        // The cases share one path, so what the last case left must go first, or a case that wants
        // a missing file would find one.
        std::filesystem::remove(path);
        if (c.before)
            WriteBytes(path, *c.before);
        {
            // The inner block ends the file's life before the content is compared, so the
            // comparison sees the finished file.
            CFile file;
            CFileException error;
            BOOL opened = file.Open(path.c_str(), c.flags, &error);
            ASSERT_EQ(opened, c.cause == CFileException::none ? TRUE : FALSE);
            EXPECT_EQ(error.m_cause, c.cause);
            // The low two bits of the flags hold the access mode, and masking with 3 strips the
            // create and share bits. Writing starts at offset 0, so "XY" over "hello" gives
            // "XYllo", while over an emptied file it gives just "XY".
            if (opened && (c.flags & 3) != CFile::modeRead)
                file.Write("XY", 2);
            if (opened)
                file.Close();
        }
        // For the refused opens both sides are empty optionals, which also proves that a failed
        // open did not create the file.
        EXPECT_EQ(ReadBytes(path), c.after);
    }
}

TEST_F(CFileTest, ReadReturnsWhatTheFileHoldsAndZeroAtTheEnd) {
    const std::string path = PathOf("read.dat");
    // The length is given because the text holds a zero byte; without it the string would end
    // after "q" and the file would be one byte long.
    WriteBytes(path, std::string("q\0abc", 5));
    CFile file(path.c_str(), CFile::modeRead | CFile::shareExclusive);
    EXPECT_EQ(file.GetLength(), 5u);
    char buffer[400] = {};
    // Asking for 400 bytes and getting 5 is no error: a short count is how the end of the file
    // shows, and the next read then returns 0.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("q\0abc", 5));
    EXPECT_EQ(buffer[5], '\0'); // nothing beyond what the file supplied
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Read(buffer, 0), 0u);
}

TEST_F(CFileTest, NamesAreResolvedAgainstTheCurrentDirectoryAtOpening) {
    // The current directory belongs to the whole process, so it is kept here to be put back for
    // the tests that follow.
    const std::string before = std::filesystem::current_path();
    ASSERT_EQ(::chdir(m_strDirectory.c_str()), 0);
    {
        CFile file("relative.dat", CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetFileName(), "relative.dat");
        // The path is reported as it was given and is not made absolute, even though the file
        // itself is fixed at opening.
        EXPECT_EQ(file.GetFilePath(), "relative.dat");
        ASSERT_EQ(::chdir(before.c_str()), 0);
        file.Write("abc", 3); // the open file stays where it was opened
    }
    EXPECT_EQ(ReadBytes(PathOf("relative.dat")), "abc");
    CFile other;
    ASSERT_TRUE(other.Open(PathOf("relative.dat").c_str(), CFile::modeRead));
    // From a full path only the last component is reported as the name.
    EXPECT_EQ(other.GetFileName(), "relative.dat");
}

// A file system that hands out at most one byte per read or write, as a pipe or a signal may.
class OneByteFileSystem : public PosixFileSystem {
public:
    FileResult Read(FileHandle fd, void* buffer, std::size_t count, std::size_t& done) override {
        // A request for zero bytes stays zero; turning it into one would write past a buffer the
        // caller declared empty.
        return PosixFileSystem::Read(fd, buffer, count > 0 ? 1 : 0, done);
    }
    FileResult Write(FileHandle fd, const void* buffer, std::size_t count,
                     std::size_t& done) override {
        return PosixFileSystem::Write(fd, buffer, count > 0 ? 1 : 0, done);
    }
};

TEST_F(CFileTest, ShortReadsAndWritesAreContinued) {
    const std::string path = PathOf("short.dat");
    OneByteFileSystem oneByte;
    // From here the CFile operations of this thread go through the one-byte file system, so the
    // ten-byte write below succeeds only if CFile keeps going after each single byte.
    ScopedFileSystem scope(oneByte);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("0123456789", 10);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), "0123456789");
    CFile file(path.c_str(), CFile::modeRead);
    char buffer[16] = {};
    // The request is for 16 bytes but the file has 10: ten reads bring one byte each, and the next
    // one brings none, which ends the loop with a count of 10.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 10u);
    EXPECT_EQ(std::string(buffer), "0123456789");
}

// A file system whose writes take nothing and report no error.
class StalledWriteFileSystem : public PosixFileSystem {
public:
    FileResult Write(FileHandle, const void*, std::size_t, std::size_t& done) override {
        // No progress together with a successful result is the awkward case: a loop that only
        // looked at the error would try again for ever.
        done = 0;
        return FileResult();
    }
};

TEST_F(CFileTest, AWriteThatTakesNothingIsADiskFull) {
    const std::string path = PathOf("stalled.dat");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    StalledWriteFileSystem stalled;
    // The file was opened before this scope began, so the test also relies on CFile asking for the
    // current file system at each write instead of keeping the one it was opened with.
    ScopedFileSystem scope(stalled);
    try {
        file.Write("abc", 3);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        // The system reported no error of its own, so there is no system number to give.
        EXPECT_EQ(e.m_lOsError, 0);
        EXPECT_EQ(e.GetErrorMessage().Str(),
                  path + ToCp932(" へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"));
    }
}

// A real full disk: a small file system of its own, filled up (needs the right to mount, as
// root has; elsewhere the fault-injected cases above stand for it).
TEST_F(CFileTest, DiskFullFromARealFileSystem) {
    const std::string small = PathOf("small");
    std::filesystem::create_directory(small);
    // An empty answer means the mount worked; otherwise the text is the reason, which is shown as
    // the cause of the skip.
    if (std::string why = MountSmallFileSystem(small, 64 * 1024); !why.empty())
        GTEST_SKIP() << why;
    const std::string path = small + "/KELDOVAR.dat";
    // The file is created before the space is used up, so the open succeeds and the failure falls
    // on the write.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    FillFileSystem(small, "filler");
    try {
        file.Write(std::string(8192, 'q').data(), 8192);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        // Here the system does give a number, unlike the stalled write above, which reaches the
        // same cause with 0.
        EXPECT_EQ(e.m_lOsError, ENOSPC);
        EXPECT_EQ(e.GetErrorMessage().Str(),
                  path + ToCp932(" へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"));
    }
    // Abort closes without raising an error, so the clean-up goes on to the unmount whatever state
    // the full disk left the file in.
    file.Abort();
    ::umount2(small.c_str(), MNT_DETACH);
}

// Only regular files are opened. A pipe without a writer, a device that never ends or blocks, or
// a folder is refused at once, as access denied, in every mode, and nothing is read from it.
TEST_F(CFileTest, WhatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    std::filesystem::create_directory(PathOf("folder"));
    // A link is judged by what it leads to, so one in an ordinary folder that points at a device
    // must be refused like the device.
    std::filesystem::create_symlink("/dev/zero", PathOf("zero-link"));
    const std::string names[] = {fifo, PathOf("folder"), "/dev/zero", "/dev/full", "/dev/null",
                                 PathOf("zero-link")};
    const UINT modes[] = {
        CFile::modeRead | CFile::shareCompat,
        CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive,
        CFile::modeWrite | CFile::shareExclusive,
        CFile::modeReadWrite | CFile::shareDenyNone,
    };
    for (const std::string& name : names) {
        for (UINT mode : modes) {
            SCOPED_TRACE(::testing::Message() << name << " mode " << std::hex << mode);
            // Taken before the attempt, so the comparison at the end of the round shows whether a
            // refused open left its descriptor behind.
            const std::size_t descriptors = CountOpenDescriptors();
            CFileException error = OpenFailure(name, mode);
            // A folder opened for writing, or to be created, fails in the open itself (as
            // "is a directory"), a FIFO for writing without a reader as "no such device"; both
            // are refusals before anything is read.
            EXPECT_NE(error.m_cause, CFileException::none);
            // These two numbers come from the system's own open call and are not expected to carry
            // the access-denied cause; EISDIR, for one, maps to genericException.
            if (error.m_lOsError != EISDIR && error.m_lOsError != ENXIO) {
                EXPECT_EQ(error.m_cause, CFileException::accessDenied);
            }
            EXPECT_EQ(error.m_strFileName, name.c_str());
            EXPECT_EQ(CountOpenDescriptors(), descriptors);
        }
    }
    // The read-only opens, which the system itself would allow, are the seam's refusals.
    for (const std::string& name : names)
        EXPECT_EQ(OpenFailure(name, CFile::modeRead).m_cause, CFileException::accessDenied) << name;
    // The create modes were tried on this name too, so this checks that none of them replaced the
    // pipe with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(CFileTest, ReadingAWriteOnlyFileFails) {
    const std::string path = PathOf("write-only.dat");
    WriteBytes(path, "abc");
    // Opening succeeds here, as the file exists and may be written; the failure comes only when
    // the read uses a descriptor that was not opened for reading, hence EBADF.
    CFile file(path.c_str(), CFile::modeWrite);
    char buffer[4];
    try {
        file.Read(buffer, sizeof buffer);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::genericException);
        EXPECT_EQ(e.m_lOsError, EBADF);
    }
}

// Every exclusive mode refuses a second opener of any kind, and a refused opener leaves the
// file as it was, even one that asked for the file to be emptied.
TEST_F(CFileTest, ExclusiveOpenRefusesASecondOpenerInTheSameProcess) {
    // None of the holders empties the file, so the content check below speaks only about the
    // opener. The shareCompat row shows that compatibility mode locks exclusively as well.
    const UINT holders[] = {
        CFile::modeRead | CFile::shareCompat,
        CFile::modeRead | CFile::shareExclusive,
        CFile::modeWrite | CFile::shareExclusive,
        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead | CFile::shareExclusive,
    };
    const UINT openers[] = {
        CFile::modeRead | CFile::shareCompat,
        CFile::modeWrite | CFile::shareExclusive,
        CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
        CFile::modeRead | CFile::shareDenyNone,
        CFile::modeRead | CFile::shareDenyWrite,
    };
    const std::string path = PathOf("shared.dat");
    for (UINT holder : holders) {
        for (UINT opener : openers) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << "holder " << holder << " opener " << opener);
            // Written anew for each pair, because the last probe of a round succeeds and, with the
            // plain create opener, leaves the file empty.
            WriteBytes(path, "content");
            CFile held(path.c_str(), holder);
            // Holder and opener live in one process. A POSIX record lock belongs to the process
            // and would let the second one in, so the lock has to belong to the open file.
            CFileException error = OpenFailure(path, opener);
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(error.m_lOsError, EWOULDBLOCK);
            EXPECT_EQ(error.m_strFileName, path.c_str());
            // This holds for the create opener only if the lock is taken before the file is
            // emptied; an open that truncated at once would destroy the holder's content and then
            // be refused.
            EXPECT_EQ(ReadBytes(path), "content");
            held.Close();
            // The same opener succeeds as soon as the holder closes, so the refusal came from the
            // lock and not from the flags or the file.
            EXPECT_EQ(OpenFailure(path, opener).m_cause, CFileException::none);
        }
    }
}

TEST_F(CFileTest, SharingOpenersAdmitOneAnotherButNoExclusiveOne) {
    const std::string path = PathOf("shared.dat");
    WriteBytes(path, "x");
    CFile first(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    // The constructor throws on failure, so getting past this line is itself the proof that two
    // sharing openers coexist.
    CFile second(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(OpenFailure(path, CFile::modeWrite | CFile::shareExclusive).m_cause,
              CFileException::sharingViolation);
}

TEST_F(CFileTest, ExclusiveOpenRefusesAnotherProcess) {
    const std::string path = PathOf("process.dat");
    WriteBytes(path, "content");
    // Two pipes keep the processes in step: over "ready" the child says that it holds the file,
    // over "go" the parent says that it may stop.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child holds the file open exclusively until the parent lets it go.
        int status = 0;
        // The exit status tells the parent what went wrong: 0 for success, 1 for a refused open, 2
        // for a broken pipe exchange. The child leaves by _exit, so it does not run the parent's
        // test clean-up a second time.
        try {
            CFile held(path.c_str(), CFile::modeWrite | CFile::shareExclusive);
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                status = 2;
        } catch (const CFileException&) {
            status = 1;
        }
        ::_exit(status);
    }
    char c = 0;
    // Blocks until the child has the lock. Without this wait the probe below could run first and
    // find the file free.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    CFileException error = OpenFailure(path, CFile::modeCreate | CFile::modeNoTruncate |
                                                 CFile::modeRead | CFile::shareExclusive);
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(error.GetErrorMessage().Str(),
              path + ToCp932(" へのｱｸｾｽ中に共有違反が発生しました。"));
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = -1;
    // The child must have ended before the file is probed again, or its lock might still be in
    // place.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The lock went with the process.
    EXPECT_EQ(OpenFailure(path, CFile::modeRead | CFile::shareExclusive).m_cause,
              CFileException::none);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
}

TEST_F(CFileTest, ConstructorThrowsWhatOpenReports) {
    const std::string path = PathOf("missing.dat");
    try {
        CFile file(path.c_str(), CFile::modeRead);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        // The exception thrown by the constructor carries the same three facts as the one Open
        // fills in: cause, system number and file name.
        EXPECT_EQ(e.m_lOsError, ENOENT);
        EXPECT_EQ(e.m_strFileName, path.c_str());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The system's error numbers become the framework's causes by way of the portable results of the
// file system seam.
TEST_F(CFileTest, OsErrorsMapToCauses) {
    const struct {
        LONG osError;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {EAGAIN, CFileException::sharingViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EIO, CFileException::genericException},
        {EISDIR, CFileException::genericException},
        {EBADF, CFileException::genericException},
    };
    for (const auto& c : cases) {
        // The result keeps the original number beside the portable error, and CauseOf is given
        // only the portable error. ENOSPC and EDQUOT thus both arrive as diskFull while the number
        // still tells them apart.
        const FileResult result = PosixError(c.osError);
        EXPECT_EQ(result.osError, c.osError);
        EXPECT_EQ(CFileException::CauseOf(result.error), c.cause) << c.osError;
    }
}

TEST_F(CFileTest, MessageByCauseWithTheFileName) {
    const char* notFound = "%1 が見つかりません。";
    const char* denied = "%1 へのｱｸｾｽは拒否されました。";
    const char* sharing = "%1 へのｱｸｾｽ中に共有違反が発生しました。";
    const char* full = "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";
    // The fallback text: causes without wording of their own use it, and so does none.
    const char* other = "%1 へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。";
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {CFileException::none, other},
        {CFileException::genericException, other},
        {CFileException::fileNotFound, notFound},
        {CFileException::badPath, other},
        {CFileException::tooManyOpenFiles, other},
        {CFileException::accessDenied, denied},
        {CFileException::invalidFile, other},
        {CFileException::removeCurrentDir, other},
        {CFileException::directoryFull, other},
        {CFileException::badSeek, other},
        {CFileException::hardIO, other},
        {CFileException::sharingViolation, sharing},
        {CFileException::lockViolation, other},
        {CFileException::diskFull, full},
        {CFileException::endOfFile, other},
    };
    for (const auto& c : cases) {
        CFileException e(c.cause, 0, "KELDOVAR.dat");
        std::string expected = ToCp932(c.text);
        // The placeholder "%1" is plain ASCII and stays two bytes in cp932, so replacing the first
        // two bytes puts the name in front of the rest of the text.
        expected.replace(0, 2, "KELDOVAR.dat");
        EXPECT_EQ(e.GetErrorMessage().Str(), expected) << c.cause;
    }
}

// Failures that a test run as root cannot provoke for real come from the file system seam.
TEST_F(CFileTest, EachFailureOfTheFileSystemIsRaisedWithItsCause) {
    const std::string path = PathOf("KELDOVAR.dat");
    const struct Case {
        const char* label;
        FileOperation kind;
        int osError;
        int cause;
        const char* message;
    } cases[] = {
        {"open refused", FileOperation::Open, EACCES, CFileException::accessDenied,
         "へのｱｸｾｽは拒否されました。"},
        {"read-only file system", FileOperation::Open, EROFS, CFileException::accessDenied,
         "へのｱｸｾｽは拒否されました。"},
        {"too many files", FileOperation::Open, EMFILE, CFileException::tooManyOpenFiles,
         "へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
        {"lock unavailable", FileOperation::Lock, ENOLCK, CFileException::genericException,
         "へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
        {"truncate refused", FileOperation::Truncate, EPERM, CFileException::accessDenied,
         "へのｱｸｾｽは拒否されました。"},
        {"read error", FileOperation::Read, EIO, CFileException::genericException,
         "へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
        {"quota", FileOperation::Write, EDQUOT, CFileException::diskFull,
         "へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"},
        {"length", FileOperation::GetInfo, EIO, CFileException::genericException,
         "へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
        {"flush", FileOperation::Sync, ENOSPC, CFileException::diskFull,
         "へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"},
        {"close", FileOperation::Close, EIO, CFileException::genericException,
         "へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Done before the substitute is installed, so that preparing the file cannot use up the
        // fault.
        WriteBytes(path, "q");
        const std::size_t descriptors = CountOpenDescriptors();
        FaultInjectingFileSystem faults(GetPosixFileSystem());
        faults.FailOperation(c.kind, 1, PosixError(c.osError));
        ScopedFileSystem scope(faults);
        try {
            // Faults in Open, Lock and Truncate are raised by this constructor, and the switch is
            // then never reached. Truncate takes part because modeCreate is given without
            // modeNoTruncate.
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
            char buffer[4];
            switch (c.kind) {
            case FileOperation::Read:
                file.Read(buffer, sizeof buffer);
                break;
            case FileOperation::Write:
                file.Write("ab", 2);
                break;
            case FileOperation::GetInfo:
                file.GetLength();
                break;
            case FileOperation::Sync:
                file.Flush();
                break;
            case FileOperation::Close:
                file.Close();
                break;
            default:
                break;
            }
            // Reached only when nothing was thrown. Unlike FAIL, this does not return from the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_lOsError, c.osError);
            EXPECT_EQ(e.GetErrorMessage().Str(), path + ToCp932(std::string(" ") + c.message));
        }
        // Exactly one injected failure means the exception came from the planned fault and that
        // nothing retried or repeated it.
        EXPECT_EQ(faults.GetFailureCount(), 1u);
        // Unwinding has destroyed the file by now, so this covers a lock or truncate that failed
        // after the descriptor was already open.
        EXPECT_EQ(CountOpenDescriptors(), descriptors) << "a descriptor was left open";
    }
}

TEST_F(CFileTest, CloseReleasesTheFileEvenWhenItFails) {
    const std::string path = PathOf("close.dat");
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    // Armed after the open, so the first Close it meets is the one called on the next line.
    faults.FailOperation(FileOperation::Close, 1, PosixError(EIO));
    EXPECT_THROW(file.Close(), CFileException);
    EXPECT_FALSE(file.IsOpen());
    file.Close(); // closing a closed file does nothing
    // The second call never reached the file system. Closing the same descriptor number twice
    // could hit a file opened in between.
    EXPECT_EQ(faults.GetOperationCount(FileOperation::Close), 1u);
    EXPECT_EQ(OpenFailure(path, CFile::modeRead | CFile::shareExclusive).m_cause,
              CFileException::none);
}

TEST_F(CFileTest, AbortAndDestructorIgnoreCloseErrors) {
    const std::string path = PathOf("abort.dat");
    FaultInjectingFileSystem faults(GetPosixFileSystem());
    ScopedFileSystem scope(faults);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        faults.FailOperation(FileOperation::Close, 1, PosixError(EIO),
                             FaultInjectingFileSystem::Persistence::FromThenOn);
        file.Abort();
        EXPECT_FALSE(file.IsOpen());
        // The exclusive reopen works although the close in Abort reported an error, so the lock
        // was given up all the same.
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::shareExclusive));
    } // the destructor closes quietly
    // One failure belongs to Abort and one to the destructor: both did try to close, and both kept
    // the error to themselves.
    EXPECT_EQ(faults.GetFailureCount(), 2u);
    faults.Reset();
    EXPECT_EQ(OpenFailure(path, CFile::modeRead | CFile::shareExclusive).m_cause,
              CFileException::none);
}

} // namespace
