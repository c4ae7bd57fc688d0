// The native half's files: CreateFileW with the share modes that give the classic sharing
// violations, reads and writes at explicit offsets, MoveFileExW for the atomic replacement.

#include "platform/win32/Win32NativeFiles.h"

#include <windows.h>

namespace Win32Native {
namespace {

// Sorts a system error code into the failure kinds callers test, and keeps the raw code beside it
// so that detail is not lost: codes 2 and 3 (file and path not found) both become NotFound but
// still differ in status.code. A malformed name also counts as NotFound. A code not listed here
// becomes Other.
FileStatus Failure(DWORD code) {
    FileStatus status;
    status.code = code;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
        status.failure = FileFailure::NotFound;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        status.failure = FileFailure::AccessDenied;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        status.failure = FileFailure::SharingViolation;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        status.failure = FileFailure::DiskFull;
        break;
    case ERROR_TOO_MANY_OPEN_FILES:
        status.failure = FileFailure::TooManyOpenFiles;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        status.failure = FileFailure::AlreadyExists;
        break;
    default:
        status.failure = FileFailure::Other;
        break;
    }
    return status;
}

// Must run straight after the call that failed: the last error belongs to the thread, and a later
// system call, even a successful one, may overwrite it.
FileStatus LastFailure() {
    return Failure(GetLastError());
}

// The wrapped call is evaluated as the argument, so nothing runs between its failure and the
// reading of the last error. A default FileStatus stands for success.
FileStatus Result(BOOL ok) {
    return ok ? FileStatus() : LastFailure();
}

// Splits the offset into the two halves the system takes: 0x100000010 gives OffsetHigh 1 and
// Offset 0x10. Reads and writes given this structure start there, so no seek is needed beforehand.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(offset >> 32);
    return at;
}

// Reads and writes go in pieces a DWORD can count.
constexpr std::size_t MaxPiece = 0x40000000;

} // namespace

// access is 0 for reading, 1 for writing, anything else for both. creation is 0 for an existing
// file, 1 to open or create, 2 to create or empty, anything else for a file that must not exist
// yet. The handle reaches file only on success; on every failure file stays null.
FileStatus OpenNativeFile(const std::wstring& path, int access, int creation, FileSharing sharing,
                          NativeFile& file) {
    file = nullptr;
    // Directories are caught first, because CreateFileW without backup semantics refuses them with
    // access denied, which would be reported as a permission problem.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        FileStatus status;
        status.failure = FileFailure::NotRegularFile;
        status.code = ERROR_DIRECTORY;
        return status;
    }
    DWORD desired = access == 0   ? GENERIC_READ
                    : access == 1 ? GENERIC_WRITE
                                  : GENERIC_READ | GENERIC_WRITE;
    // This limits what other openers may do while the handle is open: ReadOnly lets them read but
    // not write or delete, and the last case shuts them out altogether.
    DWORD share = sharing == FileSharing::All
                      ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                  : sharing == FileSharing::ReadOnly ? FILE_SHARE_READ
                                                     : 0;
    DWORD disposition = creation == 0   ? OPEN_EXISTING
                        : creation == 1 ? OPEN_ALWAYS
                        : creation == 2 ? CREATE_ALWAYS
                                        : CREATE_NEW;
    // A file opened for writing is opened for reading as well where that is allowed, so that
    // the program can read what it holds locked through another handle of its own.
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (access == 1) {
        handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only access denied leads on to the write-only attempt below. Another failure, such as a
        // sharing violation, is final and is returned at once.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_ACCESS_DENIED)
            return LastFailure();
    }
    if (handle == INVALID_HANDLE_VALUE)
        handle = CreateFileW(path.c_str(), desired, share, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastFailure();
    // Names such as NUL open successfully but are devices, not disk files. No system call has
    // failed here, so the code is filled in by hand, and the handle is closed because the caller
    // will not receive it.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        FileStatus status;
        status.failure = FileFailure::NotRegularFile;
        status.code = ERROR_ACCESS_DENIED;
        return status;
    }
    file = handle;
    return FileStatus();
}

