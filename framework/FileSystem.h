#pragma once
// FileSystem: the one seam through which every file operation of the program passes. CFile
// (open, read, write, position, length, lock, flush, close), the safe rewrite of a file
// (AtomicFile: path resolution, temporary file, permission bits, owner, rename, directory
// flush, removal of what a dead save left behind) and the profile's folder go through it;
// nothing else in the program names a system call, a descriptor or an error number. A port to
// another system is one implementation of this class (PosixFileSystem is the one for Linux and
// the other POSIX systems) and the function GetSystemFileSystem that returns it.
//
// Every operation returns a FileResult: FileError::None on success, else a portable cause the
// framework maps to its messages, with the system's own error number beside it for diagnosis.
// Files are always bytes: no text translation, no descriptor inherited by a child process.
//
// The file system in use is per thread: the system's unless a ScopedFileSystem has put another
// in place for the thread. Every call looks the current one up afresh, so a test may open a file
// normally and make only a later write fail (the tests' FaultInjectingFileSystem).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Why a file operation failed, in terms every system can express.
enum class FileError : std::uint8_t {
    None,
    NotFound,         // the file, or a folder on its way, does not exist
    AccessDenied,     // refused by permissions, or a read-only file system
    SharingViolation, // another opener holds a conflicting lock
    DiskFull,         // no room, or no quota, left for the data
    TooManyOpenFiles, // the process may open no more files
    AlreadyExists,    // a file that was to be made new is there already
    NotRegularFile,   // a folder, pipe, device or socket: never opened as a file
    Other,            // anything else (an input/output error, a bad handle, ...)
};

// The outcome of one operation. It converts to true when the operation failed, so that
// `if (FileResult rc = fs.Write(...))` reads "if it went wrong".
struct FileResult {
    FileError error = FileError::None;
    // The system's own number for the failure (errno, GetLastError), 0 when it has none.
    std::int32_t osError = 0;

    constexpr FileResult() = default;
    constexpr FileResult(FileError e, std::int32_t os = 0) : error(e), osError(os) {}
    constexpr bool Failed() const { return error != FileError::None; }
    constexpr explicit operator bool() const { return Failed(); }
    friend constexpr bool operator==(const FileResult&, const FileResult&) = default;
};

// An open file. What it holds is the implementation's business (a descriptor, a HANDLE, an
// index); kNoFile is never a valid one.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

enum class FileAccess { Read, Write, ReadWrite };

enum class FileCreation {
    OpenExisting, // the file must exist
    OpenOrCreate, // a missing file is made empty, an existing one kept as it is
    CreateAlways, // a missing file is made, an existing one emptied at the open
    CreateNew,    // the file must not exist; it is made readable by its owner only
};

enum class FileLockKind { Shared, Exclusive };

enum class FileKind { Regular, Directory, Other };

// What the system knows of a file. Systems without owners or link counts report the saver as
// the owner (0, 0) and one link.
struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::uint32_t linkCount = 1;
    unsigned mode = 0; // the permission bits (as in the low 12 bits of POSIX st_mode)
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    // Identity: two names lead to the same file exactly when both are equal.
    std::uint64_t device = 0;
    std::uint64_t node = 0;
};

// One extended attribute of a file: a name in its namespace ("user.comment", "security.selinux",
// "system.posix_acl_access" for an access control list) and its value, as the system keeps them.
struct FileAttribute {
    std::string name;
    std::string value;
    friend bool operator==(const FileAttribute&, const FileAttribute&) = default;
};

// The kinds of operation, for counting and for failing one of a kind.
enum class FileOperation {
    Open,
    Read,
    Write,
    Seek,
    Close,
    GetInfo,
    GetPathInfo,
    Lock,
    Truncate,
    Sync,
    SetMode,
    SetOwner,
    Rename,
    Unlink,
    ResolvePath,
    SyncDirectory,
    ListDirectory,
    GetAttributes,
    SetAttributes,
};
inline constexpr std::size_t kFileOperationCount = std::size_t(FileOperation::SetAttributes) + 1;

