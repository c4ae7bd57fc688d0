#pragma once
// The native half's file functions for Win32FileSystem, in the neutral terms of Win32Native.h:
// UTF-16 paths, opaque handles, and each failure as a portable kind with the system's own error
// number beside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Win32Native {

using NativeFile = void*; // a HANDLE

enum class FileFailure {
    None,
    NotFound,
    AccessDenied,
    SharingViolation,
    DiskFull,
    TooManyOpenFiles,
    AlreadyExists,
    NotRegularFile,
    Other,
};

struct FileStatus {
    FileFailure failure = FileFailure::None;
    std::uint32_t code = 0; // GetLastError
    explicit operator bool() const { return failure != FileFailure::None; }
};

enum class FileSharing {
    All,      // FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE: no lock
    ReadOnly, // FILE_SHARE_READ: others may read, no one else may write
    None,     // share mode 0: no other opener at all, whatever program it is
};

// access: 0 read, 1 write, 2 both; creation: 0 existing, 1 open or create, 2 create always,
// 3 create new. A folder or anything that is not a file on a disk is refused as NotRegularFile.
FileStatus OpenNativeFile(const std::wstring& path, int access, int creation, FileSharing sharing,
                          NativeFile& file);
// Another handle of the same open file (same access, same lock).
FileStatus DuplicateNativeFile(NativeFile file, NativeFile& copy);
// Reads and writes at an explicit offset, so that handles that share one file keep positions of
// their own.
FileStatus ReadNativeFile(NativeFile file, std::uint64_t offset, void* buffer, std::size_t count,
                          std::size_t& done);
FileStatus WriteNativeFile(NativeFile file, std::uint64_t offset, const void* buffer,
                           std::size_t count, std::size_t& done);
FileStatus CloseNativeFile(NativeFile file);

struct NativeFileInfo {
    bool directory = false;
    bool regular = false;
    bool readOnly = false;
    std::uint64_t size = 0;
    std::uint32_t links = 1;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};
FileStatus GetNativeFileInfo(NativeFile file, NativeFileInfo& info);
FileStatus GetNativePathInfo(const std::wstring& path, NativeFileInfo& info);
FileStatus SetNativeFileLength(NativeFile file, std::uint64_t length);
FileStatus FlushNativeFile(NativeFile file);
FileStatus SetNativeReadOnly(NativeFile file, bool readOnly);
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
FileStatus MoveNativeFile(const std::wstring& from, const std::wstring& to);
FileStatus DeleteNativeFile(const std::wstring& path);
// The absolute path; with resolveLinks, every link on the way resolved (the file must exist).
FileStatus GetFullNativePath(const std::wstring& path, bool resolveLinks, std::wstring& full);
FileStatus ListNativeDirectory(const std::wstring& path, std::vector<std::wstring>& names);
bool IsSameNativePath(const std::wstring& a, const std::wstring& b);
std::uint32_t GetNativeProcessId();
// The system's Windows folder, where a program's INI file lives when it names no folder.
std::wstring GetWindowsFolder();
// The folder radozu.exe lies in.
std::wstring GetProgramFolder();
// Makes one folder whose parent exists.
FileStatus MakeNativeFolder(const std::wstring& path);
FileStatus SetCurrentNativeFolder(const std::wstring& path);
// A path spelt with the short (8.3) names of its parts, which are plain ASCII; empty when the
// volume keeps none.
std::wstring GetShortNativePath(const std::wstring& path);
// The system's English text for an error number.
std::string DescribeNativeError(std::uint32_t code);

} // namespace Win32Native