// The copy has the same access rights and refers to the same open file, but each handle has to be
// closed on its own. copy is left untouched on failure.
FileStatus DuplicateNativeFile(NativeFile file, NativeFile& copy) {
    HANDLE process = GetCurrentProcess();
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(process, static_cast<HANDLE>(file), process, &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return LastFailure();
    copy = duplicate;
    return FileStatus();
}

// One call reads at most MaxPiece bytes, so success does not mean the buffer is full: with a count
// of 0x60000000, done is at most 0x40000000 and the caller goes on from offset + done. For a
// non-zero count, success with done at 0 means the end of the file.
FileStatus ReadNativeFile(NativeFile file, std::uint64_t offset, void* buffer, std::size_t count,
                          std::size_t& done) {
    done = 0;
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer, DWORD(count < MaxPiece ? count : MaxPiece),
                  &got, &at)) {
        // Reading from the end of the file is the end, not an error.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return FileStatus();
        return LastFailure();
    }
    done = got;
    return FileStatus();
}

// As with reading, a large count is only partly written in one call, and the caller has to
// continue from offset + done until everything is out.
FileStatus WriteNativeFile(NativeFile file, std::uint64_t offset, const void* buffer,
                           std::size_t count, std::size_t& done) {
    done = 0;
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    if (!WriteFile(static_cast<HANDLE>(file), buffer, DWORD(count < MaxPiece ? count : MaxPiece),
                   &put, &at))
        return LastFailure();
    done = put;
    return FileStatus();
}

FileStatus CloseNativeFile(NativeFile file) {
    return Result(CloseHandle(static_cast<HANDLE>(file)));
}

namespace {
// Sizes and indexes arrive as two 32-bit halves. The high one is widened before the shift, since
// shifting a 32-bit value by 32 is undefined; high 1 and low 5 give 4294967301. volume and index
// together identify the file, so two hard links to it show the same pair.
NativeFileInfo InfoOf(const BY_HANDLE_FILE_INFORMATION& data, HANDLE handle) {
    NativeFileInfo info;
    info.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.directory && GetFileType(handle) == FILE_TYPE_DISK;
    info.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.links = data.nNumberOfLinks;
    info.volume = data.dwVolumeSerialNumber;
    info.index = (std::uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    return info;
}
} // namespace

FileStatus GetNativeFileInfo(NativeFile file, NativeFileInfo& info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (!GetFileInformationByHandle(static_cast<HANDLE>(file), &data))
        return LastFailure();
    info = InfoOf(data, static_cast<HANDLE>(file));
    return FileStatus();
}

// Backup semantics is what allows a directory to be opened, so folders can be described too. Links
// are followed: the information is that of the target.
FileStatus GetNativePathInfo(const std::wstring& path, NativeFileInfo& info) {
    // Asking for no access at all is never refused by another opener's share mode.
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastFailure();
    BY_HANDLE_FILE_INFORMATION data{};
    BOOL ok = GetFileInformationByHandle(handle, &data);
    // The error is taken before CloseHandle, which could replace it.
    FileStatus status = ok ? FileStatus() : LastFailure();
    if (ok)
        info = InfoOf(data, handle);
    CloseHandle(handle);
    return status;
}

// Cuts or extends the file to length without moving a file pointer. The handle needs write access.
FileStatus SetNativeFileLength(NativeFile file, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = LONGLONG(length);
    return Result(SetFileInformationByHandle(static_cast<HANDLE>(file), FileEndOfFileInfo, &end,
                                             sizeof(end)));
}

FileStatus FlushNativeFile(NativeFile file) {
    return Result(FlushFileBuffers(static_cast<HANDLE>(file)));
}

// The attributes are read, changed and written back as a whole, so the file's other attributes and
// its times are kept.
FileStatus SetNativeReadOnly(NativeFile file, bool readOnly) {
    FILE_BASIC_INFO basic{};
    HANDLE handle = static_cast<HANDLE>(file);
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)))
        return LastFailure();
    DWORD attributes = basic.FileAttributes;
    attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                          : (attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // Zero would tell the system to leave the attributes alone. A file whose only attribute is
    // read-only (1) comes to 0 when that is cleared, and NORMAL makes the change take effect.
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    if (attributes == basic.FileAttributes)
        return FileStatus();
    basic.FileAttributes = attributes;
    return Result(SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic)));
}