// A short name for messages and test output ("open", "write", ...).
const char* GetFileOperationName(FileOperation operation);

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens the file at path (relative names against the current directory). The open never
    // waits: a pipe without a writer, a device or a folder is refused at once with
    // NotRegularFile (an existing folder may also come back as Other when creation was asked).
    virtual FileResult Open(const char* path, FileAccess access, FileCreation creation,
                            FileHandle& handle) = 0;
    // One read of at most count bytes at the current position; done is 0 at the end of the file.
    virtual FileResult Read(FileHandle handle, void* buffer, std::size_t count,
                            std::size_t& done) = 0;
    // One write of at most count bytes at the current position; done may be less than count.
    virtual FileResult Write(FileHandle handle, const void* buffer, std::size_t count,
                             std::size_t& done) = 0;
    // Moves the position of the next read or write to offset bytes from the start.
    virtual FileResult Seek(FileHandle handle, std::uint64_t offset) = 0;
    // Closes the file. The handle is released even when an error is returned.
    virtual FileResult Close(FileHandle handle) = 0;
    // What the system knows of the open file.
    virtual FileResult GetInfo(FileHandle handle, FileInfo& info) = 0;
    // What the system knows of the file at path, links followed.
    virtual FileResult GetPathInfo(const char* path, FileInfo& info) = 0;
    // A whole-file advisory lock on the open file, never waiting: SharingViolation when another
    // open of the file holds a conflicting lock, in this process or any other.
    virtual FileResult Lock(FileHandle handle, FileLockKind kind) = 0;
    // Sets the file's length.
    virtual FileResult Truncate(FileHandle handle, std::uint64_t length) = 0;
    // Puts the file's data and metadata on the disk.
    virtual FileResult Sync(FileHandle handle) = 0;
    // Sets the permission bits of the open file.
    virtual FileResult SetMode(FileHandle handle, unsigned mode) = 0;
    // Gives the open file an owner and a group; AccessDenied when the process may not.
    virtual FileResult SetOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) = 0;
    // Atomically puts the file from in the place of to, replacing it.
    virtual FileResult Rename(const char* from, const char* to) = 0;
    // Removes the name path (a link, not what it points to).
    virtual FileResult Unlink(const char* path) = 0;
    // The absolute path of the file or folder at path with every symbolic link resolved.
    virtual FileResult ResolvePath(const char* path, std::string& resolved) = 0;
    // Puts the folder's entries on the disk, so that a rename into it survives a crash. A system
    // that cannot do this for folders reports success.
    virtual FileResult SyncDirectory(const char* path) = 0;
    // The names in the folder at path, without "." and "..", in no particular order.
    virtual FileResult ListDirectory(const char* path, std::vector<std::string>& names) = 0;
    // The extended attributes of the file at path, links followed, sorted by name; none, and
    // success, where the system or the file system has no such thing. Those the process may
    // not see are not listed (the system hides them).
    virtual FileResult GetAttributes(const char* path, std::vector<FileAttribute>& attributes) = 0;
    // Gives the open file exactly these extended attributes: those it has and attributes lacks
    // are removed, the others set where their values differ. A system without them accepts an
    // empty list and refuses any other.
    virtual FileResult SetAttributes(FileHandle handle,
                                     const std::vector<FileAttribute>& attributes) = 0;

    // Queries that touch no file (they are not counted as operations):
    // a number that tells this process's temporary files from another's;
    virtual std::uint32_t GetProcessId() = 0;
    // the folder the framework's profile lives in, empty when the system has none;
    virtual std::string GetProfileDirectory() = 0;
    // a short English description of a failure, for a line on standard error. A folder where
    // a file was expected and a file another program holds are told in the same words on every
    // system (kFolderInsteadOfFile, kHeldByAnotherProgram), whichever call met them.
    virtual std::string DescribeError(const FileResult& result) = 0;
};

inline constexpr const char* kFolderInsteadOfFile = "it is a directory, not a regular file";
inline constexpr const char* kHeldByAnotherProgram = "another program has it open";

// The system's own file system, defined by the one implementation built for the platform.
FileSystem& GetSystemFileSystem();

// The file system calls on this thread go to; the system's unless overridden.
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
