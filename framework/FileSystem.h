#pragma once
// FileSystem: the one seam through which every file operation of the program passes. CFile
// (open, read, write, length, lock, flush, close) and ReplaceFileContents (the atomic rewrite
// of a file: path resolution, temporary file, permission bits, rename, directory flush) call it;
// nothing else in the program touches a file descriptor. Each operation returns 0 on success
// or the errno value that describes its failure, so a test can put a FaultInjectingFileSystem
// in front of the real one and fail any single step.
//
// The file system in use is per thread: PosixFileSystem unless a ScopedFileSystem has put
// another in place for the thread. Every call looks the current one up afresh, so a test may
// open a file normally and make only a later write fail.

#include <cstddef>
#include <cstdint>
#include <string>

// The kinds of operation, for counting and for failing one of a kind.
enum class FileOperation {
    Open,
    Read,
    Write,
    Close,
    GetSize,
    Lock,
    Truncate,
    Sync,
    GetMode,
    SetMode,
    Rename,
    Unlink,
    ResolvePath,
    SyncDirectory,
};
inline constexpr std::size_t kFileOperationCount = std::size_t(FileOperation::SyncDirectory) + 1;

// A short name for messages and test output ("open", "write", ...).
const char* GetFileOperationName(FileOperation operation);

enum class FileLockKind { Shared, Exclusive };

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // open(2) with the given O_ flags and creation mode; stores the descriptor in fd.
    virtual int Open(const char* path, int flags, unsigned mode, int& fd) = 0;
    // One read(2) of at most count bytes; done is 0 at the end of the file.
    virtual int Read(int fd, void* buffer, std::size_t count, std::size_t& done) = 0;
    // One write(2) of at most count bytes; done may be less than count.
    virtual int Write(int fd, const void* buffer, std::size_t count, std::size_t& done) = 0;
    // close(2). The descriptor is released even when an error is returned.
    virtual int Close(int fd) = 0;
    // The file's length in bytes (fstat).
    virtual int GetSize(int fd, std::uint64_t& size) = 0;
    // A whole-file advisory lock on the open file (flock), never waiting: EWOULDBLOCK when
    // another open of the file holds a conflicting lock, in this process or any other.
    virtual int Lock(int fd, FileLockKind kind) = 0;
    // Sets the file's length (ftruncate).
    virtual int Truncate(int fd, std::uint64_t length) = 0;
    // Puts the file's data and metadata on the disk (fsync).
    virtual int Sync(int fd) = 0;
    // The permission bits (the low 12 bits of st_mode) of the file at path, links followed.
    virtual int GetMode(const char* path, unsigned& mode) = 0;
    // Sets the permission bits of the open file (fchmod).
    virtual int SetMode(int fd, unsigned mode) = 0;
    // rename(2): atomically puts from in the place of to.
    virtual int Rename(const char* from, const char* to) = 0;
    // unlink(2).
    virtual int Unlink(const char* path) = 0;
    // The absolute path of the file at path with every symbolic link resolved (realpath).
    virtual int ResolvePath(const char* path, std::string& resolved) = 0;
    // Puts the directory's entries on the disk (open the directory, fsync, close), so that a
    // rename into it survives a crash.
    virtual int SyncDirectory(const char* path) = 0;
};

// The file system calls on this thread go to; PosixFileSystem unless overridden.
FileSystem& GetFileSystem();

// Puts another file system in place for the current thread for the object's lifetime and
// restores the previous one afterwards. Scopes nest.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& fileSystem);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    FileSystem* m_pPrevious;
};
