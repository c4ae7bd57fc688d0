/*
 * Carries out the portable file operations as POSIX system calls and turns failed ones into a
 * FileResult through PosixError, mostly by way of ResultOf, which reads errno right after the
 * call. Open yields a descriptor cast to a FileHandle, and the other handle operations cast it
 * back, so a handle is good from a successful Open until Close. The extended-attribute functions
 * read data of unknown size through one retrying helper and give way to stubs under Emscripten.
 * DescribeError turns a result back into text.
 */
#include "framework/PosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

namespace {

int DescriptorOf(FileHandle handle) {
    return int(handle);
}

// Success when the call returned a non-negative value, else the portable form of errno.
FileResult ResultOf(long rc) {
    // errno must be read before another library call can change it, so callers pass the return
    // value here at once. A short count is still success: 10 bytes out of 512 gives an empty
    // result.
    return rc < 0 ? PosixError(errno) : FileResult();
}

FileInfo InfoOf(const struct stat& st) {
    FileInfo info;
    // Both stat and fstat follow symbolic links, so a link is reported as the kind of its target;
    // pipes, sockets and devices end up as Other.
    info.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                : S_ISDIR(st.st_mode) ? FileKind::Directory
                                      : FileKind::Other;
    info.size = std::uint64_t(st.st_size);
    info.linkCount = std::uint32_t(st.st_nlink);
    // Drops the file-type bits and keeps the permission, set-ID and sticky bits: 0100644 becomes
    // 0644.
    info.mode = unsigned(st.st_mode) & 07777u;
    info.owner = std::uint32_t(st.st_uid);
    info.group = std::uint32_t(st.st_gid);
    info.device = std::uint64_t(st.st_dev);
    info.node = std::uint64_t(st.st_ino);
    return info;
}

#ifndef __EMSCRIPTEN__
// Whether an attribute call failed only because the file system keeps no attributes.
bool NoAttributesHere(int errorNumber) {
    // POSIX allows ENOTSUP and EOPNOTSUPP to be different numbers, so both are tested.
    return errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS;
}

// The names of a zero-separated list as listxattr gives it.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        // A last name without a terminator runs to the end of the list. For "user.a\0user.b\0" (14
        // bytes) the names start at 0 and 7, and the loop ends with at = 14.
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at)
            names.push_back(list.substr(at, stop - at));
        at = stop + 1;
    }
    return names;
}

// Calls query(buffer, size) (a listxattr or getxattr of either kind) with a buffer of the size
// it asks for, again when the value grew in between; errno is kept for the caller on failure.
template <typename Query>
bool QueryVariableSize(Query query, std::string& out) {
    // Asking for the size and fetching the value are separate calls, so another process can
    // enlarge the value in between; the fetch then fails with ERANGE and the size is asked again.
    // The limit keeps a constantly changing value from looping for ever.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return false;
        out.assign(std::size_t(size), '\0');
        // A size of 0 would be taken as another question about the size, so an empty value is not
        // fetched.
        const ssize_t got = size > 0 ? query(out.data(), std::size_t(size)) : 0;
        if (got >= 0) {
            // The value may also have shrunk since the size was asked, so the buffer is cut to
            // what arrived.
            out.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    errno = ERANGE;
    return false;
}
#endif

} // namespace

FileResult PosixError(int errorNumber) {
    FileError error = FileError::Other;
    switch (errorNumber) {
    // ListDirectory passes errno here even after a clean end, when it is 0.
    case 0:
        return FileResult();
    case ENOENT:
    case ENOTDIR:
        error = FileError::NotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        error = FileError::AccessDenied;
        break;
    case EWOULDBLOCK: // EAGAIN is the same number on Linux
        error = FileError::SharingViolation;
        break;
    case ENOSPC:
    case EDQUOT:
        error = FileError::DiskFull;
        break;
    case EMFILE:
        error = FileError::TooManyOpenFiles;
        break;
    case EEXIST:
        error = FileError::AlreadyExists;
        break;
    // EISDIR, ENOTSUP and the like become Other; the number kept in osError still tells them
    // apart, which DescribeError relies on for folders.
    default:
        break;
    }
    return FileResult(error, std::int32_t(errorNumber));
}

