#include "framework/AtomicFile.h"

#include "framework/CFileException.h"
#include "framework/FileSystem.h"

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Creates a new file with a name not in use, beside target; stores its name and descriptor.
int CreateTemporaryFile(FileSystem& fileSystem, const std::string& target, std::string& name,
                        int& fd) {
    static unsigned s_nSequence = 0;
    const unsigned long long seed =
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (std::uint64_t(::getpid()) << 32);
    int rc = EEXIST;
    for (int attempt = 0; attempt < 100 && rc == EEXIST; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%llx-%x.tmp", seed & 0xFFFFFFFFFFull, ++s_nSequence);
        name = target + suffix;
        // Only the owner may read the half-written file; it gets the target's bits at the end.
        rc = fileSystem.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600, fd);
    }
    return rc;
}

int WriteAll(FileSystem& fileSystem, int fd, std::span<const BYTE> bytes) {
    std::size_t total = 0;
    while (total < bytes.size()) {
        std::size_t done = 0;
        if (int rc = fileSystem.Write(fd, bytes.data() + total, bytes.size() - total, done))
            return rc;
        if (done == 0)
            return ENOSPC;
        total += done;
    }
    return 0;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void ReplaceFileContents(const char* path, std::span<const BYTE> bytes) {
    assert(path != nullptr && "ReplaceFileContents needs a file name");
    FileSystem& fileSystem = GetFileSystem();

    // The temporary file must lie in the target's own directory, since rename cannot cross
    // file systems; a link is therefore resolved first, and the link itself stays as it is.
    std::string target;
    if (int rc = fileSystem.ResolvePath(path, target))
        CFileException::ThrowOsError(rc, path);
    unsigned mode = 0;
    if (int rc = fileSystem.GetMode(target.c_str(), mode))
        CFileException::ThrowOsError(rc, path);

    std::string temporary;
    int fd = -1;
    if (int rc = CreateTemporaryFile(fileSystem, target, temporary, fd))
        CFileException::ThrowOsError(rc, path);

    int rc = WriteAll(fileSystem, fd, bytes);
    if (rc == 0)
        rc = fileSystem.SetMode(fd, mode);
    if (rc == 0)
        rc = fileSystem.Sync(fd);
    // A close can report a failed write of its own (on a network file system, say), so its
    // result counts like any other step.
    int closeResult = fileSystem.Close(fd);
    if (rc == 0)
        rc = closeResult;
    if (rc == 0)
        rc = fileSystem.Rename(temporary.c_str(), target.c_str());
    if (rc != 0) {
        fileSystem.Unlink(temporary.c_str());
        CFileException::ThrowOsError(rc, path);
    }

    // The new content is in place now. Without the directory flush the rename itself might
    // not survive a crash, so a failure here is still reported.
    if (int syncResult = fileSystem.SyncDirectory(DirectoryOf(target).c_str()))
        CFileException::ThrowOsError(syncResult, path);
}
