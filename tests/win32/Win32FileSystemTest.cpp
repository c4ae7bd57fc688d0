// The Windows file system: locks are share modes that refuse every other opener, this program's
// own second opens and renames still work as the portable code expects, and names are code page
// 932. Windows-only: it tests the system's share modes and MoveFileExW, which exist nowhere else.
// "Another program" is a plain CreateFileW from the native half, which knows nothing of this
// file system's handles, exactly as another process's open would.

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32NativeFiles.h"
#include "platform/win32/Win32Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Each test gets a new folder and its own file system object, and gtest builds a new fixture per
// test, so no handle or lock passes from one to the next. The file system's results and the native
// statuses convert to true on failure, so ASSERT_FALSE around a call means that it must succeed.
class Win32FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock's tick count goes into the folder name, so that tests run one after another do
        // not meet each other's files.
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_dir = std::filesystem::temp_directory_path() / ("radozu-w32fs-" + std::to_string(stamp));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // The error_code overload does not throw. A failed ASSERT leaves a test early with its
        // handles open, and m_fs is destroyed only after TearDown, so the folder may still hold a
        // file that cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The program's name (code page 932 bytes) of a file in the test folder. Joined by hand:
    // std::filesystem's narrow strings are not code page 932.
    std::string Name(const std::string& leaf) const { return m_dir.string() + "\\" + leaf; }

    // Returns void because the ASSERT macros need it; a failure here ends only this helper, and
    // the calling test goes on. The handle is closed before returning, so that it plays no part in
    // the sharing checks that follow.
    void WriteFile(const std::string& name, const std::string& content) {
        FileHandle h = kNoFile;
        ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Write, FileCreation::CreateAlways, h));
        std::size_t done = 0;
        ASSERT_FALSE(m_fs.Write(h, content.data(), content.size(), done));
        ASSERT_EQ(done, content.size());
        ASSERT_FALSE(m_fs.Close(h));
    }

    // Reads from the handle's present position, not from the start of the file. A read that
    // succeeds with 0 bytes is the end; a failing read ends the loop too, and so shows up as a
    // text that is too short.
    std::string ReadAll(FileHandle h) {
        std::string out;
        char buffer[64];
        std::size_t done = 0;
        while (!m_fs.Read(h, buffer, sizeof buffer, done) && done > 0)
            out.append(buffer, done);
        return out;
    }

    // What another program gets when it opens the file (access 0 read, 1 write).
    Win32Native::FileFailure ForeignOpen(const std::string& name, int access) {
        Win32Native::NativeFile file = nullptr;
        // The probe itself shares everything, so a sharing violation comes from the access or
        // share mode of a handle that is already open.
        Win32Native::FileStatus status = Win32Native::OpenNativeFile(
            WidenText(name), access, 0, Win32Native::FileSharing::All, file);
        // Only a successful open leaves something to close, and it is closed at once so that the
        // probe does not hold the file against the next step.
        if (!status)
            Win32Native::CloseNativeFile(file);
        return status.failure;
    }

    std::filesystem::path m_dir;
    Win32FileSystem m_fs;
};

using Win32Native::FileFailure;

TEST_F(Win32FileSystemTest, ExclusiveLockRefusesEveryOtherOpenerUntilClosed) {
    const std::string name = Name("KELDOVAR.dat");
    WriteFile(name, "table");
    FileHandle h = kNoFile;
    // The file already exists, so OpenOrCreate must keep its content: the same five bytes are read
    // back below. The handle has read access only, yet its exclusive lock must refuse foreign
    // readers as well.
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenOrCreate, h));
    ASSERT_FALSE(m_fs.Lock(h, FileLockKind::Exclusive));
    EXPECT_EQ(ForeignOpen(name, 0), FileFailure::SharingViolation);
    EXPECT_EQ(ForeignOpen(name, 1), FileFailure::SharingViolation);
    // The handle reads on from where it was, through the reopened file.
    EXPECT_EQ(ReadAll(h), "table");
    ASSERT_FALSE(m_fs.Close(h));
    // The same open that was refused above now succeeds, which shows that the lock was the cause
    // and that Close gives it up.
    EXPECT_EQ(ForeignOpen(name, 0), FileFailure::None);
}

TEST_F(Win32FileSystemTest, SharedLockAdmitsReadersAndRefusesWriters) {
    const std::string name = Name("shared.dat");
    WriteFile(name, "x");
    FileHandle h = kNoFile;
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenExisting, h));
    ASSERT_FALSE(m_fs.Lock(h, FileLockKind::Shared));
    // Both probes run while the lock is held and differ only in the access they ask for.
    EXPECT_EQ(ForeignOpen(name, 0), FileFailure::None);
    EXPECT_EQ(ForeignOpen(name, 1), FileFailure::SharingViolation);
    m_fs.Close(h);
}