FileResult PosixFileSystem::Open(const char* path, FileAccess access, FileCreation creation,
                                 FileHandle& handle) {
    // Set before anything can fail, so a caller never sees a stale handle after an error.
    handle = kNoFile;
    int flags = access == FileAccess::Write       ? O_WRONLY
                : access == FileAccess::ReadWrite ? O_RDWR
                                                  : O_RDONLY;
    // No descriptor is inherited by a program this one starts, a terminal never becomes the
    // controlling one, and the open itself never waits (a FIFO without a writer would block for
    // ever); what is not a regular file is refused below before anyone reads from it.
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Used only when the call creates a file, and reduced by the umask: 0666 under umask 022 gives
    // 0644.
    unsigned mode = 0666;
    switch (creation) {
    case FileCreation::OpenExisting:
        break;
    case FileCreation::OpenOrCreate:
        flags |= O_CREAT;
        break;
    case FileCreation::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileCreation::CreateNew:
        // O_EXCL makes an existing name, even a dangling link, fail with EEXIST. The new file
        // starts out open to its owner alone; SetMode can widen that later.
        flags |= O_CREAT | O_EXCL;
        mode = 0600;
        break;
    }
    int fd;
    do {
        fd = ::open(path, flags, mode_t(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return PosixError(errno);

    // Examines the open descriptor and not the path, so the answer concerns the very file that was
    // opened even if the name has been changed since.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Taken before close, which may overwrite errno.
        FileResult result = PosixError(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // No system call failed here, so a pipe or device carries 0; a folder gets EISDIR so that
        // DescribeError words it like a folder refused by open itself.
        return FileResult(FileError::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : 0);
    }
    handle = FileHandle(fd);
    return FileResult();
}

FileResult PosixFileSystem::Read(FileHandle handle, void* buffer, std::size_t count,
                                 std::size_t& done) {
    ssize_t rc;
    do {
        rc = ::read(DescriptorOf(handle), buffer, count);
    } while (rc < 0 && errno == EINTR);
    // Success with done at 0 for a non-zero count means the end of the file; a smaller count than
    // asked is no error.
    done = rc > 0 ? std::size_t(rc) : 0;
    return ResultOf(rc);
}

FileResult PosixFileSystem::Write(FileHandle handle, const void* buffer, std::size_t count,
                                  std::size_t& done) {
    ssize_t rc;
    do {
        rc = ::write(DescriptorOf(handle), buffer, count);
    } while (rc < 0 && errno == EINTR);
    // A partial write counts as success, so callers must compare done with count: if 300 of 512
    // bytes fit, done is 300 and no error is reported by this call.
    done = rc > 0 ? std::size_t(rc) : 0;
    return ResultOf(rc);
}

FileResult PosixFileSystem::Seek(FileHandle handle, std::uint64_t offset) {
    return ResultOf(long(::lseek(DescriptorOf(handle), off_t(offset), SEEK_SET)));
}

FileResult PosixFileSystem::Close(FileHandle handle) {
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    return ResultOf(::close(DescriptorOf(handle)));
}

FileResult PosixFileSystem::GetInfo(FileHandle handle, FileInfo& info) {
    struct stat st {};
    FileResult result = ResultOf(::fstat(DescriptorOf(handle), &st));
    // A result tests true when it holds an error, so a failure hands back an empty FileInfo.
    info = result ? FileInfo() : InfoOf(st);
    return result;
}

FileResult PosixFileSystem::GetPathInfo(const char* path, FileInfo& info) {
    struct stat st {};
    FileResult result = ResultOf(::stat(path, &st));
    info = result ? FileInfo() : InfoOf(st);
    return result;
}

FileResult PosixFileSystem::Lock(FileHandle handle, FileLockKind kind) {
    // LOCK_NB makes a conflicting lock fail at once with EWOULDBLOCK, which PosixError maps to
    // SharingViolation, instead of waiting for the holder.
    int operation = (kind == FileLockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    do {
        rc = ::flock(DescriptorOf(handle), operation);
    } while (rc < 0 && errno == EINTR);
    return ResultOf(rc);
}

FileResult PosixFileSystem::Truncate(FileHandle handle, std::uint64_t length) {
    int rc;
    do {
        // Growing a file this way fills the new part with zeros; the file position does not move
        // in either case.
        rc = ::ftruncate(DescriptorOf(handle), off_t(length));
    } while (rc < 0 && errno == EINTR);
    return ResultOf(rc);
}

FileResult PosixFileSystem::Sync(FileHandle handle) {
    // Covers the file's contents and metadata but not its name in the folder; SyncDirectory is
    // needed for that after a create or Rename.
    return ResultOf(::fsync(DescriptorOf(handle)));
}

FileResult PosixFileSystem::SetMode(FileHandle handle, unsigned mode) {
    // Unlike the mode given to Open, this one is not reduced by the umask.
    return ResultOf(::fchmod(DescriptorOf(handle), mode_t(mode)));
}

FileResult PosixFileSystem::SetOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) {
    // A change of owner can clear the set-ID bits, so call SetOwner before SetMode when both are
    // wanted.
    return ResultOf(::fchown(DescriptorOf(handle), uid_t(owner), gid_t(group)));
}

FileResult PosixFileSystem::Rename(const char* from, const char* to) {
    // Replaces an existing target in one step. Both names must lie on the same file system, else
    // it fails with EXDEV, reported as Other.
    return ResultOf(::rename(from, to));
}

FileResult PosixFileSystem::Unlink(const char* path) {
    return ResultOf(::unlink(path));
}

FileResult PosixFileSystem::ResolvePath(const char* path, std::string& resolved) {
    // With a null buffer realpath allocates the result, which is freed below. The whole path must
    // exist, or the result is NotFound.
    char* result = ::realpath(path, nullptr);
    if (result == nullptr) {
        resolved.clear();
        return PosixError(errno);
    }
    resolved = result;
    std::free(result);
    return FileResult();
}

FileResult PosixFileSystem::SyncDirectory(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return PosixError(errno);
    FileResult result = ResultOf(::fsync(fd));
    ::close(fd);
    return result;
}

FileResult PosixFileSystem::ListDirectory(const char* path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(path);
    if (dir == nullptr)
        return PosixError(errno);
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is zeroed before each call.
    errno = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    // Read before closedir can change errno. After a failure the names gathered so far stay in the
    // list, which is in no particular order.
    FileResult result = PosixError(errno);
    ::closedir(dir);
    return result;
}

#ifdef __EMSCRIPTEN__
// WebAssembly's C library has no extended attributes, and its files (memory, and IndexedDB in
// the page) keep none.
FileResult PosixFileSystem::GetAttributes(const char*, std::vector<FileAttribute>& attributes) {
    attributes.clear();
    return FileResult();
}

FileResult PosixFileSystem::SetAttributes(FileHandle, const std::vector<FileAttribute>& attributes) {
    // Having nothing to set succeeds; a non-empty list is refused, not silently dropped.
    return attributes.empty() ? FileResult() : PosixError(ENOTSUP);
}
#else
FileResult PosixFileSystem::GetAttributes(const char* path, std::vector<FileAttribute>& attributes) {
    attributes.clear();
    std::string list;
    if (!QueryVariableSize([&](char* b, std::size_t n) { return ::listxattr(path, b, n); }, list))
        return NoAttributesHere(errno) ? FileResult() : PosixError(errno);
    for (const std::string& name : SplitNames(list)) {
        FileAttribute attribute{name, std::string()};
        if (!QueryVariableSize(
                [&](char* b, std::size_t n) { return ::getxattr(path, name.c_str(), b, n); },
                attribute.value)) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            const FileResult failure = PosixError(errno);
            // The caller gets the full list or an empty one, never part of it.
            attributes.clear();
            return failure;
        }
        attributes.push_back(std::move(attribute));
    }
    // listxattr promises no order; sorting lets equal sets compare equal.
    std::sort(attributes.begin(), attributes.end(),
              [](const FileAttribute& a, const FileAttribute& b) { return a.name < b.name; });
    return FileResult();
}

FileResult PosixFileSystem::SetAttributes(FileHandle handle,
                                          const std::vector<FileAttribute>& attributes) {
    // Makes the file's attributes match the given list: names not in it are removed first, then
    // values that differ are written. An error part way leaves the earlier changes in place.
    const int fd = DescriptorOf(handle);
    std::string list;
    if (!QueryVariableSize([&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); }, list)) {
        if (!NoAttributesHere(errno))
            return PosixError(errno);
        // Nothing to remove then; an empty wanted list still succeeds, while a non-empty one meets
        // the error in fsetxattr.
        list.clear();
    }
    for (const std::string& name : SplitNames(list)) {
        const bool wanted = std::any_of(attributes.begin(), attributes.end(),
                                        [&](const FileAttribute& a) { return a.name == name; });
        if (!wanted && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            return PosixError(errno);
    }
    for (const FileAttribute& attribute : attributes) {
        std::string current;
        if (QueryVariableSize(
                [&](char* b, std::size_t n) {
                    return ::fgetxattr(fd, attribute.name.c_str(), b, n);
                },
                current) &&
            current == attribute.value)
            continue; // already so (a label the system gave the new file, say)
        if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(),
                        0) != 0)
            return PosixError(errno);
    }
    return FileResult();
}
#endif

