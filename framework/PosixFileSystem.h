#pragma once
// PosixFileSystem: the real file system on Linux and the other POSIX systems, each operation
// one or two system calls (retried when a signal interrupts them). This pair of files is the
// only place in the program that calls the system's file functions or looks at errno.

#include "framework/FileSystem.h"

class PosixFileSystem : public FileSystem {
public:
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
    FileResult GetAttributes(const char* path, std::vector<FileAttribute>& attributes) override;
    FileResult SetAttributes(FileHandle handle,
                             const std::vector<FileAttribute>& attributes) override;

    std::uint32_t GetProcessId() override;
    // $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty without either.
    std::string GetProfileDirectory() override;
    // The system's text for the error number (strerror), or what the portable cause means.
    std::string DescribeError(const FileResult& result) override;
};

// The process's one real file system (it holds no state).
PosixFileSystem& GetPosixFileSystem();

// The portable result for an errno value: ENOENT and ENOTDIR not found; EACCES, EPERM and EROFS
// access denied; EWOULDBLOCK (from a lock) a sharing violation; ENOSPC and EDQUOT disk full;
// EMFILE too many open files; EEXIST already there; 0 success; anything else Other. The errno
// value is kept as the result's osError. Tests use it to inject a system's failure.
FileResult PosixError(int errorNumber);
