/*
 * Makes a single folder, sorting errno into the caller's error kinds, and gathers what a play
 * folder request holds: the given dir, two environment variables and a sheet path derived from the
 * executable's folder.
 */
#include "platform/qt/PosixPlayFolderSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

FileResult PosixPlayFolderSystem::MakeFolder(const std::string& path) {
    // Private, as the XDG base directory rules ask of the folders made for a user's data.
    if (::mkdir(path.c_str(), 0700) == 0)
        return {};
    const int error = errno;
    switch (error) {
    // A plain file of that name also gives EEXIST, so AlreadyExists does not prove that a folder
    // is there.
    case EEXIST:
        return {FileError::AlreadyExists, error};
    case ENOENT:
    case ENOTDIR:
        return {FileError::NotFound, error};
    case EACCES:
    case EPERM:
    case EROFS:
        return {FileError::AccessDenied, error};
    case ENOSPC:
    case EDQUOT:
        return {FileError::DiskFull, error};
    default:
        return {FileError::Other, error};
    }
}

std::string GetExecutableFolder(const char* argv0) {
    std::string path;
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the path is built from the length n.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        path.assign(buffer, std::size_t(n));
    } else if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr) {
        if (char* resolved = ::realpath(argv0, nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    const std::size_t slash = path.find_last_of('/');
    // "/opt/game/run" gives "/opt/game"; "/run" has its slash at 0 and keeps that one character,
    // giving "/" rather than empty.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

PlayFolderRequest GetPlayFolderRequest(const std::string& dir, const char* argv0) {
    PlayFolderRequest request;
    request.dir = dir;
    // An unset variable leaves its field as constructed; one set to nothing is still copied.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"))
        request.dataHome = dataHome;
    if (const char* home = std::getenv("HOME"))
        request.home = home;
    const std::string programFolder = GetExecutableFolder(argv0);
    if (!programFolder.empty())
        request.installedSheet = GetInstalledSheetPath(programFolder);
    return request;
}