std::uint32_t PosixFileSystem::GetProcessId() {
    return std::uint32_t(::getpid());
}

std::string PosixFileSystem::GetProfileDirectory() {
    // The XDG base directory rule: a relative $XDG_CONFIG_HOME is not valid and is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config";
    return std::string();
}

std::string PosixFileSystem::DescribeError(const FileResult& result) {
    // A folder is refused as not a regular file by an open for reading, and with EISDIR by the
    // system itself when the open may create or write: the player sees one wording for both.
    if (result.osError == EISDIR)
        return kFolderInsteadOfFile;
    if (result.error == FileError::NotRegularFile)
        return "it is not a regular file (a pipe, device or socket)";
    // The lock's EWOULDBLOCK reads "Resource temporarily unavailable", which says nothing.
    if (result.error == FileError::SharingViolation)
        return kHeldByAnotherProgram;
    // The switch below therefore serves only results that carry no system error number.
    if (result.osError != 0)
        return std::strerror(result.osError);
    switch (result.error) {
    case FileError::None:
        return "no error";
    case FileError::NotFound:
        return "not found";
    case FileError::AccessDenied:
        return "access denied";
    case FileError::DiskFull:
        return "no space left on the disk";
    case FileError::TooManyOpenFiles:
        return "too many open files";
    case FileError::AlreadyExists:
        return "already exists";
    default:
        return "input/output error";
    }
}

FileSystem& GetSystemFileSystem() {
    return GetPosixFileSystem();
}

PosixFileSystem& GetPosixFileSystem() {
    // Built on the first call, so it can be used even while other static objects are being
    // constructed.
    static PosixFileSystem s_fileSystem;
    return s_fileSystem;
}
