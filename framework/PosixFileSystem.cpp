#include "framework/PosixFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 when the call succeeded, else errno.
int ResultOf(long rc) {
    return rc < 0 ? errno : 0;
}

} // namespace

int PosixFileSystem::Open(const char* path, int flags, unsigned mode, int& fd) {
    int rc;
    do {
        rc = ::open(path, flags, mode_t(mode));
    } while (rc < 0 && errno == EINTR);
    fd = rc;
    return ResultOf(rc);
}

int PosixFileSystem::Read(int fd, void* buffer, std::size_t count, std::size_t& done) {
    ssize_t rc;
    do {
        rc = ::read(fd, buffer, count);
    } while (rc < 0 && errno == EINTR);
    done = rc > 0 ? std::size_t(rc) : 0;
    return ResultOf(rc);
}

int PosixFileSystem::Write(int fd, const void* buffer, std::size_t count, std::size_t& done) {
    ssize_t rc;
    do {
        rc = ::write(fd, buffer, count);
    } while (rc < 0 && errno == EINTR);
    done = rc > 0 ? std::size_t(rc) : 0;
    return ResultOf(rc);
}

int PosixFileSystem::Close(int fd) {
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    return ResultOf(::close(fd));
}

int PosixFileSystem::GetSize(int fd, std::uint64_t& size) {
    struct stat st {};
    int result = ResultOf(::fstat(fd, &st));
    size = result == 0 ? std::uint64_t(st.st_size) : 0;
    return result;
}

int PosixFileSystem::Lock(int fd, FileLockKind kind) {
    int operation = (kind == FileLockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc < 0 && errno == EINTR);
    return ResultOf(rc);
}

int PosixFileSystem::Truncate(int fd, std::uint64_t length) {
    int rc;
    do {
        rc = ::ftruncate(fd, off_t(length));
    } while (rc < 0 && errno == EINTR);
    return ResultOf(rc);
}

int PosixFileSystem::Sync(int fd) {
    return ResultOf(::fsync(fd));
}

int PosixFileSystem::GetMode(const char* path, unsigned& mode) {
    struct stat st {};
    int result = ResultOf(::stat(path, &st));
    mode = result == 0 ? unsigned(st.st_mode) & 07777u : 0;
    return result;
}

int PosixFileSystem::SetMode(int fd, unsigned mode) {
    return ResultOf(::fchmod(fd, mode_t(mode)));
}

int PosixFileSystem::Rename(const char* from, const char* to) {
    return ResultOf(::rename(from, to));
}

int PosixFileSystem::Unlink(const char* path) {
    return ResultOf(::unlink(path));
}

int PosixFileSystem::ResolvePath(const char* path, std::string& resolved) {
    char* result = ::realpath(path, nullptr);
    if (result == nullptr) {
        resolved.clear();
        return errno;
    }
    resolved = result;
    std::free(result);
    return 0;
}

int PosixFileSystem::SyncDirectory(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    int result = ResultOf(::fsync(fd));
    ::close(fd);
    return result;
}

PosixFileSystem& GetPosixFileSystem() {
    static PosixFileSystem s_fileSystem;
    return s_fileSystem;
}