// An existing target is replaced, and the call returns only once the move has reached the disk.
// Copying is not allowed for, so a move of a file to another volume fails.
FileStatus MoveNativeFile(const std::wstring& from, const std::wstring& to) {
    return Result(
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

FileStatus DeleteNativeFile(const std::wstring& path) {
    return Result(DeleteFileW(path.c_str()));
}

// With resolveLinks the path must exist, since it is opened to ask for its final name. Without it,
// the path is only completed against the current folder, and nothing checks that it exists.
FileStatus GetFullNativePath(const std::wstring& path, bool resolveLinks, std::wstring& full) {
    if (resolveLinks) {
        HANDLE handle =
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return LastFailure();
        std::wstring buffer(MAX_PATH, L'\0');
        DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                                 FILE_NAME_NORMALIZED);
        // When the buffer is too small the result is the size needed, not the length written, so
        // the call is repeated with enough room. If there is still no usable name, control falls
        // through to the plain full path below.
        if (length >= buffer.size()) {
            buffer.assign(length + 1, L'\0');
            length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                               FILE_NAME_NORMALIZED);
        }
        CloseHandle(handle);
        if (length > 0 && length < buffer.size()) {
            // The UNC form is tested first because it also begins with the shorter prefix.
            // Dropping its 8 characters from \\?\UNC\server\share leaves server\share, which gets
            // its two backslashes back; \\?\C:\a just loses 4.
            buffer.resize(length);
            // The system's long-path prefix is not part of the name the program shows.
            if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0)
                buffer = L"\\\\" + buffer.substr(8);
            else if (buffer.rfind(L"\\\\?\\", 0) == 0)
                buffer = buffer.substr(4);
            full = buffer;
            return FileStatus();
        }
    }
    // The first call returns the size with the terminating null, the second the length without it:
    // 5, then 4 for C:\a. A second result that does not fit, as when the current folder changed in
    // between, is therefore a failure.
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return LastFailure();
    std::wstring buffer(length, L'\0');
    length = GetFullPathNameW(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return LastFailure();
    buffer.resize(length);
    full = buffer;
    return FileStatus();
}

// Gives bare names, without the folder and in the order the system finds them. An empty path lists
// the current folder, as the pattern is then just *.
FileStatus ListNativeDirectory(const std::wstring& path, std::vector<std::wstring>& names) {
    names.clear();
    std::wstring pattern = path;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty drive root has not even the . and .. entries, so finding nothing there is an
        // empty list. A missing folder gives a different code and is reported.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return FileStatus();
        return LastFailure();
    }
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    // The loop ends on an error as well as at the end of the list, and only the code tells which.
    // It is saved before FindClose can change it. After an error, names holds what was found so
    // far.
    DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? FileStatus() : Failure(error);
}

// Compares the spelling only, ignoring case. A relative path, a short name or a link to the same
// file counts as different; volume and index from NativeFileInfo settle such cases.
bool IsSameNativePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::uint32_t GetNativeProcessId() {
    return std::uint32_t(GetCurrentProcessId());
}

std::wstring GetProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::wstring();
        // A path that was cut short returns the full buffer size, so only a smaller length is
        // complete. Otherwise the buffer doubles, 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Makes only the last folder of the path: a missing parent gives NotFound, an existing folder
// AlreadyExists.
FileStatus MakeNativeFolder(const std::wstring& path) {
    return Result(CreateDirectoryW(path.c_str(), nullptr));
}

// The current folder belongs to the whole process, so relative paths in every thread are affected.
FileStatus SetCurrentNativeFolder(const std::wstring& path) {
    return Result(SetCurrentDirectoryW(path.c_str()));
}

// The path must exist, and an empty string reports any failure.
std::wstring GetShortNativePath(const std::wstring& path) {
    const DWORD length = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return std::wstring();
    std::wstring shortPath(length, L'\0');
    const DWORD written = GetShortPathNameW(path.c_str(), shortPath.data(), length);
    if (written == 0 || written >= length)
        return std::wstring();
    shortPath.resize(written);
    return shortPath;
}

std::wstring GetWindowsFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // A length above MAX_PATH is the size needed, not text in the buffer.
    return length > 0 && length <= MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// The system allocates the text and stores its address through the cast pointer, so it is freed
// with LocalFree once copied. Inserts are ignored because no arguments are supplied for messages
// containing %1. Without an English text the result is the number, such as "error 1234".
std::string DescribeNativeError(std::uint32_t code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out =
        length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
    if (text != nullptr)
        LocalFree(text);
    // System messages end in a full stop and a line break; removing them lets the text stand
    // inside a longer sentence.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

} // namespace Win32Native
