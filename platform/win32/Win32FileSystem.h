#pragma once
// Win32FileSystem: the real file system of the Windows program. Names are the program's code
// page 932 bytes, widened to UTF-16 for the system's wide functions. A lock is a share mode, as
// on the classic system: an exclusive lock reopens the file with share mode 0 and a shared one
// with FILE_SHARE_READ, so that a second opener is refused whatever program it is. Two things
// the portable code relies on are kept where the share modes alone would forbid them:
//  - this process may open again a file it holds locked (the save reads the old table while it
//    holds it): the new handle is another handle of the locked file, with its own position;
//  - a rename may replace a file this process holds open (the save holds the table locked while
//    the new content takes its name): the handles in the way are closed for the move, those of
//    the moved file reopened on its new name with their locks, and those of the replaced file
//    kept as handles of a file that is gone, as on POSIX systems.
// Reads and writes use explicit offsets, so every handle keeps a position of its own.

#include "framework/FileSystem.h"
#include "platform/win32/Win32NativeFiles.h"

#include <map>
#include <mutex>
#include <string>

// The portable result of a native file call.
FileResult ResultOfNativeStatus(const Win32Native::FileStatus& status);

class Win32FileSystem : public FileSystem {
public:
    Win32FileSystem() = default;
    ~Win32FileSystem() override;
    Win32FileSystem(const Win32FileSystem&) = delete;
    Win32FileSystem& operator=(const Win32FileSystem&) = delete;

    FileResult Open(const char* path, FileAccess access, FileCreation creation,
                    FileHandle& handle) override;
    FileResult Read(FileHandle handle, void* buffer, std::size_t count, std::size_t& done) override;
    FileResult Write(FileHandle handle, const void* buffer, std::size_t count,
                     std::size_t& done) override;
    FileResult Seek(FileHandle handle, std::uint64_t offset) override;
    FileResult Close(FileHandle handle) override;
    FileResult GetInfo(FileHandle handle, FileInfo& info) override;
    FileResult GetPathInfo(const char* path, FileInfo& info) override;
    FileResult Lock(FileHandle handle, FileLockKind kind) override;
    FileResult Truncate(FileHandle handle, std::uint64_t length) override;
    FileResult Sync(FileHandle handle) override;
    FileResult SetMode(FileHandle handle, unsigned mode) override;
    FileResult SetOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override;
    FileResult Rename(const char* from, const char* to) override;
    FileResult Unlink(const char* path) override;
    FileResult ResolvePath(const char* path, std::string& resolved) override;
    FileResult SyncDirectory(const char* path) override;
    FileResult ListDirectory(const char* path, std::vector<std::string>& names) override;
    // The system's files have no extended attributes of this kind (their security descriptors
    // are inherited from the folder as the system sees fit): none are reported, none are set.
    FileResult GetAttributes(const char* path, std::vector<FileAttribute>& attributes) override;
    FileResult SetAttributes(FileHandle handle,
                             const std::vector<FileAttribute>& attributes) override;
    std::uint32_t GetProcessId() override;
    std::string GetProfileDirectory() override;
    std::string DescribeError(const FileResult& result) override;

private:
    struct Entry {
        Win32Native::NativeFile file = nullptr; // null once the file it named was replaced
        std::wstring path;                      // absolute
        int access = 0;                         // 0 read, 1 write, 2 both
        Win32Native::FileSharing sharing = Win32Native::FileSharing::All;
        std::uint64_t position = 0;
    };
    Entry* Find(FileHandle handle);
    // A handle of this process that holds the file at path with a lock.
    Entry* FindLockHolder(const std::wstring& path);

    // The program's threads (the tests' among them) share the one file system.
    std::mutex m_mutex;
    std::map<FileHandle, Entry> m_entries;
    FileHandle m_nextHandle = 1;
};