TEST_F(Win32FileSystemTest, LockRefusedWhileAnotherProgramHoldsTheFileKeepsTheHandleUsable) {
    const std::string name = Name("held.dat");
    WriteFile(name, "held");
    Win32Native::NativeFile other = nullptr;
    ASSERT_FALSE(
        Win32Native::OpenNativeFile(WidenText(name), 0, 0, Win32Native::FileSharing::None, other));
    FileHandle h = kNoFile;
    FileResult opened = m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenExisting, h);
    EXPECT_EQ(opened.error, FileError::SharingViolation);
    EXPECT_EQ(opened.osError, 32); // ERROR_SHARING_VIOLATION
    // The unsharing handle has to go first, or it would refuse the second foreign open below as
    // well.
    Win32Native::CloseNativeFile(other);

    // Now the other program only reads, admitting readers: the open works, the lock does not.
    ASSERT_FALSE(Win32Native::OpenNativeFile(WidenText(name), 0, 0,
                                             Win32Native::FileSharing::ReadOnly, other));
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenExisting, h));
    // An exclusive lock admits no other reader, and the foreign handle already has the file open
    // for reading, so the system must refuse it.
    EXPECT_EQ(m_fs.Lock(h, FileLockKind::Exclusive).error, FileError::SharingViolation);
    // Locking reopens the file, so a refused lock could lose the handle or its position; reading
    // the whole text shows that both are still there.
    EXPECT_EQ(ReadAll(h), "held");
    m_fs.Close(h);
    Win32Native::CloseNativeFile(other);
}

TEST_F(Win32FileSystemTest, TheProgramReopensAFileItHoldsLockedWithAPositionOfItsOwn) {
    const std::string name = Name("table.dat");
    WriteFile(name, "abcdef");
    FileHandle holder = kNoFile;
    // OpenExisting with write access must not truncate: the last check relies on four of the six
    // old bytes.
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Write, FileCreation::OpenExisting, holder));
    ASSERT_FALSE(m_fs.Lock(holder, FileLockKind::Exclusive));
    FileHandle reader = kNoFile;
    // This goes through the same m_fs that holds the lock. A foreign open would be refused at this
    // point, as the exclusive lock test shows.
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenExisting, reader));
    char two[2];
    std::size_t done = 0;
    ASSERT_FALSE(m_fs.Read(reader, two, 2, done));
    EXPECT_EQ(std::string(two, done), "ab");
    // The holder's position is its own: it writes at the start.
    ASSERT_FALSE(m_fs.Write(holder, "XY", 2, done));
    // The reader stands at 2 and the holder wrote at 0, so "cdef" is left. With one shared
    // position the write would have landed on "cd" and moved it to 4, leaving only "ef" to read.
    EXPECT_EQ(ReadAll(reader), "cdef");
    m_fs.Close(reader);
    m_fs.Close(holder);
    FileHandle check = kNoFile;
    ASSERT_FALSE(m_fs.Open(name.c_str(), FileAccess::Read, FileCreation::OpenExisting, check));
    EXPECT_EQ(ReadAll(check), "XYcdef");
    m_fs.Close(check);
}

TEST_F(Win32FileSystemTest, RenameReplacesAFileThisProgramHoldsAndTheLockMovesWithTheNewFile) {
    const std::string target = Name("KELDOVAR.dat");
    const std::string temporary = Name("KELDOVAR.dat.tmp");
    WriteFile(target, "old");
    FileHandle held = kNoFile;
    ASSERT_FALSE(m_fs.Open(target.c_str(), FileAccess::Write, FileCreation::OpenExisting, held));
    ASSERT_FALSE(m_fs.Lock(held, FileLockKind::Exclusive));
    FileHandle fresh = kNoFile;
    ASSERT_FALSE(m_fs.Open(temporary.c_str(), FileAccess::Write, FileCreation::CreateNew, fresh));
    // Both files are now locked exclusively by this program, so the rename has to cope with its
    // own handles on the source and on the target.
    ASSERT_FALSE(m_fs.Lock(fresh, FileLockKind::Exclusive));
    std::size_t done = 0;
    ASSERT_FALSE(m_fs.Write(fresh, "new!", 4, done));
    ASSERT_FALSE(m_fs.Sync(fresh));

    ASSERT_FALSE(m_fs.Rename(temporary.c_str(), target.c_str()));
    FileInfo info;
    EXPECT_EQ(m_fs.GetPathInfo(temporary.c_str(), info).error, FileError::NotFound);
    // The moved file's handle guards the new content under its new name.
    EXPECT_EQ(ForeignOpen(target, 0), FileFailure::SharingViolation);
    // The handle was opened under the temporary name and must still work after the move; the size
    // 4 is that of "new!", not the 3 of "old".
    ASSERT_FALSE(m_fs.GetInfo(fresh, info));
    EXPECT_EQ(info.size, 4u);
    // The replaced file is gone; its handle can still be closed.
    EXPECT_TRUE(m_fs.GetInfo(held, info).Failed());
    EXPECT_FALSE(m_fs.Close(held));
    ASSERT_FALSE(m_fs.Close(fresh));

    // Both earlier handles are closed by now, so this open finds the content by the target's name
    // alone.
    FileHandle check = kNoFile;
    ASSERT_FALSE(m_fs.Open(target.c_str(), FileAccess::Read, FileCreation::OpenExisting, check));
    EXPECT_EQ(ReadAll(check), "new!");
    m_fs.Close(check);
}

TEST_F(Win32FileSystemTest, RenameOverAFileAnotherProgramHoldsFailsAndKeepsBoth) {
    const std::string target = Name("target.dat");
    const std::string source = Name("source.dat");
    WriteFile(target, "old");
    WriteFile(source, "new");
    Win32Native::NativeFile other = nullptr;
    // The handle is opened past m_fs, which therefore cannot set it aside for the rename as it
    // does with its own.
    ASSERT_FALSE(Win32Native::OpenNativeFile(WidenText(target), 0, 0,
                                             Win32Native::FileSharing::None, other));
    EXPECT_TRUE(m_fs.Rename(source.c_str(), target.c_str()).Failed());
    // Closed before the check, because an open through m_fs would otherwise fail with a sharing
    // violation itself.
    Win32Native::CloseNativeFile(other);
    FileHandle check = kNoFile;
    ASSERT_FALSE(m_fs.Open(target.c_str(), FileAccess::Read, FileCreation::OpenExisting, check));
    EXPECT_EQ(ReadAll(check), "old");
    m_fs.Close(check);
    FileInfo info;
    // The source must still be there under its old name: a failed rename may not cost the new data
    // either.
    EXPECT_FALSE(m_fs.GetPathInfo(source.c_str(), info));
}

TEST_F(Win32FileSystemTest, FailuresHaveTheirPortableKinds) {
    FileHandle h = kNoFile;
    EXPECT_EQ(
        m_fs.Open(Name("missing.dat").c_str(), FileAccess::Read, FileCreation::OpenExisting, h)
            .error,
        FileError::NotFound);
    // OpenOrCreate on a folder must neither create anything nor report a general failure, but name
    // the kind of thing found.
    EXPECT_EQ(
        m_fs.Open(m_dir.string().c_str(), FileAccess::Read, FileCreation::OpenOrCreate, h).error,
        FileError::NotRegularFile);
    WriteFile(Name("there.dat"), "");
    EXPECT_EQ(
        m_fs.Open(Name("there.dat").c_str(), FileAccess::Write, FileCreation::CreateNew, h).error,
        FileError::AlreadyExists);
    // The one variable went through all three failed opens, so this shows that none of them left a
    // handle in it.
    EXPECT_EQ(h, kNoFile);
    EXPECT_FALSE(m_fs.DescribeError(FileResult(FileError::NotFound, 2)).empty());
}

// The second byte of each two-byte character here is an ASCII letter. The literal is split before
// "C" and "A" because they are hex digits and would be taken into the \x83 escape; n, X and R are
// not, and need no split.
TEST_F(Win32FileSystemTest, NamesAreCodePage932) {
    // ハイスコア.dat
    const std::string leaf = "\x83n\x83"
                             "C\x83X\x83R\x83"
                             "A.dat";
    WriteFile(Name(leaf), "5");
    std::vector<std::string> names;
    ASSERT_FALSE(m_fs.ListDirectory(m_dir.string().c_str(), names));
    // The folder is new, so exactly one name also means that the entries "." and ".." are not
    // listed.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], leaf);
    // Looks for the file by its wide name without m_fs, so a wrong conversion that merely undoes
    // itself on the way back would be caught.
    EXPECT_TRUE(std::filesystem::exists(m_dir / std::filesystem::path(WidenText(leaf))));
    std::string resolved;
    ASSERT_FALSE(m_fs.ResolvePath(Name(leaf).c_str(), resolved));
    // Only the end is compared, since the folder part may be spelled differently once resolved.
    EXPECT_EQ(resolved.substr(resolved.size() - leaf.size()), leaf);
}

} // namespace
